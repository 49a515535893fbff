/*
 * Flies bullets and rockets and fires the railgun's beam, and turns what they strike into damage
 * messages. A constructor places the node and enters the projectile in the cell space; Update then
 * runs until m_done is set and the entity is marked for clean-up. Bullets and rockets move first
 * and then test the stretch around their new position, with a ray for the world and a cell query
 * for entities. The railgun projectile stays in place and tests a fixed line. Scene, cells and
 * effects come from GetVehicleWorld and GetWeaponWorld, whose members may be unset, so they are
 * checked before use.
 */
#include "GameEngine/Vehicle/Projectiles.h"

#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/EntityTypes.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "GameEngine/Vehicle/WeaponWorld.h"
#include "GameEngine/World/WorldRandom.h"
#include "Platform/Physics/Scene.h"

#include <OgreEntity.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <limits>

// Indexed by the clamped weapon level; levels 1 and 2 share a mesh.
const std::string RailgunProjectileMeshes[3] = {"Meshes/Projectiles/projectile_railgun_01.mesh",
                                                "Meshes/Projectiles/projectile_railgun_02.mesh",
                                                "Meshes/Projectiles/projectile_railgun_02.mesh"};

namespace
{
// A rocket's ray leaves the zombies to the entity test: a zombie struck
// squarely takes the direct hit and then the blast.
constexpr unsigned kRocketRayMask = (1u << 0) | (1u << 1);
// The query radius gathers candidates around the projectile; the smaller hit distance, measured
// from the flight segment, then decides.
constexpr double kSegmentQueryRadius = 30.0;
constexpr double kSegmentHitDistance = 25.0;
constexpr double kRailgunQueryRadius = 1000.0;
// The tracer is a streak of this length drawn behind the bullet.
constexpr float kTracerLength = 51.0f;

// Keeps a level within the three meshes and the groups of three effect numbers.
int ClampLevel(int level) { return std::clamp(level, 0, 2); }

void MarkForCleanUp(const CBaseEntity& e)
{
    if (CEntityManager* manager = CEntityManager::Instance())
        manager->MarkForCleanUp(e.GetID());
}

// The null test must come first, as the rest reads the entity. Bullets and a rocket's direct hit
// pass through these types; the rocket's blast and the railgun use their own, shorter filters.
bool SkippedBySegmentTest(const CProjectile& p, const CWorldEntity* e)
{
    if (!e || e == &p || e->GetID() == p.GetOwnerId())
        return true;
    const int type = e->GetEntityType();
    return type == ENTITY_OBJECT_PART || type == ENTITY_CIVILIAN || type == ENTITY_PROJECTILE;
}
} // namespace

// ---------------------------------------------------------------- base

CProjectile::CProjectile(int ownerId, int damage, double startX, double startZ, double dirX, double dirZ,
                         double speed)
    : CMovingEntity(speed, Vec2DNormalize(Vector2D(dirX, dirZ)), 0, 0), m_ownerId(ownerId),
      m_start(startX, startZ), m_damage(damage), m_spawnTime(VX::NowSeconds())
{
    // The heading was normalised on the way to the base, so the length of the given direction does
    // not change the speed.
    m_side = m_heading.Perp();
    SetEntityType(ENTITY_PROJECTILE);
}

// The node, its objects and the cell entry go with the world entity.
CProjectile::~CProjectile() = default;

// Gives the way covered in this update: speed 600 and dt 0.05 make 30 units. The cap treats a dt
// above one second as one second. m_velocity receives this step, not a speed per second.
Vector2D CProjectile::ComputeStep(float dt)
{
    Vector2D step = m_heading * m_maxSpeed * dt;
    step.Truncate(m_maxSpeed);
    m_velocity = step;
    return step;
}

void CProjectile::Move(const Vector2D& step)
{
    // The y of a 2D vector is the world's z; the height stays as it is.
    SetPosition(GetPosition() + Ogre::Vector3(float(step.x), 0.0f, float(step.y)));
}

