/*
 * Runs the physics scene with the game's settings and checks collisions, triggers, rays,
 * materials, forces, joints and contact callbacks by stepping small set-ups and reading the
 * results. Bodies are placed at known distances with round speeds, so positions and velocities
 * after a few steps can be compared with what the geometry predicts. Gravity is switched off where
 * it would blur the numbers. Callback objects are local variables that outlive the steps in which
 * the scene calls them. Loops that try several cases in one scene destroy their bodies before the
 * next case.
 */
#include "PhysicsTestScene.h"

#include <OgreException.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace VX::Physics;

namespace
{
// The game's collision matrix, row by row ("x" collides, "-" passes).
const char* const kMatrix[9] = {
    "--x-xxx-x", "--x-xxx-x", "xxx-xx-xx", "---x-----", "xxx-xxx-x",
    "xxx-xxx-x", "xx--xxx-x", "--x----x-", "xxx-xxx-x",
};

// Records what the trigger reports. It keeps plain body pointers, so the entries are checked
// before the body is destroyed and cleared when the next case starts.
struct EventLog : public TriggerCallback
{
    struct Entry
    {
        RigidBody* other;
        int event;
    };
    std::vector<Entry> entries;
    void onTrigger(Trigger*, RigidBody* other, int event) override { entries.push_back({other, event}); }
    int Count(int event) const
    {
        int n = 0;
        for (const Entry& e : entries)
            n += e.event == event;
        return n;
    }
};
} // namespace

TEST_F(PhysicsSceneTest, SceneHasTheGameSettings)
{
    EXPECT_EQ(scene->GetName(), "VxMainPhysicsScene");
    EXPECT_EQ(scene->GetGravity(), Ogre::Vector3(0, -392, 0));
    EXPECT_FLOAT_EQ(scene->GetFixedTimeStep(), 1.0f / 30.0f);
    EXPECT_EQ(scene->GetMaxSubSteps(), 1);
    EXPECT_EQ(scene->GetActorGroupPairFlags(6, 0), 136u);
    EXPECT_EQ(scene->GetActorGroupPairFlags(0, 6), 136u);
    // One step per 1/30 s call, never more.
    scene->Simulate(1.0f / 30.0f);
    EXPECT_EQ(scene->GetStepCount(), 1u);
    // Half a second is worth fifteen steps, but with one sub-step allowed the count goes only from
    // 1 to 2.
    scene->Simulate(0.5f);
    EXPECT_EQ(scene->GetStepCount(), 2u);
}

TEST_F(PhysicsSceneTest, SecondWorldIsRefusedAndFirstStays)
{
    // Only one world may exist, and both refusals must leave the current one and its single scene
    // untouched.
    EXPECT_EQ(CreateWorld(), nullptr);
    EXPECT_EQ(World::GetSingleton(), world);
    EXPECT_THROW(VX::CreatePhysicsScene(nullptr, nullptr, nullptr), Ogre::Exception);
    EXPECT_EQ(World::GetSingleton(), world);
    EXPECT_EQ(world->GetScenes().size(), 1u);
}

TEST_F(PhysicsSceneTest, AllGroupPairsFollowTheMatrix)
{
    scene->SetGravity(Ogre::Vector3::ZERO);
    for (int a = 0; a < 9; ++a)
        for (int b = 0; b < 9; ++b)
        {
            SCOPED_TRACE("groups " + std::to_string(a) + ", " + std::to_string(b));
            EXPECT_EQ(scene->GetGroupCollisionFlag(a, b), kMatrix[a][b] == 'x');
            // Two spheres running into each other: colliding ones stop.
            Body* left = Sphere(Ogre::Vector3(0, 100, 0), 10, a);
            // The gap between the surfaces is 10 and the spheres close by 20 a step, so they
            // overlap after the first. Passing ones keep their 300; 150 is halfway to a stop.
            Body* right = Sphere(Ogre::Vector3(30, 100, 0), 10, b);
            left->SetLinearVelocity(Ogre::Vector3(300, 0, 0));
            right->SetLinearVelocity(Ogre::Vector3(-300, 0, 0));
            Steps(3);
            bool stopped = left->GetLinearVelocity().x < 150.0f && right->GetLinearVelocity().x > -150.0f;
            EXPECT_EQ(stopped, kMatrix[a][b] == 'x');
            DestroyRigidBody(left, scene);
            DestroyRigidBody(right, scene);
        }
}

