/*
 * Passes the time step on to the attached car model, if there is one.
 */
#include "GameEngine/CarPhysics/IPhysicsSystemBridge.h"

#include "GameEngine/CarPhysics/ICarPhysics.h"

#include "GameEngine/Application/Profiling.h"

void PhysicsSystemBridgeAbstract::Update(float dt)
{
    VX_PROFILE("Car Physics Update");
    if (carPhysics)
        carPhysics->Simulate(dt);
}