// Expects to be called after Move: the ray starts where the step began and is two steps long, so
// it covers the step just made and the next one. At x = 130 after a step of 30 it runs from 100 to
// 160. Without a hit, point is left unchanged.
bool CProjectile::RayHitsWorld(const Vector2D& step, Ogre::Vector3* point, unsigned groupMask) const
{
    const VX::Physics::Scene* scene = GetVehicleWorld().physicsScene;
    const double length = step.Length();
    // Written as a negation so that NaN is refused too; a zero length would divide by zero below.
    if (!scene || !(length > 0))
        return false;
    const Ogre::Vector3 p = GetPosition();
    const Ogre::Vector3 origin(float(p.x - step.x), 10.0f, float(p.z - step.y));
    const Ogre::Vector3 direction(float(step.x / length), 0.0f, float(step.y / length));
    const VX::Physics::RaycastHit hit =
        scene->RaycastClosestShape(origin, direction, VX::Physics::ST_All, groupMask, float(2 * length));
    if (hit.hit && point)
        *point = hit.point;
    return hit.hit;
}

void CProjectile::AddToCellSpace()
{
    // The constructors call this last, once the node and position are set.
    if (CCellSpace* cells = GetVehicleWorld().cellSpace)
        cells->AddEntity(this, true);
}

Ogre::SceneNode* CProjectile::CreateNode(const std::string& name, const Ogre::Vector3& position,
                                         const Vector2D& direction)
{
    // Null without a scene manager, and the callers then skip their visuals. Node names must be
    // unique within the scene manager, which is why callers build them from the entity ID.
    Ogre::SceneManager* sm = GetVehicleWorld().sceneManager;
    if (!sm)
        return nullptr;
    Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(name, position);
    // Turns the node's local +X along the flight: direction (1, 0) gives 0 degrees and (0, 1)
    // gives -90.
    const double degrees = std::atan2(direction.x, direction.y) * 180.0 / M_PI - 90.0;
    node->yaw(Ogre::Degree(float(degrees)));
    SetSceneNode(node);
    return node;
}

void CProjectile::SendDamage(CBaseEntity* target, const Ogre::Vector3& force, float damage, bool explosive,
                             int comboKind)
{
    DamageInfo info;
    info.forceDirection = force;
    info.damage = damage;
    info.explosive = explosive;
    info.damageKind = 0;
    info.comboKind = comboKind;
    // The record is a local variable, so the delay must stay 0.0; a later delivery would read it
    // after it is gone.
    GetMessageDispatcher().SendTelegram(GetID(), target->GetID(), MSG_DAMAGE, &info, 0.0);
}

// ---------------------------------------------------------------- segment tests

double PointSegmentDistance(const Vector2D& a, const Vector2D& b, const Vector2D& p)
{
    // t is the place of p's foot on the line, 0 at a and 1 at b; outside that range the nearer end
    // counts. From (0, 0) to (10, 0), the point (4, 3) has t = 0.4 and distance 3, and (13, 4) has
    // t = 1.3 and distance 5 to b.
    const Vector2D ab = b - a;
    const double lengthSq = ab.LengthSq();
    // A projectile that did not move gives a segment of no length, which would divide by zero.
    if (lengthSq <= 0)
        return p.Distance(a);
    const double t = (p - a).Dot(ab) / lengthSq;
    if (t <= 0)
        return p.Distance(a);
    if (t >= 1)
        return p.Distance(b);
    return p.Distance(a + ab * t);
}

// Among the entities closer than the hit distance to the segment, picks the one nearest to where
// the shot began, so the first in the line of fire takes the hit. Null when there is none.
CWorldEntity* FindEntityNearSegment(const CProjectile& projectile, const Vector2D& a, const Vector2D& b)
{
    const CCellSpace* cells = GetVehicleWorld().cellSpace;
    if (!cells)
        return nullptr;
    const Vector2D c = projectile.GetCellPosition();
    CWorldEntity* nearest = nullptr;
    double nearestSq = std::numeric_limits<double>::max();
    for (CWorldEntity* e : cells->FindNeighbours(1, c.x, c.y, kSegmentQueryRadius))
    {
        if (SkippedBySegmentTest(projectile, e))
            continue;
        const Vector2D p = e->GetPosition2D();
        if (PointSegmentDistance(a, b, p) >= kSegmentHitDistance)
            continue;
        // Squared distances order the same way and save the roots.
        const double d = p.DistanceSq(projectile.GetStart());
        if (d < nearestSq)
        {
            nearestSq = d;
            nearest = e;
        }
    }
    return nearest;
}