TEST_F(PhysicsSceneTest, TriggerReportsEnterAndLeaveOnlyForBodiesItMeets)
{
    scene->SetGravity(Ogre::Vector3::ZERO);
    EventLog log;
    auto* volume = new VX::Physics::Sphere(50);
    volume->SetGroup(5);
    Trigger* trigger = scene->CreateTrigger(volume, At(Ogre::Vector3(0, 100, 0)), &log);
    trigger->SetActorGroup(5);

    struct Case
    {
        int group;
        bool kinematic;
        bool reported;
    };
    // Group 5 meets 6 in the matrix but not 3 or 7. Group 3 runs both ways to show that being
    // kinematic makes no difference.
    const Case cases[] = {{6, false, true}, {3, true, false}, {3, false, false}, {7, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("group " + std::to_string(c.group));
        log.entries.clear();
        Body* body = Sphere(Ogre::Vector3(-200, 100, 0), 10, c.group);
        if (c.kinematic)
            body->RaiseBodyFlag(BF_Kinematic);
        for (int i = 0; i < 40; ++i)
        {
            // Both ways cover 12 units a step: 360 / 30 for the dynamic body. After 40 steps it is
            // at -200 + 480 = 280, well clear of the volume, which it touches only within 50 + 10
            // of the centre.
            if (c.kinematic)
                body->MoveGlobalPosition(Ogre::Vector3(-200 + 12.0f * float(i + 1), 100, 0));
            else
                body->SetLinearVelocity(Ogre::Vector3(360, 0, 0));
            Steps(1);
        }
        EXPECT_GT(body->GetGlobalPosition().x, 150.0f);
        EXPECT_EQ(log.Count(TE_Enter), c.reported ? 1 : 0);
        EXPECT_EQ(log.Count(TE_Leave), c.reported ? 1 : 0);
        EXPECT_EQ(log.Count(TE_Stay) > 0, c.reported);
        for (const auto& e : log.entries)
            EXPECT_EQ(e.other, body);
        EXPECT_EQ(trigger->GetInsideCount(), 0u);
        DestroyRigidBody(body, scene);
    }
}

TEST_F(PhysicsSceneTest, GroundMaskRayHitsOnlyThePlane)
{
    // Along the ray lie the sphere's top at 80, the box's top at 50 and the plane at 0, so the
    // mask decides which is hit. No step has run, so new shapes must be visible to rays at once.
    SceneGeometry* plane = GroundPlane();
    plane->owner = FakeOwner(1);
    SceneGeometry* box = StaticBox(Ogre::Vector3(0, 25, 0), Ogre::Vector3(40, 50, 40), 0);
    box->owner = FakeOwner(2);
    Body* zombie = Sphere(Ogre::Vector3(0, 70, 0), 10, 3);
    zombie->RaiseBodyFlag(BF_Kinematic);

    // The direction has length 3, yet the distance comes back as 100: it is measured in world
    // units, not in multiples of the direction.
    RaycastHit ground = scene->RaycastClosestShape(Ogre::Vector3(0, 100, 0), Ogre::Vector3(0, -3, 0), ST_All,
                                                   1u << 8, 500.0f);
    ASSERT_TRUE(ground.hit);
    EXPECT_NEAR(ground.distance, 100.0f, 0.05f);
    EXPECT_EQ(ground.body, plane);
    EXPECT_EQ(ground.owner, FakeOwner(1));
    EXPECT_NEAR(ground.normal.y, 1.0f, 1e-4f);

    RaycastHit solid = scene->RaycastClosestShape(Ogre::Vector3(0, 100, 0), Ogre::Vector3(0, -1, 0), ST_All, 1u | 2u,
                                                  500.0f);
    ASSERT_TRUE(solid.hit);
    EXPECT_EQ(solid.owner, FakeOwner(2));
    EXPECT_NEAR(solid.point.y, 50.0f, 0.1f);

    // 11 is 1 + 2 + 8, the bits of groups 0, 1 and 3. The mask before it, 1 | 2, lacks group 3 and
    // so let the ray pass the sphere.
    RaycastHit zombieHit = scene->RaycastClosestShape(Ogre::Vector3(0, 100, 0), Ogre::Vector3(0, -1, 0), ST_All,
                                                      11u, 500.0f);
    EXPECT_EQ(zombieHit.body, zombie);
    EXPECT_FALSE(scene->RaycastClosestShape(Ogre::Vector3(0, 100, 0), Ogre::Vector3(0, -1, 0), ST_Dynamic, 1u, 500)
                     .hit);

    RaycastHit miss = scene->RaycastClosestShape(Ogre::Vector3(0, 100, 0), Ogre::Vector3(0, 1, 0), ST_All, ~0u, 80.0f);
    EXPECT_FALSE(miss.hit);
    EXPECT_FLOAT_EQ(miss.distance, 80.0f);
    EXPECT_EQ(miss.owner, nullptr);
}

namespace
{
// Notes the last friction and restitution seen; -1 marks that the hook has not run. Returning
// false drops the contact. With breakOther it also changes the second body from inside the step,
// then asks for the first body's pairs to be filtered again.
struct CombineProbe : public UserContactModify
{
    float friction = -1.0f, restitution = -1.0f;
    int calls = 0;
    bool keep = true;
    bool breakOther = false;
    bool onContactConstraint(ContactConstraint& c) override
    {
        ++calls;
        if (breakOther && c.bodies[1]->GetKind() == RBK_Body)
        {
            // What a broken object does from inside the hook.
            auto* other = static_cast<Body*>(c.bodies[1]);
            other->RaiseActorFlag(AF_DisableResponse | AF_DisableCollision);
            other->RaiseBodyFlag(BF_Kinematic);
            c.bodies[0]->GetScene()->ResetUserActorPairFiltering(static_cast<Body*>(c.bodies[0]));
        }
        friction = c.friction;
        restitution = c.restitution;
        return keep;
    }
};
} // namespace

TEST_F(PhysicsSceneTest, MaterialsCombineByAveraging)
{
    struct Case
    {
        int a, b;
        float friction, restitution;
    };
    // Material 2 with itself gives 1.4 and 0.9. Averaged with 0.1 and 0.2 for material 0, that
    // makes (1.4 + 0.1) / 2 = 0.75 and (0.9 + 0.2) / 2 = 0.55.
    const Case cases[] = {{6, 0, 0.1f, 0.2f}, {2, 0, 0.75f, 0.55f}, {2, 2, 1.4f, 0.9f}};
    CombineProbe probe;
    scene->SetContactModify(&probe);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.a) + "/" + std::to_string(c.b));
        EXPECT_FLOAT_EQ(Material::CombineFriction(scene->GetMaterial(c.a), scene->GetMaterial(c.b)), c.friction);
        EXPECT_FLOAT_EQ(Material::CombineRestitution(scene->GetMaterial(c.a), scene->GetMaterial(c.b)), c.restitution);
        // The same numbers reach the engine's contacts.
        scene->SetActorGroupPairFlags(c.a, c.b, CPF_ModifyContacts);
        auto* s = new VX::Physics::Sphere(10);
        // Shape groups stay at 2 and 0, which collide in the matrix, while the actor groups change
        // with the case and carry the pair flag that gets the hook called.
        s->SetGroup(2);
        s->SetMaterial(scene->GetMaterial(c.a));
        RigidBodyDescription d;
        d.mass = 5;
        d.actorGroup = c.a;
        // Radius 10 at height 9.5 sinks 0.5 into the floor, whose top is at y = 0, so contact
        // starts with the first step.
        Body* ball = scene->CreateBody(Ogre::Vector3(0, 9.5f, 0), s, Ogre::Quaternion::IDENTITY, d);
        auto* floor = new VX::Physics::Box(Ogre::Vector3(200, 10, 200));
        floor->SetGroup(0);
        floor->SetMaterial(scene->GetMaterial(c.b));
        RigidBodyDescription fd;
        fd.actorGroup = c.b;
        SceneGeometry* ground = scene->CreateSceneGeometry(floor, At(Ogre::Vector3(0, -5, 0)), fd);
        probe.calls = 0;
        Steps(2);
        EXPECT_GT(probe.calls, 0);
        EXPECT_FLOAT_EQ(probe.friction, c.friction);
        EXPECT_FLOAT_EQ(probe.restitution, c.restitution);
        scene->SetActorGroupPairFlags(c.a, c.b, c.a == 6 && c.b == 0 ? 136u : 0u);
        DestroyRigidBody(ball, scene);
        DestroyRigidBody(ground, scene);
    }
}

