#pragma once
// What a moving entity asks of its steering object each update. The
// steering behaviours implement it.
#include "GameEngine/Entities/Vector2D.h"

class ISteeringForce
{
public:
    virtual ~ISteeringForce() = default;
    // The prioritised force of a zombie's behaviours.
    virtual Vector2D Calculate() = 0;
    // The summed force of everybody else's behaviours.
    virtual Vector2D AccumulateForce() = 0;
};
