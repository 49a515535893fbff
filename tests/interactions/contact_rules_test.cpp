// The numbers of the car's contacts: crash and scratch sounds, damage to
// destroyable objects, and the impulse exchange of ramming a zombie.
#include "GameEngine/Physics/ContactCallbacks.h"
#include "GameEngine/Vehicle/VehicleInteractions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using VX::Physics::CarContactSound;
using VX::Physics::CarPushContact;

// The rows sit close to the limits of the choice. At high speed 0.51 is still a crash, 0.45 a
// scratch and 0.4 silent, so how squarely the car hits picks the kind of sound. Speed then picks
// the loud or the small one.
TEST(CarContactSound, HeadOnCrashesAndSlidesScratch)
{
    struct Case { float speed, headOn; const char* name; int mode; };
    const Case cases[] = {
        {400, 0.9f, "Car/crash", 0},
        {351, 0.51f, "Car/crash", 0},
        {200, 0.9f, "Car/crash_small", 0},
        {40, 0.9f, nullptr, 0},            // a crawl into a wall is silent
        {100, 0.45f, "Car/scratch", 2},    // sliding: only while the last one is over
        {30, 0.45f, "Car/scratch_small", 2},
        {400, 0.4f, nullptr, 0},           // glancing
        {400, -0.9f, nullptr, 0},          // moving away
    };
    for (const Case& c : cases)
    {
        // A null name means no sound. Both sides turn it into "-", because a std::string must not
        // be built from a null pointer.
        const CarContactSound s = VX::Physics::ChooseCarContactSound(c.speed, c.headOn);
        EXPECT_EQ(std::string(s.name ? s.name : "-"), std::string(c.name ? c.name : "-")) << c.speed << " " << c.headOn;
        // The play mode is compared just for rows that expect a sound; the 0 in the silent rows is
        // filler.
        if (c.name)
        {
            EXPECT_EQ(s.playMode, c.mode) << c.speed << " " << c.headOn;
        }
    }
}

TEST(CarPushDamage, SpeedIntoTheObjectAntiRammingAndRammingScaleIt)
{
    // The contact direction is not set here, so the cases count on the default under which motion
    // along +X goes into the object.
    CarPushContact c;
    c.pointVelocity = Ogre::Vector3(200, 0, 0);
    c.objectMass = 100;
    c.objectMaxHealth = 80;
    // 200 * 200 * 0.0025 = 100 at anti-ramming 0 and ramming 0.
    struct Case { float antiRamming, restitution, expected; };
    // The base of 100 is scaled by (1 - antiRamming) * (1 + restitution): 0.5 and 0.5 give 100 *
    // 0.5 * 1.5 = 75, and -1 doubles it. Anti-ramming 5 would give a negative factor, but the
    // damage stops at 0.
    const Case cases[] = {
        {0, 0, 100}, {1, 0, 0}, {-1, 0, 200}, {5, 0, 0}, {0, 0.5f, 150}, {0.5f, 0.5f, 75},
    };
    for (const Case& k : cases)
    {
        c.antiRamming = k.antiRamming;
        c.restitution = k.restitution;
        EXPECT_NEAR(VX::Physics::CarPushDamage(c), k.expected, 1e-3) << k.antiRamming << " " << k.restitution;
    }
}

TEST(CarPushDamage, BacksAwaySlowPushesAndTheUnstoppableCar)
{
    CarPushContact c;
    c.objectMass = 100;
    c.objectMaxHealth = 80;
    c.pointVelocity = Ogre::Vector3(-200, 0, 0);
    EXPECT_FLOAT_EQ(VX::Physics::CarPushDamage(c), 0) << "moving away";

    // A slow car's drive counts: q = 6000 / 100, 60 / 30 * 2.5 = 5.
    c.pointVelocity = Ogre::Vector3(0, 0, 0);
    c.driveForce = Ogre::Vector3(6000, 0, 0);
    EXPECT_NEAR(VX::Physics::CarPushDamage(c), 5, 1e-3);
    c.driveForce = Ogre::Vector3(-6000, 0, 0);
    EXPECT_FLOAT_EQ(VX::Physics::CarPushDamage(c), 0) << "pulling away";
    // At 30 the expected 30 * 30 * 0.0025 = 2.25 comes from the speed alone, although the same
    // drive of 6000 gave 5 at standstill.
    c.pointVelocity = Ogre::Vector3(30, 0, 0);
    c.driveForce = Ogre::Vector3(6000, 0, 0);
    EXPECT_NEAR(VX::Physics::CarPushDamage(c), 30 * 30 * 0.0025f, 1e-3) << "fast enough: the drive no longer counts";

    // Anti-ramming 1 would scale ordinary damage to 0. At 2001 the result is instead the object's
    // maximum health plus one, 80 + 1 = 81, whatever the scaling.
    c.antiRamming = 1; // even the ram-proof
    c.pointVelocity = Ogre::Vector3(2001, 0, 0);
    EXPECT_FLOAT_EQ(VX::Physics::CarPushDamage(c), 81);
}

