/*
 * Checks how ControlsState turns joystick, keyboard and mouse input into actions that are down
 * now, were down before or were just let go. The object compares the current sample with the
 * previous one, so a test has to feed it again to see a release. The joystick path also runs
 * through the shared GetJoyPad() object and its bindings.
 */
#include "GameEngine/ControlsState.h"
#include "GameEngine/VXJoyPad.h"
#include "mock_devices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
TEST(ControlsStateTest, ReleaseIsReportedOnce)
{
    ControlsState controls;
    bool down[JOYPAD_ACTION_COUNT] = {};
    down[JOYPAD_FIRE] = true;
    controls.StoreJoyPadActions(down);
    EXPECT_TRUE(controls.IsJoyPadActionDown(JOYPAD_FIRE));
    EXPECT_FALSE(controls.WasJoyPadActionReleased(JOYPAD_FIRE));
    down[JOYPAD_FIRE] = false;
    controls.StoreJoyPadActions(down);
    EXPECT_TRUE(controls.WasJoyPadActionReleased(JOYPAD_FIRE));
    // The same all-up array again: the previous sample is now up as well, so the sequence down,
    // up, up gives one release and then none.
    controls.StoreJoyPadActions(down);
    EXPECT_FALSE(controls.WasJoyPadActionReleased(JOYPAD_FIRE));
}

TEST(ControlsStateTest, UpdateJoyPadReadsTheBindings)
{
    const auto folder = std::filesystem::temp_directory_path() / "vx_controls_state_test";
    VX::JoyPad::SetConfigFolder(folder.string());
    MockJoyStick stick(8, 6, 1);
    GetJoyPad().SetJoyStick(&stick);
    ControlsState controls;
    // Button 7 and the negative half of axis 0 are the default inputs of pause and left.
    stick.SetButton(7, true);
    stick.SetAxis(0, -32768);
    controls.UpdateJoyPad();
    EXPECT_TRUE(controls.IsJoyPadActionDown(JOYPAD_PAUSE));
    EXPECT_TRUE(controls.IsJoyPadActionDown(JOYPAD_LEFT));
    EXPECT_FALSE(controls.IsJoyPadActionDown(JOYPAD_RIGHT));
    // Without a joystick every action is up.
    GetJoyPad().Shutdown();
    controls.UpdateJoyPad();
    EXPECT_FALSE(controls.IsJoyPadActionDown(JOYPAD_PAUSE));
    // Losing the stick while the button is held counts as letting go, because the sample before
    // had pause down.
    EXPECT_TRUE(controls.WasJoyPadActionReleased(JOYPAD_PAUSE));
    std::filesystem::remove_all(folder);
}

TEST(ControlsStateTest, KeyboardAndMouseActions)
{
    ControlsState controls;
    MockKeyboard kb;
    MockMouse mouse;
    kb.Press(OIS::KC_UP);
    mouse.SetButton(OIS::MB_Right, true);
    kb.SetModifiers(OIS::Keyboard::Ctrl);
    controls.UpdateKeyboard(&kb, &mouse);
    EXPECT_TRUE(controls.IsKeyboardActionDown(KEY_FORWARD));
    EXPECT_TRUE(controls.IsKeyboardActionDown(KEY_HANDBRAKE));
    EXPECT_TRUE(controls.IsKeyboardActionDown(KEY_FIRE));
    EXPECT_FALSE(controls.IsKeyboardActionDown(KEY_LEFT));

    MockKeyboard idle;
    MockMouse still;
    controls.UpdateKeyboard(&idle, &still);
    EXPECT_FALSE(controls.IsKeyboardActionDown(KEY_FORWARD));
    EXPECT_TRUE(controls.WasKeyboardActionDown(KEY_FORWARD));

    controls.UpdateKeyboard(nullptr, &still); // a missing device changes nothing
    // Had the null call stored a new sample, the idle one would now be the previous one and this
    // would be false.
    EXPECT_TRUE(controls.WasKeyboardActionDown(KEY_FORWARD));
}

TEST(ControlsStateTest, GlobalPointerFollowsTheObject)
{
    {
        ControlsState controls;
        EXPECT_EQ(GetControlsState(), &controls);
        EXPECT_TRUE(controls.GetMenuNavigation());
    }
    EXPECT_EQ(GetControlsState(), nullptr);
}
} // namespace
