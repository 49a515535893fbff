/*
 * Moves an entity over the ground plane and turns its node to face the way it goes. Update gets a
 * velocity from steering, or takes it from a push stored in m_steeringForce, derives the heading
 * from it and lets TurnAndMove apply both. The y of the 2D vectors is world z, and height is left
 * unchanged.
 */
#include "GameEngine/Entities/MovingEntity.h"

#include "GameEngine/Entities/Matrix2D.h"

#include <OgreMath.h>

#include <algorithm>
#include <cmath>

namespace
{
const double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
const double kSmallestNormal = 2.2250738585072014e-308;

Ogre::Quaternion YawDegrees(double degrees)
{
    return Ogre::Quaternion(Ogre::Degree(static_cast<float>(degrees)), Ogre::Vector3::UNIT_Y);
}

// The shorter way round, in (-180, 180].
double WrapDegrees(double d)
{
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: -340
    // becomes 20.
    d = std::fmod(d, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d <= -180.0)
        d += 360.0;
    return d;
}
} // namespace

CMovingEntity::CMovingEntity(double maxSpeed, const Vector2D& heading, double mass, double maxTurnRate)
    : m_heading(heading), m_mass(mass), m_maxSpeed(maxSpeed), m_maxTurnRate(maxTurnRate)
{
}

CMovingEntity::~CMovingEntity()
{
    m_steering.reset();
}

void CMovingEntity::SetHeading(const Vector2D& h)
{
    m_heading = h;
    m_side = h.Perp();
}

void CMovingEntity::Update(float dt)
{
    m_lastFrameTime = dt;
    const bool pushed = m_steeringForce.LengthSq() >= kSmallestNormal;
    if (!pushed)
    {
        Vector2D force;
        if (m_steering)
            force = GetEntityType() == ENTITY_ZOMBIE ? m_steering->Calculate() : m_steering->AccumulateForce();
        const Vector2D acceleration = force / m_mass;
        m_velocity += acceleration * dt;
        // Steering is held to half of m_maxSpeed; a pushed entity takes the force as its velocity
        // without this limit.
        m_velocity.Truncate(m_maxSpeed * 0.5);
    }
    else
    {
        m_velocity = m_steeringForce;
    }

    m_heading = Vec2DNormalize(m_velocity);
    m_side = m_heading.Perp();

    const Ogre::Vector3 position = GetPosition();
    const Ogre::Vector3 next(static_cast<float>(position.x + m_velocity.x * dt), position.y,
                             static_cast<float>(position.z + m_velocity.y * dt));
    TurnAndMove(next, pushed);
    // A push lasts for one update and has to be set again to go on.
    m_steeringForce = Vector2D(0, 0);
}

void CMovingEntity::TurnAndMove(const Ogre::Vector3& next, bool pushed)
{
    const double current = GetNodeOrientation().getYaw().valueDegrees();
    // Yaw counts from +z towards +x, so x comes first: heading (1, 0) gives 90 degrees.
    const double target = std::atan2(m_heading.x, m_heading.y) * kDegreesPerRadian;
    // Turning the short way: 170 to -170 degrees is 20 degrees, not 340.
    double delta = WrapDegrees(target - current);
    // A larger turn is made on the spot. With a limit of 10 and 25 degrees to go, two calls only
    // turn by 10 each; the third has 5 left, so it moves and finishes the turn.
    if (std::fabs(delta) < m_maxTurnRate || pushed)
        SetPosition(next);
    delta = std::clamp(delta, -m_maxTurnRate, m_maxTurnRate);
    SetNodeOrientation(YawDegrees(current + delta));
}

bool CMovingEntity::TurnTowards(double targetX, double targetZ)
{
    const Vector2D direction = Vec2DNormalize(Vector2D(targetX, targetZ) - GetPosition2D());
    // Rounding can push the dot product just past 1, where acos gives no number.
    const double angle = std::acos(std::clamp(m_heading.Dot(direction), -1.0, 1.0));
    if (angle < 0.00001)
        return true;
    // acos does not tell the side, so the cross product does: from (0, 1) towards (1, 0) the sign
    // is -1.
    const double sign = (m_heading.y * direction.x > m_heading.x * direction.y) ? -1.0 : 1.0;

    Matrix2D rotation;
    rotation.Rotate(sign * std::min(angle, 360.0));
    m_heading = rotation.TransformDirection(m_heading);
    // The velocity turns too, because the next Update derives the heading from it and would
    // otherwise undo the turn.
    m_velocity = rotation.TransformDirection(m_velocity);
    m_side = m_heading.Perp();

    SetNodeOrientation(YawDegrees(std::atan2(m_heading.x, m_heading.y) * kDegreesPerRadian));
    return false;
}
