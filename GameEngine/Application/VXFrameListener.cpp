/*
 * Drives the game from the engine's frame events and owns the window's input devices. frameStarted
 * opens the profiling scopes; frameEnded closes them, serves the window, reads input, lets the
 * application change mode and then runs the menu or the game update. Buffered keys and mouse
 * events arrive through the callbacks while captureInput runs, whereas unbuffered keys are polled
 * by checkConsoleKey and checkPause. A null m_inputManager marks the window as closed:
 * destroyInput sets it, and frameEnded then returns false, which ends the render loop.
 */
#include "GameEngine/Application/VXFrameListener.h"

#include "GameEngine/Application/CVorlanxGame.h"
#include "GameEngine/Application/MouseCursor.h"
#include "GameEngine/Application/SubsystemHooks.h"
#include "GameEngine/Application/Vorlanx.h"
#include "GameEngine/Frontend/DevConsole.h"
#include "Platform/System/WindowCloseWatcher.h"

#include <OgreLogManager.h>
#include <OgreOverlay.h>
#include <OgreOverlayElement.h>
#include <OgreOverlayManager.h>
#include "GameEngine/Application/Profiling.h"
#include <OgreRenderWindow.h>
#include <OgreStringConverter.h>

#include <algorithm>
#include <cstdlib>

// The overlay scripts must be loaded before this runs, since showDebugOverlay throws when
// Core/DebugOverlay is not found.
VXFrameListener::VXFrameListener(Ogre::RenderWindow* window, CVorlanxMenu* menu, CVorlanxGame* game)
    : m_window(window), m_stepper(30), m_game(game)
{
    m_cursor.reset(new MouseCursor());
    m_cursor->SetImage("Materials/Textures/Menu/vx_mouse_cursor.png");
    m_cursor->SetWindowDimensions(window->getWidth(), window->getHeight());

    createInput();

    showDebugOverlay(false);
    // The message pump only serves the windows it knows of.
    OgreBites::WindowEventUtilities::_addRenderWindow(m_window);
    OgreBites::WindowEventUtilities::addWindowEventListener(m_window, this);
    void* display = nullptr;
    unsigned long windowId = 0;
    m_window->getCustomAttribute("XDISPLAY", &display);
    m_window->getCustomAttribute("WINDOW", &windowId);
    m_closeWatcher.reset(new VX::System::WindowCloseWatcher(display, windowId));
    if (Ogre::OverlayElement* logo = Ogre::OverlayManager::getSingleton().getOverlayElement("Core/LogoPanel"))
        logo->hide();
}

VXFrameListener::~VXFrameListener()
{
    // Undoes the registration first, so that the message pump cannot call a listener that is being
    // destroyed. destroyInput does nothing here if windowClosed has already run it.
    OgreBites::WindowEventUtilities::removeWindowEventListener(m_window, this);
    OgreBites::WindowEventUtilities::_removeRenderWindow(m_window);
    destroyInput();
}

