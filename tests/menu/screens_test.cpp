/*
 * Drives the menu screens through MenuTest and checks where each one leads, what it plays or stops
 * and how it lays out its overlay. A key or a timeout only makes a screen pending, and the next
 * frame enters it, so the tests read PendingId before a Frame and CurrentId after it. Some values
 * belong to a screen class rather than to an object, such as the loading counter and the fitted
 * aspects, and they outlive the machine that a test replaces.
 */
#include "menu_fixture.h"

#include "GameEngine/Menu/MenuScreens.h"
#include "GameEngine/Menu/VideoScreens.h"

using ScreensTest = MenuTest;

TEST_F(ScreensTest, SplashFadesToTheMainMenuOrIsCutShortByAKey)
{
    // A key shortens the splash without ending it at once. Pressed at 0.1 s it still runs to about
    // 3.5 s, and pressed at 3 s to about 5.1 s, against 6 s when left alone.
    struct Case
    {
        float keyAt; // < 0: no key
        float minSeconds, maxSeconds;
    } cases[] = {{-1, 6.0f, 6.1f}, {0.1f, 3.5f, 3.6f}, {3.0f, 5.05f, 5.15f}};
    for (const Case& c : cases)
    {
        // Fresh screen objects keep one case's timing out of the next. The new machine is built
        // before the assignment destroys the old one.
        machine = std::make_unique<CMenuStateMachine>(nullptr);
        Open(EMenuScreen_SplashTalvor);
        EXPECT_TRUE(store.Overlay("VXfx/BlackScreen").visible);
        EXPECT_EQ(blackAlpha, 1.0f);
        const float dt = 0.01f;
        float t = 0;
        bool keyed = false;
        // The limit of 10 seconds ends the loop if the splash never leaves; the check of the
        // current screen then fails instead of the test hanging.
        while (CurrentId() == EMenuScreen_SplashTalvor && t < 10)
        {
            if (c.keyAt >= 0 && !keyed && t >= c.keyAt)
            {
                Key(OIS::KC_SPACE);
                keyed = true;
            }
            Frame(dt);
            t += dt;
        }
        EXPECT_EQ(CurrentId(), EMenuScreen_MainMenu);
        EXPECT_GE(t, c.minSeconds) << c.keyAt;
        EXPECT_LE(t, c.maxSeconds) << c.keyAt;
        EXPECT_FALSE(store.Overlay("Menu/SplashTalvor").visible);
        EXPECT_FALSE(store.Overlay("VXfx/BlackScreen").visible);
        EXPECT_TRUE(store.Overlay("Menu/MainMenu").visible);
    }
}

TEST_F(ScreensTest, SplashWithoutTheBlackScreenOverlayFailsClearly)
{
    store.RemoveOverlay("VXfx/BlackScreen");
    // The request itself does not need the overlay. It is looked up when the frame enters the
    // screen, so only Frame stands inside the try.
    machine->SetNextState(EMenuScreen_SplashTalvor);
    try
    {
        Frame();
        FAIL() << "no exception";
    }
    catch (const Ogre::Exception& e)
    {
        EXPECT_EQ(e.getDescription(), "Could not find overlay VXfx/BlackScreen");
        // The store's own error has the same text but names MockOverlayStore as its source. This
        // check therefore shows that the screen raised the exception.
        EXPECT_EQ(e.getSource(), "CMenuScreen_SplashTalvor");
    }
}

