/*
 * Maps nine joypad actions to a button, an axis direction or a hat direction, and reads, captures,
 * loads and saves those bindings. SetJoyStick drives the setup: it restores the defaults, writes
 * them out if there is no config file, then parses the file over them, so SetConfigFolder has to
 * come first to affect it. Each binding that is parsed or captured takes its input away from other
 * actions. Reads only look at the state OIS already holds, so the joystick must be updated
 * elsewhere. The joystick pointer is borrowed and has to stay valid until Shutdown or another
 * SetJoyStick replaces it.
 */
#include "GameEngine/VXJoyPad.h"
#include "GameEngine/Application/AtomicFile.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include "Platform/System/UserDataFolder.h"

#include <OISJoyStick.h>
#include <OgreException.h>
#include <OgreLogManager.h>
#include <tinyxml.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// Passed to the pause timer; while that timer is not ready, a held pause input is not reported
// again.
const float kPauseRepeat = 0.225f;
// Axes at or below this magnitude count as idle, which hides small movements around the centre.
const float kActiveAxis = 0.3f;
// Higher than kActiveAxis, so a slight push is not taken for a choice, and an axis just captured
// already reads as active.
const float kCaptureAxis = 0.8f;

// Indexed by EJoyPadAction and used as element names in the config file; renaming one orphans that
// action in files already saved.
const char* const kActionNames[JOYPAD_ACTION_COUNT] = {
    "handbrake", "forward", "backward", "left", "right", "fire", "pause", "camera_left", "camera_right"};

// Written in this order; read in action order.
const int kSaveOrder[JOYPAD_ACTION_COUNT] = {JOYPAD_FORWARD,  JOYPAD_BACKWARD, JOYPAD_LEFT,
                                             JOYPAD_RIGHT,    JOYPAD_HANDBRAKE, JOYPAD_FIRE,
                                             JOYPAD_PAUSE,    JOYPAD_CAMERA_LEFT, JOYPAD_CAMERA_RIGHT};

// Text used when an element has no "value" attribute, matching the defaults:
// on Linux (evdev) axis 0 is the left stick's x, 3 and 4 the right stick.
const char* const kDefaultTexts[JOYPAD_ACTION_COUNT] = {"0", "-4", "+4", "-0", "+0", "2", "7", "-3", "+3"};

// Shared by load, save and the existence test; while it is empty, GetConfigFolder falls back to
// the per-user folder.
std::string g_configFolder;

void LogLine(const std::string& text)
{
    // The pointer is null before Ogre's log manager exists, and the line is then dropped.
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(text);
}

bool ValidAction(int action) { return action >= 0 && action < JOYPAD_ACTION_COUNT; }

// Whole text of decimal digits, at most four of them.
bool ParseSmallUnsigned(const std::string& text, int& out)
{
    // Four digits cap the value at 9999, so the sum below cannot overflow, and still fit the
    // largest hat direction, SouthWest, which is 4112 in decimal.
    if (text.empty() || text.size() > 4)
        return false;
    int v = 0;
    for (char c : text)
    {
        // isdigit is undefined for negative char values, hence the cast. Signs and spaces are
        // refused as well.
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
        v = v * 10 + (c - '0');
    }
    // Written only on success; a refused text leaves the caller's value alone.
    out = v;
    return true;
}

bool IsHatDirection(int v)
{
    // OIS directions are bit masks, so only these eight values are real ones; NorthEast, for
    // example, is 257. Centered is left out because a binding to it would be active whenever the
    // hat is at rest.
    switch (v)
    {
    case OIS::Pov::North: case OIS::Pov::South: case OIS::Pov::East: case OIS::Pov::West:
    case OIS::Pov::NorthEast: case OIS::Pov::SouthEast: case OIS::Pov::NorthWest: case OIS::Pov::SouthWest:
        return true;
    default:
        return false;
    }
}

int ComponentCount(const OIS::JoyStick* stick, OIS::ComponentType type)
{
    return stick ? stick->getNumberOfComponents(type) : -1;
}

} // namespace

std::string JoyPadActionName(int action)
{
    return ValidAction(action) ? kActionNames[action] : "error";
}

float NormaliseJoyAxis(int value)
{
    // The two halves have different lengths, so each has its own divisor: -32768 gives 1.0, -16384
    // gives 0.5 and 32767 gives about 1.0. The sign is lost here, so callers look at the raw value
    // for the direction.
    if (value < 1)
        return static_cast<float>(-static_cast<long>(value)) / 32768.0f;
    return static_cast<float>(value) * (1.0f / 32767.0f);
}

// ------------------------------------------------------------ JoyPadBinding

