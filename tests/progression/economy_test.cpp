/*
 * Tests how shop items are numbered, what upgrades cost and what a completed mission gives. Prices
 * and rewards both work on item indices, so they rest on the name, level and car lookups tested
 * first. Applying a mission's rewards reads them from a file, then sets item flags, changes the
 * player's cash or switches the car. The item flags are passed separately from the player, so the
 * tests can check the two apart.
 */
#include "progression_env.h"
#include "fake_mission.h"

#include "GameEngine/Mission/MissionRewards.h"
#include "GameEngine/Mission/ShopItems.h"
#include "GameEngine/Mission/ShopLookups.h"
#include "GameEngine/Mission/UpgradePriceTable.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <set>
#include <vector>

namespace
{
// Passed in place of the default rewards file, so the expected amounts don't depend on the shipped
// rewards.
const char* const kTestRewards = "progression_test_rewards.mis";

// The items of a new game: the braces zero every flag, then the taxi's is set.
UnlockedItems FreshItems()
{
    UnlockedItems items{};
    items[kItemTaxi] = 1;
    return items;
}
} // namespace

TEST(ItemIndex, NamesLevelsAndCarsMapBothWays)
{
    // Going from index to name and back also catches duplicate names, as two items with one name
    // could not both return to their own index.
    for (int i = 0; i < kItemCount; ++i)
        EXPECT_EQ(ItemIndexFromName(ItemName(i)), i) << ItemName(i);
    EXPECT_EQ(ItemIndexFromName("hovercraft"), kItemTaxi);
    EXPECT_EQ(ItemIndexFromName(""), kItemTaxi);
    EXPECT_EQ(ItemName(33), "");

    struct Case { int level, kind, item; };
    // Each kind has three items in a row, so the item is the kind's first index plus level minus
    // 1: rockets start at 3, and level 2 gives 4. A level outside 1 to 3 or a kind outside 0 to 7
    // gives 33, an index with no name.
    const std::vector<Case> cases = {
        {1, kUpgradeArmour, 21},     {1, kUpgradeRamming, 15}, {1, kUpgradeSpeed, 18},  {1, kUpgradeMachineGun, 0},
        {1, kUpgradeRockets, 3},     {1, kUpgradeRailgun, 6},  {1, kUpgradeFlamethrower, 9}, {1, kUpgradeTurbo, 12},
        {2, kUpgradeRockets, 4},     {3, kUpgradeArmour, 23},  {3, kUpgradeTurbo, 14},  {0, kUpgradeRockets, 33},
        {4, kUpgradeRockets, 33},    {1, 8, 33},               {2, -1, 33},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemIndexFromLevel(c.level, c.kind), c.item) << c.level << "/" << c.kind;

    // Items 24 to 30 are the cars 0 to 6. An item on either side of that range reads as car 0.
    for (int car = 0; car < 7; ++car)
        EXPECT_EQ(CarIndexFromItem(24 + car), car);
    EXPECT_EQ(CarIndexFromItem(23), 0);
    EXPECT_EQ(CarIndexFromItem(31), 0);

    EXPECT_EQ(RewardTypeFromName("upgrade"), 1);
    EXPECT_EQ(RewardTypeFromName("car"), 2);
    EXPECT_EQ(RewardTypeFromName("discount"), 3);
    EXPECT_EQ(RewardTypeFromName("money"), 4);
    // Reward type names are case-sensitive, and an unknown one gives 0.
    EXPECT_EQ(RewardTypeFromName("Money"), 0);
}

TEST(UpgradePrices, OnlyPositivePricesOfRealItemsOtherThanTheTaxiAreKept)
{
    LogCapture log;
    UpgradePriceTable table;
    // A table makes itself the shared one when constructed, before any prices are loaded.
    EXPECT_EQ(GetUpgradePriceTable(), &table);
    table.Load("progression_test_prices.xml");
    EXPECT_EQ(table.GetPrice(4), 1000);
    EXPECT_EQ(table.GetPrice(0), 999);
    // A rejected price costs only its own item: these are not for sale, while the items checked
    // above keep their prices from the same file.
    for (int item : {24, 6, 7, 12, 13, 18})
        EXPECT_EQ(table.GetPrice(item), kNotForSale) << ItemName(item);
    EXPECT_EQ(table.GetPrice(33), kNotForSale);
    EXPECT_EQ(table.GetPrice(-1), kNotForSale);
    for (const char* expected : {"progression_test_prices.xml line 9, item \"price\": \"12x\" is not a whole number",
                                 "line 10, item \"price\": 10000000 is outside", "\"hovercraft\" is no shop item"})
        EXPECT_NE(log.Text().find(expected), std::string::npos) << expected << "\n" << log.Text();
}

