#include "GameEngine/Menu/MenuItem.h"

#include "GameEngine/Menu/MenuOverlayStore.h"
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/VXJoyPad.h"

#include <algorithm>
#include <sstream>

using VX::Menu::GetOverlayStore;
using VX::Menu::IMenuElement;

namespace MenuColours
{
const Ogre::ColourValue White(1, 1, 1, 1);
const Ogre::ColourValue NormalTop(1, 0, 0, 1);
const Ogre::ColourValue NormalBottom(0.8f, 0, 0, 1);
const Ogre::ColourValue DisabledTop(0.5f, 0.5f, 0.5f, 1);
const Ogre::ColourValue DisabledBottom(0.3f, 0.3f, 0.3f, 1);
const Ogre::ColourValue Unchosen(0.5f, 0, 0, 1);
} // namespace MenuColours

void MouseEventPosition(const OIS::MouseEvent& e, float& x, float& y)
{
    const auto& store = GetOverlayStore();
    x = static_cast<float>(e.state.X.abs) / static_cast<float>(std::max(1, store.GetWindowWidth()));
    y = static_cast<float>(e.state.Y.abs) / static_cast<float>(std::max(1, store.GetWindowHeight()));
}

namespace
{
bool StrictlyInside(const IMenuElement& e, float x, float y)
{
    return e.GetLeft() < x && x < e.GetLeft() + e.GetWidth() && e.GetTop() < y && y < e.GetTop() + e.GetHeight();
}
} // namespace

// ---------------------------------------------------------------- text

CMenuItem_TextArea::CMenuItem_TextArea(const std::string& name, bool withHighlight) : CMenuItem(name)
{
    m_text = &GetOverlayStore().GetElement(name);
    m_text->SetZOrder(m_text->GetParentZOrder() + 100);
    if (withHighlight)
    {
        m_highlight = &GetOverlayStore().GetElement(name + "_highlight");
        m_highlight->SetZOrder(m_text->GetZOrder() - 1);
        m_highlight->Hide();
    }
}

void CMenuItem_TextArea::Highlight(float, float)
{
    m_text->SetColourTop(MenuColours::White);
    m_text->SetColourBottom(MenuColours::White);
    if (m_highlight)
        m_highlight->Show();
}

void CMenuItem_TextArea::Unhighlight()
{
    m_text->SetColourTop(MenuColours::NormalTop);
    m_text->SetColourBottom(MenuColours::NormalBottom);
    if (m_highlight)
        m_highlight->Hide();
}

void CMenuItem_TextArea::SetDisabled(bool disabled)
{
    m_disabled = disabled;
    if (disabled)
    {
        m_text->SetColourTop(MenuColours::DisabledTop);
        m_text->SetColourBottom(MenuColours::DisabledBottom);
    }
    else
        CMenuItem_TextArea::Unhighlight();
}

void CMenuItem_TextArea::GetBounds(float& left, float& top, float& width, float& height) const
{
    const IMenuElement& e = m_highlight ? *m_highlight : *m_text;
    left = e.GetLeft();
    top = e.GetTop();
    width = e.GetWidth();
    height = e.GetHeight();
}

bool CMenuItem_TextArea::Contains(float x, float y) const
{
    float l, t, w, h;
    GetBounds(l, t, w, h);
    return l < x && x < l + w && t < y && y < t + h;
}

// ---------------------------------------------------------------- binding

CMenuItem_InputBinding::CMenuItem_InputBinding(const std::string& name, int action)
    : CMenuItem_TextArea(name, true), m_action(action)
{
    m_binding = &GetOverlayStore().GetElement(name + "_Binding");
    m_bindingHighlight = &GetOverlayStore().GetElement(name + "_Binding_highlight");
    m_bindingHighlight->Hide();
    CMenuItem_InputBinding::Refresh();
}

void CMenuItem_InputBinding::Refresh()
{
    m_binding->SetCaption(GetJoyPad().GetBindingText(m_action));
    m_bindingHighlight->SetZOrder(m_binding->GetParentZOrder() + 100);
    m_binding->SetZOrder(m_binding->GetParentZOrder() + 101);
}

