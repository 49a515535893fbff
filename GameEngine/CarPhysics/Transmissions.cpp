/*
 * Turns wheel speed into engine speed and engine torque into output torque through the ratio of
 * the current gear, or directly in the gearless box. The automatic box picks its gear first and
 * then lets the standard Update do the arithmetic, so its shift test sees the engine speed of the
 * previous step.
 */
#include "GameEngine/CarPhysics/Transmissions.h"

#include "GameEngine/CarPhysics/ICarPhysicsLogWriter.h"

#include <string>

StandardTransmission::StandardTransmission(const std::vector<std::pair<int, float>>& gearList)
{
    // A gear number listed twice keeps its last ratio.
    for (const auto& g : gearList)
        gears[g.first] = Gear{g.first, g.second};
}

bool StandardTransmission::SetGear(int n)
{
    if (gears.find(n) == gears.end())
        return false;
    gear = n;
    return true;
}

void StandardTransmission::Update(float, float wheelRpmIn, float engineTorqueIn, int mode)
{
    if (mode == MODE_REVERSE)
        gear = -1;
    else if (mode == MODE_FORWARD && gear == -1)
        gear = 1;

    // A gear the car file does not list drives nothing (no reverse without
    // gear -1).
    auto it = gears.find(gear);
    if (it == gears.end())
        it = gears.emplace(gear, Gear{gear, 0.0f}).first;
    const float ratio = it->second.ratio;

    if (mode == MODE_IDLE)
    {
        engineRpm = 1000.0f;
        outputTorque = 0.0f;
    }
    else
    {
        // With ratio 3, wheels at 500 rpm and 200 of engine torque give 1500 rpm and 600 of
        // output.
        engineRpm = ratio * wheelRpmIn;
        outputTorque = ratio * engineTorqueIn;
    }
    wheelRpm = wheelRpmIn;
    engineTorque = engineTorqueIn;
}

AutomaticTransmission::AutomaticTransmission(const std::vector<std::pair<int, float>>& gearList, float upRpm,
                                             float downRpm)
    : StandardTransmission(gearList), upRpm(upRpm), downRpm(downRpm)
{
}

bool AutomaticTransmission::SetGear(int n)
{
    if (!StandardTransmission::SetGear(n))
        return false;
    // Restarted for shifts from outside too, so a gear picked by hand also holds for shiftDelay
    // while driving forward.
    shiftTimer = 0.0f;
    return true;
}

void AutomaticTransmission::Update(float dt, float wheelRpmIn, float engineTorqueIn, int mode)
{
    const bool check = mode == MODE_IDLE || (mode == MODE_FORWARD && shiftTimer > shiftDelay);
    if (check)
    {
        // SetGear refuses a gear that is not listed, which stops upshifts at the top gear.
        if (engineRpm > upRpm && SetGear(gear + 1))
            CarPhysicsLog("Changing gear up " + std::to_string(gear));
        if (downRpm > engineRpm && gear > 1 && SetGear(gear - 1))
            CarPhysicsLog("Changing gear down " + std::to_string(gear));
    }
    if (CarPhysicsLogWriter())
        CarPhysicsLog("Transmission current gear " + std::to_string(gear));
    shiftTimer += dt;
    StandardTransmission::Update(dt, wheelRpmIn, engineTorqueIn, mode);
}

void SimpleTransmission::Update(float, float wheelRpm, float engineTorque, int mode)
{
    engineRpm = wheelRpm;
    // With no gear -1 to take, reverse is made by negating the torque.
    outputTorque = mode == MODE_REVERSE ? -engineTorque : engineTorque;
}
