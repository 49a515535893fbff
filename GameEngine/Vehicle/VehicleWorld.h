#pragma once
// What the player's car needs of the game around it. The game world fills
// in the scene manager, the physics scene and the cell space when it is
// created; the effects manager and the audio system install their
// operations when they exist. An operation left empty does nothing.
#include <OgreVector.h>

#include <functional>
#include <string>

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
class CCellSpace;

struct VehicleWorld
{
    Ogre::SceneManager* sceneManager = nullptr;
    VX::Physics::Scene* physicsScene = nullptr;
    CCellSpace* cellSpace = nullptr;

    // Effects manager: effect by id at a ground position; explosion decal.
    std::function<void(int effect, const Ogre::Vector3& position)> spawnEffect;
    std::function<void(const Ogre::Vector3& position)> addExplosionDecal;

    // Audio: a one-shot sound (name, play mode, music flag, priority) and
    // the weapons' loop sound.
    std::function<void(const std::string& name, int mode, bool music, int priority)> playSound;
    std::function<void()> stopWeaponLoopSound;
};

VehicleWorld& GetVehicleWorld();