TEST_F(PhysicsSceneTest, EachShapeOfACompoundUsesItsOwnMaterial)
{
    CombineProbe probe;
    scene->SetContactModify(&probe);
    scene->SetActorGroupPairFlags(2, 0, CPF_ModifyContacts);
    StaticBox(Ogre::Vector3(0, -5, 0), Ogre::Vector3(2000, 10, 2000), 0)->GetFirstShape()->SetMaterial(
        scene->GetMaterial(0));
    auto* rough = new VX::Physics::Sphere(10);
    rough->SetGroup(2);
    rough->SetMaterial(scene->GetMaterial(2));
    rough->SetLocalPosition(Ogre::Vector3(0, 100, 0));  // far above: never touches
    auto* smooth = new VX::Physics::Sphere(10);
    smooth->SetGroup(2);
    smooth->SetMaterial(scene->GetMaterial(6));
    RigidBodyDescription d;
    d.mass = 10;
    d.actorGroup = 2;
    scene->CreateCompoundBody(At(Ogre::Vector3(0, 9.5f, 0)), d, {rough, smooth});
    Steps(2);
    EXPECT_GT(probe.calls, 0);
    // 0.1 and 0.2 belong to material 6 on material 0. Had the first shape's material been used for
    // the whole body, 0.75 and 0.55 would come out.
    EXPECT_FLOAT_EQ(probe.friction, 0.1f);
    EXPECT_FLOAT_EQ(probe.restitution, 0.2f);
}

