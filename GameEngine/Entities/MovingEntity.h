#pragma once
// A world entity moving on the ground plane, driven by its steering object
// or by a force set from outside (a push).
#include <memory>

#include "GameEngine/Entities/SteeringForce.h"
#include "GameEngine/Entities/WorldEntity.h"

class CMovingEntity : public CWorldEntity
{
public:
    static constexpr double kMaxForce = 29000.0;

    // Turn rate in degrees per update.
    CMovingEntity(double maxSpeed, const Vector2D& heading, double mass, double maxTurnRate);
    ~CMovingEntity() override;

    void Update(float dt) override;
    virtual Vector2D GetVelocity() const { return m_velocity; }

    // True when already facing the target; else turns onto it at once.
    bool TurnTowards(double targetX, double targetZ);

    void SetVelocity(const Vector2D& v) { m_velocity = v; }
    const Vector2D& GetHeading() const { return m_heading; }
    void SetHeading(const Vector2D& h);
    const Vector2D& GetSide() const { return m_side; }
    const Vector2D& GetSteeringForce() const { return m_steeringForce; }
    // A non-zero force becomes the velocity of the next update.
    void SetSteeringForce(const Vector2D& f) { m_steeringForce = f; }
    double GetMass() const { return m_mass; }
    double GetMaxSpeed() const { return m_maxSpeed; }
    void SetMaxSpeed(double s) { m_maxSpeed = s; }
    double GetMaxForce() const { return m_maxForce; }
    double GetMaxTurnRate() const { return m_maxTurnRate; }
    float GetLastFrameTime() const { return m_lastFrameTime; }
    bool IsDead() const { return m_dead != 0; }
    void SetDead(bool dead) { m_dead = dead ? 1 : 0; }
    int GetObstacleContact() const { return m_obstacleContact; }
    void SetObstacleContact(int type) { m_obstacleContact = type; }
    const Vector2D& GetObstacleHitPoint() const { return m_obstacleHitPoint; }
    void SetObstacleHitPoint(const Vector2D& p) { m_obstacleHitPoint = p; }

    ISteeringForce* GetSteering() const { return m_steering.get(); }
    void SetSteering(std::unique_ptr<ISteeringForce> steering) { m_steering = std::move(steering); }

protected:
    // Turns the node onto the heading by at most the turn rate, the short way
    // round, and moves it to `next` only when it nearly faces that way or is
    // being pushed.
    void TurnAndMove(const Ogre::Vector3& next, bool pushed);

    Vector2D m_velocity;
    Vector2D m_heading;
    Vector2D m_side;
    Vector2D m_steeringForce;
    double m_mass;
    double m_maxSpeed;
    double m_maxForce = kMaxForce;
    double m_maxTurnRate;
    float m_lastFrameTime = 0.0f;
    unsigned char m_dead = 0;
    int m_obstacleContact = 0;
    Vector2D m_obstacleHitPoint;
    std::unique_ptr<ISteeringForce> m_steering;
};
