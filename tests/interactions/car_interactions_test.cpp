// The player's car among the city's things, on the real physics layer and a
// headless engine: ramming zombies, bouncing off and breaking through
// destroyable objects, crash sounds against walls, and passengers boarding
// and getting out.
#include "GameEngine/Effects/Skidmark.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/Environment/DestroyableObject.h"
#include "GameEngine/Environment/HideOutHouse.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Physics/ContactCallbacks.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "GameEngine/World/Civilian.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/WorldObjects.h"
#include "GameEngine/World/Zombie.h"
#include "GameEngine/World/ZombieSpawner.h"
#include "GameEngine/World/ZombieWorldHooks.h"
#include "Platform/Physics/RigidBody.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"

#include "GameEngine/Application/MeshSkeletalPathFixer.h"

#include "common/CarTestEngine.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// One engine for the whole run: OGRE allows a single root per process.
struct Engine
{
    static VX::Test::CarTestEngine& Get()
    {
        // Built when the first SetUp asks for it and kept until the process ends, so the tests
        // share its scene manager and must clear away what they add.
        static VX::Test::CarTestEngine e("interactions");
        return e;
    }
};

// Stands for the current mission: records what the car tells it.
class MissionProbe : public CBaseEntity
{
public:
    bool HandleMessage(const Telegram& msg) override
    {
        // Keeps the order and the repeats, so a test can check that a message came exactly once.
        received.push_back(msg.msg);
        return true;
    }
    void Update(float) override {}
    std::vector<int> received;
};

// A breakable object that counts the damage messages it gets.
class CountingObject : public CDestroyableObject
{
public:
    using CDestroyableObject::CDestroyableObject;
    bool HandleMessage(const Telegram& msg) override
    {
        // Counted before the base class handles the message, so hits counts the pushes that
        // arrive, whether or not they cost health.
        if (msg.msg == MSG_DAMAGE)
            ++hits;
        return CDestroyableObject::HandleMessage(msg);
    }
    int hits = 0;
};

// The arguments of one registerKill call, in the order the hook gets them.
struct Kill
{
    int comboKind, zombieType, points;
};

