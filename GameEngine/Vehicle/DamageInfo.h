#pragma once
// The extra record of a damage message (message 11).
#include <OgreVector.h>

struct DamageInfo
{
    Ogre::Vector3 forceDirection = Ogre::Vector3::ZERO;
    float damage = 0;
    bool explosive = false;
    int damageKind = 0; // 1 fire
    // 0 machine gun, 1 rockets, 2 railgun, 3 flamethrower, 4 front, 5 back,
    // 6 side, -1 none.
    int comboKind = -1;
};
