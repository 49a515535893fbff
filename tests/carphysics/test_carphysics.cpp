/*
 * Builds small cars in code, sets them on a test bridge, steps them and compares forces, speeds,
 * gears and log lines with values worked out by hand. A test takes its builder from SimpleCar or
 * SprungCar, may change it, assembles it into a TestCar and then drives the model through its
 * setters and the step calls. Results are read from the model and from the bridge, which holds the
 * pose, the velocities and the summed force. The log writer is shared by the whole process, so a
 * test that installs one takes it out again before it ends.
 */
#include "tests/carphysics/TestCar.h"

#include "GameEngine/CarPhysics/Dampers.h"
#include "GameEngine/CarPhysics/ICarPhysicsLogWriter.h"
#include "GameEngine/CarPhysics/Transmissions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Keeps log lines in the order they arrive, so that a test can step the car first and search the
// output afterwards.
struct LineRecorder : ICarPhysicsLogWriter
{
    std::vector<std::string> lines;
    void Write(const std::string& line) override { lines.push_back(line); }
};

// The analytic case: simple struts balanced by the model's own gravity, a
// flat engine torque straight to the rear wheels.
CarPhysicsBuilder SimpleCar(float torque, float air, float ground = 0.0f)
{
    CarPhysicsBuilder b(nullptr, nullptr, nullptr);
    b.mass = 1200.0f;
    // The car tests count 20 units to the metre, so 9.8 m/s² becomes 196.
    b.gravity = Ogre::Vector3(0.0f, -196.0f, 0.0f);
    b.maxTorque = torque;
    b.airResistance = air;
    b.groundResistance = ground;
    AddTestWheels(b, "simple");
    return b;
}

// Unlike SimpleCar it leaves the wheel kind at the default of AddTestWheels and adds both drags,
// for the tests that need real suspension and a car that comes to rest.
CarPhysicsBuilder SprungCar()
{
    CarPhysicsBuilder b(nullptr, nullptr, nullptr);
    b.mass = 1200.0f;
    b.gravity = Ogre::Vector3(0.0f, -196.0f, 0.0f);
    b.maxTorque = 120000.0f;
    b.airResistance = 0.02f;
    b.groundResistance = 0.5f;
    AddTestWheels(b);
    return b;
}

} // namespace

TEST(CarPhysics, ThrottleZeroGivesIdleModeAndSignChoosesDirection)
{
    auto b = SimpleCar(1000.0f, 0.0f);
    TestCar t = AssembleOnTestBridge(b, kTestHull, 10.0f);
    // Expected modes: 2 is idle, 0 forward and 1 reverse.
    const std::vector<std::pair<float, int>> table = {{0.0f, 2}, {0.3f, 0}, {-0.3f, 1}};
    for (auto [throttle, mode] : table)
    {
        t.car->SetThrottle(throttle);
        t.Step();
        EXPECT_EQ(t.car->GetDriveMode(), mode) << throttle;
    }
    // The brake wins over the throttle: even at full throttle a half-pressed brake puts the drive
    // in idle.
    t.car->SetThrottle(1.0f);
    t.car->SetBrake(0.5f);
    t.Step();
    EXPECT_EQ(t.car->GetDriveMode(), 2);
}

TEST(CarPhysics, ThrustersAreOnOnlyAtFullPower)
{
    auto b = SimpleCar(1000.0f, 0.0f);
    TestCar t = AssembleOnTestBridge(b, kTestHull, 10.0f);
    // Just below the limit on purpose: 0.99 must not count as on, so partial power never reports
    // burning thrusters.
    t.car->SetThrustersPower(0.99f);
    EXPECT_FALSE(t.car->AreThrustersOn());
    t.car->SetThrustersPower(1.0f);
    EXPECT_TRUE(t.car->AreThrustersOn());
}

