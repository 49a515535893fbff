/*
 * Sets the contract between a menu screen and its entries, and the class tree that fulfils it. The
 * screen passes key and mouse events to an item and uses the returned bool to decide whether to
 * act on them itself. CMenuItem answers with do-nothing defaults, the text area adds a caption
 * element, a highlight and a hit test, and bindings, queues and sliders build on that. Overlay
 * elements are held as plain pointers that these classes do not own, so the elements must outlive
 * the items.
 */
#pragma once
// Menu items: bound by name to elements of their screen's overlay. An item
// never creates elements; it finds the ones the overlay scripts define under
// names derived from its own ("_highlight", "_Binding", "_display", "_op1",
// "_Slider_Bg", ...) and changes their colour, visibility, z-order, caption
// and position. Positions are relative screen units (0..1).
#include <OgreColourValue.h>
#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>

#include <string>

namespace VX
{
namespace Menu
{
// A forward declaration is enough because this header handles elements only through pointers and
// references.
class IMenuElement;
}
} // namespace VX

// The handlers return true when the event is used up. CMenuScreen relies on that: false from
// KeyPressed lets it go on to back, accept or arrow navigation, and false from MouseReleased turns
// a left click into OnAccept.
class IMenuItem
{
public:
    virtual ~IMenuItem() = default;
    virtual void Refresh() = 0;
    virtual bool IsDisabled() const = 0;
    virtual bool IsSelectable() const = 0;
    // While the hovered item returns true here, CMenuScreen swallows presses and releases without
    // passing them on, not even to this item.
    virtual bool BlocksMouse() const = 0;
    virtual void SetDisabled(bool disabled) = 0;
    // x and y are the cursor position when the mouse selects the item; arrow navigation and
    // re-entering a screen pass 0, 0.
    virtual void Highlight(float x, float y) = 0;
    virtual void Unhighlight() = 0;
    virtual void GetBounds(float& left, float& top, float& width, float& height) const = 0;
    virtual bool Contains(float x, float y) const = 0;
    virtual const std::string& GetName() const = 0;
    virtual bool KeyPressed(const OIS::KeyEvent& e) = 0;
    virtual bool MouseMoved(const OIS::MouseEvent& e) = 0;
    virtual bool MousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID button) = 0;
    virtual bool MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button) = 0;
};

// Enabled and selectable by default, but Contains is false, so the cursor cannot find an item that
// keeps this version. GetBounds leaves its arguments untouched here, so a caller must initialise
// them.
class CMenuItem : public IMenuItem
{
public:
    explicit CMenuItem(const std::string& name) : m_name(name) {}
    void Refresh() override {}
    bool IsDisabled() const override { return m_disabled; }
    bool IsSelectable() const override { return true; }
    bool BlocksMouse() const override { return false; }
    void SetDisabled(bool disabled) override { m_disabled = disabled; }
    void Highlight(float, float) override {}
    void Unhighlight() override {}
    void GetBounds(float&, float&, float&, float&) const override {}
    bool Contains(float, float) const override { return false; }
    const std::string& GetName() const override { return m_name; }
    bool KeyPressed(const OIS::KeyEvent&) override { return false; }
    bool MouseMoved(const OIS::MouseEvent&) override { return false; }
    bool MousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) override { return false; }
    bool MouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) override { return false; }

protected:
    // CMenuScreen reads this through IsDisabled and leaves a disabled item out of hovering and
    // arrow navigation.
    bool m_disabled = false;
    std::string m_name;
    VX::Menu::IMenuElement* m_highlight = nullptr;
};

// Text colours of the menus.
namespace MenuColours
{
// Defined in another translation unit, so the initialiser of a static object elsewhere must not
// count on these being constructed yet.
extern const Ogre::ColourValue White;
extern const Ogre::ColourValue NormalTop;
extern const Ogre::ColourValue NormalBottom;
extern const Ogre::ColourValue DisabledTop;
extern const Ogre::ColourValue DisabledBottom;
extern const Ogre::ColourValue Unchosen;
} // namespace MenuColours

