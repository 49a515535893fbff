/*
 * Turns a mission's placement requests into calls on the live game world and finishes what comes
 * back. Safe houses, rescue points, zombie areas and finish triggers are handed to the mission as
 * interfaces, so As throws if the world made none. Pickups and collision triggers are set up
 * through optional casts, and a missing one is passed over. Hideouts, props and particles are
 * constructed here directly, and the car is spawned through the player info.
 */
#include "GameEngine/World/GameMissionWorld.h"

#include "GameEngine/Environment/HideOutHouse.h"
#include "GameEngine/Environment/PropMesh.h"
#include "GameEngine/Environment/WorldParticle.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/TriggerPickups.h"
#include "GameEngine/World/TriggerRescue.h"

#include <OgreException.h>

namespace
{
CGameWorld& World()
{
    if (!gGameWorld)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "A mission needs the game world", "CGameMissionWorld");
    return *gGameWorld;
}

// A null pointer casts to null as well, so a trigger that was not made and one of the wrong type
// end in the same exception.
template <class T>
T* As(CWorldEntity* e, const char* what)
{
    T* t = dynamic_cast<T*>(e);
    if (!t)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, std::string("The game world made no ") + what,
                    "CGameMissionWorld");
    return t;
}

// The two casts are independent: a pickup may respawn, carry an amount, do both or neither. A null
// entity fails both and is ignored.
void Respawning(CWorldEntity* e, int respawnSeconds, int amount)
{
    if (auto* r = dynamic_cast<CTriggerRespawning*>(e))
        r->SetRespawnDelay(respawnSeconds);
    if (auto* a = dynamic_cast<CAdder*>(e))
        a->SetAmount(amount);
}
} // namespace

IMissionSafeHouse* CGameMissionWorld::AddSafeHouse(int x, int z, const Ogre::Quaternion& orientation, int civilianX,
                                                   int civilianZ, const MissionShapes& shapes)
{
    auto* h = As<CTriggerSafeHouse>(World().AddSafeHouse(x, z, orientation), "safe house");
    h->SetGatheringPoint(civilianX, civilianZ);
    AddMissionShapes(*h, shapes);
    return h;
}

IMissionRescuePoint* CGameMissionWorld::AddRescueTrigger(int civiliansToRescue, int x, int z)
{
    return As<CTriggerRescue>(World().AddRescueTrigger(civiliansToRescue, x, z), "rescue point");
}

IMissionHideout* CGameMissionWorld::AddHideout(const std::string& meshFile, int x, int z,
                                               const Ogre::Quaternion& orientation, const Ogre::Vector3& scale,
                                               float health)
{
    auto* h = new CHideOutHouse(meshFile, scale, false, x, z, orientation);
    // Maximum and current health get the same value, so the hideout starts at full health.
    h->SetMaxHealth(health);
    h->SetHealth(health);
    return h;
}

void CGameMissionWorld::SpawnZombies(int count, int zombieType, IMissionHideout* hideout, const MissionRect& area)
{
    // Casts across from the mission's interface to the entity type the spawner takes. A null
    // hideout stays null and is passed on as the target.
    auto* target = dynamic_cast<CWorldEntity*>(hideout);
    World().SpawnZombies(count, zombieType, target, area.x, area.z, area.width, area.depth);
}

void CGameMissionWorld::AddHealthGiver(int x, int z, int respawnSeconds, int amount)
{
    Respawning(World().AddHealthGiver(x, z), respawnSeconds, amount);
}

void CGameMissionWorld::AddTurboGiver(int x, int z, int respawnSeconds, int amount)
{
    Respawning(World().AddTurboGiver(x, z), respawnSeconds, amount);
}

void CGameMissionWorld::AddWeaponGiver(int weaponId, int x, int z, const PickupProperties& p)
{
    Respawning(World().AddWeaponGiver(weaponId, x, z), p.respawn, p.quantity);
}

void CGameMissionWorld::AddMoneyGiver(const std::string& size, int x, int z, int amount)
{
    // Money gets its amount alone; this call has no respawn time to set, unlike the other pickups.
    if (auto* m = dynamic_cast<CTriggerMoneyGiver*>(World().AddMoneyGiver(size, x, z)))
        m->SetAmount(amount);
}

void CGameMissionWorld::AddCollisionTrigger(int x, int z, const MissionShapes& shapes)
{
    if (auto* t = dynamic_cast<CTrigger*>(World().AddCollisionTrigger(x, z)))
        AddMissionShapes(*t, shapes, true);
}

void CGameMissionWorld::AddPropMesh(const std::string& meshFile, const Ogre::Vector3& position,
                                    const Ogre::Quaternion& orientation, const Ogre::Vector3& scale)
{
    new CPropMesh(meshFile, position, orientation, scale);
}

void CGameMissionWorld::AddWorldParticle(const std::string& particleName, const Ogre::Vector3& position)
{
    new CWorldParticle(particleName, position);
}

IMissionZombieArea* CGameMissionWorld::AddZombieArea(int radius, int x, int z)
{
    return As<CTriggerZombieArea>(World().AddZombieArea(radius, x, z), "zombie zone");
}

IMissionFinishTrigger* CGameMissionWorld::AddGameFinishTrigger(int x, int z)
{
    return As<CTriggerGameFinish>(World().AddGameFinishTrigger(x, z), "game finish");
}

// The leading :: in the body is needed: the bare name would find this member and call itself
// without end.
void CGameMissionWorld::LoadHideoutsFromOtherMissions(int missionNumber)
{
    ::LoadHideoutsFromOtherMissions(missionNumber);
}

void CGameMissionWorld::SpawnPlayerCar(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    GetPlayerInfo().SpawnCar(position, orientation);
}

CGameMissionWorld& GetGameMissionWorld()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // across levels.
    static CGameMissionWorld world;
    return world;
}
