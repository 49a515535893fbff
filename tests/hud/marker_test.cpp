/*
 * Checks the icons that guide the player to objectives outside the view. Adding an icon takes the
 * objective's address and creates an overlay whose element names end in a running number. Each
 * Frame() then reads the objective again, hides the icon or places it on the border of the 1024 x
 * 768 screen, and moves it off other icons and HUD panels. The tests therefore change an objective
 * in place and run another frame to see the effect.
 */
#include "hud_fixture.h"

#include <gtest/gtest.h>

namespace
{
class MarkerTest : public HudFixture
{
protected:
    void SetUp() override
    {
        // The camera and car are set before the base SetUp, which constructs the HUD.
        source.LookDownNegativeZ();
        source.car.position = Ogre::Vector3(0, 0, -100); // the camera sits behind the car
        HudFixture::SetUp();
    }
    // Needs at least one rescue icon, since it dereferences the first marker in the list.
    CBaseMarker& Rescue() { return *hud->GetRescueMarkers().front(); }
};

TEST_F(MarkerTest, RescueIconCreatesItsNamedElementsAndRemovalDestroysThem)
{
    FakeObjective other, hideout;
    hud->AddSafeHouseIcon(&other);
    hud->AddRescueIcon(&hideout);
    // All kinds of icon share one counter: the safe house took 1, so the rescue icon's elements
    // carry 2.
    EXPECT_EQ(hud->GetIconCounter(), 2);
    ASSERT_TRUE(store.HasOverlay("ObjectiveOverlayIcon_2"));
    EXPECT_TRUE(store.O("ObjectiveOverlayIcon_2").visible);
    const FakeHudElement& panel = store.E("ObjectiveOverlayIconBG_2");
    EXPECT_EQ(panel.material, "HUD/hideout_icon");
    // The running number is added to a base of 40000.
    EXPECT_EQ(panel.zorder, 40002);
    EXPECT_EQ(panel.width, 43);
    EXPECT_TRUE(panel.pixels);
    EXPECT_EQ(store.E("ObjectiveOverlayHealthBar_2").material, "HUD/red_circle");
    // The text names are the icon's number followed by 20 or 12, so 220 is icon 2 and not icon
    // 220.
    EXPECT_EQ(store.E("ObjectiveOverlayIconText_220").font, "zombie_hud");
    EXPECT_EQ(store.E("ObjectiveOverlayIconText_212").font, "arial");
    EXPECT_EQ(store.E("ObjectiveOverlayIconText_212").caption, "0");
    EXPECT_EQ(store.types.at("ObjectiveOverlayIconText_220"), "TextArea");
    // The safe-house icon has no health bar; the rescue icon does.
    EXPECT_FALSE(store.Has("ObjectiveOverlayHealthBar_1"));

    const size_t before = store.elements.size();
    hud->RemoveRescueIcon(&other); // not a rescue icon
    EXPECT_EQ(store.elements.size(), before);
    hud->RemoveRescueIcon(&hideout);
    EXPECT_TRUE(hud->GetRescueMarkers().empty());
    EXPECT_FALSE(store.HasOverlay("ObjectiveOverlayIcon_2"));
    for (const char* n : {"ObjectiveOverlayIconBG_2", "ObjectiveOverlayHealthBar_2", "ObjectiveOverlayIconText_220",
                          "ObjectiveOverlayIconText_212"})
        EXPECT_FALSE(store.Has(n)) << n;
    hud->AddZombieAreaIcon(&hideout);
    EXPECT_EQ(hud->GetIconCounter(), 3); // names never reused
}

TEST_F(MarkerTest, AnObjectiveInViewHasNoIconOneBehindIsPinnedToTheBorder)
{
    FakeObjective ahead, behindRight;
    ahead.position = Ogre::Vector3(0, 0, -500);
    // Behind the camera and to the right, so the icon belongs on the right border, where its left
    // edge can be at most 1024 - 42 = 982.
    behindRight.position = Ogre::Vector3(800, 0, 300);
    hud->AddGameFinishIcon(&ahead);
    hud->AddZombieAreaIcon(&behindRight);
    Frame();
    EXPECT_FALSE(store.O("ObjectiveOverlayIcon_1").visible);
    EXPECT_TRUE(store.O("ObjectiveOverlayIcon_2").visible);
    EXPECT_FLOAT_EQ(store.E("ObjectiveOverlayIconBG_2").left, 1024 - 42);
}

TEST_F(MarkerTest, RescueIconShowsSurvivorsDistanceAndHideoutDamage)
{
    FakeObjective hideout;
    hideout.toRescue = 6;
    hideout.left = 2;
    hideout.health = 75;
    hud->AddRescueIcon(&hideout);
    Frame();
    // Six to rescue less two who have left makes four still inside.
    EXPECT_EQ(store.E("ObjectiveOverlayIconText_120").caption, "4");
    EXPECT_EQ(store.E("ObjectiveOverlayIconText_112").caption, "110m");
    // A quarter of the health is gone: the bar is 5 high, a quarter of 20, and its texture is
    // scaled by the same 0.25 so that the picture is cropped and not squashed.
    EXPECT_FLOAT_EQ(store.E("ObjectiveOverlayHealthBar_1").height, 5);
    EXPECT_FLOAT_EQ(store.scaleV.at("HUD/red_circle"), 0.25f);
    const int z = store.E("ObjectiveOverlayIconText_120").zorder;
    EXPECT_GE(z, 60000);
    EXPECT_LE(z, 60100);

    hideout.left = 6; // everybody has left
    Frame();
    EXPECT_FALSE(store.O("ObjectiveOverlayIcon_1").visible);
}

TEST_F(MarkerTest, EachTenthOfHideoutHealthLostBlinksForThreeSeconds)
{
    FakeObjective hideout;
    hud->AddRescueIcon(&hideout);
    // Runs once at full health, so that the later drop has a value to be compared with.
    Frame();
    EXPECT_EQ(Rescue().blink, 0);
    hideout.health = 85;
    Frame();
    EXPECT_EQ(Rescue().blink, 1);
    Frame(2.9f);
    EXPECT_EQ(Rescue().blink, 1);
    // 3.1 seconds after the blink began, just over its three.
    Frame(0.2f);
    EXPECT_EQ(Rescue().blink, 0);
    Frame(1);
    EXPECT_EQ(Rescue().blink, 0); // 85 % again does not blink
    // Falling from 85 to 75 crosses another tenth, so the blink starts afresh.
    hideout.health = 75;
    Frame();
    EXPECT_EQ(Rescue().blink, 1);
}

TEST_F(MarkerTest, BlinkingIconTogglesOnTheBlinkClock)
{
    FakeObjective hideout;
    hud->AddRescueIcon(&hideout);
    hud->SetRescueIconsBlinking(true);
    int toggles = 0;
    bool last = store.O("ObjectiveOverlayIcon_1").visible;
    for (int i = 0; i < 50; ++i) // one second of 20 ms frames
    {
        Frame();
        // Adds one for each frame in which the visibility differs from the frame before. The
        // bounds of 8 to 11 allow for a switch about every tenth of a second falling between 20 ms
        // frames.
        toggles += store.O("ObjectiveOverlayIcon_1").visible != last;
        last = store.O("ObjectiveOverlayIcon_1").visible;
    }
    EXPECT_GE(toggles, 8);
    EXPECT_LE(toggles, 11);
}

TEST_F(MarkerTest, AFullCarGreysRescueIconsUntilASeatIsFree)
{
    FakeObjective a, b;
    hud->AddRescueIcon(&a);
    hud->AddRescueIcon(&b);
    // Fills the fixture's four seats. Every rescue icon turns grey, not just the first.
    source.car.passengers = 4;
    Frame();
    EXPECT_EQ(store.E("ObjectiveOverlayIconBG_1").material, "HUD/hideout_icon_grey");
    EXPECT_EQ(store.E("ObjectiveOverlayIconBG_2").material, "HUD/hideout_icon_grey");
    EXPECT_EQ(store.E("ObjectiveOverlayHealthBar_1").material, "HUD/grey_circle");
    a.health = 50; // no blinking while nobody fits in
    Frame();
    EXPECT_EQ(Rescue().blink, 0);
    source.car.passengers = 1;
    Frame();
    EXPECT_EQ(store.E("ObjectiveOverlayIconBG_1").material, "HUD/hideout_icon");
    EXPECT_EQ(store.E("ObjectiveOverlayHealthBar_2").material, "HUD/red_circle");
}

TEST_F(MarkerTest, SafeHouseIconsStayHiddenUntilTheMissionAllowsThem)
{
    FakeObjective house;
    hud->AddSafeHouseIcon(&house);
    Frame();
    EXPECT_FALSE(store.O("ObjectiveOverlayIcon_1").visible);
    // The flag is read during the update, so an icon that already exists appears on the next
    // frame.
    hud->safeHouseIconsVisible = 1;
    Frame();
    EXPECT_TRUE(store.O("ObjectiveOverlayIcon_1").visible);
    EXPECT_EQ(store.E("ObjectiveOverlayIconBG_1").material, "HUD/safe_house_icon");
}

TEST_F(MarkerTest, IconsAtTheSamePointArePushedRightAndDown)
{
    FakeObjective a, b;
    a.position = b.position = Ogre::Vector3(0, 500, 1000); // leaves the view at the top edge
    hud->AddZombieAreaIcon(&a);
    hud->AddGameFinishIcon(&b);
    Frame();
    const FakeHudElement& first = store.E("ObjectiveOverlayIconBG_1");
    const FakeHudElement& second = store.E("ObjectiveOverlayIconBG_2");
    // The first icon keeps its place and the later one moves by 48 in both directions.
    EXPECT_FLOAT_EQ(second.left - first.left, 48);
    EXPECT_FLOAT_EQ(second.top - first.top, 48);
}

TEST_F(MarkerTest, PushesPastTheRightEdgeFoldBack)
{
    FakeObjective a, b;
    a.position = b.position = Ogre::Vector3(5000, 0, -100); // far right, clamped to the edge
    hud->AddZombieAreaIcon(&a);
    hud->AddGameFinishIcon(&b);
    Frame();
    const FakeHudElement& second = store.E("ObjectiveOverlayIconBG_2");
    EXPECT_LE(second.left, 1024 - 42);
    EXPECT_FLOAT_EQ(store.E("ObjectiveOverlayIconBG_1").left, 1024 - 42);
    // A push of 48 from 982 would end at 1030, off the screen, so the icon goes 49 to the left
    // instead and lands at 933.
    EXPECT_FLOAT_EQ(second.left, (1024 - 42) - 49);
}
} // namespace

