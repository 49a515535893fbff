/*
 * Places a mission's objects in the game and gives the mission small view objects through which to
 * reach them. Requests go to gGameWorld's factories or straight to entity constructors, and the
 * factory methods that return something wrap the new entity in a View holding its id. Calls that
 * concern the entity look it up again by that id and do nothing, or answer false or zero, when it
 * is gone or of another type. m_views owns the views, so the pointers handed out stay valid until
 * Clear or the destructor.
 */
#include "GameEngine/Mission/GameMissionWorld.h"

#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Environment/HideOutHouse.h"
#include "GameEngine/Environment/PropMesh.h"
#include "GameEngine/Environment/WorldParticle.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/Trigger.h"
#include "GameEngine/World/TriggerPickups.h"
#include "GameEngine/World/TriggerRescue.h"

#include <OgreLogManager.h>

namespace
{
// Gives null without an entity manager, for a negative id such as the -1 of an empty view, and
// when the entity found is not a T. Callers must allow for null.
template <class T>
T* Lookup(int id)
{
    CEntityManager* manager = CEntityManager::Instance();
    return manager && id >= 0 ? dynamic_cast<T*>(manager->GetEntityById(id)) : nullptr;
}

// Accepts null: the cast then yields null and nothing is added, so a factory's or Lookup's result
// can be passed unchecked. The solid flag reaches boxes only; spheres are created without it.
void AddShapes(CWorldEntity* entity, const MissionShapes& shapes, bool solid)
{
    CTrigger* trigger = dynamic_cast<CTrigger*>(entity);
    if (!trigger)
        return;
    for (const MissionShape& shape : shapes)
    {
        if (shape.kind == MissionShape::kBox)
            trigger->CreateBoxShape(static_cast<float>(shape.sizeX), static_cast<float>(shape.sizeY), solid);
        else
            trigger->CreateSphereShape(static_cast<float>(shape.radius));
    }
}

// The two casts are independent, so a pickup gets the delay, the amount, both or neither,
// depending on the classes it derives from. A null pickup passes through without effect.
void ConfigurePickup(CWorldEntity* pickup, int respawnSeconds, int amount)
{
    if (auto* respawning = dynamic_cast<CTriggerRespawning*>(pickup))
        respawning->SetRespawnDelay(respawnSeconds);
    if (auto* adder = dynamic_cast<CAdder*>(pickup))
        adder->SetAmount(amount);
}

void NoWorld(const char* what)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(std::string("No game world for the mission's ") + what);
}
} // namespace

