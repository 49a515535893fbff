/*
 * Drives pickups, rescue points, civilians, breakable scenery, a hideout and the pooled effects
 * through their real classes, with flat planes made in memory in place of most meshes. One Ogre
 * engine serves the whole run, while the fixture gives each of its tests a new physics scene,
 * effects manager and car. These are published through the global WorldObjects table, whose
 * callbacks lead back to fixture fields, so a test steers the objects by setting a field and reads
 * the outcome from another. Time moves only when a test advances the manual clock; due messages
 * are delivered after that and before the objects update. Entities and messages live in global
 * managers, so teardown has to empty them.
 */
#include "GameEngine/Effects/EffectsManager.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/Environment/DestroyableObject.h"
#include "GameEngine/Environment/HideOutHouse.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/World/Civilian.h"
#include "GameEngine/World/SteeringBehavior.h"
#include "GameEngine/World/TriggerPickups.h"
#include "GameEngine/World/TriggerRescue.h"
#include "GameEngine/World/WorldObjects.h"
#include "GameEngine/World/WorldObjectsWiring.h"
#include "GameEngine/Environment/WorldParticle.h"
#include "GameEngine/World/GameWorld.h"
#include "SceneLoader/PickupProperties.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"

#include <Ogre.h>
#include <OgreBillboardParticleRenderer.h>
#include <OgreFileSystem.h>
#include <OgreScriptCompiler.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace
{
// Each name becomes a plane of 100 by 100 units in the Engine constructor. An object under test
// that loads a mesh by a new name needs that name added here.
const char* const kMeshes[] = {"Meshes/Pickups/vx_pickup_repair.mesh", "Meshes/Pickups/vx_pickup_turbo.mesh",
                               "Meshes/Pickups/vx_pickup_money_big.mesh", "Meshes/Misc/marker_arrow_inactive.mesh",
                               "Meshes/Misc/marker_arrow_active.mesh", "Meshes/Misc/marker_base_inactive.mesh",
                               "Meshes/Misc/marker_base_active.mesh", "Meshes/Survivors/survivor_normal_male.mesh",
                               "cube.mesh", "house.mesh"};

// One engine root for the run; meshes and particle templates of the game's
// names made in memory.
struct Engine
{
    // The order matters. The log manager comes before Root, which would otherwise create its own,
    // and the log is opened with file output suppressed. The buffer manager must exist before the
    // first createPlane, because building a mesh allocates vertex buffers; the default one keeps
    // them in ordinary memory, so no graphics device is needed.
    Engine()
    {
        log = new Ogre::LogManager();
        log->createLog("test_worldobjects.log", true, false, true);
        root = new Ogre::Root("", "", "");
        root->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/Plugin_ParticleFX");
        // Root::initialise registers the billboard renderer in the game.
        Ogre::ParticleSystemManager::getSingleton().addRendererFactory(new Ogre::BillboardParticleRendererFactory());
        new Ogre::DefaultHardwareBufferManager();
        Ogre::MaterialManager::getSingleton().initialise();
        // Ogre's singletons assert when a second instance is made, hence the check.
        if (!Ogre::ControllerManager::getSingletonPtr())
            new Ogre::ControllerManager();
        sm = root->createSceneManager();
        Ogre::Plane plane(Ogre::Vector3::UNIT_Y, 0);
        for (const char* m : kMeshes)
            Ogre::MeshManager::getSingleton().createPlane(m, Ogre::RGN_DEFAULT, plane, 100, 100, 1, 1, true, 1, 1, 1, Ogre::Vector3::UNIT_Z);
        for (int k = 1; k <= 9; ++k)
            Ogre::MeshManager::getSingleton().createPlane(
                "Meshes/Props/Decals/decal_blood_splat_" + std::to_string(k) + ".mesh", Ogre::RGN_DEFAULT, plane, 10, 10, 1, 1, true, 1, 1, 1, Ogre::Vector3::UNIT_Z);
        // The zero belongs to the literal, giving decal_burn01 to decal_burn07. A tenth mesh would
        // come out as decal_burn010.
        for (int k = 1; k <= 7; ++k)
            Ogre::MeshManager::getSingleton().createPlane(
                "Meshes/Props/Decals/decal_burn0" + std::to_string(k) + ".mesh", Ogre::RGN_DEFAULT, plane, 10, 10, 1, 1, true, 1, 1, 1, Ogre::Vector3::UNIT_Z);
        // These templates are empty: the names resolve, but there are no emitters. The script test
        // further down relies on telling them apart from the parsed ones by that.
        for (int id = 0; id < CEffectsManager::kEffectCount; ++id)
            Ogre::ParticleSystemManager::getSingleton().createTemplate(CEffectsManager::GetPoolSpec(id).templateName,
                                                                      Ogre::RGN_DEFAULT);
        for (const char* t : {"talvor/pickup_repair", "talvor/pickup_money_big", "talvor/pickup_weapon_turbo", "fx"})
            Ogre::ParticleSystemManager::getSingleton().createTemplate(t, Ogre::RGN_DEFAULT);
    }
    static Engine& Get()
    {
        // Built on the first call and kept until the process ends. Building it twice would fail,
        // since the mesh and template names are already taken in Ogre's managers.
        static Engine* e = new Engine();
        return *e;
    }
    Ogre::LogManager* log;
    Ogre::Root* root;
    Ogre::SceneManager* sm;
};

// Plays the player's car: it keeps the kind of each message it gets, in order, so a test can check
// what the world told it.
class FakeCar : public CWorldEntity
{
public:
    explicit FakeCar(Ogre::SceneManager* sm)
    {
        SetEntityType(1);
        SetSceneNode(sm->getRootSceneNode()->createChildSceneNode());
        SetMaxHealth(100);
        SetHealth(100);
    }
    bool HandleMessage(const Telegram& msg) override
    {
        received.push_back(msg.msg);
        // extraInfo is a bare pointer owned by the sender, so the number is copied out while the
        // message is being handled.
        if (msg.msg == MSG_PASSENGERS_EXPECTED)
            expected = *static_cast<int*>(msg.extraInfo);
        return true;
    }
    std::vector<int> received;
    // Stays -1 until a rescue point announces passengers, so -1 means that no rescue has begun.
    int expected = -1;
};

class WorldObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sm = Engine::Get().sm;
        clock.Install();
        scene = VX::CreatePhysicsScene(&world, nullptr, nullptr);
        ASSERT_NE(scene, nullptr);
        WorldObjects& w = GetWorldObjects();
        // Clears what an earlier test put in the global table, such as a mission number or a spawn
        // callback, before this fixture fills in its own.
        w = WorldObjects();
        w.sceneManager = sm;
        w.physicsScene = scene;
        w.cellSpace = &cells;
        // The callbacks read the fields when they are called, so a test may change seats or aboard
        // after SetUp.
        w.carSeats = [this](CWorldEntity&) { return seats; };
        w.carPassengersAboard = [this](CWorldEntity&) { return aboard; };
        w.setCarHeld = [this](CWorldEntity&, bool h) { held = h; };
        w.addPoints = [this](int p) { points += p; };
        effects = new CEffectsManager(sm, false);
        SetEffectsManager(effects);
        car = new FakeCar(sm);
        w.playerCar = car;
    }
    void TearDown() override
    {
        // Pending messages go first, as they refer to entities about to be deleted. Entities go
        // next, while the effects manager and the physics scene still exist for their destructors.
        // The global effects pointer is cleared before its object is deleted, and the clock is
        // uninstalled last because it is a member of this fixture.
        GetMessageDispatcher().Clear();
        GetEntityManager().DeleteAllEntities();
        // SetUp may stop early at its assertion on the scene, and then there is no effects manager
        // to clear.
        if (effects)
        {
            effects->ClearDecals();
            effects->Clear();
        }
        SetEffectsManager(nullptr);
        delete effects;
        GetWorldObjects() = WorldObjects();
        VX::DestroyPhysicsWorld();
        VX::SetClock({});
    }
    // A frame: due messages, then the trigger's update and the car offered.
    void Frame(CTrigger& t, float dt = 0.1f)
    {
        // Advancing first lets a message that falls due within this step act before the update.
        // The car is offered whatever its distance; the distance check belongs to
        // NotifyTriggersNearVehicle.
        clock.Advance(dt);
        GetMessageDispatcher().DeliverDueTelegrams();
        t.Update(dt);
        t.OnVehicleNear(car);
    }

    Ogre::SceneManager* sm = nullptr;
    VX::ManualClock clock;
    VX::Physics::World* world = nullptr;
    VX::Physics::Scene* scene = nullptr;
    CCellSpace cells;
    CEffectsManager* effects = nullptr;
    FakeCar* car = nullptr;
    int seats = 3, aboard = 0, points = 0;
    bool held = false;
};