namespace
{
// The HUD's panels as they stand on a 1024 x 768 screen.
void PlaceHudPanels(FakeHudStore& store)
{
    const struct
    {
        const char* name;
        // Left, top, width and height in pixels. The cash panel, for example, spans 774 to 1014
        // across and 10 to 54 down.
        float rect[4];
    } panels[] = {{"Hud/PointsCounterBG", {774, 10, 240, 44}},
                  {"Hud/TimerBG", {874, 62, 140, 40}},
                  {"Hud/PlayerInfoBG", {714, 638, 300, 120}}};
    for (const auto& p : panels)
        std::copy(p.rect, p.rect + 4, store.E(p.name).screen);
}
} // namespace

TEST_F(MarkerTest, IconsPinnedWhereTheHudPanelsStandSlideOffThem)
{
    PlaceHudPanels(store);
    source.mission.exists = true;
    source.mission.secondaryKind = 1; // the clock shows below the cash
    source.mission.timeLimit = 600;
    hud->Show();
    const struct
    {
        // World positions far outside the view, chosen so that the clamped icon would land on a
        // panel. A negative y leads to the bottom edge.
        Ogre::Vector3 at;
        const char* where;
    } cases[] = {
        {Ogre::Vector3(5000, -5000, -100), "the bottom right corner"},
        {Ogre::Vector3(3000, -5000, -100), "the bottom edge, below the passengers"},
        {Ogre::Vector3(5000, 4000, -100), "the right edge, on the clock"},
    };
    for (const auto& c : cases)
    {
        FakeObjective hideout;
        hideout.position = c.at;
        hud->AddRescueIcon(&hideout);
        Frame();
        const CBaseMarker& m = Rescue();
        ASSERT_TRUE(m.overlay->IsVisible()) << c.where;
        // Read after the frame has moved the icon, so these are the final positions. They must be
        // on the screen as well as clear of the panels, since sliding off a panel could push an
        // icon over the edge.
        const float x = m.iconPanel->GetLeft(), y = m.iconPanel->GetTop();
        EXPECT_GE(x, 0) << c.where;
        EXPECT_LE(x, 1024 - 42) << c.where;
        EXPECT_GE(y, 0) << c.where;
        EXPECT_LE(y, 768 - 42) << c.where;
        for (const char* panel : {"Hud/PointsCounterBG", "Hud/TimerBG", "Hud/PlayerInfoBG"})
        {
            const float* r = store.E(panel).screen;
            // The icon with the survivor count and distance above it.
            const bool overlaps = x - 5 < r[0] + r[2] && r[0] < x + 43 && y - 19 < r[1] + r[3] && r[1] < y + 42;
            EXPECT_FALSE(overlaps) << c.where << ": the icon at " << x << ", " << y << " covers " << panel;
        }
        // The objective dies at the end of this pass, and Rescue() returns the first marker, so
        // the icon has to go before the next case adds its own.
        hud->RemoveRescueIcon(&hideout);
    }
    // Away from the panels an icon stays where it points.
    FakeObjective clear;
    // Level with the camera, so the icon sits at half the screen height, 384. That is below the
    // clock, which ends at 102, and above the player panel, which starts at 638.
    clear.position = Ogre::Vector3(5000, 0, -100);
    hud->AddRescueIcon(&clear);
    Frame();
    EXPECT_FLOAT_EQ(Rescue().iconPanel->GetLeft(), 1024 - 42);
    EXPECT_FLOAT_EQ(Rescue().iconPanel->GetTop(), 384);
}