// One class implements all five interfaces so that a single vector can own the views of every
// kind. What a method can do depends on the entity behind the id: IsCarInside on a view whose
// entity is no CTriggerSafeHouse answers false.
struct GameMissionWorld::View : IMissionSafeHouse, IMissionRescuePoint, IMissionHideout, IMissionZombieArea,
                                IMissionFinishTrigger
{
    // -1 marks a view without an entity. Lookup refuses negative ids, so such a view stays empty.
    int id = -1;
    explicit View(const CBaseEntity* entity) : id(entity ? entity->GetID() : -1) {}

    // ---- every kind
    int GetEntityId() const override { return id; }

    // ---- safe house
    void LinkRescueTrigger(int rescueTriggerId) override
    {
        if (auto* house = Lookup<CTriggerSafeHouse>(id))
            house->GetRescueTriggerIds().push_back(rescueTriggerId);
    }
    bool IsCarInside() const override
    {
        auto* house = Lookup<CTriggerSafeHouse>(id);
        return house && house->IsCarInside();
    }

    // ---- rescue point
    void SetSafeHouse(int safeHouseId, IMissionSafeHouse*) override
    {
        // The house is found by its id alone, and the trigger is given null if that id leads to no
        // safe house.
        if (auto* rescue = Lookup<CTriggerRescue>(id))
            rescue->SetSafeHouse(Lookup<CTriggerSafeHouse>(safeHouseId));
    }
    void SetObjective(int objectiveId, int displayTime) override
    {
        if (auto* rescue = Lookup<CTriggerRescue>(id))
            rescue->SetObjective(objectiveId, displayTime);
    }
    void SetHideout(IMissionHideout* hideout) override
    {
        // The view is kept for GetHideout, while the trigger receives the entity itself. A hideout
        // view from the same world sits in the same m_views, so Clear drops both together.
        m_hideout = hideout;
        if (auto* rescue = Lookup<CTriggerRescue>(id))
            rescue->SetHideOut(hideout ? Lookup<CWorldEntity>(hideout->GetEntityId()) : nullptr);
    }
    void SetCivilianSpawnPos(int x, int z) override
    {
        if (auto* rescue = Lookup<CTriggerRescue>(id))
            rescue->SetSpawnPoint(x, z);
    }
    // The leading :: is needed, because inside the class the plain name means this method and not
    // the free function.
    void AddShapes(const MissionShapes& shapes) override { ::AddShapes(Lookup<CWorldEntity>(id), shapes, false); }
    int GetCiviliansToRescue() const override
    {
        auto* rescue = Lookup<CTriggerRescue>(id);
        return rescue ? rescue->GetCiviliansToRescue() : 0;
    }
    int GetCiviliansRescued() const override
    {
        auto* rescue = Lookup<CTriggerRescue>(id);
        return rescue ? rescue->GetRescued() : 0;
    }
    // Counts those who have left the hideout, which is the trigger's number of spawned civilians.
    // With 5 to rescue and 2 spawned, 3 are still inside.
    int GetCiviliansLeft() const override
    {
        auto* rescue = Lookup<CTriggerRescue>(id);
        return rescue ? rescue->GetSpawned() : 0;
    }
    IMissionHideout* GetHideout() const override { return m_hideout; }

    // ---- hideout
    float GetHealth() const override
    {
        // A hideout whose entity is gone reads as health 0, which the mission treats as fallen. A
        // rescue point without a hideout is a different case, shown by a null GetHideout.
        auto* house = Lookup<CHideOutHouse>(id);
        return house ? house->GetHealth() : 0.0f;
    }
    void AddZombieGroup(int count, int zombieType, const MissionRect& area) override
    {
        if (auto* house = Lookup<CHideOutHouse>(id))
        {
            HideoutZombieGroup group;
            group.x = area.x;
            group.z = area.z;
            group.sizeX = area.width;
            group.sizeZ = area.depth;
            group.count = count;
            group.type = zombieType;
            house->AddZombieGroup(group);
        }
    }

    // ---- zombie zone
    bool IsActive() const override
    {
        auto* zone = Lookup<CTrigger>(id);
        return zone && zone->IsActive();
    }

    // ---- game finish
    bool IsCarReached() const override
    {
        auto* finish = Lookup<CTriggerGameFinish>(id);
        return finish && finish->IsReached();
    }

private:
    IMissionHideout* m_hideout = nullptr;
};

// Both are defaulted here and not in the header, because destroying the unique_ptrs in m_views
// needs the complete View type.
GameMissionWorld::GameMissionWorld() = default;
GameMissionWorld::~GameMissionWorld() = default;

// Invalidates every interface pointer handed out so far, so no mission may use its objectives or
// triggers afterwards. The entities themselves are not touched.
void GameMissionWorld::Clear() { m_views.clear(); }

IMissionSafeHouse* GameMissionWorld::AddSafeHouse(int x, int z, const Ogre::Quaternion& orientation, int civilianX,
                                                  int civilianZ, const MissionShapes& shapes)
{
    // Without a game world the entity stays null, yet the mission still receives a view, an empty
    // one, and can call it without a null check.
    CWorldEntity* entity = gGameWorld ? gGameWorld->AddSafeHouse(x, z, orientation) : nullptr;
    if (auto* house = dynamic_cast<CTriggerSafeHouse*>(entity))
        house->SetGatheringPoint(civilianX, civilianZ);
    ::AddShapes(entity, shapes, false);
    // Each view has its own heap allocation, so pointers returned earlier stay valid when the
    // vector grows.
    m_views.emplace_back(new View(entity));
    return m_views.back().get();
}

IMissionRescuePoint* GameMissionWorld::AddRescueTrigger(int civiliansToRescue, int x, int z)
{
    CWorldEntity* entity = gGameWorld ? gGameWorld->AddRescueTrigger(civiliansToRescue, x, z) : nullptr;
    m_views.emplace_back(new View(entity));
    return m_views.back().get();
}

