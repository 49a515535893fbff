#include "mission_fakes.h"

#include "GameEngine/Menu/MissionStatsScreens.h"

namespace
{

class StatsView : public MissionTest
{
};

// The statistics page reads the finished mission's own counters.
TEST_F(StatsView, CarriesTheMissionsCountersClockAndCombos)
{
    Start("Tests/run_2.mis");
    RunUntilElapsed(185);
    FakeRescue& rescue = *world.rescues.at(0);
    rescue.rescued = 2;
    rescue.left = 2;
    world.hideouts.at(0)->health = 0; // the last one was eaten
    MissionStats& stats = mission->GetStats();
    const int kills[][2] = {{0, 3}, {1, 2}, {3, 1}, {4, 4}, {2, 5}}; // type, count
    for (const auto& k : kills)
        for (int i = 0; i < k[1]; ++i)
            stats.AddKill(k[0]);
    stats.AddCashEarned(412.75f);
    stats.SetUInt(MissionStats::kHighestMultiplier, 4);
    stats.SetUInt(MissionStats::kHighestComboPayment, 960);

    const MissionStatsView view = MakeMissionStatsView(*mission);
    EXPECT_EQ(view.civiliansRescued, 2);
    EXPECT_EQ(view.civiliansEaten, 1);
    const float expected[5] = {3, 2, 1, 4, 5}; // normal, tough, dog, thrower, exploding
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(view.kills[i], expected[i]) << i;
    EXPECT_EQ(view.elapsedSeconds, 185.0f);
    EXPECT_EQ(CMenuScreen_MissionCompletedStats::FormatPlayTime(view.elapsedSeconds), "3:05");
    EXPECT_EQ(view.highestComboMultiplier, 4);
    EXPECT_EQ(view.biggestComboPayment, 960);
    EXPECT_FLOAT_EQ(view.cashEarned, 412.75f);
    EXPECT_FALSE(view.subObjectiveCompleted);
}

// Once the menu is up, the page finds the game's current mission (none here).
TEST(StatsSource, MenuStartInstallsAReaderOfTheCurrentMission)
{
    MissionStatsSource() = nullptr;
    InstallMissionStatsSource();
    ASSERT_TRUE(MissionStatsSource());
    MissionStatsView view;
    EXPECT_FALSE(MissionStatsSource()(view));
    // A source installed before (a test's, say) is kept.
    MissionStatsSource() = [](MissionStatsView&) { return true; };
    InstallMissionStatsSource();
    EXPECT_TRUE(MissionStatsSource()(view));
    MissionStatsSource() = nullptr;
}

} // namespace
