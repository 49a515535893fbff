/*
 * Checks the slip, spin and forces of a tyre, and the push of a strut, on a small car assembled
 * over a test bridge. The tyre tests start from a car at rest, write spin, slip or bridge velocity
 * directly, then step or query the tyre. A tyre takes its load from its damper, so several tests
 * swap in a SimpleDamper with a fixed force to choose that load. The strut tests change the
 * bridge's velocity or ground flag, or the strut's length, and call Update before reading the
 * force.
 */
#include "tests/carphysics/TestCar.h"

#include "GameEngine/CarPhysics/Dampers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A heavy car resting on simple struts: its own gravity balances them
// exactly, so nothing moves unless the tyres push.
TestCar RestingCar(float mass = 1200.0f)
{
    CarPhysicsBuilder b(nullptr, nullptr, nullptr);
    b.mass = mass;
    b.gravity = Ogre::Vector3(0.0f, -196.0f, 0.0f);
    AddTestWheels(b, "simple");
    return AssembleOnTestBridge(b, kTestHull, 10.0f);
}

// The reference points into the car held by t, so t must outlive it.
Tire& Front(TestCar& t) { return *t.car->GetTires()[0].first; }

} // namespace

TEST(Tire, StandingStillGivesNoSlip)
{
    TestCar t = RestingCar();
    t.Step(30);
    for (auto& p : t.car->GetTires())
    {
        EXPECT_EQ(p.first->GetSlipAngle(), 0.0f);
        EXPECT_NEAR(p.first->GetSlipRatio(), 0.0f, 1e-6);
    }
    EXPECT_LT(t.bridge->linearVelocity.length(), 1e-3);
}

TEST(Tire, FullBrakeStopsASpinningWheelWithinOneSubStep)
{
    TestCar t = RestingCar();
    Tire& tyre = Front(t);
    tyre.angularVelocity = 50.0;
    tyre.SetBrake(1.0f);
    // No load: nothing but the brake acts on the wheel.
    t.bridge->position.y = 100.0f;
    tyre.damper = std::make_shared<SimpleDamper>(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, 0.0f);
    tyre.Update(1.0 / 1230.0);
    EXPECT_NEAR(tyre.GetAngularVelocity(), 0.0, 1e-9);
}

TEST(Tire, BrakeAboveOneDoesNotReverseTheSpin)
{
    TestCar t = RestingCar();
    Tire& tyre = Front(t);
    tyre.damper = std::make_shared<SimpleDamper>(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, 0.0f);
    for (float brake : {2.5f, -1.0f})
    {
        // Spin is restored for each brake value, because the pass before may already have stopped
        // the wheel.
        tyre.angularVelocity = 50.0;
        // Set through the car but read back from the tyre, so the 0 to 1 limit is checked at the
        // end of the whole path, from above with 2.5 and from below with -1.
        t.car->SetBrake(brake);
        tyre.Update(1.0 / 1230.0);
        EXPECT_GE(tyre.GetAngularVelocity(), 0.0) << brake;
        EXPECT_GE(tyre.GetBrake(), 0.0f);
        EXPECT_LE(tyre.GetBrake(), 1.0f);
    }
}

TEST(Tire, HandbrakeAtAStandstillStaysFinite)
{
    TestCar t = RestingCar();
    t.car->SetHandbrake(1);
    // At zero speed a slip or direction divided by speed would become NaN and spread into the
    // spin, the force and the bridge position.
    t.Step(5);
    for (auto& p : t.car->GetTires())
    {
        EXPECT_TRUE(std::isfinite(p.first->GetAngularVelocity()));
        EXPECT_TRUE(std::isfinite(p.first->LateralForce()));
    }
    EXPECT_TRUE(std::isfinite(t.bridge->position.x));
    EXPECT_TRUE(std::isfinite(t.car->GetLastTireForce().length()));
}

TEST(Tire, FullHandbrakeSlipLeavesOnlyTheHandbrakeDrag)
{
    TestCar t = RestingCar();
    Tire& tyre = Front(t);
    tyre.handbrakeSlip = 1.0f;
    t.bridge->linearVelocity = Ogre::Vector3(100.0f, 0.0f, 30.0f);
    tyre.SetHandbrake(true);
    tyre.Update(1.0 / 1230.0);
    // The stored angle is zeroed at full handbrake slip, while the getter still reports a sideways
    // slide.
    EXPECT_EQ(tyre.slipAngle, 0.0);
    EXPECT_NE(tyre.GetSlipAngle(), 0.0f);
    const Ogre::Vector3 v(100.0f, 0.0f, 30.0f);
    // The speed is about 104.4 and the sideways share 30 / 104.4 = 0.287, so the drag is -(30 +
    // 0.287 * handbrakeForce), against the slide.
    const float drag = -(30.0f / v.length()) * (v.length() + tyre.handbrakeForce);
    EXPECT_NEAR(tyre.LateralForce(), drag, 1e-2);
}