void CMenuItem_InputBinding::StartCapture()
{
    m_capturing = true;
    m_binding->SetCaption("???");
    GetJoyPad().SetCapturing(true);
    m_bindingHighlight->Show();
    if (m_highlight)
        m_highlight->Hide();
}

void CMenuItem_InputBinding::EndCapture()
{
    m_capturing = false;
    GetJoyPad().SetCapturing(false);
    m_bindingHighlight->Hide();
    if (m_highlight)
        m_highlight->Show();
}

bool CMenuItem_InputBinding::KeyPressed(const OIS::KeyEvent& e)
{
    if (!m_capturing)
    {
        if (e.key != OIS::KC_RETURN)
            return false;
        StartCapture();
        return true;
    }
    if (e.key == OIS::KC_ESCAPE)
    {
        m_binding->SetCaption(GetJoyPad().GetBindingText(m_action));
        EndCapture();
    }
    return true; // nothing leaves the screen while a capture runs
}

bool CMenuItem_InputBinding::MouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID button)
{
    if (button != OIS::MB_Left)
        return false;
    return KeyPressed(OIS::KeyEvent(nullptr, OIS::KC_RETURN, 13));
}

bool CMenuItem_InputBinding::PollCapture()
{
    if (!GetJoyPad().CaptureBinding(m_action))
        return false;
    m_binding->SetCaption(GetJoyPad().GetBindingText(m_action));
    EndCapture();
    return true;
}

// ---------------------------------------------------------------- looped queue

CMenuItem_LoopedQueue::CMenuItem_LoopedQueue(const std::string& name) : CMenuItem_TextArea(name, true)
{
    CMenuItem_LoopedQueue::Refresh();
}

void CMenuItem_LoopedQueue::ShowIndex()
{
    m_display = &GetOverlayStore().GetElement(m_name + "_display");
    const IMenuElement& option = GetOverlayStore().GetElement(m_name + "_op" + std::to_string(m_index + 1));
    m_display->SetCaption(option.GetCaption());
    m_display->SetZOrder(m_display->GetParentZOrder() + 200);
}

void CMenuItem_LoopedQueue::Refresh()
{
    m_index = VX::Menu::GetMenuServices().getCameraType();
    // An unknown mode has no caption of its own: it shows as the first one.
    if (m_index < 0 || m_index >= m_count)
        m_index = 0;
    ShowIndex();
}

void CMenuItem_LoopedQueue::Advance()
{
    m_index = (m_index + 1) % m_count;
    VX::Menu::GetMenuServices().setCameraType(m_index);
    Refresh();
}

bool CMenuItem_LoopedQueue::KeyPressed(const OIS::KeyEvent& e)
{
    if (e.key != OIS::KC_RETURN && e.key != OIS::KC_RIGHT)
        return false;
    Advance();
    return true;
}

bool CMenuItem_LoopedQueue::MouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID)
{
    Advance();
    return true;
}

// ---------------------------------------------------------------- slider

CMenuItem_Slider::CMenuItem_Slider(const std::string& name) : CMenuItem_TextArea(name, true)
{
    auto& store = GetOverlayStore();
    m_bg = &store.GetElement(name + "_Slider_Bg");
    m_bgNotActive = &store.GetElement(name + "_Slider_Bg_notActive");
    m_skull = &store.GetElement(name + "_Slider_Skull");
    m_bgOn = &store.GetElement(name + "_Slider_BgOn");
    m_bgOff = &store.GetElement(name + "_Slider_BgOff");
    m_bg->Hide();
    m_bgOn->Hide();
    m_value = 1.0f;
    Layout();
}

float CMenuItem_Slider::TrackLow() const { return m_bgOn->GetLeft() - 0.666f * m_skull->GetWidth(); }
float CMenuItem_Slider::TrackHigh() const { return m_bgOn->GetLeft() + m_bgOn->GetWidth() - 0.000625f; }

