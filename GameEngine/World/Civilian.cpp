/*
 * Takes a civilian through three states: running to the car, riding in it unseen, and walking from
 * it to a destination. Update drives the state machine and the walk animation, while HandleMessage
 * switches states on the boarded and get-out telegrams. The two walking states switch a steering
 * behaviour on in Enter and call the base class's Update to move; the riding state copies the
 * car's position instead. The walk to the destination ends with points, telegrams to the car and
 * the rescue trigger, and a mark for clean-up.
 */
#include "GameEngine/World/Civilian.h"

#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/World/SteeringBehavior.h"
#include "GameEngine/World/WorldObjects.h"

#include <Ogre.h>

#include <cstdlib>
#include <limits>

const char* const SurvivorMaterials[3] = {"Survivors/survivor_normal_male_blue", "Survivors/survivor_normal_male_red",
                                          "Survivors/survivor_normal_male_black"};

namespace
{
// Asks the installed hook first, then the car's own exit query, and settles for the car's position
// when the entity is no CVehicle. The y of the 2D exit becomes the world's z.
Ogre::Vector3 NearestExit(CWorldEntity& car, const Vector2D& to)
{
    WorldObjects& w = GetWorldObjects();
    if (w.nearestPassengerExit)
        return w.nearestPassengerExit(car, to.x, to.y);
    if (auto* v = dynamic_cast<CVehicle*>(&car))
    {
        const Vector2D exit = v->GetNearestPassengerExit(to.x, to.y);
        return Ogre::Vector3(float(exit.x), 0.0f, float(exit.y));
    }
    return car.GetPosition();
}
} // namespace

CBaseCivilian::CBaseCivilian(double x, double z, double maxSpeed)
    : CMovingEntity(maxSpeed, Vector2D(0, 0), 3.0, 7.0)
{
    SetSteering(std::make_unique<CSteeringBehavior>(this));
    WorldObjects& w = GetWorldObjects();
    if (!w.sceneManager)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "Civilians need the game world's scene manager",
                    "CBaseCivilian");
    // Ogre throws on a second entity or node of the same name in one scene manager, so the entity
    // id is part of the name.
    const std::string name = "Civilian_" + std::to_string(GetID());
    Ogre::Entity* e = w.sceneManager->createEntity(name, "Meshes/Survivors/survivor_normal_male.mesh");
    SetMeshEntity(e);
    Ogre::SceneNode* node = w.sceneManager->getRootSceneNode()->createChildSceneNode(name);
    node->attachObject(e);
    SetSceneNode(node);
    node->setOrientation(Ogre::Quaternion::IDENTITY);
    node->setPosition(float(x), 0, float(z));
    if (w.cellSpace)
        w.cellSpace->AddEntity(this, false);
    SetEntityType(kEntityType);
    m_stateMachine = std::make_unique<CStateMachine<CBaseCivilian>>(this);
    m_stateMachine->SetCurrentState(new CGetInToVehicle());
    m_stateMachine->SetGlobalState(new CCivilianStateGlobal());
    m_stateMachine->GetGlobalState()->Enter(this);
    if (e->hasAnimationState("walk"))
    {
        m_walk = e->getAnimationState("walk");
        m_walk->setEnabled(true);
        m_walk->setLoop(true);
        // A random start keeps a group from walking in step. Looping is set first because Ogre
        // wraps a time past the clip's end only for a looping state and clamps it otherwise.
        m_walk->setTimePosition(float(rand() % 101));
    }
    e->setMaterialName(SurvivorMaterials[rand() % 3]);
}

CBaseCivilian::~CBaseCivilian() = default;

CSteeringBehavior* CBaseCivilian::GetSteeringBehavior() const
{
    // The unchecked cast relies on the constructor having installed a CSteeringBehavior; steering
    // of another type would break it.
    return static_cast<CSteeringBehavior*>(GetSteering());
}

CWorldEntity* CBaseCivilian::GetCar() const
{
    return GetWorldObjects().playerCar;
}

void CBaseCivilian::Update(float dt)
{
    m_stateMachine->Update(dt);
    if (m_walk)
        m_walk->addTime(dt);
}

