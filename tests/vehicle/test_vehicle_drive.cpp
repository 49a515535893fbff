// The player's car on the real physics layer and a headless engine: spawned
// from its car file, driven through the controls, skidding, damaged,
// wrecked, rebuilt and replaced.
#include "GameEngine/Audio/AudioHooks.h"
#include "GameEngine/Effects/EffectsManager.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"
#include "GameEngine/Vehicle/WeaponWorld.h"
#include "GameEngine/Vehicle/Weapons.h"
#include "GameEngine/CarPhysics/ICarPhysics.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Effects/CarEffectsAttacher.h"
#include "GameEngine/Effects/Skidmark.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Save/ControlMapping.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/VehicleCamera.h"
#include "GameEngine/Vehicle/VehicleHooks.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"

#include "GameEngine/Application/MeshSkeletalPathFixer.h"
#include "GameEngine/Application/SubsystemHooks.h"
#include "GameEngine/Application/TalvorOgreConfig.h"
#include "GameEngine/Physics/PhysicsBodyLoader.h"
#include "GameEngine/Scene/CityPhysics.h"
#include "GameEngine/Audio/AudioSystem.h"

#include "common/CarTestEngine.h"

#include <OIS/OISMouse.h>
#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace
{
// One engine for the whole run: OGRE allows a single root per process.
struct Engine
{
    // The static local builds the engine on the first call and keeps it, with its scene manager,
    // for all later tests.
    static VX::Test::CarTestEngine& Get()
    {
        static VX::Test::CarTestEngine e("vehicle", [](const fs::path& data) {
            // One upgrade mesh: armour level 1 of the taxi.
            fs::create_directories(data / "Meshes/Cars");
            // The plain taxi mesh serves as the armour part, since the tests look at the name of
            // the chosen mesh and not at its shape.
            fs::copy_file(fs::path(VX_CONTENT_DIR) / "Meshes/Cars/taxi.mesh", data / "Meshes/Cars/taxi_armour_1.mesh");
            // The game's particle systems, for the weapons' effects.
            fs::create_directory_symlink(fs::path(VX_MEDIA_DIR) / "Particles", data / "Particles");
        }, true);
        return e;
    }
};

// A bystander for blasts: it adds up the damage telegrams it receives and never reacts to them.
class TargetEntity : public CWorldEntity
{
public:
    explicit TargetEntity(Ogre::SceneManager* sm, const Ogre::Vector3& at)
    {
        SetSceneNode(sm->getRootSceneNode()->createChildSceneNode(at));
    }
    bool HandleMessage(const Telegram& msg) override
    {
        if (msg.msg == MSG_DAMAGE)
        {
            // extraInfo carries no type of its own; the cast is valid because MSG_DAMAGE is sent
            // with a DamageInfo, as Hit does.
            damage += static_cast<DamageInfo*>(msg.extraInfo)->damage;
            ++hits;
        }
        return true;
    }
    float damage = 0;
    int hits = 0;
};

// Gives each test a fresh physics scene, cell space, player and clock on the shared engine. The
// global VehicleWorld is the link between them: cars find their scene there and report sounds and
// effects through it.
class VehicleDrive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sm = Engine::Get().sm;
        scene = VX::CreatePhysicsScene(&world, nullptr, nullptr);
        // The ground is an endless plane at height 0 facing up. The group is set on both the shape
        // and the body description.
        auto* plane = new VX::Physics::PlaneGeometry(0.0f, Ogre::Vector3::UNIT_Y);
        plane->SetGroup(VX::CG_Ground);
        VX::Physics::RigidBodyDescription d;
        d.actorGroup = VX::CG_Ground;
        scene->CreateSceneGeometry(plane, Ogre::Matrix4::IDENTITY, d);
        VehicleWorld& w = GetVehicleWorld();
        // Assigning a new value first drops whatever an earlier test left in the global, before
        // this fixture's own pointers go in.
        w = VehicleWorld();
        w.sceneManager = sm;
        w.physicsScene = scene;
        w.cellSpace = &cells;
        // Sounds and effects are recorded instead of played. Both callbacks capture the fixture,
        // so TearDown has to clear them.
        w.playSound = [this](const std::string& name, int, bool, int) { sounds.push_back(name); };
        w.spawnEffect = [this](int effect, const Ogre::Vector3&) { effects.push_back(effect); };
        clock.Install();
    }
    void TearDown() override
    {
        // The order matters: the car is let go, CleanUp then really deletes it while the scene and
        // the hooks still stand, and the physics world goes last. Destroying the physics first
        // would leave the car with bodies that are gone.
        player.Release();
        GetEntityManager().CleanUp();
        GetVehicleWorld() = VehicleWorld();
        VX::DestroyPhysicsWorld();
        VX::SetClock({});
    }

    CVehicle* Spawn(int car = 0)
    {
        // Calling this again replaces the car. The old one stays registered with the entity
        // manager until its CleanUp runs.
        player.currentCar = car;
        player.SpawnCar(Ogre::Vector3(0, 0, 0), Ogre::Quaternion::IDENTITY);
        return player.car;
    }

    // The frame loop's fixed steps with the controls held, one frame each.
    void Drive(std::initializer_list<int> keys, int steps)
    {
        // An empty key list still advances time, which is how the tests let the car settle or
        // coast.
        PlayerControlInput in;
        for (int k : keys)
            in.key[k] = true;
        for (int i = 0; i < steps; ++i)
        {
            const float dt = 1.0f / 30;
            clock.Advance(dt);
            // Input goes in before the simulation, so a key acts within the same step.
            player.ApplyControlInput(in);
            scene->Simulate(dt);
            // The camera is stepped on both sides of the car's fixed update, each time with the
            // full dt and a newly read view, because that update can move the car.
            camera.Step(dt, View(), {});
            player.car->UpdateFixedStep(dt);
            camera.Step(dt, View(), {});
            player.car->Update(dt);
            // OGRE feeds its controllers when it renders a frame. Nothing is rendered here, so
            // skid marks and wheels get their time by hand.
            for (auto* c : player.car->GetEffectsAttacher()->GetSkidControllers())
                c->getDestination()->setValue(dt);
            for (auto* c : player.car->GetEffectsAttacher()->GetWheelControllers())
                c->getDestination()->setValue(dt);
            // Also normally part of rendering: without it the derived positions that View and the
            // tests read would be stale.
            sm->getRootSceneNode()->_update(true, false);
        }
    }

    CVehicleCamera::CarView View()
    {
        CVehicleCamera::CarView v;
        // The position is taken from the scene node, so the camera follows what is drawn, while
        // speed and heading come straight from the physics body. The car's forward direction is
        // its local x axis.
        v.position = player.car->GetSceneNode()->_getDerivedPosition();
        v.velocity = player.car->GetCarPhysics()->GetLinearVelocity();
        v.forwardAxis = player.car->GetCarPhysics()->GetOrientation().xAxis();
        v.handbrake = player.car->GetCarPhysics()->GetHandbrake() != 0;
        return v;
    }

    void Hit(float damage)
    {
        // The telegram points at this local, so it has to be handled before Hit returns.
        DamageInfo info;
        info.damage = damage;
        GetMessageDispatcher().SendTelegram(-1, player.car->GetID(), MSG_DAMAGE, &info, 0);
        // Runs the state machine at once, with no time passing, so that a car brought to zero
        // health is already a wreck when the test looks at it.
        player.car->GetStateMachine()->Update(0);
    }

    size_t Count(const std::string& type)
    {
        size_t n = 0;
        // Walks the scene manager's own list, so an object that a destroyed car left behind is
        // still counted.
        auto it = sm->getMovableObjectIterator(type);
        while (it.hasMoreElements())
        {
            it.getNext();
            ++n;
        }
        return n;
    }

    Ogre::SceneManager* sm = nullptr;
    VX::Physics::World* world = nullptr;
    VX::Physics::Scene* scene = nullptr;
    CCellSpace cells;
    PlayerInfo player;
    // Built with no settings callbacks, so this camera has no store to read from or write to.
    CVehicleCamera camera{CameraSettingsAccess()};
    VX::ManualClock clock;
    std::vector<std::string> sounds;
    std::vector<int> effects;
};
} // namespace

