/*
 * Checks the rigid body's integration of force, torque and spin against hand-worked motion, then
 * two edge cases of the car model: a car without tyres and a bridge that outlives its car. For the
 * body, principal inertia is set first and turned into world inertia before Integrate is called,
 * since torque acts through the world values.
 */
#include "GameEngine/CarPhysics/FakeBody.h"
#include "tests/carphysics/TestCar.h"

#include <gtest/gtest.h>

#include <cmath>

using VX::Physics::FakeBody;

TEST(FakeBody, StartsAtRestWithIdentityPoseAndInertia)
{
    FakeBody b;
    EXPECT_EQ(b.orientation, Ogre::Quaternion::IDENTITY);
    EXPECT_EQ(b.linearVelocity, Ogre::Vector3::ZERO);
    EXPECT_EQ(b.worldInertia, Ogre::Matrix3::IDENTITY);
}

TEST(FakeBody, ForceAndSpinIntegrate)
{
    FakeBody b;
    b.mass = 2.0f;
    // Moves the centre of mass off the origin, so that position and worldCentreOfMass differ and
    // their link can be checked after turning.
    b.centreOfMassOffset = Ogre::Vector3(1, 0, 0);
    b.SetPosition(Ogre::Vector3(0, 5, 0));
    EXPECT_EQ(b.worldCentreOfMass, Ogre::Vector3(1, 5, 0));
    b.SetPrincipalInertia(Ogre::Vector3(1, 4, 1));
    b.UpdateWorldInertia();
    b.angularVelocity = Ogre::Vector3(0, 1, 0);
    b.force = Ogre::Vector3(4, 0, 0);
    const float h = 0.001f;
    // One second in small steps: 4 / 2 gives an acceleration of 2 and so a final speed of 2.
    for (int i = 0; i < 1000; ++i)
        b.Integrate(h);
    EXPECT_NEAR(b.linearVelocity.x, 2.0f, 1e-4);
    // A second about the up axis at 1 rad/s, the rotation kept orthonormal.
    Ogre::Radian angle;
    Ogre::Vector3 axis;
    b.orientation.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle.valueRadians(), 1.0f, 2e-3);
    EXPECT_NEAR(axis.y, 1.0f, 1e-4);
    EXPECT_NEAR(b.orientation.Norm(), 1.0f, 1e-5);
    // The origin trails the centre of mass by the rotated offset.
    EXPECT_LT((b.position + b.orientation * b.centreOfMassOffset - b.worldCentreOfMass).length(), 0.01f);
}

TEST(FakeBody, TorqueUsesTheWorldInverseInertia)
{
    FakeBody b;
    b.SetPrincipalInertia(Ogre::Vector3(2, 4, 8));
    b.UpdateWorldInertia();
    // Each torque equals the inertia of its axis, so every axis accelerates at 1 and reaches 0.5
    // after half a second. A mixed-up axis would break the match.
    b.torque = Ogre::Vector3(2, 4, 8);
    b.Integrate(0.5f);
    EXPECT_LT((b.angularVelocity - Ogre::Vector3(0.5f, 0.5f, 0.5f)).length(), 1e-5);
}

TEST(FakeBody, PointVelocityAddsTheSpin)
{
    FakeBody b;
    b.linearVelocity = Ogre::Vector3(1, 0, 0);
    b.angularVelocity = Ogre::Vector3(0, 2, 0);
    b.SetPosition(Ogre::Vector3::ZERO);
    // The spin adds (0, 2, 0) x (0, 0, 3) = (6, 0, 0) to the body's own 1 along x.
    EXPECT_LT((b.GetPointVelocity(Ogre::Vector3(0, 0, 3)) - Ogre::Vector3(7, 0, 0)).length(), 1e-5);
}

TEST(CarPhysics, WithoutTyresNoTyreForceAndNoWheelRpm)
{
    auto bridge = std::make_shared<TestBridge>();
    bridge->mass = 1000.0f;
    bridge->linearVelocity = Ogre::Vector3(100, 0, 0);
    CarPhysicsBuilder b(nullptr, nullptr, nullptr);
    b.mass = 1000.0f;
    // No wheels are added. Moving and under full throttle, the model must still cope with an empty
    // tyre list and report zeros.
    auto car = b.Assemble(bridge);
    car->SetThrottle(1.0f);
    car->Simulate(1.0f / 30.0f);
    EXPECT_EQ(car->GetMaxWheelRpm(), 0.0f);
    EXPECT_EQ(car->GetLastTireForce(), Ogre::Vector3::ZERO);
}

TEST(CarPhysics, TheBridgeNoLongerRunsAModelThatIsGone)
{
    auto bridge = std::make_shared<TestBridge>();
    {
        CarPhysicsBuilder b(nullptr, nullptr, nullptr);
        b.mass = 1000.0f;
        auto car = b.Assemble(bridge);
        EXPECT_EQ(bridge->GetCarPhysics(), car.get());
    }
    // The car went with the only pointer the test held, so the bridge neither keeps the model
    // alive nor holds on to its address.
    EXPECT_EQ(bridge->GetCarPhysics(), nullptr);
    // An update with no model attached has to run through.
    bridge->Update(1.0f / 30.0f);
}
