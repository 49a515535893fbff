/*
 * Drives menu items through keys and mouse events and checks what the player would see and hear:
 * colours, highlights, captions, overlays and sounds in the fixture's mock store. Some tests build
 * a single item and call it directly, where the return value tells whether the item consumed the
 * event. Others open the main menu, so that the screen's own navigation takes part and accepted
 * items show up as a pending screen. Fixture variables such as saveFile, cameraType and
 * masterVolume stand for the game state that the items read and change.
 */
#include "menu_fixture.h"

#include "GameEngine/Menu/MenuPopup.h"

namespace
{
const std::string kCont = "Menu/MainMenu_ContinueStory";
const std::string kStory = "Menu/MainMenu_StoryMode";
const std::string kQuit = "Menu/MainMenu_Quit";

// The text colour shows an item's state: grey is disabled, red is enabled but not current, white
// is current.
bool IsGrey(const MockElement& e) { return e.colourTop == Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1); }
bool IsRed(const MockElement& e) { return e.colourTop == Ogre::ColourValue(1, 0, 0, 1); }
bool IsWhite(const MockElement& e) { return e.colourTop == Ogre::ColourValue::White; }
} // namespace

using WidgetsTest = MenuTest;

TEST_F(WidgetsTest, KeyNavigationSkipsDisabledItemsAndStopsAtTheEnds)
{
    Open(EMenuScreen_MainMenu);
    EXPECT_EQ(CurrentItem(), kStory);
    EXPECT_TRUE(IsGrey(store.Element(kCont)));
    EXPECT_TRUE(IsWhite(store.Element(kStory)));
    EXPECT_TRUE(sounds == std::vector<std::string>{"Music/menu"}) << "the first selection is silent";

    // Without a save Continue is disabled, so StoryMode is the topmost reachable item and Up has
    // nowhere to go.
    Key(OIS::KC_UP);
    EXPECT_EQ(CurrentItem(), kStory);
    Key(OIS::KC_LEFT);
    Key(OIS::KC_RIGHT);
    EXPECT_EQ(CurrentItem(), kStory);
    EXPECT_EQ(Count(sounds, "Ui/menu_highlight"), 0);

    // Three presses lead from StoryMode to Quit, each with a highlight sound. The other three stay
    // on Quit and are silent, as the end does not wrap.
    for (int i = 0; i < 6; ++i)
        Key(OIS::KC_DOWN);
    EXPECT_EQ(CurrentItem(), kQuit);
    EXPECT_EQ(Count(sounds, "Ui/menu_highlight"), 3);
    EXPECT_TRUE(IsRed(store.Element(kStory)));
    Frame();
    EXPECT_TRUE(store.Element(kQuit + "_highlight").visible);
    EXPECT_FALSE(store.Element(kStory + "_highlight").visible);
}

TEST_F(WidgetsTest, EnablingAnItemPaintsItRedEvenWhenCurrent)
{
    CMenuItem_TextArea item(kCont, true);
    item.Highlight(0, 0);
    item.SetDisabled(true);
    EXPECT_TRUE(IsGrey(store.Element(kCont)));
    // Enabling does not bring the highlight back: the item was current before it was disabled, yet
    // it ends up red with its highlight element hidden.
    item.SetDisabled(false);
    EXPECT_TRUE(IsRed(store.Element(kCont)));
    EXPECT_FALSE(store.Element(kCont + "_highlight").visible);
}

TEST_F(WidgetsTest, MouseSelectsOnlyNavigableItemsAndAcceptsOnlyAClickOnOneItem)
{
    Open(EMenuScreen_MainMenu);
    Current()->MouseMoved(MouseOn(kCont + "_highlight"));
    EXPECT_EQ(CurrentItem(), kStory) << "a disabled item is not selected";
    Current()->MouseMoved(MouseAt(0.02f, 0.98f));
    EXPECT_EQ(CurrentItem(), kStory) << "moving off every item keeps the current one";

    Current()->MouseMoved(MouseOn("Menu/MainMenu_Options_highlight"));
    Current()->MousePressed(MouseOn("Menu/MainMenu_Options_highlight"), OIS::MB_Left);
    // Press and release land on different items, so nothing is accepted, but the selection still
    // follows the mouse to Credits.
    Current()->MouseReleased(MouseOn("Menu/MainMenu_Credits_highlight"), OIS::MB_Left);
    EXPECT_EQ(PendingId(), -1);
    EXPECT_EQ(CurrentItem(), "Menu/MainMenu_Credits");

    Click("Menu/MainMenu_Options_highlight");
    EXPECT_EQ(PendingId(), EMenuScreen_Options);
}

