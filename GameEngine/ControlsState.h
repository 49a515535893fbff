#pragma once
// Per-frame input actions for the current and the previous frame. Each
// update flips the toggle and writes the half that became current, so the
// other half still holds the previous frame.
#include <cstdint>

#include "GameEngine/VXJoyPad.h"

namespace OIS
{
class Keyboard;
class Mouse;
}

enum EKeyboardAction
{
    KEY_HANDBRAKE = 0,
    KEY_FORWARD = 1,
    KEY_BACKWARD = 2,
    KEY_LEFT = 3,
    KEY_RIGHT = 4,
    KEY_FIRE = 5,
    KEY_ACTION_COUNT = 6
};

class ControlsState
{
public:
    ControlsState();
    ~ControlsState();
    ControlsState(const ControlsState&) = delete;
    ControlsState& operator=(const ControlsState&) = delete;

    void UpdateKeyboard(const OIS::Keyboard* keyboard, const OIS::Mouse* mouse);
    // A frame in which the keyboard is not the car's (the console has it):
    // every key reads up, the mouse and the pad still count.
    void UpdateWithoutKeyboard(const OIS::Mouse* mouse);
    void UpdateJoyPad();
    void Clear();

    bool IsKeyboardActionDown(int action) const;
    bool WasKeyboardActionDown(int action) const;
    bool IsJoyPadActionDown(int action) const;
    bool WasJoyPadActionDown(int action) const;
    bool WasJoyPadActionReleased(int action) const;

    bool GetMenuNavigation() const { return m_menuNavigation != 0; }
    void SetMenuNavigation(bool on) { m_menuNavigation = on ? 1 : 0; }

    // Writes the joypad actions from explicit values (tests, replays).
    void StoreJoyPadActions(const bool (&down)[JOYPAD_ACTION_COUNT]);

private:
    void Read(const OIS::Keyboard* keyboard, const OIS::Mouse& mouse);
    int Current() const { return m_toggle & 1; }
    int Previous() const { return (m_toggle & 1) ^ 1; }

    unsigned char m_keyboard[2][KEY_ACTION_COUNT];
    unsigned char m_joyPad[2][JOYPAD_ACTION_COUNT];
    uint16_t m_toggle = 0;
    unsigned char m_menuNavigation = 1;
};

// The application's controls state; cleared when it is destroyed.
extern ControlsState* gControlsState;
inline ControlsState* GetControlsState() { return gControlsState; }