// ---------------------------------------------------------------- effects

TEST_F(WorldObjectsTest, PoolRingReusesItsFirstSystemForTheSixthRequest)
{
    ParticlePool* pool = effects->GetPool(8);
    ASSERT_EQ(pool->GetSize(), 5u);
    Ogre::SceneNode* target = sm->getRootSceneNode()->createChildSceneNode();
    // Five requests use up slots 0 to 4, each taking the next one. Without a target the system
    // stays on its own node, and that node is moved: request 1 ends at x = 10, with a height of 3
    // added to the zero offset.
    for (int i = 0; i < 5; ++i)
        effects->SpawnEffect(8, nullptr, Ogre::Vector3::ZERO, 10.0 * i, 0);
    EXPECT_EQ(pool->GetSystem(0)->getParentSceneNode(), pool->GetNode(0));
    EXPECT_EQ(pool->GetNode(1)->getPosition(), Ogre::Vector3(10, 3, 0));
    // The sixth request wraps round to slot 0. Its system is taken off its own node and hung on
    // the target, and the next index becomes 1.
    effects->SpawnEffect(8, target, Ogre::Vector3::ZERO, 0, 0);
    EXPECT_EQ(pool->GetSystem(0)->getParentSceneNode(), target);
    EXPECT_EQ(pool->GetNextIndex(), 1u);
    EXPECT_EQ(pool->GetSystem(0)->getName(), "talvor/zombiedeath_10");
    EXPECT_THROW(effects->SpawnEffect(45, nullptr, Ogre::Vector3::ZERO, 0, 0), Ogre::Exception);
}

