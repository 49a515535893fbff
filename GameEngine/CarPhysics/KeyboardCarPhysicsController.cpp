/*
 * Turns player input into car commands. Throttle, handbrake and turbo act at once in their
 * setters, while steering only stores a target that Update approaches and sends. The auto brake
 * tests the last turbo value as well as the throttle, so the order of the setter calls matters.
 */
#include "GameEngine/CarPhysics/KeyboardCarPhysicsController.h"

#include <algorithm>
#include <cmath>

namespace {

int Sign(float x)
{
    return (x > 0.0f) - (x < 0.0f);
}

// A NaN or infinity becomes 0 here, since std::clamp would let NaN through to the car.
float Finite(float x)
{
    return std::isfinite(x) ? x : 0.0f;
}

} // namespace

KeyboardCarPhysicsController::KeyboardCarPhysicsController(const Tuning& tuning, std::shared_ptr<ICarPhysics> car)
    : tuning(tuning), car(std::move(car))
{
}

float KeyboardCarPhysicsController::ForwardSpeed()
{
    return car->GetLinearVelocity().dotProduct(car->GetOrientation().xAxis());
}

void KeyboardCarPhysicsController::SetSteering(int direction, float value)
{
    value = Finite(value);
    steerTarget = direction == 1 ? -value : value;
}

void KeyboardCarPhysicsController::SetThrottle(int direction, float value)
{
    value = Finite(value);
    throttleInput = direction == 1 ? -value : value;
    throttle = std::clamp(throttleInput, -tuning.maxReverseThrottle, tuning.maxForwardThrottle);
    const float f = ForwardSpeed();
    // At speed 15 with throttle -0.5 the signs differ, so the car brakes; at speed 8 it reverses
    // at once.
    if (Sign(f) != Sign(throttle) && std::fabs(f) > 10.0f && std::fabs(throttle) > 0.01f)
    {
        // Asking for the other direction while still rolling: brake first.
        car->SetBrake(tuning.brakePower);
        car->SetThrottle(0.0f);
    }
    else
    {
        car->SetThrottle(throttle);
        car->SetBrake(0.0f);
    }
    if (throttle == 0.0f && turbo == 0.0f)
        car->SetBrake(tuning.autoBrakePower);
}

void KeyboardCarPhysicsController::SetHandbrake(float value)
{
    car->SetHandbrake(value > 0.5f ? 1 : 0);
}

void KeyboardCarPhysicsController::SetTurbo(float value)
{
    turbo = Finite(value);
    car->SetThrustersPower(turbo);
}

void KeyboardCarPhysicsController::Update(float dt)
{
    const float d = steerTarget - steer;
    const int sigma = Sign(d);
    steerRate += tuning.turnAcceleration * sigma * dt;
    // A rate still pointing the other way, or at zero, restarts at turnSpeed toward the target.
    if (sigma != 0 && Sign(steerRate) != sigma)
        steerRate = tuning.turnSpeed * sigma;
    const float step = steerRate * dt;
    // Landing on the target when the step would reach or pass it prevents overshoot.
    if (std::fabs(d) > std::fabs(step))
        steer += step;
    else
        steer = steerTarget;
    const float c = ForwardSpeed() > 0.0f ? tuning.maxSteerForward : tuning.maxSteerReverse;
    steer = std::clamp(steer, -std::fabs(c), std::fabs(c));
    car->SetSteering(steer);
}
