/*
 * Checks engines, torque curves and gearboxes on their own, without a car or a bridge. Engines and
 * gearboxes are fed by hand through Update, and the resulting torque, rpm or gear is read back
 * afterwards. Curves are checked for clipping, for the quality of the least-squares fit and for
 * the error thrown when a fit has no unique answer. The automatic gearbox reports its shifts to
 * the process-wide log writer, which the test installing one also removes.
 */
#include "GameEngine/CarPhysics/Characteristics.h"
#include "GameEngine/CarPhysics/Engines.h"
#include "GameEngine/CarPhysics/ICarPhysicsLogWriter.h"
#include "GameEngine/CarPhysics/Transmissions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

struct LineRecorder : ICarPhysicsLogWriter
{
    std::vector<std::string> lines;
    void Write(const std::string& line) override { lines.push_back(line); }
};

// The same torque at any rpm, for tests in which only the sign of the curve matters.
struct Constant : IVarCharacteristic
{
    float v;
    explicit Constant(float v) : v(v) {}
    float Value(float) override { return v; }
};

// Returns its input, so the engine's torque reveals the rpm at which the curve was read.
struct Linear : IVarCharacteristic
{
    float Value(float x) override { return x; }
};

} // namespace

TEST(Engines, NormalEngineReadsCurveAtLeastAt1000RpmAndIgnoresThrottleSign)
{
    NormalEngine e(std::make_shared<Linear>());
    // 200 rpm is raised to 1000 before the curve is read, and half throttle makes 500 of it. The
    // second call is above that floor: 3000 * 0.5 = 1500.
    e.Update(0.033f, 0.5f, 200.0f);
    EXPECT_FLOAT_EQ(e.GetTorque(), 500.0f);
    e.Update(0.033f, -0.5f, 3000.0f);
    EXPECT_FLOAT_EQ(e.GetTorque(), 1500.0f);
}

TEST(Engines, NegativeCurveGivesNoTorque)
{
    NormalEngine e(std::make_shared<Constant>(-40.0f));
    // A curve below zero is cut off at zero, so it cannot make the engine brake the car.
    e.Update(0.033f, 1.0f, 5000.0f);
    EXPECT_EQ(e.GetTorque(), 0.0f);
}

TEST(Engines, SimpleEngineScalesWithThrottleMagnitude)
{
    SimpleEngine e(1200.0f);
    e.Update(0.033f, -0.25f, 0.0f);
    EXPECT_FLOAT_EQ(e.GetTorque(), 300.0f);
}

TEST(Characteristics, TrapezoidClipsAtMax)
{
    // Slope 2 and limit 10: an input of 7 would give 14 and is cut to 10, likewise on the negative
    // side, while 2 passes through as 4.
    TrapezoidalCharacteristic t(10.0f, 2.0f);
    EXPECT_FLOAT_EQ(t.Value(7.0f), 10.0f);
    EXPECT_FLOAT_EQ(t.Value(-7.0f), -10.0f);
    EXPECT_FLOAT_EQ(t.Value(2.0f), 4.0f);
}

TEST(Characteristics, LeastSquaresReproducesAnExactPolynomial)
{
    // A torque curve over engine rpm: large x makes a badly scaled system.
    auto f = [](double x) { return 120.0 + 0.09 * x - 1.1e-5 * x * x + 3.0e-10 * x * x * x; };
    LeastSquaresApproxCharacteristic::Points pts;
    for (double x = 800.0; x <= 7200.0; x += 400.0)
        pts.emplace_back(float(x), float(f(x)));
    // Four coefficients make a cubic, the same degree as f, so the fit has to reproduce it up to
    // rounding.
    LeastSquaresApproxCharacteristic c(pts, 4);
    for (double x : {1000.0, 2500.0, 4321.0, 7000.0})
        EXPECT_NEAR(c.Value(float(x)), f(x), 1e-3 * std::fabs(f(x))) << x;
    // Coefficients are ordered from the lowest power and apply to x in plain rpm, whatever scaling
    // the solver may use inside.
    EXPECT_NEAR(c.GetCoefficients()[2], -1.1e-5, 1e-8);
}

TEST(Characteristics, LeastSquaresFitsALineThroughNoisyPoints)
{
    // The second argument counts coefficients, not the degree: 2 gives a straight line.
    LeastSquaresApproxCharacteristic c({{0, 1}, {1, 3}, {2, 5}, {3, 7.2f}}, 2);
    // Slope 10.3 / 5 and intercept 4.05 - 1.5 * 2.06 by the textbook formulas.
    EXPECT_NEAR(c.Value(0.0f), 0.96f, 1e-4);
    EXPECT_NEAR(c.Value(1.0f), 3.02f, 1e-4);
}

TEST(Characteristics, LeastSquaresWithoutCoefficientsIsZero)
{
    // Asking for no coefficients is valid and gives an empty sum, not a fit error.
    LeastSquaresApproxCharacteristic c({{1, 2}}, 0);
    EXPECT_EQ(c.Value(5.0f), 0.0f);
}

TEST(Characteristics, LeastSquaresRefusesTooFewDistinctPoints)
{
    // Three points, two of them at the same x, cannot fix a parabola.
    EXPECT_THROW(LeastSquaresApproxCharacteristic({{1, 2}, {1, 3}, {2, 5}}, 3), CharacteristicFitError);
    // Even a constant needs one point.
    EXPECT_THROW(LeastSquaresApproxCharacteristic({}, 1), CharacteristicFitError);
}

