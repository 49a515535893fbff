#pragma once
// A survivor (entity type 11) sent out by a rescue point: runs to the car,
// rides hidden with it, walks from the car to the safe house's gathering
// point and counts as rescued there.
#include "GameEngine/Entities/MovingEntity.h"
#include "GameEngine/Entities/StateMachine.h"

#include <memory>
#include <string>

namespace Ogre
{
class AnimationState;
}
class CBaseCivilian;
class CSteeringBehavior;

class CCivilianStateGlobal : public IBaseState<CBaseCivilian>
{
public:
    CCivilianStateGlobal() : IBaseState(-1) {}
};

class CInVehicle : public IBaseState<CBaseCivilian>
{
public:
    CInVehicle() : IBaseState(0) {}
    void Enter(CBaseCivilian* c) override;
    void Execute(CBaseCivilian* c, float dt) override;
    void Exit(CBaseCivilian* c) override;
};

class CGetInToVehicle : public IBaseState<CBaseCivilian>
{
public:
    CGetInToVehicle() : IBaseState(1) {}
    void Enter(CBaseCivilian* c) override;
    void Execute(CBaseCivilian* c, float dt) override;
    void Exit(CBaseCivilian* c) override;
};

class CGoToSafeHouse : public IBaseState<CBaseCivilian>
{
public:
    CGoToSafeHouse() : IBaseState(2) {}
    void Enter(CBaseCivilian* c) override;
    void Execute(CBaseCivilian* c, float dt) override;
};

class CBaseCivilian : public CMovingEntity
{
public:
    static constexpr int kEntityType = 11;
    static constexpr int kPoints = 100;
    static constexpr double kArrivalDistance = 100.0;

    CBaseCivilian(double x, double z, double maxSpeed);
    ~CBaseCivilian() override;

    void Update(float dt) override;
    bool HandleMessage(const Telegram& msg) override;
    void CreateCollisionBody() override {}

    CStateMachine<CBaseCivilian>* GetStateMachine() const { return m_stateMachine.get(); }
    CSteeringBehavior* GetSteeringBehavior() const;
    const Vector2D& GetDestination() const { return m_destination; }
    void SetDestination(double x, double z) { m_destination = Vector2D(x, z); }
    int GetRescueTriggerId() const { return m_rescueTriggerId; }
    void SetRescueTriggerId(int id) { m_rescueTriggerId = id; }
    // Set on arrival, so a second update before the clean-up counts nothing.
    bool IsDelivered() const { return m_delivered; }
    void SetDelivered() { m_delivered = true; }
    // The car it runs to, rides in and gets out of.
    CWorldEntity* GetCar() const;

private:
    std::unique_ptr<CStateMachine<CBaseCivilian>> m_stateMachine;
    Vector2D m_destination;
    int m_rescueTriggerId = -1;
    Ogre::AnimationState* m_walk = nullptr;
    bool m_delivered = false;
};

extern const char* const SurvivorMaterials[3];
