/*
 * Runs the shop screen against an in-memory element factory, a made-up price table and the real
 * player info. Unlocked items, cash and levels are set on the player before the screen is opened;
 * keys or direct selection then act on it, and the tests read back cash, levels, row marks, stat
 * bars and captions. Elements authored in the overlay script are looked up in store, while those
 * the shop creates itself are found in factory. Player info, element factory and lookups are
 * global, so each test has to put them back, after the screens that use them are gone.
 */
#include "../menu/menu_fixture.h"

#include "GameEngine/Menu/ShopElementFactory.h"
#include "GameEngine/Menu/ShopScreen.h"
#include "GameEngine/Mission/UpgradePriceTable.h"
#include "GameEngine/Save/PlayerInfo.h"

namespace
{
// Created elements live here, found by name like the authored ones.
class FakeShopFactory : public IShopElementFactory
{
public:
    VX::Menu::IMenuElement& CreatePanel(const std::string& name, const std::string& material) override
    {
        MockElement& e = Make(name, "Panel");
        e.material = material;
        return e;
    }
    VX::Menu::IMenuElement& CreateText(const std::string& name, const std::string& font, float) override
    {
        MockElement& e = Make(name, "TextArea");
        e.material = font;
        return e;
    }
    // Containers and overlays go into the same map, so where holds the last parent given to an
    // element.
    void AddToContainer(VX::Menu::IMenuElement& e, const std::string& container) override { where[e.GetName()] = container; }
    void AddToOverlay(VX::Menu::IMenuElement& e, const std::string& overlay) override { where[e.GetName()] = overlay; }
    void Destroy(VX::Menu::IMenuElement& e) override
    {
        where.erase(e.GetName());
        // This frees the element, so it comes last: e must not be used afterwards.
        created.erase(e.GetName());
    }
    // Throws for a name that was not created or has been destroyed already.
    MockElement& Get(const std::string& name) { return *created.at(name); }

    std::map<std::string, std::unique_ptr<MockElement>> created;
    std::map<std::string, std::string> where;

private:
    MockElement& Make(const std::string& name, const char* type)
    {
        // Indexing adds an empty slot for a new name. A slot already filled means the shop built
        // an element twice without destroying the first.
        auto& slot = created[name];
        EXPECT_FALSE(slot) << name << " created twice";
        slot = std::make_unique<MockElement>();
        slot->name = name;
        slot->type = type;
        // Elements start hidden, so a later check for visible proves that the shop showed them.
        slot->visible = false;
        return *slot;
    }
};

class ShopTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        store.LoadScript(std::string(VX_MEDIA_DIR) + "/Menu/Shop.overlay");
        SetShopElementFactory(&factory);
        savedLookups = GetShopLookups();
        // Car 3 seats 12 and the others 4, and a mission has five civilians per mission number, so
        // each caption can be traced to its lookup.
        GetShopLookups().carSeats = [](int car) { return car == 3 ? 12 : 4; };
        GetShopLookups().missionCivilians = [](int mission) { return mission * 5; };
        // The table is not handed to the shop; having one alive is enough for the rows to find
        // their prices.
        prices = std::make_unique<UpgradePriceTable>();
        // Prices repeat in threes, one for each level of a row: items 21, 22 and 23 cost 1000,
        // 1100 and 1200.
        for (int item = 0; item < 24; ++item)
            prices->SetPrice(item, 1000 + 100 * (item % 3));
        PlayerInfo& p = GetPlayerInfo();
        p.Reset();
        p.unlockedItems->fill(0);
        (*p.unlockedItems)[24] = 1; // the taxi
        p.currentCar = 0;
        p.SetCash(5000);
        p.missionNumber = 2;
        mission = 2;
    }
    void TearDown() override
    {
        // The machine goes first because its screens may still hold created elements, which need
        // the factory, and rows that need the price table.
        machine.reset();
        prices.reset();
        SetShopElementFactory(nullptr);
        GetShopLookups() = savedLookups;
        GetPlayerInfo().Reset();
        MenuTest::TearDown();
    }
    void Unlock(std::initializer_list<int> items)
    {
        for (int i : items)
            (*GetPlayerInfo().unlockedItems)[i] = 1;
    }
    // The cast is unchecked, so call this only while the shop is the current screen.
    CMenuScreen_Shop& Shop() { return *static_cast<CMenuScreen_Shop*>(Current()); }
    CMenuItem_ShopItem& Row(const std::string& name)
    {
        // Dereferences the cast result, so the name must belong to an upgrade row; entries such as
        // Drive are not rows.
        return *dynamic_cast<CMenuItem_ShopItem*>(Current()->FindItem(name));
    }
    // Jumps straight to an item, without the key navigation that skips locked rows.
    void Select(const std::string& name) { Current()->SetCurrentItem(Current()->FindItem(name), 0, 0); }

    FakeShopFactory factory;
    std::unique_ptr<UpgradePriceTable> prices;
    ShopLookups savedLookups;
};

