// Mission 1 on a headless engine and the real physics layer: what its time
// limit decides. (The mission played through with the player's controls is
// story.mission_01.)
#include "mission_world.h"

namespace
{
using MissionPlaythrough = MissionWorld;
} // namespace

namespace
{
// The info messages a mission asks for, in order.
struct RecordingHud : IMissionHud
{
    bool ShowInfoScreen(int messageId, int, float, bool) override
    {
        messages.push_back(messageId);
        return true;
    }
    bool ShowCustomInfoScreen(float&) override { return false; }
    void SetRescueIconsBlinking(bool) override {}
    void SetSafeHouseIconsBlinking(bool) override {}
    void SetSafeHouseIconsVisible(bool) override {}
    void FlashWhiteScreen() override {}
    void SetWhiteScreenAlpha(float) override {}
    void ResetInfoScreenId() override {}
    int Count(int id) const { return int(std::count(messages.begin(), messages.end(), id)); }
    std::vector<int> messages;
};
} // namespace

// Mission 1's 600 s limit runs out with nobody home yet, while the car waits
// at the safe house or while the survivors walk to it: the limit fails (its
// message once), and the mission goes on to be won without the limit's bonus.
TEST_F(MissionPlaythrough, TheFirstMissionGoesOnAfterItsTimeLimitRunsOut)
{
    const struct
    {
        const char* where;
        float waitFirst; // seconds before the drive to the rescue point
        bool heldWhenOut; // the rescue holds the car when the time runs out
    } cases[] = {{"at the safe house", 605, false}, {"in the middle of the rescue", 592, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        RecordingHud hud;
        MissionHost::SetHud(&hud);
        GetPlayerInfo().Reset();
        ASSERT_EQ(VX::Hooks::LoadMission(), 1);
        CMission* mission = MissionHost::GetCurrentMission();
        ASSERT_NE(mission, nullptr);
        auto* limit = dynamic_cast<CSubMissionTimeLimit*>(mission->GetSubMission());
        ASSERT_NE(limit, nullptr) << "mission 1 has no time limit";
        ASSERT_EQ(limit->GetLimit(), 600);
        CVehicle* car = GetPlayerInfo().car;
        CTriggerRescue* rescue = Triggers<CTriggerRescue>().at(0);

        Run(c.waitFirst);
        // How the car stood on the frame the time ran out.
        bool heldAtTimeOut = car->IsHeld();
        int aboardAtTimeOut = car->GetPassengersAboard();
        if (limit->IsActive())
        {
            DriveCarTo(3120, 4160);
            ClearZombiesNear(rescue->GetPosition2D(), 1000);
            ASSERT_TRUE(RunUntil(30, [&] {
                heldAtTimeOut = car->IsHeld();
                aboardAtTimeOut = car->GetPassengersAboard();
                return !limit->IsActive();
            })) << mission->GetElapsedSeconds() << " s";
        }
        EXPECT_EQ(heldAtTimeOut, c.heldWhenOut);
        EXPECT_LT(aboardAtTimeOut, 3);
        EXPECT_GE(mission->GetElapsedSeconds(), 600);
        EXPECT_FALSE(mission->IsSubObjectiveCompleted());
        EXPECT_EQ(hud.Count(12), 1) << "the failed limit is announced once";
        EXPECT_FALSE(mission->IsFailed());
        EXPECT_FALSE(mission->GetFSM()->IsInState(MISSION_STATE_FAILED));

        // The rescue goes on, and the car is free once the survivors are in.
        DriveCarTo(3120, 4160);
        ClearZombiesNear(rescue->GetPosition2D(), 1000);
        ASSERT_TRUE(RunUntil(40, [&] { return car->GetPassengersAboard() == 3; }))
            << car->GetPassengersAboard() << " aboard, held " << car->IsHeld();
        EXPECT_FALSE(car->IsHeld());
        Run(0.5f);
        DriveCarTo(-1040, 2080);
        ASSERT_TRUE(RunUntil(30, [&] { return mission->GetCiviliansRescued() == 3; }));
        ASSERT_TRUE(RunUntil(5, [&] { return mission->GetFSM()->IsInState(MISSION_STATE_COMPLETED); }));
        EXPECT_FALSE(mission->IsFailed());
        ASSERT_TRUE(RunUntil(5, [&] { return GetPlayerInfo().missionNumber == 2; }));
        EXPECT_EQ(GetPlayerInfo().GetCash(), 500) << "no bonus for a limit that ran out";
        EXPECT_EQ(hud.Count(12), 1) << "later deliveries change nothing";
        EXPECT_EQ(hud.Count(11), 0);
        MissionHost::SetHud(nullptr);
        Run(0.2f);
    }
}
