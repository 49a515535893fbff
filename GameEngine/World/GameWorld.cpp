/*
 * Holds the running world together: the cell space, the trigger list, the zombie spawner and the
 * current mission. The constructor publishes the world in gGameWorld and the shared vehicle world,
 * and Destroy takes both back. An Add method calls its factory, if one is installed, and Append
 * lists the result. The list does not delete its triggers: they are marked at the entity manager,
 * whose CleanUp removes them, so LoadMission and Destroy mark first and clean up afterwards.
 */
#include "GameEngine/World/GameWorld.h"

#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "Platform/Physics/Scene.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MovingEntity.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "GameEngine/World/GameWorldSceneElements.h"
#include "GameEngine/World/ZombieSpawner.h"
#include "GameEngine/World/ZombieWorldHooks.h"

#include <OgreLogManager.h>
#include <OgreStringConverter.h>

CGameWorld* gGameWorld = nullptr;

// The ray starts one step above the given height, so a floor slightly higher is still found, and
// the step is added to its length as well: from height 10 it ends at 10 - 200 = -190. Without a
// world, a scene or a hit, the given height comes back unchanged.
float GroundHeightAt(double x, double z, float fromHeight)
{
    const VX::Physics::Scene* scene = gGameWorld ? gGameWorld->GetPhysicsScene() : nullptr;
    if (!scene)
        return fromHeight;
    constexpr float kSearchDepth = 200.0f;
    const Ogre::Vector3 from(float(x), fromHeight + kGroundStepHeight, float(z));
    const unsigned floors = VX::Physics::GroupBit(VX::CG_Static) | VX::Physics::GroupBit(VX::CG_Ground);
    const VX::Physics::RaycastHit hit = scene->RaycastClosestShape(
        from, Ogre::Vector3::NEGATIVE_UNIT_Y, VX::Physics::ST_Static, floors, kGroundStepHeight + kSearchDepth);
    return hit.hit ? hit.point.y : fromHeight;
}

// One table shared by those who install factories and those who call them. Entries may be left
// unset, so they are tested before use.
GameWorldFactories& GetGameWorldFactories()
{
    static GameWorldFactories factories;
    return factories;
}

namespace
{
void Log(const std::string& text)
{
    if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr())
        logs->logMessage(text);
}

void MarkForCleanUp(CBaseEntity* entity)
{
    if (CEntityManager* manager = CEntityManager::Instance())
        manager->MarkForCleanUp(entity->GetID());
}
} // namespace

CGameWorld::CGameWorld(VX::Physics::Scene* physicsScene, Ogre::SceneManager* sceneManager)
{
    // Published first, so that code run while the members are built can already find the world.
    // The catch has to withdraw it, because no destructor runs for an object whose constructor
    // throws.
    gGameWorld = this;
    try
    {
        m_mission = nullptr;
        m_physicsScene = physicsScene;
        m_zombieSpawner = std::make_unique<CZombieSpawner>();
        m_cellSpace = std::make_unique<CCellSpace>();
        m_triggers = std::make_unique<std::list<CWorldEntity*>>();
        m_sceneManager = sceneManager;
    }
    catch (...)
    {
        gGameWorld = nullptr;
        throw;
    }
    VehicleWorld& car = GetVehicleWorld();
    car.sceneManager = sceneManager;
    car.physicsScene = physicsScene;
    // The vehicle world only borrows this pointer; m_cellSpace keeps the ownership.
    car.cellSpace = m_cellSpace.get();
    InstallGameWorldSceneElements(this);
}

CGameWorld::~CGameWorld()
{
    if (!m_destroyed)
    {
        // An exception leaving a destructor would terminate the program, so a failed teardown is
        // logged instead.
        try
        {
            Destroy();
        }
        catch (const std::exception& e)
        {
            Log(std::string("Game world teardown failed: ") + e.what());
        }
    }
}

