/*
 * Drives the developer console without a window: text goes in through Print or as single key
 * events, and the tests read back the stored lines, the command line, the visible text and the
 * slide height. Commands are registered on a console first and then run by Enter or Execute, with
 * usage and error messages landing in the same stored lines as printed text. Each test builds its
 * own console, which starts hidden and ignores typed keys until SetVisible(true).
 */
#include "GameEngine/Application/ConsoleCommands.h"
#include "GameEngine/Frontend/DevConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Types a line into the console and presses Enter.
void Type(DevConsole& console, const std::string& text)
{
    // The cast keeps characters above 127 from turning into huge codes through a negative char.
    for (char c : text)
        console.HandleKey(OIS::KC_UNASSIGNED, static_cast<unsigned char>(c));
    console.HandleKey(OIS::KC_RETURN, 13);
}

// Returns one entry more than there are line feeds, so empty text gives one empty string and the
// part after the last line feed is kept.
std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text)
    {
        if (c == '\n')
        {
            lines.push_back(line);
            line.clear();
        }
        else
            line += c;
    }
    lines.push_back(line);
    return lines;
}
} // namespace

TEST(DevConsole, WrapsLongLinesAt120AndSplitsAtLineFeeds)
{
    DevConsole console;
    console.Print(std::string(250, 'x'));
    ASSERT_EQ(console.GetLines().size(), 3u);
    EXPECT_EQ(console.GetLines()[0].size(), 120u);
    EXPECT_EQ(console.GetLines()[1].size(), 120u);
    EXPECT_EQ(console.GetLines()[2].size(), 10u);

    console.Print("one\n\ntwo\n");
    // The three x lines plus three new ones: the empty line in the middle is stored, but the final
    // line feed does not open a seventh.
    ASSERT_EQ(console.GetLines().size(), 6u);
    EXPECT_EQ(console.GetLines()[3], "one");
    EXPECT_EQ(console.GetLines()[4], "");
    EXPECT_EQ(console.GetLines()[5], "two");
}

TEST(DevConsole, ShowsTheLastFifteenLinesAndScrollsWithThePageKeys)
{
    DevConsole console;
    for (int i = 1; i <= 20; ++i)
        console.Print("line " + std::to_string(i));
    EXPECT_EQ(console.GetScrollPosition(), 5u);
    std::vector<std::string> shown = Split(console.VisibleText());
    // Fifteen lines of output and the prompt with the command line, which comes last.
    ASSERT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown.front(), "line 6");
    EXPECT_EQ(shown[14], "line 20");
    EXPECT_EQ(shown.back(), "] ");

    console.SetVisible(true);
    console.HandleKey(OIS::KC_PGUP, 0);
    console.HandleKey(OIS::KC_PGUP, 0);
    shown = Split(console.VisibleText());
    // Each page key moves by a single line, so two presses take the position from 5 to 3.
    EXPECT_EQ(shown.front(), "line 4");
    EXPECT_EQ(shown[14], "line 18");
    for (int i = 0; i < 30; ++i)
        console.HandleKey(OIS::KC_PGDOWN, 0);
    // Scrolling down stops at the number of lines, not at the last full page, so the output can be
    // scrolled out of view.
    EXPECT_EQ(console.GetScrollPosition(), 20u);
}

TEST(DevConsole, RunsCommandsWithTheirWordsAndReportsUnknownOnes)
{
    DevConsole console;
    console.SetVisible(true);
    std::vector<std::string> got;
    // The 1 is the number of words expected after the name, while the handler receives the name as
    // well, as w[0].
    VX::RegisterConsoleCommand(console, "set_camera", 1, [&](const std::vector<std::string>& w) { got = w; });

    Type(console, "   set_camera    2  ");
    EXPECT_EQ(got, (std::vector<std::string>{"set_camera", "2"}));
    EXPECT_EQ(console.GetCommandLine(), "");

    // Cleared so that a leftover from the first call cannot hide a handler that ran by mistake.
    // Two words where one is expected print the usage text instead.
    got.clear();
    Type(console, "set_camera 1 2");
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(console.GetLines().back(), "set_camera <0|1|2> - Change camera : smart/static/mouse");

    Type(console, "nosuch");
    EXPECT_EQ(console.GetLines().back(), "Undefined command!");

    const size_t before = console.GetLines().size();
    Type(console, "    ");
    EXPECT_EQ(console.GetLines().size(), before) << "a blank line runs nothing";
}

