#pragma once
// The live game level while the game mode is loaded: cell space, zombie
// spawner, trigger list, current mission, scene manager and physics scene.
// Exactly one exists at a time, reached through gGameWorld.
#include <OgreQuaternion.h>

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "GameEngine/Entities/Vector2D.h"
#include "SceneLoader/PickupProperties.h"

namespace Ogre
{
class SceneManager;
}
namespace VX
{
namespace Physics
{
class Scene;
}
} // namespace VX
class CBaseEntity;
class CCellSpace;
class CWorldEntity;
class CZombieSpawner;

// The classes behind the game world's factories (triggers, pickups,
// civilians, missions) register their constructors here; the world owns
// none of them. A factory left empty makes nothing and the world logs it.
struct GameWorldFactories
{
    using AtPoint = std::function<CWorldEntity*(double x, double z)>;
    AtPoint collisionTrigger;
    std::function<CWorldEntity*(int weaponId, double x, double z)> weaponGiver;
    std::function<CWorldEntity*(int civilians, double x, double z)> rescueTrigger;
    std::function<CWorldEntity*(int radius, double x, double z)> zombieArea;
    std::function<CWorldEntity*(double x, double z, const Ogre::Quaternion& orientation)> safeHouse;
    AtPoint gameFinishTrigger;
    std::function<CWorldEntity*(const std::string& size, double x, double z)> moneyGiver;
    AtPoint healthGiver;
    AtPoint turboGiver;
    // Respawn time and amount of a pickup placed by the scene loader.
    std::function<void(CWorldEntity* pickup, const PickupProperties& properties)> configurePickup;
    std::function<void(const std::string& particle, const Ogre::Vector3& position, const PickupProperties& properties)>
        worldParticle;

    // A civilian of a rescue point at (x, z) with its destination; and the
    // rescue point's civilian spawn point.
    std::function<CBaseEntity*(CWorldEntity* rescue, double x, double z, double maxSpeed, double destX, double destZ)>
        civilian;
    std::function<Vector2D(CWorldEntity* rescue)> civilianSpawnPoint;

    // The trigger list's frame work (its own flags decide removal).
    std::function<void(std::list<CWorldEntity*>& triggers, float dt)> updateTriggers;
    std::function<void(std::list<CWorldEntity*>& triggers, CWorldEntity* car)> notifyTriggersNearVehicle;

    // The mission entity of a mission file (the last mission's kind for
    // number 17), its reading, its frame and the HUD's health bar reset.
    std::function<CBaseEntity*(const std::string& path, int number)> createMission;
    std::function<void(CBaseEntity* mission)> initMission;
    std::function<void()> resetHealthBar;
    // PlayerInfo's share of a level: release at teardown, arsenal per mission.
    std::function<void()> releasePlayer;
    std::function<void()> resetArsenal;
    std::function<int()> missionNumber;
};

GameWorldFactories& GetGameWorldFactories();

class CGameWorld
{
public:
    CGameWorld(VX::Physics::Scene* physicsScene, Ogre::SceneManager* sceneManager);
    ~CGameWorld();
    CGameWorld(const CGameWorld&) = delete;
    CGameWorld& operator=(const CGameWorld&) = delete;

    // Tears the level down; the destructor runs it when nobody did.
    void Destroy();

    // Replaces the mission by the player's current one; returns its number.
    int LoadMission();
    static std::string MissionPath(int number);

    int SpawnZombies(int count, int type, CWorldEntity* target, double x, double z, double width, double depth);
    CBaseEntity* SpawnCivilian(CWorldEntity* rescueTrigger, double width, double depth, double destX, double destZ);

    CWorldEntity* AddCollisionTrigger(double x, double z);
    CWorldEntity* AddWeaponGiver(int weaponId, double x, double z);
    CWorldEntity* AddRescueTrigger(int civilians, double x, double z);
    CWorldEntity* AddZombieArea(int radius, double x, double z);
    CWorldEntity* AddSafeHouse(double x, double z, const Ogre::Quaternion& orientation);
    CWorldEntity* AddGameFinishTrigger(double x, double z);
    CWorldEntity* AddMoneyGiver(const std::string& size, double x, double z);
    CWorldEntity* AddHealthGiver(double x, double z);
    CWorldEntity* AddTurboGiver(double x, double z);

    // Frame work of the game logic.
    void UpdateCellSpace(float dt);
    void UpdateTriggers(float dt);
    void UpdateMission(float dt);

    // Queues and drops every trigger whose alive flag is clear.
    void RemoveInactiveTriggers();
    void ClearTriggers();

    CCellSpace* GetCellSpace() const { return m_cellSpace.get(); }
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }
    CZombieSpawner* GetZombieSpawner() const { return m_zombieSpawner.get(); }
    std::list<CWorldEntity*>* GetTriggers() const { return m_triggers.get(); }
    CBaseEntity* GetMission() const { return m_mission; }
    VX::Physics::Scene* GetPhysicsScene() const { return m_physicsScene; }

private:
    CWorldEntity* Append(CWorldEntity* trigger, const char* what);

    std::unique_ptr<CCellSpace> m_cellSpace;
    Ogre::SceneManager* m_sceneManager = nullptr;
    std::unique_ptr<CZombieSpawner> m_zombieSpawner;
    std::unique_ptr<std::list<CWorldEntity*>> m_triggers;
    CBaseEntity* m_mission = nullptr;
    VX::Physics::Scene* m_physicsScene = nullptr;
    bool m_destroyed = false;
};

extern CGameWorld* gGameWorld;

// The highest step (a pavement's kerb) a walker goes up onto.
constexpr float kGroundStepHeight = 12.0f;
// The height of the ground under (x, z) in the game world's physics scene,
// looked for from a step above the given height down: the road, or a
// pavement slab of the city. The given height without a scene or a floor.
float GroundHeightAt(double x, double z, float fromHeight);
