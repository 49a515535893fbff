// The briefing screen over a real GL window: the map of the next mission
// shows its survivors and its safe house where the mission file places
// them, and a legend says what each mark means.
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/Menu/MenuStateMachine.h"
#include "GameEngine/Menu/OgreMenuOverlayStore.h"

#include <OgreImage.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

void RenderHudTestWindow(const std::function<void(Ogre::Root&, Ogre::RenderWindow&)>& body);

namespace
{
struct Place
{
    int x, y; // as the mission file writes them
};

// The map covers 17400 units around the city's centre, north ("y") up, in
// a 240-pixel square below the title of the 640 x 360 picture, which fills
// the briefing panel (0.1 .. 0.9 across, 0.16 .. 0.76 down).
const float kPanelScale = 0.8f * 1024 / 640;
void ScreenOf(const Place& p, int& sx, int& sy)
{
    const float scale = 240.0f / 17400.0f;
    const float mx = 200 + 120 + p.x * scale, my = 74 + 120 - p.y * scale;
    sx = static_cast<int>(0.1f * 1024 + mx * kPanelScale);
    sy = static_cast<int>(0.16f * 768 + my * kPanelScale);
}

int Count(const Ogre::Image& shot, int x0, int y0, int x1, int y1, const std::function<bool(const Ogre::ColourValue&)>& is)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += is(shot.getColourAt(x, y, 0));
    return n;
}

bool Green(const Ogre::ColourValue& c) { return c.g > 0.6f && c.r < 0.35f && c.b < 0.4f; }
bool Red(const Ogre::ColourValue& c) { return c.r > 0.75f && c.g < 0.3f && c.b < 0.3f; }
bool White(const Ogre::ColourValue& c) { return c.r > 0.8f && c.g > 0.8f && c.b > 0.75f; }

TEST(BriefingRender, TheMapShowsTheMissionsGoalsAndALegend)
{
    const struct
    {
        int mission;
        Place safeHouse;
        std::vector<Place> survivors;
    } cases[] = {
        {1, {-1040, -2080}, {{3120, -4160}}},
        {5, {-1040, -2080}, {{1040, -8320}, {3120, -4160}}},
    };
    RenderHudTestWindow([&](Ogre::Root& root, Ogre::RenderWindow& window) {
        VX::Menu::OgreMenuOverlayStore store([&window] { return &window; });
        VX::Menu::SetOverlayStore(&store);
        VX::Menu::GetMenuServices().playSound = [](const std::string&, int, bool, int) {};
        const char* dir = std::getenv("VX_SCREENSHOT_DIR");
        for (const auto& c : cases)
        {
            SCOPED_TRACE("mission " + std::to_string(c.mission));
            VX::Menu::GetMenuServices().missionNumber = [&c] { return c.mission; };
            CMenuStateMachine machine(nullptr);
            machine.SetNextState(EMenuScreen_BriefingScreen);
            for (int i = 0; i < 3; ++i)
            {
                store.PrepareFonts();
                machine.Update(0.016f);
                root.renderOneFrame();
            }
            ASSERT_TRUE(machine.GetCurrentScreen());
            Ogre::Image shot(Ogre::PF_BYTE_RGB, 1024, 768);
            window.copyContentsToMemory(shot.getPixelBox(), shot.getPixelBox());
            shot.save(std::string(dir ? dir : ::testing::TempDir().c_str()) + "/briefing_mission" +
                      std::to_string(c.mission) + ".png");

            int x = 0, y = 0;
            ScreenOf(c.safeHouse, x, y);
            EXPECT_GT(Count(shot, x - 6, y - 6, x + 6, y + 6, Red), 80) << "no safe house at " << x << ", " << y;
            for (const Place& p : c.survivors)
            {
                ScreenOf(p, x, y);
                EXPECT_GT(Count(shot, x - 5, y - 5, x + 5, y + 5, Green), 50) << "no survivors at " << x << ", " << y;
            }
            // The legend, in the band between the map and the menu entries:
            // a green and a red mark, each with its words.
            const int top = static_cast<int>(0.16f * 768 + 318 * kPanelScale), bottom = static_cast<int>(0.76f * 768);
            EXPECT_GT(Count(shot, 102, top, 922, bottom, Green), 100) << "no survivors mark in the legend";
            EXPECT_GT(Count(shot, 102, top, 922, bottom, Red), 150) << "no safe-house mark in the legend";
            EXPECT_GT(Count(shot, 102, top, 922, bottom, White), 800) << "the legend has no words";
            machine.GetCurrentScreen()->Exit(nullptr);
        }
        VX::Menu::ResetMenuServices();
        VX::Menu::SetOverlayStore(nullptr);
    });
}
} // namespace