TEST(CarPhysics, ThrusterPushesAgainstForwardAndItsDragScalesWithPower)
{
    // No engine torque and no body drag, so nothing but the thruster can add to the force.
    auto b = SimpleCar(0.0f, 0.0f);
    CarPhysicsBuilder::ThrusterRecord rec;
    rec.position = Ogre::Vector3(-40.0f, 0.0f, 0.0f);
    rec.forward = Ogre::Vector3(-1.0f, 0.0f, 0.0f);
    rec.power = 5000.0f;
    rec.airResistance = 0.1f;
    b.AddThruster(rec);
    TestCar t = AssembleOnTestBridge(b, kTestHull, 10.0f);
    t.bridge->linearVelocity = Ogre::Vector3(100.0f, 0.0f, 0.0f);
    // Apply is called directly instead of stepping the car, which keeps gravity and tyres out of
    // forceSum. At zero power both thrust and drag vanish, so the sum is still zero when the
    // second call adds to it.
    t.car->GetThrusters()[0]->Apply(0.0f);
    EXPECT_EQ(t.bridge->forceSum, Ogre::Vector3::ZERO);
    t.car->GetThrusters()[0]->Apply(1.0f);
    // The thruster faces -x and so pushes towards +x with 5000. Its drag at speed 100 is 100 * 100
    // * 0.1 = 1000, which leaves 4000.
    EXPECT_NEAR(t.bridge->forceSum.x, 5000.0f - 100.0f * 100.0f * 0.1f, 1e-2);
    // Thrust through the centre line turns nothing.
    EXPECT_NEAR(t.bridge->torque.length(), 0.0f, 1e-3);
}

TEST(CarPhysics, AtAStandstillTheSubStepIsAQuarterAndSoIsTheForce)
{
    // A very heavy car barely moves within one step, so the handbrake's drag
    // is the same in every sub-step.
    auto b = SimpleCar(0.0f, 0.0f);
    b.mass = 1.0e7f;
    TestCar t = AssembleOnTestBridge(b, kTestHull, 10.0f);
    // A slow sideways slide: there is no forward speed, and the tyres have a lateral force to
    // give.
    t.bridge->linearVelocity = Ogre::Vector3(0.0f, 0.0f, 0.5f);
    t.car->SetHandbrake(1);
    t.Step();
    // 164 is 4 * 41, so this sub-step is a quarter of the DT / 41 used at speed.
    EXPECT_FLOAT_EQ(t.car->GetSubStep(), TestCar::DT / 164.0f);
    float instant = 0.0f;
    for (auto& p : t.car->GetTires())
        instant += p.first->LateralForce();
    EXPECT_NEAR(t.car->GetLastTireForce().z, instant / 4.0f, std::fabs(instant) * 1e-3);
    // The lateral force must oppose the slide towards +z. This also rules out a zero force, with
    // which the comparison above would hold trivially.
    EXPECT_LT(instant, 0.0f);
}

TEST(CarPhysics, AtSpeedTheSubStepsCoverTheStep)
{
    auto b = SimpleCar(0.0f, 0.0f);
    TestCar t = AssembleOnTestBridge(b, kTestHull, 10.0f);
    t.bridge->linearVelocity = Ogre::Vector3(300.0f, 0.0f, 0.0f);
    t.SpinWheelsToSpeed();
    t.Step();
    EXPECT_FLOAT_EQ(t.car->GetSubStep(), TestCar::DT / 41.0f);
}

TEST(CarPhysics, SuspensionActsOncePerStepOutsideTheAverage)
{
    auto b = SprungCar();
    TestCar t = AssembleOnTestBridge(b, kTestHull, 9.0f);
    // The bridge is updated directly, and forceSum is then compared with the parts the model
    // reports for that same step.
    t.bridge->Update(TestCar::DT);
    // One ray for each of the four wheels. Casting again in every sub-step would multiply this
    // count.
    EXPECT_EQ(t.bridge->raycasts, 4);
    Ogre::Vector3 struts = Ogre::Vector3::ZERO;
    for (auto& p : t.car->GetTires())
        struts += p.second->GetForce();
    EXPECT_GT(struts.y, 0.0f);
    // The struts enter once at full size, while the tyre force is the average over the sub-steps.
    // Gravity is an acceleration here and has to be multiplied by the mass.
    const Ogre::Vector3 expected = struts + t.car->GetLastTireForce() + t.car->GetGravity() * b.mass;
    EXPECT_LT((t.bridge->forceSum - expected).length(), 1e-2f * expected.length());
}

