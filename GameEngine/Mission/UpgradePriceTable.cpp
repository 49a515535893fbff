/*
 * Keeps the shop's prices in an array by item index and works out what an upgrade costs after
 * discounts. A table registers itself as the global one when constructed and withdraws when
 * destroyed, while gMenuPriceTable owns the menu's instance. GetUpgradePrice takes its table as an
 * argument and does not depend on the global.
 */
#include "GameEngine/Mission/UpgradePriceTable.h"

#include "GameEngine/Mission/DataFileValues.h"
#include "GameEngine/Mission/ShopItems.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <memory>

namespace
{
UpgradePriceTable* gUpgradePriceTable = nullptr;
std::unique_ptr<UpgradePriceTable> gMenuPriceTable;
} // namespace

const char* const UpgradePriceTable::kDefaultFile = "Scripts/GameRules/upgrade_prices.xml";

UpgradePriceTable::UpgradePriceTable()
{
    m_prices.fill(kNotForSale);
    gUpgradePriceTable = this;
}

UpgradePriceTable::~UpgradePriceTable()
{
    // A newer table may have taken over the global pointer, and destroying an older one must not
    // clear it.
    if (gUpgradePriceTable == this)
        gUpgradePriceTable = nullptr;
}

void UpgradePriceTable::Load(const std::string& fileName)
{
    TiXmlDocument document;
    OgreMaxUtilities::LoadXmlDocument(fileName, document);
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
    {
        const std::string name = OgreMaxUtilities::ReadStringAttr(e, "name");
        if (!IsItemName(name))
            VX::DataFile::LogFieldError(fileName, e, "name", "\"" + name + "\" is no shop item; entry ignored");
        const int price = VX::DataFile::ReadInt(fileName, e, "price", 0, INT_MIN, kMaxCash);
        const int item = ItemIndexFromName(name);
        // Entries that fail this test leave the slot as it was, and the array is not reset first,
        // so a second Load merges into the first. For a repeated name the last positive price
        // wins.
        if (item != kItemTaxi && price > 0)
            m_prices[item] = price;
    }
}

int UpgradePriceTable::GetPrice(int item) const
{
    return item >= 0 && item < kItemCount ? m_prices[item] : kNotForSale;
}

void UpgradePriceTable::SetPrice(int item, int price)
{
    if (item >= 0 && item < kItemCount)
        m_prices[item] = price;
}

UpgradePriceTable* GetUpgradePriceTable()
{
    return gUpgradePriceTable;
}

void CreateUpgradePriceTable()
{
    // The old table goes first, so two never exist together. If Load throws, the new one stays
    // registered with nothing for sale.
    gMenuPriceTable.reset();
    gMenuPriceTable = std::make_unique<UpgradePriceTable>();
    gMenuPriceTable->Load();
}

void DestroyUpgradePriceTable()
{
    gMenuPriceTable.reset();
}

int GetUpgradePrice(const UpgradePriceTable& table, int level, int kind,
                    const std::array<std::uint8_t, kItemCount>& unlockedItems)
{
    const int item = ItemIndexFromLevel(level, kind);
    const int price = table.GetPrice(item);
    // A discount must not turn "not for sale" (-1) into a price of 0.
    if (price <= 0)
        return price;
    const bool discounted = (item <= kLastWeaponUpgradeItem && unlockedItems[kItemWeaponDiscount]) ||
                            (item > kLastWeaponUpgradeItem && item <= kLastCarUpgradeItem &&
                             unlockedItems[kItemCarDiscount]);
    // Widened because price * 4 could overflow an int; the division truncates, so 99 becomes 396 /
    // 5 = 79.
    return discounted ? static_cast<int>(static_cast<long long>(price) * 4 / 5) : price;
}