// Either telegram replaces the current state, whichever it is. Other messages change nothing but
// are reported as handled too.
bool CBaseCivilian::HandleMessage(const Telegram& msg)
{
    if (msg.msg == MSG_CIVILIAN_BOARDED)
        m_stateMachine->SetCurrentState(new CInVehicle());
    else if (msg.msg == MSG_GET_OUT)
        m_stateMachine->SetCurrentState(new CGoToSafeHouse());
    return true;
}

// ---------------------------------------------------------------- states

void CInVehicle::Enter(CBaseCivilian* c)
{
    // Boarding awards kPoints and the arrival awards it again, so a full rescue passes 100 + 100 =
    // 200 to AwardPoints.
    AwardPoints(CBaseCivilian::kPoints);
    PlaySound("Pickup/money", 0, false, 100);
    if (c->GetSceneNode())
        c->GetSceneNode()->setVisible(false, true);
}

void CInVehicle::Execute(CBaseCivilian* c, float)
{
    c->SetStoredCellPosition(c->GetCellPosition());
    if (CWorldEntity* car = c->GetCar())
    {
        Ogre::Vector3 p = car->GetPosition();
        // Only the height is replaced, so the hidden civilian's ground-plane position keeps
        // following the car.
        p.y = -1000.0f;
        c->SetPosition(p);
    }
}

void CInVehicle::Exit(CBaseCivilian* c)
{
    if (c->GetSceneNode())
        c->GetSceneNode()->setVisible(true, true);
}

void CGetInToVehicle::Enter(CBaseCivilian* c)
{
    CWorldEntity* car = c->GetCar();
    // Runs straight at where the car is (no look-ahead), on the steering's
    // weighted running force.
    CSteeringBehavior* steering = c->GetSteeringBehavior();
    // The cast gives null both for a missing car and for one that is no CMovingEntity, so the
    // steering's target can be null here.
    steering->SetTargetEntity1(dynamic_cast<CMovingEntity*>(car));
    steering->SwitchOn(STEER_PURSUIT);
    if (car)
    {
        const Vector2D p = car->GetPosition2D();
        c->TurnTowards(p.x, p.y);
    }
}

void CGetInToVehicle::Execute(CBaseCivilian* c, float dt)
{
    // The qualified call is essential: c->Update would run CBaseCivilian::Update, whose state
    // machine would lead back here without end.
    c->CMovingEntity::Update(dt);
}

void CGetInToVehicle::Exit(CBaseCivilian* c)
{
    c->GetSteeringBehavior()->SwitchOff(STEER_PURSUIT);
}

void CGoToSafeHouse::Enter(CBaseCivilian* c)
{
    if (c->GetSceneNode())
        c->GetSceneNode()->setVisible(true, true);
    const Vector2D& d = c->GetDestination();
    if (CWorldEntity* car = c->GetCar())
    {
        // The exit is picked by its nearness to the destination, not to the civilian, whose own
        // position was far below the car until now.
        Ogre::Vector3 exit = NearestExit(*car, d);
        exit.y = 0;
        c->SetPosition(exit);
    }
    c->TurnTowards(d.x, d.y);
    CSteeringBehavior* steering = c->GetSteeringBehavior();
    steering->SetTargetPoint(d);
    steering->SetDeceleration(2);
    steering->SwitchOn(STEER_ARRIVE);
    PlaySound("Ui/getOutTheCar", 0, false, 100);
}

void CGoToSafeHouse::Execute(CBaseCivilian* c, float dt)
{
    if (c->IsDelivered())
        return;
    c->CMovingEntity::Update(dt);
    // Exactly 100 units away still counts as walking: from (360, 480) to a destination of (300,
    // 400) the offset is (60, 80), length 100, so the method returns.
    if ((c->GetPosition2D() - c->GetDestination()).Length() >= CBaseCivilian::kArrivalDistance)
        return;
    // Arrived: this state is deleted with the civilian at the clean-up.
    c->SetDelivered();
    // The mark only schedules the deletion, so c can still be used for the telegrams below.
    GetEntityManager().MarkForCleanUp(c->GetID());
    const int carId = c->GetCar() ? c->GetCar()->GetID() : -1;
    GetMessageDispatcher().SendTelegram(c->GetID(), carId, MSG_GET_OUT);
    GetMessageDispatcher().SendTelegram(c->GetID(), c->GetRescueTriggerId(), MSG_GET_OUT);
    AwardPoints(CBaseCivilian::kPoints);
    PlaySound("Pickup/money", 0, false, 100);
}