void CGameWorld::Destroy()
{
    if (m_destroyed)
        return;
    // Set before the work starts, so a nested call, or the destructor after a throw, does not
    // begin the teardown again.
    m_destroyed = true;
    // This guard clears the shared pointers even when a step below throws. On a normal return it
    // runs last, so gGameWorld is still set while the entities are deleted.
    struct ClearOnExit
    {
        CGameWorld* world;
        ~ClearOnExit()
        {
            // Leaves the global alone if another world has taken its place.
            if (gGameWorld == world)
                gGameWorld = nullptr;
            InstallGameWorldSceneElements(nullptr);
            VehicleWorld& car = GetVehicleWorld();
            car.cellSpace = nullptr;
            car.physicsScene = nullptr;
            car.sceneManager = nullptr;
        }
    } clear{this};

    const GameWorldFactories& f = GetGameWorldFactories();
    if (const auto& clearEffects = GetZombieWorldHooks().clearEffects)
        clearEffects();
    if (m_mission)
        MarkForCleanUp(m_mission);
    m_mission = nullptr;
    if (m_triggers)
    {
        ClearTriggers();
        m_triggers.reset();
    }
    m_zombieSpawner.reset();
    if (f.releasePlayer)
        f.releasePlayer();
    if (CEntityManager* manager = CEntityManager::Instance())
    {
        manager->CleanUp();
        manager->DeleteAllEntities();
    }
    // Released after the entities, so the cell space still exists while their destructors run.
    m_cellSpace.reset();
}

// The number is not padded: 3 gives "Scripts/Missions/mission_3.mis".
std::string CGameWorld::MissionPath(int number)
{
    return "Scripts/Missions/mission_" + std::to_string(number) + ".mis";
}

int CGameWorld::LoadMission()
{
    const GameWorldFactories& f = GetGameWorldFactories();
    // Mission 1 is loaded when nothing supplies a number.
    const int number = f.missionNumber ? f.missionNumber() : 1;
    const std::string path = MissionPath(number);
    if (const auto& clearDecals = GetZombieWorldHooks().clearDecals)
        clearDecals();
    if (m_mission)
        MarkForCleanUp(m_mission);
    m_mission = nullptr;
    // Dead triggers must leave the list before CleanUp deletes them, or m_triggers would keep
    // pointers to deleted entities.
    RemoveInactiveTriggers();
    if (CEntityManager* manager = CEntityManager::Instance())
    {
        manager->MarkDeadEntities();
        manager->CleanUp();
    }
    if (f.resetArsenal)
        f.resetArsenal();
    // The number is returned even though nothing was loaded; m_mission stays null, which
    // UpdateMission accepts.
    if (!f.createMission)
    {
        Log("No mission reader is installed: " + path + " is not loaded");
        return number;
    }
    m_mission = f.createMission(path, number);
    if (m_mission && f.initMission)
        f.initMission(m_mission);
    if (f.resetHealthBar)
        f.resetHealthBar();
    return number;
}

int CGameWorld::SpawnZombies(int count, int type, CWorldEntity* target, double x, double z, double width,
                             double depth)
{
    // The spawner is gone after Destroy, and the call then reports 0 zombies.
    return m_zombieSpawner ? m_zombieSpawner->SpawnZombies(count, type, target, x, z, width, depth) : 0;
}

CBaseEntity* CGameWorld::SpawnCivilian(CWorldEntity* rescueTrigger, double width, double depth, double destX,
                                       double destZ)
{
    return m_zombieSpawner ? m_zombieSpawner->SpawnCivilian(rescueTrigger, width, depth, destX, destZ) : nullptr;
}

// A factory that is not installed and one that returned null both arrive here as null, which is
// logged and passed back. Once the list has been released, a trigger is returned without being
// listed.
CWorldEntity* CGameWorld::Append(CWorldEntity* trigger, const char* what)
{
    if (!trigger)
    {
        Log(std::string("No ") + what + " factory is installed: the " + what + " is not placed");
        return nullptr;
    }
    if (m_triggers)
        m_triggers->push_back(trigger);
    return trigger;
}

// Needs a local named f, the factory table, in the method that uses it. An unset factory turns
// into a null trigger for Append.
#define VX_FACTORY(member, what, ...) Append(f.member ? f.member(__VA_ARGS__) : nullptr, what)