TEST_F(VehicleDrive, TheTaxiComesFromItsCarFile)
{
    CVehicle* car = Spawn(0);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetEntityType(), 1);
    EXPECT_TRUE(car->IsAlive());
    EXPECT_FLOAT_EQ(car->GetMaxHealth(), 500);
    EXPECT_FLOAT_EQ(car->GetHealth(), 500);
    EXPECT_EQ(car->GetSeats(), 3);
    EXPECT_FLOAT_EQ(car->GetArmour(), 0.05f);
    EXPECT_FLOAT_EQ(car->GetTurboRamming(), 0.4f);
    // Weapons and other parts hang on mount nodes 0 to 9, so a gap in the car file would show up
    // here.
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(car->GetMountNode(i), nullptr) << i;
    EXPECT_NEAR(car->GetExitNode(11)->getPosition().z, 43, 1e-3);
    ASSERT_NE(car->GetCarBody(), nullptr);
    EXPECT_EQ(car->GetCarBody()->GetOwner(), car);
    ASSERT_NE(car->GetCollisionBody(), nullptr);
    // A kinematic body is moved by code and not by forces; it accompanies the car body, which does
    // the driving.
    EXPECT_TRUE(car->GetCollisionBody()->IsKinematic());
    EXPECT_EQ(car->GetCollisionBody()->GetActorGroup(), 7);
    EXPECT_EQ(car->GetEffectsAttacher()->GetSkidControllers().size(), 4u);
    EXPECT_EQ(car->GetEffectsAttacher()->GetLights().size(), 2u);
    // The physics body decides where the car is, so placing the entity directly is refused with an
    // exception.
    EXPECT_THROW(car->SetOrigin(Ogre::Vector3::ZERO), Ogre::UnimplementedException);
    EXPECT_THROW(car->SetOrientation(Ogre::Quaternion::IDENTITY), Ogre::UnimplementedException);
}

