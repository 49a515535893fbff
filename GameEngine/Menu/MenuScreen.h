#pragma once
// A menu page: one overlay, an ordered list of items (the navigation order),
// the current item that Return acts on. Screens are the states of the menu
// state machine; keys and mouse events reach the current one.
#include "GameEngine/Entities/StateMachine.h"
#include "GameEngine/Menu/MenuItem.h"

#include <memory>
#include <string>
#include <vector>

class Vorlanx;
class CMenuStateMachine;

namespace VX
{
namespace Menu
{
class IMenuOverlay;
}
} // namespace VX

enum EMenuScreen
{
    EMenuScreen_MainMenu = 0,
    EMenuScreen_Intro = 1,
    EMenuScreen_BriefingScreen = 2,
    EMenuScreen_Shop = 3,
    EMenuScreen_MissionFailedStats = 4,
    EMenuScreen_MissionCompletedStats = 5,
    EMenuScreen_Outro = 6,
    EMenuScreen_Credits = 7,
    EMenuScreen_Options = 8,
    EMenuScreen_Controls = 9,
    EMenuScreen_ControlsFromPause = 10,
    EMenuScreen_ConfigureGamepad = 11,
    EMenuScreen_ConfigureKeyboard = 12,
    EMenuScreen_HighScores = 13,
    EMenuScreen_Pause = 14,
    EMenuScreen_PauseBriefing = 15,
    EMenuScreen_Loading = 16,
    EMenuScreen_SplashTalvor = 17
};

// The log name of a screen id; "NONE" for ids without one.
std::string MenuScreenName(int id);

class IMenuScreen : public IBaseState<Vorlanx>
{
public:
    using IBaseState<Vorlanx>::IBaseState;
    virtual void OnAccept() = 0;
    virtual int GetId() const = 0;
    virtual bool KeyPressed(const OIS::KeyEvent& e) = 0;
    virtual bool MouseMoved(const OIS::MouseEvent& e) = 0;
    virtual bool MousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID button) = 0;
    virtual bool MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button) = 0;
    virtual void AddItem(std::shared_ptr<IMenuItem> item) = 0;
    virtual void CreateItems() = 0;
    virtual void SelectFirstItem() = 0;
    virtual void OnBack() = 0;
};

class CMenuScreen : public IMenuScreen
{
public:
    CMenuScreen(CMenuStateMachine* machine, int id, int backId = EMenuScreen_MainMenu);
    ~CMenuScreen() override;

    void Enter(Vorlanx* owner) override;
    void Execute(Vorlanx* owner, float dt) override {}
    void Exit(Vorlanx* owner) override;
    void OnAccept() override;
    int GetId() const override { return m_stateId; }
    bool KeyPressed(const OIS::KeyEvent& e) override;
    bool MouseMoved(const OIS::MouseEvent& e) override;
    bool MousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID button) override;
    bool MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button) override;
    void AddItem(std::shared_ptr<IMenuItem> item) override;
    void CreateItems() override { SelectFirstItem(); }
    void SelectFirstItem() override;
    void OnBack() override {}

    IMenuItem* FindItem(const std::string& name) const;
    IMenuItem* FindFirstItem() const;
    IMenuItem* FindNextItem(IMenuItem* item) const;
    IMenuItem* FindPreviousItem(IMenuItem* item) const;
    void SelectNextItem();
    void SelectPreviousItem();
    void SetCurrentItem(IMenuItem* item, float x, float y);

    IMenuItem* GetCurrentItem() const { return m_current; }
    IMenuItem* GetHoveredItem() const { return m_hovered; }
    IMenuItem* GetPressedItem() const { return m_pressed; }
    const std::vector<std::shared_ptr<IMenuItem>>& GetItems() const { return m_items; }
    int GetBackId() const { return m_backId; }
    bool ItemsCreated() const { return m_itemsCreated; }
    CMenuStateMachine* GetMachine() const { return m_machine; }

protected:
    // Requests the next screen from the machine.
    void Goto(int id);
    // Fits the overlay to the window (remembering the aspect in the class's
    // value) and shows it.
    void FitAndShow(const std::string& overlay, float& classAspect);
    void HideOverlay(const std::string& overlay);
    bool IsCurrent(const std::string& itemName) const { return m_current && m_current->GetName() == itemName; }

    int m_backId;
    CMenuStateMachine* m_machine;
    std::vector<std::shared_ptr<IMenuItem>> m_items;
    IMenuItem* m_current = nullptr;
    IMenuItem* m_hovered = nullptr;
    IMenuItem* m_pressed = nullptr;
    bool m_itemsCreated = false;
    int m_nextItemKey = OIS::KC_DOWN;
};

// The aspect every screen class's overlay starts out authored for.
constexpr float kAuthoredAspect = 4.0f / 3.0f;

// The aspect a screen class's overlay was last fitted to. It belongs to the
// class, not to one screen object: the overlay outlives the screens made on
// it, and a refit starts from where the last one left it.
template <class Screen>
class CFittedAspect
{
public:
    static float& FittedAspect()
    {
        static float aspect = kAuthoredAspect;
        return aspect;
    }
};

float GetWindowAspect();
// Relative cursor position of a mouse event (0..1 of the window).
void GetMousePosition(const OIS::MouseEvent& e, float& x, float& y);
// Fits a 4:3 overlay to the window's aspect from the one it was last fitted
// to; returns the window's aspect for the caller to keep.
float FitOverlayToScreen(VX::Menu::IMenuOverlay& overlay, float fittedAspect);
// Undoes a fit from 4:3 to the window's aspect.
void RestoreOverlayLayout(VX::Menu::IMenuOverlay& overlay);
