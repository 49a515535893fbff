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

// Registers the hull under its full resource name but reads it straight from the content
// directory, so these tests need no resource system.
VX::Physics::Mesh* LoadHull(const std::string& car)
{
    const std::string resource = GetCarCollisionMeshName(car + ".xml");
    // Drops the protocol: "ogre:Meshes/Cars/taxi_c1.nxs" becomes "Meshes/Cars/taxi_c1.nxs". A name
    // without a colon stays whole, because npos + 1 wraps to 0.
    const std::string file = resource.substr(resource.find(':') + 1);
    std::ifstream in(std::string(VX_CONTENT_DIR) + "/" + file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return VX::Physics::MeshManager::Get().Add(resource, VX::Physics::DecodeCookedMesh(bytes.data(), bytes.size(), file));
}

// Gives each test a fresh world with a ground plane at y = 0. A test calls Build first, since Step
// and CheckJoint use the builder, bridge and controller that it fills in.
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

    // Follows the order the builder needs: the car file is read first, then the hull and position
    // are set, and only then is the body built. The controller comes last because it takes the
    // finished car.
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
        // The centre of mass before any step; CheckJoint measures the car's rise and fall from
        // this height, not from the settled one.
        start = builder->carBody->GetCMassGlobalPosition();
    }

    // The frame loop's fixed step: the physics step, then the car's step.
    void Step(float throttle, float steer = 0.0f, int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
        {
            // The physics runs before the car model here, the reverse of TestBridge::Step, so the
            // forces a car step adds are taken up by the Simulate of the next round.
            scene->Simulate(TestCar::DT);
            // The controller takes a direction flag and a size, not a signed value: a throttle of
            // -1 is passed as (1, 1) and 0.5 as (0, 0.5).
            controller->SetThrottle(throttle < 0 ? 1 : 0, std::fabs(throttle));
            controller->SetSteering(steer < 0 ? 1 : 0, std::fabs(steer));
            controller->Update(TestCar::DT);
            bridge->Update(TestCar::DT);
            // Checked after every step, so a brief breach in the middle of a long run fails the
            // test too. A failed ASSERT leaves only CheckJoint, and the loop carries on.
            CheckJoint();
        }
    }

    void CheckJoint()
    {
        const Ogre::Vector3 c = builder->carBody->GetCMassGlobalPosition();
        // The joint allows 20 units up or down; the extra half unit is slack for the solver.
        ASSERT_LE(std::fabs(c.y - start.y), 20.0f + 0.5f);
        // The y part of the car's up axis is the cosine of its tilt. Rounding can push it just
        // above 1, where acos would give NaN and fail the comparison, hence the min.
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
    // 150 steps of 1/30 s, five seconds for the bounce from the drop to die out.
    Step(0.0f, 0.0f, 30 * 5);
    auto damper = std::dynamic_pointer_cast<StandardDamper>(car->GetTires()[0].second);
    ASSERT_TRUE(damper);
    // At rest each of the four struts carries a quarter of the weight, 1400 * 196 / 4 = 68600, and
    // shortens by that over k. With k = 15000, L = 14 and a mount at y = 0, the ride height would
    // be 14 - 4.57 = 9.43. The first strut speaks for all four, so this assumes an even load.
    const float predicted = damper->L - 1400.0f * 196.0f / 4.0f / damper->k - damper->GetLocalPosition().y;
    EXPECT_NEAR(bridge->GetPosition().y, predicted, 0.3f);
    EXPECT_LT(bridge->GetLinearVelocity().length(), 0.2f);
    EXPECT_LT(Ogre::Vector2(bridge->GetPosition().x, bridge->GetPosition().z).length(), 0.5f);
}