TEST(DevConsole, LineEditorAcceptsItsCharacterSetAndBackspace)
{
    int accepted = 0;
    for (unsigned c = 0; c < 256; ++c)
        accepted += DevConsole::IsAcceptedCharacter(c) ? 1 : 0;
    EXPECT_EQ(accepted, 84);

    DevConsole console;
    console.HandleKey(OIS::KC_A, 'a');
    EXPECT_EQ(console.GetCommandLine(), "") << "a hidden console takes no keys";
    console.SetVisible(true);
    for (unsigned c : {'a', '`', '@', ' ', '1', '$', '_'})
        console.HandleKey(OIS::KC_UNASSIGNED, c);
    // The backquote, @ and $ are dropped without disturbing the characters around them.
    EXPECT_EQ(console.GetCommandLine(), "a 1_");
    console.HandleKey(OIS::KC_BACK, 8);
    EXPECT_EQ(console.GetCommandLine(), "a 1");
    console.HandleKey(OIS::KC_BACK, 8);
    console.HandleKey(OIS::KC_BACK, 8);
    console.HandleKey(OIS::KC_BACK, 8);
    // Three characters were left, so this press meets an empty line and must do nothing.
    console.HandleKey(OIS::KC_BACK, 8);
    EXPECT_EQ(console.GetCommandLine(), "");
}

TEST(DevConsole, EveryUsageTextIsKnown)
{
    // Usage texts leave out the command name and start with a space, because the printed message
    // is the name followed directly by this text.
    struct Case
    {
        const char* command;
        const char* usage;
    } cases[] = {
        {"set_camera", " <0|1|2> - Change camera : smart/static/mouse"},
        {"show_debug_overlay", " <0|1> - Disable/enable debug overlay"},
        {"show_hud", " <0|1> - Hide/show hud"},
        {"show_profiler", " <0|1> - Hide/show profiler"},
        {"show_car_debug", " <0|1> - Show car physics info"},
        {"show_shadows", " <0|1> - Show/Hide shadows <0|1>"},
        {"shadow_extension_distance", " - Set shadow extension distance  <value>"},
        {"shadow_lookat_distance", " - Set shadow 'look at' distance  <value>"},
        {"shadow_plane_distances", " - Set shadow plane min and max distance <min> <max>"},
        {"close", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VX::ConsoleUsage(c.command), c.usage) << c.command;
}

TEST(DevConsole, CloseWithoutAnApplicationOnlyHides)
{
    DevConsole console;
    VX::RegisterApplicationConsoleCommands(console);
    console.SetVisible(true);
    console.Close(); // no application: "close" does nothing outside GAME mode
    EXPECT_TRUE(console.IsVisible());
    EXPECT_TRUE(console.HasCommand("show_debug_overlay"));
    EXPECT_TRUE(console.HasCommand("show_profiler"));
}

TEST(DevConsole, StartUpRegistersEveryCommandOfTheTable)
{
    DevConsole console;
    VX::RegisterApplicationConsoleCommands(console);
    for (const char* name : {"cfilter", "cf", "close", "show_car_debug", "show_debug_overlay", "show_hud",
                             "show_profiler", "stop_music", "reload_car_physics", "set_camera"})
        EXPECT_TRUE(console.HasCommand(name)) << name;
    // Execute works on a hidden console, unlike typed keys. Without its argument the command
    // reports its usage.
    console.Execute("show_hud");
    ASSERT_FALSE(console.GetLines().empty());
    EXPECT_EQ(console.GetLines().back(), "show_hud <0|1> - Hide/show hud");
}

TEST(DevConsole, SlidesOpenAndClosedAtTwiceTheFrameTime)
{
    DevConsole console;
    Ogre::FrameEvent frame{};
    frame.timeSinceLastFrame = 0.2f;
    console.SetVisible(true);
    console.frameStarted(frame);
    // Height runs from 0 (closed) to 1 (open) and moves by twice the frame time: 0.2 s gives 0.4,
    // then 0.8, and the third frame would reach 1.2 but for the cap.
    EXPECT_FLOAT_EQ(console.GetHeight(), 0.4f);
    console.frameStarted(frame);
    console.frameStarted(frame);
    EXPECT_FLOAT_EQ(console.GetHeight(), 1.0f) << "capped when fully open";
    console.SetVisible(false);
    console.frameStarted(frame);
    EXPECT_FLOAT_EQ(console.GetHeight(), 0.6f);
    // From 0.6 two more frames are enough to reach the bottom; the others check that the height
    // stays at 0.
    for (int i = 0; i < 5; ++i)
        console.frameStarted(frame);
    EXPECT_FLOAT_EQ(console.GetHeight(), 0.0f) << "never below closed";
}