TEST_F(ScreensTest, IntroLetterboxesPlaysAndIsSkippedToTheBriefing)
{
    store.windowWidth = 1280;
    store.windowHeight = 1024;
    Open(EMenuScreen_Intro);
    // At 1280 wide a 16:9 picture is 720 high, and 720 / 1024 = 0.7031. The remaining 0.2969 is
    // split evenly above and below, which puts the top at 0.1484.
    EXPECT_NEAR(store.Element("Menu/Intro_video").top, 0.1484f, 1e-4f);
    EXPECT_NEAR(store.Element("Menu/Intro_video").height, 0.7031f, 1e-4f);
    EXPECT_EQ(videoClip, "Video/intro.ogv");
    EXPECT_EQ(Count(stopped, "Music/menu"), 1);
    EXPECT_EQ(sounds.back(), "Intro/audio");
    // Space does not skip the intro, but Return does.
    Key(OIS::KC_SPACE);
    EXPECT_EQ(PendingId(), -1);
    Key(OIS::KC_RETURN);
    Frame();
    EXPECT_EQ(CurrentId(), EMenuScreen_BriefingScreen);
    EXPECT_EQ(Count(stopped, "Intro/audio"), 1);
    EXPECT_TRUE(videoClip.empty());
    EXPECT_EQ(store.Element("Menu/BriefingScreen_Background").material, "Menu/briefings_mission1");
}

// The video keeps its 16:9 shape on every window up to 16:9.
TEST_F(ScreensTest, VideoBandKeepsSixteenByNineOnAnyWindow)
{
    const struct
    {
        int w, h;
        float top, height;
    } windows[] = {
        {800, 600, 0.125f, 0.75f},      {1024, 768, 0.125f, 0.75f}, {1280, 1024, 0.1484f, 0.7031f},
        {1920, 1200, 0.05f, 0.9f},      {2560, 2048, 0.1484f, 0.7031f}, {1920, 1080, 0.0f, 1.0f},
    };
    for (const auto& win : windows)
    {
        // The size has to be set before Open, because the band is worked out as the screen is
        // entered. Opening the outro while it is already current enters it again, so each row gets
        // a new layout.
        store.windowWidth = win.w;
        store.windowHeight = win.h;
        Open(EMenuScreen_Outro);
        EXPECT_NEAR(store.Element("Menu/Outro_video").top, win.top, 1e-4f) << win.w << "x" << win.h;
        EXPECT_NEAR(store.Element("Menu/Outro_video").height, win.height, 1e-4f) << win.w << "x" << win.h;
    }
}

TEST_F(ScreensTest, OutroEndsInTheCreditsAndTheStoryStartsOver)
{
    saveFile = true;
    Open(EMenuScreen_Outro);
    Frame();
    EXPECT_EQ(PendingId(), -1);
    // The clip lasts 5 seconds, and the outro already leaves at 4.95, slightly before the end.
    videoTime = 4.95;
    Frame();
    EXPECT_EQ(PendingId(), EMenuScreen_Credits);
    Frame();
    EXPECT_EQ(CurrentId(), EMenuScreen_Credits);
    EXPECT_FALSE(saveFile);
    EXPECT_EQ(Count(stopped, "Outro/audio"), 1);
    Frame(10.0f);
    EXPECT_EQ(scrolledMaterial, "Menu/CreditsText");
    // The text starts at 0.625 and scrolls 0.018 per second. Ten seconds add 0.18, and the frame
    // of 0.016 s that entered the screen has already moved it a little.
    EXPECT_NEAR(scroll, 0.625f + 0.18f + 0.016f * 0.018f, 1e-4f);
    Key(OIS::KC_ESCAPE);
    Frame();
    EXPECT_EQ(CurrentId(), EMenuScreen_MainMenu);
    // Leaving the outro deleted the save file, so there is no story left to continue.
    EXPECT_TRUE(Current()->FindItem("Menu/MainMenu_ContinueStory")->IsDisabled());
}

// A story finished without a save file starts over too.
TEST_F(ScreensTest, OutroWithoutASaveFileStillStartsTheStoryOver)
{
    Open(EMenuScreen_Outro);
    Key(OIS::KC_RETURN);
    Frame();
    EXPECT_EQ(CurrentId(), EMenuScreen_Credits);
    EXPECT_EQ(deletes, 1);
}

