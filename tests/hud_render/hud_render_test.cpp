// The HUD over a real GL window: overlays, fonts and generated pictures all
// load, and a frame with every counter on shows them where a player looks.
#include "GameEngine/Frontend/Hud.h"
#include "GameEngine/Frontend/HudOverlayStore.h"
#include "GameEngine/Frontend/HudSources.h"
#include "GameEngine/GameClock.h"
#include "tests/common/Xvfb.h"

#include <OgreCamera.h>
#include <OgreImage.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>
#include <Overlay/OgreOverlaySystem.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace
{
// Answers with fixed values in which mission, car and weapon all exist, so that the counters have
// something to show. The pixel and caption checks below depend on several of these numbers.
class ShownSource : public VX::Hud::IHudGameSource
{
public:
    VX::Hud::HudMissionView GetMission() const override
    {
        VX::Hud::HudMissionView m;
        m.exists = true;
        m.number = 17;
        m.cashEarned = 12500;
        m.elapsedSeconds = 20;
        m.secondaryKind = 1;
        // With 20 seconds elapsed, 70 of the 90 remain.
        m.timeLimit = 90;
        return m;
    }
    VX::Hud::HudCarView GetCar() const override
    {
        VX::Hud::HudCarView c;
        c.exists = true;
        // 300 of 500 leaves the health at 60 percent, neither full nor empty.
        c.health = 300;
        c.maxHealth = 500;
        c.seats = 4;
        c.passengers = 2;
        c.position = Ogre::Vector3(0, 0, -100); // in front of the camera
        return c;
    }
    // The 7 is the ammunition that the first test expects to read as the caption "007".
    VX::Hud::HudWeaponView GetWeapon() const override { return {true, 7, "Hud/WeaponRockets"}; }
    VX::Hud::HudComboView GetCombo() const override
    {
        VX::Hud::HudComboView c;
        // 150 points times the multiplier of 3 make the "450" whose yellow pixels the first test
        // counts at the bottom left.
        c.points = 150;
        c.multiplier = 3;
        c.totalKills = 5;
        // The kinds add up to totalKills: 3 + 2 = 5.
        c.kinds = {{"Hud/ComboFront", 3}, {"Hud/ComboRockets", 2}};
        return c;
    }
    VX::Hud::HudCameraView GetCamera() const override { return camera; }
    // The first test leaves this as constructed; the icon test fills it from LookDownNegativeZ
    // before it adds any hideouts.
    VX::Hud::HudCameraView camera;
};

// A camera at the origin looking down -z with a 90 degree view.
VX::Hud::HudCameraView LookDownNegativeZ()
{
    VX::Hud::HudCameraView c;
    c.exists = true;
    // The side planes face inward with unit normals, so a negative distance means outside. The
    // hideout at (5000, -5000, -100) is about -3465 from both the right and the bottom plane.
    const float s = std::sqrt(0.5f);
    c.sides[0] = Ogre::Plane(Ogre::Vector3(s, 0, -s), 0);
    c.sides[1] = Ogre::Plane(Ogre::Vector3(-s, 0, -s), 0);
    c.sides[2] = Ogre::Plane(Ogre::Vector3(0, -s, -s), 0);
    c.sides[3] = Ogre::Plane(Ogre::Vector3(0, s, -s), 0);
    Ogre::Matrix4 p = Ogre::Matrix4::ZERO;
    const float n = 1, f = 10000;
    p[0][0] = 1;
    p[1][1] = 1;
    p[2][2] = -(f + n) / (f - n);
    p[2][3] = -2 * f * n / (f - n);
    p[3][2] = -1;
    c.projection = p;
    return c;
}

// Methods not overridden here fall back on the interface's own defaults. The HUD is given a
// pointer to this object, so it has to stay alive until its icon is removed.
class Hideout : public VX::Hud::IHudObjective
{
public:
    explicit Hideout(const Ogre::Vector3& at) : m_at(at) {}
    Ogre::Vector3 GetObjectivePosition() const override { return m_at; }
    int GetCiviliansToRescue() const override { return 3; }
    bool HasHideout() const override { return true; }
    float GetHideoutHealth() const override { return 1.0f; }

private:
    Ogre::Vector3 m_at;
};

} // namespace

