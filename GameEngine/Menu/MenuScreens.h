/*
 * Each page takes its item list, selection and input handling from CMenuScreen and overrides only
 * the steps where it differs. The state machine creates a page when it is requested and then
 * drives it through Enter, Execute and Exit, while OnAccept and OnBack answer the user. Each class
 * also passes itself to CFittedAspect, which gives it a static aspect of its own; a shared one
 * would mix up the fits of different overlays.
 */
#pragma once
// The screens around a mission: main menu, briefing, loading, pause, pause
// briefing, credits and the high scores.
#include "GameEngine/Menu/MenuScreen.h"

class CMenuScreen_MainMenu : public CMenuScreen, public CFittedAspect<CMenuScreen_MainMenu>
{
public:
    explicit CMenuScreen_MainMenu(CMenuStateMachine* machine);
    void CreateItems() override;
    void Enter(Vorlanx* owner) override;
    void Execute(Vorlanx* owner, float dt) override;
    void Exit(Vorlanx* owner) override;
    void OnAccept() override;

private:
    void FollowSaveFile();
    VX::Menu::IMenuElement& ItemHighlight(const std::string& itemName);

    // Prefix of the overlay's element names; items, container and highlights are all found through
    // it.
    std::string m_overlayName = "Menu/MainMenu";
};

// OnBack stays the empty one of the base class, so the page is left through its two entries.
class CMenuScreen_BriefingScreen : public CMenuScreen, public CFittedAspect<CMenuScreen_BriefingScreen>
{
public:
    explicit CMenuScreen_BriefingScreen(CMenuStateMachine* machine);
    void CreateItems() override;
    void Enter(Vorlanx* owner) override;
    void Exit(Vorlanx* owner) override;
    void OnAccept() override;
};

class CMenuScreen_Loading : public CMenuScreen, public CFittedAspect<CMenuScreen_Loading>
{
public:
    explicit CMenuScreen_Loading(CMenuStateMachine* machine);
    void Enter(Vorlanx* owner) override;
    void Execute(Vorlanx* owner, float dt) override;
    void Exit(Vorlanx* owner) override;
    // Takes every key and does nothing with it, so typing cannot interrupt the countdown.
    bool KeyPressed(const OIS::KeyEvent&) override { return true; }
    // Menu frames left before the mission starts; outlives the screens.
    static int& FrameCounter();
};

class CMenuScreen_Pause : public CMenuScreen, public CFittedAspect<CMenuScreen_Pause>
{
public:
    explicit CMenuScreen_Pause(CMenuStateMachine* machine);
    void CreateItems() override;
    void Enter(Vorlanx* owner) override;
    void Exit(Vorlanx* owner) override;
    void OnAccept() override;
    void OnBack() override;
};

class CMenuScreen_PauseBriefing : public CMenuScreen, public CFittedAspect<CMenuScreen_PauseBriefing>
{
public:
    explicit CMenuScreen_PauseBriefing(CMenuStateMachine* machine);
    void CreateItems() override;
    void Enter(Vorlanx* owner) override;
    void Exit(Vorlanx* owner) override;
    void OnAccept() override;
};

class CMenuScreen_Credits : public CMenuScreen, public CFittedAspect<CMenuScreen_Credits>
{
public:
    explicit CMenuScreen_Credits(CMenuStateMachine* machine);
    void CreateItems() override;
    void Enter(Vorlanx* owner) override;
    void Execute(Vorlanx* owner, float dt) override;
    void Exit(Vorlanx* owner) override;
    void OnAccept() override;
    void OnBack() override;
    float GetScrollOffset() const { return m_offset; }

private:
    // Vertical texture offset of the text; it only grows during a visit, and Enter sets it back.
    float m_offset = 0.625f;
};

class CMenuScreen_HighScores : public CMenuScreen, public CFittedAspect<CMenuScreen_HighScores>
{
public:
    explicit CMenuScreen_HighScores(CMenuStateMachine* machine);
    void CreateItems() override;
    void Enter(Vorlanx* owner) override;
    void Exit(Vorlanx* owner) override;
    void OnAccept() override;
    void OnBack() override;
};