JoyPadBinding JoyPadBinding::Button(int index)
{
    // Each factory starts from an empty binding and sets one kind flag. GetValue, ToText and
    // SaveBindings test the flags separately and rely on at most one being set.
    JoyPadBinding b;
    b.m_isButton = 1;
    b.m_button = index;
    return b;
}

JoyPadBinding JoyPadBinding::Axis(int index, bool negative)
{
    JoyPadBinding b;
    b.m_isAxis = 1;
    b.m_axis = index;
    b.m_negative = negative ? 1 : 0;
    return b;
}

JoyPadBinding JoyPadBinding::Hat(int direction)
{
    JoyPadBinding b;
    b.m_isHat = 1;
    b.m_hat = direction;
    return b;
}

bool JoyPadBinding::operator==(const JoyPadBinding& o) const
{
    // Unused fields are compared too; the factories leave them at their defaults, so two bindings
    // made for the same input are equal.
    return m_isAxis == o.m_isAxis && m_isButton == o.m_isButton && m_isHat == o.m_isHat
           && m_negative == o.m_negative && m_axis == o.m_axis && m_button == o.m_button && m_hat == o.m_hat;
}

bool JoyPadBinding::GetValue(float& value) const
{
    return GetValue(GetJoyPad().GetJoyStick(), value);
}

bool JoyPadBinding::GetValue(const OIS::JoyStick* stick, float& value) const
{
    if (!stick)
        return false;
    const OIS::JoyStickState& state = stick->getJoyStickState();
    // The index is checked on every read, because a binding may have been set or parsed without
    // this joystick attached.
    if (m_isButton && m_button >= 0 && m_button < static_cast<int>(state.mButtons.size())
        && state.mButtons[m_button])
    {
        value = 1.0f;
        return true;
    }
    if (m_isAxis && m_axis >= 0 && m_axis < static_cast<int>(state.mAxes.size()))
    {
        const int raw = state.mAxes[m_axis].abs;
        const float magnitude = NormaliseJoyAxis(raw);
        // With raw at -16384 the magnitude is 0.5: a negative binding returns true, a positive one
        // false. Value is written in both cases, so callers may use it only when the result is
        // true.
        if (magnitude > kActiveAxis)
        {
            value = magnitude;
            return m_negative ? raw < 0 : raw > 0;
        }
    }
    // Only the first hat is read, and the match is exact: a hat held at NorthEast does not
    // activate a binding to North.
    if (m_isHat && stick->getNumberOfComponents(OIS::OIS_POV) > 0 && state.mPOV[0].direction == m_hat)
    {
        value = 1.0f;
        return true;
    }
    return false;
}

bool JoyPadBinding::Capture()
{
    return Capture(GetJoyPad().GetJoyStick());
}

bool JoyPadBinding::Capture(const OIS::JoyStick* stick)
{
    if (!stick)
        return false;
    const OIS::JoyStickState& state = stick->getJoyStickState();
    // The lowest pressed button wins, even if an axis is pushed at the same time. The binding is
    // replaced only when something is found, so a failed capture keeps the old one.
    for (size_t i = 0; i < state.mButtons.size(); ++i)
    {
        if (state.mButtons[i])
        {
            *this = Button(static_cast<int>(i));
            return true;
        }
    }
    for (size_t i = 0; i < state.mAxes.size(); ++i)
    {
        const int raw = state.mAxes[i].abs;
        // A raw value of -30000 gives about 0.92 and binds the negative direction. Zero can never
        // get past the threshold, so the test for direction below is not ambiguous.
        if (NormaliseJoyAxis(raw) > kCaptureAxis)
        {
            *this = Axis(static_cast<int>(i), raw <= 0);
            return true;
        }
    }
    if (stick->getNumberOfComponents(OIS::OIS_POV) > 0 && state.mPOV[0].direction != OIS::Pov::Centered)
    {
        *this = Hat(state.mPOV[0].direction);
        return true;
    }
    return false;
}

std::string JoyPadBinding::ToText() const
{
    // ClearConflictingBindings compares these texts, so they must differ for different inputs:
    // button 2 is "2", while axis 2 is "+2" or "-2".
    if (m_isButton)
        return std::to_string(m_button);
    if (m_isAxis)
        return (m_negative ? "-" : "+") + std::to_string(m_axis);
    if (m_isHat)
        return "DPad_" + std::to_string(m_hat);
    return "-";
}

// ------------------------------------------------------------ VX::JoyPad

