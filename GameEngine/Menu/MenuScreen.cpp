/*
 * Drives one menu screen: it creates the items on first entry, tracks which one is current,
 * hovered or pressed, and routes input to them. Keys go to the current item first and fall back to
 * back, accept or arrow navigation. Mouse events refresh the hovered item, and a click counts only
 * when press and release land on the same one. The items are owned by m_items, while the tracking
 * pointers only borrow from it. The layout helpers at the end squeeze an overlay to the window's
 * aspect ratio and undo that.
 */
#include "GameEngine/Menu/MenuScreen.h"

#include "GameEngine/Menu/MenuOverlayStore.h"
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/Menu/MenuStateMachine.h"

#include <algorithm>

using VX::Menu::GetOverlayStore;
using VX::Menu::IMenuElement;
using VX::Menu::IMenuOverlay;

std::string MenuScreenName(int id)
{
    // Indexed by screen id, so the order matters and the null entries hold places: id 10 gives
    // "NONE", id 11 "EMenuScreen_ConfigureGamepad".
    static const char* const kNames[] = {"EMenuScreen_MainMenu",
                                         "EMenuScreen_Intro",
                                         "EMenuScreen_BriefingScreen",
                                         "EMenuScreen_Shop",
                                         "EMenuScreen_MissionFailedStats",
                                         "EMenuScreen_MissionCompletedStats",
                                         "EMenuScreen_Outro",
                                         "EMenuScreen_Credits",
                                         "EMenuScreen_Options",
                                         "EMenuScreen_Controls",
                                         nullptr,
                                         "EMenuScreen_ConfigureGamepad",
                                         "EMenuScreen_ConfigureKeyboard",
                                         "EMenuScreen_HighScores",
                                         "EMenuScreen_Pause",
                                         "EMenuScreen_PauseBriefing",
                                         "EMenuScreen_Loading",
                                         nullptr};
    if (id < 0 || id >= static_cast<int>(sizeof(kNames) / sizeof(kNames[0])) || !kNames[id])
        return "NONE";
    return kNames[id];
}

CMenuScreen::CMenuScreen(CMenuStateMachine* machine, int id, int backId)
    : IMenuScreen(id), m_backId(backId), m_machine(machine)
{
}

CMenuScreen::~CMenuScreen() = default;

void CMenuScreen::Goto(int id)
{
    if (m_machine)
        m_machine->SetNextState(id);
}

void CMenuScreen::FitAndShow(const std::string& overlay, float& classAspect)
{
    IMenuOverlay& o = GetOverlayStore().GetOverlay(overlay);
    // The aspect now in effect is written back to the caller, so the next call with the same
    // window size finds nothing to do instead of squeezing the elements twice.
    classAspect = FitOverlayToScreen(o, classAspect);
    o.Show();
}

void CMenuScreen::HideOverlay(const std::string& overlay) { GetOverlayStore().GetOverlay(overlay).Hide(); }

void CMenuScreen::Enter(Vorlanx*)
{
    // The flag is set by SelectFirstItem, so CreateItems has to end up calling it; otherwise the
    // next Enter would create the items again.
    if (!m_itemsCreated)
        CreateItems();
    else if (m_current)
        m_current->Highlight(0, 0); // Exit took the highlight, the item stayed current
    VX::Menu::MenuLog("MENU: " + MenuScreenName(GetId()));
}

void CMenuScreen::Exit(Vorlanx*)
{
    if (m_current)
        m_current->Unhighlight();
    // Forgotten so that a release after re-entering cannot complete a click begun before the exit.
    // m_current is kept, which lets Enter restore its highlight.
    m_hovered = nullptr;
    m_pressed = nullptr;
}

void CMenuScreen::OnAccept() { VX::Menu::PlayMenuSound("Ui/menu_accept"); }

void CMenuScreen::AddItem(std::shared_ptr<IMenuItem> item) { m_items.push_back(std::move(item)); }

void CMenuScreen::SelectFirstItem()
{
    SetCurrentItem(FindFirstItem(), 0, 0);
    m_itemsCreated = true;
}

