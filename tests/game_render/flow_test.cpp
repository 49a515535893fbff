// The mission flow of the running game: pausing, a mission's end, the next
// mission's load, the console and the camera's settings, each reached the
// way a player reaches it.
#include "game_start.h"

#include "GameEngine/ControlsState.h"
#include "GameEngine/Frontend/DevConsole.h"
#include "GameEngine/Menu/MenuScreen.h"
#include "GameEngine/Menu/MenuStateMachine.h"
#include "GameEngine/Mission/ComboSystem.h"
#include "GameEngine/Mission/Mission.h"
#include "GameEngine/Mission/MissionHost.h"
#include "GameEngine/Mission/MissionStates.h"
#include "GameEngine/Save/GameDataSerializer.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/VehicleCamera.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"

#include <OgreOverlayElement.h>
#include <OgreOverlayManager.h>

#include <cmath>

namespace
{
using VX::Test::GameStart;

// Drives the started game with key events and direct calls, then checks the application mode, the
// menu screen's id and the player's state. Time comes from the fixture's manual clock, so the
// tests choose whether a mode switch meets an open or a shut gate: PastGate() runs frames until it
// is open, LateInTheSecond() jumps to where it stays shut for a while. User files have to be
// written before Start(), which reads them. After a switch to the menu the tests run one more
// frame before they read the screen's id.
enum Screen
{
    kFailedStats = 4,
    kCompletedStats = 5,
    kOutro = 6,
    kPause = 14
};

// Gives -1 when no screen is up, so a comparison with one of the ids above fails as an ordinary
// expectation instead of reading through null.
int MenuScreenId()
{
    CMenuScreen* screen = GetCurrentMenuScreen();
    return screen ? screen->GetId() : -1;
}

// Press() and Release() each run a frame after the event, so the game handles one key change
// before the next is sent. Release() has to follow Press() before the same key can count as newly
// pressed.
class MissionFlow : public GameStart
{
protected:
    // To the moment a switch stores the next second: the gate stays shut
    // for the rest of this one.
    void LateInTheSecond() { clock.now = std::floor(clock.now) + 1.6; }
    void Press(const char* key)
    {
        Key(key, true);
        Frame();
    }
    void Release(const char* key)
    {
        Key(key, false);
        Frame();
    }
};

TEST_F(MissionFlow, EscPausesOnItsPressAndTheKeyThatResumesDoesNotPauseAgain)
{
    StartMission();
    // A failed ASSERT inside StartMission() only returns from that helper, so the test has to stop
    // itself before it uses a game that did not start.
    ASSERT_FALSE(HasFatalFailure());
    // Starting the mission was itself a mode switch; the gate has to open again before a pause can
    // take effect in the frame of its press.
    PastGate();
    Press("Escape");
    ASSERT_EQ(game->getApplicationMode(), Vorlanx::MENU) << "the press pauses in its own frame";
    Frame();
    EXPECT_EQ(MenuScreenId(), kPause);
    Release("Escape");
    PastGate();

    // Esc closes the pause menu and is held on for a normal press and more.
    Press("Escape");
    ASSERT_EQ(game->getApplicationMode(), Vorlanx::GAME);
    // Longer than a second, so the gate opens again while the key is still down. A pause that
    // followed the key's state instead of its press would show up here.
    Run(1.5f);
    EXPECT_EQ(game->getApplicationMode(), Vorlanx::GAME) << "the held key paused again";
    Release("Escape");
    Press("Escape");
    EXPECT_EQ(game->getApplicationMode(), Vorlanx::MENU) << "a new press pauses";
}

TEST_F(MissionFlow, APauseTheGateRefusesWaitsForItAndQueuesNoScreen)
{
    StartMission();
    ASSERT_FALSE(HasFatalFailure());
    PastGate();
    game->pauseGame();
    Frame();
    // Sets the clock directly, without frames: from 1003.4 it goes to 1004.6, and the resume that
    // follows shuts the gate until 1005.
    LateInTheSecond();
    game->resumeGame();
    ASSERT_EQ(game->getApplicationMode(), Vorlanx::GAME);
    // Six frames of 1/30 s take 0.2 s, from 1004.6 to 1004.8 in that example, so each of these
    // pauses meets a shut gate.
    for (int i = 0; i < 6; ++i) // Esc held down over refused frames
    {
        game->pauseGame();
        Frame();
    }
    EXPECT_EQ(game->getApplicationMode(), Vorlanx::GAME);
    // Carries the clock from 1004.8 to 1005.3, past the whole second. No further pause is asked
    // for, so the switch can only come from a request that was kept.
    Run(0.5f);
    EXPECT_EQ(game->getApplicationMode(), Vorlanx::MENU) << "the kept pause happens once the gate opens";
    Frame();
    EXPECT_EQ(MenuScreenId(), kPause);
    // The log listener is attached at the end of setup, so this covers all the refused pauses
    // above.
    EXPECT_EQ(log.Count("Next state can not be set multiple times"), 0);
}

TEST_F(MissionFlow, AMissionEndTheGateRefusesStillReachesTheMenu)
{
    StartMission();
    ASSERT_FALSE(HasFatalFailure());
    PastGate();
    GetPlayerInfo().car->TakeDamage(1.0e6f);
    Run(1.0f);
    ASSERT_EQ(MissionHost::GetCurrentMission()->GetFSM()->GetCurrentState()->GetStateId(), MISSION_STATE_FAILED);
    // Paused during the closing delay, back in the second half of a second
    // once the delay is over.
    game->pauseGame();
    Run(6.0f);
    LateInTheSecond();
    game->resumeGame();
    ASSERT_EQ(game->getApplicationMode(), Vorlanx::GAME);
    Frame(); // the failure hands over: the gate refuses the switch
    // The frame above ends at about .63 of the second; half a second more reaches .13 of the next
    // one, where the gate is open.
    Run(0.5f);
    EXPECT_EQ(game->getApplicationMode(), Vorlanx::MENU);
    Frame();
    EXPECT_EQ(MenuScreenId(), kFailedStats);
}

TEST_F(MissionFlow, TheFailurePageSaysWhyTheMissionFailed)
{
    StartMission();
    ASSERT_FALSE(HasFatalFailure());
    GetPlayerInfo().car->TakeDamage(1.0e6f);
    Run(6.0f); // the failure's closing delay, then its hand-over
    ASSERT_EQ(game->getApplicationMode(), Vorlanx::MENU);
    Frame();
    ASSERT_EQ(MenuScreenId(), kFailedStats);
    Ogre::OverlayElement* reason =
        Ogre::OverlayManager::getSingleton().getOverlayElement("Menu/MissionStats_MissionFailed_TextReason");
    EXPECT_EQ(reason->getCaption(), "Your car was wrecked");
    // An element keeps its caption while hidden, so the text alone would not prove that the player
    // sees it.
    EXPECT_TRUE(reason->isVisible());
}

TEST_F(MissionFlow, EachEndOpensItsScreenAndTheNextLoadComesBackToTheGame)
{
    StartMission();
    ASSERT_FALSE(HasFatalFailure());
    // The two completed cases differ only in the mission number: 18 leads to the outro, 2 to the
    // statistics page.
    struct Case
    {
        const char* what;
        bool completed;
        int missionNumber;
        int screen;
    } cases[] = {
        {"failed", false, 1, kFailedStats},
        {"completed", true, 2, kCompletedStats},
        {"the last completed", true, 18, kOutro},
    };
    // The load hold runs no frames, so the clock moves only when it is read. At 0.05 s a reading,
    // 5 s take about 100 readings; with a step of zero the hold would not end.
    WaitStep(0.05);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The previous round's load ended with a switch to the game, so the gate has to open
        // again.
        PastGate();
        GetPlayerInfo().missionNumber = c.missionNumber;
        if (c.completed)
            game->MissionCompleted();
        else
            game->MissionFailed();
        EXPECT_EQ(game->getApplicationMode(), Vorlanx::MENU);
        Frame();
        EXPECT_EQ(MenuScreenId(), c.screen);
        // Makes the load the same in every round, whatever number the case needed for its ending.
        GetPlayerInfo().missionNumber = 2;
        const double before = clock.now;
        game->LoadNextMission();
        EXPECT_GE(clock.now - before, 5.0) << "a later load holds its 5 s";
        EXPECT_EQ(game->getApplicationMode(), Vorlanx::GAME);
        EXPECT_EQ(MissionHost::GetCurrentMission()->GetMissionNumber(), 2);
    }
}

