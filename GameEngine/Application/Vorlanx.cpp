/*
 * Brings the engine up, moves the game between menu and play, and takes everything down again.
 * run() calls setup(), which builds the services in initialiseEngine(), enters the menu and then
 * hands control to the render loop. Mode changes go through setApplicationMode(), which may refuse
 * one that follows too soon after the last. requestSwitch() keeps such a refused change in the two
 * pending fields, and retryPendingSwitch() offers it again. The order of construction matters
 * throughout, since later steps use the root, the window and the scene managers made by earlier
 * ones.
 */
#include "GameEngine/Application/Vorlanx.h"

#include "GameEngine/Application/CVorlanxGame.h"
#include "GameEngine/Application/CVorlanxMenu.h"
#include "GameEngine/Application/ConsoleCommands.h"
#include "GameEngine/Application/SubsystemHooks.h"
#include "GameEngine/Application/VXFrameListener.h"
#include "GameEngine/Frontend/DevConsole.h"
#include "GameEngine/VXLogger.h"
#include "GameEngine/VXRoot.h"
#include "Platform/System/ConfigDialog.h"
#include "Platform/System/MessageBoxes.h"
#include "Platform/System/UserDataFolder.h"

#include <OgreLogManager.h>
#include <OgreOverlaySystem.h>
#include <OgreProfiler.h>
#include <OgreOverlayProfileSessionListener.h>
#include <OgreTimer.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreScriptCompiler.h>
#include <OgreStringConverter.h>
#include <OgreTextureManager.h>
#include <OgreTimer.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

Vorlanx* gApplication = nullptr;

namespace
{
struct ResourceEntry
{
    std::string group, type, location;
};

// A string of nothing but blanks gives an empty one. Carriage returns count as blanks, so files
// with Windows line ends read the same.
std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Resource locations in the order of the file (the engine's own reader
// sorts entries by type).
std::vector<ResourceEntry> ReadResourceConfig(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "'" + path + "' file not found!",
                    "Vorlanx::addResourceLocations");
    std::vector<ResourceEntry> entries;
    // Entries that come before the first [group] header land in the default group.
    std::string group = Ogre::RGN_DEFAULT;
    std::string line;
    while (std::getline(in, line))
    {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == '@')
            continue;
        if (line.front() == '[' && line.back() == ']')
        {
            // Drops the brackets: "[General]" has 9 characters, so the 7 from index 1 on give
            // "General".
            group = Trim(line.substr(1, line.size() - 2));
            continue;
        }
        const auto sep = line.find_first_of("\t:=");
        if (sep == std::string::npos)
            continue;
        // Only the first run of separators splits the line, so a later ':' or '=' stays in the
        // location. "FileSystem = media" splits at index 11 into "FileSystem" and "media" once
        // both parts are trimmed; a line with nothing after the separator gets an empty location.
        const auto at = line.find_first_not_of("\t:=", sep);
        entries.push_back({group, Trim(line.substr(0, sep)), at == std::string::npos ? "" : Trim(line.substr(at))});
    }
    return entries;
}

