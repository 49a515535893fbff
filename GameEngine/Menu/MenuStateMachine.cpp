/*
 * Creates menu screens by id and switches between them with at most one change pending.
 * SetNextState builds the requested screen at once but leaves the current one in place, so a
 * screen can ask for its successor from inside its own methods; the next Update makes the switch.
 * The global state requests the first screen and turns joypad actions into key presses for the
 * current one. The machine owns the pending screen until Update hands it over as a state.
 */
#include "GameEngine/Menu/MenuStateMachine.h"

#include "GameEngine/ControlsState.h"
#include "GameEngine/Menu/MenuScreens.h"
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/Menu/MissionStatsScreens.h"
#include "GameEngine/Menu/ShopScreen.h"
#include "GameEngine/Menu/OptionsScreens.h"
#include "GameEngine/Menu/VideoScreens.h"
#include "GameEngine/VXJoyPad.h"

#include <map>

namespace
{
// The machine constructed last; its destructor clears the pointer only if it still refers to that
// machine.
CMenuStateMachine* gMenuStateMachine = nullptr;

// Local static, so builders can be registered during static initialisation, whatever the order of
// the source files.
std::map<int, MenuScreenBuilder>& Builders()
{
    static std::map<int, MenuScreenBuilder> builders;
    return builders;
}
} // namespace

CMenuStateMachine* GetMenuStateMachine() { return gMenuStateMachine; }

// Null both without a machine and while the machine has no current screen.
CMenuScreen* GetCurrentMenuScreen() { return gMenuStateMachine ? gMenuStateMachine->GetCurrentScreen() : nullptr; }

// A second registration for the same id replaces the first.
void RegisterMenuScreenBuilder(int id, MenuScreenBuilder builder) { Builders()[id] = std::move(builder); }
void UnregisterMenuScreenBuilder(int id) { Builders().erase(id); }

// A registered builder takes precedence over the built-in screen of the same id. The caller owns
// the result, and an unknown id gives null.
CMenuScreen* CreateMenuScreen(CMenuStateMachine* machine, int currentId, int requestedId)
{
    auto registered = Builders().find(requestedId);
    if (registered != Builders().end())
        return registered->second(machine, currentId, requestedId);
    // Only the two configure screens use this, as they can be opened from either controls page:
    // from id 10 they lead back to 10. With no current screen (-1) it falls back to the main menu.
    const int back = currentId < 0 ? EMenuScreen_MainMenu : currentId;
    switch (requestedId)
    {
    case EMenuScreen_MainMenu:
        return new CMenuScreen_MainMenu(machine);
    case EMenuScreen_Intro:
        return new CMenuScreen_Intro(machine);
    case EMenuScreen_BriefingScreen:
        return new CMenuScreen_BriefingScreen(machine);
    case EMenuScreen_Outro:
        return new CMenuScreen_Outro(machine);
    case EMenuScreen_Credits:
        return new CMenuScreen_Credits(machine);
    case EMenuScreen_Options:
        return new CMenuScreen_Options(machine);
    case EMenuScreen_Controls:
        // One class serves two ids; they differ in where back leads, the options here and the
        // pause page below.
        return new CMenuScreen_Controls(machine, EMenuScreen_Controls, EMenuScreen_Options);
    case EMenuScreen_ControlsFromPause:
        return new CMenuScreen_Controls(machine, EMenuScreen_ControlsFromPause, EMenuScreen_Pause);
    case EMenuScreen_ConfigureGamepad:
        return new CMenuScreen_ConfigureGamepad(machine, back);
    case EMenuScreen_ConfigureKeyboard:
        return new CMenuScreen_ConfigureKeyboard(machine, back);
    case EMenuScreen_HighScores:
        return new CMenuScreen_HighScores(machine);
    case EMenuScreen_Pause:
        return new CMenuScreen_Pause(machine);
    case EMenuScreen_PauseBriefing:
        return new CMenuScreen_PauseBriefing(machine);
    case EMenuScreen_Loading:
        return new CMenuScreen_Loading(machine);
    case EMenuScreen_SplashTalvor:
        return new CMenuScreen_SplashTalvor(machine);
    case EMenuScreen_MissionFailedStats:
        return new CMenuScreen_MissionFailedStats(machine);
    case EMenuScreen_MissionCompletedStats:
        return new CMenuScreen_MissionCompletedStats(machine);
    case EMenuScreen_Shop:
        return new CMenuScreen_Shop(machine);
    default:
        return nullptr;
    }
}

CMenuStateMachine::CMenuStateMachine(Vorlanx* owner) : CStateMachine<Vorlanx>(owner)
{
    gMenuStateMachine = this;
}

