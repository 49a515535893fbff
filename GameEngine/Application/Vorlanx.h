#pragma once
// The application: builds every engine-level service in a fixed order,
// switches between the menu and the game modes and tears everything down in
// the reverse order.
#include "GameEngine/Application/ApplicationTiming.h"
#include "GameEngine/Application/VorlanxConfig.h"

#include <memory>
#include <string>

namespace Ogre
{
class LogManager;
class OverlaySystem;
class OverlayProfileSessionListener;
class Profiler;
class RenderWindow;
class SceneManager;
class Timer;
class ScriptCompilerListener;
} // namespace Ogre

namespace VX
{
class Logger;
class Root;
} // namespace VX

class CVorlanxGame;
class CVorlanxMenu;
class DevConsole;
class VXFrameListener;

class Vorlanx
{
public:
    enum ApplicationMode
    {
        NONE = 0,
        MENU = 1,
        GAME = 2
    };

    Vorlanx();
    virtual ~Vorlanx();

    virtual void run();
    virtual void pauseGame();
    virtual void LoadNextMission();
    virtual void resumeGame();
    virtual bool setup();
    virtual bool initialiseEngine();
    virtual bool ensureMenuLoaded();
    virtual bool ensureGameLoaded();
    virtual bool createWindow();
    virtual void addResourceLocations();
    virtual bool configureRenderSystem();
    virtual void loadAllResources();
    // The start-up dialog; false for Cancel. Options restored from Ogre.cfg
    // (or the first start's defaults) are already in the render systems.
    virtual bool runConfigDialog();

    bool setApplicationMode(int mode);
    int getApplicationMode() const { return m_applicationMode; }
    void MissionCompleted();
    void MissionFailed();
    void checkSaveLocation();
    // Gives the render systems the options of Ogre.cfg; false when it held
    // no usable configuration (the first start's defaults are then set).
    bool restoreRenderConfig();
    // A switch the one-second gate refused is kept and tried again here,
    // every frame, until it happens (with the menu screen it asked for).
    void retryPendingSwitch();
    bool hasPendingSwitch() const { return m_pendingMode != NONE; }

    // The screen a mission's end opens: the outro after the last mission,
    // else the completed or the failed statistics.
    static int missionEndScreen(bool completed, int missionNumber);

    void quit() { m_quit = true; }
    bool isQuitting() const { return m_quit; }

    VorlanxConfig& getSettings() { return m_settings; }
    VXFrameListener* getFrameListener() const { return m_frameListener; }
    CVorlanxGame* getGame() const { return m_game; }
    CVorlanxMenu* getMenu() const { return m_menu; }
    VX::Root* getRoot() const { return m_root; }
    Ogre::RenderWindow* getRenderWindow() const { return m_window; }
    DevConsole* getConsole() const { return m_console; }
    // The scene manager of the current mode (the engine itself takes the
    // one of the viewport's camera while it renders).
    Ogre::SceneManager* getCurrentSceneManager() const { return m_currentSceneManager; }

private:
    void createProfiler();
    void destroyProfiler();
    void createFrameListener();
    void createControlsState();
    void registerConsoleCommands();
    void missionEnded(const char* logText, bool completed);
    // Switches to the mode and then asks for the screen (none: -1); when the
    // gate refuses, keeps the request unless a more important one waits.
    void requestSwitch(int mode, int menuScreen, bool replacePending);
    // The window's messages, its close button and a repaint while the
    // mission-load hold runs; false once the window was closed.
    bool keepWindowAlive();

    int m_applicationMode = NONE;
    ModeSwitchGate m_switchGate;
    int m_pendingMode = NONE;
    int m_pendingScreen = -1;
    VXFrameListener* m_frameListener = nullptr;
    VX::Root* m_root = nullptr;
    Ogre::RenderWindow* m_window = nullptr;
    VorlanxConfig m_settings;
    CVorlanxMenu* m_menu = nullptr;
    CVorlanxGame* m_game = nullptr;
    bool m_controlsState = false;
    std::shared_ptr<Ogre::ScriptCompilerListener> m_shaderConfigurator;
    Ogre::OverlaySystem* m_overlaySystem = nullptr;
    std::unique_ptr<Ogre::Timer> m_profilerTimer;
    std::unique_ptr<Ogre::Profiler> m_profiler; // when the engine root has none
    std::unique_ptr<Ogre::OverlayProfileSessionListener> m_profilerDisplay;
    bool m_quit = false;
    Ogre::LogManager* m_logManager = nullptr;
    VX::Logger* m_logger = nullptr;
    DevConsole* m_console = nullptr;
    Ogre::SceneManager* m_currentSceneManager = nullptr;
    std::string m_configPath;
    std::string m_logPath;
};

// The one application object.
extern Vorlanx* gApplication;