// Unlike FindEntityNearSegment this returns all matches, in query order, and does not pass over
// civilians or other projectiles. The pointers stay owned elsewhere.
std::vector<CWorldEntity*> CollectEntitiesNearSegment(const CProjectile& projectile, double range,
                                                      const Vector2D& point, const Vector2D& end)
{
    std::vector<CWorldEntity*> found;
    const CCellSpace* cells = GetVehicleWorld().cellSpace;
    if (!cells)
        return found;
    const Vector2D c = projectile.GetCellPosition();
    for (CWorldEntity* e : cells->FindNeighbours(3, c.x, c.y, kRailgunQueryRadius))
    {
        if (!e || e == &projectile || e->GetID() == projectile.GetOwnerId() ||
            e->GetEntityType() == ENTITY_OBJECT_PART)
            continue;
        if (PointSegmentDistance(point, end, e->GetPosition2D()) < range)
            found.push_back(e);
    }
    return found;
}

// ---------------------------------------------------------------- bullet

CBullet::CBullet(int ownerId, int damage, double startX, double startZ, double dirX, double dirZ, double speed,
                 int level)
    : CProjectile(ownerId, damage, startX, startZ, dirX, dirZ, speed)
{
    Ogre::SceneNode* node = CreateNode("Bullet_" + std::to_string(GetID()),
                                       Ogre::Vector3(float(startX), 10.0f, float(startZ)), m_heading);
    const WeaponWorld& w = GetWeaponWorld();
    // Decided by chance, so some bullets have no tracer and later code must allow for a null one.
    if (node && w.attachEffect && WorldRandomFraction() > 0.4)
        m_tracer = w.attachEffect(39 + ClampLevel(level), node);
    if (m_tracer)
    {
        for (unsigned short i = 0; i < m_tracer->getNumEmitters(); ++i)
        {
            Ogre::ParticleEmitter* emitter = m_tracer->getEmitter(i);
            // The streak sits ahead on the local flight axis, hardly moves by itself and outlasts
            // the bullet, so it travels with the node.
            emitter->setPosition(Ogre::Vector3(30, 0, 0));
            emitter->setParticleVelocity(0.0001f);
            emitter->setTimeToLive(999999.0f);
            m_tracer->setDefaultHeight(kTracerLength);
        }
    }
    AddToCellSpace();
}

void CBullet::Update(float dt)
{
    // A finished bullet is kept until its next update, so the shortened tracer can still be drawn.
    if (m_done)
    {
        MarkForCleanUp(*this);
        return;
    }
    const Vector2D step = ComputeStep(dt);
    Move(step);
    // A shooter that is gone or cannot move leaves this at 0. Otherwise the range grows with the
    // length of its velocity, so a fast car does not outrun its own shots.
    double carSpeed = 0;
    if (CEntityManager* manager = CEntityManager::Instance())
        if (auto* shooter = dynamic_cast<CMovingEntity*>(manager->GetEntityById(m_ownerId)))
            carSpeed = shooter->GetVelocity().Length();
    const Vector2D p = GetPosition2D();
    // The hit tests below still run, so the last step can strike something.
    if (p.Distance(m_start) > carSpeed + kRangeBeyondCarSpeed)
        m_done = true;

    Ogre::Vector3 hitPoint;
    if (RayHitsWorld(step, &hitPoint))
    {
        m_done = true;
        if (m_tracer)
        {
            // The tracer is only ever shortened: with the hit 20 units away it goes from 51 to 20.
            // At least 1 is kept so the height never reaches zero.
            const float reach = std::max(1.0f, hitPoint.distance(GetPosition()));
            m_tracer->setDefaultHeight(std::min(m_tracer->getDefaultHeight(), reach));
        }
        const WeaponWorld& w = GetWeaponWorld();
        if (w.spawnEffect && WorldRandomFraction() > 0.3)
            w.spawnEffect(25, nullptr, p.x, p.y);
    }

    // Covers the same two steps as the ray. It also runs after a world hit, unlike the rocket's
    // test.
    if (CWorldEntity* target = FindEntityNearSegment(*this, p - step, p + step))
    {
        m_done = true;
        SendDamage(target, Ogre::Vector3(float(7 * step.x), 0.0f, float(7 * step.y)), float(m_damage), false, 0);
    }
}

