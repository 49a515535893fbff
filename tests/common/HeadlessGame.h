#pragma once
// The game mode headless on the real physics layer: the game world, its
// wiring and the missions from the game's own files, one frame at a time in
// the frame listener's order on the game's injectable clock. The ground is a
// plane, or with the city the content tool's city collision mesh over the
// ground plane. Tests hold one (Start in SetUp, Stop in TearDown).
#include "GameEngine/Application/MeshSkeletalPathFixer.h"
#include "GameEngine/Application/SubsystemHooks.h"
#include "GameEngine/Effects/EffectsManager.h"
#include "GameEngine/Effects/Skidmark.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Menu/MissionStatsScreens.h"
#include "GameEngine/Mission/Mission.h"
#include "GameEngine/Mission/MissionHost.h"
#include "GameEngine/Mission/MissionStates.h"
#include "GameEngine/Physics/PhysicsBodyLoader.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Scene/CityPhysics.h"
#include "GameEngine/Save/GameDataSerializer.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/CarTables.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "GameEngine/World/Civilian.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/GameWorldServices.h"
#include "GameEngine/World/TriggerRescue.h"
#include "GameEngine/World/WorldObjects.h"
#include "GameEngine/World/WorldObjectsWiring.h"
#include "GameEngine/World/Zombie.h"
#include "GameEngine/World/ZombieWorldHooks.h"
#include "GameEngine/Physics/ContactCallbacks.h"
#include "Platform/Physics/RigidBody.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"
#include "Platform/System/SettingsAccess.h"

#include "common/CarTestEngine.h"
#include "common/MapSettings.h"

#include <Ogre.h>
#include <OgreBillboardParticleRenderer.h>
#include <OgreDefaultHardwareBufferManager.h>
#include <OIS.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <unistd.h>

