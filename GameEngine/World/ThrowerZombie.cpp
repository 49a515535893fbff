/*
 * Implements two zombie kinds that hurt from a distance. The thrower checks range, line of sight
 * and the car timer before an attack, then launches a projectile the way it faces. The exploding
 * one only marks itself dead when damage kills it; Update then sets off the blast, which sends
 * damage to the car and the neighbours by telegram. A chain of exploding zombies thus passes
 * through each one's message handler and Update instead of nesting blasts.
 */
#include "GameEngine/World/ThrowerZombie.h"

#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/ZombieGarbageProjectile.h"
#include "GameEngine/World/ZombieSpawner.h"
#include "GameEngine/World/ZombieStates.h"
#include "GameEngine/World/ZombieWorldHooks.h"
#include "Platform/Physics/Scene.h"

#include <OgreEntity.h>

#include "GameEngine/Application/Profiling.h"

namespace
{
constexpr int kExplosionEffect = 35; // "talvor/death_exploding_1"

void SendBlast(int sender, int receiver, float damage)
{
    DamageInfo info;
    info.damage = damage;
    info.explosive = true;
    GetMessageDispatcher().SendTelegram(sender, receiver, MSG_DAMAGE, &info, 0.0);
}
} // namespace

// ---------------------------------------------------------------- CThrowerZombie
CThrowerZombie::CThrowerZombie(float health, float damage, float attackFrequency, double x, double z,
                               float physicMass, double maxSpeed, double maxTurnRate)
    : CBaseZombie("ZombieThrower_", ZOMBIE_THROWER, health, damage, attackFrequency, x, z, physicMass, maxSpeed,
                  maxTurnRate)
{
    PickRandomMaterial(18, 20);
}

std::string CThrowerZombie::GetMeshName() const { return "Meshes/Zombies/zombie_thrower_fat_female.mesh"; }

namespace
{
// A ray aimed at a house ends on its walls: what it hits there is the house
// itself (its own body, or the city's collision at the house's place).
bool PartOfTarget(const VX::Physics::RaycastHit& hit, const CWorldEntity& target)
{
    if (hit.owner == &target)
        return true;
    // A hit owned by some other entity is in the way; an ownerless one needs the target's mesh to
    // compare with.
    if (hit.owner || !target.GetMeshEntity())
        return false;
    Ogre::AxisAlignedBox box = target.GetMeshEntity()->getWorldBoundingBox(true);
    // Two units of slack on each side: a wall from 100 to 120 accepts hits from 98 to 122.
    box.setExtents(box.getMinimum() - Ogre::Vector3(2.0f), box.getMaximum() + Ogre::Vector3(2.0f));
    return box.contains(hit.point);
}
} // namespace

// Runs the cheap range test before the ray. A null target, or one that is no world entity, fails
// the cast; without a physics scene the sight test is skipped.
bool CThrowerZombie::CanAttack(CBaseEntity* target)
{
    auto* t = dynamic_cast<CWorldEntity*>(target);
    if (!t)
        return false;
    const Vector2D me = GetPosition2D();
    const Vector2D there = t->GetPosition2D();
    const double d2 = me.DistanceSq(there);
    if (d2 > double(m_attackRange) * double(m_attackRange))
        return false;
    if (const VX::Physics::Scene* scene = gGameWorld ? gGameWorld->GetPhysicsScene() : nullptr)
    {
        const double d = std::sqrt(d2);
        // At distance zero there is no direction to normalise, so the sight test is left out.
        if (d > 0)
        {
            const Ogre::Vector3 dir(float((there.x - me.x) / d), 0.0f, float((there.y - me.y) / d));
            const Ogre::Vector3 eye(float(me.x), GetPosition().y + kEyeHeight, float(me.y));
            // The ray is level at eye height and reaches as far as the target's position, so it
            // can meet the target's own body first; that hit must not count as cover.
            const VX::Physics::RaycastHit hit =
                scene->RaycastClosestShape(eye, dir, VX::Physics::ST_All, 3u, float(d));
            if (hit.hit && !PartOfTarget(hit, *t))
                return false;
        }
    }
    // The car must have been near long enough; a house stands there anyway
    // (with pursuit off the car-near timer does not even exist).
    if (t == ZombiePlayerCar())
        return m_carNearTimer && m_carNearTimer->IsReady();
    return true;
}

void CThrowerZombie::Attack()
{
    CMovingEntity* car = ZombiePlayerCar();
    if (car && !GetStateMachine()->IsInState(ZSTATE_WALK))
    {
        const Vector2D p = car->GetPosition2D();
        TurnTowards(p.x, p.y);
    }
    // Read after the turn above, so the throw follows the new facing.
    const Ogre::Vector3 forward = GetNodeOrientation() * Ogre::Vector3::UNIT_Z;
    const Vector2D from = GetPosition2D();
    // Nothing here keeps the projectile's pointer; its damage is cut to a whole number, 12.7 to
    // 12.
    new CZombieGarbageProjectile(this, int(m_damage), forward.x, forward.z, from.x, from.y, m_projectileSpeed);
    // The frequency is in attacks per second: 0.5 puts the next one 2 seconds away.
    m_nextAttackTime = VX::NowSeconds() + 1.0 / m_attackFrequency;
}

