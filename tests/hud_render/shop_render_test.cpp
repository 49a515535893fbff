// The shop over a real GL window: its authored rows, the created marks,
// prices and bar segments, legible at 1024x768.
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/Menu/MenuStateMachine.h"
#include "GameEngine/Menu/OgreMenuOverlayStore.h"
#include "GameEngine/Menu/ShopScreen.h"
#include "GameEngine/Mission/UpgradePriceTable.h"
#include "GameEngine/Save/PlayerInfo.h"

#include <OgreImage.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <Overlay/OgreOverlaySystem.h>
#include <gtest/gtest.h>

#include <cstdlib>

// Defined in hud_render_test.cpp, so both files must be linked into one program and the signatures
// must match.
void RenderHudTestWindow(const std::function<void(Ogre::Root&, Ogre::RenderWindow&)>& body);

// The shop draws on global state: the overlay store, menu services, lookups and player. The test
// sets these before the menu machine exists and puts them back after it has gone.
TEST(ShopRender, RowsMarksAndBarsShow)
{
    RenderHudTestWindow([](Ogre::Root& root, Ogre::RenderWindow& window) {
        VX::Menu::OgreMenuOverlayStore store([&window] { return &window; });
        VX::Menu::SetOverlayStore(&store);
        VX::Menu::GetMenuServices().playSound = [](const std::string&, int, bool, int) {};
        VX::Menu::GetMenuServices().missionNumber = [] { return 3; };
        ShopLookups saved = GetShopLookups();
        GetShopLookups() = {[](int) { return 4; }, [](int) { return 12; }};
        UpgradePriceTable prices;
        // Prices repeat in threes, 1500, 1750 and 2000: item 4 has remainder 1 and costs 1750.
        for (int item = 0; item < 24; ++item)
            prices.SetPrice(item, 1500 + 250 * (item % 3));
        PlayerInfo& player = GetPlayerInfo();
        player.Reset();
        // Clears every unlock first, so that exactly the items listed below are open.
        player.unlockedItems->fill(0);
        for (int item : {0, 1, 3, 15, 18, 21, 22, 24, 27})
            (*player.unlockedItems)[item] = 1;
        // This is the "6400" whose orange pixels are counted below.
        player.SetCash(6400);
        player.upgradeLevels->SetCarLevel(0, 0, 1);
        {
            // The machine's scope ends before the store and services it uses are reset.
            CMenuStateMachine machine(nullptr);
            machine.SetNextState(EMenuScreen_Shop);
            // Every menu frame starts with the store's font preparation.
            for (int i = 0; i < 3; ++i)
            {
                store.PrepareFonts();
                machine.Update(0.016f);
                root.renderOneFrame();
            }
            CMenuScreen* shop = machine.GetCurrentScreen();
            ASSERT_TRUE(shop);
            shop->SetCurrentItem(shop->FindItem("Menu/Shop_ItemArmour"), 0, 0);
            // Two more frames let the newly selected row reach the screen before the capture.
            for (int i = 0; i < 2; ++i)
            {
                store.PrepareFonts();
                machine.Update(0.016f);
                root.renderOneFrame();
            }
            Ogre::Image shot(Ogre::PF_BYTE_RGB, 1024, 768);
            window.copyContentsToMemory(shot.getPixelBox(), shot.getPixelBox());
            const char* dir = std::getenv("VX_SCREENSHOT_DIR");
            shot.save(std::string(dir ? dir : ::testing::TempDir().c_str()) + "/shop_screen.png");
            // The cash the shop writes (orange "6400" right of "Cash") draws
            // over the shop's own elements.
            int orange = 0;
            for (int y = 600; y < 650; ++y)
                for (int x = 195; x < 300; ++x)
                {
                    const Ogre::ColourValue c = shot.getColourAt(x, y, 0);
                    // The limits on green leave out pure red and pale yellow, and the one on blue
                    // leaves out white.
                    orange += c.r > 0.8f && c.g > 0.35f && c.g < 0.9f && c.b < 0.3f;
                }
            EXPECT_GT(orange, 100);
            // Each row's name ("Armour", "Flamethrower") shows in white above
            // its frame, clear of the level marks.
            auto white = [&](int x0, int y0, int x1, int y1) {
                int n = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                    {
                        const Ogre::ColourValue c = shot.getColourAt(x, y, 0);
                        // All three channels must be bright, so the orange cash figures, low in
                        // blue, cannot count as white.
                        n += c.r > 0.75f && c.g > 0.75f && c.b > 0.75f;
                    }
                return n;
            };
            // The boxes fit the two names, and the longer "Flamethrower" has the wider box and the
            // higher minimum: 250 of 4980 pixels against 150 of 3000.
            EXPECT_GT(white(50, 205, 150, 235), 150);
            EXPECT_GT(white(634, 459, 800, 489), 250);
            shop->Exit(nullptr);
        }
        // The player is shared by the whole process, so the cash and unlocks set here would
        // otherwise carry over into later tests.
        player.Reset();
        GetShopLookups() = saved;
        VX::Menu::ResetMenuServices();
        // The store is local to this lambda, so the global pointer to it must be cleared before
        // the lambda returns.
        VX::Menu::SetOverlayStore(nullptr);
    });
}