TEST_F(WorldObjectsTest, DecalsAndOneOffsAreBoundedAndNamedInOneSequence)
{
    effects->AddBloodDecal(Ogre::Vector3::ZERO, 1, 2);
    effects->CreateParticle("fx", 0, 0);
    EXPECT_EQ(effects->GetDecalNames().front(), "DecalBlood_0");
    EXPECT_EQ(effects->GetOneOffNames().front(), "Particle_1");
    // Blood took number 0 and the particle 1, so these explosions are 2 to 251. That makes 251
    // decals against a limit of 250, and the oldest, the blood decal, is dropped.
    for (int i = 0; i < 250; ++i)
        effects->AddExplosionDecal(0, 0);
    EXPECT_EQ(effects->GetDecalCount(), 250u);
    EXPECT_EQ(effects->GetDecalNames().front(), "DecalExplosion_2");
    // Numbers 252 to 351. With Particle_1 there would be 101 one-offs, so that one is dropped and
    // the list starts at 252.
    for (int i = 0; i < 100; ++i)
        effects->CreateParticle("fx", 0, 0);
    EXPECT_EQ(effects->GetOneOffCount(), 100u);
    EXPECT_EQ(effects->GetOneOffNames().front(), "Particle_252");
    // Clearing removes the decals but does not restart the numbering, so a new name cannot clash
    // with a one-off still alive: the next number is 352.
    effects->ClearDecals();
    effects->AddBloodDecal(Ogre::Vector3::ZERO, 0, 0);
    EXPECT_EQ(effects->GetDecalNames().front(), "DecalBlood_352");
}

TEST(WorldEffectsScript, DefinesEveryPooledAndPickupTemplateWithEmitters)
{
    Engine::Get();
    std::ifstream in(std::string(VX_MEDIA_DIR) + "/Particles/WorldEffects.particle");
    ASSERT_TRUE(in.good());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The stream reads straight from text and does not free it, so text has to outlive the
    // parsing.
    Ogre::DataStreamPtr file = std::make_shared<Ogre::MemoryDataStream>("WorldEffects.particle", &text[0],
                                                                        text.size(), false, true);
    auto& psm = Ogre::ParticleSystemManager::getSingleton();
    // The Engine's empty templates have to go first. Left in place they would hold the very names
    // that the script defines.
    for (int id = 0; id < CEffectsManager::kEffectCount; ++id)
        psm.removeTemplate(CEffectsManager::GetPoolSpec(id).templateName);
    psm.removeTemplate("talvor/pickup_repair");
    psm.removeTemplate("talvor/pickup_money_big");
    psm.removeTemplate("talvor/pickup_weapon_turbo");
    Ogre::ScriptCompilerManager::getSingleton().parseScript(file, Ogre::RGN_DEFAULT);
    std::vector<std::string> names;
    for (int id = 0; id < CEffectsManager::kEffectCount; ++id)
        names.push_back(CEffectsManager::GetPoolSpec(id).templateName);
    for (const char* n : MoneyPickupParticles)
        names.push_back(n);
    // 0 is what ParseWeaponPickupName gives for an unknown name, so the particle of that fallback
    // is checked too.
    for (int w : {12, 13, 14, 15, 17, 0})
        names.push_back(CTriggerWeaponGiver::ParticleOf(w));
    names.push_back("talvor/pickup_repair");
    names.push_back("talvor/pickup_weapon_turbo");
    for (const std::string& n : names)
    {
        Ogre::ParticleSystem* t = psm.getTemplate(n);
        ASSERT_NE(t, nullptr) << n;
        // An empty template would count 0 here, so a name the script defines without an emitter
        // fails as well.
        EXPECT_EQ(t->getNumEmitters(), 1) << n;
    }
}