bool IsFolder(const std::string& path)
{
    // stat follows symbolic links, so a link to a folder passes; a path that cannot be read counts
    // as no folder.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

// Only publishes the object and names the settings file; the engine is not touched until
// initialiseEngine(), so a failed start leaves null pointers that the destructor can cope with.
Vorlanx::Vorlanx() : m_settings("Vorlanx.cfg")
{
    gApplication = this;
}

Vorlanx::~Vorlanx()
{
    // The console listens to the log and the root: it goes first.
    delete m_console;
    m_console = nullptr;
    VX::Hooks::DestroyAudioSystem();
    // The listener is made after the root, so a listener here means m_root is valid. It must leave
    // the root's list before it is deleted, or the root would keep a dangling pointer.
    if (m_frameListener)
    {
        m_root->removeFrameListener(m_frameListener);
        delete m_frameListener;
        m_frameListener = nullptr;
    }
    delete m_menu;
    m_menu = nullptr;
    delete m_game;
    m_game = nullptr;
    if (m_controlsState)
        VX::Hooks::DestroyControlsState();
    m_controlsState = false;
    destroyProfiler();
    delete m_overlaySystem;
    m_overlaySystem = nullptr;
    // Without a root the start stopped before these two hooks were installed, so there is nothing
    // to undo.
    if (m_root)
    {
        VX::Hooks::UnregisterArchiveFactories();
        VX::Hooks::RemoveResourceLoadingListener();
    }
    delete m_root;
    m_root = nullptr;
    // The writer lets go of the log before the log manager frees it.
    if (m_logger)
        m_logger->Detach();
    delete m_logManager;
    m_logManager = nullptr;
    delete m_logger;
    m_logger = nullptr;
    // The script compiler was given only a raw pointer to this listener, so it is released after
    // the root and its compiler are gone.
    m_shaderConfigurator.reset();
    if (gApplication == this)
        gApplication = nullptr;
}

void Vorlanx::run()
{
    // A false from setup() means the configuration dialog was cancelled: the run ends without
    // rendering a frame. Otherwise startRendering() returns only when the loop ends.
    if (setup())
        m_root->startRendering();
}

bool Vorlanx::setup()
{
    if (!initialiseEngine())
        return false;
    createProfiler();
    // Enters the menu before the console exists, which is why setApplicationMode() tests m_console
    // first.
    setApplicationMode(MENU);
    registerConsoleCommands();
    VX::Hooks::CreateSoundsOnce();
    checkSaveLocation();
    return true;
}

bool Vorlanx::initialiseEngine()
{
    m_settings.RestoreConfig();
    m_configPath = GetUserDataFolder() + "/Ogre.cfg";
    m_logPath = GetUserDataFolder() + "/Ogre.log";

    // The root makes a log manager of its own if it finds none, so this one has to come first. The
    // last argument of createLog turns off OGRE's own file output; the path and the log go to the
    // logger instead. If a log manager already exists, both members stay null and the destructor
    // leaves that manager alone.
    if (!Ogre::LogManager::getSingletonPtr())
    {
        m_logManager = new Ogre::LogManager();
        Ogre::Log* log = m_logManager->createLog(m_logPath, true, true, true);
        m_logger = new VX::Logger();
        m_logger->Init(m_logPath, log);
    }

    // Without a display the render system's plug-in fails inside the root's
    // constructor and its exception dies with the unloaded plug-in: say it
    // here instead.
    if (!VX::System::HasDisplay())
        OGRE_EXCEPT(Ogre::Exception::ERR_RENDERINGAPI_ERROR,
                    "No display could be opened: Vorlanx needs an X11 display (is DISPLAY set?).",
                    "Vorlanx::initialiseEngine");
    m_root = new VX::Root("plugins.cfg", m_configPath, m_logPath);
    // Overlays are their own engine component: it must exist before any
    // resource group is initialised.
    m_overlaySystem = new Ogre::OverlaySystem();

    VX::Hooks::InstallResourceLoadingListener();
    VX::Hooks::RegisterArchiveFactories();
    m_shaderConfigurator = VX::Hooks::CreateShaderConfigurator(m_settings);
    Ogre::ScriptCompilerManager::getSingleton().setListener(m_shaderConfigurator.get());
    VX::Hooks::CreateAudioSystem(m_settings);
    // Before anything builds the camera: it reads its settings once, when
    // it is made.
    VX::Hooks::InstallVehicleCameraSettings(m_settings);

    // This only registers the locations. Their scripts are parsed in loadAllResources(), once
    // there is a window and a render system to create resources with.
    addResourceLocations();
    if (!createWindow())
        return false;

    m_game = new CVorlanxGame(&m_settings);
    m_game->init(m_root, m_window);
    m_menu = new CVorlanxMenu();
    m_menu->init(m_root, m_window);
    // Overlays are drawn from the render queue of a scene manager, and menu and game each have
    // their own, so both need the listener.
    m_game->getSceneManager()->addRenderQueueListener(m_overlaySystem);
    m_menu->getSceneManager()->addRenderQueueListener(m_overlaySystem);

    // The default applies only to textures created afterwards, so it is set before the resource
    // groups are initialised.
    Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(5);
    VX::Hooks::InitAudioSystem();
    loadAllResources();
    createFrameListener();
    createControlsState();
    return true;
}

void Vorlanx::createProfiler()
{
    // An OGRE built with profiling makes the profiler in its root; Debian's
    // is not, so the game makes its own. Either way it gets a timer of its
    // own and shows its sections on an overlay once enabled.
    Ogre::Profiler* profiler = Ogre::Profiler::getSingletonPtr();
    // m_profiler is filled only when the engine has no profiler, so destroyProfiler() frees just
    // the one made here.
    if (!profiler)
    {
        m_profiler.reset(new Ogre::Profiler());
        profiler = m_profiler.get();
    }
    m_profilerTimer.reset(new Ogre::Timer());
    profiler->setTimer(m_profilerTimer.get());
    profiler->setUpdateDisplayFrequency(5);
    m_profilerDisplay.reset(new Ogre::OverlayProfileSessionListener());
    profiler->addListener(m_profilerDisplay.get());
    profiler->setEnabled(false);
}

void Vorlanx::destroyProfiler()
{
    if (Ogre::Profiler* profiler = Ogre::Profiler::getSingletonPtr())
    {
        if (m_profilerDisplay)
            profiler->removeListener(m_profilerDisplay.get());
        // An engine-made profiler lives on until the root is deleted, so it must not keep a
        // pointer to the timer freed below.
        profiler->setTimer(nullptr);
    }
    // The display's overlay goes while the overlay system is still there.
    m_profilerDisplay.reset();
    m_profiler.reset();
    m_profilerTimer.reset();
}

void Vorlanx::addResourceLocations()
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const ResourceEntry& e : ReadResourceConfig("resources.cfg"))
    {
        // The engine accepts a missing folder silently; the game would then
        // fail much later on the first missing resource.
        if (e.type == "FileSystem" && !IsFolder(e.location))
            OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND,
                        "resources.cfg: the folder '" + e.location + "' of resource group '" + e.group +
                            "' does not exist.",
                        "Vorlanx::addResourceLocations");
        // The last argument makes the location recursive, so files in its subfolders are found
        // too.
        groups.addResourceLocation(e.location, e.type, e.group, true);
    }
}