// Brings up a 1024 x 768 GL window with the game's media loaded, runs body once, and takes
// everything down in reverse order. It sits between the two unnamed namespaces because the other
// render tests declare it and link to it. References passed to body are valid only during the
// call.
void RenderHudTestWindow(const std::function<void(Ogre::Root&, Ogre::RenderWindow&)>& body)
{
    // The X server must be running before the window is created. Being declared first, it is also
    // the last to go.
    VX::Test::Xvfb xserver;
    // Created before Root, so Root uses this log manager instead of making its own, and deleting
    // it stays the job of this function. The log goes to a file and not to the debugger output.
    auto* log = new Ogre::LogManager();
    log->createLog("hud_render.log", true, false, false);
    {
        auto root = std::make_unique<Ogre::Root>("", "", "");
        // The render system has to be loaded before it can be looked up by name. The other two
        // plugins decode the PNG pictures and supply the particle emitters and affectors.
        root->loadPlugin(std::string(VX_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
        root->loadPlugin(std::string(VX_OGRE_PLUGIN_DIR) + "/Codec_STBI");
        root->loadPlugin(std::string(VX_OGRE_PLUGIN_DIR) + "/Plugin_ParticleFX");
        root->setRenderSystem(root->getRenderSystemByName("OpenGL Rendering Subsystem"));
        // Passing false stops Root from opening a window of its own, so the one below has exactly
        // the size that the pixel checks assume.
        root->initialise(false);
        // The overlay system needs Root, and must exist before the resource groups are
        // initialised, because it registers the managers that load overlay scripts and fonts.
        auto overlays = std::make_unique<Ogre::OverlaySystem>();
        Ogre::RenderWindow* window = root->createRenderWindow("hud", 1024, 768, false);
        Ogre::SceneManager* sm = root->createSceneManager();
        // Overlays are drawn from this listener; without it the scene would render with no HUD or
        // menu on it.
        sm->addRenderQueueListener(overlays.get());
        Ogre::Camera* camera = sm->createCamera("cam");
        // This colour matches neither the yellow nor the red tests below. Its channels add up to
        // 0.9, so bare background does count as dark in the combo cash check.
        window->addViewport(camera)->setBackgroundColour(Ogre::ColourValue(0.25f, 0.3f, 0.35f));
        auto& rgm = Ogre::ResourceGroupManager::getSingleton();
        rgm.addResourceLocation(VX_MEDIA_DIR, "FileSystem", "General", true);
        rgm.addResourceLocation(VX_CONTENT_DIR, "FileSystem", "General", true);
        // Runs after the window exists, since parsing scripts and loading textures need the GL
        // context that comes with it.
        rgm.initialiseAllResourceGroups();
        body(*root, *window);
        // The overlay system relies on Ogre's singletons, so it goes before Root does.
        overlays.reset();
    }
    // Root still writes to the log while it shuts down, so the log manager outlives the block
    // above.
    delete log;
}

namespace
{
TEST(HudRender, EveryCounterShowsOverTheScene)
{
    RenderHudTestWindow([](Ogre::Root& rootRef, Ogre::RenderWindow& windowRef) {
        Ogre::Root* root = &rootRef;
        Ogre::RenderWindow* window = &windowRef;
        VX::ManualClock clock;
        clock.Install();
        ShownSource source;
        VX::Hud::SetHudGameSource(&source);
        {
            // The inner scope destroys the HUD while the clock, the game source and the window are
            // still there for it to use.
            CHud hud;
            hud.ShowComboMeter();
            hud.ShowCashGradient();
            hud.ShowInfoScreen(7, CHud::kBigPanel, 5, false);
            hud.ShowZombieCounter(12);
            // The clock and the update step advance together, 0.5 at a time, so timers of either
            // sort agree: 1.5 seconds pass in all.
            for (int i = 0; i < 3; ++i)
            {
                clock.Advance(0.5);
                hud.Update(0.5f);
                root->renderOneFrame();
            }
            EXPECT_TRUE(VX::Hud::GetHudOverlayStore().FindOverlay("Hud/PlayerInfo")->IsVisible());
            EXPECT_EQ(VX::Hud::GetHudOverlayStore().FindElement("Hud/Ammo")->GetCaption(), "007");
            Ogre::Image shot(Ogre::PF_BYTE_RGB, 1024, 768);
            window->copyContentsToMemory(shot.getPixelBox(), shot.getPixelBox());
            const char* dir = std::getenv("VX_SCREENSHOT_DIR");
            // The temporary string from TempDir lives until the end of this full expression, long
            // enough for its characters to be copied.
            shot.save(std::string(dir ? dir : ::testing::TempDir().c_str()) + "/hud_frame.png");
            // The big info panel's yellow text lies across the upper middle.
            int yellow = 0;
            for (int y = 110; y < 280; ++y)
                for (int x = 212; x < 812; ++x)
                {
                    const Ogre::ColourValue c = shot.getColourAt(x, y, 0);
                    yellow += c.r > 0.8f && c.g > 0.7f && c.b < 0.4f;
                }
            EXPECT_GT(yellow, 2000);
            // The combo cash (yellow "450" bottom left) stands out from its strip.
            int cashYellow = 0;
            for (int y = 730; y < 760; ++y)
                for (int x = 30; x < 110; ++x)
                {
                    const Ogre::ColourValue c = shot.getColourAt(x, y, 0);
                    cashYellow += c.r > 0.85f && c.g > 0.55f && c.b < 0.3f;
                }
            // No pixel can count as both: dark needs a channel sum below 1.0, while cash yellow
            // has more than 1.4. The area holds 80 x 30 = 2400 pixels.
            int dark = 0;
            for (int y = 730; y < 760; ++y)
                for (int x = 30; x < 110; ++x)
                {
                    const Ogre::ColourValue c = shot.getColourAt(x, y, 0);
                    dark += c.r + c.g + c.b < 1.0f;
                }
            EXPECT_GT(cashYellow, 200);
            EXPECT_GT(dark, 1000) << "the strip behind the combo cash is as bright as the figures";

            // After the big panel's time the zombie-area panel shows with its
            // counter right of its text, a gap between the two.
            clock.Advance(6);
            // The loop's 1.5 seconds and these 6 make 7.5, past the 5 given to ShowInfoScreen.
            hud.Update(0.5f);
            hud.ShowZombieCounter(12);
            for (int i = 0; i < 2; ++i)
            {
                clock.Advance(0.1);
                hud.Update(0.1f);
                root->renderOneFrame();
            }
            window->copyContentsToMemory(shot.getPixelBox(), shot.getPixelBox());
            shot.save(std::string(dir ? dir : ::testing::TempDir().c_str()) + "/hud_zombie_counter.png");
            // Compares red with the other channels instead of asking for bright red, so dim glyph
            // edges count too: (0.3, 0.1, 0.1) does, grey does not. It reads shot by reference,
            // and so sees the newest capture.
            auto red = [&](int x0, int x1) {
                int n = 0;
                for (int y = 100; y < 160; ++y)
                    for (int x = x0; x < x1; ++x)
                    {
                        const Ogre::ColourValue c = shot.getColourAt(x, y, 0);
                        n += c.r > 0.25f && c.r > 2.5f * std::max(c.g, c.b);
                    }
                return n;
            };
            // This is 282, half of a 460-pixel panel left of the screen's centre. The text is then
            // sought in columns 302 to 621, the gap in 625 to 635 and the counter in 637 to 681.
            const int panelLeft = 512 - 230;
            EXPECT_GT(red(panelLeft + 20, panelLeft + 340), 1500) << "no text on the zombie-area panel";
            EXPECT_GT(red(panelLeft + 355, panelLeft + 400), 100) << "no zombie counter";
            EXPECT_EQ(red(panelLeft + 343, panelLeft + 354), 0) << "the text runs into the counter";
            EXPECT_EQ(red(panelLeft + 4, panelLeft + 10), 0) << "the text runs past the panel's left edge";
        }
        VX::Hud::SetHudGameSource(nullptr);
        VX::SetClock(nullptr);
    });
}
// Hideouts behind the car's right and below it: their icons stand at the
// screen's bottom right, where the health and passengers panel is, and
// must leave its passenger count readable.
TEST(HudRender, ObjectiveIconsLeaveThePassengerCountClear)
{
    RenderHudTestWindow([](Ogre::Root& root, Ogre::RenderWindow& window) {
        VX::ManualClock clock;
        clock.Install();
        ShownSource source;
        source.camera = LookDownNegativeZ();
        VX::Hud::SetHudGameSource(&source);
        const char* dir = std::getenv("VX_SCREENSHOT_DIR");
        {
            CHud hud;
            // Runs three frames over 1.5 seconds and captures the last, so the pictures with and
            // without icons are taken in the same way.
            auto frames = [&](Ogre::Image& shot) {
                for (int i = 0; i < 3; ++i)
                {
                    clock.Advance(0.5);
                    hud.Update(0.5f);
                    root.renderOneFrame();
                }
                window.copyContentsToMemory(shot.getPixelBox(), shot.getPixelBox());
            };
            Ogre::Image bare(Ogre::PF_BYTE_RGB, 1024, 768), shot(Ogre::PF_BYTE_RGB, 1024, 768);
            // Twice: the health bar's trail has settled by the second.
            frames(bare);
            frames(bare);
            // Dividing by w = 100 puts these at (50, -50) and (30, -50), where the screen spans
            // only -1 to 1. Both are far off to the lower right, at different angles.
            Hideout corner(Ogre::Vector3(5000, -5000, -100)), below(Ogre::Vector3(3000, -5000, -100));
            hud.AddRescueIcon(&corner);
            hud.AddRescueIcon(&below);
            frames(shot);
            shot.save(std::string(dir ? dir : ::testing::TempDir().c_str()) + "/hud_icons_bottom_right.png");
            // Together with the count of changed pixels below, this keeps the zero for the panel
            // from passing merely because no icon was drawn.
            for (const auto& m : hud.GetRescueMarkers())
                EXPECT_TRUE(m->overlay->IsVisible());
            // What the icons changed, inside the health and passengers panel
            // (714, 638, 300 x 120) and across the rest of the bottom.
            auto changed = [&](int x0, int y0, int x1, int y1) {
                int n = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x)
                    {
                        const Ogre::ColourValue a = shot.getColourAt(x, y, 0), b = bare.getColourAt(x, y, 0);
                        // The threshold ignores slight differences between frames: 0.05 in each
                        // channel adds up to 0.15 and is skipped, while 0.1 in each gives 0.3 and
                        // counts.
                        n += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.2f;
                    }
                return n;
            };
            EXPECT_GT(changed(0, 400, 1024, 768), 1500) << "no icons at the bottom right";
            // The end bounds are exclusive: 714 + 300 = 1014 and 638 + 120 = 758.
            EXPECT_EQ(changed(714, 638, 1014, 758), 0) << "an icon covers the passengers panel";
            // The hideouts are declared after the HUD and so are destroyed before it; removing
            // their icons first keeps the HUD from holding dead pointers.
            hud.RemoveRescueIcon(&corner);
            hud.RemoveRescueIcon(&below);
        }
        VX::Hud::SetHudGameSource(nullptr);
        VX::SetClock(nullptr);
    });
}
} // namespace