TEST(WorldObjectContent, SurvivorWalksIdlesAndWavesAndMarkersAnimate)
{
    Engine::Get();
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // The engine outlives a single pass over the tests, so on a repeated run the group is already
    // there and must not be filled twice. A group of its own keeps these real meshes apart from
    // the in-memory ones.
    if (!groups.resourceGroupExists("WorldObjectContent"))
    {
        groups.addResourceLocation(std::string(VX_CONTENT_DIR) + "/Meshes/Survivors", "FileSystem",
                                   "WorldObjectContent");
        groups.addResourceLocation(std::string(VX_CONTENT_DIR) + "/Meshes/Misc", "FileSystem", "WorldObjectContent");
        groups.initialiseResourceGroup("WorldObjectContent");
    }
    Ogre::MeshPtr survivor = Ogre::MeshManager::getSingleton().load("survivor_normal_male.mesh", "WorldObjectContent");
    ASSERT_TRUE(survivor->hasSkeleton());
    // Animations are looked up by name, so renaming one in the exported mesh fails here.
    for (const char* a : {"walk", "idle", "wave"})
        EXPECT_TRUE(survivor->getSkeleton()->hasAnimation(a)) << a;
    for (const char* m : {"marker_arrow_active.mesh", "marker_base_inactive.mesh"})
    {
        Ogre::MeshPtr marker = Ogre::MeshManager::getSingleton().load(m, "WorldObjectContent");
        ASSERT_TRUE(marker->hasSkeleton()) << m;
        EXPECT_TRUE(marker->getSkeleton()->hasAnimation("arrow")) << m;
    }
}

// ---------------------------------------------------------------- pickups

TEST_F(WorldObjectsTest, OnlyTheCarsActorEntersAndLeaves)
{
    auto* pickup = new CTriggerHealthGiver(0, 0);
    VX::Physics::RigidBodyDescription d;
    VX::Physics::Body* body = scene->CreateBody(Ogre::Vector3(0, 5, 0), new VX::Physics::Sphere(10),
                                                Ogre::Quaternion::IDENTITY, d);
    // Group 3 is ignored and group 6 counts as the car. A trigger that accepted any body would
    // already report the vehicle inside at this point.
    body->SetActorGroup(3);
    pickup->onTrigger(nullptr, body, VX::Physics::TE_Enter);
    EXPECT_FALSE(pickup->IsVehicleInside());
    body->SetActorGroup(6);
    pickup->onTrigger(nullptr, body, VX::Physics::TE_Enter);
    EXPECT_TRUE(pickup->IsVehicleInside());
    pickup->onTrigger(nullptr, body, VX::Physics::TE_Stay);
    EXPECT_TRUE(pickup->IsVehicleInside());
    pickup->onTrigger(nullptr, body, VX::Physics::TE_Leave);
    EXPECT_FALSE(pickup->IsVehicleInside());
}

TEST_F(WorldObjectsTest, RepairPickupHealsClampedThenRespawns)
{
    struct Case
    {
        float before, after;
    };
    // With 50 to give, 30 becomes 80, while 90 would become 140 and is held at the maximum of 100.
    for (Case c : {Case{30, 80}, Case{90, 100}})
    {
        auto* pickup = new CTriggerHealthGiver(0, 0);
        pickup->SetAmount(50);
        pickup->SetVehicleInside(true);
        car->SetHealth(c.before);
        pickup->OnVehicleNear(car);
        EXPECT_FLOAT_EQ(car->GetHealth(), c.after);
        EXPECT_FALSE(pickup->IsActive());
        car->SetHealth(10);
        // At 4.9 s the pickup is still hidden, and the 0.2 s further down bring it to 5.1 s, so
        // the respawn has to fall between the two.
        Frame(*pickup, 4.9f);
        EXPECT_FLOAT_EQ(car->GetHealth(), 10) << "hidden pickups give nothing";
        // Frame offers the car right after the update. With the car still inside, the pickup would
        // be taken again in the same frame it returned, and the check for active would fail.
        pickup->SetVehicleInside(false);
        Frame(*pickup, 0.2f);
        EXPECT_TRUE(pickup->IsActive());
        pickup->SetVehicleInside(true);
        pickup->OnVehicleNear(car);
        EXPECT_FLOAT_EQ(car->GetHealth(), 60);
    }
    // Two pickups, each taken twice, leave four one-off effects.
    EXPECT_EQ(effects->GetOneOffNames().size(), 4u);
}

