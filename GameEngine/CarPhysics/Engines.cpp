/*
 * Scales torque by the throttle's magnitude, so forward and reverse throttle give equal torque.
 */
#include "GameEngine/CarPhysics/Engines.h"

#include <algorithm>
#include <cmath>

void NormalEngine::Update(float, float throttle, float engineRpm)
{
    const float r = std::max(engineRpm, 1000.0f);
    const float curve = characteristic ? characteristic->Value(r) : 0.0f;
    // A fitted curve can dip below zero; the floor stops that becoming negative torque.
    torque = std::max(0.0f, std::fabs(throttle) * curve);
}

void SimpleEngine::Update(float, float throttle, float)
{
    torque = std::fabs(throttle) * maxTorque;
}