TEST_F(VehicleDrive, HoldingTheAcceleratorDrivesForwardAndTheCameraFollows)
{
    Spawn(0);
    Drive({}, 30); // settle on the struts
    const Ogre::Vector3 start = player.car->GetSceneNode()->getPosition();
    EXPECT_NEAR(start.y, 0, 3) << "the mesh's road is the ground";
    Drive({kActionForward}, 60);
    const Ogre::Vector3 end = player.car->GetSceneNode()->getPosition();
    EXPECT_GT(end.x - start.x, 50) << "two seconds of throttle";
    // With no steering the car may drift a little, but must stay within 20 sideways over the run.
    EXPECT_LT(std::fabs(end.z - start.z), 20);
    EXPECT_GT(player.car->GetForwardSpeed(), 40);
    // Behind and above the car, looking ahead of it.
    EXPECT_LT(camera.GetEyePosition().x, end.x);
    EXPECT_GT(camera.GetEyePosition().y, end.y + 500);
    EXPECT_GT(camera.GetLookTarget().x, end.x);

    // One and a half seconds of left turn. With x forward and y up, left is -z, and -0.3 means the
    // nose has turned by more than about 17 degrees.
    Drive({kActionForward, kActionLeft}, 45);
    const Ogre::Vector3 axis = player.car->GetCarPhysics()->GetOrientation().xAxis();
    EXPECT_LT(axis.z, -0.3f) << "steering left turns towards -z";
}

TEST_F(VehicleDrive, AHandbrakeTurnLaysSkidMarks)
{
    Spawn(0);
    Drive({}, 30);
    // Two and a half seconds of throttle give the speed without which the handbrake would make no
    // slide.
    Drive({kActionForward}, 75);
    Drive({kActionHandbrake, kActionRight}, 30);
    size_t longest = 0;
    for (auto* c : player.car->GetEffectsAttacher()->GetSkidControllers())
    {
        // The controller knows its destination by a base type; the skid controllers hold this
        // derived one, which leads to the mark itself.
        auto* value = static_cast<SkidmarkOnOffControllerValue*>(c->getDestination().get());
        Skidmark* skid = value->GetSkidmark();
        ASSERT_NE(skid, nullptr);
        for (unsigned chain = 0; chain < 100; ++chain)
            longest = std::max(longest, skid->getNumChainElements(chain));
    }
    // More than three elements in one chain mean a mark drawn out over several steps, not one that
    // has just begun.
    EXPECT_GT(longest, 3u);
}