namespace VX
{
JoyPad::JoyPad() : m_pauseTimer(new CooldownTimer(kPauseRepeat)) {}

JoyPad::~JoyPad() = default;

void JoyPad::SetConfigFolder(const std::string& folder) { g_configFolder = folder; }

std::string JoyPad::GetConfigFolder()
{
    return g_configFolder.empty() ? GetUserDataFolder() : g_configFolder;
}

JoyPadBinding JoyPad::DefaultBinding(int action)
{
    switch (action)
    {
    case JOYPAD_HANDBRAKE: return JoyPadBinding::Button(0);
    case JOYPAD_FORWARD: return JoyPadBinding::Axis(4, true);
    case JOYPAD_BACKWARD: return JoyPadBinding::Axis(4, false);
    case JOYPAD_LEFT: return JoyPadBinding::Axis(0, true);
    case JOYPAD_RIGHT: return JoyPadBinding::Axis(0, false);
    case JOYPAD_FIRE: return JoyPadBinding::Button(2);
    case JOYPAD_PAUSE: return JoyPadBinding::Button(7);
    case JOYPAD_CAMERA_LEFT: return JoyPadBinding::Axis(3, true);
    case JOYPAD_CAMERA_RIGHT: return JoyPadBinding::Axis(3, false);
    default: return JoyPadBinding();
    }
}

void JoyPad::SetJoyStick(OIS::JoyStick* stick)
{
    // Stored before the bindings load, because ParseBinding checks button and axis numbers against
    // this joystick. Passing null keeps the current bindings.
    m_joyStick = stick;
    if (!stick)
        return;
    // Shutdown drops the timer, so attaching a joystick again has to make a new one or pause would
    // stay dead.
    if (!m_pauseTimer)
        m_pauseTimer.reset(new CooldownTimer(kPauseRepeat));
    SetDefaultBindings();
    LoadBindings();
}

void JoyPad::Shutdown()
{
    m_joyStick = nullptr;
    m_pauseTimer.reset();
}

const JoyPadBinding& JoyPad::GetBinding(int action) const
{
    // Static so that the reference returned for an invalid action stays valid.
    static const JoyPadBinding none;
    return ValidAction(action) ? m_bindings[action] : none;
}

void JoyPad::SetBinding(int action, const JoyPadBinding& binding)
{
    if (ValidAction(action))
        m_bindings[action] = binding;
}

void JoyPad::SetDefaultBindings()
{
    for (int i = 0; i < JOYPAD_ACTION_COUNT; ++i)
        m_bindings[i] = DefaultBinding(i);
    // An existing file is never overwritten here; it holds the player's own choices.
    if (ControllerConfigExists())
        return;
    // Writing the defaults out is a convenience for the player; a folder we
    // cannot write must not keep the game from starting.
    try
    {
        SaveBindings();
    }
    catch (const Ogre::Exception& e)
    {
        LogLine(e.getDescription());
    }
}

void JoyPad::LoadBindings()
{
    const std::string path = GetControllerConfigPath();
    std::ifstream in(path, std::ios::in | std::ios::binary);
    // No file is not an error: the bindings stay as they were.
    if (!in)
        return;
    std::stringstream text;
    text << in.rdbuf();
    TiXmlDocument doc;
    OgreMaxUtilities::ParseXmlText(doc, text.str());
    if (doc.Error() || !doc.RootElement())
    {
        LogLine("Ignoring " + path + ": " + (doc.Error() ? doc.ErrorDesc() : "no root element"));
        return;
    }
    const TiXmlElement* root = doc.RootElement();
    // When two actions name the same input, the later one wins. If handbrake and fire both say
    // button 2, handbrake first clears fire's default, then fire takes the button and handbrake
    // ends up unbound.
    for (int action = 0; action < JOYPAD_ACTION_COUNT; ++action)
        ParseBinding(root->FirstChildElement(kActionNames[action]), action, kDefaultTexts[action]);
}

void JoyPad::ParseBinding(const TiXmlElement* element, int action, const std::string& defaultText)
{
    // An action missing from the file keeps its present binding, unless another action claims the
    // same input.
    if (!element || !ValidAction(action))
        return;
    const char* kinds[3] = {"button", "axis", "DPad"};
    const TiXmlElement* child = nullptr;
    int kind = 0;
    // The loop steps once more after a match: "axis" is found at 1 and leaves kind at 2, which the
    // decrement below undoes.
    for (; kind < 3 && !child; ++kind)
        child = element->FirstChildElement(kinds[kind]);
    // An action saved with no input is one a later binding took its input
    // from: it stays unbound, or a save and reload would change the bindings.
    if (!child)
    {
        m_bindings[action] = JoyPadBinding();
        return;
    }
    --kind;

    const char* attr = child->Attribute("value");
    const std::string text = attr ? attr : defaultText;
    const std::string where = GetControllerConfigPath() + ": " + kActionNames[action] + " " + kinds[kind]
                              + " value \"" + text + "\"";
    JoyPadBinding parsed;
    std::string problem;
    int index = 0;
    if (kind == 0)
    {
        // Two digits at most, so 0 to 99. With no joystick attached, the range check is skipped
        // and the number is accepted as it stands.
        if (text.size() > 2 || !ParseSmallUnsigned(text, index))
            problem = "is not a button number";
        else if (m_joyStick && index >= ComponentCount(m_joyStick, OIS::OIS_Button))
            problem = "is past the joystick's buttons";
        else
            parsed = JoyPadBinding::Button(index);
    }
    else if (kind == 1)
    {
        // "-4" becomes axis 4, negative. An axis element without a value under handbrake gets the
        // default text "0", which fails this test and ends in the default binding.
        if (text.size() != 2 || !ParseSmallUnsigned(text.substr(1), index))
            problem = "is not a sign and an axis digit";
        else if (m_joyStick && index >= ComponentCount(m_joyStick, OIS::OIS_Axis))
            problem = "is past the joystick's axes";
        else
            parsed = JoyPadBinding::Axis(index, text[0] != '+');
    }
    else
    {
        if (!ParseSmallUnsigned(text, index) || !IsHatDirection(index))
            problem = "is not a hat direction";
        else
            parsed = JoyPadBinding::Hat(index);
    }
    if (!problem.empty())
    {
        LogLine(where + " " + problem + "; using the default binding");
        parsed = DefaultBinding(action);
    }
    m_bindings[action] = parsed;
    // Runs after the new binding is stored, since the conflict test reads it from m_bindings.
    ClearConflictingBindings(action);
}

void JoyPad::SaveBindings() const
{
    const std::string path = GetControllerConfigPath();
    std::ostringstream out;
    out << "<controller>\n";
    for (int action : kSaveOrder)
    {
        const JoyPadBinding& b = m_bindings[action];
        out << "    <" << kActionNames[action] << ">\n";
        // With no flag set nothing is written between the tags, and ParseBinding reads that back
        // as unbound.
        if (b.m_isButton)
            out << "        <button value=\"" << b.m_button << "\"/>\n";
        if (b.m_isAxis)
            out << "        <axis value=\"" << (b.m_negative ? "-" : "+") << b.m_axis << "\"/>\n";
        if (b.m_isHat)
            out << "        <DPad value=\"" << b.m_hat << "\"/>\n";
        out << "    </" << kActionNames[action] << ">\n";
    }
    out << "</controller>\n";

    // Written beside the file, synced and renamed: neither a crash nor a
    // power cut leaves half a file.
    std::error_code ec;
    // The error code is not examined; if the folder is still missing, the write below fails and
    // raises the exception.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!VX::WriteFileAtomically(path, out.str()))
    {
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "Unable to save " + path, "VX::JoyPad::SaveBindings");
    }
}