TEST_F(WorldObjectsTest, MoneyIsTakenForGoodAndListedTriggersNearTheCarOnly)
{
    auto* money = new CTriggerMoneyGiver("big", 0, 0);
    money->SetAmount(250);
    // The car stands at the origin, so this pickup is 201 units off. It is marked as entered,
    // which leaves distance as the only reason for it not to heal.
    auto* far = new CTriggerHealthGiver(201, 0);
    far->SetVehicleInside(true);
    far->SetAmount(100);
    car->SetHealth(50);
    money->SetVehicleInside(true);
    TriggerList list{money, far};
    NotifyTriggersNearVehicle(list, car);
    EXPECT_EQ(points, 250);
    EXPECT_FLOAT_EQ(car->GetHealth(), 50) << "201 units away: not offered";
    // The money is still in the list, but it has been taken, so a second pass pays nothing.
    NotifyTriggersNearVehicle(list, car);
    EXPECT_EQ(points, 250);
    // The id is saved now because the pointer is dead after CleanUp. UpdateTriggers takes the
    // entry off the list; the entity itself goes only with the clean-up.
    const int id = money->GetID();
    UpdateTriggers(list, 0.1f);
    EXPECT_EQ(list.size(), 1u);
    GetEntityManager().CleanUp();
    EXPECT_EQ(GetEntityManager().GetEntityById(id), nullptr);
    // Unknown names fall back rather than fail: the cube for a size, 0 for a weapon.
    EXPECT_EQ(CTriggerMoneyGiver::MeshOf("huge"), std::string("cube.mesh"));
    EXPECT_EQ(ParseWeaponPickupName("flameThrower"), 14);
    EXPECT_EQ(ParseWeaponPickupName("laser"), 0);
}

// ---------------------------------------------------------------- rescue

class RescueTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        // The two ends are linked both ways: the rescue point holds the house by pointer, and the
        // house holds the rescue point by id. The link back is what lets a delivery set the rescue
        // point waiting again.
        house = new CTriggerSafeHouse(3000, 0, Ogre::Quaternion::IDENTITY);
        house->SetGatheringPoint(3100, 0);
        rescue = new CTriggerRescue(5, 0, 0);
        rescue->SetSafeHouse(house);
        rescue->SetSpawnPoint(50, 50);
        house->GetRescueTriggerIds().push_back(rescue->GetID());
        // Takes the place of the game's civilian factory and notes the time of each call. The
        // rescue point passes in the destination, and the civilian carries the trigger's id so
        // that its delivery is counted there.
        GetWorldObjects().spawnCivilian = [this](CTriggerRescue&, double, double, double dx, double dz) {
            spawnTimes.push_back(clock.now);
            auto* c = new CBaseCivilian(50, 50, 200);
            c->SetDestination(dx, dz);
            c->SetRescueTriggerId(rescue->GetID());
            civilians.push_back(c);
            return c;
        };
    }
    CTriggerSafeHouse* house = nullptr;
    CTriggerRescue* rescue = nullptr;
    std::vector<double> spawnTimes;
    std::vector<CBaseCivilian*> civilians;
};

TEST_F(RescueTest, CarMustStandInsideTwoSecondsThenCiviliansComeOutEveryThreeQuarters)
{
    seats = 3;
    aboard = 1;
    Frame(*rescue); // near, outside: the 2 s start now
    rescue->SetVehicleInside(true);
    const double entered = clock.now;
    // The limit of 5 s ends the loop if the rescue never starts; the assertion after it then fails
    // instead of the run hanging.
    while (spawnTimes.empty() && clock.now < entered + 5)
        Frame(*rescue);
    ASSERT_EQ(car->expected, 2) << "two free seats";
    // The wait is 2 s, but it is seen only in steps of 0.1 s, so the check allows for about a
    // frame either way.
    EXPECT_GE(clock.now - entered, 1.9);
    EXPECT_LE(clock.now - entered, 2.2);
    EXPECT_TRUE(held);
    EXPECT_FALSE(rescue->IsWaiting());
    EXPECT_TRUE(house->IsActive());
    for (int i = 0; i < 10; ++i)
        Frame(*rescue);
    ASSERT_EQ(spawnTimes.size(), 2u);
    // A message due after 0.75 s is delivered on the first frame at or past that time, which may
    // be up to 0.1 s late. The tolerance is that one frame plus rounding.
    EXPECT_NEAR(spawnTimes[1] - spawnTimes[0], 0.75, 0.11);
    EXPECT_EQ(rescue->GetSpawned(), 2);
}

