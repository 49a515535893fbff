#pragma once
// What the car's weapons and their projectiles need of the game around them
// besides the scene, the physics scene and the cell space (VehicleWorld):
// effects by id, the explosion decal, sounds and whether fire was just
// pressed. InstallGameWeaponWorld fills it with the game's effects manager,
// audio and controls; tests put recorders in. An operation left empty does
// nothing.
#include <functional>
#include <string>

namespace Ogre
{
class ParticleSystem;
class SceneNode;
} // namespace Ogre

struct WeaponWorld
{
    // Starts a pooled effect at the node, or at the ground position (x, z)
    // when the node is null.
    std::function<void(int effect, Ogre::SceneNode* node, double x, double z)> spawnEffect;
    // Places a pooled effect at the node and hands it over with its emitters
    // as they are (tracers and rocket trails run them themselves).
    std::function<Ogre::ParticleSystem*(int effect, Ogre::SceneNode* node)> attachEffect;
    std::function<void(double x, double z)> addExplosionDecal;

    std::function<void(const std::string& name, int mode, bool music, int priority)> playSound;
    std::function<void()> updateWeaponLoopSound;
    std::function<void()> stopWeaponLoopSound;

    // Fire is down in this frame of the controls and was not in the last.
    std::function<bool()> fireJustPressed;
};

WeaponWorld& GetWeaponWorld();

void InstallGameWeaponWorld();
