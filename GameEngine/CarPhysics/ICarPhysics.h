#pragma once
// The car dynamics model as the player car, its controller and its effects
// see it. Held only by shared pointers (no virtual destructor).
#include <OgreQuaternion.h>
#include <OgreVector.h>

class ICarPhysics
{
public:
    // -1..1 across the steering range, passed on to every tyre.
    virtual void SetSteering(float value) = 0;
    // Negative for reverse.
    virtual void SetThrottle(float value) = 0;
    // 0..1 (values outside are clamped).
    virtual void SetBrake(float value) = 0;
    virtual void SetHandbrake(int state) = 0;
    virtual int GetHandbrake() = 0;
    // True only at full thruster power (exactly 1).
    virtual bool AreThrustersOn() = 0;
    virtual void SetThrustersPower(float value) = 0;
    // One fixed physics step.
    virtual void Simulate(float dt) = 0;
    virtual Ogre::Vector3 GetLinearVelocity() = 0;
    virtual Ogre::Quaternion GetOrientation() = 0;
    virtual Ogre::Vector3 GetPosition() = 0;
    virtual float GetEngineRpm() = 0;

protected:
    ~ICarPhysics() = default;
};
