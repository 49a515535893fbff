#pragma once
// The game's own car model: once per fixed step it computes what engine,
// gearbox, suspension, tyres, air, thrusters and gravity do to the car's
// rigid body and hands the forces to the physics engine through the bridge.
// Tyre forces change quickly with slip, so they are integrated over 41
// sub-steps on a private copy of the body and their time-weighted average is
// applied.
#include "GameEngine/CarPhysics/FakeBody.h"
#include "GameEngine/CarPhysics/ICarPhysics.h"
#include "GameEngine/CarPhysics/IDamper.h"
#include "GameEngine/CarPhysics/IEngine.h"
#include "GameEngine/CarPhysics/IPhysicsSystemBridge.h"
#include "GameEngine/CarPhysics/ITransmission.h"
#include "GameEngine/CarPhysics/Thruster.h"
#include "GameEngine/CarPhysics/Tire.h"

#include <memory>
#include <utility>
#include <vector>

class CarPhysics : public ICarPhysics
{
public:
    static constexpr int SUB_STEPS = 41;

    CarPhysics(std::shared_ptr<IPhysicsSystemBridge> bridge, std::shared_ptr<IEngine> engine,
               std::shared_ptr<ITransmission> transmission);
    ~CarPhysics();
    CarPhysics(const CarPhysics&) = delete;
    CarPhysics& operator=(const CarPhysics&) = delete;

    void SetSteering(float value) override;
    void SetThrottle(float value) override;
    void SetBrake(float value) override;
    void SetHandbrake(int state) override;
    int GetHandbrake() override { return handbrake; }
    bool AreThrustersOn() override { return thrustersPower == 1.0f; }
    void SetThrustersPower(float value) override { thrustersPower = value; }
    void Simulate(float dt) override;
    Ogre::Vector3 GetLinearVelocity() override;
    Ogre::Quaternion GetOrientation() override;
    Ogre::Vector3 GetPosition() override;
    float GetEngineRpm() override { return transmission->GetEngineRpm(); }

    // World velocity of a car-local point (the fake body's inside the
    // sub-steps).
    Ogre::Vector3 GetLocalPointVelocity(const Ogre::Vector3& localPoint);
    float GetMaxWheelRpm();
    void AddTire(std::shared_ptr<Tire> tire, std::shared_ptr<IDamper> damper);
    void AddThruster(std::shared_ptr<Thruster> thruster);
    std::shared_ptr<IPhysicsSystemBridge> GetPhysicsSystemBridge() const { return bridge; }
    void WriteDebugInfo();

    const std::vector<std::pair<std::shared_ptr<Tire>, std::shared_ptr<IDamper>>>& GetTires() const { return tyres; }
    const std::vector<std::shared_ptr<Thruster>>& GetThrusters() const { return thrusters; }
    std::shared_ptr<IEngine> GetEngine() const { return engine; }
    std::shared_ptr<ITransmission> GetTransmission() const { return transmission; }
    const VX::Physics::FakeBody& GetFakeBody() const { return *fakeBody; }
    float GetThrottle() const { return throttle; }
    float GetSubStep() const { return subStep; }
    int GetDriveMode() const { return driveMode; }
    // The time-weighted tyre force and torque of the last step.
    const Ogre::Vector3& GetLastTireForce() const { return lastTireForce; }
    const Ogre::Vector3& GetLastTireTorque() const { return lastTireTorque; }

    void SetGroundResistance(float value) { groundResistance = value; }
    void SetAirResistance(float value) { airResistance = value; }
    void SetGravity(const Ogre::Vector3& value) { gravity = value; }
    float GetGroundResistance() const { return groundResistance; }
    float GetAirResistance() const { return airResistance; }
    const Ogre::Vector3& GetGravity() const { return gravity; }

private:
    void PrimeFakeBody(float mass, const Ogre::Vector3& inertia);
    void WriteForceLine(const char* label, const Ogre::Vector3& force);

    std::shared_ptr<IEngine> engine;
    std::shared_ptr<ITransmission> transmission;
    std::vector<std::pair<std::shared_ptr<Tire>, std::shared_ptr<IDamper>>> tyres;
    std::vector<std::shared_ptr<Thruster>> thrusters;
    std::shared_ptr<IPhysicsSystemBridge> bridge;
    std::shared_ptr<VX::Physics::FakeBody> fakeBody;
    float groundResistance = 0.0f;
    float airResistance = 0.0f;
    float thrustersPower = 0.0f;
    float throttle = 0.0f;
    float subStep = 0.00001f;
    int handbrake = 0;
    bool useFakeBody = false;
    bool braking = false;
    int driveMode = ITransmission::MODE_IDLE;
    Ogre::Vector3 gravity = Ogre::Vector3::ZERO;
    Ogre::Vector3 lastTireForce = Ogre::Vector3::ZERO;
    Ogre::Vector3 lastTireTorque = Ogre::Vector3::ZERO;
};
