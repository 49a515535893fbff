/*
 * Keeps the player's progress in memory: levels, cash, items, statistics and the weapon to mount.
 * A new PlayerInfo is first filled with a new game's values; then, if both hooks are set and a
 * save exists, the loader writes over them, so the hooks have to be installed before the first
 * GetPlayerInfo call. The setters here clamp levels and cash, so callers may pass figures out of
 * range. Weapons go by two numberings, the upgrade kind and the weapon id, and the switches
 * translate between them.
 */
#include "GameEngine/Save/PlayerInfo.h"

#include "GameEngine/Vehicle/CarTables.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
int ClampLevel(int level)
{
    return std::clamp(level, 0, kMaxUpgradeLevel);
}
} // namespace

CarUpgradeLevelMap MakeCarUpgradeLevelMap()
{
    return {{kUpgradeArmour, 0}, {kUpgradeRamming, 0}, {kUpgradeSpeed, 0}};
}

void RaiseUpgradeLevel(CarUpgradeLevelMap& levels, int kind)
{
    // A kind missing from the map is created at 0, so its first raise gives 1. At the top, 3 + 1 =
    // 4 is clamped back to 3.
    levels[kind] = ClampLevel(levels[kind] + 1);
}

UpgradeLevels::UpgradeLevels()
{
    for (int car = 0; car < kCarCount; ++car)
        m_carLevels[car] = MakeCarUpgradeLevelMap();
    for (int kind = kUpgradeMachineGun; kind <= kUpgradeTurbo; ++kind)
        m_weaponLevels[kind] = 0;
}

int UpgradeLevels::GetCarLevel(int car, int kind) const
{
    // The constructor enters every car, so at() finds each checked index as long as no entry is
    // erased through CarLevels().
    const CarUpgradeLevelMap& levels = m_carLevels.at(CheckedCarIndex(car, "UpgradeLevels::GetCarLevel"));
    auto it = levels.find(kind);
    return it == levels.end() ? 0 : it->second;
}

void UpgradeLevels::SetCarLevel(int car, int kind, int level)
{
    m_carLevels[CheckedCarIndex(car, "UpgradeLevels::SetCarLevel")][kind] = ClampLevel(level);
}

void UpgradeLevels::RaiseWeaponLevel(int kind)
{
    m_weaponLevels[kind] = ClampLevel(m_weaponLevels[kind] + 1);
}

void UpgradeLevels::SetWeaponLevel(int kind, int level)
{
    m_weaponLevels[kind] = ClampLevel(level);
}

int UpgradeLevels::GetWeaponLevel(int kind, bool asIndex) const
{
    auto it = m_weaponLevels.find(kind);
    int level = it == m_weaponLevels.end() ? 0 : it->second;
    // Levels 0 and 1 both give row 0, level 2 gives 1 and level 3 gives 2, so the index can't tell
    // an unowned weapon from one at level 1.
    return asIndex ? std::clamp(level - 1, 0, 2) : level;
}

int WeaponLevelForType(int weaponId)
{
    int kind = kUpgradeMachineGun;
    switch (weaponId)
    {
    case 7: kind = kUpgradeTurbo; break;
    case 12: kind = kUpgradeRailgun; break;
    case 13: kind = kUpgradeRockets; break;
    case 14: kind = kUpgradeFlamethrower; break;
    default: break;
    }
    return GetPlayerInfo().upgradeLevels->GetWeaponLevel(kind, false);
}

int WeaponTypeForUpgradeKind(int kind)
{
    switch (kind)
    {
    case kUpgradeRockets: return 13;
    case kUpgradeRailgun: return 12;
    case kUpgradeFlamethrower: return 14;
    case kUpgradeTurbo: return 7;
    default: return 17;
    }
}

std::string CarMeshName(int car)
{
    static const char* const meshes[kCarCount] = {
        "Meshes/Cars/taxi.mesh",      "Meshes/Cars/sports.mesh", "Meshes/Cars/limo.mesh",
        "Meshes/Cars/bus_old.mesh",   "Meshes/Cars/ambulance.mesh", "Meshes/Cars/police.mesh",
        "Meshes/Cars/supercar.mesh",
    };
    return meshes[CheckedCarIndex(car, "CarMeshName")];
}

int ClampCash(long long cash)
{
    // The clamp runs on the wide type before the cast, so a large sum from AddCash stops at the
    // limit instead of wrapping: 9999990 + 100 gives 9999999, and -50 gives 0.
    return static_cast<int>(std::clamp<long long>(cash, 0, kMaxCash));
}

PlayerInfoHooks& GetPlayerInfoHooks()
{
    static PlayerInfoHooks hooks;
    return hooks;
}

