/*
 * Lets a mission build its level through IMissionWorld without knowing the game world's concrete
 * classes. Safe houses, rescue points, hideouts, zombie areas and finish triggers come back as
 * interfaces the mission can go on using, while the other factories return nothing. The class adds
 * no data members of its own; the triggers and pickups it places go into whichever game world is
 * live at the call.
 */
#pragma once
// The mission's view of the game world: its factories place this level's
// triggers, pickups, hideouts, props and particles in the live game world.
#include "GameEngine/Mission/MissionWorld.h"

class CGameMissionWorld : public IMissionWorld
{
public:
    IMissionSafeHouse* AddSafeHouse(int x, int z, const Ogre::Quaternion& orientation, int civilianX, int civilianZ,
                                    const MissionShapes& shapes) override;
    IMissionRescuePoint* AddRescueTrigger(int civiliansToRescue, int x, int z) override;
    IMissionHideout* AddHideout(const std::string& meshFile, int x, int z, const Ogre::Quaternion& orientation,
                                const Ogre::Vector3& scale, float health) override;
    // The hideout may be null; the zombies are then requested without a target entity.
    void SpawnZombies(int count, int zombieType, IMissionHideout* hideout, const MissionRect& area) override;
    void AddHealthGiver(int x, int z, int respawnSeconds, int amount) override;
    void AddTurboGiver(int x, int z, int respawnSeconds, int amount) override;
    void AddWeaponGiver(int weaponId, int x, int z, const PickupProperties& properties) override;
    void AddMoneyGiver(const std::string& size, int x, int z, int amount) override;
    void AddCollisionTrigger(int x, int z, const MissionShapes& shapes) override;
    void AddPropMesh(const std::string& meshFile, const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                     const Ogre::Vector3& scale) override;
    void AddWorldParticle(const std::string& particleName, const Ogre::Vector3& position) override;
    // Like the other triggers returned as interfaces, this throws instead of returning null when
    // the game world makes none.
    IMissionZombieArea* AddZombieArea(int radius, int x, int z) override;
    IMissionFinishTrigger* AddGameFinishTrigger(int x, int z) override;
    void LoadHideoutsFromOtherMissions(int missionNumber) override;
    void SpawnPlayerCar(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;
};

// The one instance, registered with the mission host by InstallWorldObjects.
CGameMissionWorld& GetGameMissionWorld();
