/*
 * Carries out the zombie's behaviour as states that time themselves against VX::NowSeconds. Enter
 * starts an animation and notes when it ends; Execute compares that with the clock and leaves
 * through Change with a newly created state. CZombieStateGlobal starts attacks, waits and deaths
 * from distance and obstacle contact, while the walk, idle and attack states end themselves. The
 * obstacle contact is shared between them: the attack states read it, and the global state clears
 * it at the end of a full pass.
 */
#include "GameEngine/World/ZombieStates.h"
#include "GameEngine/World/WorldRandom.h"

#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/SteeringBehavior.h"
#include "GameEngine/World/ThrowerZombie.h"
#include "GameEngine/World/ZombieSpawner.h"
#include "GameEngine/World/ZombieWorldHooks.h"
#include "Platform/Physics/Scene.h"

#include <OgreSceneNode.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
double Now() { return VX::NowSeconds(); }
double RandomFraction() { return WorldRandomFraction(); }

bool IsIn(const CBaseZombie* z, int state) { return z->GetStateMachine()->IsInState(state); }

void Change(CBaseZombie* z, IBaseState<CBaseZombie>* state) { z->GetStateMachine()->ChangeState(state); }

bool OutsideForce(const CBaseZombie* z)
{
    // min() is the smallest positive normal double, so this is in effect a test for a force other
    // than zero.
    return z->GetSteeringForce().LengthSq() >= std::numeric_limits<double>::min();
}

// Deals the zombie more than its health at once: no kill points.
void KillSelf(CBaseZombie* z)
{
    DamageInfo info;
    info.damage = z->GetMaxHealth() + 1;
    // The telegram carries a pointer to a local variable, so its delay has to stay 0.0.
    GetMessageDispatcher().SendTelegram(z->GetID(), z->GetID(), MSG_DAMAGE, &info, 0.0);
}

void SteerForSideEffects(CBaseZombie* z)
{
    if (CSteeringBehavior* s = z->GetSteeringBehavior())
        (void)s->Calculate();
}

int RandomAttack() { return ZANIM_ATTACK1 + std::rand() % 2; }
} // namespace

// ---------------------------------------------------------------- CWalk
void CWalk::Enter(CBaseZombie* z)
{
    const int walk = ZANIM_WALK1 + std::rand() % 3;
    z->PlayAnimation(walk, true);
    // Takes off the part already played: a 2 second animation standing at 0.5 ends 1.5 seconds
    // from now.
    m_walkCycleEnd = Now() + z->GetAnimationLength(walk) - z->GetAnimationTime();
    m_stuckCheckTime = 0;
    m_distanceWalked = 0;
}

void CWalk::Execute(CBaseZombie* z, float dt)
{
    const double now = Now();
    const Ogre::Vector3 position = z->GetPosition();
    // Zero means that no stuck check is running. One opens here with a random length: idle times 1
    // and 2 with a fraction of 0.5 make it due in 1.5 seconds.
    if (m_stuckCheckTime == 0)
    {
        m_stuckCheckTime = now + z->GetIdleTimeMin() + RandomFraction() * (z->GetIdleTimeMax() - z->GetIdleTimeMin());
        m_lastPosition = position;
        m_distanceWalked = 0;
    }
    else
    {
        // Adds up the path frame by frame, so a zombie walking in a circle does not count as
        // stuck.
        m_distanceWalked += m_lastPosition.distance(position);
        m_lastPosition = position;
    }
    if (m_stuckCheckTime <= now)
    {
        m_stuckCheckTime = 0;
        // Less than 10 units since the check opened counts as stuck. The return keeps the zombie
        // from being moved or given a walk animation after the change to idle.
        if (m_distanceWalked < 10)
        {
            Change(z, new CIdle(0));
            return;
        }
    }
    if (m_walkCycleEnd <= now)
    {
        const int walk = ZANIM_WALK1 + std::rand() % 3;
        z->PlayAnimation(walk, false);
        m_walkCycleEnd = now + z->GetAnimationLength(walk);
    }
    z->UpdateMovement(dt);
}

// ---------------------------------------------------------------- CIdle
void CIdle::Enter(CBaseZombie* z)
{
    z->PlayAnimation(ZANIM_IDLE, false);
    // An idle time of 0 stands for one full length of the idle animation.
    m_idleEnd = Now() + (m_idleTime != 0 ? m_idleTime : z->GetAnimationLength(ZANIM_IDLE));
}

