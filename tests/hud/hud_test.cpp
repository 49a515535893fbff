/*
 * Drives one HUD frame by frame and reads back the captions, positions, materials and visibility
 * it leaves in the fake overlay store. A test fills in the fake source's car, weapon, mission or
 * combo, and Frame() then advances the manual clock and calls Update, which carries that state to
 * the elements. Calls such as ResetHealthBar and HideComboMeter take effect without a frame. The
 * expected left offsets share one pattern: minus the number of characters times 9 or 11, minus a
 * fixed margin.
 */
#include "hud_fixture.h"

#include <OgreException.h>
#include <gtest/gtest.h>

namespace
{
using HudTest = HudFixture;

TEST_F(HudTest, ShowNeedsItsOverlaysAndTheConstructorHidesTheComboElements)
{
    EXPECT_TRUE(store.O("Hud/PointsCounter").visible);
    EXPECT_FALSE(store.O("Hud/ComboMeter").visible);
    EXPECT_FALSE(E("Hud/ComboRailgun").visible);
    EXPECT_FALSE(E("Hud/Multiplayer").visible);
    // With one required overlay gone, Show() must throw and name it. The constructor has already
    // run by now, so it is Show() that looks the overlay up again.
    store.overlays.erase("Hud/WhiteScreen");
    try
    {
        hud->Show();
        FAIL() << "no exception";
    }
    catch (const Ogre::ItemIdentityException& e)
    {
        EXPECT_EQ(e.getDescription(), "Could not find overlay Hud/WhiteScreen");
        EXPECT_EQ(e.getSource(), "CHud");
    }
}

TEST_F(HudTest, HiddenHudDoesNotUpdate)
{
    hud->Hide();
    EXPECT_FALSE(store.O("Hud/PlayerInfo").visible);
    // A visible HUD would turn this into the caption "2/4" on the next frame.
    source.car.passengers = 2;
    Frame();
    EXPECT_EQ(E("Hud/Passengers").caption, "");
}

TEST_F(HudTest, BlockingMessagesRefuseOthersAndSkipIfSameKeepsTheTime)
{
    hud->ShowInfoScreen(7, CHud::kBigPanel, 5, false);
    const double firstEnd = hud->GetInfoEndTime();
    // Two seconds pass between the requests, so a restarted message ends two seconds later than
    // the first, and a skipped one keeps the first end time.
    clock.Advance(2);
    hud->ShowInfoScreen(7, CHud::kBigPanel, 5, true);
    EXPECT_DOUBLE_EQ(hud->GetInfoEndTime(), firstEnd);
    hud->ShowInfoScreen(7, CHud::kBigPanel, 5, false);
    EXPECT_DOUBLE_EQ(hud->GetInfoEndTime(), firstEnd + 2);
    EXPECT_EQ(E("Hud/BigInfoScreenBg").material, "HUD/car_full_drive_base");
    EXPECT_TRUE(E("Hud/BigInfoScreenBg").visible);
    EXPECT_EQ(E("Hud/BigInfoScreenBg").width, 608);
    // Half the width to the left, 608 / 2 = 304, which centres the panel on its anchor.
    EXPECT_EQ(E("Hud/BigInfoScreenBg").left, -304);

    hud->ShowInfoScreen(6, CHud::kBigPanel, 5, false);
    // Message 6 refuses both a numbered message and a custom picture, while message 7 above gave
    // way to 6.
    hud->ShowInfoScreen(9, CHud::kBigPanel, 5, false);
    EXPECT_EQ(hud->GetCurrentMessage(), 6);
    hud->SetCustomInfoScreen("HUD/dialogue", 4);
    EXPECT_FALSE(hud->ShowCustomInfoScreen());
}

TEST_F(HudTest, BigPanelHidesWhenItsTimeRunsOut)
{
    hud->ShowInfoScreen(3, CHud::kBigPanel, 2.9f, false); // whole seconds: 2
    Frame(1.5f);
    EXPECT_TRUE(E("Hud/BigInfoScreenBg").visible);
    // Now 2.1 seconds in: past the truncated 2, but short of the 2.9 asked for, so the check fails
    // if the fraction is kept.
    Frame(0.6f);
    EXPECT_FALSE(E("Hud/BigInfoScreenBg").visible);
}

TEST_F(HudTest, CustomPictureNeedsAMaterial)
{
    EXPECT_FALSE(hud->ShowCustomInfoScreen());
    hud->SetCustomInfoScreen("HUD/dialogue", 4);
    EXPECT_TRUE(hud->ShowCustomInfoScreen());
    Frame();
    EXPECT_EQ(hud->GetCurrentMessage(), -2);
    EXPECT_EQ(E("Hud/BigInfoScreenBg").material, "HUD/dialogue");
    EXPECT_EQ(E("Hud/BigInfoScreenBg").width, 679);
    // The clock is now 4.02 seconds past the request, just over the picture's four.
    Frame(4);
    EXPECT_FALSE(E("Hud/BigInfoScreenBg").visible);
}

TEST_F(HudTest, ZombieCounterKeepsTheSmallPanelAfterItsTime)
{
    hud->ShowInfoScreen(2, CHud::kSmallPanel, 3, false);
    hud->ShowZombieCounter(12);
    EXPECT_EQ(E("Hud/ZombieCounter").caption, "12");
    // Two digits at 9 each plus the margin of 80 give -98.
    EXPECT_FLOAT_EQ(E("Hud/ZombieCounter").left, -(9 * 2) - 80);
    // Well past the message's three seconds. The running counter keeps the panel up until
    // HideZombieCounter, which hides both without waiting for a frame.
    Frame(5);
    EXPECT_TRUE(E("Hud/SmallInfoScreenBg").visible);
    EXPECT_TRUE(E("Hud/ZombieCounter").visible);
    EXPECT_EQ(E("Hud/SmallInfoScreenBg").material, "HUD/kill_zombies_area");
    hud->HideZombieCounter();
    EXPECT_FALSE(E("Hud/SmallInfoScreenBg").visible);
    EXPECT_FALSE(E("Hud/ZombieCounter").visible);
}

TEST_F(HudTest, AnotherSmallMessageHidesTheCounter)
{
    hud->ShowZombieCounter(3);
    hud->ShowInfoScreen(4, CHud::kSmallPanel, 6, false);
    Frame();
    EXPECT_EQ(E("Hud/SmallInfoScreenBg").material, "HUD/stop_car_marker");
    EXPECT_FALSE(E("Hud/ZombieCounter").visible);
    // The small panel goes when message 4's six seconds are over; the counter started earlier does
    // not hold it open.
    Frame(7);
    EXPECT_FALSE(E("Hud/SmallInfoScreenBg").visible);
}

// The zombie counter shows only on its own panel: not beside a big message,
// a mission's picture or no message at all, where it stood alone as a red
// figure.
TEST_F(HudTest, TheZombieCounterShowsOnlyOnItsOwnPanel)
{
    // A message of -1 means that the case requests none. The last case starts the counter before
    // the big message, so the counter is running but covered.
    const struct
    {
        const char* what;
        bool areaRunning;
        int message, variant;
    } cases[] = {{"the HUD's first frame", false, -1, -1},
                 {"a big message", false, 0, CHud::kBigPanel},
                 {"a big message over a zombie area", true, 7, CHud::kBigPanel}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        E("Hud/ZombieCounter").visible = true; // as the overlay script leaves it
        if (c.areaRunning)
            hud->ShowZombieCounter(3);
        if (c.message >= 0)
        {
            ASSERT_TRUE(hud->ShowInfoScreen(c.message, c.variant, 5, false));
        }
        Frame();
        EXPECT_FALSE(E("Hud/ZombieCounter").visible);
        // Outlasts the five-second message. The counter must not reappear alone once the big panel
        // has gone.
        Frame(6);
        EXPECT_FALSE(E("Hud/ZombieCounter").visible) << "after the message";
        // Ends the counter so that it cannot leak into the next case or the final check.
        hud->HideZombieCounter();
    }
    hud->ShowZombieCounter(4);
    Frame();
    EXPECT_TRUE(E("Hud/ZombieCounter").visible) << "on its own panel";
}

TEST_F(HudTest, TimeLimitCountsDownToZeroAndStays)
{
    source.mission.exists = true;
    source.mission.secondaryKind = 1;
    source.mission.timeLimit = 90;
    const struct
    {
        // Partial seconds are cut off: 90 - 29.5 leaves 60.5, shown as 1:00. Past the limit the
        // rest is held at zero, so 400 seconds still reads 0:00.
        float elapsed;
        const char* shown;
    } table[] = {{0, "1:30"}, {29.5f, "1:00"}, {81, "0:09"}, {90, "0:00"}, {400, "0:00"}};
    for (const auto& row : table)
    {
        source.mission.elapsedSeconds = row.elapsed;
        Frame();
        EXPECT_EQ(E("Hud/Timer").caption, row.shown) << row.elapsed;
        EXPECT_TRUE(E("Hud/TimerBG").visible);
        EXPECT_FALSE(E("Hud/KillCounterBG").visible);
    }
    EXPECT_FLOAT_EQ(E("Hud/Timer").left, -(11 * 4) - 25);
}

TEST_F(HudTest, KillGoalShowsTheKillsStillNeeded)
{
    source.mission.exists = true;
    // Kind 2 shows the kill counter, as kind 1 shows the timer; kind 0 below shows no kill
    // counter.
    source.mission.secondaryKind = 2;
    source.mission.killsNeeded = 15;
    Frame();
    EXPECT_EQ(E("Hud/KillCounter").caption, "15");
    EXPECT_FLOAT_EQ(E("Hud/KillCounter").left, -(11 * 2) - 48);
    EXPECT_TRUE(E("Hud/KillCounterBG").visible);
    source.mission.secondaryKind = 0;
    Frame();
    EXPECT_FALSE(E("Hud/KillCounterBG").visible);
}

TEST_F(HudTest, AmmunitionIsPaddedAndHiddenWhenEmpty)
{
    source.weapon = {true, 7, "Hud/WeaponRockets"};
    Frame();
    EXPECT_EQ(E("Hud/Ammo").caption, "007");
    // The padded text has three characters, so the offset is -33 - 155 = -188 whatever the number
    // of rounds up to 999.
    EXPECT_FLOAT_EQ(E("Hud/Ammo").left, -(11 * 3) - 155);
    EXPECT_EQ(E("Hud/WeaponIcon").material, "Hud/WeaponRockets");
    EXPECT_TRUE(E("Hud/WeaponIcon").visible);
    source.weapon.rounds = 0;
    Frame();
    EXPECT_FALSE(E("Hud/WeaponIcon").visible);
    EXPECT_FALSE(E("Hud/Ammo").visible);
    // Resets the weapon and then sets only the rounds: ammunition without a weapon must stay
    // hidden.
    source.weapon = {};
    source.weapon.rounds = 30;
    Frame();
    EXPECT_FALSE(E("Hud/Ammo").visible);
}

TEST_F(HudTest, PassengersShowAboardOverSeats)
{
    source.car.passengers = 3;
    Frame();
    EXPECT_EQ(E("Hud/Passengers").caption, "3/4");
    EXPECT_FLOAT_EQ(E("Hud/Passengers").left, -(11 * 3) - 145);
}

TEST_F(HudTest, HealthBarsAtFullHealthAreEmptyAndTheBlackOneFollowsLate)
{
    hud->ResetHealthBar();
    // The bars show damage, not health, so a full car gives them zero height and the red one is
    // hidden.
    Frame();
    EXPECT_FLOAT_EQ(E("Hud/HealthStatusRed").height, 0);
    EXPECT_FLOAT_EQ(E("Hud/HealthStatusBlack").height, 0);
    EXPECT_FALSE(E("Hud/HealthStatusRed").visible);

    source.car.health = 250;
    Frame();
    // Half the health is lost, and half of 83 is 41.5. The red bar gets there in one frame, while
    // the black one has not moved even 0.9 seconds later.
    EXPECT_FLOAT_EQ(E("Hud/HealthStatusRed").height, 41.5f);
    EXPECT_TRUE(E("Hud/HealthStatusRed").visible);
    EXPECT_FLOAT_EQ(E("Hud/HealthStatusBlack").height, 0);
    Frame(0.9f);
    EXPECT_FLOAT_EQ(E("Hud/HealthStatusBlack").height, 0);
    // Five more seconds in small steps give the black bar time to wait out its delay and close the
    // gap.
    for (int i = 0; i < 100; ++i)
        Frame(0.05f);
    EXPECT_NEAR(E("Hud/HealthStatusBlack").height, 41.5f, 0.01f);

    source.car.health = 100;
    // A reset skips the delay: the black bar jumps from 41.5 to 0.8 * 83 = 66.4 with no frame in
    // between.
    hud->ResetHealthBar();
    EXPECT_FLOAT_EQ(E("Hud/HealthStatusBlack").height, 66.4f);
    EXPECT_EQ(E("Hud/HealthStatusRed").heightText, "66.4");
}

TEST_F(HudTest, PointsEaseUpAndDropAtOnce)
{
    source.mission.exists = true;
    source.mission.cashEarned = 1000.7f;
    Frame(0.016f);
    // The cash is cut to 1000 before easing, so one 16 ms frame shows 1000 / 16 = 62.5, and the
    // caption rounds that to 63.
    EXPECT_FLOAT_EQ(hud->GetShownPoints(), 1000.0f / 16.0f);
    EXPECT_EQ(E("Hud/Points").caption, "63");
    EXPECT_FLOAT_EQ(E("Hud/Points").left, -(11 * 2) - 45);
    for (int i = 0; i < 2000; ++i)
        Frame(0.0001f); // sub-millisecond frames never overshoot
    EXPECT_LE(hud->GetShownPoints(), 1000.0f);
    source.mission.cashEarned = 200;
    Frame();
    EXPECT_FLOAT_EQ(hud->GetShownPoints(), 200);
}

TEST_F(HudTest, ComboShowsMultiplierKillsAndKindsInOrder)
{
    // With no combo points yet, the cash text falls back to the last award and the multiplier
    // stays hidden.
    source.combo.lastAward = 40;
    Frame();
    EXPECT_EQ(E("Hud/CashText").caption, "40");
    EXPECT_FALSE(E("Hud/Multiplayer").visible);

    source.combo.points = 150;
    source.combo.multiplier = 3;
    source.combo.totalKills = 5;
    source.combo.kinds = {{"Hud/ComboFront", 3}, {"Hud/ComboRockets", 2}};
    Frame();
    // Points times multiplier: 150 * 3 = 450, which replaces the last award of 40.
    EXPECT_EQ(E("Hud/CashText").caption, "450");
    EXPECT_TRUE(E("Hud/Multiplayer").visible);
    EXPECT_EQ(E("Hud/MultiplayerText").caption, "3");
    EXPECT_EQ(E("Hud/ComboText").caption, "5");
    // The listed kinds stack upwards in list order, 42 apart: -81, then -123. A kind not in the
    // list stays hidden.
    EXPECT_FLOAT_EQ(E("Hud/ComboFront").top, -81);
    EXPECT_FLOAT_EQ(E("Hud/ComboRockets").top, -123);
    EXPECT_EQ(E("Hud/ComboRocketsText").caption, "2");
    EXPECT_FALSE(E("Hud/ComboBack").visible);

    hud->ShowComboMeter();
    hud->ShowCashGradient();
    EXPECT_TRUE(store.O("Hud/ComboMeter").visible);
    hud->HideComboMeter();
    EXPECT_FALSE(store.O("Hud/ComboMeter").visible);
    EXPECT_FALSE(E("Hud/CashGradient").visible);
    EXPECT_FALSE(E("Hud/ComboFront").visible);
}

TEST_F(HudTest, WhiteScreenStartsTransparent)
{
    hud->FlashWhiteScreen();
    EXPECT_TRUE(store.O("Hud/WhiteScreen").visible);
    EXPECT_EQ(store.O("Hud/WhiteScreen").zorder, 650);
    // The overlay is visible but its material starts at alpha 0, so nothing shows until
    // SetWhiteScreenAlpha raises it.
    EXPECT_EQ(store.blended.at("Effects/white_unlit"), 0.0f);
    hud->SetWhiteScreenAlpha(0.5f);
    EXPECT_EQ(store.alpha.at("Effects/white_unlit"), 0.5f);
}

TEST_F(HudTest, ExplosionTimerInTheFinalMission)
{
    source.mission.exists = true;
    source.mission.number = 17;
    source.mission.elapsedSeconds = 45;
    // The mission has to be set before this call, since the HUD was constructed while no mission
    // existed.
    hud->Show();
    EXPECT_TRUE(store.O("Hud/ExplosionTimer").visible);
    Frame();
    // 45 seconds elapsed and 65 left make a countdown of 110 seconds, so 200 is past its end and
    // reads zero.
    EXPECT_EQ(E("Hud/ExplosionTimerCounter").caption, "1:05");
    source.mission.elapsedSeconds = 200;
    Frame();
    EXPECT_EQ(E("Hud/ExplosionTimerCounter").caption, "0:00");
}
} // namespace