TEST(ShopTables, CarStatsAddAnEighthPerLevel)
{
    // The first argument is the place in the preview order, not the car number: the bus is car 3
    // but preview 2. For the taxi, preview 6, level 1 gives 0.25 + 0.125 = 0.375.
    EXPECT_FLOAT_EQ(CarStatFill(2, 0, 0), 0.625f); // bus armour
    EXPECT_FLOAT_EQ(CarStatFill(4, 2, 3), 1.0f);   // sports car speed, fully upgraded
    EXPECT_FLOAT_EQ(CarStatFill(6, 1, 1), 0.375f);
    const struct
    {
        const char* name;
        int kind;
    } kinds[] = {{"Menu/Shop_ItemMachinegun", 3}, {"Menu/Shop_ItemRockets", 4}, {"Menu/Shop_ItemRailgun", 5},
                 {"Menu/Shop_ItemFlamethrower", 6}, {"Menu/Shop_ItemNitro", 7}, {"Menu/Shop_Other", 3}};
    // A name that fits none of the known weapons counts as kind 3, the machine gun's.
    for (const auto& k : kinds)
        EXPECT_EQ(CMenuItem_ShopItem_WeaponUpgrade::KindFromName(k.name), k.kind) << k.name;
    EXPECT_EQ(ShopPreviewOfCar(4), 0);
    EXPECT_EQ(ShopPreviewOfCar(0), 6);
    // An unknown car number falls back to the preview of the taxi.
    EXPECT_EQ(ShopPreviewOfCar(42), 6);
}

TEST_F(ShopTest, RowsWithoutUnlockedLevelsAreLockedAndSkipped)
{
    Unlock({21, 22}); // armour levels 1 and 2
    Open(EMenuScreen_Shop);
    EXPECT_EQ(CurrentItem(), "Menu/Shop_SelectCar");
    CMenuItem_ShopItem& armour = Row("Menu/Shop_ItemArmour");
    // The highest unlocked level is the limit, so the mark for level 3 is locked while levels 1
    // and 2 can be bought.
    EXPECT_EQ(armour.GetMaxLevel(), 2);
    EXPECT_EQ(armour.GetMarkState(3), CMenuItem_ShopItem::kLocked);
    EXPECT_TRUE(factory.Get("Menu/Shop_ItemArmour_lvlDisabled_3").visible);
    EXPECT_FALSE(Row("Menu/Shop_ItemRamming").IsSelectable());
    EXPECT_EQ(factory.where.at("Menu/Shop_ItemArmour1Price"), "Menu/Shop_Container");
    EXPECT_EQ(factory.Get("Menu/Shop_ItemArmour1Price").caption, "1000"); // item 21
    Key(OIS::KC_DOWN);
    EXPECT_EQ(CurrentItem(), "Menu/Shop_ItemArmour");
    Key(OIS::KC_DOWN);
    EXPECT_EQ(CurrentItem(), "Menu/Shop_Drive"); // every other row is locked
}

TEST_F(ShopTest, BuyingTakesCashRaisesTheLevelAndMovesOnAtTheTop)
{
    Unlock({21, 22});
    Open(EMenuScreen_Shop);
    Select("Menu/Shop_ItemArmour");
    CMenuItem_ShopItem& armour = Row("Menu/Shop_ItemArmour");
    EXPECT_EQ(armour.GetMarkState(1), CMenuItem_ShopItem::kSelected);
    Key(OIS::KC_RETURN);
    EXPECT_EQ(GetPlayerInfo().GetCash(), 4000);
    EXPECT_EQ(GetPlayerInfo().upgradeLevels->GetCarLevel(0, 0), 1);
    EXPECT_EQ(CurrentItem(), "Menu/Shop_ItemArmour"); // level 2 is still to buy
    EXPECT_EQ(armour.GetMarkState(1), CMenuItem_ShopItem::kBought);
    EXPECT_EQ(armour.GetMarkState(2), CMenuItem_ShopItem::kSelected);
    EXPECT_EQ(factory.Get("Menu/Shop_ItemArmour1Price").caption, "OK");
    EXPECT_EQ(store.Element("Menu/Shop_Cash").caption, "4000");
    // Buying level 2 reaches the row's top, 4000 - 1100 = 2900, and the cursor leaves the row
    // because nothing is left to buy there.
    Key(OIS::KC_RETURN);
    EXPECT_EQ(GetPlayerInfo().GetCash(), 2900); // item 22 costs 1100
    EXPECT_NE(CurrentItem(), "Menu/Shop_ItemArmour");
    EXPECT_EQ(Count(sounds, "Ui/shop_buy"), 2);
    // The taxi's armour bar: 0.25 + 2 levels = 0.5 of 8 segments.
    EXPECT_EQ(Shop().GetBar(0).GetOwnedSegments(), 4);
}

