#pragma once
// Shots of the car's weapons: machine-gun bullets, rockets and railgun
// beams. Each is an entity of its own (type 6, always active in the cell
// space) that moves on the ground plane in its frame update, looks for what
// it struck, sends it a damage message and asks to be removed. The thrown
// zombie garbage shares the base.
#include "GameEngine/Entities/MovingEntity.h"

#include <OgreVector.h>

#include <string>
#include <vector>

namespace Ogre
{
class ParticleSystem;
}

class CProjectile : public CMovingEntity
{
public:
    // The heading is the direction made unit; the speed is the maximum speed.
    CProjectile(int ownerId, int damage, double startX, double startZ, double dirX, double dirZ, double speed);
    ~CProjectile() override;

    bool HandleMessage(const Telegram&) override { return false; }

    int GetOwnerId() const { return m_ownerId; }
    const Vector2D& GetStart() const { return m_start; }
    int GetDamage() const { return m_damage; }
    bool IsDone() const { return m_done; }
    double GetSpawnTime() const { return m_spawnTime; }

protected:
    // This frame's step (heading x speed x dt, at most speed long), kept as
    // the velocity.
    Vector2D ComputeStep(float dt);
    // Moves the node by the step.
    void Move(const Vector2D& step);
    // A ray along the step from one step behind the node, twice the step
    // long, against static, destroyable and zombie shapes.
    // Against the shapes of the groups of the mask (static, destroyable and
    // zombies unless told otherwise).
    bool RayHitsWorld(const Vector2D& step, Ogre::Vector3* point, unsigned groupMask = kShotRayMask) const;
    static constexpr unsigned kShotRayMask = (1u << 0) | (1u << 1) | (1u << 3);
    void AddToCellSpace();
    Ogre::SceneNode* CreateNode(const std::string& name, const Ogre::Vector3& position, const Vector2D& direction);
    void SendDamage(CBaseEntity* target, const Ogre::Vector3& force, float damage, bool explosive, int comboKind);

    int m_ownerId;
    Vector2D m_start;
    int m_damage;
    bool m_done = false;
    double m_spawnTime;
};

// The 2-D distance from p to the nearest point of the segment a-b.
double PointSegmentDistance(const Vector2D& a, const Vector2D& b, const Vector2D& p);

// What a bullet or rocket struck on the segment a-b: the entity near the
// projectile and the segment that is nearest to where it was fired.
CWorldEntity* FindEntityNearSegment(const CProjectile& projectile, const Vector2D& a, const Vector2D& b);

// Every entity within range of the segment from point to end (railgun).
std::vector<CWorldEntity*> CollectEntitiesNearSegment(const CProjectile& projectile, double range,
                                                      const Vector2D& point, const Vector2D& end);

class CBullet : public CProjectile
{
public:
    static constexpr double kRangeBeyondCarSpeed = 800.0;

    // level: the machine gun's parameter level 0..2 (its tracer).
    CBullet(int ownerId, int damage, double startX, double startZ, double dirX, double dirZ, double speed,
            int level = 0);
    void Update(float dt) override;

    Ogre::ParticleSystem* GetTracer() const { return m_tracer; }

private:
    Ogre::ParticleSystem* m_tracer = nullptr;
};

// Flies until it strikes a shape or an entity, with no range of its own
// (only the edge of the world ends a rocket that hits nothing), then
// explodes and stays until its explosion has faded.
class CRocket : public CProjectile
{
public:
    CRocket(int ownerId, int damage, double startX, double startZ, double dirX, double dirZ, double speed,
            int blastRadius, int level = 0);
    void Update(float dt) override;

    // Hurts everything but object parts within the radius, less with distance.
    void DealBlastDamage(double radius);

    int GetBlastRadius() const { return m_blastRadius; }
    int GetRemovalTime() const { return m_removalTime; }
    Ogre::ParticleSystem* GetTrail() const { return m_trail; }

private:
    void Explode();
    // Beyond the edge of the 32000 x 32000 world.
    bool LeftTheWorld() const;

    int m_blastRadius;
    int m_removalTime = 0;
    Ogre::ParticleSystem* m_trail = nullptr;
    int m_level;
};

extern const std::string RailgunProjectileMeshes[3];

class CRailgunProjectile : public CProjectile
{
public:
    static constexpr double kLifeSeconds = 1.5;
    static constexpr double kLength = 1000.0;

    CRailgunProjectile(int ownerId, int damage, double startX, double startZ, double dirX, double dirZ,
                       double speed, int range, const Ogre::Vector3& mountPosition, int level = 0);
    void Update(float dt) override;

    double GetRemovalTime() const { return m_removalTime; }
    int GetRange() const { return m_range; }

private:
    double m_removalTime;
    int m_range;
};
