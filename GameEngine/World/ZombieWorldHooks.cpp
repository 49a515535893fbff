/*
 * Answers who the player's car is and what the camera sees, asking the installed hook first and
 * the game's own objects otherwise.
 */
#include "GameEngine/World/ZombieWorldHooks.h"

#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/VehicleCamera.h"

#include <OgreCamera.h>
#include <OgreSphere.h>

ZombieWorldHooks& GetZombieWorldHooks()
{
    // Created on the first call, so installers need no set start-up order.
    static ZombieWorldHooks hooks;
    return hooks;
}

CMovingEntity* ZombiePlayerCar()
{
    const ZombieWorldHooks& hooks = GetZombieWorldHooks();
    if (hooks.playerCar)
        return hooks.playerCar();
    return GetPlayerInfo().car;
}

bool ZombieCameraSees(const Ogre::Vector3& centre, float radius)
{
    const ZombieWorldHooks& hooks = GetZombieWorldHooks();
    if (hooks.cameraSees)
        return hooks.cameraSees(centre, radius);
    const Ogre::Camera* camera = GetVehicleCamera().GetCamera();
    // Without a camera nothing counts as seen.
    return camera && camera->isVisible(Ogre::Sphere(centre, radius));
}
