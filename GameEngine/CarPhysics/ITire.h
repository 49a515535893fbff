#pragma once
// One tyre of the car model. Axes: local x is the rolling direction, y the
// strut's up axis, z sideways. Held only by shared pointers (no virtual
// destructor).
#include <OgreQuaternion.h>
#include <OgreVector.h>

class ITire
{
public:
    virtual void SetDriveTorque(double torque) = 0;
    // -1..1, scaled by the tyre's maximum steering angle.
    virtual void SetSteering(float value) = 0;
    virtual void SetBrake(float value) = 0;
    virtual void SetHandbrake(bool state) = 0;
    // Spin in radians per second.
    virtual double GetAngularVelocity() = 0;
    // In car coordinates.
    virtual Ogre::Quaternion GetOrientation() = 0;
    virtual Ogre::Quaternion GetWorldOrientation() = 0;
    // In car coordinates (the strut's mount point).
    virtual Ogre::Vector3 GetPosition() = 0;
    virtual Ogre::Vector3 GetWorldPosition() = 0;
    virtual float LateralForce() = 0;
    virtual float LongitudinalForce() = 0;
    virtual float GetTorqueDistribution() = 0;
    virtual float GetRpm() = 0;
    // Display values (before the handbrake's share is taken off the angle).
    virtual float GetSlipAngle() = 0;
    virtual float GetSlipRatio() = 0;

protected:
    ~ITire() = default;
};
