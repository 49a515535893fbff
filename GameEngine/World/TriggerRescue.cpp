/*
 * Runs the ferrying of survivors from rescue points to a safe house, and the HUD hints at both. A
 * car that stays in a rescue point is held; the point then sends itself delayed spawn messages,
 * tells the car how many passengers to expect and activates the safe house. A stop there sends the
 * unload messages and activates the linked rescue points again, so both ends take turns. m_spawned
 * counts survivors sent out, and m_rescued counts MSG_GET_OUT messages; the first limits the next
 * batch, the second ends the job. Hint states run on a state machine beside this and can be
 * deleted by their own Execute.
 */
#include "GameEngine/World/TriggerRescue.h"

#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/World/Civilian.h"
#include "GameEngine/World/WorldObjects.h"
#include "Platform/Physics/RigidBody.h"

#include <Ogre.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace
{
// Kept squared, to be compared with CarDistanceSq without a root.
constexpr double kInfoRange2 = 490000.0; // 700 units

void StartArrow(Ogre::Entity* e)
{
    // Ogre throws when asked for an animation the mesh lacks, so its presence is tested first.
    if (e->hasAnimationState("arrow"))
    {
        Ogre::AnimationState* a = e->getAnimationState("arrow");
        a->setEnabled(true);
        // Looping is set before the random start time: Ogre wraps a time past the end of a looping
        // animation but clamps it otherwise.
        a->setLoop(true);
        a->setTimePosition(float(rand() % 101));
    }
}

void AdvanceArrow(Ogre::Entity* e, float dt)
{
    if (e && e->hasAnimationState("arrow"))
        e->getAnimationState("arrow")->addTime(dt);
}

// Hide and Show of both classes: the actor sleeps or wakes, the node shows
// the inactive or the active mesh.
void SwapMesh(CWorldEntity& t, Ogre::Entity* shown, bool awake)
{
    if (auto* body = dynamic_cast<VX::Physics::Body*>(t.GetPhysicsBody()))
    {
        if (awake)
            body->WakeUp(0.4f);
        else
            body->PutToSleep();
    }
    if (Ogre::SceneNode* n = t.GetSceneNode())
    {
        // Detaching does not destroy the other mesh; the trigger keeps its pointer and swaps it
        // back in later.
        n->detachAllObjects();
        n->attachObject(shown);
    }
    // Keeps m_meshEntity equal to the mesh on show. AdvanceArrow animates that one, and the
    // destructors use it to tell which of the two is left for them to destroy.
    t.SetMeshEntity(shown);
}

void InfoScreen(int message)
{
    WorldObjects& w = GetWorldObjects();
    if (w.showInfoScreen)
        w.showInfoScreen(message, 0, 3.0f, true);
}

void SetHeld(CWorldEntity& car)
{
    WorldObjects& w = GetWorldObjects();
    if (w.setCarHeld)
        w.setCarHeld(car, true);
    else if (auto* v = dynamic_cast<CVehicle*>(&car))
        v->SetHeld(true);
}

} // namespace

// Without a player car the distance is the largest double, so the range tests simply read "too
// far" and need no null check.
double CarDistanceSq(const CWorldEntity& trigger)
{
    CWorldEntity* car = GetWorldObjects().playerCar;
    if (!car)
        return std::numeric_limits<double>::max();
    return (car->GetPosition2D() - trigger.GetPosition2D()).LengthSq();
}

// ---------------------------------------------------------------- info states

void InfoState::Enter()
{
    // About eleven and a half days ahead, so Execute practically never reports the end; the hint
    // goes when its state is replaced or removed. Set before the early return, so it holds whether
    // or not the hint is shown.
    endTime = VX::NowSeconds() + 999999.0;
    WorldObjects& w = GetWorldObjects();
    // With no callback the value is -1, which matches none of the four messages that are left on
    // screen, and the stop hint is shown.
    const int current = w.currentInfoMessage ? w.currentInfoMessage() : -1;
    if (current == 4 || current == 5 || current == 6 || current == 13)
        return;
    if (w.showStopCarInfo)
        w.showStopCarInfo(6.0f);
}

bool InfoState::Execute() const
{
    return VX::NowSeconds() > endTime;
}