// The engine stream's loop point reaches the player's own car: its engine
// sound moves on from the start recording.
TEST_F(VehicleDrive, TheEngineStreamsLoopPointReachesThePlayersCar)
{
    // The audio hook looks for the car of the global player, so the fixture's own player would not
    // be reached.
    PlayerInfo& global = GetPlayerInfo();
    global.currentCar = 0;
    global.SpawnCar(Ogre::Vector3(0, 0, 0), Ogre::Quaternion::IDENTITY);
    ASSERT_NE(global.car, nullptr);
    InstallVehicleAudio();
    CCarEngineSound* engine = global.car->GetEngineSound();
    ASSERT_NE(engine, nullptr);
    // The first update starts the engine sound, and the loop point can then move it on from there.
    engine->Update(1.0f / 30);
    ASSERT_EQ(engine->GetState(), CES_Start);
    VX::Audio::GetAudioHooks().onEngineSoundLoop();
    EXPECT_EQ(engine->GetState(), CES_Idle);
    global.Release();
    VX::Audio::GetAudioHooks().onEngineSoundLoop();  // no car: nothing happens
    // The hooks are global; without this reset they would stay installed for the tests that
    // follow.
    VX::Audio::GetAudioHooks() = VX::Audio::AudioHooks();
}

TEST_F(VehicleDrive, DamageLooksAndTheWreckHappenOnce)
{
    CVehicle* car = Spawn(0);
    // The blast loses its force evenly up to 100: at 50 it deals 1500 * (1 - 50 / 100) = 750, and
    // at 100 nothing, so the far target gets no telegram at all.
    TargetEntity nearTarget(sm, Ogre::Vector3(50, 0, 0));
    TargetEntity farTarget(sm, Ogre::Vector3(100, 0, 0));
    cells.AddEntity(&nearTarget);
    cells.AddEntity(&farTarget);

    // The taxi's armour of 0.05 comes off first: 500 - (450.05 - 0.05) = 50. Falling there in one
    // hit skips the middle smoke, so particle 1 stays off.
    Hit(450.05f); // to 10 %
    EXPECT_NEAR(car->GetHealth(), 50, 1e-3);
    EXPECT_EQ(car->GetMeshEntity()->getSubEntity(0)->getMaterialName(), "Manmade/car_vw_taxi_yellow_dest_25");
    EXPECT_TRUE(car->GetDamageLooks().particle[0]);
    EXPECT_FALSE(car->GetDamageLooks().particle[1]);
    EXPECT_TRUE(car->GetDamageLooks().particle[2]);

    Hit(1000);
    EXPECT_TRUE(car->IsWrecked());
    EXPECT_TRUE(car->IsHeld());
    EXPECT_EQ(car->GetMeshEntity()->getSubEntity(0)->getMaterialName(), "Manmade/car_vw_taxi_yellow_dest_0");
    // Comparing the whole list checks that each effect starts once and in this order.
    EXPECT_EQ(effects, (std::vector<int>{19, 20, 21}));
    EXPECT_EQ(nearTarget.hits, 1);
    EXPECT_NEAR(nearTarget.damage, 750, 1e-2);
    EXPECT_EQ(farTarget.hits, 0);

    // 0.01 - 0.05 is negative, so by the plain formula health would rise to 0.04.
    Hit(0.01f); // would heal an intact car; a wreck stays a wreck
    EXPECT_FLOAT_EQ(car->GetHealth(), 0);
    EXPECT_EQ(nearTarget.hits, 1);
    EXPECT_EQ(effects.size(), 3u);
    // Three hits give three sounds, with none added for the wreck.
    EXPECT_EQ(sounds, (std::vector<std::string>{"Car/damage", "Car/damage", "Car/damage"}));
    EXPECT_EQ(car->GetMeshEntity()->getSubEntity(0)->getMaterialName(), "Manmade/car_vw_taxi_yellow_dest_0");

    // Held: no input moves it.
    const Ogre::Vector3 at = car->GetSceneNode()->getPosition();
    Drive({kActionForward}, 30);
    EXPECT_LT(car->GetSceneNode()->getPosition().distance(at), 10);
    // The targets are locals, while the cell space belongs to the fixture and would otherwise keep
    // pointers to them.
    cells.RemoveEntity(&nearTarget);
    cells.RemoveEntity(&farTarget);
}

