// The story played by the driver on the real physics, city and data files:
// each mission from the progress a player reaching it could have, and the
// whole campaign from a new story to the outro.
#include "StoryRun.h"
#include "StoryWorld.h"

#include "GameEngine/Application/Vorlanx.h"
#include "GameEngine/Application/SubsystemHooks.h"
#include "GameEngine/Mission/ShopLookups.h"
#include "GameEngine/Save/GameDataSerializer.h"
#include "GameEngine/Save/PlayerInfo.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
// A fatal assertion here leaves only this function, not the test that called it. If the mission
// was not completed, the remaining checks are skipped, as they would have nothing to compare.
void ExpectHandedOver(const story::MissionResult& r)
{
    ASSERT_TRUE(r.completed) << "mission " << r.mission << ": " << r.why;
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.saveBytes, int(kSaveFileSize)) << "the save after mission " << r.mission;
    EXPECT_TRUE(r.saveReadBack) << "the save after mission " << r.mission << " read back";
    EXPECT_EQ(GetPlayerInfo().missionNumber, r.mission + 1);
    EXPECT_NE(r.file.find("mission_" + std::to_string(r.mission) + ".mis"), std::string::npos) << r.file;
    EXPECT_TRUE(r.pageAgrees) << "the mission-complete page after mission " << r.mission;
    // The last mission is left out of the survivor counts. In the others each survivor must be
    // accounted for: of 8 to rescue, 6 rescued and 2 eaten adds up.
    if (r.mission < 17)
    {
        EXPECT_EQ(r.rescued + r.eaten, r.toRescue) << "mission " << r.mission;
        EXPECT_GT(r.rescued, 0) << "mission " << r.mission;
    }
}

void PlayOne(int mission)
{
    // Creates the world first, because its constructor sets the save location and the game state
    // that ProgressFor relies on.
    story::StoryWorld::Get();
    story::ProgressFor(mission);
    ASSERT_EQ(GetPlayerInfo().missionNumber, mission);
    const auto start = std::chrono::steady_clock::now();
    story::MissionResult r = story::PlayMission();
    // No shop follows a lost mission or the last one; the cash read below is then simply what the
    // player holds.
    if (r.completed && mission < 17)
        r.bought = story::Shop();
    r.cashAfterShop = GetPlayerInfo().GetCash();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Reported before the checks, so a failed mission still leaves its row.
    story::Report("mission_" + std::to_string(mission) + ".md", {r}, wall);
    ExpectHandedOver(r);
}
} // namespace

// The number is passed twice because the second form, such as 01, is pasted into the test's name.
#define STORY_MISSION(n, name) \
    TEST(Story, Mission##name) { PlayOne(n); }
STORY_MISSION(1, 01)
STORY_MISSION(2, 02)
STORY_MISSION(3, 03)
STORY_MISSION(4, 04)
STORY_MISSION(5, 05)
STORY_MISSION(6, 06)
STORY_MISSION(7, 07)
STORY_MISSION(8, 08)
STORY_MISSION(9, 09)
STORY_MISSION(10, 10)
STORY_MISSION(11, 11)
STORY_MISSION(12, 12)
STORY_MISSION(13, 13)
STORY_MISSION(14, 14)
STORY_MISSION(15, 15)
STORY_MISSION(16, 16)
STORY_MISSION(17, 17)

TEST(Story, Campaign)
{
    story::StoryWorld::Get();
    story::ProgressFor(1); // a new story
    const auto start = std::chrono::steady_clock::now();
    std::vector<story::MissionResult> results;
    // Progress carries over from one turn to the next without ProgressFor, so a mission starts
    // with what the one before really earned.
    for (int m = 1; m <= 17; ++m)
    {
        ASSERT_EQ(GetPlayerInfo().missionNumber, m);
        story::MissionResult r = story::PlayMission();
        if (r.completed && m < 17)
            r.bought = story::Shop();
        r.cashAfterShop = GetPlayerInfo().GetCash();
        results.push_back(r);
        ExpectHandedOver(r);
        // Needed because the assertion inside ExpectHandedOver does not stop this loop. Breaking
        // out still lets the missions played so far be reported.
        if (::testing::Test::HasFatalFailure())
            break;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    story::Report("campaign.md", results, wall);
    ASSERT_EQ(results.size(), 17u);
    // After the last mission the end opens the outro.
    EXPECT_EQ(Vorlanx::missionEndScreen(true, GetPlayerInfo().missionNumber), VX::Hooks::EMenuScreen_Outro);
}
