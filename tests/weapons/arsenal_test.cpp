// The arsenal on the player's car: ammunition within the clip, the current
// weapon and its part on the car, fire rates, the turbo's seconds and the
// sounds of firing.
#include "weapon_env.h"

#include "GameEngine/CarPhysics/ICarPhysics.h"
#include "GameEngine/Save/ControlMapping.h"
#include "GameEngine/Vehicle/Projectiles.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"

#include <Ogre.h>

namespace
{
// Slot numbers for CVehicle::GetUpgradePartNode. The mortar has no slot of its own here, because
// it shows the miniguns.
enum Part
{
    kMiniguns = 2,
    kRockets = 3,
    kRailgun = 4,
    kFlamethrower = 5
};
} // namespace

class ArsenalTest : public WeaponTest
{
protected:
    // An Ogre scene node keeps no visibility flag of its own: setVisible passes the value to its
    // attached objects, so the first object's flag is read. A slot without a node counts as
    // hidden.
    bool PartShown(int slot) const
    {
        Ogre::SceneNode* node = player.car->GetUpgradePartNode(slot);
        return node && node->getAttachedObject(0)->getVisible();
    }
    CWeaponArsenal& arsenal() { return *player.arsenal; }
};

TEST_F(ArsenalTest, AmmunitionNeverExceedsTheClip)
{
    SpawnCar();
    // 9999 is far above every clip in these tests, so it simply means "fill the clip". At level 1
    // the machine gun's clip is 200.
    arsenal().AddWeapon(kWeaponMachineGun, 9999);
    EXPECT_EQ(arsenal().GetRounds(kWeaponMachineGun), 200);
    // 180 + 50 would be 230, so this pickup checks that the limit applies to the sum and not just
    // to the amount added.
    arsenal().GetWeapon(kWeaponMachineGun)->SetAmmunition(180);
    arsenal().AddWeapon(kWeaponMachineGun, 50);
    EXPECT_EQ(arsenal().GetRounds(kWeaponMachineGun), 200);
    arsenal().AddWeapon(kWeaponRailgun, 5);
    EXPECT_EQ(arsenal().GetRounds(kWeaponRailgun), 5);
    arsenal().AddWeapon(kWeaponMortar, 100);
    EXPECT_EQ(arsenal().GetRounds(kWeaponMortar), 60);
    // Neither id may change the current weapon: the mortar from the pickup before must still be
    // current afterwards.
    arsenal().AddWeapon(0, 10);
    arsenal().AddWeapon(-1, 10);
    EXPECT_EQ(arsenal().GetCurrentWeaponType(), kWeaponMortar) << "unknown ids add nothing";
}

TEST_F(ArsenalTest, TheNewestWeaponIsCurrentAndOnlyItsPartShows)
{
    SpawnCar(); // every weapon owned at level 1: the car carries the flamethrower
    EXPECT_EQ(arsenal().GetCurrentWeaponType(), kWeaponFlamethrower);
    for (int slot : {kMiniguns, kRockets, kRailgun})
        EXPECT_FALSE(PartShown(slot)) << slot;
    EXPECT_TRUE(PartShown(kFlamethrower));

    arsenal().AddWeapon(kWeaponRockets, 10);
    EXPECT_TRUE(PartShown(kRockets));
    // The player's own record of the weapon type has to follow the arsenal's.
    EXPECT_EQ(player.currentWeaponType, kWeaponRockets);
    EXPECT_EQ(arsenal().GetCurrentWeaponIcon(), "HUD/Rockets");

    arsenal().AddWeapon(kWeaponMortar, 10);
    EXPECT_FALSE(PartShown(kRockets));
    EXPECT_TRUE(PartShown(kMiniguns)) << "the mortar shows the miniguns";
    EXPECT_EQ(arsenal().GetCurrentWeaponIcon(), "HUD/mortar_icon");

    // No slot is listed for the turbo, so the check is that the miniguns left by the mortar
    // disappear.
    arsenal().AddWeapon(kWeaponTurbo, 3);
    EXPECT_FALSE(PartShown(kMiniguns));
    EXPECT_EQ(arsenal().GetCurrentWeaponIcon(), "HUD/Nitro");

    // A pickup of the current kind shows its part again and keeps it current.
    arsenal().AddWeapon(kWeaponRailgun, 2);
    // Hidden by hand, so that the check after the second pickup cannot pass on what the first one
    // left visible. The two pickups of 2 also have to add up to 4 rounds.
    player.car->GetUpgradePartNode(kRailgun)->setVisible(false, true);
    arsenal().AddWeapon(kWeaponRailgun, 2);
    EXPECT_TRUE(PartShown(kRailgun));
    EXPECT_EQ(arsenal().GetCurrentWeaponType(), kWeaponRailgun);
    EXPECT_EQ(arsenal().GetRounds(kWeaponRailgun), 4);
}