void CIdle::Execute(CBaseZombie* z, float dt)
{
    if (m_idleEnd <= Now())
    {
        Change(z, new CWalk());
        return;
    }
    // An idle zombie can still be pushed.
    if (OutsideForce(z))
        z->UpdateMovement(dt);
}

// ---------------------------------------------------------------- CAttackVehicle
void CAttackVehicle::Start(CBaseZombie* z)
{
    const int k = std::rand() % 2;
    const int animation = ZANIM_ATTACK1 + k;
    z->PlayAnimation(animation, false);
    const double now = Now();
    // Each attack animation has its own moment of impact, so the time must follow the same k as
    // the animation.
    m_nextHitTime = now + (k == 0 ? z->GetAttackTime1() : z->GetAttackTime2());
    m_animationEnd = now + z->GetAnimationLength(animation);
}

void CAttackVehicle::Enter(CBaseZombie* z)
{
    // A thrower attacks without touching the car, so it is turned to face it first.
    if (z->GetZombieType() == ZOMBIE_THROWER)
        if (CMovingEntity* car = ZombiePlayerCar())
        {
            const Vector2D p = car->GetPosition2D();
            z->TurnTowards(p.x, p.y);
        }
    Start(z);
}

void CAttackVehicle::Execute(CBaseZombie* z, float)
{
    SteerForSideEffects(z);
    const double now = Now();
    // A hit that falls due without contact stays due and lands on the first later pass with
    // contact 1, as long as the animation lasts. Throwers need no contact.
    if (m_nextHitTime <= now && (z->GetObstacleContact() == 1 || z->GetZombieType() == ZOMBIE_THROWER))
    {
        z->Attack();
        m_nextHitTime = now + 9999; // one hit per animation
    }
    if (m_animationEnd <= now)
    {
        Start(z);
        // An after-attack time of 0 still idles, for the length of the idle animation.
        Change(z, new CIdle(z->GetIdleTimeAfterAttack()));
    }
}

// ---------------------------------------------------------------- CAttackBuilding
void CAttackBuilding::Enter(CBaseZombie* z) { z->PlayAnimation(RandomAttack(), false); }

void CAttackBuilding::Execute(CBaseZombie* z, float)
{
    SteerForSideEffects(z);
    if (z->GetNextAttackTime() <= Now())
        z->HitBuilding();
    bool stay;
    // A thrower holds its siege by range, the others by touch. Since the global state clears the
    // contact, it has to be reported again for the siege to go on.
    if (z->GetZombieType() == ZOMBIE_THROWER)
        stay = z->CanAttack(z->GetTargetObject()) && !z->IsPursuing();
    else
        stay = z->GetObstacleContact() != 0 && !z->IsPursuing();
    if (!stay)
        Change(z, new CWalk());
}

// ---------------------------------------------------------------- CAttackExplode
void CAttackExplode::Enter(CBaseZombie* z)
{
    const int animation = RandomAttack();
    z->PlayAnimation(animation, false);
    m_animationEnd = Now() + z->GetAnimationLength(animation);
    if (auto* e = dynamic_cast<CExplodingZombie*>(z))
        e->SetCountdownActive(true);
}

void CAttackExplode::Execute(CBaseZombie* z, float)
{
    // The change to CWalk is what sets off the death, because leaving this state runs Exit.
    if (m_animationEnd <= Now())
        Change(z, new CWalk());
}

void CAttackExplode::Exit(CBaseZombie* z)
{
    // Any way out of this state kills the zombie. The damage is sent while the countdown is still
    // active.
    KillSelf(z);
    if (auto* e = dynamic_cast<CExplodingZombie*>(z))
        e->SetCountdownActive(false);
}

// ---------------------------------------------------------------- CZombieStateGlobal
void CZombieStateGlobal::Enter(CBaseZombie*) { m_nextDecisionTime = Now() + RandomFraction(); }