TEST(CarPhysics, DebugLinesGoToTheLogWriterOnlyWhenOneIsSet)
{
    auto b = SimpleCar(1000.0f, 0.01f);
    TestCar t = AssembleOnTestBridge(b, kTestHull, 10.0f);
    // One step with no writer installed: the model has to run without a log.
    t.Step();
    auto rec = std::make_shared<LineRecorder>();
    SetCarPhysicsLogWriter(rec);
    t.car->SetThrottle(1.0f);
    t.Step();
    SetCarPhysicsLogWriter(nullptr);
    // Searching backwards from position 0 can only match at the very start of a line, so just the
    // fixed head is compared and the numbers after it are free to change.
    auto has = [&](const std::string& head) {
        return std::any_of(rec->lines.begin(), rec->lines.end(),
                           [&](const std::string& l) { return l.rfind(head, 0) == 0; });
    };
    EXPECT_TRUE(has("Combined tires force "));
    EXPECT_TRUE(has("Combined tires force with air res "));
    EXPECT_TRUE(has("Engine RPM/torque is "));
    EXPECT_TRUE(has("Transmission out RPM/torque is "));
    EXPECT_TRUE(has("Car long velocity:  "));
    EXPECT_TRUE(has("Tire no 3 info - long,lat,omega,longF,Fd"));
}

TEST(CarPhysics, SimpleEngineReachesTheTopSpeedTorqueAndDragGive)
{
    const float torque = 120000.0f, air = 0.03f;
    auto b = SimpleCar(torque, air);
    TestCar t = AssembleOnTestBridge(b, kTestHull, 10.0f);
    t.car->SetThrottle(1.0f);
    // Speed approaches its limit ever more slowly, hence the long run. The limit is sqrt(120000 /
    // 6.6 / 0.03), about 778 units per second.
    t.Step(30 * 200);
    // Driving force T / r against air drag v^2 * air.
    const float expected = std::sqrt(torque / 6.6f / air);
    EXPECT_NEAR(t.ForwardSpeed(), expected, 0.01f * expected);
    EXPECT_NEAR(t.bridge->linearVelocity.z, 0.0f, 0.5f);
}

TEST(CarPhysics, FullBrakeStopsInTheTimeTheTyreGripGives)
{
    auto b = SimpleCar(0.0f, 0.0f);
    TestCar t = AssembleOnTestBridge(b, kTestHull, 10.0f);
    const float v0 = 600.0f;
    t.bridge->linearVelocity = Ogre::Vector3(v0, 0.0f, 0.0f);
    t.SpinWheelsToSpeed();
    t.car->SetBrake(1.0f);
    int steps = 0;
    // The step cap turns a car that never stops into a failed check instead of an endless loop.
    while (t.ForwardSpeed() > 1.0f && steps < 3000)
    {
        t.Step();
        ++steps;
    }
    // Locked wheels: every tyre gives its full grip (max 1 x load).
    const float expected = v0 / 196.0f;
    // With grip equal to load the mass cancels out and the car slows at 196, so 600 / 196 gives
    // about 3.06 seconds.
    EXPECT_NEAR(steps * TestCar::DT, expected, 0.04f * expected);
    // The brake stays on: once stopped, the car must not be pushed backwards or creep away.
    t.Step(60);
    EXPECT_LT(std::fabs(t.ForwardSpeed()), 2.0f);
}

TEST(CarPhysics, AutomaticGearboxShiftsUpInOrderAndDownUnderBraking)
{
    // The flat torque is zero because the engine type and curve set below provide the drive.
    auto b = SimpleCar(0.0f, 0.01f);
    b.SetEngineType("normal");
    b.SetEngineCharacteristic(std::make_shared<LeastSquaresApproxCharacteristic>(
        LeastSquaresApproxCharacteristic::Points{{1000, 60000}, {4000, 100000}, {7000, 70000}}, 3));
    b.SetTransmissionType("automatic");
    for (auto g : std::vector<std::pair<int, float>>{{1, 12.0f}, {2, 8.0f}, {3, 5.5f}, {4, 4.0f}, {-1, -12.0f}})
        b.AddGear(g.first, g.second);
    // At unchanged wheel speed an up-shift at 5000 rpm lands well above the lower limit: 5000 * 8
    // / 12 is about 3333 from gear 1 to 2, and 5000 * 4 / 5.5 about 3636 from 3 to 4. The box
    // therefore does not hunt between two gears.
    b.upRpm = 5000.0f;
    b.downRpm = 2000.0f;
    TestCar t = AssembleOnTestBridge(b, kTestHull, 10.0f);
    auto rec = std::make_shared<LineRecorder>();
    SetCarPhysicsLogWriter(rec);
    t.car->SetThrottle(1.0f);
    t.Step(30 * 40);
    std::vector<std::string> shifts;
    for (auto& l : rec->lines)
        if (l.rfind("Changing gear", 0) == 0)
            shifts.push_back(l);
    // Comparing the whole list also rules out skipped gears, repeats and down-shifts on the way
    // up.
    EXPECT_EQ(shifts, (std::vector<std::string>{"Changing gear up 2", "Changing gear up 3", "Changing gear up 4"}));
    // Drops the up-shifts, so that the second list holds only what happens under braking.
    rec->lines.clear();
    t.car->SetThrottle(0.0f);
    t.car->SetBrake(1.0f);
    t.Step(30);
    SetCarPhysicsLogWriter(nullptr);
    shifts.clear();
    for (auto& l : rec->lines)
        if (l.rfind("Changing gear", 0) == 0)
            shifts.push_back(l);
    EXPECT_EQ(shifts,
              (std::vector<std::string>{"Changing gear down 3", "Changing gear down 2", "Changing gear down 1"}));
}