IMissionHideout* GameMissionWorld::AddHideout(const std::string& meshFile, int x, int z,
                                              const Ogre::Quaternion& orientation, const Ogre::Vector3& scale,
                                              float health)
{
    // Built directly, so this needs no gGameWorld. Only the id is kept, in the view.
    CHideOutHouse* house = new CHideOutHouse(meshFile, scale, false, x, z, orientation);
    house->SetHealth(health);
    // Current and maximum health start equal, so the hideout begins at full strength.
    house->SetMaxHealth(health);
    m_views.emplace_back(new View(house));
    return m_views.back().get();
}

void GameMissionWorld::SpawnZombies(int count, int zombieType, IMissionHideout* hideout, const MissionRect& area)
{
    if (!gGameWorld)
        return NoWorld("zombies");
    // Without a hideout, or when its entity is gone, the zombies are spawned with a null target.
    CWorldEntity* target = hideout ? Lookup<CWorldEntity>(hideout->GetEntityId()) : nullptr;
    gGameWorld->SpawnZombies(count, zombieType, target, area.x, area.z, area.width, area.depth);
}

void GameMissionWorld::AddHealthGiver(int x, int z, int respawnSeconds, int amount)
{
    if (gGameWorld)
        ConfigurePickup(gGameWorld->AddHealthGiver(x, z), respawnSeconds, amount);
}

void GameMissionWorld::AddTurboGiver(int x, int z, int respawnSeconds, int amount)
{
    if (gGameWorld)
        ConfigurePickup(gGameWorld->AddTurboGiver(x, z), respawnSeconds, amount);
}

void GameMissionWorld::AddWeaponGiver(int weaponId, int x, int z, const PickupProperties& properties)
{
    if (gGameWorld)
        ConfigurePickup(gGameWorld->AddWeaponGiver(weaponId, x, z), properties.respawn, properties.quantity);
}

void GameMissionWorld::AddMoneyGiver(const std::string& size, int x, int z, int amount)
{
    // Money takes no respawn time from the mission; the delay is set to 0 if the pickup has one.
    if (gGameWorld)
        ConfigurePickup(gGameWorld->AddMoneyGiver(size, x, z), 0, amount);
}

void GameMissionWorld::AddCollisionTrigger(int x, int z, const MissionShapes& shapes)
{
    // Collision volumes ask for solid boxes, unlike the shapes of safe houses and rescue points.
    if (gGameWorld)
        ::AddShapes(gGameWorld->AddCollisionTrigger(x, z), shapes, true);
}

void GameMissionWorld::AddPropMesh(const std::string& meshFile, const Ogre::Vector3& position,
                                   const Ogre::Quaternion& orientation, const Ogre::Vector3& scale)
{
    new CPropMesh(meshFile, position, orientation, scale); // the entity manager owns it
}

void GameMissionWorld::AddWorldParticle(const std::string& particleName, const Ogre::Vector3& position)
{
    new CWorldParticle(particleName, position); // the entity manager owns it
}

IMissionZombieArea* GameMissionWorld::AddZombieArea(int radius, int x, int z)
{
    CWorldEntity* entity = gGameWorld ? gGameWorld->AddZombieArea(radius, x, z) : nullptr;
    m_views.emplace_back(new View(entity));
    return m_views.back().get();
}

IMissionFinishTrigger* GameMissionWorld::AddGameFinishTrigger(int x, int z)
{
    CWorldEntity* entity = gGameWorld ? gGameWorld->AddGameFinishTrigger(x, z) : nullptr;
    m_views.emplace_back(new View(entity));
    return m_views.back().get();
}

// The :: selects the global function; without it the method would call itself without end.
void GameMissionWorld::LoadHideoutsFromOtherMissions(int missionNumber) { ::LoadHideoutsFromOtherMissions(missionNumber); }

void GameMissionWorld::SpawnPlayerCar(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr();
    // Only Ogre exceptions are absorbed here; anything else still reaches the loader.
    try
    {
        GetPlayerInfo().SpawnCar(position, orientation);
        if (log)
            log->logMessage("Player car at the safe house (" + std::to_string(int(position.x)) + ", " +
                            std::to_string(int(position.z)) + ")");
    }
    catch (const Ogre::Exception& e)
    {
        // The mission still loads; the game runs on without a car.
        if (log)
            log->logError("The player's car cannot be spawned: " + e.getDescription());
    }
}