TEST_F(BulletCar, TaxiReachesItsTopSpeedWithinTheJointLimits)
{
    // The same model on the analytic bridge gives the expected top speed.
    TiXmlDocument doc = LoadCarDocument("taxi");
    // No scene is needed, because this builder only assembles the model on the test bridge and
    // never builds a body.
    CarPhysicsBuilder b(nullptr, nullptr, nullptr);
    ReadCarPhysicsBlock(b, doc, "taxi.xml");
    // The size only feeds the box inertia of the reference body, which has no hull. The height
    // matters little to a top speed reached after 80 seconds.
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
    // With x forward and y up, steering of +1 turns the nose towards +z, which is a negative yaw
    // rate.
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
        // This lift accelerates the car by 2000 against gravity's 196, about ten times its weight.
        // Both pushes are added anew before every step.
        bridge->AddForce(Ogre::Vector3(0, 1400.0f * 2000.0f, 0));
        bridge->AddTorque(Ogre::Vector3(3.0e8f, 0, 0));
        Step(0.0f);
    }
    std::printf("rise %.2f tilt %.2f deg\n", builder->carBody->GetCMassGlobalPosition().y - start.y, Ogre::Radian(std::acos(std::min(1.0f, bridge->GetOrientation().yAxis().y))).valueDegrees());
    // Shows that the lift really drove the car close to the limit; otherwise the checks in
    // CheckJoint could pass without the joint doing anything.
    EXPECT_GT(builder->carBody->GetCMassGlobalPosition().y - start.y, 15.0f);
    // Lifted past the struts' reach: the rays miss and nothing pushes.
    for (auto& p : car->GetTires())
        EXPECT_EQ(p.second->GetForce(), Ogre::Vector3::ZERO);
}

TEST_F(BulletCar, GroundRayMissReportsAtLeastItsLength)
{
    Build("taxi", Ogre::Vector3(0, 1, 0));
    // A miss may report more than the ray's length, so only the lower bound is required.
    EXPECT_GE(bridge->Raycast(Ogre::Vector3(0, 5, 0), Ogre::Vector3::UNIT_Y, 12.0f), 12.0f);
    EXPECT_NEAR(bridge->Raycast(Ogre::Vector3(0, 5, 0), -Ogre::Vector3::UNIT_Y, 12.0f), 5.0f, 0.01f);
    // A ray of no length reports 1, not 0, just as TestBridge::Raycast does.
    EXPECT_EQ(bridge->Raycast(Ogre::Vector3(0, 5, 0), -Ogre::Vector3::UNIT_Y, 0.0f), 1.0f);
}

// The parameter is the car's name, from which Build finds both the car file and the hull.
class BulletCarKind : public BulletCar, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(BulletCarKind, HoldsAFullLockTurnAtTopSpeed)
{
    Build(GetParam(), Ogre::Vector3(0, 1, 0));
    Step(1.0f, 0.0f, 30 * 60);
    const float top = ForwardSpeed();
    // 400 units per second is 20 m/s or 72 km/h; a car that barely moves would pass the slip check
    // below without proving anything.
    EXPECT_GT(top, 400.0f);
    float maxSlip = 0.0f;
    for (int i = 0; i < 30 * 4; ++i)
    {
        Step(1.0f, 1.0f);
        const Ogre::Vector3 v = bridge->GetLinearVelocity();
        const Ogre::Quaternion q = bridge->GetOrientation();
        // The slip angle lies between where the car points and where it travels. Moving 100
        // forward and 10 sideways gives about 0.1 rad; a car sliding backwards gives nearly pi, so
        // a spin cannot go unnoticed. The worst step of the turn counts, not the average.
        maxSlip = std::max(maxSlip, std::fabs(std::atan2(v.dotProduct(q.zAxis()), v.dotProduct(q.xAxis()))));
    }
    EXPECT_LT(maxSlip, 0.3f) << GetParam();
    EXPECT_LT(bridge->GetAngularVelocity().y, -0.1f) << GetParam();
    // Upright: well inside the joint's 20 degrees.
    EXPECT_GT(bridge->GetOrientation().yAxis().y, std::cos(Ogre::Degree(10).valueRadians())) << GetParam();
}

