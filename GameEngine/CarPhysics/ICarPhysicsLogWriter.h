#pragma once
// Receives the car model's debug lines. Empty by default: no debug output.
#include <memory>
#include <string>

class ICarPhysicsLogWriter
{
public:
    virtual void Write(const std::string& line) = 0;

protected:
    ~ICarPhysicsLogWriter() = default;
};

std::shared_ptr<ICarPhysicsLogWriter>& CarPhysicsLogWriter();
void SetCarPhysicsLogWriter(std::shared_ptr<ICarPhysicsLogWriter> writer);
// Writes a line when a writer is installed.
void CarPhysicsLog(const std::string& line);
