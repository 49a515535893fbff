/*
 * Samples keyboard, mouse and joypad into action tables with two halves, one for the current and
 * one for the previous update. Both tables share one toggle, whose low bit picks the current half.
 * Queries only read the tables, so a key pressed and let go between two updates goes unseen. The
 * newest object registers itself as the global state.
 */
#include "GameEngine/ControlsState.h"

#include <OISKeyboard.h>
#include <OISMouse.h>

#include <cstring>

ControlsState* gControlsState = nullptr;

namespace
{
// Guards the table index; the queries answer false for a number out of range.
bool ValidKeyboardAction(int action) { return action >= 0 && action < KEY_ACTION_COUNT; }
bool ValidJoyPadAction(int action) { return action >= 0 && action < JOYPAD_ACTION_COUNT; }

bool EitherKey(const OIS::Keyboard& kb, OIS::KeyCode a, OIS::KeyCode b)
{
    return kb.isKeyDown(a) || kb.isKeyDown(b);
}
} // namespace

ControlsState::ControlsState()
{
    Clear();
    gControlsState = this;
}

ControlsState::~ControlsState()
{
    // A newer object may have taken over the global pointer, which must then stay.
    if (gControlsState == this)
        gControlsState = nullptr;
}

void ControlsState::Clear()
{
    m_toggle = 0;
    // Both halves are wiped, so no release is reported from presses before the clear.
    std::memset(m_keyboard, 0, sizeof(m_keyboard));
    std::memset(m_joyPad, 0, sizeof(m_joyPad));
}

void ControlsState::UpdateKeyboard(const OIS::Keyboard* keyboard, const OIS::Mouse* mouse)
{
    // Returns before the flip, so both halves stay as they were.
    if (!keyboard || !mouse)
        return;
    Read(keyboard, *mouse);
}

void ControlsState::UpdateWithoutKeyboard(const OIS::Mouse* mouse)
{
    if (mouse)
        Read(nullptr, *mouse);
}

void ControlsState::Read(const OIS::Keyboard* keyboard, const OIS::Mouse& mouse)
{
    // Only the low bit counts, so wrapping from 65535 to 0 still swaps halves.
    ++m_toggle;
    const OIS::MouseState& ms = mouse.getMouseState();
    unsigned char* now = m_keyboard[Current()];

    // Fire asks the pad binding directly, so it does not depend on UpdateJoyPad; the analogue
    // value is not needed.
    float unused = 0.0f;
    const bool joyFire = GetJoyPad().GetBinding(JOYPAD_FIRE).GetValue(unused);

    // With no keyboard both helpers answer false, which leaves the mouse and the pad's fire.
    auto key = [keyboard](OIS::KeyCode a, OIS::KeyCode b) { return keyboard && EitherKey(*keyboard, a, b); };
    auto modifier = [keyboard](OIS::Keyboard::Modifier m) { return keyboard && keyboard->isModifierDown(m); };
    now[KEY_HANDBRAKE] = key(OIS::KC_SPACE, OIS::KC_SPACE) || ms.buttonDown(OIS::MB_Right);
    now[KEY_FORWARD] = key(OIS::KC_W, OIS::KC_UP);
    now[KEY_BACKWARD] = key(OIS::KC_S, OIS::KC_DOWN);
    now[KEY_LEFT] = key(OIS::KC_A, OIS::KC_LEFT);
    now[KEY_RIGHT] = key(OIS::KC_D, OIS::KC_RIGHT);
    now[KEY_FIRE] = ms.buttonDown(OIS::MB_Left) || modifier(OIS::Keyboard::Shift) || modifier(OIS::Keyboard::Alt)
                    || modifier(OIS::Keyboard::Ctrl) || joyFire;
}

void ControlsState::UpdateJoyPad()
{
    bool down[JOYPAD_ACTION_COUNT];
    const VX::JoyPad& pad = GetJoyPad();
    for (int i = 0; i < JOYPAD_ACTION_COUNT; ++i)
    {
        float value = 0.0f;
        down[i] = pad.GetBinding(i).GetValue(value);
    }
    StoreJoyPadActions(down);
}

void ControlsState::StoreJoyPadActions(const bool (&down)[JOYPAD_ACTION_COUNT])
{
    ++m_toggle;
    for (int i = 0; i < JOYPAD_ACTION_COUNT; ++i)
        m_joyPad[Current()][i] = down[i] ? 1 : 0;
}

bool ControlsState::IsKeyboardActionDown(int action) const
{
    return ValidKeyboardAction(action) && m_keyboard[Current()][action];
}

bool ControlsState::WasKeyboardActionDown(int action) const
{
    return ValidKeyboardAction(action) && m_keyboard[Previous()][action];
}

bool ControlsState::IsJoyPadActionDown(int action) const
{
    return ValidJoyPadAction(action) && m_joyPad[Current()][action];
}

bool ControlsState::WasJoyPadActionDown(int action) const
{
    return ValidJoyPadAction(action) && m_joyPad[Previous()][action];
}

bool ControlsState::WasJoyPadActionReleased(int action) const
{
    return WasJoyPadActionDown(action) && !IsJoyPadActionDown(action);
}