void VXFrameListener::createInput()
{
    // OIS takes its parameters as text, so the window handle is passed on as a decimal number.
    size_t handle = 0;
    m_window->getCustomAttribute("WINDOW", &handle);
    OIS::ParamList params;
    params.insert(std::make_pair(std::string("WINDOW"), Ogre::StringConverter::toString(handle)));
    // Grabbing would lock a desktop's pointer and keyboard into the window;
    // the menu draws its own pointer, so the system one is hidden instead.
    params.insert(std::make_pair(std::string("x11_mouse_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_mouse_hide"), std::string("true")));
    m_inputManager = OIS::InputManager::createInputSystem(params);

    // False creates the devices unbuffered: their state can be polled, but no key or mouse
    // callbacks come until setInputMode turns buffering on.
    m_keyboard = static_cast<OIS::Keyboard*>(m_inputManager->createInputObject(OIS::OISKeyboard, false));
    m_mouse = static_cast<OIS::Mouse*>(m_inputManager->createInputObject(OIS::OISMouse, false));
    // A joystick is optional, so failing to open one is logged and play goes on with a null
    // pointer. The keyboard and mouse above have no such fallback; an exception from them leaves
    // the constructor.
    try
    {
        if (m_inputManager->getNumberOfDevices(OIS::OISJoyStick) > 0)
            m_joystick = static_cast<OIS::JoyStick*>(m_inputManager->createInputObject(OIS::OISJoyStick, false));
    }
    catch (const OIS::Exception& e)
    {
        Ogre::LogManager::getSingleton().logMessage(std::string("No joystick: ") + e.eText);
        m_joystick = nullptr;
    }
    VX::Hooks::SetJoyStick(m_joystick);

    m_mouse->setEventCallback(this);
    m_keyboard->setEventCallback(this);

    // OIS keeps the absolute pointer position within width and height, which it lets callers
    // change even through a const state. The menu is handed a pointer into the mouse object, so
    // destroyInput has to take it back.
    const OIS::MouseState& ms = m_mouse->getMouseState();
    ms.width = static_cast<int>(m_window->getWidth());
    ms.height = static_cast<int>(m_window->getHeight());
    VX::Hooks::SetMenuMouseState(&ms);
}

void VXFrameListener::destroyInput()
{
    // windowClosed and the destructor both come here; the second call finds the manager null and
    // stops.
    if (!m_inputManager)
        return;
    m_inputManager->destroyInputObject(m_mouse);
    m_inputManager->destroyInputObject(m_keyboard);
    if (m_joystick)
        m_inputManager->destroyInputObject(m_joystick);
    // The joystick and the mouse state were handed to other subsystems by createInput. Both are
    // withdrawn here because the devices behind them are gone.
    VX::Hooks::ReleaseJoyStick();
    VX::Hooks::SetMenuMouseState(nullptr);
    OIS::InputManager::destroyInputSystem(m_inputManager);
    // Other methods test these nulls: frameEnded and keepWindowAlive stop on the manager,
    // windowResized on the mouse, and setInputMode skips a missing device.
    m_inputManager = nullptr;
    m_mouse = nullptr;
    m_keyboard = nullptr;
    m_joystick = nullptr;
}

// Chooses between callbacks (buffered) and polling (unbuffered) for each device.
// m_keyboardBuffered keeps the last request, which keyPressed and checkPause consult. It can still
// be called after destroyInput, when it changes just the flags and the cursor.
void VXFrameListener::setInputMode(bool keyboardBuffered, bool mouseBuffered, bool cursorVisible)
{
    Ogre::LogManager::getSingleton().logMessage(std::string("setInputMode(") + (keyboardBuffered ? "true," : "false,") +
                                                (mouseBuffered ? "true" : "false") + ")");
    m_keyboardBuffered = keyboardBuffered;
    // An Escape still held from a menu or the console would otherwise count as a new press in
    // checkPause and pause the game at once.
    if (!keyboardBuffered)
        m_pauseKeyWasDown = true; // until the key is seen up
    if (m_keyboard)
        m_keyboard->setBuffered(keyboardBuffered);
    if (m_mouse)
        m_mouse->setBuffered(mouseBuffered);
    m_cursor->SetVisible(cursorVisible);
}

bool VXFrameListener::isCursorVisible() const
{
    return m_cursor->IsVisible();
}

void VXFrameListener::showDebugOverlay(bool show)
{
    Ogre::Overlay* overlay = Ogre::OverlayManager::getSingleton().getByName("Core/DebugOverlay");
    if (!overlay)
        OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Could not find overlay Core/DebugOverlay",
                    "showDebugOverlay");
    if (show)
        overlay->show();
    else
        overlay->hide();
}