// Chooses the hint on each update while the car is within 700 units and survivors are still to be
// sent out.
void CTriggerRescueStateGlobal::Execute(CTriggerRescue* t, float)
{
    if (CarDistanceSq(*t) >= kInfoRange2)
        return;
    // Counts those sent out, not those rescued: survivors already on their way need no further
    // stop here.
    const bool remain = t->GetCiviliansToRescue() - t->GetSpawned() > 0;
    if (!remain)
        return;
    auto* sm = t->GetStateMachine();
    if (t->GetZombiesNear() != 0)
    {
        // The test keeps a running hint from being replaced by a new copy of itself on each
        // update, which would enter it again and again.
        if (!sm->IsInState(0))
            sm->Replace(new CTriggerRescueZombiesInAreaInfo());
    }
    else if (!sm->IsInState(1))
        sm->Replace(new CTriggerRescueNoZombiesInAreaInfo());
}

void CTriggerRescueZombiesInAreaInfo::Execute(CTriggerRescue* t, float)
{
    WorldObjects& w = GetWorldObjects();
    if (w.showZombieCounter)
        w.showZombieCounter(t->GetZombiesNear());
    // At exactly 700 units nothing changes: the global state does not start a hint there and this
    // one does not end.
    if (CarDistanceSq(*t) > kInfoRange2)
        t->GetStateMachine()->RemoveCurrent(); // deletes this state: nothing after it
}

void CTriggerRescueZombiesInAreaInfo::Exit(CTriggerRescue*)
{
    if (GetWorldObjects().hideZombieCounter)
        GetWorldObjects().hideZombieCounter();
}

void CTriggerRescueNoZombiesInAreaInfo::Execute(CTriggerRescue* t, float)
{
    // There is no distance test here, so this hint outlasts the car's leaving unless another state
    // replaces it. The removal has to be the last thing done.
    if (m_info.Execute())
        t->GetStateMachine()->RemoveCurrent();
}

// ---------------------------------------------------------------- rescue point

CTriggerRescue::CTriggerRescue(int civiliansToRescue, double x, double z) : m_civiliansToRescue(civiliansToRescue)
{
    Ogre::SceneManager* sm = Scene();
    const std::string id = std::to_string(GetID());
    // Both arrows are created up front under names made unique by the id, but only the active one
    // is attached. Hide and Show swap them without creating anything.
    m_inactiveArrow = sm->createEntity("TriggerRescueInactive_" + id, "Meshes/Misc/marker_arrow_inactive.mesh");
    m_activeArrow = sm->createEntity("TriggerRescueActive_" + id, "Meshes/Misc/marker_arrow_active.mesh");
    CreateNode(m_activeArrow->getName(), x, z);
    m_node->attachObject(m_activeArrow);
    SetMeshEntity(m_activeArrow);
    ShowTriggerIcon(true, HUD_ICON_RESCUE, *this);
    SetEntityType(kEntityType);
    StartArrow(m_inactiveArrow);
    StartArrow(m_activeArrow);
    m_stateMachine = std::make_unique<CTriggerStateMachine<CTriggerRescue>>(this);
    m_stateMachine->SetGlobalState(new CTriggerRescueStateGlobal());
    m_stateMachine->GetGlobalState()->Enter(this);
}

CTriggerRescue::~CTriggerRescue()
{
    ShowTriggerIcon(false, HUD_ICON_RESCUE, *this);
    // The states work on this trigger, so they go while its arrows and node still exist.
    m_stateMachine.reset();
    // The base destroys the arrow it shows; the other one goes here.
    Ogre::Entity* other = m_meshEntity == m_activeArrow ? m_inactiveArrow : m_activeArrow;
    if (m_node)
        m_node->detachAllObjects();
    other->_getManager()->destroyEntity(other);
}

void CTriggerRescue::SetSafeHouse(CTriggerSafeHouse* house)
{
    m_safeHouse = house;
    // Two handles to the same house: the pointer gives the gathering point, the id addresses
    // telegrams. Clearing the house sets both, the id to -1.
    m_safeHouseId = house ? house->GetID() : -1;
}

void CTriggerRescue::SetSafeHouse(int, IMissionSafeHouse* safeHouse)
{
    SetSafeHouse(dynamic_cast<CTriggerSafeHouse*>(safeHouse));
}

void CTriggerRescue::SetHideout(IMissionHideout* hideout)
{
    m_missionHideout = hideout;
    // The hideout's health and id are reached through its world entity side. An object without one
    // leaves this null, and the hideout checks are skipped.
    m_hideOut = dynamic_cast<CWorldEntity*>(hideout);
}

