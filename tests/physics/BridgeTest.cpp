/*
 * Checks the bridge through which a car model reads and drives its rigid body. Update calls the
 * car's Simulate, which calls back into the bridge to add forces; these act on the body and also
 * fill a force sum. The body moves when the scene is stepped afterwards, so the test that looks
 * for motion calls Steps after Update.
 */
#include "GameEngine/CarPhysics/ICarPhysics.h"
#include "GameEngine/Physics/PhysicsSystemBridge_NxOgre.h"
#include "PhysicsTestScene.h"

#include <memory>

using namespace VX::Physics;

namespace
{
// A car model that pushes its body through the bridge once per step.
class PushingCar : public ICarPhysics
{
public:
    explicit PushingCar(IPhysicsSystemBridge& bridge) : bridge(bridge) {}
    void SetSteering(float) override {}
    void SetThrottle(float) override {}
    void SetBrake(float) override {}
    void SetHandbrake(int) override {}
    int GetHandbrake() override { return 0; }
    bool AreThrustersOn() override { return false; }
    void SetThrustersPower(float) override {}
    void Simulate(float) override
    {
        ++steps;
        bridge.AddForce(Ogre::Vector3(100, 0, 0));
        // Force first, then the point: 50 along z at x = 1 is a torque of -50 about y, too small
        // to outweigh the 1000 added below.
        bridge.AddForceAtLocalPos(Ogre::Vector3(0, 0, 50), Ogre::Vector3(1, 0, 0));
        bridge.AddTorque(Ogre::Vector3(0, 1000, 0));
    }
    Ogre::Vector3 GetLinearVelocity() override { return bridge.GetLinearVelocity(); }
    Ogre::Quaternion GetOrientation() override { return bridge.GetOrientation(); }
    Ogre::Vector3 GetPosition() override { return bridge.GetPosition(); }
    float GetEngineRpm() override { return 0; }
    int steps = 0;

private:
    IPhysicsSystemBridge& bridge;
};
} // namespace

class BridgeTest : public PhysicsSceneTest
{
protected:
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        GroundPlane();
        // If rays saw this box, they would stop above the ground and return less than 30.
        StaticBox(Ogre::Vector3(0, 5, 0), Ogre::Vector3(10, 10, 10), 0);  // not ground: rays pass it
        body = Sphere(Ogre::Vector3(0, 50, 0), 10, 6, 1000);
        bridge = std::make_shared<PhysicsSystemBridge_NxOgre>(body, scene);
    }
    Body* body = nullptr;
    std::shared_ptr<PhysicsSystemBridge_NxOgre> bridge;
};

TEST_F(BridgeTest, RaycastSeesOnlyTheGround)
{
    // A length of zero or less returns 1.
    EXPECT_EQ(bridge->Raycast(Ogre::Vector3(0, 30, 0), Ogre::Vector3(0, -1, 0), 0.0f), 1.0f);
    EXPECT_EQ(bridge->Raycast(Ogre::Vector3(0, 30, 0), Ogre::Vector3(0, -1, 0), -5.0f), 1.0f);
    // The direction is normalised, so the result is the distance 30, not 30 / 7.
    EXPECT_NEAR(bridge->Raycast(Ogre::Vector3(0, 30, 0), Ogre::Vector3(0, -7, 0), 100.0f), 30.0f, 0.05f);
    // Too short to reach: the ray's length, which the dampers read as no contact.
    EXPECT_FLOAT_EQ(bridge->Raycast(Ogre::Vector3(0, 30, 0), Ogre::Vector3(0, -1, 0), 20.0f), 20.0f);
}

TEST_F(BridgeTest, UpdateClearsTheSumThatForcesFill)
{
    PushingCar car(*bridge);
    // The bridge and the car refer to each other, and the car is a local, so Update must run while
    // it is in scope.
    bridge->SetCarPhysics(&car);
    bridge->AddForce(Ogre::Vector3(7, 0, 0));
    EXPECT_EQ(bridge->GetForceSum(), Ogre::Vector3(7, 0, 0));
    bridge->Update(1.0f / 30.0f);
    EXPECT_EQ(car.steps, 1);
    // The 7 from before the update is gone; torques never count.
    EXPECT_EQ(bridge->GetForceSum(), Ogre::Vector3(100, 0, 50));
    bridge->Update(1.0f / 30.0f);
    // Not (200, 0, 100): Update clears the sum before it calls Simulate.
    EXPECT_EQ(bridge->GetForceSum(), Ogre::Vector3(100, 0, 50));
    Steps(1);
    EXPECT_GT(body->GetAngularVelocity().y, 0.0f);
    EXPECT_GT(body->GetLinearVelocity().x, 0.0f);
}

TEST_F(BridgeTest, ReadsAndSettersReachTheBody)
{
    bridge->SetCMassOffsetLocalPosition(Ogre::Vector3(0, -3, 0));
    EXPECT_EQ(bridge->GetCMassLocalPosition(), Ogre::Vector3(0, -3, 0));
    // The position is the body's origin, which stays at 50 when the centre of mass moves.
    EXPECT_TRUE(bridge->GetPosition().positionEquals(Ogre::Vector3(0, 50, 0)));
    EXPECT_EQ(bridge->GetMass(), 1000.0f);
    bridge->SetLinearVelocity(Ogre::Vector3(1, 2, 3));
    bridge->SetAngularVelocity(Ogre::Vector3(0, 2, 0));
    EXPECT_EQ(bridge->GetLinearVelocity(), Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(bridge->GetAngularVelocity(), Ogre::Vector3(0, 2, 0));
    Ogre::Vector3 v = bridge->GetPointVelocity(body->GetCMassGlobalPosition() + Ogre::Vector3(1, 0, 0));
    // The spin adds (0, 2, 0) x (1, 0, 0) = (0, 0, -2) to (1, 2, 3).
    EXPECT_TRUE(v.positionEquals(Ogre::Vector3(1, 2, 1), 1e-4f));
    // Local points count from the origin, so the arm from the centre of mass is (0, 0, 1), which
    // adds (2, 0, 0).
    EXPECT_TRUE(bridge->GetLocalPointVelocity(Ogre::Vector3(0, -3, 1)).positionEquals(Ogre::Vector3(3, 2, 3), 1e-4f));
    EXPECT_GT(bridge->GetMassSpaceInertia().x, 0.0f);
    EXPECT_TRUE(bridge->GetOrientation().equals(Ogre::Quaternion::IDENTITY, Ogre::Radian(1e-4f)));
}