TEST(CarPhysics, AtRestWithoutInputTheCarDoesNotDrift)
{
    auto b = SprungCar();
    TestCar t = AssembleOnTestBridge(b, kTestHull, 11.0f);
    // Time for the struts to stop bouncing. Each carries 1200 * 196 / 4 = 58800 and gives way by
    // 58800 / 15000 = 3.92, so the car rests near 14 - 3.92 = 10.08.
    t.Step(30 * 20);
    const Ogre::Vector3 p = t.bridge->position;
    EXPECT_LT(Ogre::Vector2(p.x, p.z).length(), 0.5f);
    EXPECT_LT(t.bridge->linearVelocity.length(), 0.05f);
    // Settled at the strut length less the weight's compression.
    EXPECT_NEAR(p.y, 14.0f - 1200.0f * 196.0f / 4.0f / 15000.0f, 0.1f);
    // The up axis may lean by less than one degree.
    EXPECT_GT(t.bridge->orientation.yAxis().y, 0.9999f);
}

TEST(CarPhysics, ConstantSteeringHoldsACircleToTheSteeredSide)
{
    // Both sides are driven, so that a left-right asymmetry in the model shows up.
    for (float steer : {0.3f, -0.3f})
    {
        auto b = SprungCar();
        TestCar t = AssembleOnTestBridge(b, kTestHull, 10.0f);
        t.bridge->linearVelocity = Ogre::Vector3(300.0f, 0.0f, 0.0f);
        t.SpinWheelsToSpeed();
        t.car->SetThrottle(0.15f);
        t.car->SetSteering(steer);
        // Lets the turn settle before yaw rates are collected; the entry into the curve would
        // widen their spread.
        t.Step(30 * 12);
        std::vector<float> yawRates;
        for (int i = 0; i < 30 * 4; ++i)
        {
            t.Step();
            yawRates.push_back(t.bridge->angularVelocity.y);
            // The car keeps pointing roughly where it goes: no spin-out.
            const Ogre::Vector3 v = t.bridge->linearVelocity;
            const float slip = std::atan2(v.dotProduct(t.bridge->orientation.zAxis()),
                                          v.dotProduct(t.bridge->orientation.xAxis()));
            // 0.35 rad is about 20 degrees.
            ASSERT_LT(std::fabs(slip), 0.35f) << steer;
        }
        const auto [lo, hi] = std::minmax_element(yawRates.begin(), yawRates.end());
        // A positive steer turns towards +z (right): a negative yaw about up.
        const float sign = steer > 0 ? 1.0f : -1.0f;
        // The sign folds both directions into one check. Testing the largest and the smallest rate
        // keeps every sample on the steered side.
        EXPECT_LT(sign * *hi, -0.2f) << steer;
        EXPECT_LT(sign * *lo, -0.2f) << steer;
        // A spread within 5 percent means a steady circle instead of a weave or a tightening
        // spiral.
        EXPECT_LT(*hi - *lo, 0.05f * std::fabs(*lo)) << steer;
        EXPECT_GT(t.ForwardSpeed(), 50.0f);
        EXPECT_GT(t.bridge->orientation.yAxis().y, 0.97f);
    }
}
