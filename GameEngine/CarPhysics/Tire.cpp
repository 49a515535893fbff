#include "GameEngine/CarPhysics/Tire.h"

#include "GameEngine/CarPhysics/CarPhysics.h"

#include <OgreMath.h>

#include <algorithm>
#include <cmath>

Tire::Tire(CarPhysics* car, double radius, float maxSteeringAngle, float torqueDistribution, float handbrakeSlip,
           float handbrakeForce, std::shared_ptr<IPhysicsSystemBridge> wheelBody, std::shared_ptr<IDamper> damper,
           std::shared_ptr<IVarCharacteristic> lateralCharacteristic,
           std::shared_ptr<IVarCharacteristic> longitudinalCharacteristic, std::shared_ptr<TireUserData> userData)
    : handbrakeSlip(handbrakeSlip), radius(radius), maxSteeringAngle(maxSteeringAngle),
      torqueDistribution(torqueDistribution), handbrakeForce(handbrakeForce),
      lateralCharacteristic(std::move(lateralCharacteristic)),
      longitudinalCharacteristic(std::move(longitudinalCharacteristic)), wheelBody(std::move(wheelBody)), car(car),
      damper(std::move(damper)), userData(std::move(userData))
{
}

void Tire::SetBrake(float value)
{
    // Above 1 the brake term would spin the wheel backwards.
    brake = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    braking = brake > 0.0f;
}

void Tire::SetSteering(float value)
{
    steerAngle = maxSteeringAngle * (std::isfinite(value) ? value : 0.0f);
    steerOrientation = Ogre::Quaternion(Ogre::Radian(-steerAngle), Ogre::Vector3::UNIT_Y);
    steerCos = std::cos(steerAngle);
}

Ogre::Quaternion Tire::GetOrientation()
{
    return damper->GetLocalOrientation() * steerOrientation;
}

Ogre::Quaternion Tire::GetWorldOrientation()
{
    return car->GetOrientation() * GetOrientation();
}

Ogre::Vector3 Tire::GetPosition()
{
    return damper->GetWheelLocalPosition();
}

Ogre::Vector3 Tire::GetWorldPosition()
{
    return car->GetOrientation() * GetPosition() + car->GetPosition();
}

float Tire::GetRpm()
{
    return static_cast<float>(angularVelocity * 60.0 / (2.0 * M_PI));
}

float Tire::GetLoad()
{
    return std::max(0.0f, damper->GetForce().y);
}

void Tire::ContactVelocity(Ogre::Vector3& v, float& speed, Ogre::Vector3& direction)
{
    v = car->GetLocalPointVelocity(GetPosition());
    speed = v.length();
    direction = speed > 1e-6f ? v / speed : Ogre::Vector3::ZERO;
}

float Tire::LongitudinalForce()
{
    return longitudinalCharacteristic->Value(static_cast<float>(longitudinalSlip)) * GetLoad();
}

float Tire::LateralForce()
{
    float f = lateralCharacteristic->Value(static_cast<float>(slipAngle)) * GetLoad() * steerCos;
    if (handbrake)
    {
        Ogre::Vector3 v, u;
        float s;
        ContactVelocity(v, s, u);
        f -= car->GetOrientation().zAxis().dotProduct(u) * (handbrakeVelocityFactor * s + handbrakeForce);
    }
    return f;
}

void Tire::Update(double h)
{
    const Ogre::Vector3 v = car->GetLocalPointVelocity(GetPosition());
    Update(h, v, GetWorldOrientation());
}

void Tire::Update(double h, const Ogre::Vector3& v, const Ogre::Quaternion& q)
{
    if (!(h > 0.0))
        return;
    const double J = wheelBody->GetMassSpaceInertia().z;
    const float s = v.length();
    const Ogre::Vector3 u = s > 1e-6f ? v / s : Ogre::Vector3::ZERO;

    // A wheel without spin inertia cannot be integrated; the builder refuses
    // a zero wheel mass, this keeps a bad body from feeding NaN onwards.
    if (J > 0.0)
    {
        double T = driveTorque - LongitudinalForce() * radius - brake * J * angularVelocity / h;
        if (handbrake)
            T += -q.xAxis().dotProduct(u) * (handbrakeVelocityFactor * s + handbrakeForce) * radius;
        angularAcceleration = T / J;
        angularVelocity += angularAcceleration * h;
    }

    const double vx = v.dotProduct(q.xAxis());
    const double vz = v.dotProduct(q.zAxis());
    double alpha = 0.0;
    if (std::fabs(vx) > 0.0001)
        alpha = (vx > 0.0 ? 1.0 : -1.0) * steerAngle + std::atan2(-vz, std::fabs(vx));
    slipAngleShown = static_cast<float>(alpha);
    if (handbrake)
        alpha *= (1.0 - handbrakeSlip);
    slipAngle = alpha;

    double& k = longitudinalSlip;
    k += ((radius * angularVelocity - vx) - std::fabs(vx) * k) * 1.0869565 * h;
    // Held still (against a post or a wall) the relaxation has nothing to
    // pull the slip back with, so a spinning wheel would wind it up without
    // end and the tyre would go on pushing the car into the obstacle for
    // seconds after the wheel turns the other way. Past a locked wheel (-1)
    // or a wheel spinning at twice the ground speed (+1) every tyre is long
    // saturated, so the bound changes no force.
    k = std::clamp(k, -1.0, 1.0);
    longitudinalSlipShown = static_cast<float>(k);
}