TEST_F(ArsenalTest, EachWeaponKeepsItsFireRateAndSpendsOneUnitPerShot)
{
    // Zero projectiles means that a shot creates no CProjectile entity, as with the flamethrower
    // and the mortar.
    struct Case
    {
        int id;
        double rate;  // shots per second at upgrade level 1
        int projectilesPerShot;
    };
    const Case cases[] = {
        {kWeaponMachineGun, 10, 2},
        {kWeaponRockets, 1.5, 1},
        {kWeaponRailgun, 0.8, 1},
        {kWeaponFlamethrower, 12, 0},
        {kWeaponMortar, 1.2, 0},
    };
    for (const Case& c : cases)
    {
        SpawnCar();
        arsenal().AddWeapon(c.id, 9999);
        const int before = arsenal().GetRounds(c.id);
        // Steps of 1/120 s are much shorter than the quickest interval, 1/12 s for the
        // flamethrower. Four seconds should give about 40 machine gun shots, or 3.2 for the
        // railgun; the tolerance of one covers a shot on the very first frame and an unfinished
        // last interval.
        HoldFire(4.0, 1.0 / 120);
        const int shots = before - arsenal().GetRounds(c.id);
        EXPECT_NEAR(shots, 4 * c.rate, 1.0) << c.id;
        // Bullets and beams that hit nothing have flown away meanwhile:
        // count what one more shot makes.
        Fly(3.0);
        const size_t flying = Projectiles().size();
        // Duration and step are equal, so this is exactly one frame. The three seconds before it
        // outlast the longest interval, 1 / 0.8 = 1.25 s, so the weapon is ready to fire again.
        HoldFire(1.0 / 120, 1.0 / 120);
        EXPECT_EQ(Projectiles().size() - flying, size_t(c.projectilesPerShot)) << c.id;
        // The recorder has run since the level was set up, so it holds the shots of the four
        // seconds plus the single one just fired.
        EXPECT_EQ(Count("+loop"), shots + 1) << c.id << ": every shot updates the loop sound";
        Restart();
    }
}

TEST_F(ArsenalTest, TheMachineGunFiresTwoBulletsFromItsMountsUntilEmpty)
{
    CVehicle* car = SpawnCar();
    arsenal().AddWeapon(kWeaponMachineGun, 2);
    // Three frames of 1/60 s. The gun needs 0.1 s between shots, so just one pair of bullets
    // leaves and one of the two rounds remains.
    HoldFire(0.05);
    std::vector<CProjectile*> bullets = Projectiles();
    ASSERT_EQ(bullets.size(), 2u);
    EXPECT_EQ(arsenal().GetRounds(kWeaponMachineGun), 1);
    // A Vector2D's y holds the world's z, which is why GetStart().y is compared with the mounts' z
    // below. The order of the bullets is not fixed, so either mount is accepted for each.
    const float mountZ[2] = {car->GetMountNode(0)->_getDerivedPosition().z, car->GetMountNode(1)->_getDerivedPosition().z};
    for (CProjectile* b : bullets)
    {
        EXPECT_EQ(b->GetOwnerId(), car->GetID());
        EXPECT_EQ(b->GetDamage(), 12);
        EXPECT_NEAR(b->GetMaxSpeed(), 2400, 1e-6);
        // cos(0.05) is about 0.99875, so a bullet at the edge of the spread still passes 0.998.
        EXPECT_GT(b->GetHeading().x, 0.998) << "along the car, spread at most 0.05 rad";
        EXPECT_TRUE(std::abs(b->GetStart().y - mountZ[0]) < 1e-3 || std::abs(b->GetStart().y - mountZ[1]) < 1e-3);
    }
    EXPECT_EQ(Count(0), 2) << "a muzzle flash at each mount";
    // The second shot comes about 0.1 s after the first, while the first pair is still in flight,
    // hence four bullets.
    while (arsenal().GetRounds(kWeaponMachineGun) > 0)
        HoldFire(1.0 / 60);
    EXPECT_EQ(Projectiles().size(), 4u);
    EXPECT_TRUE(PartShown(kMiniguns));
    // The shot that empties the gun leaves its part visible. It is the next attempt to fire, with
    // no rounds left, that hides the part and stops the loop sound.
    HoldFire(1.0 / 60);
    EXPECT_FALSE(PartShown(kMiniguns)) << "an empty gun's part disappears";
    EXPECT_GT(Count("-loop"), 0);
}

TEST_F(ArsenalTest, UpgradeLevelsZeroAndOneBothUseTheFirstLevel)
{
    for (int level : {0, 1, 2, 3})
    {
        SpawnCar(level);
        arsenal().AddWeapon(kWeaponMachineGun, 9999);
        // Indexed by upgrade level. The weapon's own level is zero-based, so upgrade level 3
        // becomes 2, while 0 and 1 both become 0.
        const int expected[] = {200, 200, 300, 400};
        EXPECT_EQ(arsenal().GetRounds(kWeaponMachineGun), expected[level]) << level;
        EXPECT_EQ(arsenal().GetCurrentWeapon()->GetLevel(), std::max(0, level - 1)) << level;
        Restart();
    }
}

