/*
 * Checks how the keyboard controller turns key input into steering, throttle, brake, thruster and
 * handbrake values, using a fake car that stores what it is handed. Throttle, turbo and handbrake
 * calls reach the car at once, while steering is ramped over time by Update. Tests set the fake's
 * velocity to pose as a car rolling forwards or backwards, since the controller's choices depend
 * on it.
 */
#include "GameEngine/CarPhysics/KeyboardCarPhysicsController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Records what the controller hands the car model.
struct FakeCar : ICarPhysics
{
    float steering = 0, throttle = 0, brake = 0, thrusters = 0;
    int handbrake = 0;
    Ogre::Vector3 velocity = Ogre::Vector3::ZERO;

    void SetSteering(float v) override { steering = v; }
    void SetThrottle(float v) override { throttle = v; }
    void SetBrake(float v) override { brake = v; }
    void SetHandbrake(int s) override { handbrake = s; }
    int GetHandbrake() override { return handbrake; }
    bool AreThrustersOn() override { return thrusters == 1.0f; }
    void SetThrustersPower(float v) override { thrusters = v; }
    void Simulate(float) override {}
    Ogre::Vector3 GetLinearVelocity() override { return velocity; }
    // With no rotation, forward stays +x, so velocity.x is the signed forward speed.
    Ogre::Quaternion GetOrientation() override { return Ogre::Quaternion::IDENTITY; }
    Ogre::Vector3 GetPosition() override { return Ogre::Vector3::ZERO; }
    float GetEngineRpm() override { return 0; }
};

// The car is declared before the controller and so exists when the constructor body passes it on.
// The test framework builds a new fixture for each test, so no input carries over.
class Controller : public ::testing::Test
{
protected:
    Controller()
    {
        tuning.turnSpeed = 2.0f;
        tuning.turnAcceleration = 4.0f;
        // Forward and reverse limits differ, so that using the wrong one fails a test.
        tuning.maxSteerForward = 0.8f;
        tuning.maxSteerReverse = 1.0f;
        tuning.maxForwardThrottle = 0.9f;
        tuning.maxReverseThrottle = 0.5f;
        tuning.brakePower = 0.7f;
        tuning.autoBrakePower = 0.01f;
        controller = std::make_shared<KeyboardCarPhysicsController>(tuning, car);
    }
    KeyboardCarPhysicsController::Tuning tuning;
    std::shared_ptr<FakeCar> car = std::make_shared<FakeCar>();
    std::shared_ptr<KeyboardCarPhysicsController> controller;
};

} // namespace

TEST_F(Controller, ThrottleIsClampedAndReverseNegated)
{
    controller->SetThrottle(0, 1.0f);
    EXPECT_FLOAT_EQ(car->throttle, 0.9f);
    EXPECT_EQ(car->brake, 0.0f);
    // Direction 1 is reverse: the input is limited to 0.5 first and then negated.
    controller->SetThrottle(1, 1.0f);
    EXPECT_FLOAT_EQ(car->throttle, -0.5f);
    EXPECT_FLOAT_EQ(controller->GetThrottle(), -0.5f);
}

TEST_F(Controller, AskingForTheOtherDirectionBrakesAboveTenUnitsPerSecond)
{
    struct Row
    {
        float speed;
        int direction;
        bool brakes;
    };
    // Braking needs motion against the wanted direction and more than 10 units per second: -30
    // brakes, -8 drives at once, and 30 brakes only when reverse is asked for.
    for (const Row& r : {Row{-30.0f, 0, true}, Row{-8.0f, 0, false}, Row{30.0f, 1, true}, Row{30.0f, 0, false}})
    {
        car->velocity = Ogre::Vector3(r.speed, 0.0f, 0.0f);
        controller->SetThrottle(r.direction, 1.0f);
        EXPECT_EQ(car->brake, r.brakes ? tuning.brakePower : 0.0f) << r.speed;
        EXPECT_EQ(car->throttle == 0.0f, r.brakes) << r.speed;
    }
}

TEST_F(Controller, NoThrottleAndNoTurboHoldsWithTheAutoBrake)
{
    controller->SetThrottle(0, 0.0f);
    EXPECT_FLOAT_EQ(car->brake, tuning.autoBrakePower);
    controller->SetTurbo(1.0f);
    EXPECT_TRUE(car->AreThrustersOn());
    // The throttle is given again because that call decides on the brake, now with the turbo on.
    controller->SetThrottle(0, 0.0f);
    EXPECT_EQ(car->brake, 0.0f);
}

TEST_F(Controller, SteeringRampsAndRestartsAtTurnSpeedWhenFlipped)
{
    const float dt = 0.1f;
    controller->SetSteering(1, 1.0f); // full left
    // The rate grows by 4 * 0.1 = 0.4 and the steering moves by 0.4 * 0.1 = 0.04. The second
    // update makes the rate 0.8 and adds 0.08, giving 0.12 to the left.
    controller->Update(dt);
    // From rest the rate builds up with the turn acceleration.
    EXPECT_FLOAT_EQ(controller->GetSteerRate(), -0.4f);
    EXPECT_NEAR(car->steering, -0.04f, 1e-6);
    controller->Update(dt);
    EXPECT_FLOAT_EQ(controller->GetSteerRate(), -0.8f);
    EXPECT_NEAR(car->steering, -0.12f, 1e-6);
    controller->SetSteering(0, 1.0f); // full right
    // From -0.12 the steering moves by 2 * 0.1 to 0.08, crossing the centre in one update.
    controller->Update(dt);
    // A flip restarts the ramp at turnSpeed in the new direction.
    EXPECT_FLOAT_EQ(controller->GetSteerRate(), 2.0f);
    EXPECT_NEAR(car->steering, 0.08f, 1e-6);
    for (int i = 0; i < 20; ++i)
        controller->Update(dt);
    // Standing still counts as reverse: the reverse limit holds.
    EXPECT_FLOAT_EQ(car->steering, 1.0f);
    // Rolling forwards, the tighter limit pulls steering already past it back to 0.8.
    car->velocity = Ogre::Vector3(50.0f, 0.0f, 0.0f);
    controller->Update(dt);
    EXPECT_FLOAT_EQ(car->steering, 0.8f);
}

TEST_F(Controller, HandbrakeEngagesAboveHalf)
{
    // Exactly half is still off; the comparison is strict.
    controller->SetHandbrake(0.5f);
    EXPECT_EQ(car->handbrake, 0);
    controller->SetHandbrake(0.51f);
    EXPECT_EQ(car->handbrake, 1);
}
