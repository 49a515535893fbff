#pragma once
// Where the scene loader hands the game's own elements of a scene file
// (pickups and world particles). The game world installs its factories
// here; with none installed the elements are logged and dropped.
#include "SceneLoader/PickupProperties.h"

#include <OgreVector.h>

#include <string>

namespace VX
{
class SceneGameElements
{
public:
    virtual ~SceneGameElements() = default;
    virtual void AddWeaponGiver(int weaponId, float x, float z, const PickupProperties& properties) = 0;
    virtual void AddMoneyGiver(const std::string& type, float x, float z, const PickupProperties& properties) = 0;
    virtual void AddTurboGiver(float x, float z, const PickupProperties& properties) = 0;
    virtual void AddHealthGiver(float x, float z, const PickupProperties& properties) = 0;
    virtual void AddWorldParticle(const std::string& particleName, const Ogre::Vector3& position,
                                  const PickupProperties& properties) = 0;

    // The factories in use (not owned); null when none are installed.
    static void Install(SceneGameElements* elements);
    static SceneGameElements* Installed();
};

// Weapon id of a "pickupWeapon" type: "rocket" 13, "machinegun" 17,
// "railgun" 12, "mortar" 15, "flameThrower" 14 (exact names), else 0.
int WeaponIdOfPickupName(const std::string& type);
} // namespace VX