TEST_F(PhysicsSceneTest, DroppedContactsLetBodiesPass)
{
    CombineProbe probe;
    probe.keep = false;
    probe.breakOther = true;
    scene->SetContactModify(&probe);
    scene->SetGravity(Ogre::Vector3::ZERO);
    // No pair flags are set here, so the hook must already be active for groups 6 and 1 in the
    // game's scene. At 10 units a step the car goes from -30 to 70 when nothing stops it.
    Body* car = Sphere(Ogre::Vector3(-30, 50, 0), 10, 6);
    car->SetActorGroup(6);
    Body* crate = Sphere(Ogre::Vector3(0, 50, 0), 10, 1);
    crate->SetActorGroup(1);
    car->SetLinearVelocity(Ogre::Vector3(300, 0, 0));
    Steps(10);
    EXPECT_GT(probe.calls, 0);
    EXPECT_GT(car->GetGlobalPosition().x, 30.0f);
    EXPECT_NEAR(crate->GetGlobalPosition().x, 0.0f, 1e-3f);
    EXPECT_TRUE(crate->IsKinematic());
    // Once broken it no longer meets the car at all.
    EXPECT_FALSE(scene->RaycastAnyShape(Ogre::Vector3(0, 100, 0), Ogre::Vector3(0, -1, 0), ST_All, ~0u, 200));
}