bool JoyPad::CaptureBinding(int action)
{
    if (!ValidAction(action))
        return false;
    const bool captured = m_bindings[action].Capture(m_joyStick);
    // Also runs when nothing was captured; the action then still holds its old binding, which is
    // compared with the others.
    ClearConflictingBindings(action);
    return captured;
}

void JoyPad::ClearConflictingBindings(int action)
{
    if (!ValidAction(action))
        return;
    // An unbound action gives "-", which matches only other unbound actions, so clearing those
    // changes nothing.
    const std::string text = m_bindings[action].ToText();
    for (int i = 0; i < JOYPAD_ACTION_COUNT; ++i)
        if (i != action && m_bindings[i].ToText() == text)
            m_bindings[i].Clear();
}

std::string JoyPad::GetBindingText(int action) const
{
    return ValidAction(action) ? m_bindings[action].ToText() : "-";
}

bool JoyPad::IsPausePressed()
{
    // Without a timer, as after Shutdown, pause is never reported.
    if (!m_pauseTimer || !m_pauseTimer->IsReady())
        return false;
    float value = 0.0f;
    if (!m_bindings[JOYPAD_PAUSE].GetValue(m_joyStick, value))
        return false;
    // Started only on a reported press, so polling an idle input does not delay the next one.
    m_pauseTimer->Start(kPauseRepeat);
    return true;
}
} // namespace VX

VX::JoyPad& GetJoyPad()
{
    // Built on first use; bindings without an explicit joystick read through this instance.
    static VX::JoyPad pad;
    return pad;
}

std::string GetControllerConfigPath()
{
    return VX::JoyPad::GetConfigFolder() + "/controller.cfg";
}

bool ControllerConfigExists()
{
    // The test is whether the file opens for reading.
    std::ifstream in(GetControllerConfigPath(), std::ios::in | std::ios::binary);
    return static_cast<bool>(in);
}