// ---------------------------------------------------------------- rocket

CRocket::CRocket(int ownerId, int damage, double startX, double startZ, double dirX, double dirZ, double speed,
                 int blastRadius, int level)
    : CProjectile(ownerId, damage, startX, startZ, dirX, dirZ, speed), m_blastRadius(blastRadius),
      m_level(ClampLevel(level))
{
    const std::string name = "Rocket_" + std::to_string(GetID());
    // Starts at height 10, the height at which RayHitsWorld casts its ray.
    Ogre::SceneNode* node = CreateNode(name, Ogre::Vector3(float(startX), 10.0f, float(startZ)), m_heading);
    if (node)
    {
        Ogre::Entity* entity =
            node->getCreator()->createEntity(name, "Meshes/Projectiles/projectile_rocket.mesh");
        node->attachObject(entity);
        SetMeshEntity(entity);
        if (const auto& attach = GetWeaponWorld().attachEffect)
            m_trail = attach(42 + m_level, node);
        // Null when effects are not set up or none was given.
        if (m_trail)
            for (unsigned short i = 0; i < m_trail->getNumEmitters(); ++i)
            {
                // Runs until the explosion sets a stop (the pool reuses it).
                m_trail->getEmitter(i)->setDuration(0.0f);
                m_trail->getEmitter(i)->setEnabled(true);
            }
    }
    AddToCellSpace();
}

void CRocket::Update(float dt)
{
    // After the explosion the rocket lingers until m_removalTime, which Explode sets, so the trail
    // can fade.
    if (m_done)
    {
        if (m_removalTime < VX::NowSeconds())
            MarkForCleanUp(*this);
        return;
    }
    const Vector2D step = ComputeStep(dt);
    Move(step);
    if (LeftTheWorld())
    {
        // Nothing is out there to hit: it would fly and be updated for ever.
        m_done = true;
        MarkForCleanUp(*this);
        return;
    }
    // A world hit comes first and deals the blast alone; m_done then rules out a direct hit in the
    // same update.
    if (RayHitsWorld(step, nullptr, kRocketRayMask))
    {
        m_done = true;
        DealBlastDamage(m_blastRadius);
    }
    const Vector2D p = GetPosition2D();
    CWorldEntity* target = FindEntityNearSegment(*this, p - step, p + step);
    if (target && !m_done)
    {
        m_done = true;
        // The target takes full damage here and can take the blast as well: with damage 200,
        // radius 100 and distance 20 that is 200 plus 160.
        SendDamage(target, Ogre::Vector3(float(step.x), -50.0f, float(step.y)), float(m_damage), true, 1);
        DealBlastDamage(m_blastRadius);
    }
    // Reached once per rocket, as later updates return at the top.
    if (m_done)
        Explode();
}

bool CRocket::LeftTheWorld() const
{
    const Vector2D p = GetPosition2D();
    // The world is a square around the origin; a rocket exactly on the edge is still inside.
    return std::abs(p.x) > kHalfWorld || std::abs(p.y) > kHalfWorld;
}

