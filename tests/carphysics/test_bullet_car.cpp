// The car model on the real physics layer: the taxi built from its car file
// and its cooked hull, driving on the game's ground plane.
#include "tests/carphysics/TestCar.h"

#include "GameEngine/CarPhysics/Dampers.h"
#include "GameEngine/CarPhysics/KeyboardCarPhysicsController.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Physics/PhysicsSystemBridge_NxOgre.h"
#include "Platform/Physics/CookedMesh.h"
#include "Platform/Physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace {

VX::Physics::Mesh* LoadHull(const std::string& car)
{
    const std::string resource = GetCarCollisionMeshName(car + ".xml");
    const std::string file = resource.substr(resource.find(':') + 1);
    std::ifstream in(std::string(VX_CONTENT_DIR) + "/" + file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return VX::Physics::MeshManager::Get().Add(resource, VX::Physics::DecodeCookedMesh(bytes.data(), bytes.size(), file));
}

class BulletCar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scene = VX::CreatePhysicsScene(&world, nullptr, nullptr);
        ASSERT_NE(scene, nullptr);
        auto* plane = new VX::Physics::PlaneGeometry(0.0f, Ogre::Vector3::UNIT_Y);
        plane->SetGroup(VX::CG_Ground);
        VX::Physics::RigidBodyDescription d;
        d.actorGroup = VX::CG_Ground;
        scene->CreateSceneGeometry(plane, Ogre::Matrix4::IDENTITY, d);
    }
    void TearDown() override { VX::DestroyPhysicsWorld(); }

    void Build(const std::string& name, const Ogre::Vector3& at)
    {
        TiXmlDocument doc = LoadCarDocument(name);
        builder = std::make_shared<CarPhysicsBuilder>(scene, nullptr, nullptr);
        ReadCarPhysicsBlock(*builder, doc, name + ".xml");
        builder->hullMesh = LoadHull(name);
        builder->position = at;
        car = std::dynamic_pointer_cast<CarPhysics>(builder->Build());
        ASSERT_TRUE(car);
        bridge = std::dynamic_pointer_cast<PhysicsSystemBridge_NxOgre>(car->GetPhysicsSystemBridge());
        ASSERT_TRUE(bridge);
        controller = std::make_shared<KeyboardCarPhysicsController>(
            ReadCarPhysicsControllerBlock(doc, name + ".xml"), car);
        start = builder->carBody->GetCMassGlobalPosition();
    }

    // The frame loop's fixed step: the physics step, then the car's step.
    void Step(float throttle, float steer = 0.0f, int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
        {
            scene->Simulate(TestCar::DT);
            controller->SetThrottle(throttle < 0 ? 1 : 0, std::fabs(throttle));
            controller->SetSteering(steer < 0 ? 1 : 0, std::fabs(steer));
            controller->Update(TestCar::DT);
            bridge->Update(TestCar::DT);
            CheckJoint();
        }
    }

    void CheckJoint()
    {
        const Ogre::Vector3 c = builder->carBody->GetCMassGlobalPosition();
        ASSERT_LE(std::fabs(c.y - start.y), 20.0f + 0.5f);
        const float tilt = std::acos(std::min(1.0f, bridge->GetOrientation().yAxis().y));
        ASSERT_LE(tilt, Ogre::Degree(20.0f + 1.0f).valueRadians());
    }

    float ForwardSpeed() { return bridge->GetLinearVelocity().dotProduct(bridge->GetOrientation().xAxis()); }

    VX::Physics::World* world = nullptr;
    VX::Physics::Scene* scene = nullptr;
    std::shared_ptr<CarPhysicsBuilder> builder;
    std::shared_ptr<CarPhysics> car;
    std::shared_ptr<PhysicsSystemBridge_NxOgre> bridge;
    std::shared_ptr<KeyboardCarPhysicsController> controller;
    Ogre::Vector3 start;
};

} // namespace

TEST_F(BulletCar, TaxiBodyIsTheHullInTheCarGroupWithTheFileMass)
{
    Build("taxi", Ogre::Vector3(0, 1, 0));
    VX::Physics::Body* body = builder->carBody;
    EXPECT_EQ(body->GetActorGroup(), VX::CG_Car);
    ASSERT_EQ(body->GetShapes().size(), 1u);
    EXPECT_EQ(body->GetFirstShape()->GetGroup(), VX::CG_Car);
    EXPECT_TRUE(body->GetFirstShape()->GetFlags() & 128u);
    EXPECT_FLOAT_EQ(body->GetMass(), 1400.0f);
    EXPECT_EQ(body->GetCMassLocalPosition(), builder->centreOfMass);
    EXPECT_EQ(car->GetTires().size(), 4u);
    ASSERT_NE(builder->joint, nullptr);
}

