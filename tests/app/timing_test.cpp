/*
 * Checks the application's time rules: when a mode switch is allowed, how many fixed steps a frame
 * runs, how long a mission load is held, and also which screen follows a mission. The gate and the
 * stepper get their times as arguments. The load hold and the mode switches read the clock, so
 * those tests install a manual one and move it by hand, which avoids real waiting.
 */
#include "GameEngine/Application/ApplicationTiming.h"
#include "GameEngine/Application/Vorlanx.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Installs a manual clock for one test and resets the clock in the destructor, so it is also reset
// when an assertion leaves the test early. Declare it before the objects that read the clock, so
// that they are destroyed first.
struct ClockGuard
{
    VX::ManualClock clock;
    ClockGuard() { clock.Install(); }
    ~ClockGuard() { VX::SetClock({}); }
};
} // namespace

TEST(ModeSwitchGate, RoundsTheSwitchSecondAndRefusesUntilItIsReached)
{
    // The switch time is rounded to a whole second, and the gate opens once that second is
    // reached. 10.6 is stored as 11 and blocks until 11.0, and 10.5 also rounds up. 10.3 is stored
    // as 10, which has already passed, so a try at 10.31 goes through at once.
    struct Case
    {
        double switchAt, tryAt;
        int stored;
        bool open;
    } cases[] = {
        {10.6, 10.9, 11, false}, {10.6, 10.99, 11, false}, {10.6, 11.0, 11, true},
        {10.3, 10.31, 10, true}, {10.5, 10.9, 11, false},  {0.2, 0.2, 0, true},
    };
    for (const Case& c : cases)
    {
        // Each case needs a new gate, since Record leaves state behind and the first check relies
        // on there being none.
        ModeSwitchGate gate;
        EXPECT_TRUE(gate.IsOpen(c.switchAt)) << "the first switch is never refused";
        gate.Record(c.switchAt);
        EXPECT_EQ(gate.GetLastSwitchSecond(), c.stored) << c.switchAt;
        EXPECT_EQ(gate.IsOpen(c.tryAt), c.open) << c.switchAt << " then " << c.tryAt;
    }
}

TEST(FixedStepper, CountsStepsSkipsLongFramesAndClampsTheRest)
{
    // A step runs only while the accumulator holds more than 1/30 s. A 0.2 s frame is cut to 1/15
    // s, which is two steps' worth: one runs, and the remaining 1/30 s is not more than a step.
    // The next such frame brings the total to 3/30 s, so two run and 1/30 s stays again.
    struct Case
    {
        const char* what;
        std::vector<float> frames;
        std::vector<int> steps; // -1: frame skipped
    } cases[] = {
        {"a 1/30 frame on an empty accumulator waits one frame", {1.0f / 30, 1.0f / 30}, {0, 1}},
        {"exactly 0.5 s runs (clamped to 1/15)", {0.5f}, {1}},
        {"over 0.5 s is skipped", {0.5001f, 1.0f / 15}, {-1, 1}},
        {"a long frame counts as 1/15 s", {0.2f}, {1}},
        {"two long frames in a row: two steps, never three", {0.2f, 0.2f}, {1, 2}},
    };
    for (const Case& c : cases)
    {
        FixedStepper stepper;
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            // Frame takes this by reference and lowers it to the limit, which the check against
            // kMaxFrameTime relies on.
            float dt = c.frames[i];
            int steps = 0;
            const float before = stepper.GetAccumulator();
            const bool ran = stepper.Frame(dt, [&](float step) {
                EXPECT_FLOAT_EQ(step, 1.0f / 30);
                ++steps;
            });
            if (c.steps[i] < 0)
            {
                EXPECT_FALSE(ran) << c.what;
                // A skipped frame adds nothing, so the time held from earlier frames neither grows
                // nor is lost.
                EXPECT_EQ(stepper.GetAccumulator(), before) << c.what;
            }
            else
            {
                EXPECT_TRUE(ran) << c.what;
                EXPECT_EQ(steps, c.steps[i]) << c.what << ", frame " << i;
                EXPECT_LE(dt, FixedStepper::kMaxFrameTime) << c.what;
            }
        }
    }
}