TEST_F(WidgetsTest, SliderKeysAndDropsClampAndSnapAtTheEnds)
{
    CMenuItem_Slider_MasterVolume slider("Menu/Options_SoundVolume");
    MockElement& bg = store.Element("Menu/Options_SoundVolume_Slider_Bg");
    MockElement& on = store.Element("Menu/Options_SoundVolume_Slider_BgOn");
    MockElement& skull = store.Element("Menu/Options_SoundVolume_Slider_Skull");
    // The left edge of the skull runs from lo at value 0 to hi at value 1, so a value v puts it at
    // lo + (hi - lo) * v.
    const float lo = on.left - 0.666f * skull.width, hi = on.left + on.width - 0.000625f;
    // A key moves the value by 0.1 and stops at the ends: 0.95 goes to 1 and 0.05 to 0. A drop
    // sets the value from its place between lo and hi, where 0.05 and 0.95 snap to 0 and 1 but 0.5
    // stays 0.5.
    struct Case
    {
        float start;
        OIS::KeyCode key;
        float dropAt; // < 0: a key
        float expected;
    } cases[] = {{0.95f, OIS::KC_RIGHT, -1, 1.0f}, {0.05f, OIS::KC_LEFT, -1, 0.0f}, {0.5f, OIS::KC_LEFT, -1, 0.4f},
                 {0.5f, OIS::KC_UNASSIGNED, 0.05f, 0.0f}, {0.5f, OIS::KC_UNASSIGNED, 0.95f, 1.0f},
                 {0.0f, OIS::KC_UNASSIGNED, 0.5f, 0.5f}};
    for (const Case& c : cases)
    {
        slider.SetValue(c.start);
        if (c.dropAt < 0)
            EXPECT_TRUE(slider.KeyPressed(OIS::KeyEvent(nullptr, c.key, 0)));
        else
        {
            // The drop counts only over the slider's background.
            const float x = std::clamp(lo + (hi - lo) * c.dropAt, bg.left + 0.001f, bg.left + bg.width - 0.001f);
            EXPECT_TRUE(slider.MouseReleased(MouseAt(x, bg.top + bg.height / 2), OIS::MB_Left));
        }
        // The tolerance is wider for the value because a drop near an end may have been moved
        // inside the background first. The checks after it compare with the value actually
        // reached.
        EXPECT_NEAR(slider.GetValue(), c.expected, 0.004f) << c.start << " " << c.dropAt;
        EXPECT_NEAR(masterVolume, slider.GetValue(), 1e-6f);
        EXPECT_NEAR(skull.left, lo + (hi - lo) * slider.GetValue(), 1e-6f);
        // The off part covers what the value leaves: at 0.4 it is 0.6 of the on part's width.
        EXPECT_NEAR(store.Element("Menu/Options_SoundVolume_Slider_BgOff").width, on.width * (1 - slider.GetValue()),
                    1e-6f);
    }
    // A drop beside the background and a key the slider has no use for are both left to the
    // caller.
    EXPECT_FALSE(slider.MouseReleased(MouseAt(0.02f, bg.top + bg.height / 2), OIS::MB_Left));
    EXPECT_FALSE(slider.KeyPressed(OIS::KeyEvent(nullptr, OIS::KC_RETURN, 13)));
    // rfind with position 0 matches only at the start of the string, so this is a prefix test.
    EXPECT_EQ(logs.back().rfind("SliderDroppedAt: ", 0), 0u);
}

TEST_F(WidgetsTest, CameraEntryCyclesAndShowsTheModesCaption)
{
    cameraType = 2;
    CMenuItem_LoopedQueue item("Menu/Options_CameraModel");
    EXPECT_EQ(store.Element("Menu/Options_CameraModel_display").caption, "Mouse");
    // Return steps forward and wraps from mode 2 to 0. Right does the same step below, while Left
    // is not handled.
    EXPECT_TRUE(item.KeyPressed(OIS::KeyEvent(nullptr, OIS::KC_RETURN, 13)));
    EXPECT_EQ(cameraType, 0);
    EXPECT_EQ(store.Element("Menu/Options_CameraModel_display").caption,
              store.Element("Menu/Options_CameraModel_op1").caption);
    EXPECT_FALSE(item.KeyPressed(OIS::KeyEvent(nullptr, OIS::KC_LEFT, 0)));
    EXPECT_TRUE(item.KeyPressed(OIS::KeyEvent(nullptr, OIS::KC_RIGHT, 0)));
    EXPECT_EQ(cameraType, 1);
    // A stored mode outside the known ones falls back to index 0.
    cameraType = 7;
    item.Refresh();
    EXPECT_EQ(item.GetIndex(), 0);
}

