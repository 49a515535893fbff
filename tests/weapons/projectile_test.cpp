// Bullets, rockets and railgun beams in flight: how far they go, what they
// strike, the damage they send and how they end.
#include "weapon_env.h"

#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Vehicle/Projectiles.h"

#include <Ogre.h>

#include <algorithm>
#include <fstream>

namespace
{
// Stands for the car that fired: its speed sets how far bullets fly.
class Shooter : public CMovingEntity
{
public:
    // Update does nothing, so the velocity set here stays constant and the shooter never moves
    // from its place.
    explicit Shooter(double speed) : CMovingEntity(speed, Vector2D(1, 0), 1, 1) { m_velocity = Vector2D(speed, 0); }
    bool HandleMessage(const Telegram&) override { return true; }
    void Update(float) override {}
};

// Entity types to pass to Target. Bullets pass civilians and object parts; a blast hurts civilians
// and destroyables but not object parts; a railgun beam hits civilians too.
constexpr int kCivilian = 11, kObjectPart = 16, kDestroyable = 9;
} // namespace

class ProjectileTest : public WeaponTest
{
protected:
    // Asks by id because the clean-up at the end of a frame may already have deleted the entity,
    // and a kept pointer would then dangle.
    bool Alive(int id) const { return GetEntityManager().GetEntityById(id) != nullptr; }
};

TEST(PointSegmentDistance, MeasuresToTheNearestPointOfTheSegment)
{
    struct Case
    {
        Vector2D p;
        double expected;
    };
    const Vector2D a(0, 0), b(10, 0);
    // Beyond either end the distance is to the end point: (-3, 4) lies 5 from (0, 0) and (13, 4)
    // lies 5 from (10, 0). Beside the segment it is the perpendicular, 3 for (5, 3).
    const Case cases[] = {{{5, 3}, 3}, {{-3, 4}, 5}, {{13, 4}, 5}, {{10, 0}, 0}, {{2, -1}, 1}};
    for (const Case& c : cases)
        EXPECT_NEAR(PointSegmentDistance(a, b, c.p), c.expected, 1e-9) << c.p.x << "," << c.p.y;
    // With both ends equal the segment has no direction to project on, and the result must be the
    // plain distance to that point.
    EXPECT_NEAR(PointSegmentDistance(a, a, Vector2D(3, 4)), 5, 1e-9) << "a point segment";
}

TEST_F(ProjectileTest, ABulletReachesEightHundredBeyondTheShootersSpeed)
{
    Shooter* car = new Shooter(300);
    // At 1000 units per second and 1/100 s per frame, each step is 10 units long. The limit is 800
    // + 300 = 1100.
    auto* bullet = new CBullet(car->GetID(), 10, 0, 0, 1, 0, 1000);
    const int id = bullet->GetID();
    double reached = 0;
    while (Alive(id))
    {
        // Read before the frame is run, since the bullet may be deleted at its end. The largest
        // value is therefore the last position it had while alive.
        reached = std::max(reached, bullet->GetPosition2D().x);
        Fly(1.0 / 100);
    }
    // The bullet is removed only once it has passed the limit, so it overshoots by at most one
    // step of 10.
    EXPECT_NEAR(reached, 1100, 10 + 1e-6);
    EXPECT_GT(reached, 1100);
}