bool VXFrameListener::frameStarted(const Ogre::FrameEvent&)
{
    // These two scopes stay open while the engine renders. frameEnded closes the inner one on
    // entry and the outer one on both of its return paths, so a new early return there must close
    // it as well.
    VX_PROFILE_BEGIN("Ogre Main Loop");
    VX_PROFILE_BEGIN("Render Loop");
    {
        VX_PROFILE("VorlanxAudio");
        VX::Hooks::ClearSkidThisFrame();
    }
    return true;
}

// With buffering on, capture() calls keyPressed and the mouse callbacks from inside this method. A
// menu choice or the closing of the console can therefore take effect before it returns.
void VXFrameListener::captureInput()
{
    m_mouse->capture();
    m_keyboard->capture();
    if (m_joystick)
        m_joystick->capture();
}

bool VXFrameListener::frameEnded(const Ogre::FrameEvent& evt)
{
    VX_PROFILE_END("Render Loop");
    // The close request first: the engine's pump would swallow it.
    if (m_closeWatcher && m_closeWatcher->CloseRequested() && m_inputManager)
        windowClosed(m_window);
    OgreBites::WindowEventUtilities::messagePump();
    // The pump may have called windowClosed, which destroys the input, so the manager is tested
    // again before the window is asked for its size.
    if (m_inputManager)
        checkWindowSize();
    if (gApplication->isQuitting() || !m_inputManager)
    {
        VX_PROFILE_END("Ogre Main Loop");
        return false;
    }

    bool leftGame = false;
    // Input is captured before the mode switch is retried, and the pause check is left out if that
    // switch has already left GAME.
    int mode = gApplication->getApplicationMode();
    if (mode == Vorlanx::MENU)
    {
        captureInput();
        gApplication->retryPendingSwitch();
    }
    else if (mode == Vorlanx::GAME)
    {
        captureInput();
        checkConsoleKey();
        gApplication->retryPendingSwitch();
        if (gApplication->getApplicationMode() == Vorlanx::GAME)
            checkPause();
        leftGame = gApplication->getApplicationMode() != Vorlanx::GAME;
    }

    bool result = false;
    // The mode is read afresh because the input callbacks, a retried switch or a pause may have
    // changed it. A frame that began in GAME can thus end with updateMenu. In neither mode the
    // result stays false and rendering ends.
    mode = gApplication->getApplicationMode();
    if (mode == Vorlanx::MENU)
        result = updateMenu(evt);
    else if (mode == Vorlanx::GAME)
        result = leftGame ? true : updateGame(evt);
    VX_PROFILE_END("Ogre Main Loop");
    // The update itself may have asked to quit, for example through a menu choice, so its own
    // result is not enough.
    return gApplication->isQuitting() ? false : result;
}

void VXFrameListener::checkDeveloperStart()
{
    // Tests and developers reach the game mode without the menu screens:
    // VORLANX_DEV_START_GAME=1 loads the next mission once, after the
    // first second in the menu (as the loading screen would).
    if (m_developerStartDone)
        return;
    // The static makes the environment lookup happen once per process, not on each menu frame.
    static const bool wanted = [] {
        const char* v = std::getenv("VORLANX_DEV_START_GAME");
        return v && std::string(v) == "1";
    }();
    if (!wanted)
    {
        m_developerStartDone = true;
        return;
    }
    // A negative start time means the clock has not started; the first menu frame starts it. The
    // mission loads on the first later frame more than 1.5 seconds on. The done flag is set before
    // loading, so that reaching this method again cannot start a second load.
    if (m_developerStartTime < 0.0)
        m_developerStartTime = VX::NowSeconds();
    else if (VX::NowSeconds() - m_developerStartTime > 1.5)
    {
        m_developerStartDone = true;
        gApplication->LoadNextMission();
    }
}

