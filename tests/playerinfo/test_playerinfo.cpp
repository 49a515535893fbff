/*
 * Tests the player's saved progress, the car lookup tables and the mapping from input to car
 * controller calls. The progress tests build a new PlayerInfo, change it through its fields or
 * methods and read the result back, so nothing carries over between them. Mission results enter
 * through AccumulateMissionStatistics, which adds to both cash and statistics. The control tests
 * need no real car, because MapPlayerControls takes the controller as a parameter and a recorder
 * is passed instead.
 */
#include "GameEngine/Save/ControlMapping.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/CarTables.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"

#include <cstdint>
#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PlayerInfo, FreshProfileHasOnlyTheTaxiAndNothingElse)
{
    PlayerInfo p;
    EXPECT_EQ(p.GetCash(), 0);
    EXPECT_EQ(p.missionNumber, 1);
    EXPECT_EQ(p.currentCar, 0);
    EXPECT_EQ(p.currentWeaponType, -1);
    for (int i = 0; i < kItemCount; ++i)
        EXPECT_EQ((*p.unlockedItems)[i], i == kTaxiItem ? 1 : 0) << "item " << i;
    for (int v : *p.statistics)
        EXPECT_EQ(v, 0);
    // The arsenal keeps a current weapon type of its own beside the player's field, and both must
    // start at -1.
    EXPECT_EQ(p.arsenal->GetCurrentWeaponType(), -1);
}

TEST(PlayerInfo, ResetReturnsToANewGame)
{
    PlayerInfo p;
    // Everything checked below is first moved off its new-game value, so a value that Reset
    // forgets shows up.
    p.SetCash(500);
    p.currentCar = 4;
    p.missionNumber = 9;
    (*p.unlockedItems)[3] = 1;
    p.upgradeLevels->SetCarLevel(4, kUpgradeArmour, 2);
    p.UpgradeWeapon(kUpgradeRailgun);
    p.safeHouseTipShown = 1;
    p.Reset();
    EXPECT_EQ(p.GetCash(), 0);
    EXPECT_EQ(p.currentCar, 0);
    EXPECT_EQ(p.missionNumber, 1);
    EXPECT_EQ((*p.unlockedItems)[3], 0);
    // Zeroing the item flags is not enough: Reset has to set the taxi's flag again.
    EXPECT_EQ((*p.unlockedItems)[kTaxiItem], 1);
    EXPECT_EQ(p.upgradeLevels->GetCarLevel(4, kUpgradeArmour), 0);
    EXPECT_EQ(p.upgradeLevels->GetWeaponLevel(kUpgradeRailgun, false), 0);
    EXPECT_EQ(p.currentWeaponType, -1);
    EXPECT_EQ(p.safeHouseTipShown, 0);
}

TEST(PlayerInfo, CashStaysWithinItsRange)
{
    // The limit applies to the sum: 9999990 + 100 gives 9999999, and 100 - 500 gives 0 rather than
    // -400.
    struct Case { long long start, earned; int expected; };
    const std::vector<Case> cases = {
        {0, 100, 100}, {9999990, 100, 9999999}, {100, -500, 0}, {0, 9999999, 9999999}, {5, 0, 5},
    };
    for (const Case& c : cases)
    {
        PlayerInfo p;
        p.SetCash(c.start);
        MissionResults r;
        r.cashEarned = static_cast<int>(c.earned);
        AccumulateMissionStatistics(p, r);
        EXPECT_EQ(p.GetCash(), c.expected) << c.start << " + " << c.earned;
    }
    PlayerInfo p;
    // SetCash applies the same two limits by itself, without a mission result.
    p.SetCash(20000000);
    EXPECT_EQ(p.GetCash(), kMaxCash);
    p.SetCash(-1);
    EXPECT_EQ(p.GetCash(), 0);
}

TEST(PlayerInfo, MissionStatisticsAreTruncatedAndAdded)
{
    PlayerInfo p;
    MissionResults r;
    // The fraction is dropped on each call, before adding: 3.9 counts as 3 and two calls give 6,
    // where adding first would give 7.8 and so 7. In the same way 61.7 seconds give 2 * 61 = 122,
    // not 123.
    r.normalKills = 3.9f;
    r.toughKills = 1;
    r.throwerKills = 2;
    r.dogKills = 4;
    r.explodingKills = 5;
    r.rescued = 6;
    r.eaten = 7;
    r.elapsedSeconds = 61.7f;
    AccumulateMissionStatistics(p, r);
    AccumulateMissionStatistics(p, r);
    // The order is the index order of the statistics array. All eight values differ, so two
    // swapped entries would fail.
    const std::array<int, kStatisticsCount> expected = {6, 2, 4, 8, 10, 12, 14, 122};
    for (int i = 0; i < kStatisticsCount; ++i)
        EXPECT_EQ((*p.statistics)[i], expected[i]) << "statistic " << i;
}