TEST_F(ProjectileTest, ABulletHitsTheTargetNearestToWhereItWasFired)
{
    // From the muzzle the distances are about 600.1 and 612.1, so this target is the nearer one by
    // a small margin.
    TestTarget* nearer = Target(600, 10);
    TestTarget* further = Target(612, -10);
    TestTarget* civilian = Target(300, 0, kCivilian);
    TestTarget* part = Target(400, 0, kObjectPart);
    Shooter* car = new Shooter(0);
    // Make the two zombies one hit apart: one step spans both.
    const int bullet = (new CBullet(car->GetID(), 17, 0, 0, 1, 0, 1800))->GetID();
    // Three frames of 1/3 s, in which 1800 units per second give steps of 600. Such a step can
    // pass several targets at once, so the choice must go by distance and not by which target is
    // looked at first.
    Fly(1.0, 1.0 / 3);
    EXPECT_TRUE(civilian->hits.empty()) << "bullets pass civilians";
    EXPECT_TRUE(part->hits.empty()) << "and broken parts";
    ASSERT_EQ(nearer->hits.size(), 1u);
    EXPECT_TRUE(further->hits.empty());
    const DamageInfo& hit = nearer->hits[0];
    EXPECT_FLOAT_EQ(hit.damage, 17);
    EXPECT_EQ(hit.comboKind, 0);
    EXPECT_FALSE(hit.explosive);
    EXPECT_NEAR(hit.forceDirection.x, 7 * 600, 1e-3) << "seven times the last step";
    // The message comes from the bullet, not from the car that fired it.
    EXPECT_EQ(nearer->senders[0], bullet);
    EXPECT_TRUE(Projectiles().empty()) << "the bullet is gone the frame after its hit";
}

TEST_F(ProjectileTest, AWallStopsABulletAndWhatIsBehindItIsSpared)
{
    Wall(Ogre::Vector3(300, 20, 0), Ogre::Vector3(20, 40, 200), VX::CG_Static);
    TestTarget* behind = Target(500, 0);
    Shooter* car = new Shooter(0);
    new CBullet(car->GetID(), 10, 0, 0, 1, 0, 2400);
    // Without the wall the bullet would reach the target at 500 after about 0.21 s, so half a
    // second is enough to tell.
    Fly(0.5);
    EXPECT_TRUE(behind->hits.empty());
    EXPECT_TRUE(Projectiles().empty());
}

TEST_F(ProjectileTest, ARocketHurtsWhatItStrikesTwiceAndExplodesOnce)
{
    TestTarget* struck = Target(500, 0);
    TestTarget* near = Target(540, 60);
    TestTarget* out = Target(500, 160);
    Shooter* car = new Shooter(0);
    // The last two arguments are the blast radius and the zero-based level, so 1 is level 2.
    auto* rocket = new CRocket(car->GetID(), 100, 0, 0, 1, 0, 1500, 150, 1);
    const int id = rocket->GetID();
    Fly(0.5);
    // The rocket is done but not yet deleted, as it outlives its explosion by at least two
    // seconds. That is what lets the checks below still use the pointer.
    ASSERT_TRUE(rocket->IsDone());
    ASSERT_EQ(struck->hits.size(), 2u) << "the direct hit, then the blast";
    EXPECT_FLOAT_EQ(struck->hits[0].damage, 100);
    EXPECT_TRUE(struck->hits[0].explosive);
    EXPECT_EQ(struck->hits[0].comboKind, 1);
    EXPECT_FLOAT_EQ(struck->hits[0].forceDirection.y, -50);
    // The blast weakens linearly with the distance from where the rocket stopped, not from what it
    // struck. With radius 150 and damage 100, a target 75 away takes (1 - 75 / 150) * 100 = 50.
    const Vector2D at = rocket->GetPosition2D();
    EXPECT_NEAR(struck->hits[1].damage, (1 - at.Distance(Vector2D(500, 0)) / 150) * 100, 1e-3);
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_NEAR(near->hits[0].damage, (1 - at.Distance(Vector2D(540, 60)) / 150) * 100, 1e-3);
    EXPECT_GE(near->hits[0].forceDirection.y, 40);
    EXPECT_LE(near->hits[0].forceDirection.y, 150);
    // This target is 160 to the side of the rocket's path, so it is beyond the radius of 150
    // wherever the rocket explodes.
    EXPECT_TRUE(out->hits.empty());
    // Level 2's explosion, a scorch mark and the bang.
    for (int effect : {27, 30, 33})
        EXPECT_EQ(Count(effect), 1) << effect;
    EXPECT_EQ(decals.size(), 1u);
    EXPECT_EQ(Count("Weapon/rocket_hit"), 1);
    EXPECT_FALSE(rocket->GetMeshEntity()->isAttached()) << "the rocket itself is gone from view";
    // It stays while its explosion fades: until the whole second two to
    // three seconds on has passed.
    Fly(0.9);
    EXPECT_TRUE(Alive(id));
    // The clock started at 100.0 and the rocket exploded about a third of a second later. The 0.9
    // s before this ended near 101.4, too early for removal; these 2.2 s lead to about 103.6, past
    // the latest possible moment.
    Fly(2.2);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(struck->hits.size(), 2u);
}