TEST_F(BulletCar, TaxiSettlesAtItsPredictedRideHeight)
{
    Build("taxi", Ogre::Vector3(0, 2, 0));
    Step(0.0f, 0.0f, 30 * 5);
    auto damper = std::dynamic_pointer_cast<StandardDamper>(car->GetTires()[0].second);
    ASSERT_TRUE(damper);
    const float predicted = damper->L - 1400.0f * 196.0f / 4.0f / damper->k - damper->GetLocalPosition().y;
    EXPECT_NEAR(bridge->GetPosition().y, predicted, 0.3f);
    EXPECT_LT(bridge->GetLinearVelocity().length(), 0.2f);
    EXPECT_LT(Ogre::Vector2(bridge->GetPosition().x, bridge->GetPosition().z).length(), 0.5f);
}

TEST_F(BulletCar, TaxiReachesItsTopSpeedWithinTheJointLimits)
{
    // The same model on the analytic bridge gives the expected top speed.
    TiXmlDocument doc = LoadCarDocument("taxi");
    CarPhysicsBuilder b(nullptr, nullptr, nullptr);
    ReadCarPhysicsBlock(b, doc, "taxi.xml");
    TestCar reference = AssembleOnTestBridge(b, Ogre::Vector3(90, 33, 36), 1.0f);
    reference.car->SetThrottle(1.0f);
    reference.Step(30 * 80);
    const float expected = reference.ForwardSpeed();

    Build("taxi", Ogre::Vector3(0, 1, 0));
    Step(1.0f, 0.0f, 30 * 80);
    std::printf("bullet %.1f reference %.1f\n", ForwardSpeed(), expected);
    EXPECT_NEAR(ForwardSpeed(), expected, 0.02f * expected);
    // Then a hard turn at that speed.
    Step(1.0f, 1.0f, 30 * 3);
    EXPECT_LT(bridge->GetAngularVelocity().y, -0.1f);
}

TEST_F(BulletCar, JointHoldsTheCarUprightAndNearItsHeight)
{
    Build("taxi", Ogre::Vector3(0, 1, 0));
    Step(0.0f, 0.0f, 30);
    // A huge lift and a roll torque: the joint keeps the car within 20
    // units of its height and 20 degrees of upright (CheckJoint asserts).
    for (int i = 0; i < 30 * 2; ++i)
    {
        bridge->AddForce(Ogre::Vector3(0, 1400.0f * 2000.0f, 0));
        bridge->AddTorque(Ogre::Vector3(3.0e8f, 0, 0));
        Step(0.0f);
    }
    std::printf("rise %.2f tilt %.2f deg\n", builder->carBody->GetCMassGlobalPosition().y - start.y, Ogre::Radian(std::acos(std::min(1.0f, bridge->GetOrientation().yAxis().y))).valueDegrees());
    EXPECT_GT(builder->carBody->GetCMassGlobalPosition().y - start.y, 15.0f);
    // Lifted past the struts' reach: the rays miss and nothing pushes.
    for (auto& p : car->GetTires())
        EXPECT_EQ(p.second->GetForce(), Ogre::Vector3::ZERO);
}

TEST_F(BulletCar, GroundRayMissReportsAtLeastItsLength)
{
    Build("taxi", Ogre::Vector3(0, 1, 0));
    EXPECT_GE(bridge->Raycast(Ogre::Vector3(0, 5, 0), Ogre::Vector3::UNIT_Y, 12.0f), 12.0f);
    EXPECT_NEAR(bridge->Raycast(Ogre::Vector3(0, 5, 0), -Ogre::Vector3::UNIT_Y, 12.0f), 5.0f, 0.01f);
    EXPECT_EQ(bridge->Raycast(Ogre::Vector3(0, 5, 0), -Ogre::Vector3::UNIT_Y, 0.0f), 1.0f);
}

class BulletCarKind : public BulletCar, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(BulletCarKind, HoldsAFullLockTurnAtTopSpeed)
{
    Build(GetParam(), Ogre::Vector3(0, 1, 0));
    Step(1.0f, 0.0f, 30 * 60);
    const float top = ForwardSpeed();
    EXPECT_GT(top, 400.0f);
    float maxSlip = 0.0f;
    for (int i = 0; i < 30 * 4; ++i)
    {
        Step(1.0f, 1.0f);
        const Ogre::Vector3 v = bridge->GetLinearVelocity();
        const Ogre::Quaternion q = bridge->GetOrientation();
        maxSlip = std::max(maxSlip, std::fabs(std::atan2(v.dotProduct(q.zAxis()), v.dotProduct(q.xAxis()))));
    }
    EXPECT_LT(maxSlip, 0.3f) << GetParam();
    EXPECT_LT(bridge->GetAngularVelocity().y, -0.1f) << GetParam();
    // Upright: well inside the joint's 20 degrees.
    EXPECT_GT(bridge->GetOrientation().yAxis().y, std::cos(Ogre::Degree(10).valueRadians())) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Cars, BulletCarKind,
                         ::testing::Values("taxi", "sports", "limo", "bus_old", "ambulance", "police", "supercar"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