namespace VX
{
namespace Test
{
// One engine for the run: the game's scripts and generated content in the
// default group, particle templates of the effects' names. A test program
// may lay out its own files in the data folder first (Prepare(), set before
// the first Start).
struct HeadlessGameEngine
{
    // The city's scene and entity descriptions are text of the media; the
    // city mode reads them from the data folder.
    static void LinkCityDescriptions(const std::filesystem::path& data)
    {
        std::filesystem::create_directories(data / "Meshes");
        std::filesystem::create_directory_symlink(std::filesystem::path(VX_MEDIA_DIR) / "Meshes" / "City",
                                                  data / "Meshes" / "City");
    }
    static std::function<void(const std::filesystem::path&)>& Prepare()
    {
        static std::function<void(const std::filesystem::path&)> prepare;
        return prepare;
    }
    static VX::Test::CarTestEngine& Get()
    {
        static VX::Test::CarTestEngine& e = Make();
        return e;
    }
    static VX::Test::CarTestEngine& Make()
    {
        static VX::Test::CarTestEngine e("e2e", Prepare(), true);
        auto& particles = Ogre::ParticleSystemManager::getSingleton();
        for (int id = 0; id < CEffectsManager::kEffectCount; ++id)
            particles.createTemplate(CEffectsManager::GetPoolSpec(id).templateName, "General");
        for (const char* t : {"talvor/pickup_repair", "talvor/pickup_money_big", "talvor/pickup_money_small",
                              "talvor/pickup_money_medium", "talvor/pickup_weapon_turbo", "talvor/car_damage_fire",
                              "talvor/car_damage_smoke", "PEExamples/Dust", "PEExamples/Fire",
                              "talvor/pickup_weapon_railgun", "talvor/pickup_weapon_rocket",
                              "talvor/pickup_weapon_flamethrower", "talvor/pickup_weapon_mortar",
                              "talvor/pickup_weapon_machinegun"})
            if (!particles.getTemplate(t))
                particles.createTemplate(t, "General");
        return e;
    }
};

class HeadlessGame
{
public:
    void Start()
    {
        sm = HeadlessGameEngine::Get().sm;
        std::srand(7);
        home = HeadlessGameEngine::Get().data / "xdg";
        std::filesystem::remove_all(home);
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        settings.SetSetting("AppDataSaveLocation", "1");
        SetSaveFileSettings(&settings);
        clock.now = 10.0;
        clock.Install();

        // The game mode's order: wiring, physics scene and game world.
        if (city)
        {
            loader = std::make_unique<BodyLoader>();
            loader->LoadDescriptions();
        }
        InstallWorldObjects();
        WorldObjects& w = GetWorldObjects();
        w.showInfoScreen = [](int, int, float, bool) {};
        w.currentInfoMessage = [] { return -1; };
        w.showStopCarInfo = [](float) {};
        w.setCustomInfoScreen = [this](const std::string& m, float) { pictures.push_back(m); };
        w.resetHealthBar = [] {};
        w.showZombieCounter = [](int) {};
        w.hideZombieCounter = [] {};
        w.addIcon = [](EHudIcon, CWorldEntity&) {};
        w.removeIcon = [](EHudIcon, CWorldEntity&) {};
        w.addPoints = [](int) {};
        w.comboRunning = [] { return false; };
        w.cameraSees = [this](const Ogre::Vector3&, float) { return cameraSees; };
        GetZombieWorldHooks().cameraSees = [this](const Ogre::Vector3&, float) { return cameraSees; };
        GetZombieWorldHooks().registerKill = [](int, int, int) {};
        GetGameWorldFactories().resetHealthBar = [] {};

        scene = VX::CreateMainPhysicsScene(&report, &modify);
        if (city)
        {
            // What the city load adds to the physics scene.
            VX::CityPhysics physics(loader.get(), scene);
            physics.AddGroundPlane();
            ASSERT_TRUE(physics.AddCityCollision("Meshes/City/physics_seg_0_0.nxs"));
            physics.PrecacheZombieParts();
        }
        else
        {
            auto* plane = new VX::Physics::PlaneGeometry(0.0f, Ogre::Vector3::UNIT_Y);
            plane->SetGroup(VX::CG_Ground);
            VX::Physics::RigidBodyDescription d;
            d.actorGroup = VX::CG_Ground;
            scene->CreateSceneGeometry(plane, Ogre::Matrix4::IDENTITY, d);
        }
        CreateGameWorld(scene, sm);
        w.sceneManager = sm;
        w.physicsScene = scene;
        w.cellSpace = gGameWorld->GetCellSpace();
        VehicleWorld& v = GetVehicleWorld();
        v.sceneManager = sm;
        v.physicsScene = scene;
        v.playSound = [](const std::string&, int, bool, int) {};

        PlayerInfo& player = GetPlayerInfo();
        player.Reset();
        ASSERT_EQ(player.missionNumber, 1);
    }
    void Stop()
    {
        GetPlayerInfo().Release();
        DestroyGameWorld();
        GetEntityManager().CleanUp();
        GetMessageDispatcher().Clear();
        // The next test's game world builds its own effect pools.
        GetEffectsManager().ClearDecals();
        SetEffectsManager(nullptr);
        GetZombieWorldHooks() = ZombieWorldHooks();
        GetGameWorldFactories() = GameWorldFactories();
        GetWorldObjects() = WorldObjects();
        GetVehicleWorld() = VehicleWorld();
        VX::DestroyPhysicsWorld();
        loader.reset();
        VX::SetClock(nullptr);
        SetSaveFileSettings(nullptr);
        MissionStatsSource() = nullptr;
    }

    // One frame of the game mode's loop, in its order.
    void Frame(float dt = 1.0f / 30)
    {
        clock.Advance(dt);
        VX::Hooks::SimulatePhysicsStep(dt);
        modify.EndStep();
        VX::Hooks::PlayerCarFixedStep(dt);
        VX::Hooks::PlayerCarUpdate(dt);
        VX::Hooks::UpdateCellSpace(dt);
        VX::Hooks::CleanUpEntities();
        VX::Hooks::UpdateTriggers(dt);
        // The player's keys, when a test holds some.
        if (keyboard && mouse)
        {
            VX::Hooks::UpdateControlsKeyboard(keyboard, mouse);
            if (VX::Hooks::HasPlayerCar())
                VX::Hooks::ApplyPlayerControls();
        }
        VX::Hooks::DeliverDueTelegrams();
        VX::Hooks::UpdateCurrentMission(dt);
    }
    void Run(float seconds)
    {
        for (int i = 0; i < int(seconds * 30); ++i)
            Frame();
    }
    template <class Done> bool RunUntil(float seconds, Done done)
    {
        for (int i = 0; i < int(seconds * 30); ++i)
        {
            Frame();
            if (done())
                return true;
        }
        return false;
    }