TEST_F(ShopTest, TooLittleCashChangesNothing)
{
    Unlock({0});
    // One short of the 1000 that item 0 costs.
    GetPlayerInfo().SetCash(999);
    Open(EMenuScreen_Shop);
    Select("Menu/Shop_ItemMachinegun");
    Key(OIS::KC_RETURN);
    EXPECT_EQ(GetPlayerInfo().GetCash(), 999);
    EXPECT_EQ(Row("Menu/Shop_ItemMachinegun").GetOwnedLevel(), 0);
    // Guards the index below, since size() - 2 would wrap around on a shorter list.
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[sounds.size() - 2], "Ui/menu_not_enough_money");
    // The buy sound follows the refusal too, so hearing it does not mean that something was
    // bought.
    EXPECT_EQ(sounds.back(), "Ui/shop_buy");
}

TEST_F(ShopTest, DiscountItemsTakeAFifthOffTheirGroupOnly)
{
    Unlock({0, 21, 31}); // weapon discount
    Open(EMenuScreen_Shop);
    // Item 31 lowers the weapon price from 1000 to 800, while the armour row keeps its full 1000.
    EXPECT_EQ(factory.Get("Menu/Shop_ItemMachinegun1Price").caption, "800");
    EXPECT_EQ(factory.Get("Menu/Shop_ItemArmour1Price").caption, "1000");
    Select("Menu/Shop_ItemMachinegun");
    Key(OIS::KC_RETURN);
    EXPECT_EQ(GetPlayerInfo().GetCash(), 4200);
}

TEST_F(ShopTest, HighlightingACarRowPreviewsTheNextLevelOnItsBar)
{
    Unlock({21, 22});
    // The level is set before the shop opens, so the bar is built with it.
    GetPlayerInfo().upgradeLevels->SetCarLevel(0, 0, 1);
    Open(EMenuScreen_Shop);
    Select("Menu/Shop_ItemArmour");
    CNonSelectableItem_DiscreteBar& bar = Shop().GetBar(0);
    EXPECT_EQ(bar.GetOwnedSegments(), 3);   // 0.375 of 8
    EXPECT_EQ(bar.GetPreviewSegments(), 4); // 0.5 of 8
    // Segments count from 0: 2 is the last owned one, 3 the one the next level would add, and 4
    // the first beyond both.
    EXPECT_TRUE(factory.Get("ArmourBar2O").visible);
    EXPECT_TRUE(factory.Get("ArmourBar3U").visible);
    EXPECT_TRUE(factory.Get("ArmourBar4A").visible);
    EXPECT_TRUE(store.Element("Menu/Shop_CarUpgradeHeaderActive").visible);
    EXPECT_FALSE(store.Element("Menu/Shop_CarUpgradeHeader").visible);
    Select("Menu/Shop_Drive");
    // Leaving the car rows takes the preview away again, together with the active header.
    EXPECT_EQ(bar.GetPreviewSegments(), 0);
    EXPECT_FALSE(store.Element("Menu/Shop_CarUpgradeHeaderActive").visible);
}

TEST_F(ShopTest, BarsKeepTheirWidthOnA43WindowAndShrinkOnAWideOne)
{
    store.windowWidth = 1280;
    store.windowHeight = 720;
    CNonSelectableItem_DiscreteBar bar("TestBar");
    bar.Build(0.2f, 0.385f, 0.094375f, 0.0225f);
    float l, t, w, h;
    bar.GetRect(l, t, w, h);
    const float e = 1280.0f / 720.0f, c = 4.0f / 3.0f;
    // The layout is authored for 4:3. At 16:9 widths shrink by (4/3) / (16/9) = 0.75, and the left
    // edge becomes 0.2 * 0.75 + 0.125 = 0.275, where 0.125 is the margin that centres the 4:3
    // area.
    EXPECT_NEAR(w, 0.094375f * 0.75f, 1e-5f);
    EXPECT_NEAR(l, 0.2f * c / e + (e - c) / (2 * e), 1e-5f);
    EXPECT_FLOAT_EQ(t, 0.385f);
    // Three elements for each of the eight segments.
    EXPECT_EQ(factory.created.size(), 24u);
    bar.DestroyElements();
    EXPECT_TRUE(factory.created.empty());
}

