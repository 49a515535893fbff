/*
 * Routes debug lines to a single shared writer, dropping them while none is installed.
 */
#include "GameEngine/CarPhysics/ICarPhysicsLogWriter.h"

std::shared_ptr<ICarPhysicsLogWriter>& CarPhysicsLogWriter()
{
    // Function-local, so it is constructed on first use, even during static initialisation.
    static std::shared_ptr<ICarPhysicsLogWriter> writer;
    return writer;
}

void SetCarPhysicsLogWriter(std::shared_ptr<ICarPhysicsLogWriter> writer)
{
    CarPhysicsLogWriter() = std::move(writer);
}

void CarPhysicsLog(const std::string& line)
{
    if (auto& w = CarPhysicsLogWriter())
        w->Write(line);
}
