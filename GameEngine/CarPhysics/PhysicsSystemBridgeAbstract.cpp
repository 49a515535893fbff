#include "GameEngine/CarPhysics/IPhysicsSystemBridge.h"

#include "GameEngine/CarPhysics/ICarPhysics.h"

#include <OgreProfiler.h>

void PhysicsSystemBridgeAbstract::Update(float dt)
{
    OgreProfile("Car Physics Update");
    if (carPhysics)
        carPhysics->Simulate(dt);
}
