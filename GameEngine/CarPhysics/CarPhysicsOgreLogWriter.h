#pragma once
// Sends the car model's debug lines to the engine's default log (what the
// console's car-physics command installs).
#include "GameEngine/CarPhysics/ICarPhysicsLogWriter.h"

class CarPhysicsOgreLogWriter : public ICarPhysicsLogWriter
{
public:
    void Write(const std::string& line) override;
};