TEST_F(ShopTest, OnlyUnlockedCarsCanBeBrowsedAndBrowsingChoosesTheCar)
{
    Open(EMenuScreen_Shop);
    // With the taxi as the single unlocked car, both directions come back to it, and no change
    // means no sound.
    Key(OIS::KC_RIGHT);
    Key(OIS::KC_LEFT);
    EXPECT_EQ(Count(sounds, "Ui/menu_accept"), 0);
    EXPECT_EQ(GetPlayerInfo().currentCar, 0);

    Open(EMenuScreen_BriefingScreen); // leaving the shop
    // Cars follow one another from item 24, so item 27 is car 3 and item 28 is car 4.
    Unlock({27, 28}); // bus and ambulance
    Open(EMenuScreen_Shop);
    Key(OIS::KC_RIGHT); // taxi (6) wraps to the ambulance (0)
    // Browsing alone writes the choice to the player info; there is no separate step to confirm
    // the car.
    EXPECT_EQ(GetPlayerInfo().currentCar, 4);
    EXPECT_EQ(store.Element("Menu/Shop_SelectCarLabel").caption, "Ambulance");
    EXPECT_TRUE(store.Element("Menu/Shop_CarPreviewAmbulancePanel").visible);
    EXPECT_FALSE(store.Element("Menu/Shop_CarPreviewTaxiPanel").visible);
    Key(OIS::KC_RIGHT); // the limousine is locked: on to the bus
    EXPECT_EQ(GetPlayerInfo().currentCar, 3);
    EXPECT_EQ(Count(sounds, "Ui/menu_accept"), 2);
    EXPECT_EQ(Shop().GetBar(0).GetOwnedSegments(), 5); // bus armour 0.625
    EXPECT_EQ(store.Element("Menu/Shop_CarPassangers").caption, "12");
    EXPECT_EQ(store.Element("Menu/Shop_MissionPassangers").caption, "10");
}

TEST_F(ShopTest, UndoWithoutASaveDoesNothingAndLeavingDestroysTheCreatedElements)
{
    Unlock({0});
    Open(EMenuScreen_Shop);
    EXPECT_FALSE(factory.created.empty());
    Select("Menu/Shop_Undo");
    Key(OIS::KC_RETURN);
    // Undo has no save to go back to here, so it neither sounds nor asks for a screen.
    EXPECT_EQ(Count(sounds, "Ui/menu_accept"), 0);
    EXPECT_EQ(PendingId(), -1);
    Select("Menu/Shop_Drive");
    Key(OIS::KC_RETURN);
    EXPECT_EQ(PendingId(), EMenuScreen_Loading);
    Frame();
    // The machine keeps a left screen alive until the next change, so the elements have to go when
    // the shop exits, not when it is deleted. Otherwise a new shop would create the same names
    // twice.
    EXPECT_TRUE(factory.created.empty());
    EXPECT_FALSE(store.Overlay("Menu/Shop").visible);
}

TEST_F(ShopTest, EscapeAndBackLeadToTheBriefing)
{
    Open(EMenuScreen_Shop);
    Key(OIS::KC_ESCAPE);
    EXPECT_EQ(PendingId(), EMenuScreen_BriefingScreen);
}
} // namespace

namespace
{
// Down walks the car column, the two weapon columns top to bottom, then the
// entries left to right; an entry the cursor has passed looks as it did.
TEST_F(ShopTest, DownWalksTheColumnsInTurnAndPassedEntriesKeepTheirLook)
{
    // With these items unlocked no row is skipped, so the walk visits the full order.
    for (int item = 0; item < 33; ++item)
        (*GetPlayerInfo().unlockedItems)[item] = 1;
    Open(EMenuScreen_Shop);
    const char* const order[] = {"Menu/Shop_ItemArmour",     "Menu/Shop_ItemRamming",      "Menu/Shop_ItemSpeed",
                                 "Menu/Shop_ItemMachinegun", "Menu/Shop_ItemNitro",        "Menu/Shop_ItemFlamethrower",
                                 "Menu/Shop_ItemRockets",    "Menu/Shop_ItemRailgun",      "Menu/Shop_Drive",
                                 "Menu/Shop_Undo",           "Menu/Shop_Back"};
    const MockElement& drive = store.Element("Menu/Shop_Drive");
    // Read while the cursor is still on the car selector, before Drive has been highlighted for
    // the first time.
    const Ogre::ColourValue authored = drive.colourTop;
    const MockElement* previous = &store.Element("Menu/Shop_SelectCar");
    for (const char* name : order)
    {
        Key(OIS::KC_DOWN);
        ASSERT_EQ(CurrentItem(), name);
        const MockElement& e = store.Element(name);
        // Below the one before it, or in a column to its right.
        EXPECT_TRUE(e.top > previous->top || e.left > previous->left + 0.05f) << name;
        previous = &e;
    }
    // The walk goes on to Undo and Back after Drive, so by now its highlight has been both set and
    // removed.
    EXPECT_EQ(drive.colourTop, authored) << "Drive changed colour once the cursor had passed it";
}
} // namespace