void CTriggerRescue::AddShapes(const MissionShapes& shapes)
{
    AddMissionShapes(*this, shapes);
}

void CTriggerRescue::Hide()
{
    // Unlike the base version, the node stays visible and shows the inactive arrow.
    SwapMesh(*this, m_inactiveArrow, false);
    m_active = false;
}

void CTriggerRescue::Show()
{
    SwapMesh(*this, m_activeArrow, true);
    m_active = true;
}

bool CTriggerRescue::Finished() const
{
    // The job also ends when the hideout's health runs out, however many survivors are missing.
    return m_rescued >= m_civiliansToRescue || (m_hideOut && m_hideOut->GetHealth() <= 0);
}

bool CTriggerRescue::AllSentOut() const { return m_spawned >= m_civiliansToRescue; }

void CTriggerRescue::Update(float dt)
{
    // Stays true once reached, so this branch runs on each later update; removing the state and
    // detaching are simply repeated.
    if (Finished())
    {
        // Its info goes with it: a zombie counter left on the HUD would
        // never be refreshed nor hidden again.
        m_stateMachine->RemoveCurrent();
        m_node->detachAllObjects();
        return;
    }
    // Runs before the count below, so the hints work with the number of zombies from the previous
    // update.
    m_stateMachine->Update(dt);
    AdvanceArrow(m_meshEntity, dt);
    if (m_waiting)
        CountZombies();
}

void CTriggerRescue::CountZombies()
{
    WorldObjects& w = GetWorldObjects();
    m_zombiesNear = 0;
    if (w.cellSpace)
    {
        const Vector2D cell = GetCellPosition();
        const Vector2D here = GetPosition2D();
        for (CWorldEntity* e : w.cellSpace->FindNeighbours(2, cell.x, cell.y, kZombieRadius))
        {
            // The cell search may return other entities; only type 4 strictly inside kZombieRadius
            // counts.
            if (e->GetEntityType() != 4 || (e->GetPosition2D() - here).Length() >= kZombieRadius)
                continue;
            ++m_zombiesNear;
            if (w.refreshZombieMarker)
                w.refreshZombieMarker(*e);
        }
    }
    // Swaps only when the state changes. While zombies are near, m_active is clear, and that alone
    // keeps OnVehicleNear from starting a rescue.
    if (m_zombiesNear != 0 && m_active)
        Hide();
    else if (m_zombiesNear == 0 && !m_active)
        Show();
}

void CTriggerRescue::OnVehicleNear(CWorldEntity* car)
{
    // Once the last survivor has come out there is nobody to wait for: the
    // car is never held here for a rescue that brings no one.
    if (m_rescued >= m_civiliansToRescue || AllSentOut())
    {
        m_node->detachAllObjects();
        return;
    }
    const int free = FreeSeats(*car);
    const double now = VX::NowSeconds();
    // While the car is near but outside the volume, m_cooldown is pushed ahead again and again. A
    // car that enters at 12 seconds therefore cannot start a rescue before 12 plus kCooldown, and
    // has to stay inside until then.
    if (m_active && free != 0 && now > m_cooldown && car->GetEntityType() == 1)
    {
        // Standing in it, not passing through.
        if (CarInsideFor(kCooldown) && car->GetHealth() > 0)
            StartRescue(*car, free);
        else if (!m_vehicleInside)
            m_cooldown = now + kCooldown;
    }
    else if (!m_vehicleInside)
        m_cooldown = now + kCooldown;
}

std::string CTriggerRescue::DialogueMaterial() const
{
    // The objective's own picture, else the first one's; with neither loaded
    // no picture is shown (the HUD cannot show a material that is not there).
    const std::string name =
        "HUD/dialogue_" + std::to_string(GetWorldObjects().missionNumber) + "_" + std::to_string(m_objectiveId);
    Ogre::MaterialManager* materials = Ogre::MaterialManager::getSingletonPtr();
    for (const std::string& candidate : {name, std::string("HUD/dialogue_1_1")})
        if (materials && materials->resourceExists(candidate))
            return candidate;
    // Reached only when both names are missing; the log gives the objective's own one.
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logWarning("No dialogue picture " + name + " for the rescue");
    return std::string();
}

