// Steering maths and the zombies' obstacle feelers.
#include "zombie_env.h"

#include "GameEngine/World/SteeringBehavior.h"
#include "GameEngine/World/Zombie.h"
#include "GameEngine/World/ZombieSpawner.h"
#include "GameEngine/World/ZombieStates.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>

namespace
{
// The least a steering behaviour needs: a moving entity with a scene node, so that forces can be
// worked out by hand without a zombie's own logic.
class Walker : public CMovingEntity
{
public:
    Walker(double x, double z, double maxSpeed) : CMovingEntity(maxSpeed, Vector2D(1, 0), 3, 10)
    {
        m_node = ZombieWorldTest_Node(x, z);
        SetSceneNode(m_node);
    }
    static Ogre::SceneNode* ZombieWorldTest_Node(double x, double z);
};
} // namespace

class SteeringTest : public ZombieWorldTest
{
protected:
    // A zombie's front is its local +z, and a quarter turn about y carries +z to +x. Tests can
    // then place walls simply by their x.
    CBaseZombie* Zombie(int type, double x, double z)
    {
        CBaseZombie* zombie = CZombieSpawner::CreateZombie(type, ZombieParams(), x, z, 60);
        // Facing +x: the feelers reach along x.
        zombie->SetNodeOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
        return zombie;
    }
};

Ogre::SceneNode* Walker::ZombieWorldTest_Node(double x, double z)
{
    // The ground plane is x and z, so the second coordinate of a Vector2D is z in the scene.
    return ZombieWorldTest::SceneManager()->getRootSceneNode()->createChildSceneNode(
        Ogre::Vector3(float(x), 0, float(z)));
}

TEST(SteeringMaths, RotateAndMapToWorld)
{
    const Vector2D r = RotatePoint2D(Vector2D(1, 0), 3.14159265358979 / 2);
    EXPECT_NEAR(r.x, 0, 1e-9);
    EXPECT_NEAR(r.y, 1, 1e-9);
    // x along the heading, z along the side, then moved to the position.
    const Vector2D w = PointToWorldSpace(Vector2D(2, 3), Vector2D(0, 1), Vector2D(-1, 0), Vector2D(10, 20));
    // 2 along the heading (0, 1) plus 3 along the side (-1, 0) is (-3, 2); added to (10, 20) that
    // gives (7, 22).
    EXPECT_NEAR(w.x, 7, 1e-9);
    EXPECT_NEAR(w.y, 22, 1e-9);
}

TEST_F(SteeringTest, ArriveSlowsDownAndStopsAtTheTarget)
{
    auto* walker = new Walker(0, 0, 200);
    CSteeringBehavior s(walker);
    // At the target the distance is 0 and has no direction, so the answer must be a plain zero
    // vector.
    EXPECT_TRUE(s.Arrive(Vector2D(0, 0), 2).IsZero());
    // Distance 30 with deceleration 2 asks for 30 / 0.6 = 50.
    EXPECT_NEAR(s.Arrive(Vector2D(30, 0), 2).x, 50, 1e-9);
    // The wanted speed of 50 is now above the maximum and is cut to 20.
    walker->SetMaxSpeed(20);
    EXPECT_NEAR(s.Arrive(Vector2D(30, 0), 2).x, 20, 1e-9);
    // Forces are the wanted velocity minus the current one. Seeking (0, 100) wants (0, 20), and
    // taking off (5, 0) leaves (-5, 20). The Arrive checks come first, while the velocity is still
    // zero.
    walker->SetVelocity(Vector2D(5, 0));
    EXPECT_NEAR(s.Seek(Vector2D(0, 100)).y, 20, 1e-9);
    EXPECT_NEAR(s.Seek(Vector2D(0, 100)).x, -5, 1e-9);
    EXPECT_NEAR(s.Flee(Vector2D(0, 100)).y, -20, 1e-9);
}

TEST_F(SteeringTest, PursuitForceKeepsRunningUpToTheMaximumForce)
{
    auto* walker = new Walker(0, 0, 200);
    CSteeringBehavior s(walker);
    s.SwitchOn(STEER_PURSUIT);
    s.SetTargetEntity1(car);
    car->Place(0, 1000);
    Vector2D force;
    // Only the last force is checked, as by the tenth call it must have reached the limit and stay
    // there.
    for (int i = 0; i < 10; ++i)
        force = s.AccumulateForce();
    EXPECT_NEAR(force.Length(), CMovingEntity::kMaxForce, 1e-6);
    // Length and y are both the maximum, so x is 0 and the force points straight at the car.
    EXPECT_NEAR(force.y, CMovingEntity::kMaxForce, 1e-6);
}

TEST_F(SteeringTest, WanderPushesAlongTheHeading)
{
    auto* walker = new Walker(0, 0, 200);
    walker->SetHeading(Vector2D(0, 1));
    CSteeringBehavior s(walker);
    const Vector2D w = s.Wander();
    EXPECT_EQ(w, Vector2D(0, 1));
    // The wander target is kept on a circle of radius 1.2, whatever random step was taken.
    EXPECT_NEAR(s.GetWanderTarget().Length(), 1.2, 1e-9);
}