TEST(UpgradeLevels, LevelsStopAtThreeAndIndexRowsStartAtLevelOne)
{
    UpgradeLevels u;
    for (int i = 0; i < 5; ++i)
        u.RaiseWeaponLevel(kUpgradeRockets);
    EXPECT_EQ(u.GetWeaponLevel(kUpgradeRockets, false), 3);
    // With true as the second argument the level comes back as a zero-based table row, so level 3
    // gives row 2. Levels 0 and 1 share row 0, so the row alone can't tell whether anything was
    // bought.
    const int rows[4] = {0, 0, 1, 2};
    for (int level = 0; level <= 3; ++level)
    {
        u.SetWeaponLevel(kUpgradeTurbo, level);
        EXPECT_EQ(u.GetWeaponLevel(kUpgradeTurbo, true), rows[level]) << "level " << level;
    }
    CarUpgradeLevelMap car = MakeCarUpgradeLevelMap();
    for (int i = 0; i < 4; ++i)
        RaiseUpgradeLevel(car, kUpgradeSpeed);
    EXPECT_EQ(car[kUpgradeSpeed], 3);
    EXPECT_EQ(car[kUpgradeArmour], 0);
}

TEST(PlayerInfo, WeaponUpgradeMountsThatWeapon)
{
    PlayerInfo p;
    // Each pair holds an upgrade kind and the weapon type it mounts; the two numberings are
    // unrelated. One player goes through all of them, so each upgrade must replace the weapon
    // mounted before it while every kind counts its own level.
    const std::pair<int, int> kinds[] = {{3, 17}, {4, 13}, {5, 12}, {6, 14}, {7, 7}};
    for (auto [kind, weapon] : kinds)
    {
        EXPECT_EQ(p.UpgradeWeapon(kind), weapon);
        EXPECT_EQ(p.currentWeaponType, weapon);
        EXPECT_EQ(p.upgradeLevels->GetWeaponLevel(kind, false), 1);
    }
}

TEST(CarIndex, OutOfRangeFallsBackToTheTaxi)
{
    // These are one below the first car, one past the last, and far outside.
    for (int bad : {-1, 7, 1000})
    {
        EXPECT_EQ(CarMeshName(bad), "Meshes/Cars/taxi.mesh") << bad;
        // The definition path is the exception here: a bad index gives an empty string, not the
        // taxi's path.
        EXPECT_EQ(GetCarDefinitionPath(bad), "") << bad;
        EXPECT_EQ(CarMaterial(bad, CarDamageStage::Dest25), "Manmade/car_vw_taxi_yellow_dest_25") << bad;
        EXPECT_EQ(CarAudioScript(bad), "Scripts/Audio/car_taxi.xml") << bad;
        PlayerInfo p;
        p.currentCar = bad;
        EXPECT_EQ(p.GetCurrentCar(), 0);
        p.upgradeLevels->SetCarLevel(bad, kUpgradeArmour, 2);
        // The level stored under the bad index is read back from car 0, so such a write changes
        // the taxi's own levels.
        EXPECT_EQ(p.upgradeLevels->GetCarLevel(0, kUpgradeArmour), 2);
    }
    EXPECT_EQ(CarMeshName(3), "Meshes/Cars/bus_old.mesh");
    EXPECT_EQ(GetCarDefinitionPath(3), "Scripts/Cars/bus_old.xml");
    EXPECT_EQ(CarFileBaseName(GetCarDefinitionPath(3)), "bus_old");
    EXPECT_EQ(CarMaterial(5, CarDamageStage::Intact), "Manmade/car_police");
    EXPECT_EQ(CarMaterial(5, CarDamageStage::Dest0), "Manmade/car_police_dest_0");
}

namespace
{
// Writes each call down as text, so a test can compare the values and the order of calls at once.
// It has no base class; MapPlayerControls finds the three methods by name, so their names and
// parameters must match what it calls.
struct RecordingController
{
    std::vector<std::string> calls;
    static std::string Fmt(float v)
    {
        // The %g format drops trailing zeros, so 1.0f is recorded as "1" and 0.75f as "0.75", the
        // form the expected strings use.
        char b[32];
        std::snprintf(b, sizeof b, "%g", v);
        return b;
    }
    void SetHandbrake(float v) { calls.push_back("handbrake " + Fmt(v)); }
    void SetThrottle(int d, float v) { calls.push_back("throttle " + std::to_string(d) + " " + Fmt(v)); }
    void SetSteering(int d, float v) { calls.push_back("steering " + std::to_string(d) + " " + Fmt(v)); }
};

// Holds the listed actions on the keyboard and leaves the joypad part at its defaults.
PlayerControlInput Keys(std::initializer_list<int> keys)
{
    PlayerControlInput in;
    for (int k : keys)
        in.key[k] = true;
    return in;
}

PlayerControlInput Pad(std::initializer_list<std::pair<int, float>> pad)
{
    PlayerControlInput in;
    for (auto [a, v] : pad)
    {
        // The active flag and the analogue value are stored apart, so both are set.
        in.pad[a] = true;
        in.padValue[a] = v;
    }
    return in;
}
} // namespace

