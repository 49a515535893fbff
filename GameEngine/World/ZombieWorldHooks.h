#pragma once
// What the zombies and the game world need of the subsystems around them:
// the player's car, the camera's view, effects and decals, body-part
// debris, the combo system, the mission's statistics, the HUD and the
// sounds. Each subsystem installs its operations when it exists; an
// operation left empty does nothing (the car and the view have defaults:
// the player's car of PlayerInfo and the vehicle camera's frustum).
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <functional>
#include <string>

namespace Ogre
{
class SceneNode;
}
class CBaseEntity;
class CMovingEntity;

struct BodyPartLaunch
{
    std::string meshName;      // p + ".mesh"
    std::string collisionName; // p + "_c1.nxs"
    Ogre::Vector3 impulse = Ogre::Vector3::ZERO;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    std::string material; // the zombie's first sub-entity material
    int trailEffect = -1; // 6 blood trail, 7 burning blood trail, -1 none
};

struct ZombieWorldHooks
{
    // The player's car; null while there is none.
    std::function<CMovingEntity*()> playerCar;
    // Whether the game camera sees a sphere.
    std::function<bool(const Ogre::Vector3& centre, float radius)> cameraSees;

    // Effects manager.
    std::function<void(const Ogre::Vector3& position, const Ogre::Vector3& direction)> spawnBloodEffect;
    std::function<void(const Ogre::Vector3& position, const Ogre::Vector3& direction)> addBloodDecal;
    std::function<void(const Ogre::Vector3& position)> spawnCarHitEffect;
    std::function<void(int effect, const Ogre::Vector3& position, const Ogre::Vector3& direction)> spawnEffect;
    std::function<void()> clearEffects;
    std::function<void()> clearDecals;

    // Debris: one flying body part.
    std::function<void(const BodyPartLaunch& part)> spawnBodyPart;

    // Combo system and the mission's kill counters.
    std::function<void(int comboKind, int zombieType, int points)> registerKill;
    std::function<void(int zombieType)> addMissionKill;

    // Sounds: a one-shot at the listener and a positional one at a node.
    std::function<void(const std::string& name, int mode, bool music, int priority)> playSound;
    std::function<void(const std::string& name, int mode, const std::string& nodeName)> playAt;
    std::function<void(Ogre::SceneNode* node)> detachMoan;
};

ZombieWorldHooks& GetZombieWorldHooks();

// The hooks' answers with their defaults.
CMovingEntity* ZombiePlayerCar();
bool ZombieCameraSees(const Ogre::Vector3& centre, float radius);
