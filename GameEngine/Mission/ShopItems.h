#pragma once
// The item index: one number for every shop item (three levels of each of
// the eight upgrades, the seven cars and the two discounts). It keys the
// player's unlocked flags, the price table, the rewards and the save file.
#include <string>

constexpr int kItemMachineGun1 = 0;
constexpr int kItemRockets1 = 3;
constexpr int kItemRailgun1 = 6;
constexpr int kItemFlamethrower1 = 9;
constexpr int kItemTurbo1 = 12;
constexpr int kItemRamming1 = 15;
constexpr int kItemSpeed1 = 18;
constexpr int kItemArmour1 = 21;
constexpr int kItemTaxi = 24;
constexpr int kItemSupercar = 30;
constexpr int kItemWeaponDiscount = 31; // weapon upgrades (items 0..14) cost 80 %
constexpr int kItemCarDiscount = 32;    // car upgrades (items 15..23) cost 80 %
constexpr int kItemNone = 33;           // what ItemIndexFromLevel gives for no item
constexpr int kLastWeaponUpgradeItem = 14;
constexpr int kLastCarUpgradeItem = 23;

// "machinegun1" .. "carupgrades"; 24 (the taxi) for any other name.
int ItemIndexFromName(const std::string& name);
// Whether the name is one of the 33 item names.
bool IsItemName(const std::string& name);
// The name of an item index; "" outside 0..32.
std::string ItemName(int item);

// Item of an upgrade level (1..3) of an upgrade kind (0..7); 33 for any
// other level or kind.
int ItemIndexFromLevel(int level, int kind);

// Car index 0..6 of a car item (24..30); 0 for any other item.
int CarIndexFromItem(int item);
// Car item 24..30 of a car index; 24 for a bad index.
int CarItemFromIndex(int car);

enum RewardType
{
    kRewardNone = 0,
    kRewardUpgrade = 1,
    kRewardCar = 2,
    kRewardDiscount = 3,
    kRewardMoney = 4,
};
// "upgrade" 1, "car" 2, "discount" 3, "money" 4, anything else 0.
int RewardTypeFromName(const std::string& name);
