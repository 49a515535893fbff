#pragma once
// The car model's only road to the physics engine: every read of the car's
// rigid body and every force the model, its dampers and tyres apply goes
// through one of these. Held only by shared pointers (no virtual destructor;
// the protected one keeps anyone from deleting through the interface).
#include <OgreQuaternion.h>
#include <OgreVector.h>

class ICarPhysics;

class IPhysicsSystemBridge
{
public:
    // Reads of the wrapped rigid body (global frame unless named local).
    virtual Ogre::Quaternion GetOrientation() = 0;
    virtual Ogre::Vector3 GetPosition() = 0;
    virtual Ogre::Vector3 GetLinearVelocity() = 0;
    virtual Ogre::Vector3 GetAngularVelocity() = 0;
    // Centre of mass in the body's own coordinates.
    virtual Ogre::Vector3 GetCMassLocalPosition() = 0;
    // Diagonal of the mass-space (principal) inertia tensor.
    virtual Ogre::Vector3 GetMassSpaceInertia() = 0;
    // Velocity of the body at a world point.
    virtual Ogre::Vector3 GetPointVelocity(const Ogre::Vector3& worldPoint) = 0;
    // World velocity of the body at a point given in body coordinates.
    virtual Ogre::Vector3 GetLocalPointVelocity(const Ogre::Vector3& localPoint) = 0;
    virtual float GetMass() = 0;
    // Closest hit against the ground group only. A maximum distance of 0 or
    // less returns 1.0 without casting; a miss returns maxDistance or more.
    virtual float Raycast(const Ogre::Vector3& origin, const Ogre::Vector3& direction,
                          float maxDistance) = 0;
    // Forces are world vectors; AddForce and AddForceAtLocalPos also enter
    // the per-step force sum that the contact modification reads.
    virtual void AddForce(const Ogre::Vector3& force) = 0;
    virtual void AddForceAtLocalPos(const Ogre::Vector3& force, const Ogre::Vector3& localPoint) = 0;
    virtual void AddTorque(const Ogre::Vector3& torque) = 0;
    virtual void SetLinearVelocity(const Ogre::Vector3& velocity) = 0;
    virtual void SetAngularVelocity(const Ogre::Vector3& velocity) = 0;
    virtual void SetCMassOffsetLocalPosition(const Ogre::Vector3& localPosition) = 0;
    // The car model this bridge serves (not owned) and its once-per-fixed-step
    // update, which runs the model's Simulate.
    virtual void SetCarPhysics(ICarPhysics* carPhysics) = 0;
    virtual void Update(float dt) = 0;

protected:
    ~IPhysicsSystemBridge() = default;
};

// Holds the served car model and runs it; the concrete bridge over the
// physics layer derives from this and adds the body reads and forces.
class PhysicsSystemBridgeAbstract : public IPhysicsSystemBridge
{
public:
    void SetCarPhysics(ICarPhysics* carPhysics) override { this->carPhysics = carPhysics; }
    void Update(float dt) override;
    ICarPhysics* GetCarPhysics() const { return carPhysics; }

protected:
    ~PhysicsSystemBridgeAbstract() = default;
    ICarPhysics* carPhysics = nullptr;
};