TEST_F(SteeringTest, FeelersReachAheadAndFortyFiveDegreesEachSide)
{
    CBaseZombie* z = Zombie(ZOMBIE_BASE, 100, 100);
    CSteeringBehavior* s = z->GetSteeringBehavior();
    s->CreateFeelers();
    // The feelers start 7 ahead of the zombie and are 45 long: 100 + 7 + 45 = 152. The side ones
    // add 45 * sqrt(0.5), about 31.8, on each axis.
    EXPECT_NEAR(s->GetFeeler(0).x, 152, 1e-3);
    EXPECT_NEAR(s->GetFeeler(0).y, 100, 1e-3);
    const double side = 45 * std::sqrt(0.5);
    EXPECT_NEAR(s->GetFeeler(1).x, 107 + side, 1e-3);
    // Which feeler is left or right is left open. The sum below still demands that they mirror
    // each other about y = 100.
    EXPECT_NEAR(std::fabs(s->GetFeeler(1).y - 100), side, 1e-3);
    EXPECT_NEAR(s->GetFeeler(1).y + s->GetFeeler(2).y, 200, 1e-3);
}

TEST_F(SteeringTest, ANearWallIsAContactWithAHitPointAFarOneOnlyStatic)
{
    CBaseZombie* z = Zombie(ZOMBIE_BASE, 0, 0);
    // Feeler rays start 10 ahead; a wall face 12 further on is a contact.
    Wall(Ogre::Vector3(32, 10, 0), Ogre::Vector3(20, 40, 4));
    z->GetSteeringBehavior()->AvoidObstacles();
    EXPECT_EQ(z->GetObstacleContact(), kObstacleStatic);
    // The tip of the front feeler, 52, times the share of the ray covered before the hit, 12 / 45:
    // about 13.9.
    EXPECT_NEAR(z->GetObstacleHitPoint().x, (52.0) * 12 / 45, 0.5);
}

TEST_F(SteeringTest, AWallThirtyAwayCountsAsStaticWithoutAHitPoint)
{
    CBaseZombie* z = Zombie(ZOMBIE_BASE, 0, 0);
    Wall(Ogre::Vector3(50, 10, 0), Ogre::Vector3(20, 40, 4));
    // A marker value: if it is still there afterwards, no hit point was written. The wall face is
    // at 50 - 10 = 40, which is 30 from the start of the ray.
    z->SetObstacleHitPoint(Vector2D(-1, -1));
    z->GetSteeringBehavior()->AvoidObstacles();
    EXPECT_EQ(z->GetObstacleContact(), kObstacleStatic);
    EXPECT_EQ(z->GetObstacleHitPoint(), Vector2D(-1, -1));
}

TEST_F(SteeringTest, ToughZombiesShoulderThroughSmallerOnes)
{
    CBaseZombie* tough = Zombie(ZOMBIE_TOUGH, 0, 0);
    CBaseZombie* base = Zombie(ZOMBIE_BASE, 30, 0);
    // Both need their spheres for the rays to find them.
    tough->CreateCollisionBody();
    base->CreateCollisionBody();
    // The two spheres are set to the same height by hand, as no physics step runs here to move
    // them.
    if (auto* b = dynamic_cast<VX::Physics::Body*>(base->GetPhysicsBody()))
        b->SetGlobalPosition(Ogre::Vector3(30, 6, 0));
    if (auto* b = dynamic_cast<VX::Physics::Body*>(tough->GetPhysicsBody()))
        b->SetGlobalPosition(Ogre::Vector3(0, 6, 0));
    EXPECT_TRUE(tough->GetSteeringBehavior()->AvoidObstacles().IsZero());
    // The contact is recorded although no push results, so a zero force does not mean a free path.
    EXPECT_EQ(tough->GetObstacleContact(), 4);

    // Turned to face -x, towards the tough zombie, so that its feelers can reach it.
    base->SetNodeOrientation(Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_Y));
    EXPECT_FALSE(base->GetSteeringBehavior()->AvoidObstacles().IsZero());
    EXPECT_EQ(base->GetObstacleContact(), 4);
}

// The push away from a wall depends on how deep the feeler reaches into it,
// not on where in the world the zombie stands.
TEST_F(SteeringTest, TheAvoidancePushIsTheSameAnywhereAndGrowsWithTheReach)
{
    // Each call leaves its zombie and wall in the scene, so the places must lie far apart: a wall
    // is 200 long in z, and the last call is 600 away from the first. The wall's centre is 10
    // behind its face, half its thickness of 20.
    auto push = [&](double x, double z, double faceAhead) {
        CBaseZombie* zombie = Zombie(ZOMBIE_BASE, x, z);
        zombie->GetSteeringBehavior()->SwitchOn(STEER_PURSUIT);
        // Feeler rays start 10 ahead of the zombie, along +x.
        Wall(Ogre::Vector3(float(x + faceAhead + 10), 10, float(z)), Ogre::Vector3(20, 40, 200));
        return zombie->GetSteeringBehavior()->AvoidObstacles();
    };
    const Vector2D nearCentre = push(20, 0, 14);
    const Vector2D atTheEdge = push(7600, -7600, 14);
    // Without this, two zero pushes would pass as equal below.
    ASSERT_GT(nearCentre.Length(), 0);
    EXPECT_NEAR(atTheEdge.Length(), nearCentre.Length(), 1e-6 * nearCentre.Length());
    EXPECT_LT(nearCentre.x, 0) << "away from the wall";
    // The face is at 11 instead of 14, so the feeler reaches 3 further into the wall.
    EXPECT_GT(push(20, 600, 11).Length(), nearCentre.Length()) << "a deeper reach pushes harder";
}