void CZombieStateGlobal::Execute(CBaseZombie* z, float)
{
    const double now = Now();
    if (Ogre::SceneNode* marker = z->GetMarkerNode())
        if (z->GetMarkerHideTime() <= now)
            marker->setVisible(false, true);
    // An idle zombie skips all that follows, the crush test and the clearing of the contact
    // included, until CIdle ends.
    if (IsIn(z, ZSTATE_IDLE))
        return;

    CMovingEntity* car = ZombiePlayerCar();
    // With no car the distance is the largest double, so the car counts as out of reach in the
    // tests below.
    const double d2 = car ? car->GetPosition2D().DistanceSq(z->GetPosition2D()) : std::numeric_limits<double>::max();

    if (z->GetObstacleContact() == 1 && !IsIn(z, ZSTATE_ATTACK_VEHICLE) && z->CanAttack(car))
        Change(z, new CAttackVehicle());

    if (z->GetZombieType() == ZOMBIE_EXPLODING && !IsIn(z, ZSTATE_ATTACK_EXPLODE) && car)
    {
        const auto* e = static_cast<const CExplodingZombie*>(z);
        // The trigger distance is drawn anew on each pass: a blast radius of 100 gives 55 for a
        // fraction of 0 and 67.5 for 0.5. A radius of 0 never triggers.
        const double r = std::trunc(e->GetBlastRadius()) * (0.55 + 0.25 * RandomFraction());
        if (r * r > d2)
            Change(z, new CAttackExplode());
    }

    if (z->GetZombieType() == ZOMBIE_THROWER)
    {
        if (!IsIn(z, ZSTATE_ATTACK_VEHICLE) && z->IsPursuing() && z->GetObstacleContact() == 0 && z->CanAttack(car))
            Change(z, new CAttackVehicle());
        if (!IsIn(z, ZSTATE_ATTACK_BUILDING) && !z->IsPursuing() && z->CanAttack(z->GetTargetObject()))
            Change(z, new CAttackBuilding());
    }

    // Contact 5 leads to the building attack, as contact 1 does to the car attack.
    if (z->GetObstacleContact() == 5 && !IsIn(z, ZSTATE_ATTACK_BUILDING) && !z->IsPursuing())
        Change(z, new CAttackBuilding());

    if (now > m_nextDecisionTime)
    {
        if (z->GetTargetObject())
        {
            CSteeringBehavior* s = z->GetSteeringBehavior();
            const double h = z->GetHideoutInterestDistance();
            // Compares squares: an interest distance of 1100 sends the zombie to its target point
            // once d2 passes 1210000. In the other branch the car cannot be null, since a missing
            // one makes d2 the largest double.
            if (d2 > h * h)
            {
                s->SwitchOff(STEER_PURSUIT);
                s->SwitchOn(STEER_ARRIVE);
                s->SetTargetPoint(z->GetTargetPoint());
            }
            else
            {
                s->SwitchOn(STEER_PURSUIT);
                s->SetTargetEntity1(car);
                s->SwitchOff(STEER_ARRIVE);
                s->SetTargetPoint(Vector2D(0, 0));
            }
        }
        m_nextDecisionTime = now + RandomFraction();
    }

    // Waiting for the car is for a zombie with nothing else to do: one that
    // besieges its house goes on with it.
    if (!z->IsCarNearLongEnough() && !IsIn(z, ZSTATE_IDLE) && !IsIn(z, ZSTATE_ATTACK_BUILDING)
        && z->GetIdleTimeBeforeAttack() != 0 && z->GetCarInterestDistance() != 0)
        Change(z, new CIdle(z->GetIdleTimeBeforeAttack()));

    // Crushed: pushed into a wall by the car. The sphere stands above the
    // floor the zombie is on and above a kerb beside it: only a wall counts.
    if (OutsideForce(z) && gGameWorld && gGameWorld->GetPhysicsScene())
    {
        constexpr float kRadius = 10.0f;
        // Raising the centre by the radius as well puts the sphere's lowest point exactly
        // kGroundStepHeight above the zombie's position.
        const Ogre::Vector3 centre = z->GetPosition() + Ogre::Vector3(0, kGroundStepHeight + kRadius, 0);
        if (gGameWorld->GetPhysicsScene()->OverlapSphere(centre, kRadius, VX::Physics::ST_Static,
                                                         VX::Physics::GroupBit(VX::CG_Static)))
            KillSelf(z);
    }
    z->SetObstacleContact(0);
}