TEST(ApplyControls, KeyboardAndJoypadMapToControllerCalls)
{
    struct Case
    {
        const char* name;
        PlayerControlInput in;
        std::vector<std::string> calls;
        FireOutcome fire;
    };
    // The first number is the direction, 0 for forward or right and 1 for backward or left, and
    // the second is the strength. A key gives full strength, while the joypad passes its own value
    // on. With nothing held, throttle and steering are still called with 0, which releases the
    // previous input.
    const std::vector<Case> cases = {
        {"nothing", {}, {"handbrake 0", "throttle 0 0", "steering 0 0"}, FireOutcome::StopFire},
        {"W and D", Keys({kActionForward, kActionRight}), {"handbrake 0", "throttle 0 1", "steering 0 1"},
         FireOutcome::StopFire},
        {"S and A", Keys({kActionBackward, kActionLeft}), {"handbrake 0", "throttle 1 1", "steering 1 1"},
         FireOutcome::StopFire},
        {"space and fire", Keys({kActionHandbrake, kActionFire}),
         {"handbrake 1", "throttle 0 0", "steering 0 0"}, FireOutcome::Fire},
        {"pad half throttle, steer left",
         Pad({{kActionForward, 0.5f}, {kActionLeft, 0.75f}}),
         {"handbrake 0", "throttle 0 0.5", "steering 1 0.75"}, FireOutcome::StopFire},
        {"pad reverse, right, handbrake, fire",
         Pad({{kActionBackward, 0.4f}, {kActionRight, 1.0f}, {kActionHandbrake, 1}, {kActionFire, 1}}),
         {"handbrake 1", "throttle 1 0.4", "steering 0 1"}, FireOutcome::Fire},
    };
    for (const Case& c : cases)
    {
        RecordingController rc;
        EXPECT_EQ(MapPlayerControls(c.in, false, rc), c.fire) << c.name;
        EXPECT_EQ(rc.calls, c.calls) << c.name;
    }
}

TEST(ApplyControls, EveryActiveInputCallsInTurnSoTheJoypadComesLast)
{
    // Forward on the keyboard and backward on the joypad don't cancel out: both throttle calls are
    // made. A controller that keeps the latest call ends with 0.6 backward.
    PlayerControlInput in = Keys({kActionForward, kActionLeft});
    in.pad[kActionBackward] = true;
    in.padValue[kActionBackward] = 0.6f;
    RecordingController rc;
    MapPlayerControls(in, false, rc);
    const std::vector<std::string> expected = {"handbrake 0", "throttle 0 1", "throttle 1 0.6", "steering 1 1"};
    EXPECT_EQ(rc.calls, expected);
}

TEST(ApplyControls, AHeldCarIgnoresEveryInput)
{
    PlayerControlInput in = Keys({kActionForward, kActionLeft, kActionFire});
    in.pad[kActionFire] = true;
    RecordingController rc;
    EXPECT_EQ(MapPlayerControls(in, true, rc), FireOutcome::StopFire);
    // The held car gets the handbrake at 1 and zero throttle and steering, even though keys are
    // down and both devices ask to fire.
    const std::vector<std::string> expected = {"handbrake 1", "throttle 0 0", "steering 0 0"};
    EXPECT_EQ(rc.calls, expected);
}

TEST(PlayerInfo, MissionStatisticsStopAtTheLargestASaveHolds)
{
    PlayerInfo p;
    // Every statistic starts at the largest int, so a plain addition of 3 would overflow.
    p.statistics->fill(INT32_MAX);
    MissionResults r;
    r.normalKills = r.toughKills = r.throwerKills = r.dogKills = r.explodingKills = 3;
    // Converting 1e30 to int is undefined in C++, so the value must be limited before the cast,
    // not after it.
    r.rescued = r.eaten = 1e30f;
    r.elapsedSeconds = 60;
    AccumulateMissionStatistics(p, r);
    for (int i = 0; i < kStatisticsCount; ++i)
        EXPECT_EQ((*p.statistics)[i], INT32_MAX) << "statistic " << i;
}
