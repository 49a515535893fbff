/*
 * Exercises the joystick bindings of VX::JoyPad: defaults written to a config file, values loaded
 * from hand-edited XML, inputs captured from a stick, and the values read back from them. The
 * fixture gives a test its own config folder, a manual clock and a mock stick, so neither a real
 * device nor real time is involved. Most checks compare the text of a binding: "-4" is an axis
 * with its direction, "7" a button, "DPad_16" a hat direction and "-" no binding. One input serves
 * one action at a time, so binding it again, by capture or by load, clears it elsewhere.
 */
#include "GameEngine/ControlsState.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/VXJoyPad.h"
#include "mock_devices.h"
#include "tests/common/FileBytes.h"

#include <gtest/gtest.h>
#include <OgreException.h>
#include <OgreLogManager.h>
#include <tinyxml.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{
class JoyPadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A parameterised test has a slash in its name, as in UserEditedValues/Case3, so the path
        // can be two levels deep and needs create_directories.
        m_folder = std::filesystem::temp_directory_path()
                   / ("vx_joypad_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_"
                      + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        VX::JoyPad::SetConfigFolder(m_folder.string());
        m_clock.Install();
        // The config folder has to be set by now, so that the bindings are read and written there.
        m_pad.SetJoyStick(&m_stick);
    }
    void TearDown() override
    {
        m_pad.Shutdown();
        // The clock is a member of the fixture and dies with it, so the global clock must not go
        // on using it.
        VX::SetClock({});
        std::filesystem::remove_all(m_folder);
    }
    void WriteConfig(const std::string& text)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(GetControllerConfigPath(), std::ios::binary) << text;
    }

    std::filesystem::path m_folder;
    VX::ManualClock m_clock;
    // Declared before m_pad and so destroyed after it, since the pad is given its address. The
    // sizes set the limits the parse cases probe: buttons 0 to 11, axes 0 to 5.
    MockJoyStick m_stick{12, 6, 1};
    VX::JoyPad m_pad;
};

TEST_F(JoyPadTest, FirstStartWritesTheDefaults)
{
    // SetUp alone has caused the write. The elements do not follow the action numbers: forward
    // comes first here, while action 0 is handbrake.
    EXPECT_EQ(VX::Test::ReadBytes(GetControllerConfigPath()),
              "<controller>\n"
              "    <forward>\n        <axis value=\"-4\"/>\n    </forward>\n"
              "    <backward>\n        <axis value=\"+4\"/>\n    </backward>\n"
              "    <left>\n        <axis value=\"-0\"/>\n    </left>\n"
              "    <right>\n        <axis value=\"+0\"/>\n    </right>\n"
              "    <handbrake>\n        <button value=\"0\"/>\n    </handbrake>\n"
              "    <fire>\n        <button value=\"2\"/>\n    </fire>\n"
              "    <pause>\n        <button value=\"7\"/>\n    </pause>\n"
              "    <camera_left>\n        <axis value=\"-3\"/>\n    </camera_left>\n"
              "    <camera_right>\n        <axis value=\"+3\"/>\n    </camera_right>\n"
              "</controller>\n");
}

TEST_F(JoyPadTest, SavedBindingsLoadBack)
{
    m_stick.SetButton(7, true); // the pause button, captured for fire
    ASSERT_TRUE(m_pad.CaptureBinding(JOYPAD_FIRE));
    m_stick.SetButton(7, false);
    m_stick.SetHat(OIS::Pov::South);
    ASSERT_TRUE(m_pad.CaptureBinding(JOYPAD_HANDBRAKE));
    m_pad.SaveBindings();
    // Puts the defaults back in memory, so the values checked below can only come from the file.
    m_pad.SetDefaultBindings();
    m_pad.LoadBindings();
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_FIRE), "7");
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_HANDBRAKE), "DPad_16");
    // Capturing button 7 for fire took it from pause, and the reload must not give it back.
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_PAUSE), "-");
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_LEFT), "-0");
}

TEST_F(JoyPadTest, ABindingClearedByADuplicateStaysClearedAfterASaveAndReload)
{
    m_stick.SetButton(5, true);
    ASSERT_TRUE(m_pad.CaptureBinding(JOYPAD_CAMERA_LEFT));
    ASSERT_TRUE(m_pad.CaptureBinding(JOYPAD_FIRE)); // takes button 5 from camera_left
    m_stick.SetButton(5, false);
    std::vector<std::string> before;
    for (int action = 0; action < JOYPAD_ACTION_COUNT; ++action)
        before.push_back(m_pad.GetBindingText(action));
    ASSERT_EQ(before[JOYPAD_CAMERA_LEFT], "-");
    m_pad.SaveBindings();
    // This gives camera_left its "-3" again, so the load has to clear it, not just leave it alone.
    m_pad.SetDefaultBindings();
    m_pad.LoadBindings();
    for (int action = 0; action < JOYPAD_ACTION_COUNT; ++action)
        EXPECT_EQ(m_pad.GetBindingText(action), before[action]) << JoyPadActionName(action);
}

