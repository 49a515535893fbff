/*
 * Derives a wheel's inertia from solid-cylinder formulas, with z as the spin axis.
 */
#include "GameEngine/CarPhysics/WheelInertiaBody.h"

WheelInertiaBody::WheelInertiaBody(float width, float radius, float m) : mass(m)
{
    const float across = m * (width * width / 12.0f + radius * radius / 4.0f);
    inertia = Ogre::Vector3(across, across, m * radius * radius / 2.0f);
}