// Standing at rest, the hull clears the city's kerbs (8 units) and is there
// all round at the height of the centre of mass, where ramming looks for it.
TEST_P(BulletCarKind, HullClearsTheKerbsAndHoldsItsCentreOfMass)
{
    Build(GetParam(), Ogre::Vector3(0, 1, 0));
    Step(0.0f, 0.0f, 30 * 3);
    const Ogre::Vector3 c = builder->carBody->GetCMassGlobalPosition();
    const unsigned car = VX::Physics::GroupBit(VX::CG_Car);
    // Each ray starts 300 units out and runs back towards the centre of mass, ending there. A hit
    // means the hull has a surface on that side at that height.
    for (const Ogre::Vector3& d : {Ogre::Vector3::UNIT_X, Ogre::Vector3::NEGATIVE_UNIT_X, Ogre::Vector3::UNIT_Z,
                                   Ogre::Vector3::NEGATIVE_UNIT_Z})
        EXPECT_TRUE(scene->RaycastClosestShape(c + d * 300, -d, VX::Physics::ST_All, car, 300).hit) << d;
    float lowest = 1e9f;
    // Probes the underside from below on a 6-unit grid, 41 by 11 rays. They start under the ground
    // plane, which cannot block them because only the car group is asked for.
    for (float x = -120; x <= 120; x += 6)
        for (float z = -30; z <= 30; z += 6)
        {
            const VX::Physics::RaycastHit hit = scene->RaycastClosestShape(
                Ogre::Vector3(x, -1, z), Ogre::Vector3::UNIT_Y, VX::Physics::ST_All, car, 100);
            if (hit.hit)
                lowest = std::min(lowest, hit.point.y);
        }
    // Fails if no ray met the hull, since the start value would otherwise pass the clearance
    // check.
    EXPECT_LT(lowest, 1e9f);
    std::printf("%-10s hull underside %.1f, centre of mass %.1f\n", GetParam(), lowest, c.y);
    EXPECT_GT(lowest, 8.0f + 2.0f) << "above a kerb, with room to pitch";
}