TEST_F(VehicleDrive, UpgradeMeshesFallBackToTheLevelsThatExist)
{
    // Levels are set before the spawn because the car picks its upgrade parts while it is being
    // built.
    player.upgradeLevels->SetCarLevel(0, kUpgradeArmour, 3);
    player.upgradeLevels->SetCarLevel(0, kUpgradeRamming, 2);
    CVehicle* car = Spawn(0);
    Ogre::SceneNode* armour = car->GetUpgradePartNode(0);
    ASSERT_NE(armour, nullptr);
    // Part 0 is the armour and part 1 the ramming. Level 3 was asked for, but level 1 is the
    // highest armour mesh there is.
    EXPECT_EQ(static_cast<Ogre::Entity*>(armour->getAttachedObject(0))->getMesh()->getName(),
              "Meshes/Cars/taxi_armour_1.mesh");
    // No ramming mesh exists at any level, so the part is left out instead of failing the spawn.
    EXPECT_EQ(car->GetUpgradePartNode(1), nullptr);
    // The fallback is for the mesh alone; the armour value still follows the level that was
    // bought.
    EXPECT_FLOAT_EQ(car->GetArmour(), 2.0f) << "armour from the file's lvl3";
}

TEST_F(VehicleDrive, RebuildingAndReplacingTheCarLeaveNothingBehind)
{
    Spawn(0);
    Drive({kActionForward}, 20);
    // These counts are the baseline for one complete car, compared after every rebuild and
    // replacement below.
    const size_t skids = Count(Skidmark::FACTORY_TYPE);
    const size_t lights = Count("Light");
    const size_t bodies = scene->GetBodies().size();
    EXPECT_EQ(skids, 4u);
    // Three rounds, so that even a single object left behind per rebuild would make the totals
    // differ.
    for (int i = 0; i < 3; ++i)
    {
        player.car->RebuildPhysicsModel();
        Drive({kActionForward}, 5);
    }
    EXPECT_EQ(Count(Skidmark::FACTORY_TYPE), skids);
    EXPECT_EQ(Count("Light"), lights);
    EXPECT_EQ(scene->GetBodies().size(), bodies);

    CVehicle* old = player.car;
    const int oldId = old->GetID();
    Spawn(5); // the police car replaces the taxi at the end of the frame
    EXPECT_NE(player.car, old);
    // The replaced car is still alive at this point, so code that holds its pointer during the
    // frame can go on using it. CleanUp is what deletes it.
    EXPECT_EQ(GetEntityManager().GetEntityById(oldId), old);
    GetEntityManager().CleanUp();
    EXPECT_EQ(GetEntityManager().GetEntityById(oldId), nullptr);
    // Comparing with the taxi's numbers works because the police car has as many skid marks,
    // lights and bodies.
    EXPECT_EQ(Count(Skidmark::FACTORY_TYPE), skids);
    EXPECT_EQ(Count("Light"), lights);
    EXPECT_EQ(scene->GetBodies().size(), bodies);
    // Driving on shows that the new car works without anything of the deleted one.
    Drive({kActionForward}, 10);
    EXPECT_FLOAT_EQ(player.car->GetMaxHealth(), 650);
}

