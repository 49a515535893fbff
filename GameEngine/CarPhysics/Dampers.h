#pragma once
// Suspension struts of the car model.
#include "GameEngine/CarPhysics/IDamper.h"
#include "GameEngine/CarPhysics/IPhysicsSystemBridge.h"

#include <memory>

class CarPhysics;

// Carries a fixed quarter of the car's weight whatever the ground does.
class SimpleDamper : public IDamper
{
public:
    SimpleDamper(const Ogre::Vector3& localPosition, const Ogre::Quaternion& localOrientation, float load)
        : localPosition(localPosition), localOrientation(localOrientation), load(load) {}

    Ogre::Vector3 GetForce() override { return Ogre::Vector3(0.0f, load * 0.25f * 196.0f, 0.0f); }
    Ogre::Vector3 GetLocalPosition() override { return localPosition; }
    Ogre::Quaternion GetLocalOrientation() override { return localOrientation; }
    Ogre::Vector3 GetWheelLocalPosition() override { return GetLocalPosition(); }
    void Update() override {}

    Ogre::Vector3 localPosition;
    Ogre::Quaternion localOrientation;
    float load;
};

// A spring and damper along a ray of length L cast down from the mount
// point against the ground.
class StandardDamper : public SimpleDamper
{
public:
    StandardDamper(CarPhysics* car, std::shared_ptr<IPhysicsSystemBridge> bridge,
                   const Ogre::Vector3& localPosition, const Ogre::Quaternion& localOrientation,
                   float k, float c, float L);

    Ogre::Vector3 GetForce() override { return force; }
    void Update() override;

    CarPhysics* car;
    std::shared_ptr<IPhysicsSystemBridge> bridge;
    float k;
    float c;
    float L;
    Ogre::Vector3 force = Ogre::Vector3::ZERO;
};
