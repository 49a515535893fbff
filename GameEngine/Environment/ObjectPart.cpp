/*
 * Takes a piece of debris from a loaded but invisible state to a moving body and on to removal.
 * The constructor only loads the two meshes; Activate then builds the node, the body and the
 * cell-space entry and gives the first push. After that, Update moves the node with the body and
 * ages the part until it is handed to the entity manager for clean-up. A null m_node marks a part
 * that has not been activated, and Update skips it.
 */
#include "GameEngine/Environment/ObjectPart.h"

#include "GameEngine/Effects/EffectsManager.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Physics/PhysicsBodyLoader.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/World/WorldObjects.h"
#include "Platform/Physics/RigidBody.h"

#include <Ogre.h>

CObjectPart::CObjectPart(const std::string& meshFile, const std::string& collisionMeshFile, int, bool persistent)
    : m_collisionMeshName(collisionMeshFile), m_meshName(meshFile)
{
    // Both buffers are write-only but shadowed in system memory (the two trues), so the mesh data
    // can still be read back.
    Ogre::MeshManager::getSingleton().load(meshFile, Ogre::RGN_DEFAULT, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
                                           Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
    PrecacheColMesh(collisionMeshFile);
    SetEntityType(kEntityType);
    SetAlive(persistent);
}

// The world entity destroys the part's own node; a child node would only be
// orphaned by that and stay in the scene manager for the rest of the run.
// Its trail goes back to the effects pool, detached.
CObjectPart::~CObjectPart()
{
    // Null unless CreateCenterNode has run, which Activate does only for burning parts.
    if (!m_centerNode)
        return;
    m_centerNode->detachAllObjects();
    m_centerNode->getCreator()->destroySceneNode(m_centerNode);
    m_centerNode = nullptr;
}

void CObjectPart::PrecacheColMesh(const std::string& name)
{
    // A null loader counts as a failed load, so bodyLoader has to be set before the first part is
    // constructed.
    BodyLoader* loader = GetWorldObjects().bodyLoader;
    if (!loader || !loader->LoadCollisionMesh(name))
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Precaching of  " + name + " failed.",
                    "CObjectPart::PrecacheColMesh");
}

void CObjectPart::Activate(const Ogre::Vector3& impulse, const Ogre::Vector3& position, const Ogre::Vector3& scale,
                           bool burning, const Ogre::Quaternion& orientation)
{
    WorldObjects& w = GetWorldObjects();
    CreateMeshNode(w.sceneManager, "CObjectPart_" + std::to_string(GetID()), m_meshName, position, orientation, scale);
    // Hidden until the body exists: CreateCollisionBody can throw, and the mesh must not show
    // without one.
    m_node->setVisible(false, true);
    CreateCollisionBody();
    if (w.cellSpace)
        w.cellSpace->AddEntity(this, false);
    m_node->setVisible(true, true);
    // Has to follow CreateCollisionBody, because Push does nothing while there is no body.
    Push(impulse);
    SetAlive(false);
    if (burning)
        GetEffectsManager().SpawnEffect(7, CreateCenterNode(), Ogre::Vector3::ZERO, 0, 0);
}

void CObjectPart::Push(const Ogre::Vector3& impulse)
{
    // The cast gives null for a missing body as well as for another body type, so pushing a
    // dormant part has no effect.
    if (auto* body = dynamic_cast<VX::Physics::Body*>(m_body))
        body->AddForceAtPos(impulse, GetPosition(), VX::Physics::FM_Impulse, true);
}

void CObjectPart::CreateCollisionBody()
{
    WorldObjects& w = GetWorldObjects();
    VX::Physics::RigidBody* body = nullptr;
    if (w.bodyLoader && w.physicsScene)
        body = w.bodyLoader->CreateBody({m_collisionMeshName}, w.physicsScene, w.bodyLoader,
                                        BodyLoader::KeyOf(m_meshName), m_meshEntity, kDebrisGroup);
    if (!body)
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND,
                    "Loading of debris " + m_collisionMeshName + " physics model failed",
                    "CObjectPart::CreateCollisionBody");
    SetPhysicsBody(body);
    body->SetOwner(this);
    if (auto* b = dynamic_cast<VX::Physics::Body*>(body))
        b->WakeUp(5.0f);
}

Ogre::SceneNode* CObjectPart::CreateCenterNode()
{
    if (!m_centerNode && m_node && m_meshEntity)
    {
        // The middle of the mesh's own box, in node space: corners (0,0,0) and (2,4,2) give
        // (1,2,1), so a fire sits inside the mesh even if its origin is at a corner.
        const Ogre::AxisAlignedBox& box = m_meshEntity->getBoundingBox();
        m_centerNode = m_node->createChildSceneNode((box.getMinimum() + box.getMaximum()) / 2,
                                                    Ogre::Quaternion::IDENTITY);
    }
    return m_centerNode;
}

void CObjectPart::Update(float dt)
{
    if (!m_node || m_queued)
        return;
    if (m_body)
        SyncNodeToBody();
    // Age is a share of the lifetime, not seconds: a 0.05 s frame adds 0.015, and 1 is the end.
    m_age += dt * 0.3f;
    WorldObjects& w = GetWorldObjects();
    // Without a cameraSees callback the part counts as seen, and age alone ends it.
    const bool seen = !w.cameraSees || w.cameraSees(GetPosition(), 50.0f);
    if (m_age >= 1.0f || !seen)
    {
        GetEntityManager().MarkForCleanUp(GetID());
        // Keeps later updates from marking the same part again.
        m_queued = true;
    }
}

bool CObjectPart::HandleMessage(const Telegram& msg)
{
    // Message 11 must carry a DamageInfo, since the pointer is cast unchecked; other messages are
    // accepted and ignored.
    if (msg.msg == 11 && msg.extraInfo)
        Push(static_cast<const DamageInfo*>(msg.extraInfo)->forceDirection);
    return true;
}