// The game's camera on the game's wiring: made by the game mode's hook, hung
// under the audio system's listener node, fed by the player's car through
// its sources, updated in the frame loop's order. Whatever road the car
// drives along, it is seen from 300 behind, its nose up the screen.
TEST_F(VehicleDrive, TheCameraSitsBehindTheCarOnEveryRoad)
{
    struct Road { const char* name; float yawDegrees; Ogre::Vector3 heading; };
    // A positive yaw about y turns the x axis towards -z, which is why north is +90 and south -90.
    const Road roads[] = {
        {"east", 0, Ogre::Vector3::UNIT_X},
        {"south", -90, Ogre::Vector3::UNIT_Z},
        {"west", 180, Ogre::Vector3::NEGATIVE_UNIT_X},
        {"north", 90, Ogre::Vector3::NEGATIVE_UNIT_Z},
    };
    CAudioSystem audio; // sound device closed: only the camera's nodes
    // The start-up's order: the camera's settings and sources before the
    // game mode builds the camera.
    TalvorOgreConfig settings((Engine::Get().data / "camera.cfg").string());
    VX::Hooks::InstallVehicleCameraSettings(settings);
    Ogre::Camera* engineCamera = VX::Hooks::CreateVehicleCamera(sm);
    ASSERT_NE(engineCamera, nullptr);
    audio.AttachCameraAndListener(sm, engineCamera, true);
    PlayerInfo& global = GetPlayerInfo();
    global.Reset(); // an earlier test may have released it
    const OIS::MouseState mouse;
    for (const Road& road : roads)
    {
        SCOPED_TRACE(road.name);
        global.currentCar = 0;
        global.SpawnCar(Ogre::Vector3(0, 0, 0),
                        Ogre::Quaternion(Ogre::Degree(road.yawDegrees), Ogre::Vector3::UNIT_Y));
        CVehicle* car = global.car;
        ASSERT_NE(car, nullptr);
        PlayerControlInput in;
        in.key[kActionForward] = true;
        // Seven seconds of full throttle, enough to pass a speed of 300 and for the view to come
        // to rest.
        for (int i = 0; i < 30 * 7; ++i)
        {
            const float dt = 1.0f / 30;
            clock.Advance(dt);
            scene->Simulate(dt);
            // The camera is updated three times per frame: after the simulation, after the car's
            // fixed step and after the input. Unlike in Drive, the input comes after the
            // simulation and so acts from the next frame on.
            VX::Hooks::UpdateVehicleCamera(dt, mouse);
            VX::Hooks::PlayerCarFixedStep(dt);
            VX::Hooks::UpdateVehicleCamera(dt, mouse);
            VX::Hooks::PlayerCarUpdate(dt);
            global.ApplyControlInput(in);
            VX::Hooks::UpdateVehicleCamera(dt, mouse);
            sm->getRootSceneNode()->_update(true, false);
        }
        const Ogre::Vector3 x = car->GetCarPhysics()->GetOrientation().xAxis();
        // A dot product above 0.99 means less than about 8 degrees off the road; the view checks
        // below rely on the car facing along it.
        ASSERT_GT(x.dotProduct(road.heading), 0.99f) << "drove straight";
        ASSERT_GT(car->GetForwardSpeed(), 300.0f);

        // 300 behind along the heading, within the view's fixed side offset.
        const Ogre::Vector3 p = car->GetSceneNode()->_getDerivedPosition();
        const Ogre::Vector3 eye = engineCamera->getDerivedPosition();
        // Height is left out, since the camera sits far above the car and would swamp the
        // horizontal distance.
        const Ogre::Vector3 back(eye.x - p.x, 0, eye.z - p.z);
        // The side offset of 25 in x and -25 in z has length 35.4. Whichever way the road runs, it
        // can shift either component by no more than that, hence 36.
        EXPECT_NEAR(back.dotProduct(road.heading), -300, 36);
        EXPECT_LT(std::fabs(back.dotProduct(road.heading.crossProduct(Ogre::Vector3::UNIT_Y))), 36);

        // On screen: the car's nose (its flamethrower mount at the front) is
        // straight above its middle.
        const Ogre::Matrix4 toScreen = engineCamera->getProjectionMatrix() * engineCamera->getViewMatrix();
        // Multiplying a Vector3 by an OGRE matrix divides by w, so the results are screen
        // coordinates from -1 to 1.
        const Ogre::Vector3 middle = toScreen * p;
        const Ogre::Vector3 nose = toScreen * car->GetMountNode(7)->_getDerivedPosition();
        const float aspect = engineCamera->getAspectRatio();
        // Both axes run from -1 to 1 although the screen is not square. Scaling x by the aspect
        // ratio makes the angle a true one.
        const float up = nose.y - middle.y, side = (nose.x - middle.x) * aspect;
        EXPECT_GT(up, 0) << "the nose points up the screen";
        // With the upward part as the second argument, the result is the lean away from vertical:
        // 0 when the nose points straight up.
        EXPECT_LT(Ogre::Math::ATan2(std::fabs(side), up).valueDegrees(), 8) << "off the screen's vertical";
        EXPECT_LT(std::fabs(middle.x), 0.3f) << "the car is in the middle of the view";
    }
    global.Release();
    GetEntityManager().CleanUp();
    // The camera hangs under a node of the local audio system, so it is destroyed while that still
    // exists.
    GetVehicleCamera().DestroyCamera();
}

