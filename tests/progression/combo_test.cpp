/*
 * Tests how kills turn into combo points, multipliers and mission cash as time passes.
 * RegisterKill adds a kill, the test moves the clock by hand, and the next Update ends a combo
 * whose time is up and pays its points times the multiplier to the mission. The fixture swaps the
 * shared combo links for lambdas that log event names, and a FakeMission receives the cash and
 * best values. Nothing happens in real time, so the clock must be advanced before Update can see a
 * change.
 */
#include "progression_env.h"
#include "fake_mission.h"

#include "GameEngine/GameClock.h"
#include "GameEngine/Mission/ComboSystem.h"

#include <string>
#include <vector>

namespace
{
// These are the kind indices that RegisterKill takes as its second argument, so the values must
// not be reordered.
enum Kind { MachineGun = 0, Rockets = 1, Railgun = 2, Flamethrower = 3, Front = 4, Back = 5, Side = 6 };

// Records what the combo shows and plays, on a manual clock.
class Combo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starting away from zero makes end times easy to check: 100 plus the 2 s combo time is
        // 102.
        clock.now = 100;
        clock.Install();
        ComboSystemLinks& links = GetComboSystemLinks();
        // The links are shared by the whole program, so they are copied before being overwritten
        // and put back in TearDown. The lambdas capture this and must not outlive the fixture.
        saved = links;
        links.showComboMeter = [this] { events.push_back("show"); };
        links.hideComboMeter = [this] { events.push_back("hide"); };
        links.showCashGradient = [this] { events.push_back("gradient"); };
        links.playPaymentSound = [this](int n) { events.push_back("payment" + std::to_string(n)); };
        links.playMultiplierSound = [this](int n) { events.push_back("x" + std::to_string(n)); };
    }
    void TearDown() override
    {
        GetComboSystemLinks() = saved;
        VX::SetClock({});
    }
    bool Saw(const std::string& event) const
    {
        for (const std::string& e : events)
            if (e == event)
                return true;
        return false;
    }
    // Updates after every quarter second, as a game loop would, rather than in one jump. 0.25 is
    // exact in binary, so the steps add up without drift; a length that is no multiple of it is
    // rounded up to the next step.
    void RunFor(ComboSystem& combo, double seconds)
    {
        for (double t = 0; t < seconds; t += 0.25)
        {
            clock.Advance(0.25);
            combo.Update();
        }
    }

    VX::ManualClock clock;
    // Registers itself as the current mission when constructed, which is how the combo finds it
    // without being given it.
    FakeMission mission;
    ComboSystemLinks saved;
    std::vector<std::string> events;
};
} // namespace

TEST_F(Combo, CarKillsRunAComboThatPaysPointsTimesMultiplierWhenItTimesOut)
{
    ComboSystem combo("progression_test_combo.des");
    // The kills fall at 100, 101.5 and 103 and move the end to 102, 103.5 and 105. The loop leaves
    // the clock at 104.5, so the combo still runs; one more second takes it past 105.
    for (int i = 0; i < 3; ++i)
    {
        combo.RegisterKill(0, Front, 10);
        RunFor(combo, 1.5); // each car kill extends the 2 s combo
    }
    EXPECT_TRUE(combo.IsRunning());
    EXPECT_EQ(mission.cash, 0);
    EXPECT_EQ(combo.GetComboPoints(), 30);
    EXPECT_EQ(combo.GetMultiplier(), 1);
    RunFor(combo, 1.0);
    EXPECT_FALSE(combo.IsRunning());
    EXPECT_EQ(mission.cash, 30);
    // Multiplier 1: no sound, no gradient, no best values.
    EXPECT_FALSE(Saw("gradient"));
    EXPECT_FALSE(Saw("payment1"));
    EXPECT_EQ(mission.bests.highestMultiplier, 0u);
    // The finished combo stays on show for the display time, then hides.
    EXPECT_EQ(combo.GetTotalKills(), 3);
    EXPECT_TRUE(combo.HasAfterComboTimer());
    // Cleared so that the "hide" found below can only come from the display time running out.
    events.clear();
    RunFor(combo, 5.0);
    EXPECT_FALSE(combo.HasAfterComboTimer());
    EXPECT_TRUE(Saw("hide"));
    RunFor(combo, 100.0);
    clock.now = 2e6; // a very long session: an idle combo never comes due
    combo.Update();
    EXPECT_EQ(mission.cash, 30); // paid once
}