namespace
{
struct Destroyer : public TriggerCallback
{
    Scene* scene = nullptr;
    // Starts as a made-up owner so that null afterwards proves the link was cleared.
    CWorldEntity* ownerAfterDestroy = FakeOwner(99);
    void onTrigger(Trigger*, RigidBody* other, int event) override
    {
        if (event != TE_Enter)
            return;
        DestroyRigidBody(other, scene);
        ownerAfterDestroy = other->owner;  // still in memory until the step ends
    }
};
} // namespace

TEST_F(PhysicsSceneTest, DestroyClearsTheOwnerLinkFirst)
{
    scene->SetGravity(Ogre::Vector3::ZERO);
    Destroyer destroyer;
    destroyer.scene = scene;
    auto* volume = new VX::Physics::Box(100, 100, 100);
    volume->SetGroup(5);
    scene->CreateTrigger(volume, At(Ogre::Vector3(0, 100, 0)), &destroyer);
    Body* car = Sphere(Ogre::Vector3(0, 100, 0), 10, 6);
    car->owner = FakeOwner(3);
    Steps(1);
    EXPECT_EQ(destroyer.ownerAfterDestroy, nullptr);
    EXPECT_TRUE(scene->GetBodies().empty());
    // The trigger still stands in the ray's path, so this also needs rays to ignore triggers.
    EXPECT_FALSE(scene->RaycastAnyShape(Ogre::Vector3(0, 200, 0), Ogre::Vector3(0, -1, 0), ST_All, ~0u, 500));

    // Outside a step the link is cleared and the body removed at once; other
    // kinds and null are left alone.
    Body* crate = Sphere(Ogre::Vector3(0, 300, 0), 5, 1);
    crate->owner = FakeOwner(4);
    DestroyRigidBody(crate, scene);
    DestroyRigidBody(nullptr, scene);
    EXPECT_TRUE(scene->GetBodies().empty());
}

TEST_F(PhysicsSceneTest, ScaleInAPoseGoesToTheShapes)
{
    SceneGeometry* box = StaticBox(Ogre::Vector3(0, 0, 0), Ogre::Vector3(10, 10, 10), 0, Ogre::Vector3(2, 2, 2));
    Ogre::Matrix4 pose = box->GetGlobalPose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(pose[r][c], r == c ? 1.0f : 0.0f, 1e-5f);
    RaycastHit hit = scene->RaycastClosestShape(Ogre::Vector3(100, 0, 0), Ogre::Vector3(-1, 0, 0), ST_All, 1u, 200);
    ASSERT_TRUE(hit.hit);
    // Edge 10 scaled by 2 is 20, so the face is at 10; unscaled it would be at 5.
    EXPECT_NEAR(hit.point.x, 10.0f, 0.1f);
}