// Builds a flat world with one car that has settled on the ground. Several tables it fills are
// global, so SetUp resets or fills them and TearDown empties them again; the lambdas in them hold
// this and must not outlive the fixture.
class CarInteractions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sm = Engine::Get().sm;
        // A fixed seed makes std::rand give the same numbers in each run of a test.
        std::srand(11);
        clock.now = 50.0;
        clock.Install();
        // The scene is given the addresses of the two callback members, so TearDown destroys the
        // physics world while they still exist.
        scene = VX::CreateMainPhysicsScene(&report, &modify);
        world = std::make_unique<CGameWorld>(scene, sm);
        auto* plane = new VX::Physics::PlaneGeometry(0.0f, Ogre::Vector3::UNIT_Y);
        plane->SetGroup(VX::CG_Ground);
        VX::Physics::RigidBodyDescription d;
        d.actorGroup = VX::CG_Ground;
        scene->CreateSceneGeometry(plane, Ogre::Matrix4::IDENTITY, d);

        VehicleWorld& v = GetVehicleWorld();
        v.playSound = [this](const std::string& name, int mode, bool, int) { sounds.push_back({name, mode}); };
        ZombieWorldHooks& z = GetZombieWorldHooks();
        z = ZombieWorldHooks();
        // Reads player.car when called, not now, because the car is spawned further down.
        z.playerCar = [this]() -> CMovingEntity* { return player.car; };
        z.cameraSees = [](const Ogre::Vector3&, float) { return false; };
        z.registerKill = [this](int combo, int type, int points) { kills.push_back({combo, type, points}); };

        // Has to be in place before LoadMission, so that the mission is the probe and the test
        // keeps a pointer to it.
        GetGameWorldFactories().createMission = [this](const std::string&, int) {
            mission = new MissionProbe();
            return mission;
        };
        world->LoadMission();
        WorldObjects& w = GetWorldObjects();
        w = WorldObjects();
        w.sceneManager = sm;
        w.physicsScene = scene;
        // The cell space comes from the world, so this table can only be filled once the world
        // exists.
        w.cellSpace = world->GetCellSpace();

        player.currentCar = 0;
        player.SpawnCar(Ogre::Vector3(0, 0, 0), Ogre::Quaternion::IDENTITY);
        car = player.car;
        w.playerCar = car;
        // One second of simulated time. The tests measure the hull afterwards, so the car must
        // have stopped sinking.
        Steps(30); // down on its struts
    }
    void TearDown() override
    {
        // The car goes first, while the world, the entity manager and the physics scene it was
        // built on still exist.
        player.Release();
        world->Destroy();
        world.reset();
        GetEntityManager().CleanUp();
        GetMessageDispatcher().Clear();
        GetZombieWorldHooks() = ZombieWorldHooks();
        GetGameWorldFactories() = GameWorldFactories();
        GetWorldObjects() = WorldObjects();
        GetVehicleWorld() = VehicleWorld();
        VX::DestroyPhysicsWorld();
        VX::SetClock(nullptr);
    }

    // The frame loop's fixed steps with no input.
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            const float dt = 1.0f / 30;
            clock.Advance(dt);
            scene->Simulate(dt);
            // Closes the physics step: afterwards no impulse is pending and no contact pair counts
            // as judged. It must follow each Simulate, or the judgements of one step would carry
            // over into the next.
            modify.EndStep();
            car->UpdateFixedStep(dt);
            car->Update(dt);
            // Telegrams go out last, after the clock has moved and the car has had its updates, so
            // a delayed one arrives in the first step that reaches its time.
            GetMessageDispatcher().DeliverDueTelegrams();
        }
    }

    // Where the car's hull ends along a horizontal direction from its centre.
    Ogre::Vector3 HullEdge(const Ogre::Vector3& direction)
    {
        const Ogre::Vector3 m = car->GetCarBody()->GetCMassGlobalPosition();
        // The ray starts 400 units outside and runs back towards the centre of mass, so it meets
        // the outer face of the hull. Only shapes in the car group count, so a prop or wall in
        // between does not disturb it. The direction must have length 1, or the start would no
        // longer match the ray's length.
        const VX::Physics::RaycastHit hit = scene->RaycastClosestShape(
            m + direction * 400, -direction, VX::Physics::ST_All, VX::Physics::GroupBit(VX::CG_Car), 400);
        // A miss marks the test as failed but does not stop it, and the point returned then means
        // nothing.
        EXPECT_TRUE(hit.hit);
        return hit.point;
    }

    CBaseZombie* ZombieAt(const Ogre::Vector3& p, float health)
    {
        ZombieParams params;
        params.health = health;
        params.points = 10;
        // Only x and z of p are used; the height is not passed on.
        CBaseZombie* z = CZombieSpawner::CreateZombie(ZOMBIE_BASE, params, p.x, p.z, 50);
        z->CreateCollisionBody();
        return z;
    }

    // A breakable box of actor group 1 with its centre at p.
    CountingObject* BoxAt(const Ogre::Vector3& p, float health, float antiRamming = 0)
    {
        auto* o = new CountingObject({}, "cube.mesh", p, Ogre::Vector3::UNIT_SCALE, false, 200, antiRamming, "",
                                         nullptr, nullptr, Ogre::Quaternion::IDENTITY);
        o->SetMaxHealth(health);
        o->SetHealth(health);
        // These are full sizes. A box centred 30 ahead of the hull is 40 thick, so its near face
        // is 30 - 20 = 10 units from the car.
        auto* box = new VX::Physics::Box(Ogre::Vector3(40, 40, 200));
        box->SetGroup(VX::CG_Destroyable);
        VX::Physics::RigidBodyDescription d;
        d.mass = 200;
        d.actorGroup = VX::CG_Destroyable;
        VX::Physics::Body* body = scene->CreateBody(p, box, Ogre::Quaternion::IDENTITY, d);
        // Linked both ways: a contact on the body leads to the object, and the object can reach
        // its body.
        body->SetOwner(o);
        o->SetPhysicsBody(body);
        return o;
    }

    // A prop as the city has it: its body stands still (kinematic) until the
    // prop breaks.
    CountingObject* PropAt(const Ogre::Vector3& p, float health)
    {
        CountingObject* o = BoxAt(p, health);
        // Contacts do not move a kinematic body, so the prop stands like a wall although it was
        // created with a mass.
        static_cast<VX::Physics::Body*>(o->GetPhysicsBody())->RaiseBodyFlag(VX::Physics::BF_Kinematic);
        return o;
    }

    VX::Physics::SceneGeometry* WallAt(const Ogre::Vector3& p)
    {
        // Static geometry with no owner, so there is no object behind it to take damage.
        auto* box = new VX::Physics::Box(Ogre::Vector3(40, 100, 400));
        box->SetGroup(VX::CG_Static);
        VX::Physics::RigidBodyDescription d;
        d.actorGroup = VX::CG_Static;
        Ogre::Matrix4 pose;
        pose.makeTransform(p, Ogre::Vector3::UNIT_SCALE, Ogre::Quaternion::IDENTITY);
        return scene->CreateSceneGeometry(box, pose, d);
    }

    void Launch(const Ogre::Vector3& velocity)
    {
        car->GetCarBody()->SetLinearVelocity(velocity);
        // The car has been standing still and may have gone to sleep in the simulation.
        car->GetCarBody()->WakeUp();
    }

    struct Sound
    {
        std::string name;
        int mode;
    };
    size_t Played(const std::string& name) const
    {
        // Compares whole names, so "Car/crash" does not count "Car/crash_small".
        return size_t(std::count_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == name; }));
    }

    Ogre::SceneManager* sm = nullptr;
    VX::ManualClock clock;
    VX::Physics::ContactReport report;
    VX::Physics::ContactModify modify;
    VX::Physics::Scene* scene = nullptr;
    std::unique_ptr<CGameWorld> world;
    PlayerInfo player;
    // A copy of player.car for short access; the player releases the car in TearDown.
    CVehicle* car = nullptr;
    MissionProbe* mission = nullptr;
    std::vector<Sound> sounds;
    std::vector<Kill> kills;
};
} // namespace

