/*
 * Declares four menu screens of one shape: each overrides CreateItems, Enter, Exit and OnAccept,
 * and answers OnBack with a Goto. The options screen's way back is fixed to the main menu, while
 * the other three go to the m_backId they hold. The gamepad screen alone also overrides the
 * per-frame Execute and three mouse handlers.
 */
#pragma once
// Options (volumes and camera), controls, the keyboard reference and the
// gamepad bindings.
#include "GameEngine/Menu/MenuScreen.h"

class CMenuScreen_Options : public CMenuScreen, public CFittedAspect<CMenuScreen_Options>
{
public:
    explicit CMenuScreen_Options(CMenuStateMachine* machine);
    void CreateItems() override;
    void Enter(Vorlanx* owner) override;
    void Exit(Vorlanx* owner) override;
    void OnAccept() override;
    void OnBack() override { Goto(EMenuScreen_MainMenu); }
};

class CMenuScreen_Controls : public CMenuScreen, public CFittedAspect<CMenuScreen_Controls>
{
public:
    // The screen id is a parameter here, unlike in the other three constructors, so this one class
    // can serve under more than one id, each with its own way back.
    CMenuScreen_Controls(CMenuStateMachine* machine, int id, int backId);
    void CreateItems() override;
    void Enter(Vorlanx* owner) override;
    void Exit(Vorlanx* owner) override;
    void OnAccept() override;
    void OnBack() override { Goto(m_backId); }
};

class CMenuScreen_ConfigureKeyboard : public CMenuScreen, public CFittedAspect<CMenuScreen_ConfigureKeyboard>
{
public:
    CMenuScreen_ConfigureKeyboard(CMenuStateMachine* machine, int backId);
    void CreateItems() override;
    void Enter(Vorlanx* owner) override;
    void Exit(Vorlanx* owner) override;
    void OnAccept() override;
    void OnBack() override { Goto(m_backId); }
};

class CMenuScreen_ConfigureGamepad : public CMenuScreen, public CFittedAspect<CMenuScreen_ConfigureGamepad>
{
public:
    CMenuScreen_ConfigureGamepad(CMenuStateMachine* machine, int backId);
    void CreateItems() override;
    void Enter(Vorlanx* owner) override;
    void Execute(Vorlanx* owner, float dt) override;
    void Exit(Vorlanx* owner) override;
    void OnAccept() override;
    void OnBack() override { Goto(m_backId); }
    bool MouseMoved(const OIS::MouseEvent& e) override;
    bool MousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID button) override;
    bool MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button) override;

private:
    void RefreshBindings();
};