TEST_F(Combo, WeaponKillsOutsideAComboArePaidAtOnceAndJoinARunningOne)
{
    ComboSystem combo("progression_test_combo.des");
    combo.RegisterKill(1, Rockets, 15);
    EXPECT_FALSE(combo.IsRunning());
    // A lone weapon kill pays its plain 15 points; the multiplier for its kind is not applied.
    EXPECT_EQ(mission.cash, 15);
    EXPECT_EQ(combo.GetSingleAward(), 15);
    // The lone award gets an end time too, although no combo runs. Reaching it must not pay the 15
    // a second time.
    EXPECT_DOUBLE_EQ(combo.GetEndTime(), 102);
    EXPECT_TRUE(Saw("show"));
    RunFor(combo, 3);
    EXPECT_TRUE(combo.IsIdle());
    EXPECT_EQ(mission.cash, 15);
    EXPECT_FALSE(Saw("payment1"));

    // A car kill starts a combo; a weapon kill joins it with its kind's
    // multiplier (2.9 reads as 2) without extending it.
    combo.RegisterKill(0, Back, 10);
    clock.Advance(1.5);
    combo.RegisterKill(3, Rockets, 10);
    // The car kill came at 103 and set the end to 105; the weapon kill at 104.5 leaves it there.
    EXPECT_DOUBLE_EQ(combo.GetEndTime(), 105);
    EXPECT_EQ(combo.GetComboPoints(), 3 * 10 + 2 * 10);
    EXPECT_EQ(mission.cash, 15); // nothing paid while it runs
    combo.AddPoints(100);         // awards are the caller's to pay during a combo
    EXPECT_EQ(mission.cash, 15);
    EXPECT_EQ(combo.GetComboContainerCopy(), (std::vector<int>{Back, Rockets}));
    EXPECT_EQ(combo.GetKills(3, Rockets), 1);
    RunFor(combo, 1);
    // The points are 30 + 20 = 50, doubled to 100 and added to the 15 paid earlier. The 100 given
    // to AddPoints during the combo appears nowhere in this sum.
    EXPECT_EQ(mission.cash, 15 + 2 * 50); // two kinds: multiplier 2
}

TEST_F(Combo, MultiplierCountsLeadingThresholdsPassedAndDistinctKinds)
{
    // The multiplier is 1, plus one for each leading threshold the kill count exceeds, plus one
    // for each kind beyond the first. Four kills only equal the first threshold and stay at 1,
    // while five give 2. Seven kills of seven kinds give 1 + 2 + 6 = 9.
    struct Case { std::vector<int> kinds; int multiplier; };
    // Thresholds 4, 6, 100, 5, ...: the 5 after 100 never counts.
    const std::vector<Case> cases = {
        {{Front}, 1},
        {{Front, Front, Front, Front}, 1},
        {{Front, Front, Front, Front, Front}, 2},
        {{Front, Front, Front, Front, Front, Front, Front}, 3},
        {{Front, Front, Front, Front, Front, Front, Front, Front, Front, Front, Front, Front}, 3},
        {{Front, Back}, 2},
        {{Front, Back, Side, MachineGun, Rockets, Railgun, Flamethrower}, 1 + 2 + 6},
    };
    for (const Case& c : cases)
    {
        ComboSystem combo("progression_test_combo.des");
        for (int kind : c.kinds)
            combo.RegisterKill(0, kind, 1);
        EXPECT_EQ(combo.GetMultiplier(), c.multiplier) << c.kinds.size() << " kills";
    }
}

