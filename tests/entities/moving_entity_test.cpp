/*
 * Drives CMovingEntity frame by frame in an Ogre scene: a steering force changes the velocity, the
 * velocity gives heading and side, and the scene node turns and moves to follow. Forces come from
 * SetSteeringForce or from a fixed ISteeringForce, and results are read back from the entity and
 * its node. In the plane, yaw 0 faces along positive y and yaw 90 along positive x. The last two
 * tests check the vector and matrix maths alone, without a scene.
 */
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/Matrix2D.h"
#include "GameEngine/Entities/MovingEntity.h"

#include "../resources/headless_root.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Initialising this variable registers the environment before the tests run. GoogleTest takes
// ownership of the object, so nothing here deletes it.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new HeadlessRoot);

// Gives a different constant for each of the two calls, so that a test can tell which one the
// entity used.
class ConstantSteering : public ISteeringForce
{
public:
    ConstantSteering(Vector2D calculated, Vector2D accumulated) : m_calc(calculated), m_acc(accumulated) {}
    Vector2D Calculate() override { return m_calc; }
    Vector2D AccumulateForce() override { return m_acc; }

private:
    Vector2D m_calc, m_acc;
};

// The speed test relies on the maximum speed of 100 and the mass of 2 passed here. The entity
// takes over a fresh child node of the scene root.
class Walker : public CMovingEntity
{
public:
    Walker(Ogre::SceneManager* scene, int type, double maxTurnRate = 10.0)
        : CMovingEntity(100.0, Vector2D(0, 1), 2.0, maxTurnRate)
    {
        SetEntityType(type);
        SetSceneNode(scene->getRootSceneNode()->createChildSceneNode());
    }
};

class MovingEntityTest : public ::testing::Test
{
protected:
    void SetUp() override { m_scene = Ogre::Root::getSingleton().createSceneManager(); }
    void TearDown() override
    {
        // Entities go first: deleting one also destroys its node, which belongs to the scene
        // manager.
        GetEntityManager().DeleteAllEntities();
        Ogre::Root::getSingleton().destroySceneManager(m_scene);
    }
    double Yaw(const CWorldEntity& e) const { return e.GetNodeOrientation().getYaw().valueDegrees(); }

    Ogre::SceneManager* m_scene = nullptr;
};

TEST_F(MovingEntityTest, NoForceLeavesAZeroHeading)
{
    Walker* w = new Walker(m_scene, 0);
    w->Update(0.1f);
    EXPECT_EQ(w->GetVelocity(), Vector2D(0, 0));
    // The heading (0, 1) given at construction is replaced by the zero vector once an update finds
    // no velocity, and the node keeps its yaw.
    EXPECT_EQ(w->GetHeading(), Vector2D(0, 0));
    EXPECT_EQ(w->GetSide(), Vector2D(0, 0));
    EXPECT_NEAR(Yaw(*w), 0.0, 1e-4);
    EXPECT_FLOAT_EQ(w->GetLastFrameTime(), 0.1f);
}

TEST_F(MovingEntityTest, SteeringByOwnerTypeAndSpeedLimit)
{
    // Type 4 is steered by Calculate and type 11 by AccumulateForce. The two forces lie at right
    // angles, so the axis of the velocity shows which was used. The turn limit of 360 lets the
    // quarter turn finish in one update.
    Walker* zombie = new Walker(m_scene, 4, 360.0);
    zombie->SetSteering(std::make_unique<ConstantSteering>(Vector2D(1000, 0), Vector2D(0, 1000)));
    Walker* civilian = new Walker(m_scene, 11, 360.0);
    civilian->SetSteering(std::make_unique<ConstantSteering>(Vector2D(1000, 0), Vector2D(0, 1000)));
    zombie->Update(1.0f);
    civilian->Update(1.0f);
    // force / mass * dt = 500, cut to half the maximum speed
    EXPECT_EQ(zombie->GetVelocity(), Vector2D(50, 0));
    EXPECT_EQ(civilian->GetVelocity(), Vector2D(0, 50));
    EXPECT_TRUE(zombie->GetPosition().positionEquals(Ogre::Vector3(50, 0, 0), 1e-3f));
    EXPECT_NEAR(Yaw(*zombie), 90.0, 1e-3);
    EXPECT_EQ(zombie->GetSide(), Vector2D(0, 1));
}