void CTriggerRescue::StartRescue(CWorldEntity& car, int freeSeats)
{
    WorldObjects& w = GetWorldObjects();
    CMessageDispatcher& d = GetMessageDispatcher();
    InfoScreen(3);
    SetHeld(car);
    // Clears m_active, so the next offer of the same car cannot start a second rescue.
    Hide();
    // Those already sent out may still be on their way to the safe house.
    const int n = std::clamp(m_civiliansToRescue - m_spawned, 0, std::max(freeSeats, 0));
    for (int i = 0; i < n; ++i)
    {
        // Messages to itself, one kSpawnInterval apart and the first without delay, so the
        // survivors come out one after another.
        d.SendTelegram(GetID(), GetID(), MSG_RESCUE_SPAWN_TICK, nullptr, kSpawnInterval * i);
        // Counted when the message is sent, not when the survivor appears, so AllSentOut below is
        // already right for this batch.
        ++m_spawned;
    }
    m_passengersExpected = n;
    // The telegram carries a pointer, so the number lives in a member and stays valid after this
    // method returns.
    d.SendTelegram(GetID(), car.GetID(), MSG_PASSENGERS_EXPECTED, &m_passengersExpected);
    d.SendTelegram(GetID(), m_safeHouseId, MSG_ACTIVATE_TRIGGER);
    // Stops CountZombies, which would otherwise show the active arrow again as soon as no zombie
    // is near. MSG_ACTIVATE_TRIGGER sets it back.
    m_waiting = false;
    if (w.setCustomInfoScreen)
        w.setCustomInfoScreen("", 10.0f);
    // Last batch: the dialogue picture replaces the info set just before, the hideout learns that
    // its survivors are leaving, and the arrow goes for good.
    if (AllSentOut())
    {
        if (w.setCustomInfoScreen)
            w.setCustomInfoScreen(DialogueMaterial(), float(m_displayTime));
        if (m_hideOut)
            d.SendTelegram(GetID(), m_hideOut->GetID(), MSG_SURVIVORS_LEAVING);
        m_node->detachAllObjects();
    }
}

// Returns false for handled messages too, so the result tells the sender nothing.
bool CTriggerRescue::HandleMessage(const Telegram& msg)
{
    switch (msg.msg)
    {
    case MSG_RESCUE_SPAWN_TICK:
    {
        // Without a safe house the survivors head for the origin.
        const Vector2D dest = m_safeHouse ? m_safeHouse->GetGatheringPoint() : Vector2D(0, 0);
        WorldObjects& w = GetWorldObjects();
        if (w.spawnCivilian)
            w.spawnCivilian(*this, 0, 0, dest.x, dest.y);
        else
        {
            // Used only without the spawn callback. The third argument varies from 200 to 210.
            auto* c = new CBaseCivilian(m_spawnPoint.x, m_spawnPoint.y, 200 + rand() % 11);
            c->SetDestination(dest.x, dest.y);
            c->SetRescueTriggerId(GetID());
        }
        break;
    }
    case MSG_ACTIVATE_TRIGGER:
        // An emptied hideout has no one left to wait: its arrow stays off.
        if (AllSentOut())
            break;
        // Zombie counting resumes with this, so the next update may hide the arrow again if some
        // are near.
        m_waiting = true;
        Show();
        break;
    case MSG_GET_OUT:
        ++m_rescued;
        break;
    default:
        break;
    }
    return false;
}

// ---------------------------------------------------------------- safe house

CTriggerSafeHouse::CTriggerSafeHouse(double x, double z, const Ogre::Quaternion& orientation)
{
    Ogre::SceneManager* sm = Scene();
    const std::string id = std::to_string(GetID());
    m_inactiveMarker = sm->createEntity("TriggerSafeHouseInactive_" + id, "Meshes/Misc/marker_base_inactive.mesh");
    m_activeMarker = sm->createEntity("TriggerSafeHouseActive_" + id, "Meshes/Misc/marker_base_active.mesh");
    CreateNode(m_activeMarker->getName(), x, z);
    // Set after CreateNode, which makes the node with identity orientation.
    m_node->setOrientation(orientation);
    // Starts with the inactive marker and m_active clear, unlike a rescue point: nothing can be
    // unloaded until a rescue sends MSG_ACTIVATE_TRIGGER.
    m_node->attachObject(m_inactiveMarker);
    SetMeshEntity(m_inactiveMarker);
    m_active = false;
    ShowTriggerIcon(true, HUD_ICON_SAFE_HOUSE, *this);
    SetEntityType(kEntityType);
    StartArrow(m_inactiveMarker);
    StartArrow(m_activeMarker);
    m_stateMachine = std::make_unique<CTriggerStateMachine<CTriggerSafeHouse>>(this);
    m_stateMachine->SetGlobalState(new CTriggerSafeHouseStateGlobal());
    m_stateMachine->GetGlobalState()->Enter(this);
}