TEST_F(MissionFlow, TheWindowsCloseButtonWorksDuringTheLoadHold)
{
    StartMission();
    ASSERT_FALSE(HasFatalFailure());
    PastGate();
    game->MissionFailed();
    Frame();
    // A 5 s hold would take about 500 readings at this step, which leaves plenty of them to notice
    // the close request. The request is sent before the load starts, so it is already waiting.
    WaitStep(0.01);
    VX::Test::SendCloseRequest(Window());
    const double before = clock.now;
    game->LoadNextMission();
    EXPECT_TRUE(game->isQuitting());
    EXPECT_LT(clock.now - before, 4.0) << "the hold went on after the close";
    EXPECT_EQ(game->getApplicationMode(), Vorlanx::MENU);
    Frame();
    EXPECT_FALSE(m_frameResult) << "the render loop ends";
}

TEST_F(MissionFlow, TheOpenConsoleKeepsTheKeysFromTheCarAndClosesWithTheMission)
{
    StartMission();
    ASSERT_FALSE(HasFatalFailure());
    Press("grave");
    Release("grave");
    DevConsole* console = DevConsole::getSingletonPtr();
    ASSERT_TRUE(console->IsVisible());
    for (const char* key : {"w", "a", "space", "Shift_L"})
        Press(key);
    Run(0.3f);
    for (int action : {KEY_FORWARD, KEY_LEFT, KEY_HANDBRAKE, KEY_FIRE})
        EXPECT_FALSE(gControlsState->IsKeyboardActionDown(action)) << "action " << action;
    for (const char* key : {"w", "a", "space", "Shift_L"})
        Release(key);

    // With the gate open the failure switches to the menu at once, so the console can be checked
    // without another frame.
    PastGate();
    game->MissionFailed();
    EXPECT_FALSE(console->IsVisible()) << "the console stayed over the menu";
}

