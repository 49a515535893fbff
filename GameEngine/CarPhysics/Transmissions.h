#pragma once
// Gearboxes of the car model.
#include "GameEngine/CarPhysics/ITransmission.h"

#include <map>
#include <utility>
#include <vector>

struct Gear
{
    int number;
    float ratio;
};

// A manual gearbox: the gear is set from outside; reverse (gear -1) is taken
// whenever the car is driven backwards and left for gear 1 when driven
// forward again.
class StandardTransmission : public ITransmission
{
public:
    explicit StandardTransmission(const std::vector<std::pair<int, float>>& gearList);

    bool SetGear(int gear) override;
    float GetOutputTorque() override { return outputTorque; }
    float GetEngineRpm() override { return engineRpm; }
    void Update(float dt, float wheelRpm, float engineTorque, int mode) override;

    int GetGear() const { return gear; }

    float engineRpm = 0.0f;
    float engineTorque = 0.0f;
    float outputTorque = 0.0f;
    float wheelRpm = 0.0f;
    std::map<int, Gear> gears;
    int gear = 1;
};

// Shifts up past upRpm at most once per shiftDelay while driving, and down
// below downRpm (one gear per step while braking or idle, as the engine then
// idles at 1000 rpm).
class AutomaticTransmission : public StandardTransmission
{
public:
    AutomaticTransmission(const std::vector<std::pair<int, float>>& gearList, float upRpm, float downRpm);

    bool SetGear(int gear) override;
    void Update(float dt, float wheelRpm, float engineTorque, int mode) override;

    float upRpm;
    float downRpm;
    float shiftTimer = 0.0f;
    float shiftDelay = 1.0f;
};

// No gears: the wheels drive the engine speed directly.
class SimpleTransmission : public ITransmission
{
public:
    bool SetGear(int) override { return false; }
    float GetOutputTorque() override { return outputTorque; }
    float GetEngineRpm() override { return engineRpm; }
    void Update(float dt, float wheelRpm, float engineTorque, int mode) override;

    float engineRpm = 0.0f;
    float outputTorque = 0.0f;
};
