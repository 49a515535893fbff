#pragma once
// The menu screens' state machine: a request builds the next screen at once
// and the next Update enters it, so at most one screen change happens per
// frame and only inside the menu frame. The global state turns released
// joypad actions into menu keys.
#include "GameEngine/Entities/StateMachine.h"
#include "GameEngine/Menu/MenuScreen.h"

#include <functional>
#include <vector>

namespace OIS
{
class MouseState;
}

class CMenuStateMachine : public CStateMachine<Vorlanx>
{
public:
    explicit CMenuStateMachine(Vorlanx* owner);
    ~CMenuStateMachine() override;

    void SetNextState(int id);
    void Update(float dt);

    CMenuScreen* GetCurrentScreen() const;
    CMenuScreen* GetPendingScreen() const { return m_pending; }
    // The menu mode's shutdown: the current screen is exited and goes away,
    // leaving no current screen.
    void ExitCurrentScreen();

    void SetMouseState(const OIS::MouseState* state) { m_mouseState = state; }
    const OIS::MouseState* GetMouseState() const { return m_mouseState; }

private:
    CMenuScreen* m_pending = nullptr;
    const OIS::MouseState* m_mouseState = nullptr;
};

class CMenuStateGlobal : public IBaseState<Vorlanx>
{
public:
    explicit CMenuStateGlobal(CMenuStateMachine* machine) : m_machine(machine) {}
    void Enter(Vorlanx* owner) override;
    void Execute(Vorlanx* owner, float dt) override;
    void Exit(Vorlanx*) override {}

private:
    CMenuStateMachine* m_machine;
};

// Builds the screen of a requested id, or null for an unknown id.
CMenuScreen* CreateMenuScreen(CMenuStateMachine* machine, int currentId, int requestedId);

// Screens built outside the menus (the shop and the statistics screens)
// register their builder under their id; a registered builder also takes
// the place of a built-in screen (tests).
using MenuScreenBuilder = std::function<CMenuScreen*(CMenuStateMachine*, int currentId, int requestedId)>;
void RegisterMenuScreenBuilder(int id, MenuScreenBuilder builder);
void UnregisterMenuScreenBuilder(int id);

// The machine of the menu mode (null without one) and its current screen.
CMenuStateMachine* GetMenuStateMachine();
CMenuScreen* GetCurrentMenuScreen();