// Continuing a story saved after its last mission plays the outro; before
// that it leads to the next briefing.
TEST_F(ScreensTest, ContinueLeadsToTheBriefingOrAfterTheLastMissionToTheOutro)
{
    saveFile = true;
    const struct
    {
        // Mission 17 still has a briefing; 18 stands for a story whose last mission is done.
        int mission, screen;
    } cases[] = {{1, EMenuScreen_BriefingScreen}, {17, EMenuScreen_BriefingScreen}, {18, EMenuScreen_Outro}};
    for (const auto& c : cases)
    {
        mission = c.mission;
        Open(EMenuScreen_MainMenu);
        // With a save file, the main menu opens with the continue entry selected, so Return alone
        // is enough.
        ASSERT_EQ(CurrentItem(), "Menu/MainMenu_ContinueStory");
        Key(OIS::KC_RETURN);
        EXPECT_EQ(PendingId(), c.screen) << c.mission;
        Frame();
    }
}

TEST_F(ScreensTest, BriefingContinuesToLoadingInMissionOneAndToTheShopLater)
{
    for (int m : {1, 2})
    {
        mission = m;
        machine = std::make_unique<CMenuStateMachine>(nullptr);
        Open(EMenuScreen_BriefingScreen);
        EXPECT_EQ(CurrentItem(), "Menu/BriefingScreen_Continue");
        Key(OIS::KC_ESCAPE);
        // Escape does not leave the briefing.
        EXPECT_EQ(PendingId(), -1);
        Key(OIS::KC_RETURN);
        EXPECT_EQ(PendingId(), m == 1 ? EMenuScreen_Loading : EMenuScreen_Shop);
    }
    // A plain CMenuScreen takes the shop's place. The registration is not tied to the machine, so
    // it is removed again below to keep it from reaching later tests.
    RegisterMenuScreenBuilder(EMenuScreen_Shop, [](CMenuStateMachine* machine, int, int) {
        return new CMenuScreen(machine, EMenuScreen_Shop);
    });
    // No frame has run since the loop, so this is still the briefing of mission 2.
    Key(OIS::KC_RETURN);
    EXPECT_EQ(PendingId(), EMenuScreen_Shop);
    UnregisterMenuScreenBuilder(EMenuScreen_Shop);
    Key(OIS::KC_LEFT);
    Key(OIS::KC_RETURN);
    EXPECT_EQ(PendingId(), EMenuScreen_MainMenu);
}

TEST_F(ScreensTest, LoadingIgnoresKeysAndStartsTheMissionAfterItsFrames)
{
    // The counter is shared by all loading screens, so the test sets its own start value. Entering
    // counts as frame 1 and the loop adds 148, which makes 149 without a load; the 150th frame
    // starts the mission.
    CMenuScreen_Loading::FrameCounter() = 150;
    mission = 3;
    Open(EMenuScreen_Loading); // the entering frame counts
    EXPECT_EQ(store.Element("Menu/Loading_Background").material, "Menu/loading_mission3");
    Key(OIS::KC_ESCAPE);
    EXPECT_EQ(PendingId(), -1);
    for (int i = 1; i < 149; ++i)
        Frame();
    EXPECT_EQ(missionLoads, 0);
    Frame();
    EXPECT_EQ(missionLoads, 1);
    EXPECT_EQ(sounds.back(), "Music/chapter1");
    // The counter is left at 100, not at the 150 set above.
    EXPECT_EQ(CMenuScreen_Loading::FrameCounter(), 100);
}

TEST_F(ScreensTest, PauseResumesRestartsAndLeads)
{
    Open(EMenuScreen_Pause);
    Key(OIS::KC_ESCAPE);
    EXPECT_EQ(resumes, 1);
    Key(OIS::KC_DOWN); // the sound volume
    sounds.clear();
    const float volume = masterVolume;
    // Return on a volume entry plays the accept sound but leaves the volume as it was.
    Key(OIS::KC_RETURN);
    EXPECT_EQ(sounds, std::vector<std::string>{"Ui/menu_accept"});
    EXPECT_EQ(masterVolume, volume);

    for (int i = 0; i < 6; ++i)
        Key(OIS::KC_DOWN);
    ASSERT_EQ(CurrentItem(), "Menu/Pause_Restart");
    // The two presses together give exactly one reload and one more resume; the first resume came
    // from Escape.
    Key(OIS::KC_RETURN);
    Key(OIS::KC_RETURN);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(resumes, 2);
    EXPECT_EQ(PendingId(), -1) << "no loading screen";

    Key(OIS::KC_UP);
    Key(OIS::KC_RETURN);
    Frame();
    EXPECT_EQ(CurrentId(), EMenuScreen_PauseBriefing);
    // Escape does nothing in the briefing opened from the pause menu; Return leads back.
    Key(OIS::KC_ESCAPE);
    EXPECT_EQ(PendingId(), -1);
    Key(OIS::KC_RETURN);
    Frame();
    EXPECT_EQ(CurrentId(), EMenuScreen_Pause);
}