TEST_F(ProjectileTest, ABlastHurtsCiviliansByDistanceButNeverBrokenParts)
{
    TestTarget* civilian = Target(110, 0, kCivilian);
    TestTarget* part = Target(100, 5, kObjectPart);
    TestTarget* crate = Target(100, 49.5, kDestroyable);
    TestTarget* edge = Target(100, 50);
    Shooter* car = new Shooter(0);
    // Speed 0 keeps the rocket at (100, 0), and the blast is called directly, so the distances
    // below are exact.
    auto* rocket = new CRocket(car->GetID(), 100, 100, 0, 1, 0, 0, 50);
    rocket->DealBlastDamage(50);
    ASSERT_EQ(civilian->hits.size(), 1u);
    // 10 of 50 away: (1 - 10 / 50) * 100 = 80. The crate at 49.5 gets (1 - 0.99) * 100 = 1, and
    // the part would get 90 if it were not left out by its type.
    EXPECT_FLOAT_EQ(civilian->hits[0].damage, 80);
    ASSERT_EQ(crate->hits.size(), 1u);
    EXPECT_NEAR(crate->hits[0].damage, 1, 1e-3);
    EXPECT_TRUE(part->hits.empty());
    EXPECT_TRUE(edge->hits.empty()) << "exactly at the radius is outside";
}

TEST_F(ProjectileTest, ARocketThatHitsAWallExplodesThere)
{
    Wall(Ogre::Vector3(400, 20, 0), Ogre::Vector3(20, 40, 200), VX::CG_Destroyable);
    TestTarget* near = Target(380, 30);
    Shooter* car = new Shooter(0);
    // Without the level argument the first level's explosion is used, effect 26, where the level-2
    // rocket above gives 27.
    auto* rocket = new CRocket(car->GetID(), 100, 0, 0, 1, 0, 1200, 100);
    Fly(0.5);
    EXPECT_TRUE(rocket->IsDone());
    EXPECT_LT(rocket->GetPosition2D().x, 400);
    ASSERT_EQ(near->hits.size(), 1u);
    EXPECT_TRUE(near->hits[0].explosive);
    EXPECT_EQ(Count(26), 1);
}

TEST_F(ProjectileTest, ARocketThatLeavesTheWorldIsRemoved)
{
    Shooter* car = new Shooter(0);
    auto* rocket = new CRocket(car->GetID(), 100, 15900, 0, 1, 0, 2000, 100);
    const int id = rocket->GetID();
    // The rocket could cover 400 units in this time. A rocket that had exploded would still be
    // alive after 0.2 s, so its absence shows that it was removed at once.
    Fly(0.2);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(Count("Weapon/rocket_hit"), 0) << "it does not explode out there";
}

