// The first mission played through on a headless engine and the real
// physics layer: the game world, its wiring and mission 1 read from the
// game's own file, the player's car moved to the rescue point, survivors
// boarding, the drive to the safe house, the mission completed, the rewards
// paid, the save written and mission 2 loaded from its file.
#include "mission_world.h"

namespace
{
using MissionPlaythrough = MissionWorld;
} // namespace

TEST_F(MissionPlaythrough, TheFirstMissionIsPlayedThroughToTheSecond)
{
    ASSERT_EQ(VX::Hooks::LoadMission(), 1);
    CMission* mission = MissionHost::GetCurrentMission();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->GetMissionNumber(), 1);
    EXPECT_EQ(mission->GetCiviliansToRescue(), 3);
    CVehicle* car = GetPlayerInfo().car;
    ASSERT_NE(car, nullptr);
    // The car starts at the safe house (file -1040, -2080).
    EXPECT_NEAR(car->GetPosition().x, -1040, 1);
    EXPECT_NEAR(car->GetPosition().z, 2080, 1);

    auto rescues = Triggers<CTriggerRescue>();
    auto houses = Triggers<CTriggerSafeHouse>();
    ASSERT_EQ(rescues.size(), 1u);
    ASSERT_EQ(houses.size(), 1u);
    CTriggerRescue* rescue = rescues[0];
    CTriggerSafeHouse* house = houses[0];
    EXPECT_NEAR(rescue->GetPosition().x, 3120, 1e-3);
    EXPECT_NEAR(rescue->GetPosition().z, 4160, 1e-3);
    EXPECT_FALSE(house->IsActive()) << "nobody to bring home yet";
    Run(1);

    // At the rescue point, standing: the survivors come one by one.
    DriveCarTo(3120, 4160);
    const int killed = ClearZombiesNear(rescue->GetPosition2D(), 1000);
    ASSERT_TRUE(RunUntil(4, [&] { return car->IsHeld(); })) << "the rescue did not start";
    EXPECT_EQ(car->GetPassengersExpected().first, 3);
    EXPECT_TRUE(house->IsActive());
    ASSERT_TRUE(RunUntil(2, [&] { return Civilians().size() == 3; })) << Civilians().size() << " survivors";
    ASSERT_TRUE(RunUntil(30, [&] { return car->GetPassengersAboard() == 3; }))
        << car->GetPassengersAboard() << " aboard, " << car->GetPassengersExpected().first << " expected";
    EXPECT_FALSE(car->IsHeld()) << "a full car drives off";
    // Every picture the rescue asks the HUD for is one it can show.
    for (const std::string& m : pictures)
        EXPECT_TRUE(m.empty() || Ogre::MaterialManager::getSingleton().resourceExists(m)) << m;
    Run(0.5f);

    // At the safe house they get out and the mission is done.
    DriveCarTo(-1040, 2080);
    ASSERT_TRUE(RunUntil(30, [&] { return mission->GetCiviliansRescued() == 3; }))
        << mission->GetCiviliansRescued() << " rescued";
    EXPECT_EQ(car->GetPassengersAboard(), 0);
    ASSERT_TRUE(RunUntil(5, [&] { return mission->GetFSM()->IsInState(MISSION_STATE_COMPLETED); }));
    EXPECT_TRUE(mission->AreObjectivesComplete());
    EXPECT_FALSE(mission->IsFailed());

    // The end state's hand-over: statistics, rewards, the save.
    const int elapsed = mission->GetElapsedSeconds();
    const fs::path save = home / "Vorlanx" / "Save" / "PlayerInfo.sav";
    ASSERT_TRUE(RunUntil(5, [&] { return GetPlayerInfo().missionNumber == 2; }));
    PlayerInfo& player = GetPlayerInfo();
    EXPECT_EQ(player.GetCash(), 750) << "mission 1 pays 500, and 250 for finishing inside its time limit";
    EXPECT_TRUE(std::any_of(player.statistics->begin(), player.statistics->end(), [](int v) { return v > 0; }))
        << "the mission's statistics were added up";
    ASSERT_TRUE(fs::exists(save));

    // The mission-complete page reads the mission that has just ended.
    MissionStatsView view;
    ASSERT_TRUE(MissionStatsSource() && MissionStatsSource()(view));
    EXPECT_EQ(view.civiliansRescued, 3);
    EXPECT_EQ(view.civiliansEaten, 0);
    EXPECT_GT(killed, 0);
    EXPECT_EQ(view.kills[0] + view.kills[1] + view.kills[2] + view.kills[3] + view.kills[4], float(killed));
    EXPECT_GE(view.elapsedSeconds, float(elapsed));
    EXPECT_GT(view.elapsedSeconds, 0.0f);
    EXPECT_TRUE(view.subObjectiveCompleted) << "finished well inside mission 1's time limit";
    EXPECT_EQ(fs::file_size(save), kSaveFileSize);

    // The save read back holds mission 2 and the cash.
    player.Reset();
    GetGameDataSerializer().Load();
    EXPECT_EQ(player.missionNumber, 2);
    EXPECT_EQ(player.GetCash(), 750);

    // The next mission comes from its own file.
    Run(0.2f);
    ASSERT_EQ(VX::Hooks::LoadMission(), 2);
    CMission* next = MissionHost::GetCurrentMission();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetMissionNumber(), 2);
    EXPECT_NE(next->GetFileName().find("mission_2.mis"), std::string::npos) << next->GetFileName();
    Run(0.5f);
    // Mission 1's rescue point went with it; mission 2's stands at (-3120, 2080).
    auto nextRescues = Triggers<CTriggerRescue>();
    ASSERT_EQ(nextRescues.size(), 1u);
    EXPECT_NEAR(nextRescues[0]->GetPosition().x, -3120, 1e-3);
    EXPECT_NEAR(nextRescues[0]->GetPosition().z, -2080, 1e-3);
    EXPECT_EQ(Triggers<CTriggerSafeHouse>().size(), 1u);
    ASSERT_NE(GetPlayerInfo().car, nullptr);
}