TEST_F(ScreensTest, ControlsReturnToWhereTheyCameFrom)
{
    Open(EMenuScreen_Options);
    Key(OIS::KC_UP); // stays on the first entry
    for (int i = 0; i < 4; ++i)
        Key(OIS::KC_DOWN);
    ASSERT_EQ(CurrentItem(), "Menu/Options_Controls");
    Key(OIS::KC_RETURN);
    Frame();
    EXPECT_EQ(CurrentId(), EMenuScreen_Controls);
    Key(OIS::KC_RETURN);
    Frame();
    EXPECT_EQ(CurrentId(), EMenuScreen_ConfigureKeyboard);
    Key(OIS::KC_ESCAPE);
    Frame();
    EXPECT_EQ(CurrentId(), EMenuScreen_Controls);
    Key(OIS::KC_BACK);
    Frame();
    EXPECT_EQ(CurrentId(), EMenuScreen_Options);

    Open(EMenuScreen_Pause);
    for (int i = 0; i < 5; ++i)
        Key(OIS::KC_DOWN);
    ASSERT_EQ(CurrentItem(), "Menu/Pause_Controls");
    Key(OIS::KC_RETURN);
    Frame();
    // The controls opened from the pause menu have an id of their own, which is how Escape leads
    // back to the pause menu and not to the options.
    EXPECT_EQ(CurrentId(), EMenuScreen_ControlsFromPause);
    Key(OIS::KC_ESCAPE);
    Frame();
    EXPECT_EQ(CurrentId(), EMenuScreen_Pause);
}

TEST_F(ScreensTest, GamepadScreenCapturesCancelsResetsAndSavesOnLeaving)
{
    Open(EMenuScreen_Controls);
    Key(OIS::KC_DOWN);
    Key(OIS::KC_RETURN);
    Frame();
    ASSERT_EQ(CurrentId(), EMenuScreen_ConfigureGamepad);
    // Menu navigation is off while this screen is open and must be back on after leaving, as
    // checked at the end.
    EXPECT_FALSE(controls->GetMenuNavigation());
    // Fire gets a binding other than the one the test started with, so that the reset below has
    // something to undo.
    GetJoyPad().SetBinding(JOYPAD_FIRE, JoyPadBinding::Button(9));

    Key(OIS::KC_RETURN); // capture the handbrake
    EXPECT_TRUE(GetJoyPad().IsCapturing());
    Current()->MouseMoved(MouseOn("Menu/ConfigureGamepad_Back_highlight"));
    EXPECT_EQ(CurrentItem(), "Menu/ConfigureGamepad_Pad_Handbrake") << "the mouse does nothing while capturing";
    // During a capture Escape only cancels it. The same key leaves the screen once nothing is
    // being captured.
    Key(OIS::KC_ESCAPE);
    EXPECT_FALSE(GetJoyPad().IsCapturing());
    EXPECT_EQ(CurrentId(), EMenuScreen_ConfigureGamepad);
    EXPECT_EQ(PendingId(), -1);

    for (int i = 0; i < 9; ++i)
        Key(OIS::KC_DOWN);
    ASSERT_EQ(CurrentItem(), "Menu/ConfigureGamepad_Reset");
    Key(OIS::KC_RETURN);
    EXPECT_EQ(store.Element("Menu/ConfigureGamepad_Pad_Fire_Binding").caption,
              JoyPadBinding(VX::JoyPad::DefaultBinding(JOYPAD_FIRE)).ToText());

    // With the file removed first, its presence afterwards proves that leaving the screen wrote
    // it.
    std::filesystem::remove(GetControllerConfigPath());
    Key(OIS::KC_ESCAPE);
    Frame();
    EXPECT_EQ(CurrentId(), EMenuScreen_Controls);
    EXPECT_TRUE(controls->GetMenuNavigation());
    EXPECT_TRUE(std::filesystem::exists(GetControllerConfigPath()));
}