TEST_F(ProjectileTest, ARailgunBeamHitsEverythingAlongItsLineOnceAndFadesAfterOneAndAHalfSeconds)
{
    TestTarget* first = Target(100, 10);
    TestTarget* second = Target(900, -25);
    TestTarget* civilian = Target(500, 0, kCivilian);
    TestTarget* wide = Target(500, 45);
    TestTarget* beyond = Target(1040, 0);
    Shooter* car = new Shooter(0);
    // The beam is 1000 long and reaches 30 to each side. The targets 10 and 25 off the line are
    // within it; the one 45 off and the one 40 past the end are not.
    auto* beam = new CRailgunProjectile(car->GetID(), 150, 0, 0, 1, 0, 1000, 30, Ogre::Vector3(0, 40, 0));
    const int id = beam->GetID();
    EXPECT_EQ(beam->GetMeshEntity()->getMesh()->getName(), "Meshes/Projectiles/projectile_railgun_01.mesh");
    EXPECT_TRUE(beam->GetMeshEntity()->getAnimationState("idle")->getEnabled());
    // Two frames, yet each target has one hit: the pass that found them was the last.
    Fly(1.0 / 30);
    for (TestTarget* t : {first, second, civilian})
    {
        ASSERT_EQ(t->hits.size(), 1u);
        EXPECT_FLOAT_EQ(t->hits[0].damage, 150);
        EXPECT_EQ(t->hits[0].comboKind, 2);
    }
    EXPECT_TRUE(wide->hits.empty());
    EXPECT_TRUE(beyond->hits.empty());
    TestTarget* late = Target(300, 0);
    Fly(1.0);
    EXPECT_TRUE(late->hits.empty()) << "one pass that finds anything, none after";
    EXPECT_EQ(first->hits.size(), 1u);
    EXPECT_TRUE(Alive(id));
    // About 1.53 s of life in all, just past the beam's one and a half seconds.
    Fly(0.5);
    EXPECT_FALSE(Alive(id));
}

TEST_F(ProjectileTest, ARailgunBeamThatFindsNothingKeepsLookingWhileItLives)
{
    Shooter* car = new Shooter(0);
    new CRailgunProjectile(car->GetID(), 150, 0, 0, 1, 0, 1000, 30, Ogre::Vector3(0, 40, 0), 2);
    Fly(0.5);
    TestTarget* walkedIn = Target(200, 0);
    // Thirty frames have found nothing, and the beam is still looking. These two frames give one
    // hit, not two, because the first find ends the search.
    Fly(1.0 / 30);
    EXPECT_EQ(walkedIn->hits.size(), 1u);
}

TEST_F(ProjectileTest, ProjectilesAreAlwaysActiveTypeSixEntitiesFacingTheirHeading)
{
    Shooter* car = new Shooter(0);
    // Starts at x 5, z 7 and heads along the world's z axis, the second component of the 2D
    // heading.
    auto* bullet = new CBullet(car->GetID(), 10, 5, 7, 0, 1, 1000);
    EXPECT_EQ(bullet->GetEntityType(), 6);
    EXPECT_EQ(bullet->GetSceneNode()->getName(), "Bullet_" + std::to_string(bullet->GetID()));
    EXPECT_FLOAT_EQ(bullet->GetPosition().y, 10);
    const auto& active = cells.GetAlwaysActive();
    EXPECT_NE(std::find(active.begin(), active.end(), bullet), active.end());
    // Along +z: the node's own +x turns onto the heading.
    const Ogre::Vector3 forward = bullet->GetSceneNode()->getOrientation() * Ogre::Vector3::UNIT_X;
    EXPECT_NEAR(forward.z, 1, 1e-5);
    // Half a turn is worth its own check: a shortest rotation from +x to -x has no single axis, so
    // it can easily come out wrong.
    auto* rocket = new CRocket(car->GetID(), 10, 0, 0, -1, 0, 1000, 50);
    EXPECT_EQ(rocket->GetSceneNode()->getName(), "Rocket_" + std::to_string(rocket->GetID()));
    EXPECT_NEAR((rocket->GetSceneNode()->getOrientation() * Ogre::Vector3::UNIT_X).x, -1, 1e-5);
}

TEST(ProjectileMeshes, TheContentToolMakesTheRocketAndBothBeams)
{
    // Looks for the files on disk in the content folder, without an engine, so a missing mesh
    // shows up here by name and not as a failed load in another test.
    for (const std::string& m : {std::string("projectile_rocket"), std::string("projectile_railgun_01"),
                                 std::string("projectile_railgun_02")})
        EXPECT_TRUE(std::ifstream(std::string(VX_CONTENT_DIR) + "/Meshes/Projectiles/" + m + ".mesh").good()) << m;
    EXPECT_EQ(RailgunProjectileMeshes[2], RailgunProjectileMeshes[1]) << "level 3 shows the level-2 beam";
}
