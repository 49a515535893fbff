/*
 * Provides an OIS joystick, keyboard and mouse that a test drives by hand, with no system device
 * behind them. The setters write the state that the OIS getters read, so the code under test uses
 * the ordinary OIS interface. Since capture does nothing, an input stays as set until the test
 * changes it.
 */
#pragma once
// Input devices with state a test sets directly.
#include <OISJoyStick.h>
#include <OISKeyboard.h>
#include <OISMouse.h>

#include <set>

class MockJoyStick : public OIS::JoyStick
{
public:
    // The counts size the state that OIS reports; SetButton and SetAxis do not check their index
    // against them.
    MockJoyStick(int buttons, int axes, int hats) : OIS::JoyStick("mock", false, 0, nullptr)
    {
        mState.mButtons.assign(buttons, false);
        mState.mAxes.resize(axes);
        mPOVs = hats;
    }
    void setBuffered(bool) override {}
    void capture() override {}
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}

    void SetButton(int i, bool down) { mState.mButtons[i] = down; }
    void SetAxis(int i, int value) { mState.mAxes[i].abs = value; }
    // Writes the first hat only, even if the stick was made with none.
    void SetHat(int direction) { mState.mPOV[0].direction = direction; }
};

class MockKeyboard : public OIS::Keyboard
{
public:
    MockKeyboard() : OIS::Keyboard("mock", false, 0, nullptr) {}
    bool isKeyDown(OIS::KeyCode key) const override { return m_down.count(key) != 0; }
    const std::string& getAsString(OIS::KeyCode) override { return m_text; }
    void copyKeyStates(char keys[256]) const override
    {
        for (int i = 0; i < 256; ++i)
            keys[i] = static_cast<char>(m_down.count(static_cast<OIS::KeyCode>(i)));
    }
    void setBuffered(bool) override {}
    void capture() override {}
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}

    void Press(OIS::KeyCode key) { m_down.insert(key); }
    void ReleaseAll() { m_down.clear(); }
    // Independent of Press: pressing a Ctrl key does not set the Ctrl modifier.
    void SetModifiers(unsigned int mods) { mModifiers = mods; }

private:
    std::set<OIS::KeyCode> m_down;
    std::string m_text;
};

class MockMouse : public OIS::Mouse
{
public:
    MockMouse() : OIS::Mouse("mock", false, 0, nullptr) {}
    void setBuffered(bool) override {}
    void capture() override {}
    OIS::Interface* queryInterface(OIS::Interface::IType) override { return nullptr; }
    void _initialize() override {}

    void SetButton(OIS::MouseButtonID id, bool down)
    {
        if (down)
            mState.buttons |= 1 << id;
        else
            mState.buttons &= ~(1 << id);
    }
};