TEST_F(MovingEntityTest, TurnsInPlaceUntilFacingUnlessPushed)
{
    Walker* w = new Walker(m_scene, 0, 10.0);
    w->SetVelocity(Vector2D(-20, 0)); // target yaw -90
    w->SetSteering(std::make_unique<ConstantSteering>(Vector2D(), Vector2D()));
    w->Update(1.0f);
    // The velocity is -20, but the node is not yet facing that way, so it only turns, by the limit
    // of 10 degrees.
    EXPECT_TRUE(w->GetPosition().positionEquals(Ogre::Vector3::ZERO));
    EXPECT_NEAR(Yaw(*w), -10.0, 1e-3);

    // A pushed force lets the entity move while it is still turning: it covers 20 units with the
    // yaw only at -20. The force is used up by one update and reads zero afterwards.
    w->SetSteeringForce(Vector2D(-20, 0));
    w->Update(1.0f);
    EXPECT_TRUE(w->GetPosition().positionEquals(Ogre::Vector3(-20, 0, 0), 1e-3f));
    EXPECT_NEAR(Yaw(*w), -20.0, 1e-3);
    EXPECT_EQ(w->GetSteeringForce(), Vector2D(0, 0));
}

TEST_F(MovingEntityTest, TurnsTheShortWayRound)
{
    Walker* w = new Walker(m_scene, 0, 30.0);
    // From 170 to -170 is 20 degrees through 180 but 340 the other way; 20 is within the limit of
    // 30.
    w->SetNodeOrientation(Ogre::Quaternion(Ogre::Degree(170), Ogre::Vector3::UNIT_Y));
    // A direction is (sin yaw, cos yaw), so this force is about (-1.74, -9.85).
    w->SetSteeringForce(Vector2D(std::sin(-170 * M_PI / 180) * 10, std::cos(-170 * M_PI / 180) * 10));
    w->Update(0.1f);
    EXPECT_NEAR(std::fabs(Yaw(*w)), 170.0, 1e-2); // at -170, 20 degrees on
}

TEST_F(MovingEntityTest, TurnTowardsFacesTheTargetAtOnce)
{
    Walker* w = new Walker(m_scene, 0);
    w->SetVelocity(Vector2D(0, 5));
    // False means that it had to turn, true that it faced the target already. The turn ignores the
    // limit of 10 and swings the velocity along, keeping the speed of 5.
    EXPECT_FALSE(w->TurnTowards(100, 0));
    EXPECT_NEAR(w->GetHeading().x, 1.0, 1e-9);
    EXPECT_NEAR(w->GetHeading().y, 0.0, 1e-9);
    EXPECT_NEAR(w->GetVelocity().x, 5.0, 1e-9);
    EXPECT_NEAR(Yaw(*w), 90.0, 1e-3);
    EXPECT_TRUE(w->TurnTowards(100, 0));
    EXPECT_FALSE(w->TurnTowards(-100, 0));
    EXPECT_NEAR(w->GetHeading().x, -1.0, 1e-9);
}

TEST_F(MovingEntityTest, NodeIsBoundAndDestroyedWithTheEntity)
{
    Walker* w = new Walker(m_scene, 0);
    Ogre::SceneNode* node = w->GetSceneNode();
    EXPECT_EQ(EntityFromNode(node), w);
    GetEntityManager().MarkForCleanUp(w->GetID());
    GetEntityManager().CleanUp();
    EXPECT_EQ(m_scene->getRootSceneNode()->numChildren(), 0u);
    Ogre::SceneNode* plain = m_scene->getRootSceneNode()->createChildSceneNode();
    EXPECT_EQ(EntityFromNode(plain), nullptr);
}

TEST(GroundPlaneMathTest, Truncate)
{
    // Covers a vector below the limit, the zero vector with a zero limit, one of length 5 halved
    // to 2.5, and one exactly at the limit, which stays as it is.
    const struct
    {
        Vector2D v;
        double max;
        Vector2D expected;
    } cases[] = {{{3, 4}, 10, {3, 4}}, {{0, 0}, 0, {0, 0}}, {{3, 4}, 2.5, {1.5, 2}}, {{3, 4}, 5, {3, 4}}};
    for (const auto& c : cases)
    {
        Vector2D v = c.v;
        v.Truncate(c.max);
        EXPECT_NEAR(v.x, c.expected.x, 1e-12);
        EXPECT_NEAR(v.y, c.expected.y, 1e-12);
    }
    EXPECT_EQ(Vec2DNormalize(Vector2D(0, 0)), Vector2D(0, 0));
    EXPECT_EQ(Vec2DNormalize(Vector2D(0, -3)), Vector2D(0, -1));
    EXPECT_EQ(Vec2DScale(Vector2D(1, 2), 3), Vector2D(3, 6));
}

TEST(GroundPlaneMathTest, RotateIsCounterClockwiseFromXTowardsY)
{
    Matrix2D m;
    m.Rotate(M_PI / 2);
    const Vector2D r = m.TransformDirection(Vector2D(1, 0));
    EXPECT_NEAR(r.x, 0.0, 1e-12);
    EXPECT_NEAR(r.y, 1.0, 1e-12);
    // The translation applies after the rotation: (1, 0) turns to (0, 1) and then moves to (10,
    // 1).
    m.Translate(10, 0);
    const Vector2D p = m.TransformPoint(Vector2D(1, 0));
    EXPECT_NEAR(p.x, 10.0, 1e-12);
    EXPECT_NEAR(p.y, 1.0, 1e-12);
}
} // namespace
