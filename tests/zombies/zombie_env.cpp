/*
 * Runs the zombie tests' game world without a window. One Ogre root, built on first use and kept
 * for the whole process, supplies the scene manager. Each test then gets its own clock, physics
 * scene, world and car from SetUp. The world's outward calls go through hooks that write into the
 * fixture's counters and lists, and TearDown undoes the shared state before the next test starts.
 */
#include "zombie_env.h"

#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "Platform/Physics/PhysicsWorld.h"

#include "common/StaticBox.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace
{
struct HeadlessRoot
{
    HeadlessRoot()
    {
        // The log manager comes before the root, because Ogre::Root creates one of its own if none
        // exists. The last argument suppresses file output.
        logs.reset(new Ogre::LogManager);
        logs->createLog("zombies_test.log", true, false, true);
        root.reset(new Ogre::Root("", "", ""));
        // Keeps vertex and index buffers in plain memory, so meshes can exist without a render
        // system.
        buffers.reset(new Ogre::DefaultHardwareBufferManager);
        Ogre::MaterialManager::getSingleton().initialise();
        // Only the type files of the media: its scripts need a render system.
        const std::filesystem::path media =
            std::filesystem::temp_directory_path() / ("vx_zombies_media_" + std::to_string(getpid()));
        std::filesystem::create_directories(media / "Scripts");
        // The overload with an error code does not throw if the link cannot be made, for example
        // because it is already there.
        std::error_code ec;
        std::filesystem::create_directory_symlink(std::string(VX_MEDIA_DIR) + "/Scripts/Zombies",
                                                  media / "Scripts" / "Zombies", ec);
        mediaCopy = media;
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(media.string(), "FileSystem",
                                                                     Ogre::RGN_DEFAULT, true);
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(VX_TEST_DATA_DIR, "FileSystem",
                                                                     Ogre::RGN_DEFAULT, true);
        Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
        sceneManager = root->createSceneManager();
    }
    ~HeadlessRoot()
    {
        std::error_code ec;
        // Removes the link itself and does not follow it, so the real type files stay. This body
        // runs before the members are destroyed.
        std::filesystem::remove_all(mediaCopy, ec);
    }
    std::filesystem::path mediaCopy;
    // Members are destroyed in reverse order: buffers, then root, then the log manager that the
    // root still writes to.
    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    Ogre::SceneManager* sceneManager = nullptr;
};

HeadlessRoot& Root()
{
    static HeadlessRoot root;
    return root;
}

// The entity's ID makes the node name unique, since Ogre refuses two nodes of one name in a scene
// manager.
Ogre::SceneNode* NodeFor(CBaseEntity& e, double x, double z)
{
    return Root().sceneManager->getRootSceneNode()->createChildSceneNode(
        "Test_" + Ogre::StringConverter::toString(e.GetID()), Ogre::Vector3(float(x), 0, float(z)));
}
} // namespace

TestCar::TestCar() : CMovingEntity(400, Vector2D(1, 0), 1000, 10)
{
    SetEntityType(1);
    // Far from the origin, so the car is out of reach until a test calls Place.
    SetSceneNode(NodeFor(*this, 5000, 5000));
}

bool TestCar::HandleMessage(const Telegram& msg)
{
    // Copies the damage record, since the sender may keep it on its stack.
    if (msg.msg == MSG_DAMAGE && msg.extraInfo)
        hits.push_back(*static_cast<const DamageInfo*>(msg.extraInfo));
    return true;
}

void TestCar::Place(double x, double z) { SetPosition(Ogre::Vector3(float(x), 0, float(z))); }

TestTarget::TestTarget(double x, double z, int type) : CMovingEntity(0, Vector2D(1, 0), 1, 1)
{
    SetEntityType(type);
    SetSceneNode(NodeFor(*this, x, z));
    if (gGameWorld)
        gGameWorld->GetCellSpace()->AddEntity(this);
}

bool TestTarget::HandleMessage(const Telegram& msg)
{
    messages.push_back(msg.msg);
    if (msg.msg == MSG_DAMAGE && msg.extraInfo)
        hits.push_back(*static_cast<const DamageInfo*>(msg.extraInfo));
    return true;
}

Ogre::SceneManager* ZombieWorldTest::SceneManager() { return Root().sceneManager; }

void ZombieWorldTest::SetUp()
{
    // A fixed seed makes std::rand draws repeat from run to run.
    std::srand(7);
    clock.now = 100.0;
    clock.Install();
    Root();
    physics = VX::CreateMainPhysicsScene(nullptr, nullptr);
    world = std::make_unique<CGameWorld>(physics, SceneManager());
    car = new TestCar();

    ZombieWorldHooks& h = GetZombieWorldHooks();
    h = ZombieWorldHooks();
    // Reads the member on each call, so a test swaps the car by assigning to it.
    h.playerCar = [this]() -> CMovingEntity* { return car; };
    h.cameraSees = [this](const Ogre::Vector3&, float) { return cameraSees; };
    h.registerKill = [this](int combo, int type, int points) { kills.push_back({combo, type, points}); };
    h.addMissionKill = [this](int type) { missionKills.push_back(type); };
    h.playSound = [this](const std::string& name, int, bool, int) { sounds.push_back(name); };
    h.spawnBloodEffect = [this](const Ogre::Vector3&, const Ogre::Vector3&) { ++bloodEffects; };
    h.addBloodDecal = [this](const Ogre::Vector3&, const Ogre::Vector3&) { ++decals; };
    h.spawnCarHitEffect = [this](const Ogre::Vector3&) { ++carHitEffects; };
    h.spawnEffect = [this](int id, const Ogre::Vector3&, const Ogre::Vector3&) { effects.push_back(id); };
}

// The world goes before the physics scene it was built on. The hooks capture this fixture and the
// installed clock is its member, so both must be detached before the fixture dies.
void ZombieWorldTest::TearDown()
{
    world->Destroy();
    world.reset();
    GetMessageDispatcher().Clear();
    GetZombieWorldHooks() = ZombieWorldHooks();
    GetGameWorldFactories() = GameWorldFactories();
    VX::DestroyPhysicsWorld();
    VX::SetClock(nullptr);
}

VX::Physics::SceneGeometry* ZombieWorldTest::Wall(const Ogre::Vector3& centre, const Ogre::Vector3& size, int group)
{
    return VX::Test::StaticBox(*physics, centre, size, group);
}

void ZombieWorldTest::Advance(double seconds)
{
    // The clock moves first, so telegrams that fall due within the interval are delivered in this
    // call.
    clock.Advance(seconds);
    GetMessageDispatcher().DeliverDueTelegrams();
}
