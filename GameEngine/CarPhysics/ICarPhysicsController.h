#pragma once
// Turns the player's input into car-model input every fixed step. Direction 1
// means reverse (throttle) or left (steering): the value is negated. Held only
// by shared pointers (no virtual destructor).
class ICarPhysicsController
{
public:
    virtual void SetSteering(int direction, float value) = 0;
    virtual void SetThrottle(int direction, float value) = 0;
    virtual void SetHandbrake(float value) = 0;
    virtual void SetTurbo(float value) = 0;
    virtual void Update(float dt) = 0;
    // The throttle after the controller's clamping.
    virtual float GetThrottle() = 0;

protected:
    ~ICarPhysicsController() = default;
};
