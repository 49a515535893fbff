/*
 * Turns a civilian's target into a steering force. AccumulateForce adds the weighted forces of the
 * behaviours whose flags are on and caps the sum at the owner's maximum force. Pursuit and arrive
 * both work out a desired velocity and subtract the current one.
 */
#include "GameEngine/World/CivilianSteering.h"

#include "GameEngine/Entities/MovingEntity.h"

Vector2D CCivilianSteering::Seek(const Vector2D& target) const
{
    const Vector2D desired = Vec2DNormalize(target - m_owner->GetPosition2D()) * m_owner->GetMaxSpeed();
    return desired - m_owner->GetVelocity();
}

Vector2D CCivilianSteering::Arrive(const Vector2D& target, double deceleration) const
{
    const Vector2D to = target - m_owner->GetPosition2D();
    const double dist = to.Length();
    if (dist <= 0)
        return Vector2D(0, 0);
    // Slows the approach: with deceleration 2, a distance of 30 gives 30 / 0.6 = 50, before the
    // cap at maximum speed.
    double speed = dist / (deceleration * 0.3);
    if (speed > m_owner->GetMaxSpeed())
        speed = m_owner->GetMaxSpeed();
    return to * (speed / dist) - m_owner->GetVelocity();
}

Vector2D CCivilianSteering::Pursuit() const
{
    if (!m_evader)
        return Vector2D(0, 0);
    const Vector2D evaderPos = m_evader->GetPosition2D();
    Vector2D evaderVelocity;
    if (auto* moving = dynamic_cast<const CMovingEntity*>(m_evader))
        evaderVelocity = moving->GetVelocity();
    const Vector2D to = evaderPos - m_owner->GetPosition2D();
    // Predicts the meeting time: 100 units at speeds 30 and 20 give 100 / 50 = 2 seconds of evader
    // movement.
    const double lookAhead = to.Length() / (m_owner->GetMaxSpeed() + evaderVelocity.Length());
    return Seek(evaderPos + evaderVelocity * lookAhead);
}

Vector2D CCivilianSteering::AccumulateForce()
{
    Vector2D force;
    if (IsOn(kPursuit))
        force += Pursuit() * kPursuitWeight;
    if (IsOn(kArrive))
        force += Arrive(m_target, kArriveDeceleration) * kArriveWeight;
    force.Truncate(m_owner->GetMaxForce());
    return force;
}
