// A second start reads the Ogre.cfg the first one wrote: what it holds
// that the engine cannot take is logged and left at its default, and the
// game starts all the same.
#include "game_start.h"

#include <OgreConfigOptionMap.h>

namespace
{
using VX::Test::GameStart;

// Plants an Ogre.cfg in the fresh user folder before Start(), then compares three things: the
// render system that was chosen, the options it reports, and the text of the files after start-up.
// The planted file has to come first, because start-up both reads and rewrites it.
const char* const kGl = "OpenGL Rendering Subsystem";

// A missing option comes back as "(none)", so a failed comparison prints that text and the end
// iterator is not read.
std::string Option(Vorlanx& game, const std::string& name)
{
    const Ogre::ConfigOptionMap& options = game.getRoot()->getRenderSystem()->getConfigOptions();
    auto it = options.find(name);
    return it == options.end() ? std::string("(none)") : it->second.currentValue;
}

TEST_F(GameStart, ASecondStartWithAnUnknownRenderSystemStartsOnTheOpenGlOne)
{
    WriteUserFile("Ogre.cfg", "Render System=Direct3D9 Rendering Subsystem\n\n"
                              "[Direct3D9 Rendering Subsystem]\nFull Screen=No\nVideo Mode=800 x 600 @ 32-bit colour\n");
    Start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(game->getRoot()->getRenderSystem()->getName(), kGl);
    EXPECT_EQ(Option(*game, "Full Screen"), "Yes") << "the first start's defaults";
    // rfind() with position 0 can match only at the start, so this checks that the file begins
    // with the line.
    EXPECT_EQ(ReadUserFile("Ogre.cfg").rfind(std::string("Render System=") + kGl + "\n", 0), 0u)
        << ReadUserFile("Ogre.cfg");
}

TEST_F(GameStart, ASecondStartKeepsTheGoodOptionsOfOgreCfgAndLogsTheBadOnes)
{
    WriteUserFile("Ogre.cfg", std::string("Render System=") + kGl + "\n\n[" + kGl +
                                  "]\nFull Screen=No\nVideo Mode=banana\nNo Such Option=3\n");
    Start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(game->getRoot()->getRenderSystem()->getName(), kGl);
    EXPECT_EQ(Option(*game, "Full Screen"), "No") << "a good option is kept";
    EXPECT_NE(Option(*game, "Video Mode"), "banana");
    EXPECT_FALSE(game->getRenderWindow()->isFullScreen());
    const std::string log = ReadUserFile("Ogre.log");
    // The quotes belong to the logged text and pin the whole option name.
    for (const char* bad : {"'Video Mode'", "'No Such Option'"})
        EXPECT_NE(log.find(std::string("Ogre.cfg: ignoring option ") + bad), std::string::npos) << bad;
    EXPECT_EQ(ReadUserFile("Ogre.cfg").find("banana"), std::string::npos) << "the saved file is clean again";
}
} // namespace
