// The first mission played through on a headless engine and the real
// physics layer: the game world, its wiring and mission 1 read from the
// game's own file, the player's car moved to the rescue point, survivors
// boarding, the drive to the safe house, the mission completed, the rewards
// paid, the save written and mission 2 loaded from its file.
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
#include "GameEngine/Physics/PhysicsSceneSetup.h"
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
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// One engine for the run: the game's scripts and generated content in the
// default group, particle templates of the effects' names.
struct Engine
{
    static VX::Test::CarTestEngine& Get()
    {
        static VX::Test::CarTestEngine& e = Make();
        return e;
    }
    static VX::Test::CarTestEngine& Make()
    {
        static VX::Test::CarTestEngine e("e2e", {}, true);
        auto& particles = Ogre::ParticleSystemManager::getSingleton();
        for (int id = 0; id < CEffectsManager::kEffectCount; ++id)
            particles.createTemplate(CEffectsManager::GetPoolSpec(id).templateName, "General");
        for (const char* t : {"talvor/pickup_repair", "talvor/pickup_money_big", "talvor/pickup_money_small",
                              "talvor/pickup_money_medium", "talvor/pickup_weapon_turbo"})
            if (!particles.getTemplate(t))
                particles.createTemplate(t, "General");
        return e;
    }
};

class MissionPlaythrough : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sm = Engine::Get().sm;
        std::srand(7);
        home = Engine::Get().data / "xdg";
        fs::remove_all(home);
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        settings.SetSetting("AppDataSaveLocation", "1");
        SetSaveFileSettings(&settings);
        clock.now = 10.0;
        clock.Install();

        // The game mode's order: wiring, physics scene and game world.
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
        w.cameraSees = [](const Ogre::Vector3&, float) { return false; };
        GetZombieWorldHooks().cameraSees = [](const Ogre::Vector3&, float) { return false; };
        GetZombieWorldHooks().registerKill = [](int, int, int) {};
        GetGameWorldFactories().resetHealthBar = [] {};

        scene = VX::CreateMainPhysicsScene(&report, &modify);
        auto* plane = new VX::Physics::PlaneGeometry(0.0f, Ogre::Vector3::UNIT_Y);
        plane->SetGroup(VX::CG_Ground);
        VX::Physics::RigidBodyDescription d;
        d.actorGroup = VX::CG_Ground;
        scene->CreateSceneGeometry(plane, Ogre::Matrix4::IDENTITY, d);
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
    void TearDown() override
    {
        GetPlayerInfo().Release();
        DestroyGameWorld();
        GetEntityManager().CleanUp();
        GetMessageDispatcher().Clear();
        // The next test's world builds its effects afresh.
        GetEffectsManager().ClearDecals();
        SetEffectsManager(nullptr);
        GetZombieWorldHooks() = ZombieWorldHooks();
        GetGameWorldFactories() = GameWorldFactories();
        GetWorldObjects() = WorldObjects();
        GetVehicleWorld() = VehicleWorld();
        VX::DestroyPhysicsWorld();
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

    std::vector<CBaseCivilian*> Civilians()
    {
        std::vector<CBaseCivilian*> found;
        for (auto& [id, e] : GetEntityManager().GetEntities())
            if (auto* c = dynamic_cast<CBaseCivilian*>(e))
                found.push_back(c);
        return found;
    }

    // Zombies that wander near the rescue point keep it closed; a driver
    // runs the hideout's attackers over first.
    int ClearZombiesNear(const Vector2D& at, double range)
    {
        int killed = 0;
        for (auto& [id, e] : GetEntityManager().GetEntities())
            if (CBaseZombie* z = AsZombie(e))
                if ((z->GetPosition2D() - at).Length() < range && !z->IsDead())
                {
                    DamageInfo hit;
                    hit.damage = 1e6f;
                    hit.damageKind = 0;
                    GetMessageDispatcher().SendTelegram(-1, z->GetID(), MSG_DAMAGE, &hit);
                    killed += z->IsDead() ? 1 : 0;
                }
        return killed;
    }

    Ogre::SceneManager* sm = nullptr;
    std::vector<std::string> pictures; // the HUD's custom info screens asked for
    fs::path home;
    MapSettings settings;
    VX::ManualClock clock;
    VX::Physics::ContactReport report;
    VX::Physics::ContactModify modify;
    VX::Physics::Scene* scene = nullptr;
};
} // namespace