// ---------------------------------------------------------------- CExplodingZombie
CExplodingZombie::CExplodingZombie(float health, float damage, float attackFrequency, double x, double z,
                                   float physicMass, double maxSpeed, double maxTurnRate)
    : CBaseZombie("ZombieExploding_", ZOMBIE_EXPLODING, health, damage, attackFrequency, x, z, physicMass, maxSpeed,
                  maxTurnRate)
{
    PickRandomMaterial(13, 14);
}

CExplodingZombie::~CExplodingZombie()
{
    // Takes the zombie off the always-active list before it is gone; does nothing when the
    // countdown is not on.
    SetCountdownActive(false);
}

std::string CExplodingZombie::GetMeshName() const { return "Meshes/Zombies/zombie_exploding.mesh"; }

// The flag is stored even when the zombie is in no cell; only the re-entry needs a cell space.
void CExplodingZombie::SetCountdownActive(bool on)
{
    if (on == m_alwaysActive)
        return;
    m_alwaysActive = on;
    CCellSpace* space = gGameWorld ? gGameWorld->GetCellSpace() : nullptr;
    if (!space || !GetCell())
        return;
    // The cell space knows the always-active list only through its entries.
    space->RemoveEntity(this);
    space->AddEntity(this, on);
}

// Returns false on every path. Once dead, further hits are ignored, so one zombie cannot register
// its kill twice.
bool CExplodingZombie::HandleMessage(const Telegram& msg)
{
    if (IsDead())
        return false;
    if (msg.msg == MSG_BURN_TICK)
    {
        BurnTick();
        return false;
    }
    if (msg.msg != MSG_DAMAGE || !msg.extraInfo)
        return false;
    const DamageInfo& info = *static_cast<const DamageInfo*>(msg.extraInfo);
    TakeHit(info);
    if (m_health <= 0)
    {
        const ZombieWorldHooks& hooks = GetZombieWorldHooks();
        // A combo kind of -1 marks damage that registers no combo kill.
        if (info.comboKind != -1 && hooks.registerKill)
            hooks.registerKill(info.comboKind, m_zombieType, int(m_points));
        BreakIntoParts(info.forceDirection.x, info.forceDirection.y, info.forceDirection.z, true);
        SetDead(true);
    }
    return false;
}

void CExplodingZombie::Update(float dt)
{
    VX_PROFILE("Pure AI");
    UpdateBody(dt, m_alwaysActive);
    // Tested after UpdateBody, so a death during it explodes in the same frame; m_exploded keeps
    // later updates from repeating the blast.
    if (IsDead() && !m_exploded)
        Explode();
}

void CExplodingZombie::Explode()
{
    m_exploded = true;
    const Vector2D me = GetPosition2D();
    // A radius of zero or less skips the damage, and with it the division by the radius.
    if (m_blastRadius > 0)
    {
        if (CMovingEntity* car = ZombiePlayerCar())
        {
            const double d = car->GetPosition2D().Distance(me);
            // Damage fades linearly to zero at the rim: 40 damage with radius 100 leaves 30 at
            // distance 25.
            if (d < m_blastRadius)
                SendBlast(GetID(), car->GetID(), float((1 - d / m_blastRadius) * m_damage));
        }
        if (CCellSpace* space = gGameWorld ? gGameWorld->GetCellSpace() : nullptr)
        {
            const Vector2D cell = GetCellPosition();
            CNeighbourList near = space->FindNeighbours(1, cell.x, cell.y, m_blastRadius);
            // The victims' handlers may remove entities; ids survive that.
            std::vector<std::pair<int, float>> victims;
            for (CWorldEntity* e : near)
            {
                if (e == this)
                    continue;
                const double d = e->GetPosition2D().Distance(me);
                // Neighbours get the same fade, further scaled by m_damageTweaker, which the car's
                // share is not.
                if (d < m_blastRadius)
                    victims.emplace_back(e->GetID(), float((1 - d / m_blastRadius) * m_damageTweaker * m_damage));
            }
            for (const auto& v : victims)
                SendBlast(GetID(), v.first, v.second);
        }
    }

    // The hideout it was attacking has one attacker fewer, as after any death.
    if (m_targetObject)
        GetMessageDispatcher().SendTelegram(GetID(), m_targetObject->GetID(), MSG_ATTACKER_GONE, nullptr, 0.0);
    const ZombieWorldHooks& hooks = GetZombieWorldHooks();
    if (hooks.addMissionKill)
        hooks.addMissionKill(m_zombieType);
    // Only marked, because this still runs inside the zombie's own Update.
    if (CEntityManager* manager = CEntityManager::Instance())
        manager->MarkForCleanUp(GetID());
    const Ogre::Vector3 ground(float(me.x), 0.0f, float(me.y));
    if (hooks.addBloodDecal)
        hooks.addBloodDecal(ground, Ogre::Vector3::ZERO);
    if (hooks.spawnEffect)
        hooks.spawnEffect(kExplosionEffect, ground, Ogre::Vector3::ZERO);
    if (hooks.playSound)
        hooks.playSound("Zombie/explode", 0, false, 100);
}