TEST_F(ScreensTest, OverlaysAreFittedToTheWindowOnceAndRestored)
{
    VX::Menu::IMenuOverlay& o = store.GetOverlay("Menu/Options");
    MockElement& e = store.Element("Menu/Options_Back");
    const float left = e.left, width = e.width, top = e.top;
    // The second argument is the aspect the overlay is fitted to now, and the result is the new
    // one. At 1024 by 768 nothing has to move.
    EXPECT_EQ(FitOverlayToScreen(o, kAuthoredAspect), kAuthoredAspect);
    EXPECT_EQ(e.left, left);

    store.windowWidth = 1280;
    store.windowHeight = 720;
    // From 4:3 to 16:9 the widths shrink by (4/3) / (16/9) = 0.75, and everything shifts right by
    // half of the freed quarter, 0.125. Heights stay. The caller must keep the returned aspect,
    // because passing it back is what stops a second shrink.
    const float wide = FitOverlayToScreen(o, kAuthoredAspect);
    EXPECT_NEAR(e.width, width * 0.75f, 1e-5f);
    EXPECT_NEAR(e.left, left * 0.75f + 0.125f, 1e-5f);
    EXPECT_EQ(e.top, top);
    EXPECT_EQ(FitOverlayToScreen(o, wide), wide);
    EXPECT_NEAR(e.width, width * 0.75f, 1e-5f) << "a fitted overlay is not fitted twice";
    RestoreOverlayLayout(o);
    EXPECT_NEAR(e.left, left, 1e-5f);
    EXPECT_NEAR(e.width, width, 1e-5f);

    store.windowWidth = 1280;
    store.windowHeight = 1024;
    FitOverlayToScreen(o, kAuthoredAspect);
    // A 5:4 window is narrower than 4:3, so here the vertical axis shrinks, by 1.25 / (4/3) =
    // 0.9375, with 0.03125 left above and below.
    EXPECT_NEAR(e.top, top * 0.9375f + 0.03125f, 1e-5f);
    RestoreOverlayLayout(o);
    EXPECT_NEAR(e.top, top, 1e-5f);
}

TEST_F(ScreensTest, EachScreenClassRemembersTheAspectItsOwnOverlayWasFittedTo)
{
    store.windowWidth = 1280;
    store.windowHeight = 720;
    MockElement& e = store.Element("Menu/Pause_Title");
    const float width = e.width;
    // The overlay in the store is still fitted when the second machine starts. If the aspect were
    // kept in the screen object, the second pass would shrink the width again, to 0.5625 of the
    // original.
    for (int pass = 0; pass < 2; ++pass)
    {
        // A fresh machine makes fresh screen objects on the same overlays.
        machine = std::make_unique<CMenuStateMachine>(nullptr);
        Open(EMenuScreen_Pause);
        EXPECT_NEAR(e.width, width * 0.75f, 1e-5f) << "pass " << pass;
    }
    EXPECT_NEAR(CMenuScreen_Pause::FittedAspect(), 1280.0f / 720.0f, 1e-5f);
    // Fitting the pause overlay must not touch the values of classes whose overlays were not
    // opened here.
    EXPECT_EQ(CMenuScreen_PauseBriefing::FittedAspect(), kAuthoredAspect);
    EXPECT_EQ(CMenuScreen_Credits::FittedAspect(), kAuthoredAspect);
}