void VXFrameListener::checkConsoleKey()
{
    // Nothing else opens the developer console: the grave-accent key does,
    // in GAME mode, and hands the keyboard to it (its "close" undoes that).
    // While the console owns the keyboard the key counts as held, so the
    // press that closed it does not open it again.
    const bool buffered = m_keyboard->buffered();
    const bool down = buffered || m_keyboard->isKeyDown(OIS::KC_GRAVE);
    // Only the change from up to down opens the console. If the key is still held after the
    // console closes, down and m_graveWasDown are both true and nothing happens; it must be seen
    // up once before the next press counts.
    if (!buffered && down && !m_graveWasDown)
    {
        if (DevConsole* console = DevConsole::getSingletonPtr())
        {
            console->SetVisible(true);
            setInputMode(true, false, false);
        }
    }
    m_graveWasDown = down;
}

// Pauses on a fresh Escape press: held for three frames, the key asks for one pause, on the first.
// While the keyboard is buffered the whole check is skipped, the pad's pause button included.
// frameEnded does not use the result; it looks at the application mode afterwards.
bool VXFrameListener::checkPause()
{
    if (!m_keyboard->buffered() && !m_keyboardBuffered)
    {
        const bool escDown = m_keyboard->isKeyDown(OIS::KC_ESCAPE);
        const bool pressed = escDown && !m_pauseKeyWasDown;
        m_pauseKeyWasDown = escDown;
        if (pressed || VX::Hooks::IsPausePressed())
            gApplication->pauseGame();
    }
    return true;
}

// A reduced frameEnded for long work between frames: it serves close requests and window messages
// but captures no input and updates nothing. False means the window is closing and the caller
// should give up waiting.
bool VXFrameListener::keepWindowAlive()
{
    if (m_closeWatcher && m_closeWatcher->CloseRequested() && m_inputManager)
        windowClosed(m_window);
    OgreBites::WindowEventUtilities::messagePump();
    if (gApplication->isQuitting() || !m_inputManager)
        return false;
    // A repaint every few turns keeps the loading screen on the window.
    if (++m_holdTurns % 5 == 0 && m_window->isActive())
        m_window->update();
    return true;
}

bool VXFrameListener::updateMenu(const Ogre::FrameEvent& evt)
{
    const OIS::MouseState& ms = m_mouse->getMouseState();
    // The cursor is placed by fractions of the window: pixel 640 of 1280 gives 0.5. The clamp
    // matters after the window shrinks, when an old position of 1200 in a width of 800 would give
    // 1.5.
    const float x = std::clamp(static_cast<float>(ms.X.abs) / static_cast<float>(m_window->getWidth()), 0.0f, 1.0f);
    const float y = std::clamp(static_cast<float>(ms.Y.abs) / static_cast<float>(m_window->getHeight()), 0.0f, 1.0f);
    m_cursor->SetPosition(x, y);

    VX::Hooks::UpdateMenuStateMachine(evt.timeSinceLastFrame);
    checkDeveloperStart();
    {
        VX_PROFILE("VorlanxAudio");
        if (VX::Hooks::AudioSoundsCreated())
            VX::Hooks::UpdateSoundManager(evt.timeSinceLastFrame);
    }
    // Cleared before updateStats, so the overlay does not go on showing the last game frame's text
    // in the menu.
    m_debugText.clear();
    updateStats();
    return true;
}

