/*
 * Turns an entity's targets and surroundings into a 2D force, where x and y stand for world x and
 * z. Calculate probes for obstacles, adds the heading and then either pursuit or arrival;
 * AccumulateForce instead adds weighted behaviours to a stored total. Seeking, fleeing and
 * arriving return desired velocity minus current velocity, and AvoidObstacles also writes the
 * obstacle contact and hit point back to the owner.
 */
#include "GameEngine/World/SteeringBehavior.h"
#include "GameEngine/World/WorldRandom.h"

#include "GameEngine/Entities/Matrix2D.h"
#include "GameEngine/Entities/MovingEntity.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/Zombie.h"
#include "GameEngine/World/ZombieSpawner.h"
#include "GameEngine/World/ZombieStates.h"
#include "Platform/Physics/Scene.h"

#include "GameEngine/Application/Profiling.h"

#include <cstdlib>

namespace
{
double RandomFraction() { return WorldRandomFraction(); }

// Feeler rays see static entity bodies, destroyable bodies, zombies and the car.
constexpr unsigned kFeelerRayMask = 75;
// Avoidance push per unit of a feeler's reach past the obstacle: a feeler
// touching at a fifth of its length turns a zombie within a couple of frames.
constexpr double kAvoidancePerUnit = 60.0;

bool Shoulders(int type) { return type == ZOMBIE_TOUGH || type == ZOMBIE_EXPLODING; }
} // namespace