INSTANTIATE_TEST_SUITE_P(Cars, BulletCarKind,
                         ::testing::Values("taxi", "sports", "limo", "bus_old", "ambulance", "police", "supercar"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

namespace {

constexpr float kMetre = 20.0f;                // world units
// 50 km/h is 13.9 m/s, about 278 units per second; 100 km/h is about 556.
constexpr float k50 = 50.0f / 3.6f * kMetre;  // 50 km/h in units per second
constexpr float k100 = 100.0f / 3.6f * kMetre;

// What a player needs to keep the car in hand, per car; figures in metres.
struct FeelTargets
{
    const char* car;
    // Each pair is the smallest and largest radius allowed: too tight is as much a failure as too
    // wide.
    float radius50[2], radius100[2]; // full lock, speed held
    float braking100;                // the brake key from 100 km/h (or top speed)
    float handbrake100;              // the handbrake alone
    float coast50;                   // no input from 50 km/h
    float reverseCoast;              // no input from full reverse
};

const FeelTargets kFeel[] = {
    {"taxi", {15, 30}, {60, 100}, 42, 50, 32, 26},
    {"sports", {15, 30}, {60, 100}, 42, 50, 32, 26},
    {"limo", {15, 30}, {60, 100}, 42, 50, 32, 26},
    {"bus_old", {10, 30}, {30, 100}, 42, 60, 32, 26},
    {"ambulance", {15, 30}, {60, 100}, 42, 50, 32, 26},
    {"police", {15, 30}, {60, 100}, 42, 50, 32, 26},
    {"supercar", {15, 30}, {60, 100}, 42, 50, 32, 26},
};

// Every measurement begins with Fresh, so that speed, heading or wheel spin left by the one before
// cannot colour it.
class CarFeel : public BulletCar, public ::testing::WithParamInterface<FeelTargets>
{
protected:
    void Fresh()
    {
        Build(GetParam().car, Ogre::Vector3(0, 1, 0));
        Step(0.0f, 0.0f, 30); // settle on the struts
    }
    float Speed() { return bridge->GetLinearVelocity().length(); }
    // Height is dropped so that bobbing on the struts does not count as distance.
    Ogre::Vector3 Ground()
    {
        Ogre::Vector3 p = bridge->GetPosition();
        p.y = 0;
        return p;
    }
    // Gives up after 60 seconds without failing, so a car too slow for the target goes on at
    // whatever speed it has reached.
    void Reach(float speed)
    {
        for (int i = 0; i < 30 * 60 && ForwardSpeed() < speed; ++i)
            Step(1.0f);
    }
    // The player's foot keeping the speed up (a light throttle rather than
    // none, which would brake), with the steering held.
    void Hold(float speed, float steer, int steps)
    {
        for (int i = 0; i < steps; ++i)
            Step(Speed() < speed ? 1.0f : 0.02f, steer);
    }
    // On a steady circle the radius is speed over yaw rate: 278 units per second at 0.6 rad/s is
    // 463 units, or 23 m. Five seconds let the turn settle, then one second of steps is averaged
    // to smooth out the throttle switching in Hold.
    float TurnRadius(float speed)
    {
        Fresh();
        Reach(speed);
        Hold(speed, 1.0f, 30 * 5);
        float sum = 0;
        for (int i = 0; i < 30; ++i)
        {
            Hold(speed, 1.0f, 1);
            sum += Speed() / std::fabs(bridge->GetAngularVelocity().y);
        }
        return sum / 30 / kMetre;
    }
    // Metres rolled with the given input until the car is (all but) still.
    float DistanceTo(float stopSpeed, float throttle)
    {
        const Ogre::Vector3 from = Ground();
        for (int i = 0; i < 30 * 60 && Speed() > stopSpeed; ++i)
            Step(throttle);
        // This is the straight line from start to stop, so a car that swerves scores less than the
        // path it drove.
        return Ground().distance(from) / kMetre;
    }
};

} // namespace

TEST_P(CarFeel, TurnsBrakesAndCoastsWithinItsTargets)
{
    const FeelTargets& t = GetParam();
    const float r50 = TurnRadius(k50);
    const float r100 = TurnRadius(k100);

    Fresh();
    Reach(k100);
    const Ogre::Vector3 heading = bridge->GetOrientation().xAxis();
    // 21 steps make the 0.7 s named in the printout.
    Step(1.0f, 1.0f, 21);
    // The angle between the two headings has no sign, so a swing to either side counts.
    const float yaw07 = Ogre::Math::ACos(heading.dotProduct(bridge->GetOrientation().xAxis())).valueDegrees();

    Fresh();
    Reach(k100);
    const float braking = DistanceTo(10.0f, -1.0f); // below 10 the key reverses

    Fresh();
    Reach(k100);
    // Step sets only throttle and steering, so the handbrake stays on through the whole of
    // DistanceTo.
    controller->SetHandbrake(1.0f);
    const float handbrake = DistanceTo(2.0f, 0.0f);
    controller->SetHandbrake(0.0f);

    Fresh();
    Reach(k50);
    const float coast = DistanceTo(2.0f, 0.0f);

    Fresh();
    Step(-1.0f, 0.0f, 30 * 4);
    // Forward speed is negative in reverse, so -100 units per second prints as 18 km/h.
    const float reverseSpeed = -ForwardSpeed() / kMetre * 3.6f;
    const float reverseCoast = DistanceTo(2.0f, 0.0f);

    std::printf("%-10s turn radius 50 km/h %5.1f m, 100 km/h %5.1f m (%2.0f deg in 0.7 s); brake 100-0 %4.1f m; "
                "handbrake %4.1f m; coast from 50 %4.1f m; reverse %2.0f km/h, coast %4.1f m\n",
                t.car, r50, r100, yaw07, braking, handbrake, coast, reverseSpeed, reverseCoast);
    EXPECT_GE(r50, t.radius50[0]);
    EXPECT_LE(r50, t.radius50[1]);
    EXPECT_GE(r100, t.radius100[0]);
    EXPECT_LE(r100, t.radius100[1]);
    EXPECT_LT(yaw07, 25) << "a flick of the steering at speed is not a spin";
    EXPECT_LE(braking, t.braking100);
    EXPECT_GE(braking, 25) << "no brake stops a car in less";
    EXPECT_LE(handbrake, t.handbrake100);
    EXPECT_LE(coast, t.coast50);
    EXPECT_GE(coast, 10) << "letting go is not braking";
    EXPECT_LE(reverseCoast, t.reverseCoast);
}

INSTANTIATE_TEST_SUITE_P(Cars, CarFeel, ::testing::ValuesIn(kFeel),
                         [](const ::testing::TestParamInfo<FeelTargets>& info) { return std::string(info.param.car); });
