/*
 * Applies one thruster's push and drag to the car's body in world axes.
 */
#include "GameEngine/CarPhysics/Thruster.h"

#include "GameEngine/CarPhysics/CarPhysics.h"

void Thruster::Apply(float k)
{
    const Ogre::Vector3 V = car->GetLinearVelocity();
    const Ogre::Quaternion q = car->GetOrientation();
    Ogre::Vector3 force = q * (-forward * power * k);
    // Computed before drag joins the force, so drag turns nothing.
    const Ogre::Vector3 torque = (q * position).crossProduct(force);
    force += -V * V.length() * airResistance * k;
    auto bridge = car->GetPhysicsSystemBridge();
    bridge->AddForce(force);
    bridge->AddTorque(torque);
}