TEST(Characteristics, LuSolverPivotsAndReportsZeroPivot)
{
    // A zero on the diagonal needs the row swap.
    auto x = LeastSquaresApproxCharacteristic::SolveLU({0, 1, 1, 1}, {2, 3});
    // The rows say y = 2 and x + y = 3, hence x = 1.
    EXPECT_NEAR(x[0], 1.0, 1e-12);
    EXPECT_NEAR(x[1], 2.0, 1e-12);
    // The second row is twice the first, so elimination leaves a zero pivot. The right side fits
    // too, but the system has endless solutions and is refused.
    EXPECT_THROW(LeastSquaresApproxCharacteristic::SolveLU({1, 2, 2, 4}, {1, 2}), CharacteristicFitError);
}

TEST(Transmissions, StandardIdlesAt1000RpmWithoutTorque)
{
    StandardTransmission t({{1, 3.0f}, {2, 2.0f}, {-1, -3.5f}});
    // In idle the wheel side's 500 rpm is ignored. In forward, gear 1 multiplies both values by 3:
    // 1500 rpm and a torque of 300.
    t.Update(0.033f, 500.0f, 100.0f, ITransmission::MODE_IDLE);
    EXPECT_EQ(t.GetEngineRpm(), 1000.0f);
    EXPECT_EQ(t.GetOutputTorque(), 0.0f);
    t.Update(0.033f, 500.0f, 100.0f, ITransmission::MODE_FORWARD);
    EXPECT_EQ(t.GetEngineRpm(), 1500.0f);
    EXPECT_EQ(t.GetOutputTorque(), 300.0f);
}

TEST(Transmissions, ReverseThenForwardLandsInGearOne)
{
    StandardTransmission t({{1, 3.0f}, {2, 2.0f}, {-1, -3.5f}});
    // Starts in gear 2 to show that the gear held before reversing is not restored afterwards.
    ASSERT_TRUE(t.SetGear(2));
    t.Update(0.033f, -100.0f, 100.0f, ITransmission::MODE_REVERSE);
    EXPECT_EQ(t.GetGear(), -1);
    EXPECT_FLOAT_EQ(t.GetOutputTorque(), -350.0f);
    t.Update(0.033f, 100.0f, 100.0f, ITransmission::MODE_FORWARD);
    EXPECT_EQ(t.GetGear(), 1);
}

TEST(Transmissions, MissingGearIsRefusedAndMissingReverseDrivesNothing)
{
    StandardTransmission t({{1, 3.0f}});
    // A refused gear leaves the current one in place.
    EXPECT_FALSE(t.SetGear(4));
    EXPECT_EQ(t.GetGear(), 1);
    // Without a gear -1 there is no ratio to drive with, so the torque is zero instead of a
    // forward push.
    t.Update(0.033f, -100.0f, 100.0f, ITransmission::MODE_REVERSE);
    EXPECT_EQ(t.GetOutputTorque(), 0.0f);
}

TEST(Transmissions, SimpleHasNoGearsAndNegatesInReverse)
{
    SimpleTransmission t;
    EXPECT_FALSE(t.SetGear(1));
    t.Update(0.033f, 321.0f, 50.0f, ITransmission::MODE_REVERSE);
    EXPECT_EQ(t.GetEngineRpm(), 321.0f);
    EXPECT_EQ(t.GetOutputTorque(), -50.0f);
}

TEST(Transmissions, AutomaticShiftsUpAtMostOncePerDelayAndLogs)
{
    auto rec = std::make_shared<LineRecorder>();
    SetCarPhysicsLogWriter(rec);
    AutomaticTransmission t({{1, 4.0f}, {2, 3.0f}, {3, 2.0f}}, 3000.0f, 1000.0f);
    const float dt = 1.0f / 30.0f;
    int shifts = 0, lastGear = 1;
    float lastShift = 0.0f;
    // 150 steps are five seconds, enough for more than two shifts one second apart, so a count of
    // two shows that the box stops at its top gear.
    for (int i = 0; i < 150; ++i)
    {
        t.Update(dt, 1000.0f, 100.0f, ITransmission::MODE_FORWARD); // 2000+ rpm in any gear
        // Set after Update because the next call decides on the rpm left by the previous one.
        t.engineRpm = 5000.0f;                                      // force the up-shift condition
        if (t.GetGear() != lastGear)
        {
            EXPECT_GT(i * dt - lastShift, 1.0f - 1e-4f);
            lastShift = i * dt;
            lastGear = t.GetGear();
            ++shifts;
        }
    }
    SetCarPhysicsLogWriter(nullptr);
    EXPECT_EQ(shifts, 2);
    EXPECT_EQ(t.GetGear(), 3);
    EXPECT_NE(std::find(rec->lines.begin(), rec->lines.end(), "Changing gear up 2"), rec->lines.end());
    EXPECT_NE(std::find(rec->lines.begin(), rec->lines.end(), "Transmission current gear 3"), rec->lines.end());
}

TEST(Transmissions, AutomaticShiftsDownOneGearPerStepWhileBraking)
{
    AutomaticTransmission t({{1, 4.0f}, {2, 3.0f}, {3, 2.0f}}, 6000.0f, 1500.0f);
    ASSERT_TRUE(t.SetGear(3));
    std::vector<int> gears;
    for (int i = 0; i < 4; ++i)
    {
        // Idle rpm of 1000 lies below the limit of 1500, so a gear is dropped on each step without
        // the one-second wait of up-shifts, until gear 1 holds.
        t.Update(1.0f / 30.0f, 0.0f, 0.0f, ITransmission::MODE_IDLE);
        gears.push_back(t.GetGear());
    }
    // The first step still sees the engine rpm of before (0), then 1000.
    EXPECT_EQ(gears, (std::vector<int>{2, 1, 1, 1}));
}
