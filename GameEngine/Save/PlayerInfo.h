#pragma once
// The player's progress through the story and everything that belongs to the
// player rather than to the current mission: the car in the world, the
// weapons, the cash, upgrade levels, the chosen car, unlocked shop items,
// statistics, the next mission, the tip flags and the mounted weapon.
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CVehicle;
class CWeaponArsenal;

constexpr int kMaxCash = 9999999;
constexpr int kItemCount = 33;
constexpr int kTaxiItem = 24;
constexpr int kStatisticsCount = 8;
constexpr int kMaxUpgradeLevel = 3;

// Car upgrade kinds and weapon upgrade kinds.
enum UpgradeKind
{
    kUpgradeArmour = 0,
    kUpgradeRamming = 1,
    kUpgradeSpeed = 2,
    kUpgradeMachineGun = 3,
    kUpgradeRockets = 4,
    kUpgradeRailgun = 5,
    kUpgradeFlamethrower = 6,
    kUpgradeTurbo = 7,
};

using CarUpgradeLevelMap = std::map<int, int>;

CarUpgradeLevelMap MakeCarUpgradeLevelMap();
// One car's level of the kind + 1, kept within 0..3.
void RaiseUpgradeLevel(CarUpgradeLevelMap& levels, int kind);

// Car levels per car (bought per car) and weapon levels (the player's).
class UpgradeLevels
{
public:
    UpgradeLevels();

    std::map<int, CarUpgradeLevelMap>& CarLevels() { return m_carLevels; }
    const std::map<int, CarUpgradeLevelMap>& CarLevels() const { return m_carLevels; }
    std::map<int, int>& WeaponLevels() { return m_weaponLevels; }

    // Level of a car kind (0..2) of a car; a bad car index reads the taxi's.
    int GetCarLevel(int car, int kind) const;
    void SetCarLevel(int car, int kind, int level);
    void RaiseWeaponLevel(int kind);
    void SetWeaponLevel(int kind, int level);
    // With asIndex: level - 1 within 0..2, the row of the weapon parameters.
    int GetWeaponLevel(int kind, bool asIndex) const;

private:
    std::map<int, CarUpgradeLevelMap> m_carLevels;
    std::map<int, int> m_weaponLevels;
};

// Plain weapon level of the upgrade kind of a weapon id.
int WeaponLevelForType(int weaponId);
// Weapon id of a weapon upgrade kind (17 for anything but 4..7).
int WeaponTypeForUpgradeKind(int kind);

// "Meshes/Cars/taxi.mesh" and so on; the taxi's for any other index.
std::string CarMeshName(int car);

// What a finished mission adds to the progress.
struct MissionResults
{
    float normalKills = 0, toughKills = 0, throwerKills = 0, dogKills = 0, explodingKills = 0;
    float rescued = 0, eaten = 0;
    float elapsedSeconds = 0;
    int cashEarned = 0;
};

int ClampCash(long long cash);

class PlayerInfo
{
public:
    PlayerInfo();
    ~PlayerInfo();
    PlayerInfo(const PlayerInfo&) = delete;
    PlayerInfo& operator=(const PlayerInfo&) = delete;

    // Queues the old car for the frame's clean-up and puts a new one of the
    // current car at the pose.
    void SpawnCar(const Ogre::Vector3& position, const Ogre::Quaternion& orientation);
    // Reads this frame's controls and drives the car (once per frame, after
    // the triggers).
    void ApplyControls();
    // The same for a given frame's input.
    void ApplyControlInput(const struct PlayerControlInput& input);

    int UpgradeWeapon(int kind);
    // The weapon the car carries at its next spawn: the one bought last
    // while the player still owns it (an undo in the shop takes it back, a
    // pickup never made it the player's), else the owned weapon of the
    // highest level, the later in the shop on a tie and the turbo last;
    // -1 when the player owns none. The save file keeps the levels only,
    // so after a load this decides.
    int MountedWeapon() const;
    void ResetArsenal();
    void Reset();
    void Release();

    void SetCash(long long cash) { cash_ = ClampCash(cash); }
    void AddCash(long long amount) { cash_ = ClampCash(static_cast<long long>(cash_) + amount); }
    int GetCash() const { return cash_; }
    // The current car, checked: a bad value falls back to the taxi.
    int GetCurrentCar() const;
    void SetCurrentCar(int car) { currentCar = car; }

    CVehicle* car = nullptr;
    std::unique_ptr<CWeaponArsenal> arsenal;
    std::unique_ptr<UpgradeLevels> upgradeLevels;
    int currentCar = 0;
    std::unique_ptr<std::array<std::uint8_t, kItemCount>> unlockedItems;
    std::unique_ptr<std::array<std::int32_t, kStatisticsCount>> statistics;
    int missionNumber = 1;
    std::uint8_t safeHouseTipShown = 0;
    std::uint8_t baseDirectionTipShown = 0;
    int currentWeaponType = -1;

private:
    friend void AccumulateMissionStatistics(PlayerInfo&, const MissionResults&);
    void FreshProgress();
    int cash_ = 0;
};

PlayerInfo& GetPlayerInfo();

// Adds a finished mission's results and earnings.
void AccumulateMissionStatistics(PlayerInfo& player, const MissionResults& results);

// Seams filled by the subsystems that own them: the save file's loader, run
// by the constructor when a save exists. Until installed, a fresh profile.
struct PlayerInfoHooks
{
    std::function<bool()> saveFileExists;
    std::function<void(PlayerInfo&)> loadSaveFile;
};
PlayerInfoHooks& GetPlayerInfoHooks();