class CMenuItem_TextArea : public CMenuItem
{
public:
    CMenuItem_TextArea(const std::string& name, bool withHighlight);
    void Highlight(float x, float y) override;
    void Unhighlight() override;
    void SetDisabled(bool disabled) override;
    void GetBounds(float& left, float& top, float& width, float& height) const override;
    bool Contains(float x, float y) const override;

    // Dereferences m_text, which starts out null, so it is valid only after construction has set
    // the pointer. The highlight is handed out as a pointer and can be null.
    VX::Menu::IMenuElement& GetTextElement() const { return *m_text; }
    VX::Menu::IMenuElement* GetHighlightElement() const { return m_highlight; }

protected:
    VX::Menu::IMenuElement* m_text = nullptr;
};

// One joypad action's binding; Return starts a capture of the next joypad
// input, Escape cancels it.
class CMenuItem_InputBinding : public CMenuItem_TextArea
{
public:
    CMenuItem_InputBinding(const std::string& name, int action);
    void Refresh() override;
    bool KeyPressed(const OIS::KeyEvent& e) override;
    bool MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button) override;
    // Each frame while the joypad captures: true when a new binding arrived.
    bool PollCapture();

    int GetAction() const { return m_action; }
    bool IsCapturing() const { return m_capturing; }

private:
    void StartCapture();
    void EndCapture();

    int m_action;
    VX::Menu::IMenuElement* m_binding = nullptr;
    VX::Menu::IMenuElement* m_bindingHighlight = nullptr;
    bool m_capturing = false;
};

// A value cycling through three captions: the camera mode.
class CMenuItem_LoopedQueue : public CMenuItem_TextArea
{
public:
    explicit CMenuItem_LoopedQueue(const std::string& name);
    void Refresh() override;
    bool KeyPressed(const OIS::KeyEvent& e) override;
    bool MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button) override;
    int GetIndex() const { return m_index; }

private:
    void Advance();
    void ShowIndex();

    VX::Menu::IMenuElement* m_display = nullptr;
    int m_index = 0;
    int m_count = 3;
};

class CMenuItem_Slider : public CMenuItem_TextArea
{
public:
    explicit CMenuItem_Slider(const std::string& name);
    void Refresh() override;
    void Highlight(float x, float y) override;
    void Unhighlight() override;
    bool Contains(float x, float y) const override;
    bool KeyPressed(const OIS::KeyEvent& e) override;
    bool MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button) override;
    virtual void SetValue(float v);
    float GetValue() const { return m_value; }

protected:
    // The qualified call bypasses virtual dispatch, so a subclass can set the base value from its
    // own SetValue without calling itself again.
    void SetBaseValue(float v) { CMenuItem_Slider::SetValue(v); }

private:
    void Layout();
    float TrackLow() const;
    float TrackHigh() const;

    float m_value = 0.0f;
    VX::Menu::IMenuElement* m_bg = nullptr;
    VX::Menu::IMenuElement* m_bgNotActive = nullptr;
    VX::Menu::IMenuElement* m_skull = nullptr;
    VX::Menu::IMenuElement* m_bgOn = nullptr;
    VX::Menu::IMenuElement* m_bgOff = nullptr;
};

class CMenuItem_Slider_MasterVolume : public CMenuItem_Slider
{
public:
    using CMenuItem_Slider::CMenuItem_Slider;
    void Refresh() override;
    void SetValue(float v) override;
};

class CMenuItem_Slider_MusicVolume : public CMenuItem_Slider
{
public:
    using CMenuItem_Slider::CMenuItem_Slider;
    void Refresh() override;
    void SetValue(float v) override;
};

class CMenuItem_Slider_FreeLookSensitivity : public CMenuItem_Slider
{
public:
    explicit CMenuItem_Slider_FreeLookSensitivity(const std::string& name);
    void Refresh() override;
    void SetValue(float v) override;
};

// The relative cursor position of a mouse event (GetMousePosition).
void MouseEventPosition(const OIS::MouseEvent& e, float& x, float& y);