CTriggerSafeHouse::~CTriggerSafeHouse()
{
    ShowTriggerIcon(false, HUD_ICON_SAFE_HOUSE, *this);
    m_stateMachine.reset();
    // The base class takes care of the marker on show, so only the other one is destroyed here.
    Ogre::Entity* other = m_meshEntity == m_activeMarker ? m_inactiveMarker : m_activeMarker;
    if (m_node)
        m_node->detachAllObjects();
    other->_getManager()->destroyEntity(other);
}

void CTriggerSafeHouse::Hide()
{
    SwapMesh(*this, m_inactiveMarker, false);
    m_active = false;
}

void CTriggerSafeHouse::Show()
{
    SwapMesh(*this, m_activeMarker, true);
    m_active = true;
}

void CTriggerSafeHouse::Update(float dt)
{
    m_stateMachine->Update(dt);
    AdvanceArrow(m_meshEntity, dt);
}

bool CTriggerSafeHouse::HandleMessage(const Telegram& msg)
{
    if (msg.msg == MSG_ACTIVATE_TRIGGER)
    {
        Show();
        // Drops a hint left from an earlier visit; otherwise the global state would find it still
        // running and not start a fresh one.
        m_stateMachine->RemoveCurrent();
    }
    return false;
}

void CTriggerSafeHouse::OnVehicleNear(CWorldEntity* car)
{
    WorldObjects& w = GetWorldObjects();
    m_carInside = m_vehicleInside;
    const double now = VX::NowSeconds();
    // Without the callback the survivors count as alive, and the normal unloading applies.
    const bool allDead = w.missionAllDeadHandled && w.missionAllDeadHandled();
    if (m_active && now > m_cooldown && !allDead && car->GetEntityType() == 1)
    {
        if (CarInsideFor(CTriggerRescue::kCooldown))
        {
            InfoScreen(3);
            SetHeld(*car);
            // Makes the house inactive before any telegram goes out, so one activation gives one
            // unloading.
            Hide();
            CMessageDispatcher& d = GetMessageDispatcher();
            // Each linked rescue point starts waiting again, except those that have already sent
            // everyone out; they ignore the message.
            for (int id : m_rescueTriggerIds)
                d.SendTelegram(GetID(), id, MSG_ACTIVATE_TRIGGER);
            // Two receivers for one message: the car and the mission, each addressed by its id.
            d.SendTelegram(GetID(), car->GetID(), MSG_UNLOAD_PASSENGERS);
            d.SendTelegram(GetID(), w.missionId, MSG_UNLOAD_PASSENGERS);
        }
        else
            m_cooldown = now + CTriggerRescue::kCooldown;
    }
    else if (!m_carInside)
        m_cooldown = now + CTriggerRescue::kCooldown;
    // Separate from the unloading: once the mission has handled the death of all survivors, merely
    // being inside the volume completes the objectives, with no waiting time and even if the house
    // is inactive.
    if (allDead && !(w.missionObjectivesComplete && w.missionObjectivesComplete()) && car->GetEntityType() == 1
        && m_carInside && w.setMissionObjectivesComplete)
        w.setMissionObjectivesComplete();
}

void CTriggerSafeHouseStateGlobal::Execute(CTriggerSafeHouse* t, float)
{
    // Only an active house gives a hint, and the state test keeps it from being started afresh on
    // each update.
    if (CarDistanceSq(*t) < kInfoRange2 && t->IsActive() && !t->GetStateMachine()->IsInState(0))
        t->GetStateMachine()->Replace(new CTriggerVehicleInAreaInfo());
}

void CTriggerVehicleInAreaInfo::Execute(CTriggerSafeHouse* t, float)
{
    // Removing the state deletes it together with m_info, so nothing may follow.
    if (m_info.Execute())
        t->GetStateMachine()->RemoveCurrent();
}