TEST_F(PhysicsSceneTest, ForceModesAndKinematicMoves)
{
    scene->SetGravity(Ogre::Vector3::ZERO);
    const float dt = 1.0f / 30.0f;
    struct Case
    {
        ForceMode mode;
        float expectedVx;  // after one step, mass 10, push 100 along x
    };
    // Force and acceleration act over one step of 1/30 s, impulses and velocity change at once;
    // force and impulses are divided by the mass. A push of 100 gives 0.33 as a force, 10 as an
    // impulse and 3.33 as an acceleration.
    const Case cases[] = {
        {FM_Force, 100.0f / 10.0f * dt}, {FM_Impulse, 10.0f},         {FM_VelocityChange, 100.0f},
        {FM_SmoothImpulse, 10.0f},       {FM_Acceleration, 100.0f * dt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.mode));
        Body* b = Sphere(Ogre::Vector3(0, 500, 0), 5, 4, 10.0f);
        b->AddForce(Ogre::Vector3(100, 0, 0), c.mode, true);
        Steps(1);
        EXPECT_NEAR(b->GetLinearVelocity().x, c.expectedVx, 1e-3f);
        DestroyRigidBody(b, scene);
    }

    // Torques spin, impulses at a point spin too.
    Body* spinner = Sphere(Ogre::Vector3(0, 500, 0), 5, 4, 10.0f);
    // The offset of 5 along x and the push along z give a torque about y. No step follows, so an
    // impulse must change the spin at once.
    spinner->AddForceAtPos(Ogre::Vector3(0, 0, 100), Ogre::Vector3(0, 500, 0) + Ogre::Vector3(5, 0, 0), FM_Impulse);
    EXPECT_GT(spinner->GetAngularVelocity().length(), 0.1f);

    // A kinematic body moved onto a resting one pushes it away.
    Body* pusher = Sphere(Ogre::Vector3(-30, 100, 0), 10, 6);
    pusher->RaiseBodyFlag(BF_Kinematic);
    // Radii of 10 each keep the centres 20 apart, so with the pusher ending at 0 the ball should
    // be near or beyond 20; 15 allows for some overlap.
    Body* ball = Sphere(Ogre::Vector3(0, 100, 0), 10, 6);
    for (int i = 1; i <= 10; ++i)
    {
        pusher->MoveGlobalPosition(Ogre::Vector3(-30 + 3.0f * float(i), 100, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->GetGlobalPosition().x, 0.0f, 1e-3f);
    EXPECT_GT(ball->GetGlobalPosition().x, 15.0f);
    // Kinematic bodies ignore forces.
    Ogre::Vector3 before = pusher->GetLinearVelocity();
    pusher->AddForce(Ogre::Vector3(1e6f, 0, 0), FM_Impulse);
    EXPECT_EQ(pusher->GetLinearVelocity(), before);
}

TEST_F(PhysicsSceneTest, BodiesSleepAndWake)
{
    GroundPlane();
    Body* debris = Sphere(Ogre::Vector3(0, 9.9f, 0), 10, 2);
    for (int i = 0; i < 200 && !debris->IsSleeping(); ++i)
        Steps(1);
    ASSERT_TRUE(debris->IsSleeping());
    // A push without waking does nothing to a sleeper.
    debris->AddForce(Ogre::Vector3(0, 5000, 0), FM_Impulse, false);
    Steps(1);
    EXPECT_TRUE(debris->IsSleeping());
    debris->WakeUp(5.0f);
    // 5000 on a mass of 10 gives 500 units a second. Gravity takes about 13 of it in one step,
    // leaving a rise of about 16 from y = 10, far over the 10.5 asked for.
    debris->AddForce(Ogre::Vector3(0, 5000, 0), FM_Impulse, true);
    EXPECT_FALSE(debris->IsSleeping());
    Steps(1);
    EXPECT_GT(debris->GetGlobalPosition().y, 10.5f);
    debris->PutToSleep();
    EXPECT_TRUE(debris->IsSleeping());
}

TEST_F(PhysicsSceneTest, ActorFlagsSwitchCollisionAndResponse)
{
    scene->SetGravity(Ogre::Vector3::ZERO);
    Body* car = Sphere(Ogre::Vector3(-40, 50, 0), 10, 6);
    Body* crate = Sphere(Ogre::Vector3(0, 50, 0), 10, 1);
    // Without response the car drives through, yet the crate is still there
    // for rays.
    crate->RaiseActorFlag(AF_DisableResponse);
    car->SetLinearVelocity(Ogre::Vector3(300, 0, 0));
    Steps(10);
    EXPECT_GT(car->GetGlobalPosition().x, 40.0f);
    EXPECT_NEAR(car->GetLinearVelocity().x, 300.0f, 1e-2f);
    EXPECT_NEAR(crate->GetGlobalPosition().x, 0.0f, 1e-3f);
    EXPECT_TRUE(scene->RaycastAnyShape(Ogre::Vector3(0, 100, 0), Ogre::Vector3(0, -1, 0), ST_All, ~0u, 200));

    // A broken object: no collision, no response, kinematic.
    crate->RaiseActorFlag(AF_DisableCollision);
    crate->RaiseBodyFlag(BF_Kinematic);
    EXPECT_FALSE(scene->RaycastAnyShape(Ogre::Vector3(0, 100, 0), Ogre::Vector3(0, -1, 0), ST_All, ~0u, 200));
    car->SetLinearVelocity(Ogre::Vector3(-300, 0, 0));
    Steps(10);
    EXPECT_LT(car->GetGlobalPosition().x, -30.0f);

    // Response back on: the car bounces off.
    crate->ClearActorFlag(AF_DisableCollision | AF_DisableResponse);
    car->SetLinearVelocity(Ogre::Vector3(300, 0, 0));
    // The crate is still kinematic, so it doesn't give way: the car, coming from about -40, meets
    // it at -20, where the radii add up to 20. Passing through would end at 60.
    Steps(10);
    EXPECT_LT(car->GetGlobalPosition().x, -10.0f);
}

TEST_F(PhysicsSceneTest, OverlapTests)
{
    StaticBox(Ogre::Vector3(0, 50, 0), Ogre::Vector3(100, 100, 100), 0);
    // The box face is at x = 50: a sphere of radius 10 at 55 reaches back to 45, at 65 only to 55.
    // Mask 2 is group 1, and the box is in group 0.
    EXPECT_TRUE(scene->OverlapSphere(Ogre::Vector3(55, 50, 0), 10, ST_Static, 1u));
    EXPECT_FALSE(scene->OverlapSphere(Ogre::Vector3(65, 50, 0), 10, ST_Static, 1u));
    EXPECT_FALSE(scene->OverlapSphere(Ogre::Vector3(55, 50, 0), 10, ST_Static, 2u));

    Body* car = Sphere(Ogre::Vector3(300, 20, 0), 15, 6);
    car->RaiseBodyFlag(BF_Kinematic);
    // Centres 20 apart are within 15 + 11 = 26, and 30 apart are not. For the capsule the limit is
    // 15 + 20 = 35, against distances of 30 and 60.
    EXPECT_TRUE(car->ShapeOverlapsSphere(0, Ogre::Vector3(320, 20, 0), 11));
    EXPECT_FALSE(car->ShapeOverlapsSphere(0, Ogre::Vector3(330, 20, 0), 11));
    EXPECT_TRUE(car->ShapeOverlapsCapsule(0, Ogre::Vector3(330, 0, 0), Ogre::Vector3(330, 20, 0), 20));
    EXPECT_FALSE(car->ShapeOverlapsCapsule(0, Ogre::Vector3(360, 0, 0), Ogre::Vector3(360, 20, 0), 20));
    // The car has one shape, so index 3 names none and the answer is false.
    EXPECT_FALSE(car->ShapeOverlapsSphere(3, Ogre::Vector3(300, 20, 0), 11));
}

namespace
{
struct ReportLog : public UserContactReport
{
    int calls = 0;
    unsigned events = 0;
    Ogre::Vector3 forceOnCar = Ogre::Vector3::ZERO;
    Ogre::Vector3 firstCarVelocity = Ogre::Vector3::ZERO;
    RigidBody* car = nullptr;
    // The car may be in either slot and the normal force is given for the first, so it is negated
    // when the car is second. The strongest force is kept, but the start velocity comes only from
    // the first call, before any bounce.
    void onContactNotify(ContactPair& pair, unsigned ev) override
    {
        if (++calls == 1)
            firstCarVelocity = pair.stepStartVelocity[pair.bodies[0] == car ? 0 : 1];
        events |= ev;
        Ogre::Vector3 f = pair.bodies[0] == car ? pair.sumNormalForce : -pair.sumNormalForce;
        if (f.squaredLength() > forceOnCar.squaredLength())
            forceOnCar = f;
    }
};
} // namespace

TEST_F(PhysicsSceneTest, CarAgainstStaticIsReportedWithForces)
{
    ReportLog log;
    scene->SetContactReport(&log);
    scene->SetGravity(Ogre::Vector3::ZERO);
    StaticBox(Ogre::Vector3(100, 50, 0), Ogre::Vector3(40, 100, 100), 0);
    Body* car = Sphere(Ogre::Vector3(0, 50, 0), 10, 6);
    log.car = car;
    Body* other = Sphere(Ogre::Vector3(0, 150, 0), 10, 2);
    car->SetLinearVelocity(Ogre::Vector3(400, 0, 0));
    other->SetLinearVelocity(Ogre::Vector3(400, 0, 0));
    Steps(10);
    EXPECT_GT(log.calls, 0);
    EXPECT_EQ(log.events & ~unsigned(CPF_OnTouch | CPF_Forces), 0u);
    // The wall pushes the car back along -x.
    EXPECT_LT(log.forceOnCar.x, -1.0f);
    // The hit is reported with the speed that made it, not the bounce.
    EXPECT_NEAR(log.firstCarVelocity.x, 400.0f, 1.0f);
    EXPECT_LT(car->GetLinearVelocity().x, 100.0f);
}

TEST_F(PhysicsSceneTest, UprightJointKeepsABandAndATilt)
{
    Body* car = Sphere(Ogre::Vector3(0, 100, 0), 10, 6, 1000);
    car->RaiseBodyFlag(BF_DisableGravity);
    D6JointDescription d;
    // Slot 0 stays unset, so the car is held against the world. The joint's x axis is world up: x
    // limited to 20 is a height band, and the free y and z are sideways.
    d.actors[1] = car;
    d.globalAnchor = car->GetCMassGlobalPosition();
    d.globalAxis = Ogre::Vector3::UNIT_Y;
    d.xMotion = D6_Limited;
    d.yMotion = d.zMotion = D6_Free;
    d.swing1Motion = d.swing2Motion = D6_Limited;
    d.twistMotion = D6_Free;
    d.linearLimit = 20;
    // 0.34906587 rad is 20 degrees. The check at the end allows half as much again, 30 degrees, so
    // up.y must stay over about 0.866.
    d.swing1Limit = d.swing2Limit = 0.34906587f;
    scene->CreateD6Joint(d);
    car->SetLinearVelocity(Ogre::Vector3(50, 400, 30));
    car->SetAngularVelocity(Ogre::Vector3(5, 3, 0));
    Steps(30);
    Ogre::Vector3 p = car->GetGlobalPosition();
    EXPECT_LT(p.y, 121.5f);
    EXPECT_GT(p.x, 30.0f);  // free sideways
    Ogre::Vector3 up = car->GetGlobalOrientation() * Ogre::Vector3::UNIT_Y;
    EXPECT_GT(up.y, std::cos(0.34906587f * 1.5f));
}

TEST_F(PhysicsSceneTest, CentreOfMassMovesWithoutMovingTheActor)
{
    scene->SetGravity(Ogre::Vector3::ZERO);
    Body* car = Sphere(Ogre::Vector3(10, 20, 30), 10, 6, 100);
    car->SetCMassOffsetLocalPosition(Ogre::Vector3(0, -5, 2));
    EXPECT_TRUE(car->GetGlobalPosition().positionEquals(Ogre::Vector3(10, 20, 30), 1e-4f));
    EXPECT_TRUE(car->GetCMassGlobalPosition().positionEquals(Ogre::Vector3(10, 15, 32), 1e-4f));
    EXPECT_EQ(car->GetCMassLocalPosition(), Ogre::Vector3(0, -5, 2));
    car->SetAngularVelocity(Ogre::Vector3(0, 1, 0));
    // The spin turns about the centre of mass at (0, -5, 2), so the lever is 12 - 2 = 10 along z,
    // and the cross product of (0, 1, 0) and (0, 0, 10) is (10, 0, 0). Measured from the actor's
    // origin it would be 12.
    Ogre::Vector3 v = car->GetLocalPointVelocity(Ogre::Vector3(0, -5, 12));
    EXPECT_NEAR(v.x, 10.0f, 1e-3f);
    car->SetMassSpaceInertia(Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(car->GetMassSpaceInertia(), Ogre::Vector3(1, 2, 3));
}
