#pragma once
// The shop's prices by item index, read from "Scripts/GameRules/upgrade_prices.xml".
// One table lives with the menu mode; the shop reaches it through
// GetUpgradePriceTable while it exists.
#include "GameEngine/Save/PlayerInfo.h"

#include <array>
#include <cstdint>
#include <string>

constexpr int kNotForSale = -1;

class UpgradePriceTable
{
public:
    static const char* const kDefaultFile;

    UpgradePriceTable();  // all items not for sale; becomes the global table
    ~UpgradePriceTable(); // clears the global table when it is this one
    UpgradePriceTable(const UpgradePriceTable&) = delete;
    UpgradePriceTable& operator=(const UpgradePriceTable&) = delete;

    // Every child of the root gives "name" an item and "price" its price.
    // Entries naming the taxi or no known item, and prices of 0 or less, are
    // not prices; an unknown name or a price that is not a whole amount of
    // money is logged with the file and line. Throws the XML loader's
    // exception when the file is missing or does not parse.
    void Load(const std::string& fileName = kDefaultFile);

    // kNotForSale for an item without a price or outside 0..32.
    int GetPrice(int item) const;
    void SetPrice(int item, int price);

private:
    std::array<int, kItemCount> m_prices;
};

// The one table of the menu mode, or null.
UpgradePriceTable* GetUpgradePriceTable();

// The menu mode's table: made and loaded when the menu loads (a previous one
// is replaced), deleted with the menu mode.
void CreateUpgradePriceTable();
void DestroyUpgradePriceTable();

// What the shop asks for level (1..3) of an upgrade kind (0..7): the item's
// price, at 80 % (truncated) while the discount item of its group (31 for
// weapon upgrades, 32 for car upgrades) is unlocked. kNotForSale when the
// level has no item or the item has no price.
int GetUpgradePrice(const UpgradePriceTable& table, int level, int kind,
                    const std::array<std::uint8_t, kItemCount>& unlockedItems);