TEST_F(CarInteractions, AFastCarKillsTheZombieItTouchesAndASlowOneOnlyHurtsIt)
{
    struct Case { float speed; bool dies; };
    for (const Case c : {Case{300, true}, Case{60, false}})
    {
        kills.clear();
        const Ogre::Vector3 front = HullEdge(Ogre::Vector3::UNIT_X);
        // 5 units off the hull is within the car's reach of 11, so the zombie counts as touched.
        CBaseZombie* z = ZombieAt(Ogre::Vector3(front.x + 5, 0, front.z), 60);
        Launch(Ogre::Vector3(c.speed, 0, 0));
        // Called directly with no simulation step, so the car has its speed but has not moved, and
        // the distances from front stay exact.
        car->RamZombies(1.0f / 30);
        EXPECT_EQ(z->IsDead(), c.dies) << c.speed;
        if (c.dies)
        {
            ASSERT_EQ(kills.size(), 1u);
            // The numbers are 4 for the front, 5 for the rear and 6 for the side, as the next test
            // shows.
            EXPECT_EQ(kills[0].comboKind, 4) << "a front kill for the combo";
        }
        else
        {
            EXPECT_LT(z->GetHealth(), 60) << c.speed;
            EXPECT_TRUE(kills.empty());
        }
        // Out of the hull: 11 - 5 = 6 further ahead.
        EXPECT_NEAR(z->GetPosition().x, front.x + 11, 0.5f) << c.speed;
        EXPECT_GT(z->GetSteeringForce().x, 0) << "knocked on ahead of the car";
        // Clears the zombie before the next case; z is not used after this.
        GetEntityManager().CleanUp();
        car = player.car;
        Launch(Ogre::Vector3::ZERO);
    }
}

