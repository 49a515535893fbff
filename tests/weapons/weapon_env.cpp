/*
 * Builds and clears away the small level in which the weapon tests run, and drives it frame by
 * frame. One engine lives as long as the process, while the physics scene, the global vehicle and
 * weapon worlds and the player are set up anew for each test. The worlds' callbacks write effects,
 * sounds and decals into the fixture's lists, which the tests then count. Time moves only through
 * Frame, which HoldFire and Fly repeat, so a test decides exactly how many steps happen. A car has
 * to be spawned before fire is held, and teardown must undo the global state before the fixture
 * goes.
 */
#include "weapon_env.h"

#include "GameEngine/Application/MeshSkeletalPathFixer.h"
#include "GameEngine/Effects/Skidmark.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Vehicle/CarTables.h"
#include "GameEngine/Vehicle/Projectiles.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"
#include "GameEngine/Vehicle/WeaponWorld.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Shape.h"

#include "common/CarTestEngine.h"
#include "common/StaticBox.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// One engine for the whole run: OGRE allows a single root per process.
struct Engine
{
    // A static inside the function is built on the first call, not at program start, and is
    // destroyed when the process exits.
    static VX::Test::CarTestEngine& Get()
    {
        static VX::Test::CarTestEngine e("weapons");
        return e;
    }
};

Ogre::SceneNode* NodeAt(double x, double z)
{
    return Engine::Get().sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(float(x), 0, float(z)));
}
} // namespace

TestTarget::TestTarget(CCellSpace& cells, double x, double z, int type) : CMovingEntity(0, Vector2D(1, 0), 1, 1)
{
    SetEntityType(type);
    SetSceneNode(NodeAt(x, z));
    cells.AddEntity(this);
}

bool TestTarget::HandleMessage(const Telegram& msg)
{
    if (msg.msg == MSG_DAMAGE && msg.extraInfo)
    {
        // The damage is copied, so a test can read it after the sender is gone. Both lists grow
        // together: senders[i] belongs to hits[i].
        hits.push_back(*static_cast<const DamageInfo*>(msg.extraInfo));
        senders.push_back(msg.sender);
    }
    return true;
}

Ogre::SceneManager* WeaponTest::SceneManager() { return Engine::Get().sm; }

void WeaponTest::SetUp()
{
    // A fixed seed gives every test the same sequence from std::rand.
    std::srand(11);
    // Called for its effect only: the engine must exist before the worlds point to its scene
    // manager and the player's arsenal reads its files.
    SceneManager();
    clock.now = 100.0;
    clock.Install();
    scene = VX::CreatePhysicsScene(nullptr, nullptr, nullptr);
    auto* plane = new VX::Physics::PlaneGeometry(0.0f, Ogre::Vector3::UNIT_Y);
    plane->SetGroup(VX::CG_Ground);
    VX::Physics::RigidBodyDescription d;
    d.actorGroup = VX::CG_Ground;
    scene->CreateSceneGeometry(plane, Ogre::Matrix4::IDENTITY, d);

    VehicleWorld& v = GetVehicleWorld();
    // Assigning a fresh value drops every pointer and callback of the previous test before the
    // needed ones are set.
    v = VehicleWorld();
    v.sceneManager = SceneManager();
    v.physicsScene = scene;
    v.cellSpace = &cells;
    v.stopWeaponLoopSound = [this] { sounds.push_back("-loop"); };

    WeaponWorld& w = GetWeaponWorld();
    w = WeaponWorld();
    w.spawnEffect = [this](int effect, Ogre::SceneNode*, double, double) { effects.push_back(effect); };
    // The effect is recorded but no particle system is made, so the caller receives null.
    w.attachEffect = [this](int effect, Ogre::SceneNode*) -> Ogre::ParticleSystem* {
        effects.push_back(effect);
        return nullptr;
    };
    w.addExplosionDecal = [this](double x, double z) { decals.emplace_back(float(x), 0.0f, float(z)); };
    w.playSound = [this](const std::string& name, int, bool, int) { sounds.push_back(name); };
    w.updateWeaponLoopSound = [this] { sounds.push_back("+loop"); };
    w.stopWeaponLoopSound = [this] { sounds.push_back("-loop"); };
    w.fireJustPressed = [this] { return fireJustPressed; };

    effects.clear();
    sounds.clear();
    decals.clear();
    fireJustPressed = false;
    // A new profile, whose arsenal reads the weapon files now that the
    // resources exist.
    player.Reset();
}