TEST_F(RescueTest, TheDialoguePictureIsTheObjectivesOwnOrTheFirstOrNone)
{
    struct Case { std::vector<std::string> loaded; std::string shown; };
    // Mission 4 with objective 2 asks for dialogue_4_2. If that is not loaded the choice falls to
    // dialogue_1_1, and with neither loaded the name is empty.
    const Case cases[] = {
        {{"HUD/dialogue_4_2", "HUD/dialogue_1_1"}, "HUD/dialogue_4_2"},
        {{"HUD/dialogue_1_1"}, "HUD/dialogue_1_1"},
        {{}, ""}, // nothing to show rather than a material the HUD cannot find
    };
    GetWorldObjects().missionNumber = 4;
    rescue->SetObjective(2, 10);
    auto& materials = Ogre::MaterialManager::getSingleton();
    for (const Case& c : cases)
    {
        for (const std::string& m : c.loaded)
            materials.create(m, Ogre::RGN_DEFAULT);
        EXPECT_EQ(rescue->DialogueMaterial(), c.shown) << c.loaded.size();
        // The material manager is shared by the whole run, so a material left here would change
        // the next case.
        for (const std::string& m : c.loaded)
            materials.remove(m, Ogre::RGN_DEFAULT);
    }
}

TEST_F(RescueTest, NoRescueWithAZombieNearbyOrAWreckedCarOrDrivingThrough)
{
    CWorldEntity* zombie = new CWorldEntity();
    zombie->SetEntityType(4);
    zombie->SetSceneNode(sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(450, 0, 0)));
    // The zombie is 450 units from the rescue point and is entered in the cell space that the
    // fixture published.
    cells.AddEntity(zombie);
    rescue->SetVehicleInside(true);
    // 40 frames are 4 s, twice the wait a rescue needs, so only the zombie can be holding it back.
    for (int i = 0; i < 40; ++i)
        Frame(*rescue);
    EXPECT_FALSE(rescue->IsActive());
    EXPECT_TRUE(spawnTimes.empty());
    GetEntityManager().MarkForCleanUp(zombie->GetID());
    GetEntityManager().CleanUp();
    car->SetHealth(0);
    for (int i = 0; i < 40; ++i)
        Frame(*rescue);
    // With the zombie gone the point is active again, yet a car without health still gets no
    // passengers.
    EXPECT_TRUE(rescue->IsActive());
    EXPECT_EQ(car->expected, -1);
    car->SetHealth(100);
    for (int i = 0; i < 40; ++i)
    {
        // The car is outside on frames 0, 10, 20 and 30, so it never stays in for more than nine
        // frames, 0.9 s. Each exit has to restart the 2 s; if the stays were added up, the rescue
        // would begin.
        rescue->SetVehicleInside(i % 10 != 0); // out of the volume every second
        Frame(*rescue);
    }
    EXPECT_EQ(car->expected, -1);
}

TEST_F(RescueTest, BoardingDeliveryAndArrivalMessages)
{
    rescue->SetVehicleInside(true);
    // 2 s of waiting, then civilians 0.75 s apart: the third is out after about 3.5 s, within
    // these 4 s.
    for (int i = 0; i < 40; ++i)
        Frame(*rescue);
    ASSERT_EQ(civilians.size(), 3u);
    CBaseCivilian* c = civilians[0];
    GetMessageDispatcher().SendTelegram(car->GetID(), c->GetID(), MSG_CIVILIAN_BOARDED);
    EXPECT_EQ(points, 100);
    c->Update(0.1f);
    // While aboard, the civilian is not deleted but hidden and parked far below the ground, ready
    // to be brought back.
    EXPECT_FLOAT_EQ(c->GetPosition().y, -1000);
    EXPECT_FALSE(c->GetMeshEntity()->isVisible());
    // The car unloads at the safe house.
    car->GetSceneNode()->setPosition(3000, 0, 0);
    house->SetVehicleInside(true);
    house->OnVehicleNear(car);
    EXPECT_FALSE(house->IsActive());
    EXPECT_EQ(car->received.back(), MSG_UNLOAD_PASSENGERS);
    // FakeCar only records the unload order, so the test sends the message that lets the passenger
    // out.
    GetMessageDispatcher().SendTelegram(car->GetID(), c->GetID(), MSG_GET_OUT);
    EXPECT_TRUE(c->GetMeshEntity()->isVisible());
    c->SetPosition(Ogre::Vector3(3100 - 101, 0, 0));
    // The state is run directly, with no time passing, so the distance is exactly the one just
    // set. The gathering point is at x = 3100, and arrival lies between 101 and 99 units from it.
    c->GetStateMachine()->GetCurrentState()->Execute(c, 0.0f);
    EXPECT_EQ(GetEntityManager().GetCleanUpCount(), 0u) << "100 away still walks";
    c->SetPosition(Ogre::Vector3(3100 - 99, 0, 0));
    car->received.clear();
    c->GetStateMachine()->GetCurrentState()->Execute(c, 0.0f);
    // The entity stays alive until the next clean-up and can be updated again, so the state has to
    // remember that it has delivered. Otherwise the points, the rescued count and the message to
    // the car would double.
    c->GetStateMachine()->GetCurrentState()->Execute(c, 0.0f);
    EXPECT_EQ(car->received, std::vector<int>{MSG_GET_OUT}) << "one delivery, however often it updates";
    EXPECT_EQ(rescue->GetRescued(), 1);
    EXPECT_EQ(points, 200);
    EXPECT_EQ(GetEntityManager().GetCleanUpCount(), 1u);
    // Message 3 from the safe house set the rescue point waiting again.
    EXPECT_TRUE(rescue->IsWaiting());
}

