// A damaged mission file on the game path: every mission reads the other
// missions' files for their hideouts, and one broken file must cost only
// its own hideouts, with a line in the log naming it.
#include "common/HeadlessGame.h"
#include "GameEngine/Environment/HideOutHouse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
const char* const kBroken = "Scripts/Missions/mission_5.mis";

// The game's scripts, with mission 5's file cut off in the middle.
void LayOutScripts(const fs::path& data)
{
    const fs::path media = fs::path(VX_MEDIA_DIR) / "Scripts";
    fs::remove(data / "Scripts"); // the engine's link to all of them
    fs::create_directories(data / "Scripts" / "Missions");
    for (const auto& folder : fs::directory_iterator(media))
    {
        if (folder.path().filename() != "Missions")
            fs::create_directory_symlink(folder.path(), data / "Scripts" / folder.path().filename());
        else
            for (const auto& file : fs::directory_iterator(folder.path()))
                if (file.path().filename() != "mission_5.mis")
                    fs::create_symlink(file.path(), data / "Scripts" / "Missions" / file.path().filename());
    }
    std::ifstream whole(media / "Missions" / "mission_5.mis");
    std::string text((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    std::ofstream(data / kBroken) << text.substr(0, text.size() / 2);
}

class BrokenOtherMission : public ::testing::Test, protected VX::Test::HeadlessGame
{
protected:
    using VX::Test::HeadlessGame::Run;
    static void SetUpTestSuite()
    {
        VX::Test::HeadlessGameEngine::Prepare() = LayOutScripts;
    }
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }
};

class LogLines : public Ogre::LogListener
{
public:
    LogLines() { Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this); }
    ~LogLines() override { Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this); }
    void messageLogged(const Ogre::String& m, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override
    {
        text += m + "\n";
    }
    std::string text;
};
} // namespace

TEST_F(BrokenOtherMission, CostsOnlyItsHideoutsWithALogLine)
{
    LogLines log;
    GetPlayerInfo().missionNumber = 9;
    ASSERT_EQ(VX::Hooks::LoadMission(), 9);
    CMission* mission = MissionHost::GetCurrentMission();
    ASSERT_NE(mission, nullptr);
    EXPECT_FALSE(mission->GetObjectives().empty());
    EXPECT_NE(log.text.find(std::string("Hideouts of ") + kBroken + " not placed: "), std::string::npos) << log.text;
    // The other missions' houses stand all the same: one at each of the
    // city's eight hideout places.
    int own = 0, foreign = 0;
    for (CHideOutHouse* house : Entities<CHideOutHouse>())
        ++(house->IsForeign() ? foreign : own);
    EXPECT_GT(foreign, 0);
    EXPECT_EQ(own + foreign, 8);
    Run(1);
}