    // A driver's way to (x, z): the car's pose moved on a little each frame,
    // as fast as a fast car, then left standing there.
    void DriveCarTo(double x, double z)
    {
        const Ogre::Vector3 target(float(x), 0.0f, float(z));
        for (int i = 0; i < 2000; ++i)
        {
            Ogre::Vector3 p = GetPlayerInfo().car->GetCarBody()->GetGlobalPosition();
            Ogre::Vector3 step = target - Ogre::Vector3(p.x, 0, p.z);
            if (step.length() < 1)
                break;
            if (step.length() > 30)
                step = step.normalisedCopy() * 30;
            PutCarAt(p.x + step.x, p.z + step.z);
            Frame();
        }
        PutCarAt(x, z);
    }
    void PutCarAt(double x, double z)
    {
        CVehicle* car = GetPlayerInfo().car;
        VX::Physics::Body* body = car->GetCarBody();
        const Ogre::Vector3 p = body->GetGlobalPosition();
        body->SetGlobalPosition(Ogre::Vector3(float(x), p.y, float(z)));
        body->SetGlobalOrientation(Ogre::Quaternion::IDENTITY);
        body->SetLinearVelocity(Ogre::Vector3::ZERO);
        body->SetAngularVelocity(Ogre::Vector3::ZERO);
        body->WakeUp();
    }

    template <class T> std::vector<T*> Triggers()
    {
        std::vector<T*> found;
        for (CWorldEntity* e : *gGameWorld->GetTriggers())
            if (auto* t = dynamic_cast<T*>(e))
                found.push_back(t);
        return found;
    }

    template <class T> std::vector<T*> Entities()
    {
        std::vector<T*> found;
        for (auto& [id, e] : GetEntityManager().GetEntities())
            if (auto* t = dynamic_cast<T*>(e))
                found.push_back(t);
        return found;
    }
    std::vector<CBaseCivilian*> Civilians() { return Entities<CBaseCivilian>(); }

    // Zombies that wander near the rescue point keep it closed; a driver
    // runs the hideout's attackers over first.
    int ClearZombiesNear(const Vector2D& at, double range)
    {
        return KillZombiesWhere([&](CBaseZombie* z) { return (z->GetPosition2D() - at).Length() < range; });
    }
    // A test's own zombie alone in the world: the mission's zombies would
    // wander into it.
    int KillAllZombies()
    {
        const int killed = KillZombiesWhere([](CBaseZombie*) { return true; });
        GetEntityManager().CleanUp();
        return killed;
    }
    template <class Where> int KillZombiesWhere(Where where)
    {
        int killed = 0;
        for (auto& [id, e] : GetEntityManager().GetEntities())
            if (CBaseZombie* z = AsZombie(e))
                if (where(z) && !z->IsDead())
                {
                    DamageInfo hit;
                    hit.damage = 1e6f;
                    hit.damageKind = 0;
                    GetMessageDispatcher().SendTelegram(-1, z->GetID(), MSG_DAMAGE, &hit);
                    killed += z->IsDead() ? 1 : 0;
                }
        return killed;
    }

    // Set before Start: the real city's collision instead of a plane (its
    // descriptions in the data folder, LinkCityDescriptions as the engine's
    // Prepare), and whether the camera sees everything (zombies think only
    // in view).
    bool city = false;
    bool cameraSees = false;
    std::unique_ptr<BodyLoader> loader;
    // Input devices read every frame when both are set (a ControlsState
    // must exist then).
    OIS::Keyboard* keyboard = nullptr;
    OIS::Mouse* mouse = nullptr;
    Ogre::SceneManager* sm = nullptr;
    std::vector<std::string> pictures; // the HUD's custom info screens asked for
    std::filesystem::path home;
    MapSettings settings;
    VX::ManualClock clock;
    VX::Physics::ContactReport report;
    VX::Physics::ContactModify modify;
    VX::Physics::Scene* scene = nullptr;
};
} // namespace Test
} // namespace VX