// One user-edited value for "forward" and what it must become.
struct ParseCase
{
    const char* element;
    // What GetBindingText must return after the load; "-4", the default of forward, means the
    // value was not taken.
    const char* expected;
};

class ParseBindingTest : public JoyPadTest, public ::testing::WithParamInterface<ParseCase>
{
};

TEST_P(ParseBindingTest, UserEditedValues)
{
    WriteConfig(std::string("<controller><forward>") + GetParam().element + "</forward></controller>");
    m_pad.SetDefaultBindings();
    m_pad.LoadBindings();
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_FORWARD), GetParam().expected) << GetParam().element;
}

// The first character of an axis value is its direction, and one other than plus counts as minus,
// so "x2" becomes "-2". An index must exist on the mock stick: "+7" fails against 6 axes, and
// button 12 is one past the last. A DPad value must be a hat direction: 4096 is west, while 3 is
// none.
INSTANTIATE_TEST_SUITE_P(
    Values, ParseBindingTest,
    ::testing::Values(ParseCase{"<axis value=\"+2\"/>", "+2"}, ParseCase{"<axis value=\"x2\"/>", "-2"},
                      ParseCase{"<button value=\"11\"/>", "11"}, ParseCase{"<DPad value=\"4096\"/>", "DPad_4096"},
                      // refused: the action keeps its default
                      ParseCase{"<axis value=\"+12\"/>", "-4"}, ParseCase{"<axis value=\"+\"/>", "-4"},
                      ParseCase{"<axis value=\"\"/>", "-4"}, ParseCase{"<axis value=\"+7\"/>", "-4"},
                      ParseCase{"<axis value=\"++\"/>", "-4"}, ParseCase{"<button value=\"-1\"/>", "-4"},
                      ParseCase{"<button value=\"12\"/>", "-4"}, ParseCase{"<button value=\"abc\"/>", "-4"},
                      ParseCase{"<DPad value=\"3\"/>", "-4"}, ParseCase{"<DPad value=\"-16\"/>", "-4"},
                      // absent value: the action's default text
                      ParseCase{"<axis/>", "-4"}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(JoyPadTest, RefusedValueIsLoggedWithFileAndAction)
{
    struct Capture : Ogre::LogListener
    {
        void messageLogged(const Ogre::String& m, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override
        {
            text += m + "\n";
        }
        std::string text;
    } capture;
    Ogre::LogManager logs;
    // Made the default log, so that messages logged without naming a log arrive here; the last
    // argument keeps it from writing a file.
    logs.createLog("joypad.log", true, false, true)->addListener(&capture);
    WriteConfig("<controller><left><axis value=\"-12\"/></left></controller>");
    m_pad.LoadBindings();
    EXPECT_NE(capture.text.find(GetControllerConfigPath() + ": left axis value \"-12\""), std::string::npos)
        << capture.text;
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_LEFT), "-0");
    logs.getDefaultLog()->removeListener(&capture);
}

TEST_F(JoyPadTest, UnparsableFileKeepsDefaults)
{
    // The closing controller tag is missing. The forward element is complete in itself, yet its
    // "+2" must not be taken from a file that fails to parse.
    WriteConfig("<controller><forward><axis value=\"+2\"/></forward>");
    m_pad.SetDefaultBindings();
    m_pad.LoadBindings();
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_FORWARD), "-4");
}

TEST_F(JoyPadTest, LoadedBindingTakesTheInputFromOtherActions)
{
    // Button 2 is the default of fire, which the file does not mention; fire loses it all the
    // same.
    WriteConfig("<controller><handbrake><button value=\"2\"/></handbrake></controller>");
    m_pad.LoadBindings();
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_HANDBRAKE), "2");
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_FIRE), "-");
}

TEST_F(JoyPadTest, CapturingAnAxisUnbindsItElsewhere)
{
    // About 0.92 of full travel, beyond the 0.8 a capture needs.
    m_stick.SetAxis(3, -30000);
    EXPECT_TRUE(m_pad.CaptureBinding(JOYPAD_FORWARD));
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_FORWARD), "-3");
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_CAMERA_LEFT), "-");
    // The two directions of an axis are separate inputs, so taking -3 leaves +3 bound.
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_CAMERA_RIGHT), "+3");
}

