/*
 * Fills in neutral values, so a sender can set just some fields.
 */
#include "GameEngine/Vehicle/DamageInfo.h"

DamageInfo::DamageInfo() : forceDirection(Ogre::Vector3::ZERO), damage(0), explosive(false), damageKind(0), comboKind(-1)
{
}
