#pragma once
// Engines of the car model.
#include "GameEngine/CarPhysics/IEngine.h"
#include "GameEngine/CarPhysics/IVarCharacteristic.h"

#include <memory>

// Torque from a torque-over-rpm curve; the curve is read at 1000 rpm or more
// so a stalled engine still pulls away.
class NormalEngine : public IEngine
{
public:
    explicit NormalEngine(std::shared_ptr<IVarCharacteristic> characteristic)
        : characteristic(std::move(characteristic)) {}
    float GetTorque() override { return torque; }
    void Update(float dt, float throttle, float engineRpm) override;

    std::shared_ptr<IVarCharacteristic> characteristic;
    float torque = 0.0f;
};

// A flat torque whatever the rpm.
class SimpleEngine : public IEngine
{
public:
    explicit SimpleEngine(float maxTorque) : maxTorque(maxTorque) {}
    float GetTorque() override { return torque; }
    void Update(float dt, float throttle, float engineRpm) override;

    float maxTorque;
    float torque = 0.0f;
};
