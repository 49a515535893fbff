// Behaviour states over the manual clock: waiting for the car, stuck
// checks, line of sight, crushing, the exploding countdown and throwing.
#include "zombie_env.h"

#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/World/SteeringBehavior.h"
#include "GameEngine/World/ThrowerZombie.h"
#include "GameEngine/World/ZombieGarbageProjectile.h"
#include "GameEngine/World/ZombieSpawner.h"
#include "GameEngine/World/ZombieStates.h"

#include <algorithm>

class ZombieStatesTest : public ZombieWorldTest
{
protected:
    // Builds a zombie directly through the spawner's factory function, without a type file, and
    // aims it at the car by hand. The cast is unchecked, so Kind must match the type passed in.
    // With the default idleBeforeAttack of 0 there is no wait before the car counts as near.
    template <class Kind = CBaseZombie>
    Kind* Make(int type, double x, double z, float idleBeforeAttack = 0, float maxRotate = 360, float damage = 50)
    {
        ZombieParams p;
        p.maxRotate = maxRotate;
        p.damage = damage;
        CBaseZombie* zombie = CZombieSpawner::CreateZombie(type, p, x, z, 60);
        zombie->SetCarInterestDistance(400);
        zombie->SetIdleTimes(5, 5);
        zombie->SetAttackTimes(0, 0, 0, idleBeforeAttack);
        zombie->GetSteeringBehavior()->SwitchOn(STEER_PURSUIT);
        zombie->GetSteeringBehavior()->SetTargetEntity1(car);
        return static_cast<Kind*>(zombie);
    }
    // One update of the thinking, as the zombie runs it in view.
    void Think(CBaseZombie* z, float dt = 0.1f)
    {
        // Time passes before the state machine runs, so timers see the new time. Telegrams sent by
        // the state are delivered in the same step.
        clock.Advance(dt);
        z->GetStateMachine()->Update(dt);
        GetMessageDispatcher().DeliverDueTelegrams();
    }
    static int State(CBaseZombie* z) { return z->GetStateMachine()->GetCurrentState()->GetStateId(); }
};

// Twenty steps of 0.1 seconds with the car far beyond the interest distance of 400 must all stay
// in the walk state. At 200 units the car counts at once, because the wait is 0.
TEST_F(ZombieStatesTest, WithoutAWaitTheZombieNeverIdlesForTheCar)
{
    CBaseZombie* z = Make(ZOMBIE_BASE, 0, 0, 0);
    car->Place(3000, 3000);
    for (int i = 0; i < 20; ++i)
    {
        Think(z);
        EXPECT_EQ(State(z), ZSTATE_WALK);
    }
    car->Place(200, 0);
    EXPECT_TRUE(z->IsCarNearLongEnough());
}

// With a wait of 2 seconds, each step of 2.05 seconds just outlasts one idle. The first idle comes
// with the car far away; the second begins when the car comes within 400 and starts the near
// timer. Once that has run out, the zombie keeps walking.
TEST_F(ZombieStatesTest, AWaitingZombieIdlesUntilTheCarHasBeenNearLongEnough)
{
    CBaseZombie* z = Make(ZOMBIE_BASE, 0, 0, 2);
    car->Place(3000, 3000);
    Think(z);
    ASSERT_EQ(State(z), ZSTATE_IDLE);
    EXPECT_FLOAT_EQ(static_cast<CIdle*>(z->GetStateMachine()->GetCurrentState())->GetIdleTime(), 2);
    Think(z, 2.05f); // idle over
    EXPECT_EQ(State(z), ZSTATE_WALK);
    car->Place(300, 0);
    Think(z); // the car-near timer starts: not long enough yet
    EXPECT_EQ(State(z), ZSTATE_IDLE);
    Think(z, 2.05f);
    EXPECT_EQ(State(z), ZSTATE_WALK);
    Think(z);
    EXPECT_EQ(State(z), ZSTATE_WALK);
    EXPECT_TRUE(z->IsCarNearLongEnough());
}

TEST_F(ZombieStatesTest, AZombieThatHardlyMovesRestsForOneIdleLength)
{
    // A turning rate of 0 is possible here because Make fills the parameters itself; the type file
    // loader refuses that value.
    CBaseZombie* z = Make(ZOMBIE_BASE, 0, 0, 0, 0); // cannot turn, so cannot walk
    z->SetIdleTimes(1, 1);
    car->Place(3000, 3000);
    Think(z);
    Think(z, 1.0f);
    ASSERT_EQ(State(z), ZSTATE_IDLE);
    Think(z, CBaseZombie::kDefaultAnimationLength + 0.01f);
    EXPECT_EQ(State(z), ZSTATE_WALK);
}