bool Vorlanx::restoreRenderConfig()
{
    if (m_root->restoreConfig())
        return true;
    // The first start (or an Ogre.cfg naming no render system there is).
    for (Ogre::RenderSystem* rs : m_root->getAvailableRenderers())
    {
        // Each option is tried on its own for every renderer: one that does not know "Full Screen"
        // logs the refusal and is still offered the video mode.
        for (const auto& option : {std::make_pair("Full Screen", "Yes"),
                                   std::make_pair("Video Mode", "1024 x 768 @ 32-bit colour")})
        {
            try
            {
                rs->setConfigOption(option.first, option.second);
            }
            catch (const Ogre::Exception& e)
            {
                Ogre::LogManager::getSingleton().logMessage(std::string("Default option ") + option.first +
                                                            " not taken: " + e.getDescription());
            }
        }
    }
    return false;
}

bool Vorlanx::runConfigDialog()
{
    std::unique_ptr<VX::ConfigDialog> dialog(new VX::ConfigDialog(m_settings));
    return dialog->display();
}

bool Vorlanx::configureRenderSystem()
{
    // The result is ignored because the dialog is shown either way; what matters is that the
    // render systems hold sensible options before it opens. Cancelling saves neither file.
    restoreRenderConfig();
    const bool accepted = runConfigDialog();
    if (accepted)
    {
        m_root->saveConfig();
        m_settings.SaveConfig();
    }
    return accepted;
}