TEST_F(Combo, HighMultipliersSoundTheirRiseAndPaymentAndRaiseTheMissionBests)
{
    ComboSystem combo("progression_test_combo.des");
    mission.bests.highestPayment = 5000; // an earlier bigger combo stays the best
    combo.RegisterKill(0, Front, 10);
    combo.Update();
    // Two kills between updates take the multiplier from 1 straight to 3. Update announces the
    // value it finds, so "x3" sounds once and "x2" is skipped.
    combo.RegisterKill(0, Side, 10);
    combo.RegisterKill(2, Back, 10); // 3 kinds: multiplier 3
    combo.Update();
    EXPECT_EQ(events.back(), "x3");
    combo.Update();
    EXPECT_EQ(events.back(), "x3");
    int announced = 0;
    for (const std::string& e : events)
        announced += e == "x3" || e == "x2";
    EXPECT_EQ(announced, 1);

    RunFor(combo, 2.5);
    // Front and Side count 10 each and Back counts triple, so 50 points times multiplier 3 make
    // 150.
    const int payment = 3 * (10 + 10 + 30);
    EXPECT_EQ(mission.cash, payment);
    EXPECT_TRUE(Saw("gradient"));
    EXPECT_TRUE(Saw("payment3")); // 150 passes the thresholds 50 and 100
    EXPECT_EQ(mission.bests.mostKills, 3u);
    EXPECT_EQ(mission.bests.highestMultiplier, 3u);
    // Each best value is raised on its own: kills and multiplier go up, while the payment of 150
    // stays below the earlier 5000.
    EXPECT_EQ(mission.bests.highestPayment, 5000u);
}

TEST_F(Combo, TheFinalMissionDoublesKillPointsAndMissionCashStopsAtTheCap)
{
    ComboSystem combo("progression_test_combo.des");
    mission.doublePoints = true;
    combo.RegisterKill(0, MachineGun, 10);
    EXPECT_EQ(mission.cash, 20);
    EXPECT_EQ(combo.GetSingleAward(), 20);

    mission.cash = 9999990;
    // No combo is running, so AddPoints pays at once and the cap applies to the new total.
    combo.AddPoints(100);
    EXPECT_EQ(mission.cash, 9999999);
}

TEST_F(Combo, MissingValuesReadAsOne)
{
    // The file is read in the combo's constructor, so the capture has to exist first to see its
    // messages.
    LogCapture log;
    ComboSystem combo("progression_test_combo_sparse.des");
    EXPECT_EQ(combo.GetComboTime(), 1);
    EXPECT_EQ(combo.GetDisplayTime(), 1);
    EXPECT_EQ(combo.GetKindMultiplier(Back), 1);
    // Thresholds are counted from zero, so index 2 is comboThreshold3; its -4 is logged and read
    // as 1.
    EXPECT_EQ(combo.GetComboThreshold(2), 1);
    EXPECT_NE(log.Text().find("progression_test_combo_sparse.des line 2, mulCarRear \"value\""), std::string::npos)
        << log.Text();
    EXPECT_NE(log.Text().find("comboThreshold3 \"value\": -4"), std::string::npos) << log.Text();

    combo.RegisterKill(0, Front, 10);
    // With a combo time of 1 s the combo still runs at 0.75 s and is over at 1.25 s.
    RunFor(combo, 0.75);
    EXPECT_TRUE(combo.IsRunning());
    RunFor(combo, 0.5);
    EXPECT_FALSE(combo.IsRunning());

    // A file that can't be found gives the same values of 1 instead of an error.
    ComboSystem none("no_such_combo.des");
    EXPECT_EQ(none.GetComboTime(), 1);
    EXPECT_EQ(none.GetKindMultiplier(Front), 1);
}

TEST_F(Combo, TheShippedComboFileReadsCleanly)
{
    LogCapture log;
    ComboSystem combo;
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(combo.GetComboTime(), 3);
    EXPECT_EQ(combo.GetKindMultiplier(Back), 3);
    EXPECT_EQ(combo.GetComboThreshold(9), 66);
    EXPECT_EQ(combo.GetSoundThreshold(0), 100);
    EXPECT_EQ(ComboKindOverlayName(Side), "Hud/ComboSide");
    // Side, at 6, is the last kind; an index past it gives an empty name.
    EXPECT_EQ(ComboKindOverlayName(7), "");
}