TEST(Tire, SteeredLateralForceShrinksWithCosine)
{
    TestCar t = RestingCar();
    Tire& tyre = Front(t);
    tyre.slipAngle = 0.05;
    // No Update runs between the two readings, so slip and load are the same and only the steering
    // differs.
    const float straight = tyre.LateralForce();
    tyre.SetSteering(1.0f);
    EXPECT_NEAR(tyre.LateralForce(), straight * std::cos(tyre.maxSteeringAngle), 1e-2);
}

TEST(Tire, NegativeLoadNeverReversesForces)
{
    TestCar t = RestingCar();
    Tire& tyre = Front(t);
    tyre.damper = std::make_shared<SimpleDamper>(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, -1000.0f);
    tyre.slipAngle = 0.05;
    tyre.longitudinalSlip = 0.05;
    EXPECT_EQ(tyre.LateralForce(), 0.0f);
    EXPECT_EQ(tyre.LongitudinalForce(), 0.0f);
}

// The cast in SetUp succeeds only if the default test wheels carry a StandardDamper; the assertion
// keeps a test body from running with a null pointer.
class DamperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CarPhysicsBuilder b(nullptr, nullptr, nullptr);
        b.mass = 1200.0f;
        AddTestWheels(b);
        car = AssembleOnTestBridge(b, kTestHull, 10.0f);
        damper = std::dynamic_pointer_cast<StandardDamper>(car.car->GetTires()[0].second);
        ASSERT_TRUE(damper);
    }
    TestCar car;
    std::shared_ptr<StandardDamper> damper;
};

TEST_F(DamperTest, CompressedStrutPushesUp)
{
    damper->Update();
    // A compression of 4 at 15000 per unit gives 60000 upwards.
    EXPECT_NEAR(damper->GetForce().y, (14.0f - 10.0f) * 15000.0f, 1.0f);
    EXPECT_NEAR(damper->GetForce().x, 0.0f, 1e-3);
}

TEST_F(DamperTest, FastReboundNeverPullsDown)
{
    car.bridge->linearVelocity = Ogre::Vector3(0.0f, 200.0f, 0.0f);
    damper->Update();
    EXPECT_EQ(damper->GetForce(), Ogre::Vector3::ZERO);
}

TEST_F(DamperTest, MissOrZeroLengthCarriesNoLoad)
{
    car.bridge->ground = false;
    damper->Update();
    EXPECT_EQ(damper->GetForce(), Ogre::Vector3::ZERO);
    car.bridge->ground = true;
    // The ground is back, so only the zero length can explain the missing force; the single
    // raycast counted below belongs to the first Update.
    damper->L = 0.0f;
    damper->Update();
    EXPECT_EQ(damper->GetForce(), Ogre::Vector3::ZERO);
    // Rays of length 0 are never cast.
    EXPECT_EQ(car.bridge->raycasts, 1);
}

// A car held still (nose against a post) with its wheels spinning: the slip
// stops growing where every tyre is saturated, so the force turns round
// within a few sub-steps once the wheel spins the other way.
TEST(Tire, SlipOfAWheelSpinningOnAHeldCarStaysBounded)
{
    TestCar t = RestingCar();
    Tire& tyre = Front(t);
    tyre.damper = std::make_shared<SimpleDamper>(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY, 0.0f);
    const Ogre::Quaternion q = Ogre::Quaternion::IDENTITY;
    // The order matters: ending on -100 leaves the slip at -1, where the reversal loop starts.
    for (double spin : {100.0, -100.0})
    {
        for (int i = 0; i < 1230 * 2; ++i) // two seconds, car held still
        {
            // Rewritten before each sub-step, so the wheel keeps its speed whatever Update does to
            // it.
            tyre.angularVelocity = spin;
            tyre.Tire::Update(1.0 / 1230.0, Ogre::Vector3::ZERO, q);
        }
        EXPECT_DOUBLE_EQ(tyre.longitudinalSlip, spin > 0 ? 1.0 : -1.0);
    }
    // Turned round: the sign follows within a tenth of a second.
    int steps = 0;
    // The cap of 1230 steps, one second, ends the loop even if the sign never changes.
    while (tyre.longitudinalSlip < 0 && steps < 1230)
    {
        tyre.angularVelocity = 100.0;
        tyre.Tire::Update(1.0 / 1230.0, Ogre::Vector3::ZERO, q);
        ++steps;
    }
    EXPECT_LT(steps, 123);
}
