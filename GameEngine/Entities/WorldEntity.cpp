#include "GameEngine/Entities/WorldEntity.h"

#include "GameEngine/Entities/CellSpace.h"
#include "Platform/Physics/RigidBody.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreUserObjectBindings.h>

namespace
{
// Keyed, so the scene loader's own user data on the same objects stays.
const char* const kBindingKey = "VX::Entity";

CWorldEntity::PhysicsBodyFactory& BodyFactory()
{
    static CWorldEntity::PhysicsBodyFactory factory;
    return factory;
}

void Bind(Ogre::UserObjectBindings& bindings, IBaseEntity* entity)
{
    bindings.setUserAny(kBindingKey, entity ? Ogre::Any(entity) : Ogre::Any());
}
} // namespace

void CWorldEntity::SetPhysicsBodyFactory(PhysicsBodyFactory factory)
{
    BodyFactory() = std::move(factory);
}

CWorldEntity::CWorldEntity() = default;

CWorldEntity::~CWorldEntity()
{
    if (m_cell)
        m_cell->GetSpace()->RemoveEntity(this);
    if (m_node)
    {
        Bind(m_node->getUserObjectBindings(), nullptr);
        m_node->getCreator()->destroySceneNode(m_node);
        m_node = nullptr;
    }
    if (m_meshEntity)
    {
        Bind(m_meshEntity->getUserObjectBindings(), nullptr);
        m_meshEntity->_getManager()->destroyEntity(m_meshEntity);
        m_meshEntity = nullptr;
    }
    DestroyPhysicsBody();
}

Vector2D CWorldEntity::GetCellPosition() const
{
    const Ogre::Vector3 p = GetPosition();
    return Vector2D(p.x + kHalfWorld, p.z + kHalfWorld);
}

Ogre::Vector3 CWorldEntity::GetPosition() const
{
    return m_node ? m_node->getPosition() : Ogre::Vector3::ZERO;
}

Vector2D CWorldEntity::GetPosition2D() const
{
    const Ogre::Vector3 p = GetPosition();
    return Vector2D(p.x, p.z);
}

void CWorldEntity::SetPosition(const Ogre::Vector3& position)
{
    if (m_node)
        m_node->setPosition(position);
}

void CWorldEntity::SetNodeOrientation(const Ogre::Quaternion& orientation)
{
    if (m_node)
        m_node->setOrientation(orientation);
}

Ogre::Quaternion CWorldEntity::GetNodeOrientation() const
{
    return m_node ? m_node->getOrientation() : Ogre::Quaternion::IDENTITY;
}

void CWorldEntity::CreatePhysicsBody()
{
    if (!BodyFactory())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "No physics body loader is installed",
                    "CWorldEntity::CreatePhysicsBody");
    SetPhysicsBody(BodyFactory()(*this));
}

void CWorldEntity::DestroyPhysicsBody()
{
    if (!m_body)
        return;
    VX::Physics::RigidBody* body = m_body;
    m_body = nullptr;
    VX::Physics::DestroyRigidBody(body, body->GetScene());
}

void CWorldEntity::SetPhysicsBody(VX::Physics::RigidBody* body)
{
    m_body = body;
    if (body)
        body->SetOwner(this);
}

void CWorldEntity::SyncNodeToBody()
{
    if (!m_body || !m_node)
        return;
    Ogre::Quaternion bodyOrientation;
    Ogre::Vector3 bodyPosition;
    GetBodyPose(m_body, bodyOrientation, bodyPosition);
    m_node->setPosition((m_node->getPosition() * 1.5f + bodyPosition) * 0.4f);
    m_node->setOrientation(Ogre::Quaternion::Slerp(0.4f, m_node->getOrientation(), bodyOrientation, true));
}

void CWorldEntity::SetSceneNode(Ogre::SceneNode* node)
{
    m_node = node;
    if (node)
        Bind(node->getUserObjectBindings(), this);
}

void CWorldEntity::SetMeshEntity(Ogre::Entity* entity)
{
    m_meshEntity = entity;
    if (entity)
        Bind(entity->getUserObjectBindings(), this);
}

void CWorldEntity::CreateMeshNode(Ogre::SceneManager* scene, const std::string& name, const std::string& meshFile,
                                  const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                                  const Ogre::Vector3& scale)
{
    Ogre::Entity* e = scene->createEntity(name, meshFile);
    Ogre::SceneNode* n = scene->getRootSceneNode()->createChildSceneNode(name);
    n->attachObject(e);
    n->setScale(scale);
    SetMeshEntity(e);
    SetSceneNode(n);
    n->setOrientation(orientation);
    n->setPosition(position);
}

void GetBodyPose(const VX::Physics::RigidBody* body, Ogre::Quaternion& orientation, Ogre::Vector3& position)
{
    orientation = body->GetGlobalOrientation();
    position = body->GetGlobalPosition();
}

IBaseEntity* EntityFromBindings(const Ogre::UserObjectBindings& bindings)
{
    const Ogre::Any& any = bindings.getUserAny(kBindingKey);
    if (any.isEmpty())
        return nullptr;
    return Ogre::any_cast<IBaseEntity*>(any);
}

IBaseEntity* EntityFromObject(const Ogre::MovableObject* object)
{
    return object ? EntityFromBindings(object->getUserObjectBindings()) : nullptr;
}

IBaseEntity* EntityFromNode(const Ogre::Node* node)
{
    return node ? EntityFromBindings(node->getUserObjectBindings()) : nullptr;
}
