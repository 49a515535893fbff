/*
 * Checks when the menu state machine builds, enters, exits and deletes screens, using a probe
 * screen that counts those events in static counters. SetNextState builds a screen at once and
 * leaves it pending; the fixture's Frame then makes it current, and Open is used where a test
 * needs a screen already entered. One test drives the global state instead, which turns released
 * joypad actions into menu keys for the current screen. A short check of the screen names used in
 * the log closes the set.
 */
#include "menu_fixture.h"

#include "GameEngine/Menu/MenuScreens.h"

namespace
{
// A screen that counts its lives and its entries.
struct Probe : CMenuScreen
{
    // The counters are static because they must outlive the screens they count. built only grows
    // while alive falls on deletion, so built tells a reused screen from a rebuilt one.
    static int alive, built, enters, exits;
    Probe(CMenuStateMachine* m, int id) : CMenuScreen(m, id)
    {
        ++alive;
        ++built;
    }
    ~Probe() override { --alive; }
    void Enter(Vorlanx* o) override
    {
        CMenuScreen::Enter(o);
        ++enters;
    }
    void Exit(Vorlanx* o) override
    {
        CMenuScreen::Exit(o);
        ++exits;
    }
};
int Probe::alive = 0, Probe::built = 0, Probe::enters = 0, Probe::exits = 0;

class StateMachineTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        Probe::alive = Probe::built = Probe::enters = Probe::exits = 0;
        // Ids 20 to 22 have builders just for the length of a test. The raw pointer passes to the
        // machine, which has to delete it for alive to return to 0.
        for (int id : {20, 21, 22})
            RegisterMenuScreenBuilder(id, [](CMenuStateMachine* m, int, int id) { return new Probe(m, id); });
    }
    void TearDown() override
    {
        for (int id : {20, 21, 22})
            UnregisterMenuScreenBuilder(id);
        MenuTest::TearDown();
        // Read after the base teardown, because until then the machine can still hold a current
        // and a previous screen.
        EXPECT_EQ(Probe::alive, 0);
    }
};
} // namespace

TEST_F(StateMachineTest, ARequestIsBuiltAtOnceAndEnteredAtTheNextFrame)
{
    machine->SetNextState(20);
    EXPECT_EQ(Probe::built, 1);
    EXPECT_EQ(Probe::enters, 0);
    EXPECT_EQ(Current(), nullptr);
    Frame();
    EXPECT_EQ(CurrentId(), 20);
    EXPECT_EQ(Probe::enters, 1);
    EXPECT_EQ(PendingId(), -1);
}

TEST_F(StateMachineTest, TwoRequestsInOneFrameEnterOnlyTheSecond)
{
    Open(20);
    logs.clear();
    machine->SetNextState(21);
    machine->SetNextState(22);
    EXPECT_EQ(Probe::alive, 2); // the replaced request is gone at once
    // The two requests leave one goto line and four lines of complaint. The name reads NONE
    // because the probe ids have no entry in the name table.
    ASSERT_EQ(logs.size(), 5u);
    EXPECT_EQ(logs[0], "MENU: goto: NONE");
    EXPECT_EQ(logs[1], "[CMenuStateMachine::SetNextState] Next state can not be set multiple times in one frame.");
    EXPECT_EQ(logs[2], "> Current: NONE");
    EXPECT_EQ(logs[3], "> CurrNext: NONE");
    EXPECT_EQ(logs[4], "> Next: NONE");
    Frame();
    EXPECT_EQ(CurrentId(), 22);
    EXPECT_EQ(Probe::enters, 2);
}

TEST_F(StateMachineTest, ARepeatedRequestIsIgnoredAndTheCurrentIdReentersInPlace)
{
    Open(20);
    machine->SetNextState(21);
    machine->SetNextState(21);
    EXPECT_EQ(Probe::built, 2);
    EXPECT_EQ(PendingId(), 21);

    // Naming the current screen drops the pending one and re-enters.
    CMenuScreen* before = Current();
    machine->SetNextState(20);
    EXPECT_EQ(PendingId(), -1);
    EXPECT_EQ(Current(), before);
    // Screen 20 exits and enters again without a rebuild: enters counts its first entry and this
    // one, built counts 20 and the dropped 21.
    EXPECT_EQ(Probe::exits, 1);
    EXPECT_EQ(Probe::enters, 2);
    EXPECT_EQ(Probe::built, 2);
}