TEST(UpgradePrices, DiscountsTakeTwentyPercentOffTheirOwnGroupOnly)
{
    UpgradePriceTable table;
    table.Load("progression_test_prices.xml");
    UnlockedItems items = FreshItems();
    // A discounted price is 80 percent, rounded down: 999 becomes 799.2 and so 799, and 3000
    // becomes 2400. An item that is not for sale returns kNotForSale unchanged, since scaling that
    // marker would turn it into something else.
    struct Case { int level, kind, plain, weaponDiscount, carDiscount; };
    const std::vector<Case> cases = {
        {2, kUpgradeRockets, 1000, 800, 1000},
        {1, kUpgradeMachineGun, 999, 799, 999}, // truncated
        {3, kUpgradeArmour, 3000, 3000, 2400},
        {1, kUpgradeRamming, 500, 500, 400},
        {1, kUpgradeRailgun, kNotForSale, kNotForSale, kNotForSale}, // never free
        {0, kUpgradeRockets, kNotForSale, kNotForSale, kNotForSale},
    };
    for (const Case& c : cases)
    {
        // Both flags are cleared for every row, because the row before left the car discount set.
        items[kItemWeaponDiscount] = 0;
        items[kItemCarDiscount] = 0;
        EXPECT_EQ(GetUpgradePrice(table, c.level, c.kind, items), c.plain);
        items[kItemWeaponDiscount] = 1;
        EXPECT_EQ(GetUpgradePrice(table, c.level, c.kind, items), c.weaponDiscount);
        items[kItemWeaponDiscount] = 0;
        items[kItemCarDiscount] = 1;
        EXPECT_EQ(GetUpgradePrice(table, c.level, c.kind, items), c.carDiscount);
    }
}

TEST(UpgradePrices, TheMenuTableHoldsAPriceForEveryUpgradeLevelRisingByLevel)
{
    LogCapture log;
    CreateUpgradePriceTable();
    const UpgradePriceTable* table = GetUpgradePriceTable();
    ASSERT_NE(table, nullptr);
    // Eight kinds with three levels each cover items 0 to 23. Level 1 has no lower level to
    // compare with.
    for (int kind = 0; kind <= 7; ++kind)
        for (int level = 1; level <= 3; ++level)
        {
            const int price = table->GetPrice(ItemIndexFromLevel(level, kind));
            EXPECT_GT(price, 0) << kind << "/" << level;
            if (level > 1)
            {
                EXPECT_GT(price, table->GetPrice(ItemIndexFromLevel(level - 1, kind)));
            }
        }
    // From 24 on come the cars and the items after them, none of which has a price.
    for (int item = 24; item < kItemCount; ++item)
        EXPECT_EQ(table->GetPrice(item), kNotForSale);
    EXPECT_EQ(log.Text(), "");
    DestroyUpgradePriceTable();
    // Destroying the table must also clear the shared pointer, or later lookups would use freed
    // memory.
    EXPECT_EQ(GetUpgradePriceTable(), nullptr);
}

TEST(MissionRewards, EachRewardTypeDoesItsOwnThing)
{
    PlayerInfo player;
    player.SetCash(300);
    UnlockedItems items = FreshItems();
    LogCapture log;
    ASSERT_TRUE(ApplyMissionRewards(3, false, items, player, kTestRewards));
    // A car reward does two things: it sets the item's flag and makes that car the current one.
    EXPECT_EQ(player.currentCar, 6);
    EXPECT_EQ(items[kItemSupercar], 1);
    EXPECT_EQ(items[kItemWeaponDiscount], 1);
    EXPECT_EQ(player.GetCash(), 0); // 300 - 500 stops at 0
    EXPECT_EQ(items[8], 0);         // "bonus" is no reward type
    EXPECT_EQ(items[22], 0);        // secondary objective failed
    EXPECT_NE(log.Text().find("\"jetpack\" is no shop item; the taxi is given"), std::string::npos) << log.Text();

    UnlockedItems withSub = FreshItems();
    PlayerInfo second;
    ASSERT_TRUE(ApplyMissionRewards(3, true, withSub, second, kTestRewards));
    EXPECT_EQ(withSub[22], 1);
    // The cash limits apply after each reward, not to the total: from 0, the -500 stops at 0 and
    // the 250 is then added in full. Limiting only the sum of -250 would leave 0.
    EXPECT_EQ(second.GetCash(), 250);
    // The sum is the plain total and may be negative, so it can differ from what the player's cash
    // really changes by.
    EXPECT_EQ(SumMissionMoneyRewards(3, false, kTestRewards), -500);
    EXPECT_EQ(SumMissionMoneyRewards(3, true, kTestRewards), -250);
}