// Runs one game frame: first the fixed physics steps that fit the elapsed time, then the logic
// that needs one call per frame. The order matters, as the later stages read what the earlier ones
// have just moved.
bool VXFrameListener::updateGame(const Ogre::FrameEvent& evt)
{
    float dt = evt.timeSinceLastFrame;
    VX_PROFILE_BEGIN("Physics");
    const OIS::MouseState& mouse = m_mouse->getMouseState();
    // Frame runs the lambda once per fixed step. When it returns false, the rest of the frame is
    // skipped too, so triggers, HUD and mission do not receive the long dt either.
    const bool ran = m_stepper.Frame(dt, [&](float step) {
        {
            VX_PROFILE("Pure physics");
            VX::Hooks::SimulatePhysicsStep(step);
            // The step's results are in: the contact rule's impulse goes now.
            if (m_game)
                if (std::shared_ptr<VX::Physics::ContactModify> modify = m_game->getContactModify())
                    modify->EndStep();
        }
        VX_PROFILE("Vehicle");
        // The camera is updated on both sides of the car's step and once more per frame further
        // down. A frame with 2 steps therefore makes 5 camera updates, which counts when tuning
        // anything in the camera that depends on time.
        VX::Hooks::UpdateVehicleCamera(step, mouse);
        VX::Hooks::PlayerCarFixedStep(step);
        VX::Hooks::UpdateVehicleCamera(step, mouse);
    });
    if (!ran)
    {
        // This scope is opened and closed by hand, so the early return has to close it.
        VX_PROFILE_END("Physics");
        return true; // a stall (loading, a debugger) is not caught up on
    }
    VX::Hooks::PlayerCarUpdate(dt);
    VX_PROFILE_END("Physics");

    VX_PROFILE_BEGIN("Game logic");
    {
        VX_PROFILE("Update Stats");
        // m_debugText is rebuilt further down, so the overlay shows the text of the previous frame
        // here.
        updateStats();
    }
    {
        VX_PROFILE("Game / Cellspace update");
        VX::Hooks::UpdateCellSpace(dt);
    }
    {
        VX_PROFILE("Cleaning");
        VX::Hooks::CleanUpEntities();
    }
    {
        VX_PROFILE("Triggers");
        VX::Hooks::UpdateTriggers(dt);
    }
    {
        VX_PROFILE("Update controls");
        // While the console is open the keys are its own, not the car's.
        const DevConsole* console = DevConsole::getSingletonPtr();
        const bool consoleOpen = console && console->IsVisible();
        // A null keyboard reads as all keys up, so a key held when the console opened does not
        // keep driving the car. The car's steps for this frame are already done; what is applied
        // here acts from the next frame on.
        VX::Hooks::UpdateControlsKeyboard(consoleOpen ? nullptr : m_keyboard, m_mouse);
        if (VX::Hooks::HasPlayerCar())
            VX::Hooks::ApplyPlayerControls();
    }
    {
        VX_PROFILE("Dispatching delayed messages");
        VX::Hooks::DeliverDueTelegrams();
    }
    m_debugText = VX::Hooks::BuildGameDebugText();
    VX::Hooks::UpdateVehicleCamera(dt, mouse);
    {
        VX_PROFILE("VorlanxAudio");
        VX::Hooks::UpdateAudioSystem(dt, true);
    }
    {
        VX_PROFILE("Hud");
        VX::Hooks::UpdateHud(dt);
    }
    {
        VX_PROFILE("Combo system");
        VX::Hooks::UpdateComboSystem();
    }
    {
        VX_PROFILE("Update Current Mission");
        // The mission comes last, so it judges a frame in which the car, triggers and combos are
        // already up to date.
        VX::Hooks::UpdateCurrentMission(dt);
    }
    VX_PROFILE_END("Game logic");
    return true;
}

void VXFrameListener::updateStats()
{
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    Ogre::Overlay* overlay = overlays.getByName("Core/DebugOverlay");
    // Captions are not built while the overlay is hidden, which spares the text work on normal
    // frames.
    if (!overlay || !overlay->isVisible())
        return;
    const Ogre::RenderTarget::FrameStats& stats = m_window->getStatistics();
    // Six significant digits: 59.94006 is shown as 59.9401.
    auto real = [](float v) { return Ogre::StringConverter::toString(v, 6); };
    overlays.getOverlayElement("Core/AverageFps")->setCaption("Average FPS: " + real(stats.avgFPS));
    overlays.getOverlayElement("Core/CurrFps")->setCaption("Current FPS: " + real(stats.lastFPS));
    overlays.getOverlayElement("Core/BestFps")
        ->setCaption("Best FPS: " + real(stats.bestFPS) + " " + real(stats.bestFrameTime) + " ms");
    overlays.getOverlayElement("Core/WorstFps")
        ->setCaption("Worst FPS: " + real(stats.worstFPS) + " " + real(stats.worstFrameTime) + " ms");
    overlays.getOverlayElement("Core/NumTris")
        ->setCaption("Triangle Count: " + Ogre::StringConverter::toString(stats.triangleCount));
    overlays.getOverlayElement("Core/DebugText")->setCaption(m_debugText);
}

