/*
 * Declares both ends of a civilian rescue and the states that drive them. Each trigger owns a
 * state machine typed on itself; a state is handed its trigger on each call and can reach it only
 * through public members, since no state is a friend. The mission sets up and queries both
 * triggers through their IMission interfaces. The link is stored on both sides: the rescue point
 * keeps the safe house's id and pointer, while the safe house keeps a list of rescue trigger ids.
 */
#pragma once
// A rescue point and the safe house it links to. Survivors come out of the
// rescue point's hideout once the car has stood inside its volume for 2 s
// with free seats and no zombie within 500 units; the safe house unloads
// them.
#include "GameEngine/Entities/StateMachine.h"
#include "GameEngine/Mission/MissionWorld.h"
#include "GameEngine/World/Trigger.h"

#include <OgreQuaternion.h>

#include <list>
#include <memory>

namespace Ogre
{
class Entity;
}
class CTriggerRescue;
class CTriggerSafeHouse;

// Shared Enter/Execute of the states that show "stop the car here".
struct InfoState
{
    // An absolute moment, not a remaining time, which is why Execute can be const and take no dt.
    // Each state object holds its own InfoState, so two triggers showing the message do not share
    // an end time.
    double endTime = 0;
    void Enter();
    // True once the end time has passed (the owner removes the state).
    bool Execute() const;
};

class CTriggerRescueStateGlobal : public IBaseState<CTriggerRescue>
{
public:
    void Execute(CTriggerRescue* t, float dt) override;
};
// Unlike the state below, this one holds no InfoState and so has no end time of its own; it
// overrides Exit where the other overrides Enter.
class CTriggerRescueZombiesInAreaInfo : public IBaseState<CTriggerRescue>
{
public:
    CTriggerRescueZombiesInAreaInfo() : IBaseState(0) {}
    void Execute(CTriggerRescue* t, float dt) override;
    void Exit(CTriggerRescue* t) override;
};
class CTriggerRescueNoZombiesInAreaInfo : public IBaseState<CTriggerRescue>
{
public:
    CTriggerRescueNoZombiesInAreaInfo() : IBaseState(1) {}
    void Enter(CTriggerRescue* t) override { m_info.Enter(); }
    void Execute(CTriggerRescue* t, float dt) override;

private:
    InfoState m_info;
};

// Replaces or removes the current state of a trigger's machine.
template <class Owner>
class CTriggerStateMachine : public CStateMachine<Owner>
{
public:
    using CStateMachine<Owner>::CStateMachine;
    // The this-> is required: the base class depends on Owner, so an unqualified SetCurrentState
    // would not be looked up there.
    void Replace(IBaseState<Owner>* state) { this->SetCurrentState(state); }
    void RemoveCurrent() { this->SetCurrentState(nullptr); }
};

class CTriggerRescue : public CTrigger, public IMissionRescuePoint
{
public:
    static constexpr int kEntityType = 18;
    static constexpr double kCooldown = 2.0;
    static constexpr double kSpawnInterval = 0.75;
    // A plain distance. CarDistanceSq answers squared distances, so a limit compared with such a
    // value must be squared too: 500 becomes 250000.
    static constexpr double kZombieRadius = 500.0;

    CTriggerRescue(int civiliansToRescue, double x, double z);
    ~CTriggerRescue() override;

    void Update(float dt) override;
    bool HandleMessage(const Telegram& msg) override;
    void OnVehicleNear(CWorldEntity* car) override;
    void Hide() override;
    void Show() override;

