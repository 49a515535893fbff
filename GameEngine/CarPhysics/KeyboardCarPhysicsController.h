#pragma once
// Drives the car model from digital (or analogue) player input: ramps the
// steering, clamps the throttle, brakes when the player asks for the other
// direction while still moving, and holds the car with the auto brake when
// nothing is pressed.
#include "GameEngine/CarPhysics/ICarPhysics.h"
#include "GameEngine/CarPhysics/ICarPhysicsController.h"

#include <memory>

class KeyboardCarPhysicsController : public ICarPhysicsController
{
public:
    struct Tuning
    {
        float turnSpeed = 0.0f;
        float turnAcceleration = 0.0f;
        float maxSteerForward = 0.0f;
        float maxSteerReverse = 0.0f;
        float maxReverseThrottle = 0.0f;
        float maxForwardThrottle = 0.0f;
        float autoBrakePower = 0.0f;
        float brakePower = 0.0f;
    };

    KeyboardCarPhysicsController(const Tuning& tuning, std::shared_ptr<ICarPhysics> car);

    void SetSteering(int direction, float value) override;
    void SetThrottle(int direction, float value) override;
    void SetHandbrake(float value) override;
    void SetTurbo(float value) override;
    void Update(float dt) override;
    float GetThrottle() override { return throttle; }

    float GetSteer() const { return steer; }
    float GetSteerRate() const { return steerRate; }
    const Tuning& GetTuning() const { return tuning; }

private:
    float ForwardSpeed();

    Tuning tuning;
    std::shared_ptr<ICarPhysics> car;
    float steerTarget = 0.0f;
    float steer = 0.0f;
    float steerRate = 0.0f;
    float throttleInput = 0.0f;
    float throttle = 0.0f;
    float turbo = 0.0f;
};
