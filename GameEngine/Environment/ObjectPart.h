#pragma once
// A debris part (entity type 16): dormant with its mesh and collision mesh
// loaded until its object breaks, then a physics body that flies off and
// vanishes after 3 1/3 s of updates or as soon as it leaves the view.
#include "GameEngine/Entities/WorldEntity.h"

#include <string>

class CObjectPart : public CWorldEntity
{
public:
    static constexpr int kEntityType = 16;
    static constexpr int kDebrisGroup = 2;

    CObjectPart(const std::string& meshFile, const std::string& collisionMeshFile, int unused, bool persistent);
    ~CObjectPart() override;

    void Activate(const Ogre::Vector3& impulse, const Ogre::Vector3& position, const Ogre::Vector3& scale,
                  bool burning, const Ogre::Quaternion& orientation);
    void Update(float dt) override;
    bool HandleMessage(const Telegram& msg) override;
    void CreateCollisionBody() override;
    Ogre::SceneNode* CreateCenterNode();
    static void PrecacheColMesh(const std::string& name);

    float GetAge() const { return m_age; }
    bool IsActive() const { return m_node != nullptr; }
    const std::string& GetMeshName() const { return m_meshName; }
    const std::string& GetCollisionMeshName() const { return m_collisionMeshName; }

private:
    void Push(const Ogre::Vector3& impulse);

    float m_age = 0;
    std::string m_collisionMeshName;
    Ogre::SceneNode* m_centerNode = nullptr;
    std::string m_meshName;
    bool m_queued = false;
};