TEST_F(MissionPlaythrough, TheFirstMissionIsPlayedThroughToTheSecond)
{
    ASSERT_EQ(VX::Hooks::LoadMission(), 1);
    CMission* mission = MissionHost::GetCurrentMission();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(mission->GetMissionNumber(), 1);
    EXPECT_EQ(mission->GetCiviliansToRescue(), 3);
    CVehicle* car = GetPlayerInfo().car;
    ASSERT_NE(car, nullptr);
    // The car starts at the safe house (file -1040, -2080).
    EXPECT_NEAR(car->GetPosition().x, -1040, 1);
    EXPECT_NEAR(car->GetPosition().z, 2080, 1);

    auto rescues = Triggers<CTriggerRescue>();
    auto houses = Triggers<CTriggerSafeHouse>();
    ASSERT_EQ(rescues.size(), 1u);
    ASSERT_EQ(houses.size(), 1u);
    CTriggerRescue* rescue = rescues[0];
    CTriggerSafeHouse* house = houses[0];
    EXPECT_NEAR(rescue->GetPosition().x, 3120, 1e-3);
    EXPECT_NEAR(rescue->GetPosition().z, 4160, 1e-3);
    EXPECT_FALSE(house->IsActive()) << "nobody to bring home yet";
    Run(1);

    // At the rescue point, standing: the survivors come one by one.
    DriveCarTo(3120, 4160);
    const int killed = ClearZombiesNear(rescue->GetPosition2D(), 1000);
    ASSERT_TRUE(RunUntil(4, [&] { return car->IsHeld(); })) << "the rescue did not start";
    EXPECT_EQ(car->GetPassengersExpected().first, 3);
    EXPECT_TRUE(house->IsActive());
    ASSERT_TRUE(RunUntil(2, [&] { return Civilians().size() == 3; })) << Civilians().size() << " survivors";
    ASSERT_TRUE(RunUntil(30, [&] { return car->GetPassengersAboard() == 3; }))
        << car->GetPassengersAboard() << " aboard, " << car->GetPassengersExpected().first << " expected";
    EXPECT_FALSE(car->IsHeld()) << "a full car drives off";
    // Every picture the rescue asks the HUD for is one it can show.
    for (const std::string& m : pictures)
        EXPECT_TRUE(m.empty() || Ogre::MaterialManager::getSingleton().resourceExists(m)) << m;
    Run(0.5f);

    // At the safe house they get out and the mission is done.
    DriveCarTo(-1040, 2080);
    ASSERT_TRUE(RunUntil(30, [&] { return mission->GetCiviliansRescued() == 3; }))
        << mission->GetCiviliansRescued() << " rescued";
    EXPECT_EQ(car->GetPassengersAboard(), 0);
    ASSERT_TRUE(RunUntil(5, [&] { return mission->GetFSM()->IsInState(MISSION_STATE_COMPLETED); }));
    EXPECT_TRUE(mission->AreObjectivesComplete());
    EXPECT_FALSE(mission->IsFailed());

    // The end state's hand-over: statistics, rewards, the save.
    const int elapsed = mission->GetElapsedSeconds();
    const fs::path save = home / "Vorlanx" / "Save" / "PlayerInfo.sav";
    ASSERT_TRUE(RunUntil(5, [&] { return GetPlayerInfo().missionNumber == 2; }));
    PlayerInfo& player = GetPlayerInfo();
    EXPECT_EQ(player.GetCash(), 750) << "mission 1 pays 500, and 250 for finishing inside its time limit";
    EXPECT_TRUE(std::any_of(player.statistics->begin(), player.statistics->end(), [](int v) { return v > 0; }))
        << "the mission's statistics were added up";
    ASSERT_TRUE(fs::exists(save));

    // The mission-complete page reads the mission that has just ended.
    MissionStatsView view;
    ASSERT_TRUE(MissionStatsSource() && MissionStatsSource()(view));
    EXPECT_EQ(view.civiliansRescued, 3);
    EXPECT_EQ(view.civiliansEaten, 0);
    EXPECT_GT(killed, 0);
    EXPECT_EQ(view.kills[0] + view.kills[1] + view.kills[2] + view.kills[3] + view.kills[4], float(killed));
    EXPECT_GE(view.elapsedSeconds, float(elapsed));
    EXPECT_GT(view.elapsedSeconds, 0.0f);
    EXPECT_TRUE(view.subObjectiveCompleted) << "finished well inside mission 1's time limit";
    EXPECT_EQ(fs::file_size(save), kSaveFileSize);

    // The save read back holds mission 2 and the cash.
    player.Reset();
    GetGameDataSerializer().Load();
    EXPECT_EQ(player.missionNumber, 2);
    EXPECT_EQ(player.GetCash(), 750);

    // The next mission comes from its own file.
    Run(0.2f);
    ASSERT_EQ(VX::Hooks::LoadMission(), 2);
    CMission* next = MissionHost::GetCurrentMission();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetMissionNumber(), 2);
    EXPECT_NE(next->GetFileName().find("mission_2.mis"), std::string::npos) << next->GetFileName();
    Run(0.5f);
    // Mission 1's rescue point went with it; mission 2's stands at (-3120, 2080).
    auto nextRescues = Triggers<CTriggerRescue>();
    ASSERT_EQ(nextRescues.size(), 1u);
    EXPECT_NEAR(nextRescues[0]->GetPosition().x, -3120, 1e-3);
    EXPECT_NEAR(nextRescues[0]->GetPosition().z, -2080, 1e-3);
    EXPECT_EQ(Triggers<CTriggerSafeHouse>().size(), 1u);
    ASSERT_NE(GetPlayerInfo().car, nullptr);
}