bool Vorlanx::createWindow()
{
    if (!configureRenderSystem())
        return false;
    m_window = m_root->initialise(true, "Vorlanx", "");
    return true;
}

void Vorlanx::loadAllResources()
{
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
}

void Vorlanx::createFrameListener()
{
    m_frameListener = new VXFrameListener(m_window, m_menu, m_game);
    m_root->addFrameListener(m_frameListener);
}

void Vorlanx::createControlsState()
{
    VX::Hooks::CreateControlsState();
    // Remembers that the hook ran, so the destructor undoes it only after a start that got this
    // far.
    m_controlsState = true;
}

void Vorlanx::registerConsoleCommands()
{
    m_console = new DevConsole();
    m_console->Init(m_root);
    VX::RegisterApplicationConsoleCommands(*m_console);
}

bool Vorlanx::ensureMenuLoaded()
{
    if (!m_menu->isLoaded())
        m_menu->load();
    return m_menu->isLoaded();
}

bool Vorlanx::ensureGameLoaded()
{
    if (!m_game->isLoaded())
        m_game->load();
    return true;
}

// Returns true only when the mode really changed. False means either that the mode is already
// current or that the gate is still closed; requestSwitch() tells the two apart by comparing the
// modes again.
bool Vorlanx::setApplicationMode(int mode)
{
    if (mode == m_applicationMode)
        return false;
    const double now = VX::NowSeconds();
    // The very first switch, out of NONE, skips the gate, so start-up cannot be refused.
    if (m_applicationMode != NONE && !m_switchGate.IsOpen(now))
        return false;

    if (mode == MENU)
    {
        Ogre::LogManager::getSingleton().logMessage("setApplicationMode(MENU)");
        ensureMenuLoaded();
        m_game->shutdown();
        m_menu->createCamera();
        m_menu->createViewport(0);
        m_currentSceneManager = m_menu->getSceneManager();
        VX::Hooks::HideHud();
        // A console left open in the game would stay over the menu and keep
        // the keys from it.
        if (m_console)
            m_console->SetVisible(false);
        // The menu takes buffered input, delivered as key and mouse events, and shows the pointer;
        // the game mode below turns all three off and relies on polled device state.
        m_frameListener->setInputMode(true, true, true);
    }
    else if (mode == GAME)
    {
        Ogre::LogManager::getSingleton().logMessage("setApplicationMode(GAME)");
        m_menu->shutdown();
        m_game->activate();
        m_currentSceneManager = m_game->getSceneManager();
        VX::Hooks::ShowHud();
        m_frameListener->setInputMode(false, false, false);
    }
    m_applicationMode = mode;
    // The time was taken on entry, so whatever the loading above took already counts towards the
    // gate.
    m_switchGate.Record(now);
    // A completed switch drops any waiting request, so an older one cannot pull the player out of
    // the new mode later.
    m_pendingMode = NONE;
    m_pendingScreen = -1;
    return true;
}

void Vorlanx::requestSwitch(int mode, int menuScreen, bool replacePending)
{
    // The menu screen is asked for only after the switch has succeeded; until then it waits
    // together with the mode. For example, a pause 0.4 seconds after entering the game is refused,
    // stored as MENU with the pause screen, and opens that screen when a retry gets through.
    if (setApplicationMode(mode))
    {
        if (menuScreen >= 0)
            VX::Hooks::RequestMenuScreen(menuScreen);
        return;
    }
    // A request for the current mode is dropped, not stored. With replacePending false, a request
    // that is already waiting wins over the new one.
    if (mode == m_applicationMode || (hasPendingSwitch() && !replacePending))
        return;
    m_pendingMode = mode;
    m_pendingScreen = menuScreen;
}

