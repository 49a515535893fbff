#pragma once
// What a mission needs of the world it is played in. The game world
// (CGameWorld) and its triggers, hideouts and car answer these calls in the
// game; the mission tests answer them with fakes. Positions are on the ground
// plane: x is the world x, z the world z (already negated from the file's y).
#include "SceneLoader/PickupProperties.h"

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <string>
#include <vector>

// One area shape of a trigger: a box of sizeX by sizeY or a circle.
struct MissionShape
{
    enum Kind
    {
        kBox,
        kSphere
    };
    Kind kind = kBox;
    int sizeX = 0;
    int sizeY = 0;
    int radius = 0;
};
using MissionShapes = std::vector<MissionShape>;

// A rectangle on the ground plane: corner (x, z) and size (width, depth).
struct MissionRect
{
    int x = 0;
    int z = 0;
    int width = 0;
    int depth = 0;
};

// A hideout house with survivors inside (CHideOutHouse).
class IMissionHideout
{
public:
    virtual int GetEntityId() const = 0;
    virtual float GetHealth() const = 0;
    virtual void AddZombieGroup(int count, int zombieType, const MissionRect& area) = 0;

protected:
    ~IMissionHideout() = default;
};

class IMissionSafeHouse;

// A point where the stopped car picks survivors up (CTriggerRescue).
class IMissionRescuePoint
{
public:
    virtual int GetEntityId() const = 0;
    virtual void SetSafeHouse(int safeHouseId, IMissionSafeHouse* safeHouse) = 0;
    virtual void SetObjective(int objectiveId, int displayTime) = 0;
    virtual void SetHideout(IMissionHideout* hideout) = 0;
    virtual void SetCivilianSpawnPos(int x, int z) = 0;
    virtual void AddShapes(const MissionShapes& shapes) = 0;

    virtual int GetCiviliansToRescue() const = 0;
    virtual int GetCiviliansRescued() const = 0;
    // Survivors that have come out of the hideout so far.
    virtual int GetCiviliansLeft() const = 0;
    virtual IMissionHideout* GetHideout() const = 0;

protected:
    ~IMissionRescuePoint() = default;
};

// The safe house survivors are brought to (CTriggerSafeHouse).
class IMissionSafeHouse
{
public:
    virtual int GetEntityId() const = 0;
    virtual void LinkRescueTrigger(int rescueTriggerId) = 0;
    // The car was inside the area this frame.
    virtual bool IsCarInside() const = 0;

protected:
    ~IMissionSafeHouse() = default;
};

// The marked zone of a kill-near-a-place objective (CTriggerZombieArea).
class IMissionZombieArea
{
public:
    virtual bool IsActive() const = 0;

protected:
    ~IMissionZombieArea() = default;
};

// The place the car must reach in the final mission (CTriggerGameFinish).
class IMissionFinishTrigger
{
public:
    virtual void AddShapes(const MissionShapes& shapes) = 0;
    virtual bool IsCarReached() const = 0;

protected:
    ~IMissionFinishTrigger() = default;
};

// The game world's factories. Everything they create belongs to the world.
class IMissionWorld
{
public:
    virtual ~IMissionWorld() = default;

    virtual IMissionSafeHouse* AddSafeHouse(int x, int z, const Ogre::Quaternion& orientation, int civilianX,
                                            int civilianZ, const MissionShapes& shapes) = 0;
    virtual IMissionRescuePoint* AddRescueTrigger(int civiliansToRescue, int x, int z) = 0;
    virtual IMissionHideout* AddHideout(const std::string& meshFile, int x, int z, const Ogre::Quaternion& orientation,
                                        const Ogre::Vector3& scale, float health) = 0;
    // hideout: the house the group attacks, or null.
    virtual void SpawnZombies(int count, int zombieType, IMissionHideout* hideout, const MissionRect& area) = 0;

    virtual void AddHealthGiver(int x, int z, int respawnSeconds, int amount) = 0;
    virtual void AddTurboGiver(int x, int z, int respawnSeconds, int amount) = 0;
    virtual void AddWeaponGiver(int weaponId, int x, int z, const PickupProperties& properties) = 0;
    virtual void AddMoneyGiver(const std::string& size, int x, int z, int amount) = 0;
    virtual void AddCollisionTrigger(int x, int z, const MissionShapes& shapes) = 0;
    virtual void AddPropMesh(const std::string& meshFile, const Ogre::Vector3& position,
                             const Ogre::Quaternion& orientation, const Ogre::Vector3& scale) = 0;
    virtual void AddWorldParticle(const std::string& particleName, const Ogre::Vector3& position) = 0;
    virtual IMissionZombieArea* AddZombieArea(int radius, int x, int z) = 0;
    virtual IMissionFinishTrigger* AddGameFinishTrigger(int x, int z) = 0;

    // The hideout houses of every other mission, so the city looks the same.
    virtual void LoadHideoutsFromOtherMissions(int missionNumber) = 0;
    // PlayerInfo::SpawnCar.
    virtual void SpawnPlayerCar(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) = 0;
};