namespace
{
// The lamp posts as the city scene places them (x, z).
std::vector<Ogre::Vector2> CityLampPosts()
{
    // A file that cannot be opened gives an empty text and so an empty list, which the caller
    // catches by checking the number of posts.
    std::ifstream in(std::string(VX_MEDIA_DIR) + "/Meshes/City/City.scene");
    std::stringstream text;
    text << in.rdbuf();
    const std::string scene = text.str();
    // Expects the position element right after the mesh name, with only white space between. The
    // groups capture x and z; y is matched but not kept.
    const std::regex post("lamp_post\\.mesh\">\\s*<position x=\"([-0-9.]+)\" y=\"[-0-9.]+\" z=\"([-0-9.]+)\"");
    std::vector<Ogre::Vector2> posts;
    // The iterator refers into the scene string, which therefore has to be a named variable that
    // lives through the loop.
    for (std::sregex_iterator it(scene.begin(), scene.end(), post), end; it != end; ++it)
        posts.emplace_back(std::stof((*it)[1]), std::stof((*it)[2]));
    return posts;
}
} // namespace

// Driven into a lamp post on the city's own collision mesh and held against
// it, the car backs off again when the player reverses.
TEST_F(VehicleDrive, ACarDrivenIntoALampPostBacksOffAgain)
{
    BodyLoader loader;
    VX::CityPhysics city(&loader, scene);
    ASSERT_TRUE(city.AddCityCollision("Meshes/City/physics_seg_0_0.nxs"));
    const std::vector<Ogre::Vector2> posts = CityLampPosts();
    // The highest index used below is 40, so more than 40 posts are needed.
    ASSERT_GT(posts.size(), 40u);
    int hits = 0;
    // Five posts, three angles and two run-ups make 30 drives.
    for (size_t k = 20; k < 45; k += 5)
        for (float angle : {0.0f, 10.0f, -25.0f})
            for (float run : {250.0f, 600.0f})
            {
                // From the road beside the post (west of a block's west
                // posts, east of its east ones), towards the block.
                const Ogre::Vector2 post = posts[k];
                // West posts stand where x + 8032 is a multiple of 1504: for x = -6528 the
                // remainder is 0, so the car drives towards +x. For other posts it comes from the
                // east.
                const float side = std::fabs(std::fmod(post.x + 8032.0f, 1504.0f)) < 10 ? 1.0f : -1.0f;
                const Ogre::Radian a = Ogre::Degree(angle);
                const Ogre::Vector3 towards(side * Ogre::Math::Cos(a), 0, Ogre::Math::Sin(a));
                player.currentCar = 0;
                // Starts run units short of the post on the line of approach: with side 1, angle
                // 10 and run 250, that is about 246 less in x and 43 less in z.
                player.SpawnCar(Ogre::Vector3(post.x, 0, post.y) - towards * run,
                                Ogre::Vector3::UNIT_X.getRotationTo(towards));
                // Deletes the car of the previous drive now, or its body could still stand at a
                // post and be hit.
                GetEntityManager().CleanUp();
                Drive({}, 10);
                float top = 0;
                int steps = 0;
                // Stopping counts only after the car has once been faster than 50; otherwise it
                // would end the loop while still standing at the start. Five seconds is the limit
                // for a car that meets nothing.
                for (; steps < 30 * 5 && !(top > 50 && player.car->GetForwardSpeed() < 5); ++steps)
                {
                    Drive({kActionForward}, 1);
                    top = std::max(top, player.car->GetForwardSpeed());
                }
                Drive({kActionForward}, 30); // and keeps pushing a second
                const Ogre::Vector3 stopped = player.car->GetSceneNode()->getPosition();
                // Measured on the ground plane from the car's middle, so 70 leaves room for the
                // length of the car in front of it.
                if (Ogre::Vector2(stopped.x, stopped.z).distance(post) > 70)
                    continue; // met something else first
                ++hits;
                Drive({kActionBackward}, 30 * 3);
                EXPECT_GT(player.car->GetSceneNode()->getPosition().distance(stopped), 100)
                    << "post " << k << " at " << angle << " degrees after " << run;
            }
    // At least half of the 30 drives must really end at their post, or the test could pass without
    // checking anything.
    EXPECT_GE(hits, 15);
}