TEST(MissionRewards, MoneyStopsAtTheCapAndMissingMissionsGiveNothing)
{
    PlayerInfo player;
    UnlockedItems items = FreshItems();
    ASSERT_TRUE(ApplyMissionRewards(4, true, items, player, kTestRewards));
    EXPECT_EQ(player.GetCash(), kMaxCash);

    const UnlockedItems before = items;
    // A mission without an entry counts as success with nothing to give. Only a file that can't be
    // read returns false, and then the items stay as they were.
    EXPECT_TRUE(ApplyMissionRewards(9, true, items, player, kTestRewards));
    EXPECT_EQ(items, before);
    EXPECT_EQ(SumMissionMoneyRewards(9, true, kTestRewards), 0);

    LogCapture log;
    EXPECT_FALSE(ApplyMissionRewards(3, true, items, player, "no_such_rewards.mis"));
    EXPECT_EQ(items, before);
    EXPECT_NE(log.Text().find("no_such_rewards.mis"), std::string::npos);
}

TEST(MissionRewards, TheCurrentMissionChoosesWhatIsGiven)
{
    UnlockedItems items = FreshItems();
    // The overload without a mission number works on the global player, so that player is reset
    // here and again at the end to keep the cash out of other tests.
    GetPlayerInfo().Reset();
    ApplyMissionRewards(items); // no mission: nothing
    EXPECT_EQ(items, FreshItems());

    // From here on a mission is current, because the constructor registers it; the call above ran
    // without one.
    FakeMission mission;
    mission.number = 1;
    mission.subObjectiveCompleted = true;
    ApplyMissionRewards(items);
    EXPECT_EQ(items[ItemIndexFromName("machinegun1")], 1);
    EXPECT_EQ(GetPlayerInfo().GetCash(), 750);
    EXPECT_EQ(SumMissionMoneyRewards(), 750);
    GetPlayerInfo().Reset();
}

TEST(MissionRewards, TheStoryUnlocksEveryCarUpgradeAndDiscountWithoutSecondaryObjectives)
{
    TiXmlDocument document;
    OgreMaxUtilities::LoadXmlDocument(kMissionRewardsFile, document);
    const TiXmlElement* root = document.RootElement();
    ASSERT_NE(root, nullptr);
    // Player and items are kept through all 17 missions, so the rewards add up as they would in a
    // full game.
    PlayerInfo player;
    UnlockedItems items = FreshItems();
    std::vector<int> carsInOrder;
    for (int mission = 1; mission <= 17; ++mission)
    {
        const std::string name = "mission" + std::to_string(mission);
        const TiXmlElement* e = root->FirstChildElement(name.c_str());
        ASSERT_NE(e, nullptr) << name;
        for (const TiXmlElement* r = e->FirstChildElement("reward"); r; r = r->NextSiblingElement("reward"))
        {
            const std::string type = r->Attribute("type");
            EXPECT_NE(RewardTypeFromName(type), kRewardNone) << name;
            // A money reward holds an amount, so only the other types are checked as item names.
            if (type != "money")
            {
                EXPECT_TRUE(IsItemName(r->Attribute("value"))) << name << " " << r->Attribute("value");
            }
            if (type == "car")
                carsInOrder.push_back(ItemIndexFromName(r->Attribute("value")));
        }
        const int carBefore = player.currentCar;
        // A new capture for each mission ties any logged problem to the mission that caused it.
        LogCapture log;
        ASSERT_TRUE(ApplyMissionRewards(mission, false, items, player));
        EXPECT_EQ(log.Text(), "") << name;
        // A mission without a car reward leaves the car unchanged, so equality is allowed.
        EXPECT_GE(player.currentCar, carBefore) << "cars come in order";
    }
    for (int item = 0; item < kItemCount; ++item)
        EXPECT_EQ(items[item], 1) << ItemName(item);
    EXPECT_EQ(carsInOrder, (std::vector<int>{25, 26, 27, 28, 29, 30}));
    EXPECT_EQ(player.currentCar, 6);
    EXPECT_GT(player.GetCash(), 0);
}

TEST(ShopLookups, SeatsAndSurvivorsShownBesideTheItems)
{
    EXPECT_EQ(GetCarPassengerSeats(0), 3);
    EXPECT_EQ(GetCarPassengerSeats(3), 8);
    EXPECT_EQ(GetCarPassengerSeats(1), 1);
    LogCapture log;
    // A bad index gives 0 seats and a log message here, with no fallback to the taxi's 3.
    EXPECT_EQ(GetCarPassengerSeats(7), 0);
    EXPECT_NE(log.Text().find("no car 7"), std::string::npos);

    EXPECT_EQ(CountObjectiveCivilians("progression_test_mission.mis"), 9);
    EXPECT_EQ(MissionFilePath(4), "Scripts/Missions/mission_4.mis");
    EXPECT_EQ(CountMissionCivilians(5, 17), 0);
    EXPECT_EQ(CountMissionCivilians(0, 3), 0);
    EXPECT_EQ(CountMissionCivilians(-2, 3), 0);
}