TEST_F(JoyPadTest, CaptureOrderButtonThenAxisThenHat)
{
    m_stick.SetHat(OIS::Pov::West);
    m_stick.SetAxis(5, 20000); // below 0.8: not captured
    EXPECT_TRUE(m_pad.CaptureBinding(JOYPAD_FIRE));
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_FIRE), "DPad_4096");
    // Earlier inputs stay active through the test: the axis now wins over the held hat, and below
    // the button wins over both.
    m_stick.SetAxis(5, 32767);
    EXPECT_TRUE(m_pad.CaptureBinding(JOYPAD_FIRE));
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_FIRE), "+5");
    m_stick.SetButton(9, true);
    EXPECT_TRUE(m_pad.CaptureBinding(JOYPAD_FIRE));
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_FIRE), "9");
}

TEST_F(JoyPadTest, NothingActiveCapturesNothing)
{
    EXPECT_FALSE(m_pad.CaptureBinding(JOYPAD_FIRE));
    // A failed capture keeps the old binding.
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_FIRE), "2");
    EXPECT_EQ(m_pad.GetBindingText(42), "-");
}

TEST_F(JoyPadTest, AxisValueNeedsDirectionAndDeadZone)
{
    float value = 0.0f;
    const JoyPadBinding& forward = m_pad.GetBinding(JOYPAD_FORWARD); // -4
    m_stick.SetAxis(4, -9000);                                        // 0.27: inside the dead zone
    EXPECT_FALSE(forward.GetValue(&m_stick, value));
    m_stick.SetAxis(4, -32768);
    EXPECT_TRUE(forward.GetValue(&m_stick, value));
    EXPECT_FLOAT_EQ(value, 1.0f);
    // Half travel the other way: the action bound to -4 reads nothing, while backward, bound to
    // +4, gets 16384 / 32768 = 0.5 as a positive value.
    m_stick.SetAxis(4, 16384);
    EXPECT_FALSE(forward.GetValue(&m_stick, value));
    EXPECT_TRUE(m_pad.GetBinding(JOYPAD_BACKWARD).GetValue(&m_stick, value));
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    EXPECT_FALSE(forward.GetValue(nullptr, value));
}

TEST_F(JoyPadTest, IndexBeyondTheDeviceIsNeverRead)
{
    // One button, one axis and no hat, so the indices 5, 3 and 0 below all lie outside the device.
    MockJoyStick small(1, 1, 0);
    float value = 0.0f;
    EXPECT_FALSE(JoyPadBinding::Button(5).GetValue(&small, value));
    EXPECT_FALSE(JoyPadBinding::Axis(3, true).GetValue(&small, value));
    EXPECT_FALSE(JoyPadBinding::Hat(0).GetValue(&small, value));
}

TEST_F(JoyPadTest, HeldPauseRepeatsAtMostEvery225ms)
{
    m_stick.SetButton(7, true);
    // Longer than the 0.225 s interval, so the first frame may already report a pause.
    m_clock.Advance(0.3);
    int pauses = 0;
    for (int frame = 0; frame < 100; ++frame) // one second at 100 frames/s
    {
        pauses += m_pad.IsPausePressed() ? 1 : 0;
        m_clock.Advance(0.01);
    }
    // Frames fall on multiples of 0.01 s, so the first one past 0.225 s is at 0.23 s. A sixth
    // pause would come at 1.15 s, after the loop ends.
    EXPECT_EQ(pauses, 5); // at 0, 0.23, 0.46, 0.69, 0.92
}

TEST_F(JoyPadTest, NoPauseAfterShutdown)
{
    m_stick.SetButton(7, true);
    m_clock.Advance(1.0);
    m_pad.Shutdown();
    EXPECT_FALSE(m_pad.IsPausePressed());
    // Shutdown drops the device but keeps the bindings.
    EXPECT_EQ(m_pad.GetBindingText(JOYPAD_PAUSE), "7");
}

TEST_F(JoyPadTest, ReadOnlyFolderFailsToSaveWithThePath)
{
    // The proc file system takes no new folders, even from root, so the save fails whoever runs
    // the test. The folder setting is static and stays until the next SetUp replaces it.
    VX::JoyPad::SetConfigFolder("/proc/vorlanx-no-such-folder");
    try
    {
        m_pad.SaveBindings();
        FAIL() << "saved into /proc";
    }
    catch (const Ogre::Exception& e)
    {
        EXPECT_NE(e.getDescription().find("Unable to save /proc/vorlanx-no-such-folder/controller.cfg"),
                  std::string::npos);
    }
}

TEST(JoyPadActionNameTest, NamesAndError)
{
    EXPECT_EQ(JoyPadActionName(0), "handbrake");
    EXPECT_EQ(JoyPadActionName(8), "camera_right");
    EXPECT_EQ(JoyPadActionName(9), "error");
    EXPECT_EQ(JoyPadActionName(-1), "error");
}
} // namespace