// Goes roughly in reverse of the setup: the player lets go first, then the entities are deleted,
// and the physics world is destroyed last, after everything that may use it. The two global worlds
// are reset because their callbacks capture this fixture, which does not outlive the test.
void WeaponTest::TearDown()
{
    player.Release();
    GetEntityManager().DeleteAllEntities();
    GetMessageDispatcher().Clear();
    GetVehicleWorld() = VehicleWorld();
    GetWeaponWorld() = WeaponWorld();
    VX::DestroyPhysicsWorld();
    // The installed clock is a member of the fixture, so it must not stay in use after the test.
    VX::SetClock({});
}

// Runs on the same fixture object, so cars, targets and projectiles obtained earlier are invalid
// afterwards, and the recorders start empty.
void WeaponTest::Restart()
{
    TearDown();
    SetUp();
}

CVehicle* WeaponTest::SpawnCar(int weaponLevel)
{
    // The levels are set before the car is spawned, so that it is built with them.
    for (int kind = kUpgradeMachineGun; kind <= kUpgradeTurbo; ++kind)
        player.upgradeLevels->SetWeaponLevel(kind, weaponLevel);
    player.SpawnCar(Ogre::Vector3::ZERO, Ogre::Quaternion::IDENTITY);
    // Nothing is rendered here, so the node tree is updated by hand. Otherwise the mounts' derived
    // positions could be out of date when a test reads them.
    SceneManager()->getRootSceneNode()->_update(true, false);
    return player.car;
}

TestTarget* WeaponTest::Target(double x, double z, int type) { return new TestTarget(cells, x, z, type); }

VX::Physics::SceneGeometry* WeaponTest::Wall(const Ogre::Vector3& centre, const Ogre::Vector3& size, int group)
{
    return VX::Test::StaticBox(*scene, centre, size, group);
}

// Returns a snapshot of the entities that are projectiles, leaving out cars and targets. The
// pointers are good only until the next clean-up.
std::vector<CProjectile*> WeaponTest::Projectiles() const
{
    std::vector<CProjectile*> found;
    for (const auto& e : GetEntityManager().GetEntities())
        if (auto* p = dynamic_cast<CProjectile*>(e.second))
            found.push_back(p);
    return found;
}

void WeaponTest::Frame(double dt, bool fire)
{
    clock.Advance(dt);
    if (fire)
        player.arsenal->FireCurrentWeapon();
    // The list is taken after firing, so a new projectile already moves in the frame that made it:
    // a bullet at 2400 units per second goes 40 units in its first 1/60 s.
    for (CProjectile* p : Projectiles())
        p->Update(float(dt));
    GetEntityManager().CleanUp();
}

void WeaponTest::HoldFire(double seconds, double dt)
{
    // The small margin keeps rounding from adding a frame: 0.05 s at 1/60 s gives three frames,
    // even if the sum of the steps ends slightly below 0.05. A duration that is no multiple of the
    // step is rounded up.
    for (double t = 0; t < seconds - 1e-9; t += dt)
        Frame(dt, true);
}

void WeaponTest::Fly(double seconds, double dt)
{
    for (double t = 0; t < seconds - 1e-9; t += dt)
        Frame(dt, false);
}

// Counts from the last SetUp or Restart, not from the last call.
int WeaponTest::Count(int effect) const { return int(std::count(effects.begin(), effects.end(), effect)); }

int WeaponTest::Count(const std::string& sound) const { return int(std::count(sounds.begin(), sounds.end(), sound)); }