TEST_F(CarInteractions, TheSideThatHitsIsTheComboKind)
{
    struct Case { Ogre::Vector3 direction; int comboKind; };
    const Case cases[] = {
        {Ogre::Vector3::UNIT_X, 4},
        {Ogre::Vector3::NEGATIVE_UNIT_X, 5},
        {Ogre::Vector3::UNIT_Z, 6},
    };
    for (const Case& c : cases)
    {
        kills.clear();
        const Ogre::Vector3 edge = HullEdge(c.direction);
        // With 1 health a hit from any side kills, so the case depends only on which side is
        // reported.
        CBaseZombie* z = ZombieAt(Ogre::Vector3(edge.x, 0, edge.z) + c.direction * 5, 1);
        // The car moves towards the zombie in each case: forwards, backwards or sideways.
        Launch(c.direction * 300);
        car->RamZombies(1.0f / 30);
        ASSERT_EQ(kills.size(), 1u) << c.comboKind;
        EXPECT_EQ(kills[0].comboKind, c.comboKind);
        EXPECT_TRUE(z->IsDead());
        GetEntityManager().CleanUp();
        Launch(Ogre::Vector3::ZERO);
    }
}

TEST_F(CarInteractions, AZombieOutOfReachIsNotRammed)
{
    const Ogre::Vector3 front = HullEdge(Ogre::Vector3::UNIT_X);
    // 15 units is beyond the reach of 11. With 1 health even a light touch would show, and the
    // position must stay exactly the same.
    CBaseZombie* z = ZombieAt(Ogre::Vector3(front.x + 15, 0, front.z), 1);
    Launch(Ogre::Vector3(300, 0, 0));
    car->RamZombies(1.0f / 30);
    EXPECT_FALSE(z->IsDead());
    EXPECT_FLOAT_EQ(z->GetPosition().x, front.x + 15);
}

TEST_F(CarInteractions, AHeadOnHitOnAWallCrashesWithoutHurtingTheCar)
{
    const Ogre::Vector3 front = HullEdge(Ogre::Vector3::UNIT_X);
    // The wall is 40 thick, so its near face is 20 units from the hull; at a height of 50 its 100
    // units stand on the ground.
    WallAt(Ogre::Vector3(front.x + 40, 50, 0));
    Launch(Ogre::Vector3(500, 0, 0));
    // At 500 units a second a step covers about 17 units, so the gap closes in the second step.
    // The loop stops at the first crash, and the count below shows that this step played it only
    // once.
    for (int i = 0; i < 15 && Played("Car/crash") == 0; ++i)
        Steps(1);
    EXPECT_EQ(Played("Car/crash"), 1u);
    EXPECT_EQ(sounds.back().mode, 0);
    EXPECT_LT(car->GetCarBody()->GetLinearVelocity().x, 250) << "the wall stopped it";
    EXPECT_FLOAT_EQ(car->GetHealth(), car->GetMaxHealth()) << "walls make noise, not damage";
}

TEST_F(CarInteractions, ADestroyableObjectTakesTheCarsPushAndStopsItWhileItHolds)
{
    const Ogre::Vector3 front = HullEdge(Ogre::Vector3::UNIT_X);
    // A million health keeps the box whole for the test, so it stays an obstacle that can be
    // pushed.
    CountingObject* o = BoxAt(Ogre::Vector3(front.x + 30, 20, 0), 1e6f);
    Launch(Ogre::Vector3(300, 0, 0));
    for (int i = 0; i < 10; ++i)
    {
        const int before = o->hits;
        Steps(1);
        EXPECT_LE(o->hits - before, 1) << "the face's contact points damage it once a step";
    }
    // The contact lasts over several steps, and the damage is repeated from one step to another.
    EXPECT_GT(o->hits, 1);
    EXPECT_EQ(Played("Car/crash") + Played("Car/crash_small"), 0u) << "only walls crash";
    EXPECT_LT(o->GetHealth(), 1e6f) << "damaged through message 11";
    EXPECT_FALSE(o->IsDestroyed());
    // The centre started at front.x + 30, so this asks for a shift of more than 10 units.
    EXPECT_GT(o->GetPhysicsBody()->GetGlobalPosition().x, front.x + 40) << "pushed away: the contact stayed";
}

