#pragma once
// The installed game started inside the test the way main() starts it:
// its own folder, plugins and resources, a fresh per-user folder, the real
// start-up order, mode switches and frame listener, on an X server of the
// test's own. Only two things differ from a player's run: the start-up
// dialog is answered as a player pressing Enter answers it, and the game
// clock is the test's, so the frames it drives take the time they say.
#include "GameEngine/Application/Vorlanx.h"
#include "GameEngine/Application/VXFrameListener.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/VXRoot.h"
#include "Platform/System/ConfigDialog.h"
#include "common/Xvfb.h"

#include <OgreFrameListener.h>
#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace VX
{
namespace Test
{
// A key event (key named as X names it: "Escape", "w", "grave") sent to a
// window, as the X server delivers a key press or release to it.
void SendKey(unsigned long window, const char* keyName, bool down);
// The window manager's close button (WM_DELETE_WINDOW) on a window.
void SendCloseRequest(unsigned long window);

// Every line the engine's default log gets.
class LogLines : public Ogre::LogListener
{
public:
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&) override
    {
        lines.push_back(message);
    }
    int Count(const std::string& part) const
    {
        int n = 0;
        for (const std::string& l : lines)
            n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
};

// The game with its start-up dialog accepted as it stands (Enter).
class DialogAcceptingGame : public Vorlanx
{
public:
    bool runConfigDialog() override
    {
        VX::ConfigDialog dialog(getSettings());
        for (const VX::DialogOption& o : dialog.RefreshOptions())
            dialog.SetOption(o.name, o.currentValue);
        Ogre::RenderSystem* rs = dialog.GetRenderSystem();
        if (!rs || !rs->validateConfigOptions().empty())
            return false;
        getRoot()->setRenderSystem(rs);
        return true;
    }
};

class GameStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static Xvfb xserver;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_home = std::filesystem::temp_directory_path() /
                 ("vx-game-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_home);
        std::filesystem::create_directories(m_home / "Vorlanx");
        ::setenv("XDG_DATA_HOME", m_home.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        m_workingFolder = std::filesystem::current_path();
        std::filesystem::current_path(VX_INSTALL_DIR "/bin");
        clock.now = 1000.0;
        // Frames move the clock; so does every reading while the game waits
        // on its own (the mission load's hold), by the step the test sets.
        VX::SetClock([this] {
            clock.now += m_waitStep;
            return clock.now;
        });
    }
    void TearDown() override
    {
        if (game && Ogre::LogManager::getSingletonPtr())
            Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(&log);
        game.reset();
        VX::SetClock(nullptr);
        std::filesystem::current_path(m_workingFolder);
        std::error_code ec;
        std::filesystem::remove_all(m_home, ec);
    }

    std::filesystem::path UserFile(const std::string& name) const { return m_home / "Vorlanx" / name; }
    void WriteUserFile(const std::string& name, const std::string& text) { std::ofstream(UserFile(name)) << text; }
    std::string ReadUserFile(const std::string& name) const
    {
        std::ifstream in(UserFile(name));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // setup() as main() runs it: the engine, the menu mode, the console.
    void Start()
    {
        game = std::make_unique<DialogAcceptingGame>();
        ASSERT_TRUE(game->setup());
        Ogre::LogManager::getSingleton().getDefaultLog()->addListener(&log);
        ASSERT_EQ(game->getApplicationMode(), Vorlanx::MENU);
    }
    // Then the loading screen's call, a second later: the next mission of
    // the player's progress, and the game mode.
    void StartMission()
    {
        Start();
        if (HasFatalFailure())
            return;
        Run(1.0f);
        game->LoadNextMission();
        ASSERT_EQ(game->getApplicationMode(), Vorlanx::GAME);
    }

    // The game waits on its own (the mission load's hold): each clock
    // reading moves it on by step seconds.
    void WaitStep(double step) { m_waitStep = step; }
    unsigned long Window() const
    {
        unsigned long window = 0;
        game->getRenderWindow()->getCustomAttribute("WINDOW", &window);
        return window;
    }

    // One rendered frame's callbacks (the picture itself is not drawn).
    void Frame(float dt = 1.0f / 30)
    {
        clock.Advance(dt);
        Ogre::FrameEvent e;
        e.timeSinceLastFrame = e.timeSinceLastEvent = dt;
        VXFrameListener* listener = game->getFrameListener();
        listener->frameStarted(e);
        m_frameResult = listener->frameEnded(e);
    }
    void Run(float seconds, float dt = 1.0f / 30)
    {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            Frame(dt);
    }
    // Until the next whole second has passed: the mode-switch gate is open.
    void PastGate() { Run(static_cast<float>(std::floor(clock.now) + 1.05 - clock.now)); }

    // A key going down or up on the game window, as the X server delivers
    // it to the game's input devices.
    void Key(const char* keyName, bool down) { SendKey(Window(), keyName, down); }

    VX::ManualClock clock;
    std::unique_ptr<Vorlanx> game;
    LogLines log;
    bool m_frameResult = true;

private:
    double m_waitStep = 0.0;
    std::filesystem::path m_home;
    std::filesystem::path m_workingFolder;
};
} // namespace Test
} // namespace VX
