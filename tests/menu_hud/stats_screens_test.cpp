/*
 * Checks the two pages shown after a mission, completed and failed. The completed page asks the
 * global stats source to fill a view on opening and writes the figures into captions of the
 * overlay script; the failed page is checked for where it leads and for its silence. The fixture's
 * mission number is already the next one, which decides both the background and the screen that
 * follows. A source must be set before the page opens, and it is cleared after each test.
 */
#include "../menu/menu_fixture.h"

#include "GameEngine/Menu/MissionStatsScreens.h"

namespace
{
class StatsScreensTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        store.LoadScript(std::string(VX_MEDIA_DIR) + "/Menu/MissionStats.overlay");
    }
    void TearDown() override
    {
        // The source is global, so one left set would feed its figures to the next test.
        MissionStatsSource() = nullptr;
        MenuTest::TearDown();
    }
    std::string Caption(const std::string& suffix)
    {
        return store.Element("Menu/MissionStats_MissionComplited" + suffix).caption;
    }
};

TEST(StatsFormat, PlayTimeIsMinutesAndTwoDigitSeconds)
{
    const struct
    {
        float seconds;
        // Fractions are cut off, not rounded, and minutes run on past an hour: 187.9 gives 3:07
        // and 3600 gives 60:00.
        const char* shown;
    } table[] = {{185, "3:05"}, {59, "0:59"}, {187.9f, "3:07"}, {0, "0:00"}, {3600, "60:00"}};
    for (const auto& row : table)
        EXPECT_EQ(CMenuScreen_MissionCompletedStats::FormatPlayTime(row.seconds), row.shown) << row.seconds;
}

TEST_F(StatsScreensTest, CompletedPageShowsTheFinishedMission)
{
    mission = 2; // already advanced past mission 1
    MissionStatsSource() = [](MissionStatsView& v) {
        v.civiliansRescued = 12;
        v.civiliansEaten = 3;
        // Each count is cut to a whole number before adding: 10 + 2 + 1 + 0 + 4 = 17. Adding first
        // would give 18.4 and show 18.
        const float kills[5] = {10.9f, 2, 1, 0, 4.5f};
        std::copy(kills, kills + 5, v.kills);
        v.elapsedSeconds = 185;
        v.highestComboMultiplier = 4;
        v.biggestComboPayment = 1200;
        v.cashEarned = 2500.8f;
        v.subObjectiveCompleted = false;
        // True tells the page that the view holds a finished mission.
        return true;
    };
    Open(EMenuScreen_MissionCompletedStats);
    EXPECT_EQ(Caption("_TextSurvivorsRescued"), "12");
    EXPECT_EQ(Caption("_TextSurvivorsEaten"), "3");
    EXPECT_EQ(Caption("_TextZombiesKilled"), "17");
    EXPECT_EQ(Caption("_TextTimePlayed"), "3:05");
    EXPECT_EQ(Caption("_TextHighestCombo"), "4");
    EXPECT_EQ(Caption("_TextBiggestCombo"), "1200");
    EXPECT_EQ(Caption("_TextTotalCashEarned").substr(0, 1), "2"); // 2500 plus the mission's money rewards
    // The page shows mission 1, one less than the current number 2.
    EXPECT_EQ(store.Element("Menu/MissionStats_MissionComplited_Background").material, "Menu/mission1_stats");
    EXPECT_TRUE(store.Element("Menu/MissionStats_MissionComplited_SecondaryFailed").visible);
    EXPECT_EQ(Count(logs, "SecondaryObjectiveCompleted: false"), 1);
    EXPECT_TRUE(store.Overlay("Menu/MissionStats_MissionComplited").visible);
    EXPECT_EQ(Count(sounds, "Music/menu"), 1);

    // Escape does nothing on this page; Return is what leads on.
    Key(OIS::KC_ESCAPE);
    EXPECT_EQ(PendingId(), -1);
    Key(OIS::KC_RETURN);
    EXPECT_EQ(PendingId(), EMenuScreen_BriefingScreen);
    EXPECT_EQ(Count(sounds, "Ui/menu_accept"), 1);
}

TEST_F(StatsScreensTest, WithoutAMissionTheAuthoredCaptionsStayAndTheLastMissionLeadsToTheOutro)
{
    // With the number already at 18, mission 17 is the one just finished. No source is set, so the
    // caption keeps the text from the script.
    mission = 18;
    Open(EMenuScreen_MissionCompletedStats);
    EXPECT_EQ(Caption("_TextZombiesKilled"), "0");
    EXPECT_EQ(store.Element("Menu/MissionStats_MissionComplited_Background").material, "Menu/mission17_stats");
    Key(OIS::KC_RETURN);
    EXPECT_EQ(PendingId(), EMenuScreen_Outro);
}

TEST_F(StatsScreensTest, CompletedSecondaryObjectiveHidesTheMark)
{
    MissionStatsSource() = [](MissionStatsView& v) {
        v.subObjectiveCompleted = true;
        return true;
    };
    // The mark stands for failure, so success hides it instead of showing another one.
    Open(EMenuScreen_MissionCompletedStats);
    EXPECT_FALSE(store.Element("Menu/MissionStats_MissionComplited_SecondaryFailed").visible);
    EXPECT_EQ(Count(logs, "SecondaryObjectiveCompleted: true"), 1);
}

TEST_F(StatsScreensTest, FailedPageLeadsBackToTheSameBriefingWithoutMusic)
{
    Open(EMenuScreen_MissionFailedStats);
    EXPECT_TRUE(store.Overlay("Menu/MissionStats_MissionFailed").visible);
    EXPECT_EQ(CurrentItem(), "Menu/MissionStats_MissionFailed_Continue");
    // Unlike the completed page, this one does not start the menu music.
    EXPECT_EQ(Count(sounds, "Music/menu"), 0);
    Key(OIS::KC_ESCAPE);
    EXPECT_EQ(PendingId(), -1);
    Key(OIS::KC_RETURN);
    EXPECT_EQ(PendingId(), EMenuScreen_BriefingScreen);
    // The overlay is hidden when the page is left, which happens at the frame and not at the key
    // press.
    Frame();
    EXPECT_FALSE(store.Overlay("Menu/MissionStats_MissionFailed").visible);
}
} // namespace
