/*
 * Keeps the state behind a moving entity's steering: a flag word choosing behaviours, their
 * targets and the force total. Callers switch flags and set targets first, then ask for a force
 * through one of the two ISteeringForce overrides. Calculate heeds only the arrive and pursuit
 * flags and no weights; AccumulateForce heeds every flag and scales each behaviour by its weight.
 */
#pragma once
// Steering behaviours on the ground plane. Zombies combine obstacle
// feelers, a forward push and either arrival at their target point or
// pursuit of the car; everybody else sums the switched-on behaviours with
// their weights into a running force.
#include "GameEngine/Entities/SteeringForce.h"
#include "GameEngine/Entities/Vector2D.h"

class CMovingEntity;
class CWorldEntity;

// Each value is a single bit, so several behaviours can be on at once.
enum ESteeringFlag : unsigned
{
    STEER_SEEK = 0x2,
    STEER_FLEE = 0x4,
    STEER_ARRIVE = 0x8,
    STEER_WANDER = 0x10,
    STEER_FOLLOW_PATH = 0x400,
    STEER_PURSUIT = 0x800,
    STEER_INTERPOSE = 0x2000,
    STEER_OFFSET_PURSUIT = 0x10000,
};

// Entity type an obstacle feeler reports for a body without an entity.
constexpr int kObstacleStatic = 2;

Vector2D RotatePoint2D(const Vector2D& point, double angle);
Vector2D PointToWorldSpace(const Vector2D& point, const Vector2D& heading, const Vector2D& side,
                           const Vector2D& position);

class CSteeringBehavior : public ISteeringForce
{
public:
    explicit CSteeringBehavior(CMovingEntity* owner);
    ~CSteeringBehavior() override = default;

    Vector2D Calculate() override;
    Vector2D AccumulateForce() override;

    Vector2D Seek(const Vector2D& target) const;
    Vector2D Flee(const Vector2D& target) const;
    Vector2D Arrive(const Vector2D& target, int deceleration) const;
    Vector2D Pursuit(const CMovingEntity* evader) const;
    Vector2D OffsetPursuit(const CMovingEntity* leader, const Vector2D& offset) const;
    Vector2D Interpose(const CMovingEntity* a, const CMovingEntity* b) const;
    // Not const: each call moves the stored wander point, by an amount that depends on the owner's
    // last frame time.
    Vector2D Wander();
    Vector2D AvoidObstacles();
    void CreateFeelers();

    // With several bits passed, one match is enough.
    bool On(unsigned flag) const { return (m_flags & flag) != 0; }
    void SwitchOn(unsigned flag) { m_flags |= flag; }
    void SwitchOff(unsigned flag) { m_flags &= ~flag; }
    unsigned GetFlags() const { return m_flags; }

    CMovingEntity* GetOwner() const { return m_owner; }
    CMovingEntity* GetTargetEntity1() const { return m_targetEntity1; }
    void SetTargetEntity1(CMovingEntity* e) { m_targetEntity1 = e; }
    CMovingEntity* GetTargetEntity2() const { return m_targetEntity2; }
    void SetTargetEntity2(CMovingEntity* e) { m_targetEntity2 = e; }
    const Vector2D& GetTargetPoint() const { return m_targetPoint; }
    void SetTargetPoint(const Vector2D& p) { m_targetPoint = p; }
    const Vector2D& GetOffset() const { return m_offset; }
    void SetOffset(const Vector2D& o) { m_offset = o; }
    int GetDeceleration() const { return m_deceleration; }
    void SetDeceleration(int d) { m_deceleration = d; }
    const Vector2D& GetSteeringForce() const { return m_steeringForce; }
    const Vector2D& GetWanderTarget() const { return m_wanderTarget; }
    // A world point for i from 0 to 2, front feeler first; it is as old as the last CreateFeelers
    // call.
    const Vector2D& GetFeeler(int i) const { return m_feelers[i]; }
    double GetFeelerLength() const { return m_feelerLength; }

private:
    // The owner's forward direction on the ground (its node's z axis).
    Vector2D Forward() const;

    // Not owned; it must outlive this object, as the behaviours use it unchecked.
    CMovingEntity* m_owner;
    Vector2D m_steeringForce;
    // Null is allowed: the behaviours that need a target entity then return zero.
    CMovingEntity* m_targetEntity1 = nullptr;
    CMovingEntity* m_targetEntity2 = nullptr;
    Vector2D m_feelers[3];
    double m_feelerLength = 45;
    Vector2D m_wanderTarget;
    double m_wanderJitter = 80, m_wanderRadius = 1.2, m_wanderDistance = 2.0;
    double m_weightWander = 500, m_weightSeek = 14500, m_weightFlee = 14500, m_weightArrive = 14500;
    double m_weightPursuit = 43500, m_weightOffsetPursuit = 14500, m_weightInterpose = 1450;
    double m_weightFollowPath = 725;
    // Shared by seek, flee, arrive and follow path, which therefore cannot have separate goals.
    Vector2D m_targetPoint;
    Vector2D m_offset;
    unsigned m_flags = 0;
    // Arrive divides the distance by 0.3 times this, so larger values brake from farther out.
    int m_deceleration = 2;
};
