#pragma once
// The suspension strut of one wheel. Held only by shared pointers.
#include <OgreQuaternion.h>
#include <OgreVector.h>

class IDamper
{
public:
    // World force on the car body, applied at the mount point; its y
    // component is the wheel load.
    virtual Ogre::Vector3 GetForce() = 0;
    // Mount point and orientation in car coordinates.
    virtual Ogre::Vector3 GetLocalPosition() = 0;
    virtual Ogre::Quaternion GetLocalOrientation() = 0;
    virtual Ogre::Vector3 GetWheelLocalPosition() = 0;
    virtual void Update() = 0;

protected:
    ~IDamper() = default;
};
