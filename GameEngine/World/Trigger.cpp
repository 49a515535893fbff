/*
 * Gives a trigger its scene node, mesh and physics volume, and turns the volume's enter and leave
 * events into a flag and a time stamp. Derived classes read these through CarTakes and
 * CarInsideFor when the list code offers them the car. The node has to exist before a mesh or
 * shape is made, and the mesh before a box is fitted to it. The list functions at the end never
 * delete a trigger themselves: they queue its id with the entity manager and drop the pointer.
 */
#include "GameEngine/World/Trigger.h"

#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Mission/MissionWorld.h"
#include "GameEngine/World/WorldObjects.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"

#include <Ogre.h>

CTrigger::CTrigger() = default;

CTrigger::~CTrigger()
{
    // The volume reports to this object: it goes before the entity does.
    DestroyPhysicsBody();
}

// Throws instead of returning null, so callers chain on the result without a check.
Ogre::SceneManager* CTrigger::Scene() const
{
    Ogre::SceneManager* sm = GetWorldObjects().sceneManager;
    if (!sm)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "Triggers need the game world's scene manager", "CTrigger");
    return sm;
}

Ogre::SceneNode* CTrigger::CreateNode(const std::string& name, double x, double z)
{
    // Ogre refuses a second node of the same name, so the name passed in has to be unique.
    Ogre::SceneNode* node = Scene()->getRootSceneNode()->createChildSceneNode(
        name, Ogre::Vector3(float(x), kNodeHeight, float(z)), Ogre::Quaternion::IDENTITY);
    SetSceneNode(node);
    return node;
}

void CTrigger::AttachMesh(const std::string& mesh)
{
    Ogre::Entity* e = Scene()->createEntity(m_node->getName(), mesh);
    m_node->attachObject(e);
    SetMeshEntity(e);
}

bool CTrigger::CarInsideFor(double seconds) const
{
    // The stamp is minus infinity until the first enter event, so a flag set by SetVehicleInside
    // alone passes for any length of stay.
    return m_vehicleInside && VX::NowSeconds() >= m_enteredAt + seconds;
}

bool CTrigger::CarTakes(const CWorldEntity* car) const
{
    return m_active && car && car->GetEntityType() == 1 && m_vehicleInside;
}

void CTrigger::Hide()
{
    // Only drawing and m_active change. The volume keeps reporting, so a car still standing in it
    // when Show runs can take the pickup without entering again.
    if (m_node)
        m_node->setVisible(false, true);
    m_active = false;
}

void CTrigger::Show()
{
    if (m_node)
        m_node->setVisible(true, true);
    m_active = true;
}

void CTrigger::onTrigger(VX::Physics::Trigger*, VX::Physics::RigidBody* other, int event)
{
    if (!other || other->GetActorGroup() != kCarActorGroup)
        return;
    if (event == VX::Physics::TE_Enter)
    {
        m_vehicleInside = true;
        m_enteredAt = VX::NowSeconds();
    }
    else if (event == VX::Physics::TE_Leave)
        m_vehicleInside = false;
}

namespace
{
VX::Physics::Scene* PhysicsScene()
{
    VX::Physics::Scene* scene = GetWorldObjects().physicsScene;
    if (!scene)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "Trigger shapes need the game's physics scene", "CTrigger");
    return scene;
}

Ogre::Matrix4 NodePose(const Ogre::SceneNode* node)
{
    // World position and orientation with unit scale: scaling the node resizes the mesh but never
    // the volume.
    Ogre::Matrix4 pose;
    pose.makeTransform(node->_getDerivedPosition(), Ogre::Vector3::UNIT_SCALE, node->_getDerivedOrientation());
    return pose;
}
} // namespace

