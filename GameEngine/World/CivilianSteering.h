#pragma once
// The two behaviours a civilian needs: pursuit of the car while boarding
// and arrive at the gathering point, as a weighted sum. The flags are the
// steering behaviours' own bits, so the zombies' steering object can take
// its place later without changing the states.
#include "GameEngine/Entities/SteeringForce.h"

class CMovingEntity;
class CWorldEntity;

class CCivilianSteering : public ISteeringForce
{
public:
    static constexpr unsigned kArrive = 0x8;
    static constexpr unsigned kPursuit = 0x800;
    static constexpr double kPursuitWeight = 43500.0;
    static constexpr double kArriveWeight = 14500.0;
    static constexpr double kArriveDeceleration = 2.0;

    explicit CCivilianSteering(CMovingEntity* owner) : m_owner(owner) {}

    Vector2D Calculate() override { return AccumulateForce(); }
    Vector2D AccumulateForce() override;

    void PursuitOn(CWorldEntity* evader)
    {
        m_evader = evader;
        m_flags |= kPursuit;
    }
    void PursuitOff() { m_flags &= ~kPursuit; }
    void ArriveOn(const Vector2D& target)
    {
        m_target = target;
        m_flags |= kArrive;
    }
    void ArriveOff() { m_flags &= ~kArrive; }
    bool IsOn(unsigned flag) const { return (m_flags & flag) != 0; }

private:
    Vector2D Seek(const Vector2D& target) const;
    Vector2D Arrive(const Vector2D& target, double deceleration) const;
    Vector2D Pursuit() const;

    CMovingEntity* m_owner;
    CWorldEntity* m_evader = nullptr;
    Vector2D m_target;
    unsigned m_flags = 0;
};