CMenuStateMachine::~CMenuStateMachine()
{
    // A screen still waiting belongs to this class. The comparison keeps it from being deleted
    // twice, since the base deletes the current and the previous state.
    if (m_pending && m_pending != GetCurrentState() && m_pending != GetPreviousState())
        delete m_pending;
    m_pending = nullptr;
    if (gMenuStateMachine == this)
        gMenuStateMachine = nullptr;
    // The base deletes the previous, the current and the global state.
}

// The cast is unchecked, so every state set as current in this machine must be a CMenuScreen.
CMenuScreen* CMenuStateMachine::GetCurrentScreen() const { return static_cast<CMenuScreen*>(GetCurrentState()); }

void CMenuStateMachine::SetNextState(int id)
{
    using VX::Menu::MenuLog;
    if (m_pending)
    {
        MenuLog("[CMenuStateMachine::SetNextState] Next state can not be set multiple times in one frame.");
        if (CMenuScreen* current = GetCurrentScreen())
            MenuLog("> Current: " + MenuScreenName(current->GetId()));
        MenuLog("> CurrNext: " + MenuScreenName(m_pending->GetId()));
        MenuLog("> Next: " + MenuScreenName(id));
        // The last request of a frame wins. Asking again for the pending id keeps that screen;
        // with Options pending, a request for Credits deletes it and builds Credits instead.
        if (m_pending->GetId() == id)
            return;
        delete m_pending;
        m_pending = nullptr;
    }
    else
        MenuLog("MENU: goto: " + MenuScreenName(id));

    CMenuScreen* current = GetCurrentScreen();
    // Asking for the current id restarts the same object at once instead of building a new one. A
    // different pending screen was already dropped above, so this also cancels that change.
    if (current && current->GetId() == id)
    {
        current->Exit(GetOwner());
        current->Enter(GetOwner());
        return;
    }
    m_pending = CreateMenuScreen(this, current ? current->GetId() : -1, id);
}

void CMenuStateMachine::Update(float dt)
{
    if (m_pending)
    {
        CMenuScreen* next = m_pending;
        // Cleared before the switch: the new screen's Enter may call SetNextState, which would
        // otherwise take this screen for a pending one and delete it.
        m_pending = nullptr;
        // There is no current screen at the start or after ExitCurrentScreen, so the new one is
        // then set directly.
        if (GetCurrentState())
            ChangeState(next);
        else
            SetCurrentState(next);
    }
    CStateMachine<Vorlanx>::Update(dt);
}

void CMenuStateMachine::ExitCurrentScreen()
{
    IBaseState<Vorlanx>* current = GetCurrentState();
    if (!current)
        return;
    // Parked as the previous screen, it is exited now and deleted at a later
    // change: this runs from inside the screen's own operations (the loading
    // screen's frame, the pause screen's accept) when the game mode starts.
    SetPreviousState(current);
    // From here on GetCurrentScreen returns null, and joypad actions are dropped until another
    // screen is set.
    SetCurrentState(nullptr);
}

// ---------------------------------------------------------------- global state

void CMenuStateGlobal::Enter(Vorlanx*)
{
    // Only requests the splash; it becomes current in a later Update. A screen that is already
    // current is left alone.
    if (!m_machine->GetCurrentState())
        m_machine->SetNextState(EMenuScreen_SplashTalvor);
}

void CMenuStateGlobal::Execute(Vorlanx*, float)
{
    ControlsState* controls = GetControlsState();
    if (!controls || !controls->GetMenuNavigation())
        return;
    controls->UpdateJoyPad();
    // While the joypad is capturing input, its actions must not also move the selection. The
    // joypad state is updated before this test, so it keeps being read meanwhile.
    if (GetJoyPad().IsCapturing())
        return;
    // The position in this table is the joypad action number: action 0 acts as Escape, action 5 as
    // Return. Reordering it changes what the buttons do.
    static const OIS::KeyCode kKeys[] = {OIS::KC_ESCAPE, OIS::KC_UP,    OIS::KC_DOWN,
                                         OIS::KC_LEFT,   OIS::KC_RIGHT, OIS::KC_RETURN};
    for (int action = 0; action < 6; ++action)
    {
        // Acts on release, so holding a button down does not repeat the key.
        if (!controls->WasJoyPadActionReleased(action))
            continue;
        // Look the screen up for every key: a key may have changed it.
        CMenuScreen* screen = m_machine->GetCurrentScreen();
        if (!screen)
            continue;
        // Return carries character code 13 (carriage return), as a typed key would; the others
        // carry none.
        screen->KeyPressed(OIS::KeyEvent(nullptr, kKeys[action], kKeys[action] == OIS::KC_RETURN ? 13 : 0));
    }
}
