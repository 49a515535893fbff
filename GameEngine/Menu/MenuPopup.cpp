/*
 * Runs a yes/no question as a small modal state. While closed, Return or a mouse release opens it;
 * while open it consumes the events it gets, so the screen underneath does not act on them. Each
 * answer goes through Close first, and a yes then calls OnConfirm, which here accepts on the
 * current screen. The new-game entry goes straight to that accept when there is no save file.
 */
#include "GameEngine/Menu/MenuPopup.h"

#include "GameEngine/Menu/MenuOverlayStore.h"
#include "GameEngine/Menu/MenuScreen.h"
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/Menu/MenuStateMachine.h"

using VX::Menu::GetOverlayStore;
using VX::Menu::IMenuElement;

namespace
{
const char* const kFilter = "Menu/FSFilterBlack";

void AcceptOnCurrentScreen()
{
    if (CMenuScreen* screen = GetCurrentMenuScreen())
        screen->OnAccept();
}
} // namespace

// The elements are looked up once and kept, so the store must be installed and the overlay's
// elements defined before construction.
CMenuPopup::CMenuPopup(const std::string& popupName) : m_popupName(popupName)
{
    auto& store = GetOverlayStore();
    m_answer[0] = &store.GetElement(popupName + "/Yes");
    m_answer[1] = &store.GetElement(popupName + "/No");
    m_answerHighlight[0] = &store.GetElement(popupName + "/Yes_highlight");
    m_answerHighlight[1] = &store.GetElement(popupName + "/No_highlight");
    SetChoice(0);
}

void CMenuPopup::SetChoice(int choice)
{
    // Any value other than 0 counts as No, which keeps the index within the two-element arrays.
    m_choice = choice == 0 ? 0 : 1;
    const int other = 1 - m_choice;
    m_answer[m_choice]->SetColourTop(MenuColours::White);
    m_answer[m_choice]->SetColourBottom(MenuColours::White);
    m_answerHighlight[m_choice]->Show();
    m_answer[other]->SetColourTop(MenuColours::Unchosen);
    m_answer[other]->SetColourBottom(MenuColours::Unchosen);
    m_answerHighlight[other]->Hide();
}

void CMenuPopup::Open()
{
    auto& store = GetOverlayStore();
    store.GetOverlay(m_popupName).Show();
    store.GetOverlay(kFilter).Show();
    m_open = true;
    IMenuElement& container = store.GetElement(m_popupName + "_container");
    // Stacks the layers so that captions draw over their highlights: with a parent z-order of 100,
    // highlights go to 110 and answers to 120. Both answers take their level from the parent of
    // Yes.
    store.GetElement(m_popupName + "_bg").SetZOrder(container.GetZOrder() - 1);
    for (IMenuElement* h : m_answerHighlight)
        h->SetZOrder(h->GetParentZOrder() + 10);
    const int answerZ = m_answer[0]->GetParentZOrder() + 20;
    m_answer[0]->SetZOrder(answerZ);
    m_answer[1]->SetZOrder(answerZ);
    // The last answer chosen stays chosen.
    SetChoice(m_choice);
}

void CMenuPopup::Close()
{
    auto& store = GetOverlayStore();
    store.GetOverlay(m_popupName).Hide();
    store.GetOverlay(kFilter).Hide();
    m_open = false;
}

void CMenuPopup::OnConfirm() { AcceptOnCurrentScreen(); }

bool CMenuPopup::KeyPressed(const OIS::KeyEvent& e)
{
    if (!m_open)
    {
        // Other keys return false while closed, so the screen can still navigate away from this
        // entry.
        if (e.key != OIS::KC_RETURN)
            return false;
        Open();
        return true;
    }
    switch (e.key)
    {
    case OIS::KC_RETURN:
        // Closes before confirming, so the popup is hidden and IsOpen is false by the time the
        // screen accepts.
        Close();
        if (m_choice == 0)
            OnConfirm();
        break;
    case OIS::KC_ESCAPE:
        Close();
        break;
    case OIS::KC_LEFT:
        SetChoice(0);
        break;
    case OIS::KC_RIGHT:
        SetChoice(1);
        break;
    default:
        break;
    }
    return true;
}

bool CMenuPopup::AnswerContains(int answer, float x, float y) const
{
    const IMenuElement* e = m_answerHighlight[answer] ? m_answerHighlight[answer] : m_answer[answer];
    // The comparisons are strict: a cursor exactly on an edge is outside.
    return e->GetLeft() < x && x < e->GetLeft() + e->GetWidth() && e->GetTop() < y &&
           y < e->GetTop() + e->GetHeight();
}

bool CMenuPopup::MouseMoved(const OIS::MouseEvent& e)
{
    if (!m_open)
        return false;
    float x, y;
    MouseEventPosition(e, x, y);
    // A cursor over neither answer leaves the choice as it was.
    for (int answer = 0; answer < 2; ++answer)
        if (AnswerContains(answer, x, y))
        {
            SetChoice(answer);
            break;
        }
    return true;
}

bool CMenuPopup::MousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) { return true; }

bool CMenuPopup::MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID)
{
    if (!m_open)
    {
        Open();
        return true;
    }
    float x, y;
    MouseEventPosition(e, x, y);
    // The cursor position decides here, not m_choice; a release beside both answers leaves the
    // question open.
    if (AnswerContains(0, x, y))
    {
        Close();
        OnConfirm();
    }
    else if (AnswerContains(1, x, y))
        Close();
    return true;
}

CMenuItem_Query::CMenuItem_Query(const std::string& name, const std::string& popupName)
    : CMenuItem_TextArea(name, true), CMenuPopup(popupName)
{
}

bool CMenuItem_Query_NewGame::KeyPressed(const OIS::KeyEvent& e)
{
    if (e.key == OIS::KC_RETURN && !IsOpen() && !VX::Menu::GetMenuServices().saveFileExists())
    {
        // Returning true also keeps the screen's own Return handling from accepting a second time.
        AcceptOnCurrentScreen();
        return true;
    }
    return CMenuItem_Query::KeyPressed(e);
}

bool CMenuItem_Query_NewGame::MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button)
{
    if (!IsOpen() && !VX::Menu::GetMenuServices().saveFileExists())
    {
        AcceptOnCurrentScreen();
        return true;
    }
    return CMenuItem_Query::MouseReleased(e, button);
}
