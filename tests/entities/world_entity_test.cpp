/*
 * Covers how CWorldEntity ties a scene node to a physics body: who owns the body, how a factory
 * supplies it, how the node follows it, and how positions convert to cell space. Each test gets a
 * fresh Ogre scene and physics world. The fixture uses the Ogre::Root singleton without creating
 * it, so one must exist before SetUp runs.
 */
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/WorldEntity.h"
#include "Platform/Physics/RigidBody.h"
#include "Platform/Physics/Shape.h"
#include "Platform/Physics/World.h"

#include <OgreException.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

namespace
{
class Crate : public CWorldEntity
{
public:
    explicit Crate(Ogre::SceneManager* scene) { SetSceneNode(scene->getRootSceneNode()->createChildSceneNode()); }
};

class WorldEntityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scene = Ogre::Root::getSingleton().createSceneManager();
        // Must come before GetSingleton below, which returns the world created here.
        VX::Physics::CreateWorld();
        VX::Physics::SceneDescription description;
        description.name = "test";
        m_physics = VX::Physics::World::GetSingleton()->CreateScene(description);
    }
    void TearDown() override
    {
        // Entities go while the scene and the physics world that hold their nodes and bodies still
        // exist. The factory is static and may hold a lambda that captures this fixture, so it is
        // removed as well.
        GetEntityManager().DeleteAllEntities();
        CWorldEntity::SetPhysicsBodyFactory(nullptr);
        VX::Physics::DestroyWorld();
        Ogre::Root::getSingleton().destroySceneManager(m_scene);
    }
    VX::Physics::Body* MakeBody(const Ogre::Vector3& at, const Ogre::Quaternion& q)
    {
        VX::Physics::RigidBodyDescription d;
        d.mass = 1.0f;
        return m_physics->CreateBody(at, new VX::Physics::Sphere(1.0f), q, d);
    }

    Ogre::SceneManager* m_scene = nullptr;
    VX::Physics::Scene* m_physics = nullptr;
};

TEST_F(WorldEntityTest, NodeMovesFortyPercentTowardsTheBody)
{
    Crate* crate = new Crate(m_scene);
    const Ogre::Quaternion turned(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    crate->SetPhysicsBody(MakeBody(Ogre::Vector3(10, 0, 0), turned));
    EXPECT_EQ(crate->GetPhysicsBody()->GetOwner(), crate);
    crate->SyncNodeToBody();
    // One sync covers 0.4 of the distance, from 0 to 4 of 10, and 36 of the 90 degrees.
    EXPECT_TRUE(crate->GetPosition().positionEquals(Ogre::Vector3(4, 0, 0), 1e-4f));
    const Ogre::Quaternion expected = Ogre::Quaternion::Slerp(0.4f, Ogre::Quaternion::IDENTITY, turned, true);
    EXPECT_TRUE(crate->GetNodeOrientation().equals(expected, Ogre::Radian(1e-4f)));
}

TEST_F(WorldEntityTest, BodyFromTheInstalledFactoryAndDestroyedWithTheEntity)
{
    Crate* crate = new Crate(m_scene);
    // No factory is installed yet, and asking for a body then throws instead of leaving the
    // pointer null.
    EXPECT_THROW(crate->CreatePhysicsBody(), Ogre::InvalidStateException);
    // The factory only builds the body; CreatePhysicsBody stores it and makes the entity its
    // owner.
    CWorldEntity::SetPhysicsBodyFactory(
        [this](CWorldEntity& e) { return MakeBody(e.GetPosition(), Ogre::Quaternion::IDENTITY); });
    crate->CreatePhysicsBody();
    ASSERT_NE(crate->GetPhysicsBody(), nullptr);
    EXPECT_EQ(crate->GetPhysicsBody()->GetOwner(), crate);
    crate->DestroyPhysicsBody();
    EXPECT_EQ(crate->GetPhysicsBody(), nullptr);
    crate->DestroyPhysicsBody(); // nothing left to destroy
    crate->SyncNodeToBody();     // no body: the node stays
    EXPECT_TRUE(crate->GetPosition().positionEquals(Ogre::Vector3::ZERO));
}

TEST_F(WorldEntityTest, PositionsInCellSpace)
{
    Crate* crate = new Crate(m_scene);
    crate->SetPosition(Ogre::Vector3(-16000, 5, 100));
    // Cell space shifts both axes by 16000 and drops the height: -16000 becomes 0 and 100 becomes
    // 16100. GetPosition2D drops the height without a shift.
    EXPECT_EQ(crate->GetCellPosition(), Vector2D(0, 16100));
    EXPECT_EQ(crate->GetPosition2D(), Vector2D(-16000, 100));
}
} // namespace