TEST_F(WorldObjectsTest, ACivilianRunsAtWhereTheCarIsOnARunningForce)
{
    // Pursuit needs a target with a velocity, which FakeCar lacks. Its own update does nothing, so
    // the car keeps its place whatever velocity it is given.
    struct MovingCar : CMovingEntity
    {
        explicit MovingCar(Ogre::SceneManager* sm) : CMovingEntity(0, Vector2D(1, 0), 0, 0)
        {
            SetEntityType(1);
            SetSceneNode(sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(500, 0, 0)));
        }
        void Update(float) override {}
        bool HandleMessage(const Telegram&) override { return false; }
    };
    auto* moving = new MovingCar(sm);
    // Set before the civilian is made: it already has its pursuit target right after construction.
    GetWorldObjects().playerCar = moving;
    auto* c = new CBaseCivilian(0, 0, 200);
    CSteeringBehavior* s = c->GetSteeringBehavior();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->On(STEER_PURSUIT));
    EXPECT_EQ(s->GetTargetEntity1(), moving);
    // A car driving across does not lead the civilian: it runs at the car.
    moving->SetVelocity(Vector2D(0, 300));
    // (It first turns on the spot, 7 degrees an update, to face the car.)
    for (int i = 0; i < 20; ++i)
        c->Update(0.1f);
    EXPECT_GT(c->GetPosition().x, 0.0f);
    // Ground vectors hold world z in y, so the car's velocity of 300 points along z. A civilian
    // aiming ahead of the car would drift off in z.
    EXPECT_NEAR(c->GetPosition().z, 0.0f, 1e-3);
    // The weighted force runs on from call to call, held at the maximum force.
    EXPECT_NEAR(s->GetSteeringForce().Length(), 29000.0, 1e-6);
    EXPECT_NEAR(s->GetSteeringForce().y, 0.0, 1e-6);
    // Getting out: arrive at the gathering point (deceleration 2), pursuit off.
    c->SetDestination(0, 800);
    GetMessageDispatcher().SendTelegram(moving->GetID(), c->GetID(), MSG_GET_OUT);
    EXPECT_FALSE(s->On(STEER_PURSUIT));
    EXPECT_TRUE(s->On(STEER_ARRIVE));
    // The y of the target point is the world z given to SetDestination.
    EXPECT_EQ(s->GetTargetPoint().y, 800);
    EXPECT_EQ(s->GetDeceleration(), 2);
}