TEST_F(ZombieStatesTest, ACarBehindAWallIsOutOfSight)
{
    CBaseZombie* z = Make(ZOMBIE_BASE, 0, 0);
    car->Place(300, 0);
    z->UpdateMovement(0.1f);
    EXPECT_EQ(z->GetCarInterestDistance(), 400);
    // The wall stands halfway between the zombie at 0 and the car at 300. Losing sight shows as an
    // interest distance of 0, which comes back to the test through the same getter that gave 400
    // before.
    Wall(Ogre::Vector3(150, 0, 0), Ogre::Vector3(10, 100, 400), 1);
    z->UpdateMovement(0.1f);
    EXPECT_EQ(z->GetCarInterestDistance(), 0);
    EXPECT_FALSE(z->IsCarNearLongEnough());
}

// The steering force drives the zombie along x into a wall centred 12 units away. The death counts
// for the mission but registers no scored kill.
TEST_F(ZombieStatesTest, PushedIntoAWallTheZombieDiesWithoutPoints)
{
    CBaseZombie* z = Make(ZOMBIE_BASE, 0, 0);
    Wall(Ogre::Vector3(12, 10, 0), Ogre::Vector3(10, 40, 40), 0);
    z->SetSteeringForce(Vector2D(200, 0));
    Think(z);
    EXPECT_TRUE(z->IsDead());
    EXPECT_TRUE(kills.empty());
    EXPECT_EQ(missionKills.size(), 1u);
}