namespace
{
bool Navigable(const IMenuItem* item) { return item && !item->IsDisabled() && item->IsSelectable(); }
} // namespace

IMenuItem* CMenuScreen::FindItem(const std::string& name) const
{
    for (const auto& item : m_items)
        if (item->GetName() == name)
            return item.get();
    return nullptr;
}

IMenuItem* CMenuScreen::FindFirstItem() const
{
    for (const auto& item : m_items)
        if (Navigable(item.get()))
            return item.get();
    return nullptr;
}

// Does not wrap. On the last entry it returns that item if navigable, else the nearest navigable
// one before it. When only disabled or unselectable items follow, it returns null and
// SelectNextItem keeps the selection.
IMenuItem* CMenuScreen::FindNextItem(IMenuItem* item) const
{
    if (m_items.empty())
        return nullptr;
    auto first = std::find_if(m_items.begin(), m_items.end(), [](const auto& i) { return Navigable(i.get()); });
    auto it = std::find_if(first, m_items.end(), [item](const auto& i) { return i.get() == item; });
    if (it == m_items.end())
        return m_items.back().get();
    if (std::next(it) == m_items.end())
        return Navigable(item) ? item : FindPreviousItem(item);
    for (++it; it != m_items.end(); ++it)
        if (Navigable(it->get()))
            return it->get();
    return nullptr;
}

// Walks forward, remembering the latest navigable item until it meets the given one. With A, a
// disabled B and C, C leads to A, and A returns itself, so there is no wrapping.
IMenuItem* CMenuScreen::FindPreviousItem(IMenuItem* item) const
{
    if (m_items.empty())
        return nullptr;
    auto first = std::find_if(m_items.begin(), m_items.end(), [](const auto& i) { return Navigable(i.get()); });
    if (first != m_items.end() && first->get() == item)
        return item;
    IMenuItem* last = nullptr;
    for (auto it = first; it != m_items.end(); ++it)
    {
        if (it->get() == item)
            return last;
        if (Navigable(it->get()))
            last = it->get();
    }
    return last;
}

void CMenuScreen::SelectNextItem()
{
    IMenuItem* next = FindNextItem(m_current);
    if (next && next != m_current)
        SetCurrentItem(next, 0, 0);
}

void CMenuScreen::SelectPreviousItem()
{
    IMenuItem* previous = FindPreviousItem(m_current);
    if (previous && previous != m_current)
        SetCurrentItem(previous, 0, 0);
}

void CMenuScreen::SetCurrentItem(IMenuItem* item, float x, float y)
{
    // Leaving early for the same item keeps the sound and highlight from restarting on each mouse
    // move over it. The first selection is silent, as there is no item to replace.
    if (!item || item == m_current)
        return;
    if (m_current)
    {
        VX::Menu::PlayMenuSound("Ui/menu_highlight");
        m_current->Unhighlight();
    }
    m_current = item;
    m_current->Highlight(x, y);
}

namespace
{
int OppositeArrow(int key)
{
    switch (key)
    {
    case OIS::KC_DOWN:
        return OIS::KC_UP;
    case OIS::KC_UP:
        return OIS::KC_DOWN;
    case OIS::KC_LEFT:
        return OIS::KC_RIGHT;
    case OIS::KC_RIGHT:
        return OIS::KC_LEFT;
    default:
        // Matches no key code, so a next-item key that is not an arrow simply has no previous-item
        // key.
        return -1;
    }
}
} // namespace

bool CMenuScreen::KeyPressed(const OIS::KeyEvent& e)
{
    // The item comes first so that an open popup can use Escape or Return without the screen also
    // going back or accepting.
    if (m_current && m_current->KeyPressed(e))
        return true;
    if (e.key == OIS::KC_ESCAPE || e.key == OIS::KC_BACK)
        OnBack();
    else if (e.key == OIS::KC_RETURN)
        OnAccept();
    else if (static_cast<int>(e.key) == m_nextItemKey)
        SelectNextItem();
    else if (static_cast<int>(e.key) == OppositeArrow(m_nextItemKey))
        SelectPreviousItem();
    return true;
}

