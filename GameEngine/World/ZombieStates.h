/*
 * Declares the states of the zombie's state machine. Each change of state creates a new object, so
 * timers and distances start afresh and nothing carries over between visits. The time members are
 * absolute clock times in seconds, set in Enter or Execute and compared with the current time on
 * later passes.
 */
#pragma once
// The zombie's behaviour: the global state decides between attacking the
// car or a building, the exploding countdown, going for the target hideout
// or the car, waiting, and being crushed; five current states carry it out.
#include <OgreVector.h>

#include "GameEngine/Entities/StateMachine.h"

class CBaseZombie;

// IsInState compares these ids; the global one is negative to stay apart from the current states.
enum EZombieState
{
    ZSTATE_GLOBAL = -1,
    ZSTATE_WALK = 0,
    ZSTATE_ATTACK_VEHICLE = 1,
    ZSTATE_ATTACK_BUILDING = 2,
    ZSTATE_ATTACK_EXPLODE = 3,
    ZSTATE_IDLE = 4,
};

class CWalk : public IBaseState<CBaseZombie>
{
public:
    CWalk() : IBaseState(ZSTATE_WALK) {}
    void Enter(CBaseZombie* z) override;
    void Execute(CBaseZombie* z, float dt) override;

    double GetStuckCheckTime() const { return m_stuckCheckTime; }
    float GetDistanceWalked() const { return m_distanceWalked; }

private:
    double m_walkCycleEnd = 0;
    // When the stuck check falls due; 0 while none is open.
    double m_stuckCheckTime = 0;
    float m_distanceWalked = 0;
    Ogre::Vector3 m_lastPosition = Ogre::Vector3::ZERO;
};

class CAttackVehicle : public IBaseState<CBaseZombie>
{
public:
    CAttackVehicle() : IBaseState(ZSTATE_ATTACK_VEHICLE) {}
    void Enter(CBaseZombie* z) override;
    void Execute(CBaseZombie* z, float dt) override;

    double GetNextHitTime() const { return m_nextHitTime; }
    double GetAnimationEnd() const { return m_animationEnd; }

private:
    void Start(CBaseZombie* z);
    double m_animationEnd = 0;
    // Moved far ahead once the hit has landed, so that it cannot land twice in one animation.
    double m_nextHitTime = 0;
};

class CAttackBuilding : public IBaseState<CBaseZombie>
{
public:
    CAttackBuilding() : IBaseState(ZSTATE_ATTACK_BUILDING) {}
    void Enter(CBaseZombie* z) override;
    void Execute(CBaseZombie* z, float dt) override;
};

// A one-way state: its Exit deals the zombie fatal damage, whichever state follows.
class CAttackExplode : public IBaseState<CBaseZombie>
{
public:
    CAttackExplode() : IBaseState(ZSTATE_ATTACK_EXPLODE) {}
    void Enter(CBaseZombie* z) override;
    void Execute(CBaseZombie* z, float dt) override;
    void Exit(CBaseZombie* z) override;

    double GetAnimationEnd() const { return m_animationEnd; }

private:
    double m_animationEnd = 0;
};

class CIdle : public IBaseState<CBaseZombie>
{
public:
    explicit CIdle(float idleTime) : IBaseState(ZSTATE_IDLE), m_idleTime(idleTime) {}
    void Enter(CBaseZombie* z) override;
    void Execute(CBaseZombie* z, float dt) override;

    float GetIdleTime() const { return m_idleTime; }
    double GetIdleEnd() const { return m_idleEnd; }

private:
    double m_idleEnd = 0;
    // Seconds to wait; 0 means the length of the idle animation.
    float m_idleTime;
};

class CZombieStateGlobal : public IBaseState<CBaseZombie>
{
public:
    CZombieStateGlobal() : IBaseState(ZSTATE_GLOBAL) {}
    void Enter(CBaseZombie* z) override;
    void Execute(CBaseZombie* z, float dt) override;

private:
    // Redrawn after each choice between car and target, so zombies do not all choose on the same
    // frame.
    double m_nextDecisionTime = 0;
};