// Props of the city are kinematic: an unbroken one stops the car where it
// stands, a broken one lets it through.
TEST_F(CarInteractions, AKinematicPropStopsTheCarUntilItBreaks)
{
    struct Case
    {
        float speed, health;
        bool breaks;
    };
    const Ogre::Vector3 home = car->GetCarBody()->GetGlobalPosition();
    float lane = 0;
    for (const Case& c : {Case{80, 1e6f, false}, Case{300, 1e6f, false}, Case{300, 20, true}})
    {
        SCOPED_TRACE(std::to_string(c.speed) + " into " + std::to_string(c.health));
        // Each case on a lane of its own, the car standing at its start.
        VX::Physics::Body* body = car->GetCarBody();
        // The case before leaves the car elsewhere, perhaps turned and still moving, so position,
        // orientation and both velocities are set before it settles again.
        body->SetGlobalPosition(home + Ogre::Vector3(0, 0, lane));
        body->SetGlobalOrientation(Ogre::Quaternion::IDENTITY);
        body->SetLinearVelocity(Ogre::Vector3::ZERO);
        body->SetAngularVelocity(Ogre::Vector3::ZERO);
        Steps(10);
        const Ogre::Vector3 front = HullEdge(Ogre::Vector3::UNIT_X);
        CountingObject* o = PropAt(Ogre::Vector3(front.x + 30, 20, lane), c.health);
        // Props from earlier cases stay in the scene; 1000 units between lanes keeps them out of
        // the way.
        lane += 1000;
        const Ogre::Vector3 at = o->GetPhysicsBody()->GetGlobalPosition();
        Launch(Ogre::Vector3(c.speed, 0, 0));
        // Half a second. Even at 80 units a second free travel would be 40 units, well past the
        // gap of 10.
        Steps(15);
        EXPECT_GT(o->hits, 0) << "the car's push reached the prop";
        // The same speed of 300 appears with both healths, so it is the prop's health that decides
        // whether the car gets through.
        EXPECT_EQ(o->IsDestroyed(), c.breaks);
        if (c.breaks)
        {
            EXPECT_GT(body->GetGlobalPosition().x, front.x + 30) << "the car drove through";
            continue;
        }
        EXPECT_LT(o->GetPhysicsBody()->GetGlobalPosition().distance(at), 1e-3) << "the prop does not move";
        EXPECT_LT(body->GetLinearVelocity().x, 10) << "the car stopped at the prop";
        // The prop's centre less half its thickness is its near face, front.x + 10; the last 2
        // units are tolerance.
        EXPECT_LT(HullEdge(Ogre::Vector3::UNIT_X).x, front.x + 30 - 20 + 2) << "and did not pass into it";
        // Off it again: the car is not stuck to the prop.
        Launch(Ogre::Vector3(-150, 0, 0));
        Steps(10);
        // Started at -150; a car held by the contact would be near zero instead of still backing
        // away.
        EXPECT_LT(body->GetLinearVelocity().x, -50);
    }
}

TEST_F(CarInteractions, ARamProofObjectTakesNoDamage)
{
    const Ogre::Vector3 front = HullEdge(Ogre::Vector3::UNIT_X);
    CountingObject* o = BoxAt(Ogre::Vector3(front.x + 30, 20, 0), 100, 1);
    Launch(Ogre::Vector3(300, 0, 0));
    Steps(10);
    // Exactly 100, so not even a small part of the push may count. Apart from the health and the
    // ram flag, this is the box and speed of the test that does damage.
    EXPECT_FLOAT_EQ(o->GetHealth(), 100);
}