bool CMenuScreen::MouseMoved(const OIS::MouseEvent& e)
{
    // When the current item consumes the move, as an open popup does, m_hovered keeps its value,
    // so later clicks still reach that item.
    if (m_current && m_current->MouseMoved(e))
        return true;
    float x, y;
    GetMousePosition(e, x, y);
    m_hovered = nullptr;
    for (const auto& item : m_items)
    {
        if (!Navigable(item.get()) || !item->Contains(x, y))
            continue;
        m_hovered = item.get();
        SetCurrentItem(item.get(), x, y);
        return true;
    }
    return false;
}

bool CMenuScreen::MousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID button)
{
    if (m_hovered && m_hovered->BlocksMouse())
        return true;
    // Refreshes m_hovered at the event's own position before it is used, as no move event need
    // have come first.
    MouseMoved(e);
    if (!m_hovered)
    {
        m_pressed = nullptr;
        return false;
    }
    m_pressed = m_hovered;
    m_pressed->MousePressed(e, button);
    return true;
}

bool CMenuScreen::MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button)
{
    if (m_hovered && m_hovered->BlocksMouse())
        return true;
    MouseMoved(e);
    if (!m_hovered || m_hovered != m_pressed)
        return false;
    IMenuItem* item = m_pressed;
    // Cleared before the handler runs, so one press yields at most one click.
    m_pressed = nullptr;
    if (!item->MouseReleased(e, button) && button == OIS::MB_Left)
        OnAccept();
    return true;
}

// ---------------------------------------------------------------- layout helpers

float GetWindowAspect()
{
    const auto& store = GetOverlayStore();
    // The lower bound of 1 avoids dividing by a zero window height.
    return static_cast<float>(store.GetWindowWidth()) / static_cast<float>(std::max(1, store.GetWindowHeight()));
}

void GetMousePosition(const OIS::MouseEvent& e, float& x, float& y) { MouseEventPosition(e, x, y); }

// Converts child positions from aspect b to the window's aspect e, shrinking along one axis and
// centring. From 4:3 to 16:9, b / e is 0.75 and the offset 0.125, so a child spanning 0 to 1
// becomes 0.125 to 0.875. A narrower window does the same vertically. The return value is the b
// for the next call.
float FitOverlayToScreen(IMenuOverlay& overlay, float b)
{
    const float e = GetWindowAspect();
    if (b == e)
        return e;
    for (IMenuElement* container : overlay.GetContainers())
        for (IMenuElement* child : container->GetChildren())
        {
            if (b < e)
            {
                child->SetLeft(child->GetLeft() * b / e + (e - b) / (2 * e));
                child->SetWidth(child->GetWidth() * b / e);
            }
            else
            {
                child->SetTop(child->GetTop() * e / b + (1 - e / b) / 2);
                child->SetHeight(child->GetHeight() * e / b);
            }
        }
    return e;
}

void RestoreOverlayLayout(IMenuOverlay& overlay)
{
    const float e = GetWindowAspect();
    const float c = kAuthoredAspect;
    if (e == c)
        return;
    for (IMenuElement* container : overlay.GetContainers())
        for (IMenuElement* child : container->GetChildren())
        {
            if (e > c)
            {
                // Inverse of the fit: take off the centring offset, then scale back up. The 0.75
                // equals 1 / c only for a 4:3 kAuthoredAspect, so the two must change together. At
                // 16:9, left 0.125 returns to 0 and width 0.75 to 1.
                child->SetLeft((child->GetLeft() - (e - c) / (2 * e)) * e * 0.75f);
                child->SetWidth(child->GetWidth() * e * 0.75f);
            }
            else
            {
                child->SetTop((child->GetTop() - (1 - e / c) / 2) * c / e);
                child->SetHeight(child->GetHeight() * c / e);
            }
        }
}