// Turns p by a radians from x towards y: (1, 0) by 1.5708 gives about (0, 1).
Vector2D RotatePoint2D(const Vector2D& p, double a)
{
    return Vector2D(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
}

// The matrix rows are heading, side and position, so point.x runs along the heading. With heading
// (0, 1), side (-1, 0) and position (10, 10), the point (5, 0) lands on (10, 15).
Vector2D PointToWorldSpace(const Vector2D& point, const Vector2D& heading, const Vector2D& side,
                           const Vector2D& position)
{
    Matrix2D m;
    m._11 = heading.x;
    m._12 = heading.y;
    m._21 = side.x;
    m._22 = side.y;
    m._31 = position.x;
    m._32 = position.y;
    return m.TransformPoint(point);
}

CSteeringBehavior::CSteeringBehavior(CMovingEntity* owner) : m_owner(owner)
{
    const double a = RandomFraction() * 6.28318;
    m_wanderTarget = Vector2D(m_wanderRadius * std::cos(a), m_wanderRadius * std::sin(a));
}

// The result is a change of velocity: at max speed 20 a standing owner gets 20 towards the target,
// and one already moving there at 20 gets zero.
Vector2D CSteeringBehavior::Seek(const Vector2D& target) const
{
    const Vector2D desired = Vec2DNormalize(target - m_owner->GetPosition2D()) * m_owner->GetMaxSpeed();
    return desired - m_owner->GetVelocity();
}

Vector2D CSteeringBehavior::Flee(const Vector2D& target) const
{
    const Vector2D desired = Vec2DNormalize(m_owner->GetPosition2D() - target) * m_owner->GetMaxSpeed();
    return desired - m_owner->GetVelocity();
}

// Speed falls with distance: deceleration 2 allows d / 0.6, so with max speed 30 braking starts 18
// units out, and at 6 units the wanted speed is 10. A distance of zero returns early, as it would
// end up as a divisor.
Vector2D CSteeringBehavior::Arrive(const Vector2D& target, int deceleration) const
{
    const Vector2D toTarget = target - m_owner->GetPosition2D();
    const double d = toTarget.Length();
    if (!(d > 0))
        return Vector2D();
    const double speed = std::min(d / (deceleration * 0.3), m_owner->GetMaxSpeed());
    const Vector2D desired = toTarget * speed / d;
    return desired - m_owner->GetVelocity();
}

Vector2D CSteeringBehavior::Pursuit(const CMovingEntity* evader) const
{
    if (!evader)
        return Vector2D();
    return Seek(evader->GetPosition2D());
}

Vector2D CSteeringBehavior::OffsetPursuit(const CMovingEntity* leader, const Vector2D& offset) const
{
    if (!leader)
        return Vector2D();
    const Vector2D world = PointToWorldSpace(offset, leader->GetHeading(), leader->GetSide(), leader->GetPosition2D());
    const Vector2D toOffset = world - m_owner->GetPosition2D();
    // Time to reach the offset point: 60 units, with the leader at speed 10 and an own max speed
    // of 20, give 2 seconds, so the aim moves 20 units along the leader's path.
    const double lookAhead = toOffset.Length() / (leader->GetVelocity().Length() + m_owner->GetMaxSpeed());
    return Arrive(world + leader->GetVelocity() * lookAhead, 1);
}

Vector2D CSteeringBehavior::Interpose(const CMovingEntity* a, const CMovingEntity* b) const
{
    if (!a || !b)
        return Vector2D();
    const Vector2D mid = (a->GetPosition2D() + b->GetPosition2D()) / 2.0;
    // Time the owner needs to the present midpoint; both entities are projected ahead by it and
    // the owner heads for the new middle.
    const double t = m_owner->GetPosition2D().Distance(mid) / m_owner->GetMaxSpeed();
    const Vector2D aPos = a->GetPosition2D() + a->GetVelocity() * t;
    const Vector2D bPos = b->GetPosition2D() + b->GetVelocity() * t;
    return Arrive((aPos + bPos) / 2.0, 1);
}

Vector2D CSteeringBehavior::Wander()
{
    const double jitter = m_owner->GetLastFrameTime() * m_wanderJitter;
    // The difference of two draws centres the jitter on zero; scaling back to the radius below
    // keeps the point on its circle.
    const double r1 = RandomFraction() - RandomFraction();
    const double r2 = RandomFraction() - RandomFraction();
    m_wanderTarget += Vector2D(r1 * jitter, r2 * jitter);
    m_wanderTarget.Normalize();
    m_wanderTarget *= m_wanderRadius;
    // The wander point keeps the walk lively in the target's motion, but the
    // force itself is the owner's own heading: zombies push forward.
    (void)PointToWorldSpace(m_wanderTarget + Vector2D(m_wanderDistance, 0), m_owner->GetHeading(),
                            m_owner->GetSide(), m_owner->GetPosition2D());
    return m_owner->GetHeading();
}

Vector2D CSteeringBehavior::Forward() const
{
    const Ogre::Vector3 z = m_owner->GetNodeOrientation().zAxis();
    return Vector2D(z.x, z.z);
}

void CSteeringBehavior::CreateFeelers()
{
    const Vector2D f = Forward();
    // The tips lie m_feelerLength from a point 7 units ahead: one straight on and one 45 degrees
    // to each side, since 3.5 quarter turns equal minus half a quarter turn.
    const Vector2D origin = m_owner->GetPosition2D() + f * 7.0;
    m_feelers[0] = origin + f * m_feelerLength;
    m_feelers[1] = origin + RotatePoint2D(f, 3.5 * 1.570795) * m_feelerLength;
    m_feelers[2] = origin + RotatePoint2D(f, 0.5 * 1.570795) * m_feelerLength;
}

// Goes through the feelers in order, front first, and returns at the first one that decides the
// push; the later feelers are then not cast.
Vector2D CSteeringBehavior::AvoidObstacles()
{
    VX_PROFILE("Zombie raytrace");
    // Cleared before anything can return, so a contact from an earlier call does not linger.
    m_owner->SetObstacleContact(0);
    CreateFeelers();
    const VX::Physics::Scene* scene = gGameWorld ? gGameWorld->GetPhysicsScene() : nullptr;
    if (!scene)
        return Vector2D();

    const double L = m_feelerLength;
    const Vector2D f = Forward();
    const Vector2D p = m_owner->GetPosition2D();
    const Ogre::Vector3 position = m_owner->GetPosition();
    const Vector2D s(position.x + f.x * 10.0, position.z + f.y * 10.0);
    const CBaseZombie* self = AsZombie(m_owner);
    const bool attackingCar = self && self->GetStateMachine()->IsInState(ZSTATE_ATTACK_VEHICLE);

    for (const Vector2D& F : m_feelers)
    {
        const Vector2D toFeeler = F - s;
        const double reach = toFeeler.Length();
        if (!(reach > Vector2D::kEpsilon))
            continue;
        const Vector2D dir = toFeeler / reach;
        const VX::Physics::RaycastHit hit =
            scene->RaycastClosestShape(Ogre::Vector3(float(s.x), position.y + 12.0f, float(s.y)),
                                       Ogre::Vector3(float(dir.x), 0.0f, float(dir.y)), VX::Physics::ST_All,
                                       kFeelerRayMask, float(reach));
        if (!hit.hit)
            continue;
        const double A = hit.distance;
        const Ogre::Vector3 n = hit.normal;
        const int kind = hit.owner ? hit.owner->GetEntityType() : kObstacleStatic;

        // With L at 45 a hit closer than 13.5 counts as contact; while attacking the car the limit
        // is 40.5. A static hit farther out reports its kind but sets no hit point.
        if (A < 0.3 * L || (attackingCar && A < 0.9 * L))
        {
            m_owner->SetObstacleContact(kind);
            m_owner->SetObstacleHitPoint(p + (F - p) * (A / L));
        }
        else if (kind == kObstacleStatic)
        {
            m_owner->SetObstacleContact(kObstacleStatic);
        }

        // The deeper the feeler reaches into the obstacle, the harder the
        // push: the same wherever in the city the zombie stands.
        const double M = (L - A) * kAvoidancePerUnit;
        // Under pursuit an obstacle of neither type 1 nor 4 pushes along its normal once it is
        // closer than 9 units; at 8 units the push is 37 * 60 = 2220. Without pursuit such a hit
        // leaves only the contact.
        if (On(STEER_PURSUIT) && kind != 1 && kind != 4 && A < 0.2 * L)
            return Vector2D(n.x, n.z) * M;
        if (A < 0.3 * L && kind == 4)
        {
            const CBaseZombie* other = AsZombie(hit.owner);
            // Tough and exploding zombies walk on into the other kinds; returning zero also ends
            // the feeler scan.
            if (self && other && Shoulders(self->GetZombieType()) && !Shoulders(other->GetZombieType()))
                return Vector2D();
            switch (std::rand() % 3)
            {
            case 0: return Vector2D(n.z, -n.x) * M;   // up x n
            case 1: return Vector2D(-n.z, n.x) * M;   // n x up
            default: return Vector2D(n.x, n.z) * M;
            }
        }
    }
    return Vector2D();
}

Vector2D CSteeringBehavior::Calculate()
{
    const Vector2D a = AvoidObstacles();
    const Vector2D w = Wander();
    const Vector2D r = On(STEER_ARRIVE) ? Arrive(m_targetPoint, m_deceleration) : Vector2D();
    const Vector2D q = On(STEER_PURSUIT) ? Pursuit(m_targetEntity1) : Vector2D();
    CBaseZombie* zombie = AsZombie(m_owner);
    // Pursuit needs both its flag and enough time near the car; until then arrival takes its
    // place.
    if (zombie && zombie->IsCarNearLongEnough())
        return q + a + w;
    return w + a + r;
}

Vector2D CSteeringBehavior::AccumulateForce()
{
    if (On(STEER_WANDER))
        m_steeringForce += Wander() * m_weightWander;
    if (On(STEER_SEEK))
        m_steeringForce += Seek(m_targetPoint) * m_weightSeek;
    if (On(STEER_FLEE))
        m_steeringForce += Flee(m_targetPoint) * m_weightFlee;
    if (On(STEER_ARRIVE))
        m_steeringForce += Arrive(m_targetPoint, m_deceleration) * m_weightArrive;
    if (On(STEER_PURSUIT))
        m_steeringForce += Pursuit(m_targetEntity1) * m_weightPursuit;
    if (On(STEER_OFFSET_PURSUIT))
        m_steeringForce += OffsetPursuit(m_targetEntity1, m_offset) * m_weightOffsetPursuit;
    if (On(STEER_INTERPOSE))
        m_steeringForce += Interpose(m_targetEntity1, m_targetEntity2) * m_weightInterpose;
    if (On(STEER_FOLLOW_PATH))
        m_steeringForce += Arrive(m_targetPoint, 2) * m_weightFollowPath;
    // The total carries over from call to call, so the cap also bounds what the next call starts
    // from.
    m_steeringForce.Truncate(m_owner->GetMaxForce());
    return m_steeringForce;
}