CWorldEntity* CGameWorld::AddCollisionTrigger(double x, double z)
{
    const GameWorldFactories& f = GetGameWorldFactories();
    return VX_FACTORY(collisionTrigger, "collision trigger", x, z);
}
CWorldEntity* CGameWorld::AddWeaponGiver(int weaponId, double x, double z)
{
    const GameWorldFactories& f = GetGameWorldFactories();
    return VX_FACTORY(weaponGiver, "weapon pickup", weaponId, x, z);
}
CWorldEntity* CGameWorld::AddRescueTrigger(int civilians, double x, double z)
{
    const GameWorldFactories& f = GetGameWorldFactories();
    return VX_FACTORY(rescueTrigger, "rescue point", civilians, x, z);
}
CWorldEntity* CGameWorld::AddZombieArea(int radius, double x, double z)
{
    const GameWorldFactories& f = GetGameWorldFactories();
    return VX_FACTORY(zombieArea, "zombie area", radius, x, z);
}
CWorldEntity* CGameWorld::AddSafeHouse(double x, double z, const Ogre::Quaternion& orientation)
{
    const GameWorldFactories& f = GetGameWorldFactories();
    return VX_FACTORY(safeHouse, "safe house", x, z, orientation);
}
CWorldEntity* CGameWorld::AddGameFinishTrigger(double x, double z)
{
    const GameWorldFactories& f = GetGameWorldFactories();
    return VX_FACTORY(gameFinishTrigger, "game finish trigger", x, z);
}
CWorldEntity* CGameWorld::AddMoneyGiver(const std::string& size, double x, double z)
{
    const GameWorldFactories& f = GetGameWorldFactories();
    return VX_FACTORY(moneyGiver, "money pickup", size, x, z);
}
CWorldEntity* CGameWorld::AddHealthGiver(double x, double z)
{
    const GameWorldFactories& f = GetGameWorldFactories();
    return VX_FACTORY(healthGiver, "repair pickup", x, z);
}
CWorldEntity* CGameWorld::AddTurboGiver(double x, double z)
{
    const GameWorldFactories& f = GetGameWorldFactories();
    return VX_FACTORY(turboGiver, "turbo pickup", x, z);
}
#undef VX_FACTORY

// The cell space is updated for the player's car, so without a car nothing happens.
void CGameWorld::UpdateCellSpace(float dt)
{
    CMovingEntity* car = ZombiePlayerCar();
    if (m_cellSpace && car)
        m_cellSpace->Update(car, dt);
}

void CGameWorld::UpdateTriggers(float dt)
{
    if (!m_triggers)
        return;
    const GameWorldFactories& f = GetGameWorldFactories();
    // An installed hook replaces the plain loop, so it has to update the triggers itself. The
    // check for triggers near the car follows in either case.
    if (f.updateTriggers)
        f.updateTriggers(*m_triggers, dt);
    else
        for (CWorldEntity* trigger : *m_triggers)
            trigger->Update(dt);
    if (CMovingEntity* car = ZombiePlayerCar())
        if (f.notifyTriggersNearVehicle)
            f.notifyTriggersNearVehicle(*m_triggers, car);
}

void CGameWorld::UpdateMission(float dt)
{
    if (m_mission)
        m_mission->Update(dt);
}

void CGameWorld::RemoveInactiveTriggers()
{
    if (!m_triggers)
        return;
    // The iterator advances by hand only past living triggers, because erase already returns the
    // next one. With alive, dead, alive, the middle one is marked and dropped and two remain.
    for (auto it = m_triggers->begin(); it != m_triggers->end();)
    {
        if (!(*it)->IsAlive())
        {
            MarkForCleanUp(*it);
            it = m_triggers->erase(it);
        }
        else
        {
            ++it;
        }
    }
}

void CGameWorld::ClearTriggers()
{
    if (!m_triggers)
        return;
    // Living triggers are marked too. The list is emptied at once, while the entities themselves
    // wait for the manager's next CleanUp.
    for (CWorldEntity* trigger : *m_triggers)
        MarkForCleanUp(trigger);
    m_triggers->clear();
}
