#include "GameEngine/CarPhysics/Dampers.h"

#include "GameEngine/CarPhysics/CarPhysics.h"

#include <cmath>

StandardDamper::StandardDamper(CarPhysics* car, std::shared_ptr<IPhysicsSystemBridge> bridge,
                               const Ogre::Vector3& localPosition, const Ogre::Quaternion& localOrientation,
                               float k, float c, float L)
    : SimpleDamper(localPosition, localOrientation, 0.0f), car(car), bridge(std::move(bridge)), k(k), c(c), L(L)
{
}

void StandardDamper::Update()
{
    const Ogre::Vector3 lp = GetLocalPosition();
    const Ogre::Quaternion q = GetLocalOrientation() * car->GetOrientation();
    const Ogre::Vector3 origin = q * lp + car->GetPosition();
    const Ogre::Vector3 d = -(q.yAxis());
    const float dist = bridge->Raycast(origin, d, L);
    // A NaN distance is treated like a miss.
    if (!(L > dist))
    {
        force = Ogre::Vector3::ZERO;
        return;
    }
    const Ogre::Vector3 w = bridge->GetLocalPointVelocity(lp);
    float s = (L - dist) * k + w.dotProduct(d) * c;
    // A strut that rebounds faster than its spring pushes only lets go: it
    // never pulls the car down towards the ground.
    if (!(s > 0.0f))
        s = 0.0f;
    force = -d * s;
}