PlayerInfo::PlayerInfo()
{
    FreshProgress();
    PlayerInfoHooks& hooks = GetPlayerInfoHooks();
    // The loader must fill the player it is given and not call GetPlayerInfo: the shared player
    // may still be under construction here. A refused save changes nothing, so the new game's
    // values set above remain.
    if (hooks.saveFileExists && hooks.loadSaveFile && hooks.saveFileExists())
        hooks.loadSaveFile(*this);
}

PlayerInfo::~PlayerInfo() = default;

// Replaces each owned object, so pointers to the old ones dangle afterwards; it also works when
// Release has left them null. The car in the world is not touched.
void PlayerInfo::FreshProgress()
{
    arsenal = std::make_unique<CWeaponArsenal>(this);
    upgradeLevels = std::make_unique<UpgradeLevels>();
    unlockedItems = std::make_unique<std::array<std::uint8_t, kItemCount>>();
    unlockedItems->fill(0);
    (*unlockedItems)[kTaxiItem] = 1;
    statistics = std::make_unique<std::array<std::int32_t, kStatisticsCount>>();
    statistics->fill(0);
    cash_ = 0;
    currentCar = 0;
    missionNumber = 1;
    safeHouseTipShown = 0;
    baseDirectionTipShown = 0;
    currentWeaponType = -1;
}

int PlayerInfo::GetCurrentCar() const
{
    return CheckedCarIndex(currentCar, "PlayerInfo::GetCurrentCar");
}

int PlayerInfo::UpgradeWeapon(int kind)
{
    upgradeLevels->RaiseWeaponLevel(kind);
    currentWeaponType = WeaponTypeForUpgradeKind(kind);
    return currentWeaponType;
}

namespace
{
// The upgrade kind a weapon id is bought as, or -1 (the mortar is only
// ever picked up).
int UpgradeKindOfWeapon(int weaponId)
{
    // Unlike WeaponLevelForType, an unknown id does not count as the machine gun; otherwise
    // MountedWeapon would keep a picked-up weapon whenever the machine gun is owned.
    switch (weaponId)
    {
    case 17: return kUpgradeMachineGun;
    case 13: return kUpgradeRockets;
    case 12: return kUpgradeRailgun;
    case 14: return kUpgradeFlamethrower;
    case 7: return kUpgradeTurbo;
    default: return -1;
    }
}
} // namespace

int PlayerInfo::MountedWeapon() const
{
    if (!upgradeLevels)
        return -1;
    const int kind = UpgradeKindOfWeapon(currentWeaponType);
    if (kind >= 0 && upgradeLevels->GetWeaponLevel(kind, false) > 0)
        return currentWeaponType;
    int best = -1;
    // Starting at 1 keeps unowned weapons out. With turbo, machine gun and railgun at 2 and
    // rockets at 1, each level 2 replaces the one before it and the railgun's id 12 is returned.
    int bestLevel = 1;
    for (int k : {kUpgradeTurbo, kUpgradeMachineGun, kUpgradeRockets, kUpgradeRailgun, kUpgradeFlamethrower})
    {
        const int level = upgradeLevels->GetWeaponLevel(k, false);
        if (level >= bestLevel)
        {
            best = WeaponTypeForUpgradeKind(k);
            bestLevel = level;
        }
    }
    return best;
}

void PlayerInfo::ResetArsenal()
{
    if (arsenal)
        arsenal = std::make_unique<CWeaponArsenal>(this);
}

void PlayerInfo::Reset()
{
    FreshProgress();
}

PlayerInfo& GetPlayerInfo()
{
    // Never destroyed: entities still point at it while the process exits;
    // Release frees what it owns at world teardown.
    static PlayerInfo* player = new PlayerInfo();
    return *player;
}

namespace
{
// A save holds any figure up to INT32_MAX; the next mission's figures stop
// there instead of wrapping.
void AddFigure(std::int32_t& total, float figure)
{
    // The sum is made in double, where no int32 total can overflow, and limited before the cast.
    // Fractions are dropped at each mission: 10 + 2.7 gives 12.
    const double sum = double(total) + std::clamp(double(figure), 0.0, double(INT32_MAX));
    total = static_cast<std::int32_t>(std::min(std::trunc(sum), double(INT32_MAX)));
}
} // namespace

void AccumulateMissionStatistics(PlayerInfo& player, const MissionResults& r)
{
    auto& s = *player.statistics;
    // The order here decides which slot of the statistics each figure is added to, so it must stay
    // in step with the totals in existing saves.
    const float figures[kStatisticsCount] = {r.normalKills, r.toughKills, r.throwerKills, r.dogKills,
                                             r.explodingKills, r.rescued, r.eaten, r.elapsedSeconds};
    // A NaN would pass through the clamp in AddFigure and make its cast undefined, so figures that
    // are not finite count as 0.
    for (int i = 0; i < kStatisticsCount; ++i)
        AddFigure(s[i], std::isfinite(figures[i]) ? figures[i] : 0.0f);
    player.AddCash(r.cashEarned);
}