void CMenuItem_Slider::Layout()
{
    const float lo = TrackLow(), hi = TrackHigh();
    m_skull->SetLeft(lo + (hi - lo) * m_value);
    m_bgOff->SetLeft(m_bgOn->GetLeft() + m_bgOn->GetWidth() * m_value);
    m_bgOff->SetWidth(m_bgOn->GetWidth() * (1.0f - m_value));
    m_bgNotActive->SetZOrder(m_bgNotActive->GetParentZOrder() + 10);
    m_bg->SetZOrder(m_bgNotActive->GetZOrder() + 10);
    m_bgOff->SetZOrder(m_bg->GetZOrder() + 10);
    m_skull->SetZOrder(m_bgOff->GetZOrder() + 10);
}

void CMenuItem_Slider::SetValue(float v)
{
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == m_value)
        return;
    m_value = v;
    Layout();
}

void CMenuItem_Slider::Refresh() { SetBaseValue(1.0f); }

void CMenuItem_Slider::Highlight(float x, float y)
{
    CMenuItem_TextArea::Highlight(x, y);
    m_bg->Show();
}

void CMenuItem_Slider::Unhighlight()
{
    CMenuItem_TextArea::Unhighlight();
    m_bg->Hide();
}

bool CMenuItem_Slider::Contains(float x, float y) const
{
    return CMenuItem_TextArea::Contains(x, y) || StrictlyInside(*m_bg, x, y);
}

bool CMenuItem_Slider::KeyPressed(const OIS::KeyEvent& e)
{
    if (e.key == OIS::KC_LEFT)
        SetValue(m_value - 0.1f);
    else if (e.key == OIS::KC_RIGHT)
        SetValue(m_value + 0.1f);
    else
        return false;
    return true;
}

bool CMenuItem_Slider::MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID)
{
    float x, y;
    MouseEventPosition(e, x, y);
    const float left = m_bg->GetLeft(), top = m_bg->GetTop();
    if (!(left <= x && x <= left + m_bg->GetWidth() - 0.0003125f))
        return false;
    if (!(top + 0.0078125f < y && y < top + m_bg->GetHeight() - 0.00390625f))
        return false;
    const float lo = TrackLow(), hi = TrackHigh();
    float t = (x - lo) / (hi - lo);
    if (t < 0.08f)
        t = 0.0f;
    else if (t > 0.92f)
        t = 1.0f;
    SetValue(t);
    std::ostringstream line;
    line.precision(6);
    line << "SliderDroppedAt: " << t;
    VX::Menu::MenuLog(line.str());
    return true;
}

void CMenuItem_Slider_MasterVolume::Refresh() { SetBaseValue(VX::Menu::GetMenuServices().getMasterVolume()); }

void CMenuItem_Slider_MasterVolume::SetValue(float v)
{
    CMenuItem_Slider::SetValue(v);
    VX::Menu::GetMenuServices().setMasterVolume(GetValue());
}

void CMenuItem_Slider_MusicVolume::Refresh() { SetBaseValue(VX::Menu::GetMenuServices().getMusicVolume()); }

void CMenuItem_Slider_MusicVolume::SetValue(float v)
{
    CMenuItem_Slider::SetValue(v);
    VX::Menu::GetMenuServices().setMusicVolume(GetValue());
}

CMenuItem_Slider_FreeLookSensitivity::CMenuItem_Slider_FreeLookSensitivity(const std::string& name)
    : CMenuItem_Slider(name)
{
    SetValue(VX::Menu::GetMenuServices().getCameraSensitivity());
}

void CMenuItem_Slider_FreeLookSensitivity::Refresh()
{
    SetBaseValue(VX::Menu::GetMenuServices().getCameraSensitivity());
}

void CMenuItem_Slider_FreeLookSensitivity::SetValue(float v)
{
    CMenuItem_Slider::SetValue(v);
    VX::Menu::GetMenuServices().setCameraSensitivity(v); // the camera clamps it to its own range
}
