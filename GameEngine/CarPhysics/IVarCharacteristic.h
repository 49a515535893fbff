#pragma once
// A curve of one variable (torque over rpm, grip over slip).
class IVarCharacteristic
{
public:
    virtual float Value(float x) = 0;

protected:
    ~IVarCharacteristic() = default;
};