namespace
{
// The info messages a mission asks for, in order.
struct RecordingHud : IMissionHud
{
    bool ShowInfoScreen(int messageId, int, float, bool) override
    {
        messages.push_back(messageId);
        return true;
    }
    bool ShowCustomInfoScreen(float&) override { return false; }
    void SetRescueIconsBlinking(bool) override {}
    void SetSafeHouseIconsBlinking(bool) override {}
    void SetSafeHouseIconsVisible(bool) override {}
    void FlashWhiteScreen() override {}
    void SetWhiteScreenAlpha(float) override {}
    void ResetInfoScreenId() override {}
    int Count(int id) const { return int(std::count(messages.begin(), messages.end(), id)); }
    std::vector<int> messages;
};
} // namespace

// Mission 1's 600 s limit runs out with nobody home yet, while the car waits
// at the safe house or while the survivors walk to it: the limit fails (its
// message once), and the mission goes on to be won without the limit's bonus.
TEST_F(MissionPlaythrough, TheFirstMissionGoesOnAfterItsTimeLimitRunsOut)
{
    const struct
    {
        const char* where;
        float waitFirst; // seconds before the drive to the rescue point
        bool heldWhenOut; // the rescue holds the car when the time runs out
    } cases[] = {{"at the safe house", 605, false}, {"in the middle of the rescue", 592, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.where);
        RecordingHud hud;
        MissionHost::SetHud(&hud);
        GetPlayerInfo().Reset();
        ASSERT_EQ(VX::Hooks::LoadMission(), 1);
        CMission* mission = MissionHost::GetCurrentMission();
        ASSERT_NE(mission, nullptr);
        auto* limit = dynamic_cast<CSubMissionTimeLimit*>(mission->GetSubMission());
        ASSERT_NE(limit, nullptr) << "mission 1 has no time limit";
        ASSERT_EQ(limit->GetLimit(), 600);
        CVehicle* car = GetPlayerInfo().car;
        CTriggerRescue* rescue = Triggers<CTriggerRescue>().at(0);

        Run(c.waitFirst);
        // How the car stood on the frame the time ran out.
        bool heldAtTimeOut = car->IsHeld();
        int aboardAtTimeOut = car->GetPassengersAboard();
        if (limit->IsActive())
        {
            DriveCarTo(3120, 4160);
            ClearZombiesNear(rescue->GetPosition2D(), 1000);
            ASSERT_TRUE(RunUntil(30, [&] {
                heldAtTimeOut = car->IsHeld();
                aboardAtTimeOut = car->GetPassengersAboard();
                return !limit->IsActive();
            })) << mission->GetElapsedSeconds() << " s";
        }
        EXPECT_EQ(heldAtTimeOut, c.heldWhenOut);
        EXPECT_LT(aboardAtTimeOut, 3);
        EXPECT_GE(mission->GetElapsedSeconds(), 600);
        EXPECT_FALSE(mission->IsSubObjectiveCompleted());
        EXPECT_EQ(hud.Count(12), 1) << "the failed limit is announced once";
        EXPECT_FALSE(mission->IsFailed());
        EXPECT_FALSE(mission->GetFSM()->IsInState(MISSION_STATE_FAILED));

        // The rescue goes on, and the car is free once the survivors are in.
        DriveCarTo(3120, 4160);
        ClearZombiesNear(rescue->GetPosition2D(), 1000);
        ASSERT_TRUE(RunUntil(40, [&] { return car->GetPassengersAboard() == 3; }))
            << car->GetPassengersAboard() << " aboard, held " << car->IsHeld();
        EXPECT_FALSE(car->IsHeld());
        Run(0.5f);
        DriveCarTo(-1040, 2080);
        ASSERT_TRUE(RunUntil(30, [&] { return mission->GetCiviliansRescued() == 3; }));
        ASSERT_TRUE(RunUntil(5, [&] { return mission->GetFSM()->IsInState(MISSION_STATE_COMPLETED); }));
        EXPECT_FALSE(mission->IsFailed());
        ASSERT_TRUE(RunUntil(5, [&] { return GetPlayerInfo().missionNumber == 2; }));
        EXPECT_EQ(GetPlayerInfo().GetCash(), 500) << "no bonus for a limit that ran out";
        EXPECT_EQ(hud.Count(12), 1) << "later deliveries change nothing";
        EXPECT_EQ(hud.Count(11), 0);
        MissionHost::SetHud(nullptr);
        Run(0.2f);
    }
}