TEST_F(CarInteractions, ABreakingObjectLetsTheCarThroughWithOneImpulse)
{
    const Ogre::Vector3 front = HullEdge(Ogre::Vector3::UNIT_X);
    // With 1 health the first push breaks it, so the contact is judged against an object that
    // gives way.
    CountingObject* o = BoxAt(Ogre::Vector3(front.x + 30, 20, 0), 1);
    const Ogre::Vector3 objectStart = o->GetPhysicsBody()->GetGlobalPosition();
    Launch(Ogre::Vector3(300, 0, 0));
    bool sawImpulse = false;
    for (int i = 0; i < 10 && !o->IsDestroyed(); ++i)
    {
        // The step is written out here because Steps calls EndStep straight after Simulate, and
        // the pending impulse could no longer be read.
        const float dt = 1.0f / 30;
        clock.Advance(dt);
        scene->Simulate(dt);
        if (modify.HasPendingImpulse())
        {
            sawImpulse = true;
            EXPECT_EQ(modify.GetPendingActor(), car->GetCarBody());
            EXPECT_LT(modify.GetPendingImpulse().x, 0) << "it slows the car";
        }
        EXPECT_LE(modify.GetJudgedPairCount(), 1u) << "a pair is judged once per step";
        modify.EndStep();
        EXPECT_FALSE(modify.HasPendingImpulse());
        EXPECT_EQ(modify.GetJudgedPairCount(), 0u);
        car->UpdateFixedStep(dt);
    }
    EXPECT_TRUE(o->IsDestroyed());
    EXPECT_TRUE(sawImpulse);
    EXPECT_LT(o->GetPhysicsBody()->GetGlobalPosition().distance(objectStart), 5) << "the dropped contact did not push it";
    // More than half the launch speed is left: breaking the object slows the car but does not stop
    // it.
    EXPECT_GT(car->GetCarBody()->GetLinearVelocity().x, 150) << "the car kept going";
}

TEST_F(CarInteractions, PassengersBoardAsExpectedAndGetOutOneByOne)
{
    car->SetHeld(true);
    int32_t expected = 2;
    GetMessageDispatcher().SendTelegram(-1, car->GetID(), MSG_PASSENGERS_EXPECTED, &expected);
    // The first number is how many are still to come, the second the size of the group; boarding
    // lowers the first.
    EXPECT_EQ(car->GetPassengersExpected(), std::make_pair(2, 2));

    const Ogre::Vector3 side = HullEdge(Ogre::Vector3::UNIT_Z);
    // 5 units from the hull is close enough to board, while 45 is not, so the group stays
    // incomplete for now.
    auto* first = new CBaseCivilian(side.x, side.z + 5, 200);
    auto* far = new CBaseCivilian(side.x, side.z + 45, 200); // still running to the car
    car->PickUpPassengers();
    EXPECT_EQ(car->GetPassengersExpected().first, 1);
    EXPECT_EQ(car->GetPassengersAboard(), 0) << "counted when the group is complete";
    EXPECT_TRUE(car->IsHeld());
    EXPECT_TRUE(mission->received.empty());
    EXPECT_TRUE(first->GetStateMachine()->IsInState(0)) << "message 1 put it in the car";

    far->SetPosition(Ogre::Vector3(side.x - 20, 0, side.z + 5));
    // The civilian was moved by hand, so its entry in the cell space is refreshed before the car
    // looks for passengers again.
    world->GetCellSpace()->UpdateEntityCell(far);
    car->PickUpPassengers();
    // A second call with nobody left to board must not report the full group again.
    car->PickUpPassengers();
    EXPECT_EQ(car->GetPassengersAboard(), 2);
    EXPECT_EQ(mission->received, std::vector<int>{MSG_ALL_PASSENGERS_ABOARD}) << "exactly once";
    EXPECT_FALSE(car->IsHeld());
    ASSERT_EQ(car->GetPassengers().size(), 2u);

    // At the safe house: the second one is told 0.75 s after the first.
    car->SetHeld(true);
    first->SetDestination(0, 500); // a safe house off to one side
    GetMessageDispatcher().SendTelegram(-1, car->GetID(), MSG_UNLOAD_PASSENGERS);
    EXPECT_TRUE(car->GetPassengers().empty());
    EXPECT_FALSE(first->GetStateMachine()->IsInState(0)) << "the first at once";
    // Vector2D holds ground coordinates, so its y is the world's z.
    const Vector2D exit = car->GetNearestPassengerExit(0, 500);
    EXPECT_NEAR(first->GetPosition().x, exit.x, 1e-3) << "out through the exit nearer its way";
    EXPECT_NEAR(first->GetPosition().z, exit.y, 1e-3);
    EXPECT_TRUE(far->GetStateMachine()->IsInState(0));
    // Moving the clock delivers nothing by itself. At 0.74 s the telegram due at 0.75 s must still
    // wait, and 0.02 s more makes it due.
    clock.Advance(0.74);
    GetMessageDispatcher().DeliverDueTelegrams();
    EXPECT_TRUE(far->GetStateMachine()->IsInState(0));
    clock.Advance(0.02);
    GetMessageDispatcher().DeliverDueTelegrams();
    EXPECT_FALSE(far->GetStateMachine()->IsInState(0));

    // Each arrival reports back; the last releases the car.
    GetMessageDispatcher().SendTelegram(first->GetID(), car->GetID(), MSG_GET_OUT);
    EXPECT_EQ(car->GetPassengersAboard(), 1);
    EXPECT_TRUE(car->IsHeld());
    GetMessageDispatcher().SendTelegram(far->GetID(), car->GetID(), MSG_GET_OUT);
    EXPECT_EQ(car->GetPassengersAboard(), 0);
    EXPECT_FALSE(car->IsHeld());
    // The mission hears MSG_GET_OUT once, when the car is empty, and not for the first passenger.
    EXPECT_EQ(mission->received, (std::vector<int>{MSG_ALL_PASSENGERS_ABOARD, MSG_GET_OUT}));
}