// Reached from the close watcher's checks and from the engine's pump. Quitting is requested before
// the input goes, and both conditions make frameEnded stop.
void VXFrameListener::windowClosed(Ogre::RenderWindow* window)
{
    if (window != m_window)
        return;
    gApplication->quit();
    // The window goes away right after this call: let go of it first.
    destroyInput();
}

void VXFrameListener::checkWindowSize()
{
    // The engine's pump does not pass resizes on here: ask the window.
    m_window->windowMovedOrResized();
    // The remembered size makes windowResized run once per change instead of on each frame.
    if (m_window->getWidth() != m_lastWidth || m_window->getHeight() != m_lastHeight)
    {
        m_lastWidth = m_window->getWidth();
        m_lastHeight = m_window->getHeight();
        windowResized(m_window);
    }
}

void VXFrameListener::windowResized(Ogre::RenderWindow* window)
{
    // The pointer keeps its size in pixels and the mouse its range.
    if (window != m_window || !m_mouse)
        return;
    // Without the new limits the pointer would stay confined to the old window area, and
    // updateMenu would divide positions by a width that no longer matches them.
    const OIS::MouseState& ms = m_mouse->getMouseState();
    ms.width = static_cast<int>(window->getWidth());
    ms.height = static_cast<int>(window->getHeight());
    Ogre::LogManager::getSingleton().logMessage("Window size " + Ogre::StringConverter::toString(ms.width) + " x " +
                                                Ogre::StringConverter::toString(ms.height));
    m_cursor->SetWindowDimensions(window->getWidth(), window->getHeight());
}

// Passes buffered keys to the open console in GAME mode and to the menu in MENU mode. The
// callbacks return true because OIS stops delivering the remaining buffered events of a capture on
// false.
bool VXFrameListener::keyPressed(const OIS::KeyEvent& evt)
{
    Ogre::LogManager::getSingleton().logMessage("VXFrameListener::keyPressed called", Ogre::LML_TRIVIAL);
    if (!m_keyboardBuffered)
        return true;
    const int mode = gApplication->getApplicationMode();
    if (mode == Vorlanx::GAME)
    {
        DevConsole* console = DevConsole::getSingletonPtr();
        if (console && console->IsVisible())
        {
            // 96 is the character code of the grave accent, so the character that closes the
            // console cannot be typed into it. Opening goes by the key's position instead, in
            // checkConsoleKey.
            if (evt.text == 96)
                console->Close();
            else
                console->HandleKey(evt);
        }
    }
    else if (mode == Vorlanx::MENU)
        VX::Hooks::MenuKeyPressed(evt);
    return true;
}

bool VXFrameListener::keyReleased(const OIS::KeyEvent&)
{
    return true;
}

bool VXFrameListener::mouseMoved(const OIS::MouseEvent& evt)
{
    // No mode test is needed for mouse events: OIS sends them only while the mouse is buffered, so
    // setInputMode decides whether the menu hears of them.
    VX::Hooks::MenuMouseMoved(evt);
    return true;
}

bool VXFrameListener::mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id)
{
    VX::Hooks::MenuMousePressed(evt, id);
    return true;
}

bool VXFrameListener::mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id)
{
    VX::Hooks::MenuMouseReleased(evt, id);
    return true;
}