void CTrigger::CreateSphereShape(float radius)
{
    DestroyPhysicsBody();
    // Only the placeholder cube is scaled, so a radius of 250 gives 2.5; other meshes keep their
    // size.
    if (m_meshEntity && m_meshEntity->getMesh()->getName() == "cube.mesh")
        m_node->setScale(Ogre::Vector3(radius * 0.01f));
    auto* shape = new VX::Physics::Sphere(radius);
    shape->SetGroup(kTriggerGroup);
    VX::Physics::Trigger* t = PhysicsScene()->CreateTrigger(shape, NodePose(m_node), this);
    t->SetActorGroup(kTriggerGroup);
    SetPhysicsBody(t);
}

void CTrigger::CreateBoxShape(float sizeX, float sizeZ, bool solid)
{
    DestroyPhysicsBody();
    auto* shape = new VX::Physics::Box(sizeX, 100.0f, sizeZ);
    VX::Physics::RigidBody* body;
    if (solid)
    {
        // Solid boxes are plain scene geometry without a callback, so they never set
        // m_vehicleInside.
        shape->SetGroup(0);
        body = PhysicsScene()->CreateSceneGeometry(shape, NodePose(m_node), VX::Physics::RigidBodyDescription());
        body->SetActorGroup(0);
    }
    else
    {
        shape->SetGroup(kTriggerGroup);
        body = PhysicsScene()->CreateTrigger(shape, NodePose(m_node), this);
        body->SetActorGroup(kTriggerGroup);
    }
    SetPhysicsBody(body);
}

void CTrigger::FitBoxShapeToMesh()
{
    if (!m_meshEntity)
        return;
    Ogre::Vector3 size = m_meshEntity->getBoundingBox().getSize();
    CreateBoxShape(size.x, size.z, false);
}

void AddMissionShapes(CTrigger& trigger, const std::vector<MissionShape>& shapes, bool solid)
{
    for (const MissionShape& s : shapes)
    {
        // The shape's sizeY is its extent along world z. Each call replaces the volume made by the
        // one before.
        if (s.kind == MissionShape::kSphere)
            trigger.CreateSphereShape(float(s.radius));
        else
            trigger.CreateBoxShape(float(s.sizeX), float(s.sizeY), solid);
    }
}

// ---------------------------------------------------------------- the list

void UpdateTriggers(TriggerList& triggers, float dt)
{
    for (auto it = triggers.begin(); it != triggers.end();)
    {
        auto* t = dynamic_cast<CTrigger*>(*it);
        if (!t)
        {
            ++it;
            continue;
        }
        // Checked before Update, so a trigger marked since the last pass is not updated again.
        if (t->GetRemoveMe())
        {
            GetEntityManager().MarkForCleanUp(t->GetID());
            it = triggers.erase(it);
            continue;
        }
        t->Update(dt);
        ++it;
    }
}

void NotifyTriggersNearVehicle(TriggerList& triggers, CWorldEntity* car)
{
    if (!car)
        return;
    const Vector2D c = car->GetPosition2D();
    for (CWorldEntity* e : triggers)
    {
        auto* t = dynamic_cast<CTrigger*>(e);
        if (!t)
            continue;
        const Vector2D p = t->GetPosition2D();
        const double dx = p.x - c.x, dz = p.y - c.y;
        // Squared 200: an offset of 120 and 160 gives exactly 40000 and still counts.
        // OnVehicleNear must not erase from this list while it is being walked.
        if (dx * dx + dz * dz <= 40000.0)
            t->OnVehicleNear(car);
    }
}

void RemoveInactiveTriggers(TriggerList& triggers)
{
    for (auto it = triggers.begin(); it != triggers.end();)
    {
        // Tests the alive flag only; a trigger that merely has m_removeMe set is left to
        // UpdateTriggers.
        if (!(*it)->IsAlive())
        {
            GetEntityManager().MarkForCleanUp((*it)->GetID());
            it = triggers.erase(it);
        }
        else
            ++it;
    }
}

void ClearTriggerList(TriggerList& triggers)
{
    for (CWorldEntity* t : triggers)
        GetEntityManager().MarkForCleanUp(t->GetID());
    triggers.clear();
}
