#include "GameEngine/Mission/MissionHost.h"

#include "GameEngine/Application/SubsystemHooks.h"
#include "GameEngine/Application/Vorlanx.h"
#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Menu/MissionStatsScreens.h"
#include "GameEngine/Mission/ComboSystem.h"
#include "GameEngine/Mission/GameMissionWorld.h"
#include "GameEngine/Mission/MissionRewards.h"
#include "GameEngine/Mission/Mission.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/WorldObjects.h"
#include "GameEngine/World/ZombieWorldHooks.h"

#include <OgreException.h>
#include <OgreLogManager.h>

#include <algorithm>

namespace
{
// The player's car behind the mission's view of it.
class PlayerCarView : public IMissionCar
{
public:
    CVehicle* car = nullptr;
    float GetHealth() const override { return car->GetHealth(); }
    bool IsHeld() const override { return car->IsHeld(); }
    void SetHeld(bool held) override { car->SetHeld(held); }
    int GetPassengersAboard() const override { return car->GetPassengersAboard(); }
    int GetSeats() const override { return car->GetSeats(); }
};

// Until the HUD registers, the mission's guidance is only logged.
class LoggingHud : public IMissionHud
{
public:
    bool ShowInfoScreen(int messageId, int variant, float seconds, bool) override
    {
        if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
            log->logMessage("Mission info " + std::to_string(messageId) + (variant ? " big " : " small ")
                            + std::to_string(seconds) + " s");
        return true;
    }
    bool ShowCustomInfoScreen(float&) override { return false; }
    void SetRescueIconsBlinking(bool) override {}
    void SetSafeHouseIconsBlinking(bool) override {}
    void SetSafeHouseIconsVisible(bool) override {}
    void FlashWhiteScreen() override {}
    void SetWhiteScreenAlpha(float) override {}
    void ResetInfoScreenId() override {}
};

IMissionHud* g_hud = nullptr;
std::function<void(CMission&)> g_rewards;
int g_missionId = -1;

class GameServices : public MissionServices
{
public:
    IMissionCar* GetCar() override
    {
        m_car.car = GetPlayerInfo().car;
        return m_car.car ? &m_car : nullptr;
    }
    IMissionHud& GetHud() override { return g_hud ? *g_hud : m_loggingHud; }
    void PlayUISound(const std::string& name) override { ::PlayUISound(name); }
    void ApplyMissionRewards() override
    {
        if (g_rewards)
            if (CMission* mission = MissionHost::GetCurrentMission())
                g_rewards(*mission);
    }
    // A save that cannot be written must not end the game at its best
    // moment: the progress stays in memory and the next completed mission
    // tries again.
    void SaveGame() override
    {
        try
        {
            VX::Hooks::SaveSaveFile();
        }
        catch (const Ogre::Exception& e)
        {
            if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
                log->logMessage(e.getDescription() + ": the progress is kept for the next save", Ogre::LML_CRITICAL);
        }
    }
    void MissionCompleted() override
    {
        if (gApplication)
            gApplication->MissionCompleted();
    }
    void MissionFailed() override
    {
        if (gApplication)
            gApplication->MissionFailed();
    }

private:
    PlayerCarView m_car;
    LoggingHud m_loggingHud;
};
} // namespace

namespace MissionHost
{
void SetHud(IMissionHud* hud) { g_hud = hud; }
void SetRewardsPayer(std::function<void(CMission&)> payer) { g_rewards = std::move(payer); }

MissionServices& GetGameServices()
{
    static GameServices services;
    return services;
}

CMission* GetCurrentMission()
{
    CEntityManager* manager = CEntityManager::Instance();
    if (!manager || g_missionId < 0)
        return nullptr;
    return dynamic_cast<CMission*>(manager->GetEntityById(g_missionId));
}

// The mission's side of the world objects and zombies: whom to message,
// its counters and flags, the cash and kills it keeps.
void InstallWorldHooks(CMission* mission)
{
    WorldObjects& w = GetWorldObjects();
    w.missionId = mission ? mission->GetID() : -1;
    if (mission)
        w.missionNumber = mission->GetMissionNumber();
    w.missionAllDeadHandled = [] {
        CMission* m = GetCurrentMission();
        return m && m->IsAllDeadHandled();
    };
    w.missionObjectivesComplete = [] {
        CMission* m = GetCurrentMission();
        return m && m->AreObjectivesComplete();
    };
    w.setMissionObjectivesComplete = [] {
        if (CMission* m = GetCurrentMission())
            m->SetObjectivesComplete(true);
    };
    w.civiliansEaten = [] {
        CMission* m = GetCurrentMission();
        return m ? m->GetCiviliansEaten() : 0;
    };
    w.civiliansRescued = [] {
        CMission* m = GetCurrentMission();
        return m ? m->GetCiviliansRescued() : 0;
    };
    w.civiliansToRescue = [] {
        CMission* m = GetCurrentMission();
        return m ? m->GetCiviliansToRescue() : 0;
    };
    w.addMissionCash = [](int cash) {
        if (CMission* m = GetCurrentMission())
            m->GetStats().AddCashEarned(static_cast<float>(cash));
    };
    GetZombieWorldHooks().addMissionKill = [](int zombieType) {
        if (CMission* m = GetCurrentMission())
            m->GetStats().AddKill(zombieType);
    };
}

// The game world builds the mission through its factories.
void InstallMissionFactories()
{
    // A completed mission pays what its rewards file lists.
    if (!g_rewards)
        g_rewards = [](CMission& mission) {
            PlayerInfo& player = GetPlayerInfo();
            if (player.unlockedItems)
                ApplyMissionRewards(mission.GetMissionNumber(), mission.IsSubObjectiveCompleted(),
                                    *player.unlockedItems, player);
        };
    // The mission-complete page shows the results of the mission that has
    // just ended; it stays the current one until the next is loaded.
    InstallMissionStatsSource();
    static GameMissionWorld world;
    GameWorldFactories& f = GetGameWorldFactories();
    f.createMission = [](const std::string& path, int number) -> CBaseEntity* {
        world.Clear();
        CMission* mission = number == CMission::kLastMissionNumber
                                ? new CLastMission(path, world, GetGameServices())
                                : new CMission(path, world, GetGameServices());
        g_missionId = mission->GetID();
        return mission;
    };
    f.initMission = [](CBaseEntity* entity) {
        if (CMission* mission = dynamic_cast<CMission*>(entity))
        {
            InstallWorldHooks(mission);
            mission->Init();
        }
    };
    if (!f.missionNumber)
        f.missionNumber = [] { return GetPlayerInfo().missionNumber; };
}

int LoadMission(int missionNumber)
{
    // A mission left midway (paused and restarted, or quit to the menu
    // while its failure showed) must not leave its HUD guidance behind: a
    // blocking message would silence every message of the next mission, and
    // the safe-house icons stay hidden until that mission's states show them.
    IMissionHud& hud = GetGameServices().GetHud();
    hud.ResetInfoScreenId();
    hud.SetSafeHouseIconsVisible(false);
    g_missionId = -1;
    InstallWorldHooks(nullptr);
    if (!gGameWorld)
    {
        if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
            log->logMessage("No game world to load mission " + std::to_string(missionNumber) + " into");
        return missionNumber;
    }
    // A combo still running when the last mission ended pays nothing into
    // this one.
    GetComboSystem().ResetForMission();
    InstallMissionFactories();
    return gGameWorld->LoadMission();
}

void UpdateCurrentMission(float dt)
{
    if (CMission* mission = GetCurrentMission())
        mission->Update(dt);
}
} // namespace MissionHost
