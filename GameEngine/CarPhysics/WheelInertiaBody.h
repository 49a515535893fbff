#pragma once
// Holds the mass and spin inertia of one wheel for its tyre. The wheel has no
// presence in the physics scene: it never collides, is never hit by a ray and
// fires no trigger, so every query answers as a body at rest at the origin
// and forces go nowhere.
#include "GameEngine/CarPhysics/IPhysicsSystemBridge.h"

class WheelInertiaBody : public PhysicsSystemBridgeAbstract
{
public:
    // A solid cylinder of the given width (along z), radius and mass.
    WheelInertiaBody(float width, float radius, float mass);

    Ogre::Quaternion GetOrientation() override { return Ogre::Quaternion::IDENTITY; }
    Ogre::Vector3 GetPosition() override { return Ogre::Vector3::ZERO; }
    Ogre::Vector3 GetLinearVelocity() override { return Ogre::Vector3::ZERO; }
    Ogre::Vector3 GetAngularVelocity() override { return Ogre::Vector3::ZERO; }
    Ogre::Vector3 GetCMassLocalPosition() override { return cmass; }
    Ogre::Vector3 GetMassSpaceInertia() override { return inertia; }
    Ogre::Vector3 GetPointVelocity(const Ogre::Vector3&) override { return Ogre::Vector3::ZERO; }
    Ogre::Vector3 GetLocalPointVelocity(const Ogre::Vector3&) override { return Ogre::Vector3::ZERO; }
    float GetMass() override { return mass; }
    float Raycast(const Ogre::Vector3&, const Ogre::Vector3&, float maxDistance) override
    {
        return maxDistance <= 0.0f ? 1.0f : maxDistance;
    }
    void AddForce(const Ogre::Vector3&) override {}
    void AddForceAtLocalPos(const Ogre::Vector3&, const Ogre::Vector3&) override {}
    void AddTorque(const Ogre::Vector3&) override {}
    void SetLinearVelocity(const Ogre::Vector3&) override {}
    void SetAngularVelocity(const Ogre::Vector3&) override {}
    void SetCMassOffsetLocalPosition(const Ogre::Vector3& p) override { cmass = p; }

private:
    float mass;
    Ogre::Vector3 inertia;
    Ogre::Vector3 cmass = Ogre::Vector3::ZERO;
};
