#pragma once
// A light rigid body the car model integrates itself over its tyre
// sub-steps, primed from the real actor every fixed step so the physics
// engine is not queried inside the sub-step loop.
#include <OgreMatrix3.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

namespace VX {
namespace Physics {

class FakeBody
{
public:
    FakeBody();

    void Integrate(float h);
    void IntegrateAngular(float h);
    void UpdateWorldInertia();
    // Moves the body origin; the world centre of mass follows.
    void SetPosition(const Ogre::Vector3& p);
    // Velocity of a body-local point.
    Ogre::Vector3 GetPointVelocity(const Ogre::Vector3& localPoint) const;
    // Velocity of a world point.
    Ogre::Vector3 GetWorldPointVelocity(const Ogre::Vector3& worldPoint) const;

    // Diagonal body inertia; the inverse follows (a zero component gives a
    // zero inverse, so a degenerate axis does not spin up to infinity).
    void SetPrincipalInertia(const Ogre::Vector3& inertia);

    Ogre::Matrix3 worldInertia;
    Ogre::Matrix3 worldInverseInertia;
    Ogre::Vector3 angularAcceleration;
    Ogre::Vector3 linearVelocity;
    Ogre::Vector3 angularVelocity;
    Ogre::Vector3 torque;
    Ogre::Vector3 force;
    Ogre::Quaternion orientation;
    Ogre::Vector3 worldCentreOfMass;
    Ogre::Matrix3 bodyInertia;
    Ogre::Matrix3 bodyInverseInertia;
    Ogre::Vector3 principalInertia;
    Ogre::Vector3 centreOfMassOffset;
    Ogre::Vector3 position;
    float mass;
};

} // namespace Physics
} // namespace VX
