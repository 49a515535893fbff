/*
 * Checks the car damage rules as plain functions, with no engine or scene: health after a hit, a
 * wreck's blast by distance, the look changes as health moves, and the choice of an upgrade mesh.
 * The look tests pass one DamageLooks from call to call, because UpdateDamageLooks reports just
 * the changes from the state kept there. Describe flattens those changes into a string, so their
 * order is tested as well.
 */
#include "GameEngine/Vehicle/CarDamage.h"

#include <gtest/gtest.h>

#include <set>

TEST(CarDamage, ArmourTakesItsShareOffEveryHit)
{
    struct Case { float health, damage, armour, expected; };
    // Armour is subtracted, not multiplied: 400 - (100 - 0.3) = 300.3, while 400 - (0.2 - 0.3) =
    // 400.1.
    const Case cases[] = {
        {400, 100, 0.3f, 300.3f}, // armour off the hit
        {400, 0.2f, 0.3f, 400.1f}, // a hit below the armour heals
        {500, 0.2f, 0.3f, 500},    // never above the maximum
        {50, 100, 0.1f, 0},        // never below zero
    };
    for (const Case& c : cases)
        EXPECT_NEAR(HealthAfterHit(c.health, 500, c.damage, c.armour), c.expected, 1e-3) << c.health << " " << c.damage;
}

TEST(CarDamage, WreckBlastFallsOffWithDistance)
{
    EXPECT_FLOAT_EQ(WreckBlastDamage(0), 1500);
    // The fall-off is linear, 1500 * (1 - distance / 100), and stays at zero past 100 instead of
    // turning negative.
    EXPECT_FLOAT_EQ(WreckBlastDamage(50), 750);
    EXPECT_FLOAT_EQ(WreckBlastDamage(99.9), 1.5f);
    EXPECT_FLOAT_EQ(WreckBlastDamage(100), 0);
    EXPECT_FLOAT_EQ(WreckBlastDamage(250), 0);
}

namespace
{
std::string Describe(const std::vector<DamageLookChange>& changes)
{
    std::string s;
    for (const DamageLookChange& c : changes)
    {
        if (c.kind == DamageLookChange::SetMaterial)
            s += "m" + std::to_string(static_cast<int>(c.stage));
        else
            s += (c.kind == DamageLookChange::CreateParticle ? "+" : "-") + std::to_string(c.particle);
        s += " ";
    }
    return s;
}
} // namespace

TEST(CarDamage, LooksFollowTheHealthShareBothWays)
{
    struct Step { float r; const char* changes; CarDamageStage material; };
    const Step steps[] = {
        {1.0f, "", CarDamageStage::Intact},
        {0.7f, "m1 +0 ", CarDamageStage::Dest75},
        {0.7f, "", CarDamageStage::Dest75},         // no repeats
        {0.4f, "m2 +1 ", CarDamageStage::Dest50},
        {0.2f, "m3 +2 ", CarDamageStage::Dest25},
        {0.6f, "m2 -2 m1 -1 ", CarDamageStage::Dest75}, // healed
        {0.8f, "m0 -0 ", CarDamageStage::Intact},
    };
    DamageLooks looks;
    // Each row starts from the looks the row before left, so the order of the table matters: 0.6
    // after 0.2 undoes two stages.
    for (const Step& s : steps)
    {
        EXPECT_EQ(Describe(UpdateDamageLooks(s.r, looks)), s.changes) << s.r;
        EXPECT_EQ(looks.material, s.material) << s.r;
    }
}

TEST(CarDamage, OneHitToTenPercentSkipsTheMiddleSmokeAndHealingBackSaysFifty)
{
    DamageLooks looks;
    EXPECT_EQ(Describe(UpdateDamageLooks(0.1f, looks)), "m1 +0 m3 +2 ");
    EXPECT_EQ(looks.material, CarDamageStage::Dest25);
    EXPECT_FALSE(looks.particle[1]);
    // Particle 1 was never created, so the way back stops at Dest50, although the same 0.6 gives
    // Dest75 after a gradual fall.
    EXPECT_EQ(Describe(UpdateDamageLooks(0.6f, looks)), "m2 -2 ");
    EXPECT_EQ(looks.material, CarDamageStage::Dest50);
}

TEST(CarDamage, UpgradeMeshFallsBackToLowerLevels)
{
    const std::set<std::string> present = {"Meshes/Cars/taxi_armour_1.mesh", "Meshes/Cars/bus_old_ramming_2.mesh"};
    auto exists = [&](const std::string& m) { return present.count(m) > 0; };
    EXPECT_EQ(UpgradePartMesh("Meshes/Cars/taxi.mesh", "armour", 3, exists), "Meshes/Cars/taxi_armour_1.mesh");
    EXPECT_EQ(UpgradePartMesh("Meshes/Cars/taxi.mesh", "ramming", 2, exists), "");
    EXPECT_EQ(UpgradePartMesh("Meshes/Cars/taxi.mesh", "armour", 0, exists), "");
    EXPECT_EQ(UpgradePartMesh("Meshes/Cars/bus_old.mesh", "ramming", 3, exists), "Meshes/Cars/bus_old_ramming_2.mesh");
}
