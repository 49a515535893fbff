#pragma once
// The extra record of a damage message (message 11). The sender keeps it
// alive until the send returns; receivers copy what they keep.
#include <OgreVector.h>

struct DamageInfo
{
    // No force, no damage, not explosive, kind 0, no combo.
    DamageInfo();

    // Push of the hit in world units (a velocity or a scaled direction),
    // passed on to blood, body-part and debris effects.
    Ogre::Vector3 forceDirection;
    float damage;
    bool explosive;
    int damageKind; // 1 fire, 0 otherwise
    // 0 machine gun, 1 rockets, 2 railgun, 3 flamethrower, 4 car front,
    // 5 car back, 6 car side, -1 none.
    int comboKind;
};
