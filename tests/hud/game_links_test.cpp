// The HUD inside the running game: the mission states' HUD calls and the
// combo system's meter reach the game's one HUD.
#include "mock_hud_store.h"

#include "GameEngine/Frontend/Hud.h"
#include "GameEngine/Frontend/HudGameLinks.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Mission/ComboSystem.h"
#include "GameEngine/Mission/MissionHost.h"
#include "GameEngine/Mission/MissionServices.h"
#include "GameEngine/World/GameWorld.h"

#include <gtest/gtest.h>

namespace
{
// Tests the links against the shared HUD from GetHud(), with overlays and game state faked. The
// store, source and clock are registered by address and belong to the fixture, so TearDown has to
// unregister them before they are destroyed.
class HudGameLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clock.Install();
        store.AddHudScripts();
        VX::Hud::SetHudOverlayStore(&store);
        VX::Hud::SetHudGameSource(&source);
        VX::Hud::InstallGameHudLinks();
        // The HUD is shared between tests, so a blocking message from an earlier one could
        // otherwise refuse this test's requests.
        GetHud().ResetInfoScreenId();
    }
    void TearDown() override
    {
        MissionHost::SetHud(nullptr);
        GetGameWorldFactories().resetHealthBar = nullptr;
        GetComboSystemLinks() = ComboSystemLinks();
        VX::Hud::GetHudProviders() = VX::Hud::HudProviders();
        VX::Hud::SetHudOverlayStore(nullptr);
        VX::Hud::SetHudGameSource(nullptr);
        VX::SetClock(nullptr);
    }
    IMissionHud& MissionHud() { return MissionHost::GetGameServices().GetHud(); }

    VX::ManualClock clock;
    FakeHudStore store;
    FakeHudSource source;
};

TEST_F(HudGameLinksTest, MissionInfoRequestsReachTheHudAndSayWhenTheyWereIgnored)
{
    EXPECT_TRUE(MissionHud().ShowInfoScreen(2, CHud::kSmallPanel, 3, false));
    // The last argument skips a request for the message that is already current, and the false
    // result tells the mission so.
    EXPECT_FALSE(MissionHud().ShowInfoScreen(2, CHud::kSmallPanel, 3, true));
    EXPECT_TRUE(MissionHud().ShowInfoScreen(6, CHud::kBigPanel, 3, false));
    EXPECT_EQ(GetHud().GetCurrentMessage(), 6);
    // Message 6 blocks every other request, the dialogue picture too.
    EXPECT_FALSE(MissionHud().ShowInfoScreen(9, CHud::kSmallPanel, 3, false));
    GetHud().SetCustomInfoScreen("HUD/dialogue", 4);
    // A value no picture uses, so the 4 read later must have been written by the HUD.
    float seconds = -1;
    EXPECT_FALSE(MissionHud().ShowCustomInfoScreen(seconds));
    EXPECT_EQ(GetHud().GetCurrentMessage(), 6);

    MissionHud().ResetInfoScreenId();
    EXPECT_TRUE(MissionHud().ShowCustomInfoScreen(seconds));
    EXPECT_FLOAT_EQ(seconds, 4);
    // A custom picture counts as the current message under the id -2.
    EXPECT_EQ(GetHud().GetCurrentMessage(), -2);
    EXPECT_EQ(store.E("Hud/BigInfoScreenBg").material, "HUD/dialogue");

    MissionHud().SetSafeHouseIconsVisible(true);
    EXPECT_EQ(GetHud().safeHouseIconsVisible, 1);
    MissionHud().SetSafeHouseIconsVisible(false);
    EXPECT_EQ(GetHud().safeHouseIconsVisible, 0);
}

TEST_F(HudGameLinksTest, TheComboSystemDrivesTheHudsMeter)
{
    EXPECT_FALSE(VX::Hud::GetHudProviders().mission().exists); // no mission running
    EXPECT_FALSE(store.O("Hud/ComboMeter").visible);
    GetComboSystemLinks().showComboMeter();
    EXPECT_TRUE(store.O("Hud/ComboMeter").visible);
    // Hidden by hand, so that the next check can pass only if showCashGradient itself turns it on.
    store.E("Hud/CashGradient").visible = false;
    GetComboSystemLinks().showCashGradient();
    EXPECT_TRUE(store.E("Hud/CashGradient").visible);
    GetComboSystemLinks().hideComboMeter();
    EXPECT_FALSE(store.O("Hud/ComboMeter").visible);
    EXPECT_FALSE(store.E("Hud/CashGradient").visible);
}
// Loading a mission sets the bars to the new car's health at once.
TEST_F(HudGameLinksTest, AMissionLoadResetsTheHealthBars)
{
    ASSERT_TRUE(GetGameWorldFactories().resetHealthBar);
    source.car.exists = true;
    source.car.maxHealth = 500;
    source.car.health = 100;
    GetGameWorldFactories().resetHealthBar();
    // The bars measure lost health: (1 - 100/500) * 83 = 66.4. Both have that height without an
    // Update, although in play the black bar trails the red one.
    EXPECT_FLOAT_EQ(store.E("Hud/HealthStatusRed").height, 66.4f);
    EXPECT_FLOAT_EQ(store.E("Hud/HealthStatusBlack").height, 66.4f);
    EXPECT_TRUE(store.E("Hud/HealthStatusRed").visible);
}
// A mission left midway leaves neither its blocking message nor its
// safe-house icons to the next one.
TEST_F(HudGameLinksTest, LoadingAMissionClearsTheGuidanceOfTheLastOne)
{
    for (int blocking : {5, 6, 13})
    {
        ASSERT_TRUE(MissionHud().ShowInfoScreen(blocking, CHud::kBigPanel, 5, true));
        // Shows that the message really blocks. Without this, the same request being accepted
        // after the load would prove nothing.
        EXPECT_FALSE(MissionHud().ShowInfoScreen(0, CHud::kBigPanel, 10, true));
        MissionHud().SetSafeHouseIconsVisible(true);
        // A zero-length frame refreshes the panel while the manual clock stands still. The
        // five-second message therefore cannot run out by itself, and only the load can explain
        // the hidden panel below.
        GetHud().Update(0.0f);
        ASSERT_TRUE(store.E("Hud/BigInfoScreenBg").visible);
        MissionHost::LoadMission(3); // no world here: only the load's own resets
        GetHud().Update(0.0f);
        EXPECT_FALSE(store.E("Hud/BigInfoScreenBg").visible) << "message " << blocking << " left on screen";
        EXPECT_TRUE(MissionHud().ShowInfoScreen(0, CHud::kBigPanel, 10, true)) << blocking;
        EXPECT_EQ(GetHud().safeHouseIconsVisible, 0);
        EXPECT_EQ(GetHud().GetCurrentMessage(), 0);
        // Drops message 0, so that the next blocking id starts with no current message.
        MissionHud().ResetInfoScreenId();
    }
}
} // namespace
