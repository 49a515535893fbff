#pragma once
// Engine torque to output torque, wheel speed back to engine speed. Held only
// by shared pointers.
class ITransmission
{
public:
    // Drive modes handed to Update.
    enum Mode { MODE_FORWARD = 0, MODE_REVERSE = 1, MODE_IDLE = 2 };

    virtual bool SetGear(int gear) = 0;
    virtual float GetOutputTorque() = 0;
    virtual float GetEngineRpm() = 0;
    virtual void Update(float dt, float wheelRpm, float engineTorque, int mode) = 0;

protected:
    ~ITransmission() = default;
};
