#pragma once
// A turbo thruster: pushes the car against its forward vector with its power
// and adds its own air drag, both scaled by the thrusters' power factor.
#include <OgreVector.h>

class CarPhysics;

class Thruster
{
public:
    Thruster(CarPhysics* car, const Ogre::Vector3& position, const Ogre::Vector3& forward, float power,
             float airResistance)
        : car(car), position(position), forward(forward), power(power), airResistance(airResistance) {}

    void Apply(float powerFactor);

    CarPhysics* car;
    Ogre::Vector3 position;
    Ogre::Vector3 forward;
    float power;
    float airResistance;
};