TEST(FixedStepper, LongFramesAdvanceTheSimulationByAFifteenthEach)
{
    FixedStepper stepper;
    int total = 0;
    for (int i = 0; i < 30; ++i)
    {
        float dt = 0.2f;
        int steps = 0;
        stepper.Frame(dt, [&](float) { ++steps; });
        // At most one step is held over and a clamped frame adds two, and the strict test keeps
        // one back, so a third step cannot run.
        EXPECT_LE(steps, 2);
        EXPECT_LE(stepper.GetAccumulator(), stepper.GetStep() + 1e-6f);
        total += steps;
    }
    // 30 frames of 1/15 s are 2 s of simulation: 60 steps, one possibly held back.
    EXPECT_GE(total, 59);
    EXPECT_LE(total, 60);
}

TEST(FixedStepper, SixtyFramesOfOneThirtiethRunFiftyNineSteps)
{
    FixedStepper stepper;
    int steps = 0;
    for (int i = 0; i < 60; ++i)
    {
        float dt = 1.0f / 30;
        stepper.Frame(dt, [&](float) { ++steps; });
    }
    // The strict test keeps one step's worth (give or take rounding) back.
    EXPECT_GE(steps, 58);
    EXPECT_LE(steps, 59);
    EXPECT_LE(stepper.GetAccumulator(), stepper.GetStep() + 1e-6f);
}

TEST(MissionLoadHold, FirstLoadHasNoHoldLaterLoadsHoldFiveSecondsMore)
{
    ClockGuard guard;
    guard.clock.now = 100.0;
    CooldownTimer timer(5.0f);
    guard.clock.Advance(1.0); // the load took 1 s
    // The load ended 4 s before the timer ran out, but the time left does not lengthen the hold:
    // it is 5 s counted from now, 101 to 106.
    const double hold = MissionLoadHold(timer);
    EXPECT_DOUBLE_EQ(hold, 5.0);

    int idles = 0;
    // The idle function has to advance the manual clock, or the wait would see no time pass. 5 s
    // in steps of 0.25 s makes 20 calls.
    HoldMissionLoad(timer, hold, [&] {
        ++idles;
        guard.clock.Advance(0.25);
        return true;
    });
    EXPECT_DOUBLE_EQ(guard.clock.now, 106.0);
    EXPECT_EQ(idles, 20);

    // A load that overran the 5 s by 2 s holds 3 s.
    guard.clock.now = 200.0;
    CooldownTimer slow(5.0f);
    guard.clock.Advance(7.0);
    EXPECT_DOUBLE_EQ(MissionLoadHold(slow), 3.0);

    // No hold: the idle function never runs.
    HoldMissionLoad(slow, 0.0, [&] {
        ADD_FAILURE() << "waited without a hold";
        return false;
    });
}

TEST(MissionEnd, OutroAfterTheLastMissionElseTheStatistics)
{
    // A first argument of false gives 4 even for mission 18; with true, 18 gives 6 and the earlier
    // missions give 5.
    EXPECT_EQ(Vorlanx::missionEndScreen(true, 18), 6);
    EXPECT_EQ(Vorlanx::missionEndScreen(true, 17), 5);
    EXPECT_EQ(Vorlanx::missionEndScreen(true, 1), 5);
    EXPECT_EQ(Vorlanx::missionEndScreen(false, 18), 4);
}

TEST(VorlanxModes, SwitchesFollowTheRoundedSecondRule)
{
    ClockGuard guard;
    Vorlanx application;
    // Mode values other than MENU and GAME touch no engine object but
    // still count as switches.
    EXPECT_FALSE(application.setApplicationMode(0)) << "already the current mode";
    guard.clock.now = 10.6;
    // Switching at 10.6 stores second 11, so the try at 10.99 is refused and leaves mode 3 in
    // place, while the one at 11.0 passes.
    EXPECT_TRUE(application.setApplicationMode(3));
    EXPECT_EQ(application.getApplicationMode(), 3);
    EXPECT_FALSE(application.setApplicationMode(3)) << "already the current mode";
    guard.clock.now = 10.99;
    EXPECT_FALSE(application.setApplicationMode(4));
    EXPECT_EQ(application.getApplicationMode(), 3);
    guard.clock.now = 11.0;
    EXPECT_TRUE(application.setApplicationMode(4));
    guard.clock.now = 11.3; // stored 11: nothing blocked
    EXPECT_TRUE(application.setApplicationMode(5));
}