TEST_F(MissionFlow, AComboOfOneMissionPaysNothingIntoTheNext)
{
    StartMission();
    ASSERT_FALSE(HasFatalFailure());
    GetComboSystem().RegisterKill(0, 4, 100); // a zombie run over
    // Makes sure a combo is still open when the mission ends; without one the zero at the end
    // would prove nothing.
    ASSERT_TRUE(GetComboSystem().IsRunning());
    PastGate();
    game->MissionCompleted();
    WaitStep(0.05);
    game->LoadNextMission();
    // Stops clock readings from adding time, so the second that follows is made of frame time
    // alone.
    WaitStep(0.0);
    Run(1.0f);
    EXPECT_EQ(MissionHost::GetCurrentMission()->GetEarnedCash(), 0.0f);
}

TEST_F(MissionFlow, TheCameraReadsItsSettingsAndSavesAChange)
{
    WriteUserFile("Vorlanx.cfg", "[General]\nAppDataSaveLocation=1\nCamera sensitivity=0.8\nCamera type=1\n");
    Start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(GetVehicleCamera().GetCameraType(), 1);
    EXPECT_FLOAT_EQ(GetVehicleCamera().GetSensitivity(), 0.8f);
    game->getConsole()->Execute("set_camera 2");
    EXPECT_EQ(GetVehicleCamera().GetCameraType(), 2);
    // The newlines on both sides match the whole line, so a value such as 21 would not pass for 2.
    EXPECT_NE(ReadUserFile("Vorlanx.cfg").find("\nCamera type=2\n"), std::string::npos) << ReadUserFile("Vorlanx.cfg");
}

// Cash, car, mission; 21 car levels; 5 weapon levels; 8 statistics; 33
// unlocked items; 2 tips.
std::string SaveWithMachineGunLevel(int level)
{
    // The numbers take 4 bytes each and the flags one: 3, 21, 5 and 8 numbers end at 12, 96, 116
    // and 148, then 33 and 2 flags end at 181 and 183. Numbers are stored low byte first, so
    // setting one byte is enough for a small value. Everything not set below stays 0.
    std::string bytes(183, '\0');
    bytes[8] = 1;           // mission 1
    bytes[96] = char(level); // machine gun
    bytes[148 + 24] = 1;    // the taxi
    return bytes;
}

TEST_F(MissionFlow, AfterARestartTheCarCarriesTheWeaponThePlayerOwns)
{
    // The fixture creates only the user folder itself, and writing a file does not create its
    // parent folder.
    std::filesystem::create_directories(UserFile("Save"));
    WriteUserFile("Vorlanx.cfg", "[General]\nAppDataSaveLocation=1\n");
    WriteUserFile("Save/PlayerInfo.sav", SaveWithMachineGunLevel(1));
    StartMission();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(GetPlayerInfo().arsenal->GetCurrentWeaponType(), 17);
}

TEST_F(MissionFlow, AnUndoneWeaponIsNotMountedAtTheNextMission)
{
    std::filesystem::create_directories(UserFile("Save"));
    WriteUserFile("Vorlanx.cfg", "[General]\nAppDataSaveLocation=1\n");
    WriteUserFile("Save/PlayerInfo.sav", SaveWithMachineGunLevel(1));
    Start();
    ASSERT_FALSE(HasFatalFailure());
    PlayerInfo& player = GetPlayerInfo();
    player.UpgradeWeapon(kUpgradeRockets); // bought in the shop
    // Reads the planted save again, where the machine gun is the only weapon with a level.
    GetGameDataSerializer().Load();         // and undone
    // Lets the gate open after the start's switch to the menu, so the load can switch to the game.
    Run(1.0f);
    game->LoadNextMission();
    EXPECT_EQ(player.arsenal->GetCurrentWeaponType(), 17);
    // Asks for the weapon itself: checking only the current one would miss rockets that are
    // mounted but not selected.
    EXPECT_EQ(player.arsenal->GetWeapon(13), nullptr) << "rockets the player no longer owns";
}
} // namespace
