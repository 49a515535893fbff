/*
 * Translates between the names, levels and car numbers used for shop items and the single item
 * index. Name lookups search one table, while levels and cars are turned into items by adding an
 * offset to the first item of their block, so the blocks must stay contiguous.
 */
#include "GameEngine/Mission/ShopItems.h"

#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/CarTables.h"

#include <array>

namespace
{
// The position is the item index, so the order must match the kItem constants. A list shorter than
// kItemCount would still compile and leave null pointers for FindItem to compare.
const std::array<const char*, kItemCount> kItemNames = {
    "machinegun1",   "machinegun2",   "machinegun3",   "rockets1", "rockets2",  "rockets3",   "railgun1",
    "railgun2",      "railgun3",      "flamethrower1", "flamethrower2", "flamethrower3", "turbo1", "turbo2",
    "turbo3",        "ramming1",      "ramming2",      "ramming3", "speed1",    "speed2",     "speed3",
    "armor1",        "armor2",        "armor3",        "taxi",     "sportscar", "limo",       "bus",
    "ambulance",     "policecar",     "supercar",      "weaponupgrades", "carupgrades",
};

int FindItem(const std::string& name)
{
    for (int i = 0; i < kItemCount; ++i)
        if (name == kItemNames[i])
            return i;
    return -1;
}
} // namespace

int ItemIndexFromName(const std::string& name)
{
    // An unknown name is indistinguishable from "taxi" here; IsItemName tells them apart.
    const int item = FindItem(name);
    return item < 0 ? kItemTaxi : item;
}

bool IsItemName(const std::string& name)
{
    return FindItem(name) >= 0;
}

std::string ItemName(int item)
{
    return item >= 0 && item < kItemCount ? kItemNames[item] : "";
}

int ItemIndexFromLevel(int level, int kind)
{
    if (level < 1 || level > kMaxUpgradeLevel)
        return kItemNone;
    int first = kItemNone;
    switch (kind)
    {
    case kUpgradeArmour: first = kItemArmour1; break;
    case kUpgradeRamming: first = kItemRamming1; break;
    case kUpgradeSpeed: first = kItemSpeed1; break;
    case kUpgradeMachineGun: first = kItemMachineGun1; break;
    case kUpgradeRockets: first = kItemRockets1; break;
    case kUpgradeRailgun: first = kItemRailgun1; break;
    case kUpgradeFlamethrower: first = kItemFlamethrower1; break;
    case kUpgradeTurbo: first = kItemTurbo1; break;
    default: return kItemNone;
    }
    // Levels count from 1: speed level 2 gives 18 + 2 - 1 = 19, "speed2".
    return first + level - 1;
}

int CarIndexFromItem(int item)
{
    // Item 25 gives car 1; a result of 0 means the taxi or no car item.
    return item >= kItemTaxi && item <= kItemSupercar ? item - kItemTaxi : 0;
}

int CarItemFromIndex(int car)
{
    return IsValidCarIndex(car) ? kItemTaxi + car : kItemTaxi;
}

// The match is exact, including case.
int RewardTypeFromName(const std::string& name)
{
    if (name == "upgrade")
        return kRewardUpgrade;
    if (name == "car")
        return kRewardCar;
    if (name == "discount")
        return kRewardDiscount;
    if (name == "money")
        return kRewardMoney;
    return kRewardNone;
}