TEST_F(WorldObjectsTest, TheCitysWorldParticlesOutliveAMissionLoad)
{
    InstallWorldObjects();
    GetGameWorldFactories().worldParticle("fx", Ogre::Vector3(10, 0, 20), PickupProperties());
    // Counts by type, since the fixture's car is among the entities too.
    const auto particles = [] {
        int n = 0;
        for (const auto& e : GetEntityManager().GetEntities())
            n += dynamic_cast<CWorldParticle*>(e.second) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(particles(), 1);
    // What a mission load does to every entity it does not keep.
    GetEntityManager().MarkDeadEntities();
    GetEntityManager().CleanUp();
    EXPECT_EQ(particles(), 1);
    // The factory is static on CWorldEntity and TearDown leaves it alone, so it is cleared here.
    CWorldEntity::SetPhysicsBodyFactory(nullptr);
}

// ---------------------------------------------------------------- environment

TEST_F(WorldObjectsTest, DestructibleClampsBreaksOnceAndIsQueued)
{
    auto* o = new CDestroyableObject({}, "cube.mesh", Ogre::Vector3(5, 0, 5), Ogre::Vector3::UNIT_SCALE, false, 100,
                                     0, "fx", nullptr, nullptr, Ogre::Quaternion::IDENTITY);
    o->SetMaxHealth(10);
    o->SetHealth(10);
    DamageInfo hit;
    hit.damage = 25;
    hit.damageKind = 1;
    // 10 - 25 would be -15; health stops at 0. Damage kind 1 marks the object as burned.
    GetMessageDispatcher().SendTelegram(-1, o->GetID(), MSG_DAMAGE, &hit);
    EXPECT_FLOAT_EQ(o->GetHealth(), 0);
    EXPECT_TRUE(o->IsDestroyed());
    EXPECT_TRUE(o->IsBurned());
    // A hit on an object already at zero must not take it lower or break it again.
    GetMessageDispatcher().SendTelegram(-1, o->GetID(), MSG_DAMAGE, &hit);
    EXPECT_FLOAT_EQ(o->GetHealth(), 0);
    // Breaking happens in the update, not in the message. Two updates show that the effect and the
    // clean-up request come once.
    o->Update(0.1f);
    o->Update(0.1f);
    EXPECT_TRUE(o->IsBroken());
    EXPECT_EQ(effects->GetOneOffCount(), 1u) << "breaks once";
    EXPECT_EQ(GetEntityManager().GetCleanUpCount(), 1u);
    EXPECT_FALSE(o->GetMeshEntity()->isVisible());

    auto* strong = new CDestroyableObject({}, "cube.mesh", Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_SCALE, false, 1,
                                          0, "", nullptr, nullptr, Ogre::Quaternion::IDENTITY);
    strong->SetHealth(50);
    strong->SetMaxHealth(20);
    hit.damage = 5;
    GetMessageDispatcher().SendTelegram(-1, strong->GetID(), MSG_DAMAGE, &hit);
    // Health is clamped from above as well: 50 - 5 is 45, which is held at the maximum of 20.
    EXPECT_FLOAT_EQ(strong->GetHealth(), 20);
}

TEST_F(WorldObjectsTest, HideoutLeftAloneFallsAfterGraceAndItsTime)
{
    CWorldEntity::SetPhysicsBodyFactory([](CWorldEntity&) { return nullptr; });
    car->GetSceneNode()->setPosition(5000, 0, 0);
    auto* h = new CHideOutHouse("house.mesh", Ogre::Vector3::UNIT_SCALE, false, 0, 0, Ogre::Quaternion::IDENTITY);
    h->SetMaxHealth(300);
    h->SetHealth(300);
    int spawned = 0;
    // Claims that all the requested zombies were made, so the house counts four attackers. None of
    // them dies in this test, which keeps a second wave from coming.
    GetWorldObjects().spawnZombies = [&](int count, int, CWorldEntity* target, double, double, double, double) {
        EXPECT_EQ(target, h);
        spawned += count;
        return count;
    };
    h->AddZombieGroup({0, 0, 100, 100, 4, 0});
    // The car stays near for a while: nothing happens, and 15 s of grace.
    car->GetSceneNode()->setPosition(100, 0, 0);
    // Ten seconds with the car 100 units away must cost the house nothing.
    for (int i = 0; i < 100; ++i)
    {
        clock.Advance(0.1);
        GetMessageDispatcher().DeliverDueTelegrams();
        h->Update(0.1f);
    }
    EXPECT_FLOAT_EQ(h->GetHealth(), 300);
    car->GetSceneNode()->setPosition(5000, 0, 0);
    const double left = clock.now;
    while (h->GetHealth() > 0 && clock.now < left + 400)
    {
        // 1/64 has an exact binary form, so adding it thousands of times brings no rounding into
        // the clock.
        clock.Advance(1.0 / 64); // a tick lands on the first frame past each second
        GetMessageDispatcher().DeliverDueTelegrams();
        h->Update(1.0f / 64);
    }
    // 15 s of grace, then 300 ticks of one health each. Each tick comes one frame late and the
    // delay adds up: 300 * 65/64 + 15 is about 319.7 s.
    EXPECT_NEAR(clock.now - left, 315 + 300.0 / 64, 1);
    EXPECT_EQ(spawned, 4) << "attackers still alive: no second wave";
    EXPECT_EQ(h->GetAttackers(), 4);
}
} // namespace