TEST_F(WidgetsTest, QueryAsksAndRemembersTheLastAnswer)
{
    Open(EMenuScreen_MainMenu);
    for (int i = 0; i < 3; ++i)
        Key(OIS::KC_DOWN);
    ASSERT_EQ(CurrentItem(), kQuit);
    // The screen owns the item; the pointer stays usable because the main menu remains current
    // throughout the test.
    auto* query = dynamic_cast<CMenuItem_Query*>(Current()->GetCurrentItem());
    ASSERT_NE(query, nullptr);

    Key(OIS::KC_RETURN);
    EXPECT_TRUE(store.Overlay("Popup/Quit").visible);
    EXPECT_TRUE(store.Overlay("Menu/FSFilterBlack").visible);
    // Right moves the choice from Yes (0) to No (1), so the Return below closes the popup without
    // quitting.
    Key(OIS::KC_RIGHT);
    Key(OIS::KC_UP); // swallowed while open
    EXPECT_EQ(CurrentItem(), kQuit);
    Key(OIS::KC_RETURN);
    EXPECT_FALSE(store.Overlay("Popup/Quit").visible);
    EXPECT_EQ(quits, 0);

    Key(OIS::KC_RETURN);
    EXPECT_EQ(query->GetChoice(), 1) << "reopens with No chosen";
    EXPECT_TRUE(store.Element("Popup/Quit/No_highlight").visible);
    // Escape closes the popup alone; the menu underneath stays.
    Key(OIS::KC_ESCAPE);
    EXPECT_FALSE(query->IsOpen());
    EXPECT_EQ(CurrentId(), EMenuScreen_MainMenu);

    // Yes by mouse.
    Click(kQuit + "_highlight");
    EXPECT_TRUE(query->IsOpen());
    Current()->MouseMoved(MouseOn("Popup/Quit/Yes_highlight"));
    EXPECT_EQ(query->GetChoice(), 0);
    Current()->MousePressed(MouseOn("Popup/Quit/Yes_highlight"), OIS::MB_Left);
    Current()->MouseReleased(MouseOn("Popup/Quit/Yes_highlight"), OIS::MB_Left);
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(store.Overlay("Menu/FSFilterBlack").visible);
}

TEST_F(WidgetsTest, NewStoryAsksOnlyWhenThereIsASaveToLose)
{
    Open(EMenuScreen_MainMenu);
    // The delete call is made even though there is no save, which is why deletes rises without a
    // question.
    Key(OIS::KC_RETURN);
    EXPECT_EQ(PendingId(), EMenuScreen_Intro);
    EXPECT_EQ(deletes, 1);
    EXPECT_FALSE(store.Overlay("Popup/Erasing").visible);

    saveFile = true;
    // The frame enters the pending intro first. Until then the main menu is still current, and
    // asking for it would re-enter it in place.
    Frame();
    Open(EMenuScreen_MainMenu);
    EXPECT_EQ(CurrentItem(), kCont);
    Key(OIS::KC_DOWN);
    Key(OIS::KC_RETURN);
    EXPECT_TRUE(store.Overlay("Popup/Erasing").visible);
    Key(OIS::KC_ESCAPE);
    EXPECT_TRUE(saveFile) << "Escape keeps the save";
    // Escape left the choice on Yes, so one Return reopens the popup and the next one confirms.
    Key(OIS::KC_RETURN);
    Key(OIS::KC_RETURN); // Yes
    EXPECT_FALSE(saveFile);
    EXPECT_EQ(PendingId(), EMenuScreen_Intro);
    // The main menu is still current until the next frame, so its Continue item must be disabled
    // as soon as the save is gone.
    EXPECT_TRUE(Current()->FindItem(kCont)->IsDisabled());
}

TEST_F(WidgetsTest, BindingCaptureSwallowsKeysAndEscapeRestoresTheBinding)
{
    const std::string name = "Menu/ConfigureGamepad_Pad_Fire";
    CMenuItem_InputBinding item(name, JOYPAD_FIRE);
    const std::string before = GetJoyPad().GetBindingText(JOYPAD_FIRE);
    EXPECT_EQ(store.Element(name + "_Binding").caption, before);
    // Outside a capture the item leaves Down alone, so the menu can still move the cursor.
    EXPECT_FALSE(item.KeyPressed(OIS::KeyEvent(nullptr, OIS::KC_DOWN, 0)));

    EXPECT_TRUE(item.KeyPressed(OIS::KeyEvent(nullptr, OIS::KC_RETURN, 13)));
    EXPECT_EQ(store.Element(name + "_Binding").caption, "???");
    // The item raises the joypad's own capture flag. While it is set, the global state does not
    // turn joypad actions into menu keys.
    EXPECT_TRUE(GetJoyPad().IsCapturing());
    EXPECT_TRUE(store.Element(name + "_Binding_highlight").visible);
    // Even Return is consumed without effect: the capture waits for the joystick, and Escape is
    // the key that ends it.
    for (OIS::KeyCode k : {OIS::KC_UP, OIS::KC_DOWN, OIS::KC_RETURN})
        EXPECT_TRUE(item.KeyPressed(OIS::KeyEvent(nullptr, k, 0)));
    EXPECT_TRUE(item.IsCapturing());
    EXPECT_FALSE(item.PollCapture()) << "no joystick input yet";

    EXPECT_TRUE(item.KeyPressed(OIS::KeyEvent(nullptr, OIS::KC_ESCAPE, 27)));
    EXPECT_FALSE(item.IsCapturing());
    EXPECT_FALSE(GetJoyPad().IsCapturing());
    EXPECT_EQ(store.Element(name + "_Binding").caption, before);
    EXPECT_FALSE(store.Element(name + "_Binding_highlight").visible);
}

TEST_F(WidgetsTest, AMissingElementRefusesTheItem)
{
    // A constructor that can't find its elements throws, so no half-built item gets into a menu.
    EXPECT_THROW(CMenuItem_TextArea("Menu/NoSuchEntry", true), Ogre::Exception);
    EXPECT_THROW(CMenuItem_Slider("Menu/Options_Controls"), Ogre::Exception);
}