// Each shot of the flamethrower, the machine gun and the turbo starts its
// effect on the car; once fire is let go the flames and flashes die away.
TEST_F(VehicleDrive, WeaponEffectsDieAwayOnceFireIsLetGo)
{
    struct Case { int weapon; int effect; };
    const Case cases[] = {{kWeaponFlamethrower, 3}, {kWeaponMachineGun, 0}, {kWeaponTurbo, 36}};
    InstallGameWeaponWorld();
    // The manager is also reachable through a global pointer, but this test owns it and deletes it
    // at the end.
    auto* effects = new CEffectsManager(sm, false);
    SetEffectsManager(effects);
    auto particlesOf = [&](int effect) {
        size_t n = 0;
        ParticlePool* pool = effects->GetPool(effect);
        // An effect may run on any system of its pool, so the live particles of all of them are
        // added up.
        for (unsigned i = 0; i < pool->GetSize(); ++i)
            n += pool->GetSystem(i)->getNumParticles();
        return n;
    };
    // The frame loop's fixed steps; the engine moves every particle system on.
    auto frames = [&](std::initializer_list<int> keys, int steps) {
        for (int i = 0; i < steps; ++i)
        {
            Drive(keys, 1);
            // Every system in every pool is moved on by hand, as nothing is rendered. Otherwise
            // particles would neither appear nor age.
            for (int id = 0; id < CEffectsManager::kEffectCount; ++id)
                for (unsigned k = 0; k < effects->GetPool(id)->GetSize(); ++k)
                    effects->GetPool(id)->GetSystem(k)->_update(1.0f / 30);
        }
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.weapon);
        Spawn(0);
        player.ResetArsenal(); // its weapon files were read before the resources stood
        player.arsenal->AddWeapon(c.weapon, 9999);
        frames({kActionFire}, 30);
        EXPECT_GT(particlesOf(c.effect), 0u) << "firing shows its effect";
        if (c.weapon == kWeaponFlamethrower)
        {
            // The flame reaches out ahead of the car, towards what it burns.
            const Ogre::Vector3 nozzle = player.car->GetMountNode(7)->_getDerivedPosition();
            const Ogre::Vector3 ahead = player.car->GetCarPhysics()->GetOrientation().xAxis();
            float sum = 0;
            size_t n = 0;
            ParticlePool* pool = effects->GetPool(c.effect);
            // n is counted in the inner loop's header, across all systems, so that the sum can be
            // averaged over every live particle.
            for (unsigned i = 0; i < pool->GetSize(); ++i)
                for (size_t k = 0; k < pool->GetSystem(i)->getNumParticles(); ++k, ++n)
                    sum += (pool->GetSystem(i)->getParticle(k)->mPosition - nozzle).dotProduct(ahead);
            // The mean distance along the car's heading has to be clearly positive. A few
            // particles may trail, but a flame pointing backwards or hanging at the nozzle fails.
            EXPECT_GT(sum / float(n), 60.0f);
        }
        // 45 steps are one and a half seconds, in which the last particle must have run out, not
        // just most of them.
        frames({}, 45);
        EXPECT_EQ(particlesOf(c.effect), 0u) << "a second and a half after fire was let go";
    }
    // As the game mode's teardown: the pools go while the scene stands.
    effects->Clear();
    // The global pointer is cleared before the delete, so nothing can reach the manager once it is
    // gone.
    SetEffectsManager(nullptr);
    delete effects;
    GetWeaponWorld() = WeaponWorld();
}
