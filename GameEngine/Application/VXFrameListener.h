#pragma once
// Drives the game from the engine's render loop: owns the input devices,
// draws the menu pointer and runs the menu or the game update at the end
// of every rendered frame.
#include "GameEngine/Application/ApplicationTiming.h"

#include <Bites/OgreWindowEventUtilities.h>
#include <OgreFrameListener.h>

#include <OIS/OIS.h>

#include <memory>
#include <string>

namespace Ogre
{
class RenderWindow;
}

class CVorlanxGame;
class CVorlanxMenu;
class MouseCursor;

namespace VX
{
namespace System
{
class WindowCloseWatcher;
}
} // namespace VX

class VXFrameListener : public Ogre::FrameListener,
                        public OIS::KeyListener,
                        public OIS::MouseListener,
                        public OgreBites::WindowEventListener
{
public:
    VXFrameListener(Ogre::RenderWindow* window, CVorlanxMenu* menu, CVorlanxGame* game);
    ~VXFrameListener() override;

    void setInputMode(bool keyboardBuffered, bool mouseBuffered, bool cursorVisible);
    void showDebugOverlay(bool show);

    bool frameStarted(const Ogre::FrameEvent& evt) override;
    bool frameEnded(const Ogre::FrameEvent& evt) override;
    void windowClosed(Ogre::RenderWindow* window) override;
    void windowResized(Ogre::RenderWindow* window) override;

    bool keyPressed(const OIS::KeyEvent& evt) override;
    bool keyReleased(const OIS::KeyEvent& evt) override;
    bool mouseMoved(const OIS::MouseEvent& evt) override;
    bool mousePressed(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& evt, OIS::MouseButtonID id) override;

    bool checkPause();
    bool updateMenu(const Ogre::FrameEvent& evt);
    bool updateGame(const Ogre::FrameEvent& evt);
    void updateStats();
    // One turn of the window's life outside the render loop (the mission
    // load's hold): its messages, its close button, now and then a repaint.
    // False once the window was closed.
    bool keepWindowAlive();

    OIS::Keyboard* getKeyboard() const { return m_keyboard; }
    OIS::Mouse* getMouse() const { return m_mouse; }
    bool isKeyboardBuffered() const { return m_keyboardBuffered; }
    bool isCursorVisible() const;

private:
    void createInput();
    void destroyInput();
    void captureInput();
    void checkConsoleKey();
    void checkDeveloperStart();
    void checkWindowSize();

    bool m_keyboardBuffered = true;
    std::unique_ptr<MouseCursor> m_cursor;
    OIS::Mouse* m_mouse = nullptr;
    OIS::Keyboard* m_keyboard = nullptr;
    OIS::JoyStick* m_joystick = nullptr;
    OIS::InputManager* m_inputManager = nullptr;
    Ogre::RenderWindow* m_window = nullptr;
    std::string m_debugText;
    FixedStepper m_stepper;
    CVorlanxGame* m_game = nullptr;
    bool m_graveWasDown = false;
    // The pause key acts on its press: the press that closed the pause menu
    // is still held when the game comes back.
    bool m_pauseKeyWasDown = true;
    unsigned int m_holdTurns = 0;
    bool m_developerStartDone = false;
    double m_developerStartTime = -1.0;
    unsigned int m_lastWidth = 0;
    unsigned int m_lastHeight = 0;
    std::unique_ptr<VX::System::WindowCloseWatcher> m_closeWatcher;
};
