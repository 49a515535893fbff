#pragma once
// An entity placed in the world: a scene node, a mesh entity, a physics
// body and the cell of the cell space that lists it. All three engine
// objects are owned and destroyed with the entity.
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <functional>
#include <string>

#include "GameEngine/Entities/BaseEntity.h"
#include "GameEngine/Entities/Vector2D.h"

namespace Ogre
{
class Entity;
class MovableObject;
class Node;
class SceneManager;
class SceneNode;
class UserObjectBindings;
}
namespace VX
{
namespace Physics
{
class RigidBody;
}
}
class CCell;

class CWorldEntity : public CBaseEntity
{
public:
    // Creates the body a mesh entity's description asks for; installed by
    // the physics layer (body loader and main physics scene).
    using PhysicsBodyFactory = std::function<VX::Physics::RigidBody*(CWorldEntity& entity)>;
    static void SetPhysicsBodyFactory(PhysicsBodyFactory factory);

    // Cell-space coordinates: world x and z shifted by half the world.
    static constexpr double kHalfWorld = 16000.0;

    CWorldEntity();
    ~CWorldEntity() override;

    virtual Vector2D GetCellPosition() const;
    virtual Ogre::Vector3 GetPosition() const;
    virtual Vector2D GetPosition2D() const;
    virtual void SetPosition(const Ogre::Vector3& position);
    virtual void SetNodeOrientation(const Ogre::Quaternion& orientation);
    virtual Ogre::Quaternion GetNodeOrientation() const;
    virtual void CreateCollisionBody() {}
    virtual void CreatePhysicsBody();
    virtual void DestroyPhysicsBody();

    // Moves the node 40 % of the way to the body's pose.
    void SyncNodeToBody();

    // Taking a node or mesh entity binds it to this entity (EntityFrom*).
    void SetSceneNode(Ogre::SceneNode* node);
    Ogre::SceneNode* GetSceneNode() const { return m_node; }
    void SetMeshEntity(Ogre::Entity* entity);
    Ogre::Entity* GetMeshEntity() const { return m_meshEntity; }
    // Takes the body and links it back to this entity.
    void SetPhysicsBody(VX::Physics::RigidBody* body);
    VX::Physics::RigidBody* GetPhysicsBody() const { return m_body; }

    const Vector2D& GetStoredCellPosition() const { return m_cellSpacePosition; }
    void SetStoredCellPosition(const Vector2D& p) { m_cellSpacePosition = p; }

    float GetHealth() const { return m_health; }
    void SetHealth(float health) { m_health = health; }
    float GetMaxHealth() const { return m_maxHealth; }
    void SetMaxHealth(float health) { m_maxHealth = health; }
    unsigned char GetFlag() const { return m_flag; }
    void SetFlag(unsigned char flag) { m_flag = flag; }

    // Cell-space bookkeeping (CCellSpace only).
    CCell* GetCell() const { return m_cell; }
    void SetCell(CCell* cell) { m_cell = cell; }
    bool IsAlwaysActive() const { return m_alwaysActive; }
    void SetAlwaysActive(bool on) { m_alwaysActive = on; }
    unsigned GetUpdateStamp() const { return m_updateStamp; }
    void SetUpdateStamp(unsigned stamp) { m_updateStamp = stamp; }

protected:
    // Makes a mesh entity and a node below the root, both called `name`,
    // places the node and takes both.
    void CreateMeshNode(Ogre::SceneManager* scene, const std::string& name, const std::string& meshFile,
                        const Ogre::Vector3& position, const Ogre::Quaternion& orientation, const Ogre::Vector3& scale);

    Ogre::SceneNode* m_node = nullptr;
    Ogre::Entity* m_meshEntity = nullptr;
    VX::Physics::RigidBody* m_body = nullptr;
    Vector2D m_cellSpacePosition;
    unsigned char m_flag = 0;
    float m_health = 0.0f;    // set by every class that takes damage
    float m_maxHealth = 0.0f;
    CCell* m_cell = nullptr;

private:
    bool m_alwaysActive = false;
    unsigned m_updateStamp = 0;
};

// The global orientation and position of a body.
void GetBodyPose(const VX::Physics::RigidBody* body, Ogre::Quaternion& orientation, Ogre::Vector3& position);

// The entity bound to an engine object, or null.
IBaseEntity* EntityFromBindings(const Ogre::UserObjectBindings& bindings);
IBaseEntity* EntityFromObject(const Ogre::MovableObject* object);
IBaseEntity* EntityFromNode(const Ogre::Node* node);