namespace
{
// Builds a hit straight along X. Both arms lie on the normal, so the impulse turns neither body
// and the masses alone decide the exchange.
RamContact HeadOn(float speed)
{
    RamContact c;
    c.pointVelocity = Ogre::Vector3(speed, 0, 0);
    c.normal = Ogre::Vector3::UNIT_X;
    c.carArm = Ogre::Vector3(60, 0, 0); // along the normal: no turning
    c.zombieArm = Ogre::Vector3(-11, 0, 0);
    c.carMass = 1000;
    c.zombieMass = 100;
    c.carInertiaY = 1e6f;
    c.zombieInertiaY = 1e3f;
    c.restitution = 0.2f;
    return c;
}
} // namespace

TEST(RamZombie, ImpulseExchangeAndDamageOfAHeadOnHit)
{
    const RamContact c = HeadOn(300);
    const RamOutcome out = ComputeRam(c);
    // The zombie counts with 0.8 of its mass, so k = 1 / 80 = 0.0125. At 300 the impulse is -300 /
    // (0.001 + 0.0125), about -22222, and the zombie gains about 278 along X. Restitution does not
    // enter the impulse; it shows up only in the damage, 1.2 * 100 = 120.
    const float k = 1.0f / (0.8f * 100);
    const float j = -300 / (1.0f / 1000 + k);
    // The tolerance is relative, since an absolute one would be too strict for a float in the tens
    // of thousands.
    EXPECT_NEAR(out.impulse, j, std::fabs(j) * 1e-4);
    EXPECT_NEAR(out.zombieVelocityChange.x, -j * k, 1e-2) << "thrown ahead of the car";
    EXPECT_FLOAT_EQ(out.zombieVelocityChange.y, 0);
    EXPECT_NEAR(out.damage, 1.2f * 10 * 10, 1e-3) << "(e + 1) (300 / 30)^2";
    EXPECT_FALSE(out.pushed);
}

TEST(RamZombie, ASlowCarsDrivePushesOnBelowSixty)
{
    // The two speeds lie on either side of 60. Each is run with and without the same drive, so the
    // coasting result is the baseline and no absolute number is needed.
    for (float speed : {59.0f, 61.0f})
    {
        RamContact c = HeadOn(speed);
        c.driveForce = Ogre::Vector3(40000, 0, 0);
        const RamOutcome pushing = ComputeRam(c);
        c.driveForce = Ogre::Vector3::ZERO;
        const RamOutcome coasting = ComputeRam(c);
        if (speed < 60)
        {
            EXPECT_TRUE(pushing.pushed);
            EXPECT_GT(pushing.damage, coasting.damage);
            EXPECT_GT(pushing.zombieVelocityChange.x, coasting.zombieVelocityChange.x);
        }
        else
        {
            EXPECT_FALSE(pushing.pushed);
            EXPECT_FLOAT_EQ(pushing.damage, coasting.damage);
        }
    }
}

TEST(RamZombie, MissingMassesAndInertiasTakeTheirStandIns)
{
    RamContact given = HeadOn(100);
    // These are the values that a zero mass or inertia is replaced by, so the contact with zeros
    // must give the same impulse as the one that spells them out.
    given.carMass = 1111;
    given.zombieMass = 200;
    given.carInertiaY = 0.001f;
    given.zombieInertiaY = 0.001f;
    RamContact missing = given;
    missing.carMass = missing.zombieMass = missing.carInertiaY = missing.zombieInertiaY = 0;
    EXPECT_FLOAT_EQ(ComputeRam(missing).impulse, ComputeRam(given).impulse);
}

TEST(RamZombie, RestitutionPenetrationAndHitSide)
{
    // The flag decides whether the second value is added to the first: 0.3 + 0.3 = 0.6 with it,
    // 0.3 without. The result is held just inside -1 and 1, so 0.7 + 0.5 becomes 0.99999.
    EXPECT_NEAR(RammingRestitution(0.3f, 0.3f, true), 0.6f, 1e-6);
    EXPECT_NEAR(RammingRestitution(0.3f, 0.3f, false), 0.3f, 1e-6);
    EXPECT_FLOAT_EQ(RammingRestitution(0.7f, 0.5f, true), 0.99999f);
    EXPECT_FLOAT_EQ(RammingRestitution(-2.0f, 0, false), -0.99999f);

    EXPECT_FLOAT_EQ(RamPenetration(10), -1) << "one unit out of the hull";
    EXPECT_FLOAT_EQ(RamPenetration(15), -3) << "beyond the radius: three further";

    // The corner is twice atan(0.4), about 43.6 degrees. The diagonal direction lies 45 degrees
    // off forward and so already counts as the side, 6, while straight ahead is 4 and straight
    // behind 5.
    const float corner = 2 * std::atan2(40.0f, 100.0f);
    const Ogre::Vector3 forward = Ogre::Vector3::UNIT_X;
    EXPECT_EQ(RamHitKind(forward, Ogre::Vector3::UNIT_X, corner), 4);
    EXPECT_EQ(RamHitKind(forward, Ogre::Vector3::NEGATIVE_UNIT_X, corner), 5);
    EXPECT_EQ(RamHitKind(forward, Ogre::Vector3::UNIT_Z, corner), 6);
    EXPECT_EQ(RamHitKind(forward, Ogre::Vector3(1, 0, 1).normalisedCopy(), corner), 6) << "past the corner";
}
