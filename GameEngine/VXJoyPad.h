#pragma once
// Joypad bindings: one binding (button, axis direction or hat direction) per
// joypad action, kept in "controller.cfg" in the per-user folder.
#include <memory>
#include <string>

#include "GameEngine/CooldownTimer.h"

class TiXmlElement;
namespace OIS
{
class JoyStick;
}

// Joypad actions; 0..5 are also the keyboard actions of ControlsState.
enum EJoyPadAction
{
    JOYPAD_HANDBRAKE = 0,
    JOYPAD_FORWARD = 1,
    JOYPAD_BACKWARD = 2,
    JOYPAD_LEFT = 3,
    JOYPAD_RIGHT = 4,
    JOYPAD_FIRE = 5,
    JOYPAD_PAUSE = 6,
    JOYPAD_CAMERA_LEFT = 7,
    JOYPAD_CAMERA_RIGHT = 8,
    JOYPAD_ACTION_COUNT = 9
};

// The name of an action in "controller.cfg"; "error" for any other index.
std::string JoyPadActionName(int action);

// Axis value (-32768..32767) as a magnitude in [0, 1].
float NormaliseJoyAxis(int value);

struct JoyPadBinding
{
    unsigned char m_isAxis = 0;
    unsigned char m_isButton = 0;
    unsigned char m_isHat = 0;
    unsigned char m_negative = 0;
    int m_axis = 0;
    int m_button = -1;
    int m_hat = -1;

    static JoyPadBinding Button(int index);
    static JoyPadBinding Axis(int index, bool negative);
    static JoyPadBinding Hat(int direction);

    bool IsEmpty() const { return !m_isAxis && !m_isButton && !m_isHat; }
    void Clear() { *this = JoyPadBinding(); }

    // Whether the bound input is active on the joypad's joystick; value is
    // 1 for buttons and hats and the magnitude for axes.
    bool GetValue(float& value) const;
    bool GetValue(const OIS::JoyStick* stick, float& value) const;

    // Binds the first active input (button, then an axis pushed past 0.8,
    // then the hat); false when nothing is active.
    bool Capture();
    bool Capture(const OIS::JoyStick* stick);

    // "2", "-4", "DPad_1", or "-" for no binding.
    std::string ToText() const;

    bool operator==(const JoyPadBinding& o) const;
};

namespace VX
{
class JoyPad
{
public:
    JoyPad();
    ~JoyPad();
    JoyPad(const JoyPad&) = delete;
    JoyPad& operator=(const JoyPad&) = delete;

    // Stores the joystick; with one, restores the defaults and loads the
    // user's bindings.
    void SetJoyStick(OIS::JoyStick* stick);
    OIS::JoyStick* GetJoyStick() const { return m_joyStick; }
    // Input system teardown: forgets the joystick and drops the pause timer.
    void Shutdown();

    void SetDefaultBindings();
    void LoadBindings();
    void SaveBindings() const;
    bool CaptureBinding(int action);
    void ClearConflictingBindings(int action);
    std::string GetBindingText(int action) const;
    bool IsPausePressed();

    const JoyPadBinding& GetBinding(int action) const;
    void SetBinding(int action, const JoyPadBinding& binding);
    // Parses one action's element; refused values leave the default.
    void ParseBinding(const TiXmlElement* element, int action, const std::string& defaultText);

    bool IsCapturing() const { return m_capturing != 0; }
    void SetCapturing(bool on) { m_capturing = on ? 1 : 0; }

    // Folder holding "controller.cfg"; the per-user folder by default.
    static void SetConfigFolder(const std::string& folder);
    static std::string GetConfigFolder();

    static JoyPadBinding DefaultBinding(int action);

private:
    OIS::JoyStick* m_joyStick = nullptr;
    JoyPadBinding m_bindings[JOYPAD_ACTION_COUNT];
    std::unique_ptr<CooldownTimer> m_pauseTimer;
    unsigned char m_capturing = 0;
};
} // namespace VX

VX::JoyPad& GetJoyPad();

std::string GetControllerConfigPath();
bool ControllerConfigExists();