    CTriggerStateMachine<CTriggerRescue>* GetStateMachine() const { return m_stateMachine.get(); }
    double GetCooldown() const { return m_cooldown; }
    void SetSpawnPoint(double x, double z) { m_spawnPoint = Vector2D(x, z); }
    const Vector2D& GetSpawnPoint() const { return m_spawnPoint; }
    void SetSafeHouse(CTriggerSafeHouse* house);
    int GetSafeHouseId() const { return m_safeHouseId; }
    CTriggerSafeHouse* GetSafeHouse() const { return m_safeHouse; }
    int GetCiviliansToRescue() const override { return m_civiliansToRescue; }
    int GetRescued() const { return m_rescued; }
    bool IsWaiting() const { return m_waiting; }
    int GetSpawned() const { return m_spawned; }
    // Sets only the world entity. The mission's view of the hideout, m_missionHideout, is a
    // separate pointer that stays as it was; SetHideout, spelled with a small o, is the mission's
    // entry.
    void SetHideOut(CWorldEntity* hideout) { m_hideOut = hideout; }
    CWorldEntity* GetHideOut() const { return m_hideOut; }
    int GetZombiesNear() const { return m_zombiesNear; }
    void SetObjective(int id, int displayTime) override
    {
        m_objectiveId = id;
        m_displayTime = displayTime;
    }
    // What the mission reader and rules ask of a rescue point.
    int GetEntityId() const override { return GetID(); }
    void SetSafeHouse(int safeHouseId, IMissionSafeHouse* safeHouse) override;
    void SetHideout(IMissionHideout* hideout) override;
    // The mission gives whole units; they are widened to double and land in the same m_spawnPoint
    // that GetSpawnPoint returns.
    void SetCivilianSpawnPos(int x, int z) override { SetSpawnPoint(x, z); }
    void AddShapes(const MissionShapes& shapes) override;
    int GetCiviliansRescued() const override { return m_rescued; }
    // Answers the spawned count, the same value as GetSpawned, not a remainder: with 10 to rescue,
    // 4 spawned and 1 rescued it gives 4.
    int GetCiviliansLeft() const override { return m_spawned; }
    IMissionHideout* GetHideout() const override { return m_missionHideout; }
    bool HasHideout() const override { return m_hideOut != nullptr; }
    float GetHideoutHealth() const override { return m_hideOut ? m_hideOut->GetHealth() : 0.0f; }
    // Without a hideout the maximum is 1 while the health is 0, so a health bar dividing one by
    // the other gets 0 and not a division by zero.
    float GetHideoutMaxHealth() const override { return m_hideOut ? m_hideOut->GetMaxHealth() : 1.0f; }
    // The dialogue shown when the hideout is emptied.
    std::string DialogueMaterial() const;

private:
    bool Finished() const;
    bool AllSentOut() const;
    void StartRescue(CWorldEntity& car, int freeSeats);
    void CountZombies();

    std::unique_ptr<CTriggerStateMachine<CTriggerRescue>> m_stateMachine;
    double m_cooldown = 0;
    Vector2D m_spawnPoint;
    int m_safeHouseId = -1;
    // A plain pointer: it neither keeps the safe house alive nor resets itself when that object is
    // destroyed.
    CTriggerSafeHouse* m_safeHouse = nullptr;
    // Has no default here, so any constructor must set it.
    int m_civiliansToRescue;
    int m_rescued = 0;
    bool m_waiting = true;
    int m_spawned = 0;
    CWorldEntity* m_hideOut = nullptr;
    IMissionHideout* m_missionHideout = nullptr;
    Ogre::Entity* m_inactiveArrow = nullptr;
    Ogre::Entity* m_activeArrow = nullptr;
    // Starts well above zero, so the surroundings do not read as free of zombies before a real
    // count is stored.
    int m_zombiesNear = 999;
    int m_objectiveId = 0;
    int m_displayTime = 10;
    int m_passengersExpected = 0; // the extra of message 8, alive with the trigger
};

class CTriggerSafeHouseStateGlobal : public IBaseState<CTriggerSafeHouse>
{
public:
    void Execute(CTriggerSafeHouse* t, float dt) override;
};
class CTriggerVehicleInAreaInfo : public IBaseState<CTriggerSafeHouse>
{
public:
    CTriggerVehicleInAreaInfo() : IBaseState(0) {}
    void Enter(CTriggerSafeHouse*) override { m_info.Enter(); }
    void Execute(CTriggerSafeHouse* t, float dt) override;

private:
    InfoState m_info;
};

class CTriggerSafeHouse : public CTrigger, public IMissionSafeHouse
{
public:
    static constexpr int kEntityType = 20;

    CTriggerSafeHouse(double x, double z, const Ogre::Quaternion& orientation);
    ~CTriggerSafeHouse() override;

    void Update(float dt) override;
    bool HandleMessage(const Telegram& msg) override;
    void OnVehicleNear(CWorldEntity* car) override;
    void Hide() override;
    void Show() override;

    CTriggerStateMachine<CTriggerSafeHouse>* GetStateMachine() const { return m_stateMachine.get(); }
    // Hands out the list itself, so a caller's changes alter the links directly.
    std::list<int>& GetRescueTriggerIds() { return m_rescueTriggerIds; }
    void SetGatheringPoint(double x, double z) { m_gatheringPoint = Vector2D(x, z); }
    const Vector2D& GetGatheringPoint() const { return m_gatheringPoint; }
    bool IsCarInside() const override { return m_carInside; }
    int GetEntityId() const override { return GetID(); }
    // Appends without looking for the id first; linking the same rescue point twice lists it
    // twice.
    void LinkRescueTrigger(int rescueTriggerId) override { m_rescueTriggerIds.push_back(rescueTriggerId); }

private:
    std::unique_ptr<CTriggerStateMachine<CTriggerSafeHouse>> m_stateMachine;
    double m_cooldown = 0;
    std::list<int> m_rescueTriggerIds;
    Vector2D m_gatheringPoint;
    Ogre::Entity* m_inactiveMarker = nullptr;
    Ogre::Entity* m_activeMarker = nullptr;
    bool m_carInside = false;
};

// The car's squared ground distance to a trigger (infinite without a car).
double CarDistanceSq(const CWorldEntity& trigger);