TEST_F(StateMachineTest, AnUnknownIdBuildsNothing)
{
    Open(20);
    logs.clear();
    machine->SetNextState(42);
    EXPECT_EQ(logs, std::vector<std::string>{"MENU: goto: NONE"});
    EXPECT_EQ(PendingId(), -1);
    Frame();
    EXPECT_EQ(CurrentId(), 20);
}

TEST_F(StateMachineTest, TheScreenLeftStaysAliveUntilTheNextChange)
{
    Open(20);
    Open(21);
    EXPECT_EQ(Probe::alive, 2);
    Open(22);
    // Screens 21 and 22 remain; the change to 22 deleted 20.
    EXPECT_EQ(Probe::alive, 2);
    EXPECT_EQ(machine->GetPreviousState()->GetStateId(), 21);
}

TEST_F(StateMachineTest, LeavingTheMenuModeExitsTheScreenAndLeavesNoCurrentOne)
{
    Open(20);
    machine->ExitCurrentScreen();
    EXPECT_EQ(Current(), nullptr);
    EXPECT_EQ(Probe::exits, 1);
    Open(21);
    EXPECT_EQ(CurrentId(), 21);
    Open(22);
    EXPECT_EQ(Probe::alive, 2);
}

TEST_F(StateMachineTest, GlobalStateStartsWithTheSplashAndTurnsReleasedJoypadActionsIntoKeys)
{
    CMenuStateGlobal global(machine.get());
    global.Enter(nullptr);
    EXPECT_EQ(PendingId(), EMenuScreen_SplashTalvor);
    Frame();
    global.Enter(nullptr);
    EXPECT_EQ(PendingId(), -1) << "a current screen is kept";

    saveFile = true;
    Open(EMenuScreen_MainMenu);
    ASSERT_EQ(CurrentItem(), "Menu/MainMenu_ContinueStory");
    // Each row releases one action and names the item expected afterwards, starting from where the
    // row before left the cursor. With navigation off, or while a binding is being captured, the
    // cursor must stay put.
    struct Case
    {
        int action;
        bool navigation, capturing;
        std::string item;
    } cases[] = {{JOYPAD_BACKWARD, true, false, "Menu/MainMenu_StoryMode"},
                 {JOYPAD_BACKWARD, false, false, "Menu/MainMenu_StoryMode"},
                 {JOYPAD_BACKWARD, true, true, "Menu/MainMenu_StoryMode"},
                 {JOYPAD_BACKWARD, true, false, "Menu/MainMenu_Options"},
                 {JOYPAD_FORWARD, true, false, "Menu/MainMenu_StoryMode"}};
    for (const Case& c : cases)
    {
        bool down[JOYPAD_ACTION_COUNT] = {};
        down[c.action] = true;
        controls->StoreJoyPadActions(down);
        controls->SetMenuNavigation(c.navigation);
        GetJoyPad().SetCapturing(c.capturing);
        global.Execute(nullptr, 0.016f); // no joystick: every action is up now
        EXPECT_EQ(CurrentItem(), c.item);
    }
    GetJoyPad().SetCapturing(false);
    // With a save present, Return on the story entry would open a question and leave no screen
    // pending.
    saveFile = false; // the new story starts without a question
    bool fire[JOYPAD_ACTION_COUNT] = {};
    fire[JOYPAD_FIRE] = true;
    controls->StoreJoyPadActions(fire);
    global.Execute(nullptr, 0.016f);
    EXPECT_EQ(PendingId(), EMenuScreen_Intro) << "fire is Return";
}

TEST(MenuScreenNames, LogNames)
{
    EXPECT_EQ(MenuScreenName(0), "EMenuScreen_MainMenu");
    EXPECT_EQ(MenuScreenName(9), "EMenuScreen_Controls");
    // Ids inside a gap, past it and below zero give NONE instead of reading outside the table.
    EXPECT_EQ(MenuScreenName(10), "NONE");
    EXPECT_EQ(MenuScreenName(16), "EMenuScreen_Loading");
    EXPECT_EQ(MenuScreenName(17), "NONE");
    EXPECT_EQ(MenuScreenName(-1), "NONE");
}