TEST_F(CarInteractions, TheNearerExitWinsAndATieGivesTheFirst)
{
    const Ogre::Vector3 a = car->GetExitNode(10)->_getDerivedPosition();
    const Ogre::Vector3 b = car->GetExitNode(11)->_getDerivedPosition();
    // One unit beside the second exit, so that exit is clearly the nearer one.
    const Vector2D nearB = car->GetNearestPassengerExit(b.x + 1, b.z);
    EXPECT_NEAR(nearB.x, b.x, 1e-3);
    EXPECT_NEAR(nearB.y, b.z, 1e-3);
    // The midpoint is equally far from both exits, so the second has to be strictly nearer to
    // replace the first.
    const Vector2D mid = car->GetNearestPassengerExit((a.x + b.x) / 2, (a.z + b.z) / 2);
    EXPECT_NEAR(mid.x, a.x, 1e-3);
    EXPECT_NEAR(mid.y, a.z, 1e-3);
}

TEST_F(CarInteractions, AHideoutThatFallsCountsTheCarsPassengersAsSafe)
{
    // Gives world entities no body, so the hideouts below need no collision shapes. The setting is
    // static and is reset at the end of the test.
    CWorldEntity::SetPhysicsBodyFactory([](CWorldEntity&) { return nullptr; });
    WorldObjects& w = GetWorldObjects();
    // Of 3 civilians 1 is rescued and none eaten, which leaves 2. With 1 aboard somebody is still
    // outside, 2 - 1 = 1; with 2 aboard nobody is.
    w.civiliansToRescue = [] { return 3; };
    w.civiliansRescued = [] { return 1; };
    w.civiliansEaten = [] { return 0; };
    for (int aboard : {1, 2})
    {
        mission->received.clear();
        car->SetPassengersAboard(aboard);
        auto* h = new CHideOutHouse("cube.mesh", Ogre::Vector3::UNIT_SCALE, false, 3000, 0, Ogre::Quaternion::IDENTITY);
        h->SetMaxHealth(10);
        // Health below zero is set directly, and the next Update makes the hideout fall.
        h->SetHealth(-1);
        h->Update(0.1f);
        const bool nobodyLeft = aboard == 2;
        // One check for both cases: the mission must have exactly this one message when nobody is
        // left, and must not when somebody is.
        EXPECT_EQ(mission->received == std::vector<int>{MSG_HIDEOUT_FELL}, nobodyLeft) << aboard;
    }
    CWorldEntity::SetPhysicsBodyFactory({});
}