// Damage falls linearly from 50 at the centre to nothing at the radius of 100. The car at 40 takes
// 50 * (1 - 0.4) = 30, the neighbour at 90 takes 5 and is left with 95, and the target at exactly
// 100 receives no hit.
TEST_F(ZombieStatesTest, TheExplodingCountdownEndsInABlastThatFadesWithDistance)
{
    auto* e = Make<CExplodingZombie>(ZOMBIE_EXPLODING, 0, 0);
    e->SetBlastRadius(100);
    e->SetDamageTweaker(1);
    e->SetAttackTimes(0, 0, 0, 0);
    CBaseZombie* neighbour = Make(ZOMBIE_BASE, 0, 90);
    auto* atTheEdge = new TestTarget(0, -100, 9);
    car->Place(40, 0);
    Think(e);
    ASSERT_EQ(State(e), ZSTATE_ATTACK_EXPLODE);
    // Held by reference, so the later search sees the list as it is after the zombie's death.
    const auto& active = world->GetCellSpace()->GetAlwaysActive();
    EXPECT_NE(std::find(active.begin(), active.end(), e), active.end());

    car->Place(40, 0);
    Think(e, CBaseZombie::kDefaultAnimationLength + 0.01f);
    EXPECT_TRUE(e->IsDead());
    EXPECT_EQ(std::find(active.begin(), active.end(), e), active.end());
    // Dying and exploding are separate steps: the countdown only kills the zombie, and its next
    // Update sets off the blast.
    EXPECT_FALSE(e->HasExploded());

    cameraSees = false;
    e->Update(0.1f);
    EXPECT_TRUE(e->HasExploded());
    ASSERT_EQ(car->hits.size(), 1u);
    EXPECT_NEAR(car->hits[0].damage, 30, 1e-3);
    EXPECT_TRUE(car->hits[0].explosive);
    EXPECT_NEAR(neighbour->GetHealth(), 95, 1e-3);
    EXPECT_TRUE(atTheEdge->hits.empty());
    EXPECT_EQ(std::count(effects.begin(), effects.end(), 35), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Zombie/explode"), 1);
    EXPECT_EQ(std::count(missionKills.begin(), missionKills.end(), int(ZOMBIE_EXPLODING)), 1);
    EXPECT_TRUE(kills.empty());
}

TEST_F(ZombieStatesTest, AShotExplodingZombieBlowsUpOnItsNextUpdate)
{
    auto* e = Make<CExplodingZombie>(ZOMBIE_EXPLODING, 0, 0);
    e->SetBlastRadius(100);
    auto* hideout = new TestTarget(2000, 2000, 5);
    e->SetTargetObject(hideout);
    car->Place(60, 0);
    DamageInfo bullet;
    bullet.damage = 1000;
    bullet.comboKind = 0;
    // The bullet is enough to kill at once, and the kill is scored here. The car must stay unhurt
    // until the zombie's next Update.
    EXPECT_FALSE(e->HandleMessage(Telegram(0, -1, e->GetID(), MSG_DAMAGE, &bullet)));
    EXPECT_EQ(kills.size(), 1u);
    EXPECT_TRUE(car->hits.empty());
    cameraSees = false;
    e->Update(0.1f);
    ASSERT_EQ(car->hits.size(), 1u);
    // At 60 of 100 units, four tenths of the zombie's damage remains.
    EXPECT_NEAR(car->hits[0].damage, (1 - 0.6) * e->GetDamage(), 1e-3);
    EXPECT_EQ(hideout->messages, std::vector<int>{MSG_ATTACKER_GONE});
    // A second Update must not repeat the blast or the score.
    e->Update(0.1f); // once only
    EXPECT_EQ(car->hits.size(), 1u);
    EXPECT_EQ(kills.size(), 1u);
}

TEST_F(ZombieStatesTest, AThrowerNeedsRangeSightAndTime)
{
    auto* t = Make<CThrowerZombie>(ZOMBIE_THROWER, 0, 0);
    t->SetAttackRange(450);
    // Set well above the attack range of 450, so that the range alone rejects the car at 460.
    t->SetCarInterestDistance(1000);
    car->Place(460, 0);
    // Called for its effect on the zombie; the result is not needed.
    t->IsCarNearLongEnough();
    EXPECT_FALSE(t->CanAttack(car));
    car->Place(200, 0);
    EXPECT_TRUE(t->CanAttack(car));
    EXPECT_FALSE(t->CanAttack(nullptr));
    Wall(Ogre::Vector3(100, 0, 0), Ogre::Vector3(10, 100, 100), 0);
    EXPECT_FALSE(t->CanAttack(car));
}

TEST_F(ZombieStatesTest, GarbageHurtsTheCarAndStopsAtWalls)
{
    // The car's hull: group 6, owned by the car.
    auto* hull = new VX::Physics::Sphere(20);
    hull->SetGroup(6);
    VX::Physics::RigidBodyDescription d;
    d.actorGroup = 6;
    // A kinematic body stays where it is put, so the hit cannot push the car's hull away.
    d.bodyFlags = VX::Physics::BF_Kinematic;
    car->Place(100, 0);
    car->SetPhysicsBody(physics->CreateBody(Ogre::Vector3(100, 12, 0), hull, Ogre::Quaternion::IDENTITY, d));

    auto* thrower = Make<CThrowerZombie>(ZOMBIE_THROWER, 0, 0);
    auto* garbage = new CZombieGarbageProjectile(thrower, 7, 1, 0, 0, 0, 300);
    // Each update covers 300 * 0.05 = 15 units, so twenty reach 300, well past the hull at 100.
    // The bound keeps a miss from looping forever.
    for (int i = 0; i < 20 && !garbage->IsDone(); ++i)
        garbage->Update(0.05f);
    ASSERT_TRUE(garbage->IsDone());
    ASSERT_EQ(car->hits.size(), 1u);
    EXPECT_FLOAT_EQ(car->hits[0].damage, 7);
    // The push along the flight is 3 * 300 * 0.05 = 45.
    EXPECT_NEAR(car->hits[0].forceDirection.x, 3 * 300 * 0.05, 1e-3);
    EXPECT_FLOAT_EQ(car->hits[0].forceDirection.y, -150);
    EXPECT_FALSE(car->hits[0].explosive);

    Wall(Ogre::Vector3(0, 10, 60), Ogre::Vector3(100, 40, 10), 0);
    auto* second = new CZombieGarbageProjectile(thrower, 7, 0, 1, 0, 0, 300);
    // Kept aside because CleanUp removes the entity, after which the pointer must not be used.
    const int id = second->GetID();
    for (int i = 0; i < 20 && !second->IsDone(); ++i)
        second->Update(0.05f);
    ASSERT_TRUE(second->IsDone());
    EXPECT_EQ(car->hits.size(), 1u);
    const int effectsBefore = carHitEffects;
    // The update after the impact shows the hit effect, and the following CleanUp takes the
    // projectile out of the manager.
    second->Update(0.05f);
    EXPECT_EQ(carHitEffects, effectsBefore + 1);
    CEntityManager::Instance()->CleanUp();
    EXPECT_EQ(CEntityManager::Instance()->GetEntityById(id), nullptr);
}

TEST_F(ZombieStatesTest, UnseenOrOldGarbageIsRemoved)
{
    auto* thrower = Make<CThrowerZombie>(ZOMBIE_THROWER, 0, 0);
    auto* garbage = new CZombieGarbageProjectile(thrower, 7, 0, -1, 0, 0, 1);
    EXPECT_GE(garbage->GetEndOfLife(), clock.now + 2);
    EXPECT_LE(garbage->GetEndOfLife(), clock.now + 4);
    // The lifetime is between 2 and 4 seconds, so 4.01 outlasts whichever was drawn.
    clock.Advance(4.01);
    garbage->Update(0.01f);
    EXPECT_TRUE(garbage->IsDone());

    auto* unseen = new CZombieGarbageProjectile(thrower, 7, 0, -1, 0, 0, 1);
    const int id = unseen->GetID();
    cameraSees = false;
    unseen->Update(0.01f);
    CEntityManager::Instance()->CleanUp();
    EXPECT_EQ(CEntityManager::Instance()->GetEntityById(id), nullptr);
}

// Make aimed the zombie at the first car. An Update must fetch the current car through the hook
// and retarget the pursuit, even out of the camera's view.
TEST_F(ZombieStatesTest, AReplacedCarIsTheOneThatIsChased)
{
    CBaseZombie* z = Make(ZOMBIE_BASE, 0, 0);
    TestCar* newCar = new TestCar();
    car = newCar; // the hooks now answer the new car
    cameraSees = false;
    z->Update(0.1f);
    EXPECT_EQ(z->GetSteeringBehavior()->GetTargetEntity1(), newCar);
    EXPECT_TRUE(z->IsPursuing());
}
