#pragma once
// Turns throttle and engine speed into torque. Held only by shared pointers.
class IEngine
{
public:
    virtual float GetTorque() = 0;
    virtual void Update(float dt, float throttle, float engineRpm) = 0;

protected:
    ~IEngine() = default;
};
