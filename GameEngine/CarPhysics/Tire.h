#pragma once
// One wheel of the car model: its spin, slip angle and relaxed slip ratio,
// and the forces the grip curves give for them.
#include "GameEngine/CarPhysics/IDamper.h"
#include "GameEngine/CarPhysics/IPhysicsSystemBridge.h"
#include "GameEngine/CarPhysics/ITire.h"
#include "GameEngine/CarPhysics/IVarCharacteristic.h"

#include <memory>
#include <string>

class CarPhysics;

// The builder's per-tyre record: the wheel's skeleton bone.
struct TireUserData
{
    std::string boneName;
};

class Tire : public ITire
{
public:
    Tire(CarPhysics* car, double radius, float maxSteeringAngle, float torqueDistribution,
         float handbrakeSlip, float handbrakeForce, std::shared_ptr<IPhysicsSystemBridge> wheelBody,
         std::shared_ptr<IDamper> damper, std::shared_ptr<IVarCharacteristic> lateralCharacteristic,
         std::shared_ptr<IVarCharacteristic> longitudinalCharacteristic,
         std::shared_ptr<TireUserData> userData = nullptr);

    void SetDriveTorque(double torque) override { driveTorque = torque; }
    void SetSteering(float value) override;
    void SetBrake(float value) override;
    void SetHandbrake(bool state) override { handbrake = state; }
    double GetAngularVelocity() override { return angularVelocity; }
    Ogre::Quaternion GetOrientation() override;
    Ogre::Quaternion GetWorldOrientation() override;
    Ogre::Vector3 GetPosition() override;
    Ogre::Vector3 GetWorldPosition() override;
    float LateralForce() override;
    float LongitudinalForce() override;
    float GetTorqueDistribution() override { return torqueDistribution; }
    float GetRpm() override;
    float GetSlipAngle() override { return slipAngleShown; }
    float GetSlipRatio() override { return longitudinalSlipShown; }

    // One sub-step of length h.
    void Update(double h);
    // The same with the contact point's velocity and the tyre's world
    // orientation already known (the car model's sub-step loop has them).
    void Update(double h, const Ogre::Vector3& v, const Ogre::Quaternion& worldOrientation);
    std::shared_ptr<TireUserData> GetUserData() const { return userData; }
    float GetSteerAngle() const { return steerAngle; }
    float GetBrake() const { return brake; }
    // The load the grip curves scale with: the strut's push, never negative.
    float GetLoad();

    bool handbrake = false;
    bool braking = false;
    float handbrakeSlip;
    float steerAngle = 0.0f;
    double driveTorque = 0.0;
    double radius;
    float maxSteeringAngle;
    float torqueDistribution;
    float handbrakeForce;
    float handbrakeVelocityFactor = 1.0f;
    double longitudinalSlip = 0.0;
    double slipAngle = 0.0;
    float longitudinalSlipShown = 0.0f;
    float slipAngleShown = 0.0f;
    double angularAcceleration = 0.0;
    double angularVelocity = 0.0;
    float brake = 0.0f;
    std::shared_ptr<IVarCharacteristic> lateralCharacteristic;
    std::shared_ptr<IVarCharacteristic> longitudinalCharacteristic;
    std::shared_ptr<IPhysicsSystemBridge> wheelBody;
    CarPhysics* car;
    std::shared_ptr<IDamper> damper;
    std::shared_ptr<TireUserData> userData;

private:
    // Orientation in car coordinates and cos of the steering angle, kept
    // with the steering so the sub-steps do not recompute them.
    Ogre::Quaternion steerOrientation = Ogre::Quaternion::IDENTITY;
    float steerCos = 1.0f;

    // Speed and direction of the car's velocity at the mount point; the
    // direction is zero when the point stands still.
    void ContactVelocity(Ogre::Vector3& v, float& speed, Ogre::Vector3& direction);
};