void Vorlanx::retryPendingSwitch()
{
    if (!hasPendingSwitch())
        return;
    const int mode = m_pendingMode;
    const int screen = m_pendingScreen;
    // The wanted mode was reached some other way, so the request is moot.
    if (mode == m_applicationMode)
    {
        m_pendingMode = NONE;
        m_pendingScreen = -1;
        return;
    }
    // Passes true because the request being retried is itself the pending one; if refused again,
    // it is stored back unchanged.
    requestSwitch(mode, screen, true);
}

void Vorlanx::pauseGame()
{
    // A pause never displaces a mission's end that waits for the gate.
    requestSwitch(MENU, VX::Hooks::EMenuScreen_Pause, false);
}

void Vorlanx::resumeGame()
{
    Ogre::LogManager::getSingleton().logMessage("Resume Game", Ogre::LML_TRIVIAL);
    setApplicationMode(GAME);
}

void Vorlanx::LoadNextMission()
{
    // Read before ensureGameLoaded() changes it: the hold below applies only when the game was
    // already loaded on entry.
    const bool wasLoaded = m_game->isLoaded();
    if (!wasLoaded)
        ensureGameLoaded();
    CooldownTimer timer(5.0f);
    Ogre::LogManager& log = Ogre::LogManager::getSingleton();
    log.logMessage("LoadNextMission", Ogre::LML_TRIVIAL);
    const int mission = VX::Hooks::LoadMission();
    log.logMessage("Mission " + Ogre::StringConverter::toString(mission) + " loaded.", Ogre::LML_TRIVIAL);
    if (wasLoaded)
        HoldMissionLoad(timer, MissionLoadHold(timer), [this] {
            // The short sleep keeps the hold from using a full processor core while the window is
            // still served about every 10 milliseconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return keepWindowAlive();
        });
    // The player may have quit during the hold, and then the game mode must not be entered.
    if (m_quit)
        return;
    requestSwitch(GAME, -1, true);
}

bool Vorlanx::keepWindowAlive()
{
    // Before the frame listener exists there is no window handling to run, so the window counts as
    // alive.
    if (!m_frameListener)
        return true;
    return m_frameListener->keepWindowAlive() && !m_quit;
}

int Vorlanx::missionEndScreen(bool completed, int missionNumber)
{
    if (!completed)
        return VX::Hooks::EMenuScreen_MissionFailedStats;
    // Finishing mission 17 still shows the statistics, 18 gives the outro; a failed mission never
    // gets here, whatever its number.
    return missionNumber > 17 ? VX::Hooks::EMenuScreen_Outro : VX::Hooks::EMenuScreen_MissionCompletedStats;
}

void Vorlanx::missionEnded(const char* logText, bool completed)
{
    Ogre::LogManager::getSingleton().logMessage(logText);
    VX::Hooks::StopSound("Music/chapter1");
    VX::Hooks::StopAllSounds();
    // The end states hand over once: a switch the gate refuses now must
    // still happen, or the game stays in a mission that is over.
    requestSwitch(MENU, missionEndScreen(completed, VX::Hooks::PlayerMissionNumber()), true);
}

void Vorlanx::MissionCompleted()
{
    missionEnded("MissionCompleted()", true);
}

void Vorlanx::MissionFailed()
{
    missionEnded("MissionFailed()", false);
}

// Runs its work once per settings file: a missing key reads as 0, and the key is saved as 1 at the
// end. An existing save is loaded while the key is still 0 and written back after it has become 1,
// so that order must stay.
void Vorlanx::checkSaveLocation()
{
    if (m_settings.GetIntSetting("AppDataSaveLocation", 0) != 0)
        return;
    if (VX::Hooks::SaveFileExists())
    {
        VX::Hooks::LoadSaveFile();
        m_settings.SetSetting("AppDataSaveLocation", "1");
        VX::Hooks::SaveSaveFile();
    }
    else
        m_settings.SetSetting("AppDataSaveLocation", "1");
    m_settings.SaveConfig();
}