TEST_F(ArsenalTest, LevelThreeRocketsAndRailgunFireAPairFromBothMounts)
{
    for (int id : {kWeaponRockets, kWeaponRailgun})
    {
        SpawnCar(3);
        arsenal().AddWeapon(id, 10);
        HoldFire(0.05);
        EXPECT_EQ(Projectiles().size(), 2u) << id;
        EXPECT_EQ(arsenal().GetRounds(id), 9) << id << ": one unit for the pair";
        Restart();
    }
}

TEST_F(ArsenalTest, HeldTurboSpendsAUnitPerSecondAndBoostsOnlyWhileFireIsHeld)
{
    SpawnCar();
    arsenal().AddWeapon(kWeaponTurbo, 9999);
    ASSERT_EQ(arsenal().GetRounds(kWeaponTurbo), 10);
    // 75 frames of 1/30 s. Two flames per frame make about 150 recorded effects, well above the
    // 100 asked for below.
    HoldFire(2.5, 1.0 / 30);
    EXPECT_EQ(arsenal().GetRounds(kWeaponTurbo), 7) << "units at 0, 1 and 2 s";
    EXPECT_TRUE(player.car->GetCarPhysics()->AreThrustersOn());
    EXPECT_GT(Count(36), 100) << "the flames at both exhausts on every frame";

    // The controls let go of fire: the boost and the loop sound stop.
    player.ApplyControlInput(PlayerControlInput());
    EXPECT_FALSE(player.car->GetCarPhysics()->AreThrustersOn());
    EXPECT_EQ(sounds.back(), "-loop");

    // The rounds are taken away directly, so the next input holds fire with an empty turbo and
    // must leave the thrusters off.
    arsenal().GetWeapon(kWeaponTurbo)->SetAmmunition(0);
    PlayerControlInput fire;
    fire.key[kActionFire] = true;
    player.ApplyControlInput(fire);
    EXPECT_FALSE(player.car->GetCarPhysics()->AreThrustersOn()) << "no boost without ammunition";
}

TEST_F(ArsenalTest, FiringWithoutAWeaponClicksOncePerPress)
{
    SpawnCar(0); // a player who owns no weapon
    // HoldFire does not touch this flag, so the test plays the key itself: true for the one frame
    // of the press, then false for the 30 frames in which fire stays down.
    fireJustPressed = true;
    HoldFire(1.0 / 60);
    fireJustPressed = false;
    HoldFire(0.5);
    EXPECT_EQ(Count("Weapon/empty"), 1);
    fireJustPressed = true;
    HoldFire(1.0 / 60);
    EXPECT_EQ(Count("Weapon/empty"), 2);
}

TEST_F(ArsenalTest, TheFlamethrowerBurnsWhatIsInItsConeAndReach)
{
    CVehicle* car = SpawnCar(); // level 1: reach 300, cone 30 degrees
    // Distances and angles are laid out from the flamethrower's mount, not from the car's origin.
    const Ogre::Vector3 nozzle = car->GetMountNode(7)->_getDerivedPosition();
    TestTarget* ahead = Target(nozzle.x + 200, nozzle.z);
    // Half of the 30 degree cone is 15 degrees, or PI / 12. At 200 ahead the cone is 200 * tan(15)
    // = 53.6 wide to each side, so this target at 51.6 is just inside. The next one, at 80, stands
    // at about 21.8 degrees and is outside.
    TestTarget* edge = Target(nozzle.x + 200, nozzle.z + 200 * std::tan(Ogre::Math::PI / 12) - 2);
    TestTarget* wide = Target(nozzle.x + 200, nozzle.z + 80);
    TestTarget* far = Target(nozzle.x + 310, nozzle.z);
    TestTarget* behind = Target(nozzle.x - 100, nozzle.z);
    arsenal().AddWeapon(kWeaponFlamethrower, 1);
    // Three frames, but the flamethrower's interval is 1/12 s, so a single burst is fired and each
    // target in the cone is hit once.
    HoldFire(0.05);
    for (TestTarget* t : {ahead, edge})
    {
        ASSERT_EQ(t->hits.size(), 1u);
        EXPECT_EQ(t->hits[0].damageKind, 1);
        EXPECT_EQ(t->hits[0].comboKind, 3);
        EXPECT_FALSE(t->hits[0].explosive);
        EXPECT_FLOAT_EQ(t->hits[0].damage, 8);
        // No projectile lies between the car and the target, so the car itself is the sender. A
        // bullet's damage carries the bullet's id instead.
        EXPECT_EQ(t->senders[0], car->GetID());
    }
    for (TestTarget* t : {wide, far, behind})
        EXPECT_TRUE(t->hits.empty());
    EXPECT_EQ(Count(3), 1) << "the level's flame at the nozzle";
}