// Damage falls in a straight line from the centre: radius 80, distance 20 and damage 100 give 75.
// The owner is not left out, so a shooter standing too close is hurt as well.
void CRocket::DealBlastDamage(double radius)
{
    const CCellSpace* cells = GetVehicleWorld().cellSpace;
    // Keeps the division by the radius below valid.
    if (!cells || !(radius > 0))
        return;
    const Vector2D c = GetCellPosition();
    const Vector2D me = GetPosition2D();
    for (CWorldEntity* e : cells->FindNeighbours(1, c.x, c.y, radius))
    {
        if (!e || e == this || e->GetEntityType() == ENTITY_OBJECT_PART)
            continue;
        const double h = me.Distance(e->GetPosition2D());
        if (h >= radius)
            continue;
        // A random push, sideways in either direction but always upward: a fraction of 0.5 gives 0
        // sideways and 95 up.
        const Ogre::Vector3 force(float(WorldRandomFraction() * 440 - 220), float(40 + WorldRandomFraction() * 110),
                                  float(WorldRandomFraction() * 440 - 220));
        SendDamage(e, force, float((1 - h / radius) * m_damage), true, 1);
    }
}

void CRocket::Explode()
{
    const double now = VX::NowSeconds();
    // The cast drops the fraction: 10.4 + 2 + 0.3 becomes 12.
    m_removalTime = int(now + 2 + WorldRandomFraction());
    // Hides the rocket but leaves its node, which still carries the trail.
    if (m_meshEntity && m_meshEntity->isAttached())
        m_meshEntity->detachFromParent();
    const Vector2D p = GetPosition2D();
    const WeaponWorld& w = GetWeaponWorld();
    if (w.spawnEffect)
        for (int first : {26, 29, 32})
            w.spawnEffect(first + m_level, nullptr, p.x, p.y);
    if (w.addExplosionDecal)
        w.addExplosionDecal(p.x, p.y);
    // The pool may have handed the trail to a newer rocket meanwhile.
    if (m_trail && m_trail->getParentSceneNode() == m_node)
        for (unsigned short i = 0; i < m_trail->getNumEmitters(); ++i)
            m_trail->getEmitter(i)->setDuration(0.1f);
    if (w.playSound)
        w.playSound("Weapon/rocket_hit", 0, false, 100);
}

// ---------------------------------------------------------------- railgun

CRailgunProjectile::CRailgunProjectile(int ownerId, int damage, double startX, double startZ, double dirX,
                                       double dirZ, double speed, int range, const Ogre::Vector3& mountPosition,
                                       int level)
    : CProjectile(ownerId, damage, startX, startZ, dirX, dirZ, speed),
      m_removalTime(VX::NowSeconds() + kLifeSeconds), m_range(range)
{
    const std::string name = "RailgunProjectile_" + std::to_string(GetID());
    // The visual sits at the weapon mount, while the start point passed to the base comes from
    // startX and startZ.
    Ogre::SceneNode* node = CreateNode(name, mountPosition, m_heading);
    if (node)
    {
        Ogre::Entity* entity = node->getCreator()->createEntity(name, RailgunProjectileMeshes[ClampLevel(level)]);
        node->attachObject(entity);
        SetMeshEntity(entity);
        if (entity->hasAnimationState("idle"))
        {
            Ogre::AnimationState* idle = entity->getAnimationState("idle");
            idle->setEnabled(true);
            idle->setLoop(true);
        }
    }
    AddToCellSpace();
}

void CRailgunProjectile::Update(float dt)
{
    // Animation states do not advance by themselves, so time is added here, also after the hit.
    if (m_meshEntity && m_meshEntity->hasAnimationState("idle"))
        m_meshEntity->getAnimationState("idle")->addTime(dt);
    // The line is searched again in each update until something is struck. All entities found in
    // that update are damaged together, and m_done then prevents a second round.
    if (!m_done)
    {
        // Used only for the push; Move is not called, so the beam stays where it was fired.
        const Vector2D step = ComputeStep(dt);
        const Vector2D p = GetPosition2D();
        for (CWorldEntity* e : CollectEntitiesNearSegment(*this, m_range, p, p + m_heading * kLength))
        {
            SendDamage(e, Ogre::Vector3(float(4 * step.x), 0.0f, float(4 * step.y)), float(m_damage), false, 2);
            m_done = true;
        }
    }
    // The lifetime runs from construction and does not depend on a hit.
    if (m_removalTime < VX::NowSeconds())
        MarkForCleanUp(*this);
}
