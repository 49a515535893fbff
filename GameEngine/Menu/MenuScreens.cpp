/*
 * Builds, shows and drives the menu pages around a mission. Enter runs the base class's Enter
 * first, then brings the content that depends on the mission or the settings up to date and shows
 * the overlay fitted to the window; Exit runs the base Exit and hides the overlay again. OnAccept
 * picks its action by the current item's name, so the names given in CreateItems and those
 * compared there must match. The action is either a screen change requested from the state machine
 * or a call through the shared MenuServices table. The fitted aspects and the loading countdown
 * are static and outlive the screen objects.
 */
#include "GameEngine/Menu/MenuScreens.h"

#include "GameEngine/Menu/MenuOverlayStore.h"
#include "GameEngine/Menu/MenuPopup.h"
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/Menu/MenuStateMachine.h"

#include <OgreLogManager.h>

using VX::Menu::GetChildElement;
using VX::Menu::GetMenuServices;
using VX::Menu::GetOverlayStore;
using VX::Menu::PlayMenuMusic;
using VX::Menu::PlayMenuSound;

namespace
{
// The continue entry compares the saved mission number with this: 17 still opens a briefing, 18
// goes to the outro.
constexpr int kLastStoryMission = 17;

// Suffix for the per-mission material names, without zero padding: mission 3 gives
// "Menu/briefings_mission3". The number is read on each call, so it follows the player's progress.
std::string MissionText() { return std::to_string(GetMenuServices().missionNumber()); }

void LogTrivial(const std::string& line)
{
    // getSingletonPtr gives null when no log manager exists, and the line is then dropped.
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(line, Ogre::LML_TRIVIAL);
}
} // namespace

// ---------------------------------------------------------------- main menu

CMenuScreen_MainMenu::CMenuScreen_MainMenu(CMenuStateMachine* machine) : CMenuScreen(machine, EMenuScreen_MainMenu) {}

// Derives the element from the item's name: "Menu/MainMenu_Quit" leads to
// "Menu/MainMenu_Quit_highlight" inside "Menu/MainMenu_Container". CreateItems and Execute ask for
// one per item, so an item added to this menu needs such an element in the overlay too.
VX::Menu::IMenuElement& CMenuScreen_MainMenu::ItemHighlight(const std::string& itemName)
{
    return GetChildElement(m_overlayName + "_Container", itemName + "_highlight");
}

void CMenuScreen_MainMenu::CreateItems()
{
    const std::string& o = m_overlayName;
    AddItem(std::make_shared<CMenuItem_TextArea>(o + "_ContinueStory", true));
    AddItem(std::make_shared<CMenuItem_Query_NewGame>(o + "_StoryMode", "Popup/Erasing"));
    AddItem(std::make_shared<CMenuItem_TextArea>(o + "_Options", true));
    AddItem(std::make_shared<CMenuItem_TextArea>(o + "_Credits", true));
    AddItem(std::make_shared<CMenuItem_Query>(o + "_Quit", "Popup/Quit"));
    // Disabled before SelectFirstItem below, so the first selection is made with the entry's state
    // already settled.
    if (!GetMenuServices().saveFileExists())
        FindItem(o + "_ContinueStory")->SetDisabled(true);
    for (const auto& item : m_items)
    {
        VX::Menu::IMenuElement& h = ItemHighlight(item->GetName());
        // Lifts the highlight relative to its parent: a parent at 100 puts it at 120. It starts
        // hidden, and Execute shows the one that belongs to the current item.
        h.SetZOrder(h.GetParentZOrder() + 20);
        h.Hide();
    }
    SelectFirstItem();
}

// Asks again whether a save exists, because one may have been written or deleted since the items
// were created. Does nothing when the entry is not in the list.
void CMenuScreen_MainMenu::FollowSaveFile()
{
    if (IMenuItem* cont = FindItem(m_overlayName + "_ContinueStory"))
        cont->SetDisabled(!GetMenuServices().saveFileExists());
}

void CMenuScreen_MainMenu::Enter(Vorlanx* owner)
{
    CMenuScreen::Enter(owner);
    FitAndShow(m_overlayName, FittedAspect());
    // Has to come before the check of the current item, which relies on the entry's refreshed
    // disabled state.
    FollowSaveFile();
    // The continue entry may have been current when it became disabled.
    if (m_current && m_current->IsDisabled())
        SetCurrentItem(FindFirstItem(), 0, 0);
    else if (m_current)
        m_current->Highlight(0, 0); // enabling the entry repainted it red
    PlayMenuMusic("Music/menu");
}

// Compares each item with m_current every frame, so the highlight follows a selection made by key,
// mouse or code without being told. With no current item all highlights are hidden.
void CMenuScreen_MainMenu::Execute(Vorlanx*, float)
{
    for (const auto& item : m_items)
    {
        VX::Menu::IMenuElement& h = ItemHighlight(item->GetName());
        if (item.get() == m_current)
            h.Show();
        else
            h.Hide();
    }
}

void CMenuScreen_MainMenu::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    HideOverlay(m_overlayName);
}

// Does nothing without a current item. The entries that lead to another page only request it; the
// change itself is made by the state machine's next Update.
void CMenuScreen_MainMenu::OnAccept()
{
    if (!m_current)
        return;
    const std::string& name = m_current->GetName();
    if (name == m_overlayName + "_ContinueStory")
        // A save made after the last mission (the outro was not watched to
        // its end) has no briefing left: the story ends with the outro.
        Goto(GetMenuServices().missionNumber() > kLastStoryMission ? EMenuScreen_Outro : EMenuScreen_BriefingScreen);
    else if (name == m_overlayName + "_StoryMode")
    {
        // The save goes before the intro is requested, so the new story does not pick up the old
        // progress. The continue entry is disabled right away, since this screen stays current
        // until the change is made.
        GetMenuServices().deleteSaveFile();
        FindItem(m_overlayName + "_ContinueStory")->SetDisabled(true);
        Goto(EMenuScreen_Intro);
    }
    else if (name == m_overlayName + "_Options")
        Goto(EMenuScreen_Options);
    else if (name == m_overlayName + "_Credits")
        Goto(EMenuScreen_Credits);
    else if (name == m_overlayName + "_Quit")
        GetMenuServices().quit();
    else
        return;
    // Reached only when one of the names above matched; an unknown item leaves silently.
    PlayMenuSound("Ui/menu_accept");
}

// ---------------------------------------------------------------- briefing

CMenuScreen_BriefingScreen::CMenuScreen_BriefingScreen(CMenuStateMachine* machine)
    : CMenuScreen(machine, EMenuScreen_BriefingScreen)
{
    m_nextItemKey = OIS::KC_LEFT; // the continue entry sits on the right
}

void CMenuScreen_BriefingScreen::CreateItems()
{
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/BriefingScreen_Continue", true));
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/BriefingScreen_MainMenu", true));
    SelectFirstItem();
}

void CMenuScreen_BriefingScreen::Enter(Vorlanx* owner)
{
    CMenuScreen::Enter(owner);
    VX::Menu::IMenuOverlay& o = GetOverlayStore().GetOverlay("Menu/BriefingScreen");
    // The returned window aspect is stored as the start of the next fit. In a 16:9 window the
    // first fit goes from 1.333 to 1.778 and the second from 1.778 to 1.778; without storing it,
    // the second would stretch the already fitted overlay again.
    FittedAspect() = FitOverlayToScreen(o, FittedAspect());
    // Chosen on every entry because the mission number moves on, and set before Show so that the
    // overlay does not appear with an earlier mission's picture.
    GetChildElement("Menu/BriefingScreen_Bg", "Menu/BriefingScreen_Background")
        .SetMaterialName("Menu/briefings_mission" + MissionText());
    o.Show();
    PlayMenuMusic("Music/menu");
}

void CMenuScreen_BriefingScreen::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    HideOverlay("Menu/BriefingScreen");
}

void CMenuScreen_BriefingScreen::OnAccept()
{
    // Ignores the accept while the mouse is over an item other than the current one. With nothing
    // hovered, as in plain keyboard use, it goes through.
    if (!m_current || (m_hovered && m_hovered != m_current))
        return;
    PlayMenuSound("Ui/menu_accept");
    // Mission 1 skips the shop and goes straight to loading; from mission 2 on the shop comes in
    // between.
    if (IsCurrent("Menu/BriefingScreen_Continue"))
        Goto(GetMenuServices().missionNumber() == 1 ? EMenuScreen_Loading : EMenuScreen_Shop);
    else if (IsCurrent("Menu/BriefingScreen_MainMenu"))
        Goto(EMenuScreen_MainMenu);
}

// ---------------------------------------------------------------- loading

CMenuScreen_Loading::CMenuScreen_Loading(CMenuStateMachine* machine) : CMenuScreen(machine, EMenuScreen_Loading) {}

// One count shared by all loading screens: 150 for the first load of the program run, 100 for
// later ones. Leaving the screen early does not reset it, so the next visit goes on from the
// remaining count.
int& CMenuScreen_Loading::FrameCounter()
{
    static int frames = 150;
    return frames;
}

void CMenuScreen_Loading::Enter(Vorlanx* owner)
{
    CMenuScreen::Enter(owner);
    GetChildElement("Menu/Loading_BgContainer", "Menu/Loading_Background")
        .SetMaterialName("Menu/loading_mission" + MissionText());
    FitAndShow("Menu/Loading", FittedAspect());
    GetMenuServices().stopSound("Music/menu");
    GetMenuServices().stopAllSounds();
}

// Counts calls, not seconds, so the wait depends on the frame rate. From 150, the first 149 calls
// return and the 150th starts the mission, which leaves the loading picture on screen for a while
// before the load.
void CMenuScreen_Loading::Execute(Vorlanx*, float)
{
    if (--FrameCounter() > 0)
        return;
    // Reset ahead of the load, so the next loading screen finds a full count even though this one
    // is exited during the call.
    FrameCounter() = 100;
    // The mission load switches to the game mode, which exits this screen:
    // only the services are used after it.
    VX::Menu::MenuServices& services = GetMenuServices();
    services.loadNextMission();
    services.stopAllSounds();
    // Started after stopAllSounds, which would otherwise silence it.
    PlayMenuMusic("Music/chapter1");
}

void CMenuScreen_Loading::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    HideOverlay("Menu/Loading");
}

// ---------------------------------------------------------------- pause

CMenuScreen_Pause::CMenuScreen_Pause(CMenuStateMachine* machine) : CMenuScreen(machine, EMenuScreen_Pause) {}

// Enter looks up the two volume sliders by these names and uses the results directly, so a renamed
// slider must be renamed there as well.
void CMenuScreen_Pause::CreateItems()
{
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/Pause_ResumeGame", true));
    AddItem(std::make_shared<CMenuItem_Slider_MasterVolume>("Menu/Pause_SoundVolume"));
    AddItem(std::make_shared<CMenuItem_Slider_MusicVolume>("Menu/Pause_MusicVolume"));
    AddItem(std::make_shared<CMenuItem_LoopedQueue>("Menu/Pause_CameraModel"));
    AddItem(std::make_shared<CMenuItem_Slider_FreeLookSensitivity>("Menu/Pause_FreeLookSensitivity"));
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/Pause_Controls", true));
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/Pause_Briefing", true));
    AddItem(std::make_shared<CMenuItem_Query>("Menu/Pause_Restart", "Popup/Restart"));
    AddItem(std::make_shared<CMenuItem_Query>("Menu/Pause_ExitToMainMenu", "Popup/ExitToMenu"));
    SelectFirstItem();
}

void CMenuScreen_Pause::Enter(Vorlanx* owner)
{
    CMenuScreen::Enter(owner);
    // The volumes can also be changed outside this screen, so both sliders reread them on each
    // entry, before the overlay is shown. The lookups need the items to exist already.
    FindItem("Menu/Pause_SoundVolume")->Refresh();
    FindItem("Menu/Pause_MusicVolume")->Refresh();
    FitAndShow("Menu/Pause", FittedAspect());
}

void CMenuScreen_Pause::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    HideOverlay("Menu/Pause");
}

// resumeGame can take this screen out of the state machine while the method is still running. The
// machine parks the screen instead of deleting it, and what follows the call uses only the
// services.
void CMenuScreen_Pause::OnAccept()
{
    VX::Menu::MenuServices& services = GetMenuServices();
    if (IsCurrent("Menu/Pause_ResumeGame"))
        services.resumeGame();
    else if (IsCurrent("Menu/Pause_ExitToMainMenu"))
    {
        // Ends the mission's music and sounds before the main menu asks for its own music.
        services.stopSound("Music/chapter1");
        services.stopAllSounds();
        Goto(EMenuScreen_MainMenu);
    }
    else if (IsCurrent("Menu/Pause_Restart"))
    {
        LogTrivial("LoadNextMission");
        // The mission is reloaded before the game resumes, so play continues in the fresh state.
        // The returned number is used for the log only.
        const int mission = services.reloadMission();
        LogTrivial("Mission " + std::to_string(mission) + " loaded.");
        services.resumeGame();
    }
    else if (IsCurrent("Menu/Pause_Briefing"))
        Goto(EMenuScreen_PauseBriefing);
    else if (IsCurrent("Menu/Pause_Controls"))
        Goto(EMenuScreen_ControlsFromPause);
    // Unlike in the main menu, this plays even when no branch matched the current item.
    PlayMenuSound("Ui/menu_accept");
}

// Same effect as the resume entry, but without the accept sound.
void CMenuScreen_Pause::OnBack() { GetMenuServices().resumeGame(); }

// ---------------------------------------------------------------- pause briefing

CMenuScreen_PauseBriefing::CMenuScreen_PauseBriefing(CMenuStateMachine* machine)
    : CMenuScreen(machine, EMenuScreen_PauseBriefing)
{
}

void CMenuScreen_PauseBriefing::CreateItems()
{
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/PauseBriefing_Back", false));
    SelectFirstItem();
}

void CMenuScreen_PauseBriefing::Enter(Vorlanx* owner)
{
    CMenuScreen::Enter(owner);
    VX::Menu::IMenuOverlay& o = GetOverlayStore().GetOverlay("Menu/PauseBriefing");
    FittedAspect() = FitOverlayToScreen(o, FittedAspect());
    // Uses the same material names as the briefing before the mission, but on an overlay of its
    // own with its own fitted aspect.
    GetChildElement("Menu/PauseBriefing_Bg", "Menu/PauseBriefing_Background")
        .SetMaterialName("Menu/briefings_mission" + MissionText());
    o.Show();
}

void CMenuScreen_PauseBriefing::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    HideOverlay("Menu/PauseBriefing");
}

void CMenuScreen_PauseBriefing::OnAccept()
{
    if (!m_current || (m_hovered && m_hovered != m_current))
        return;
    PlayMenuSound("Ui/menu_accept");
    // Back to the pause page, not the main menu, because the mission is still in progress.
    if (IsCurrent("Menu/PauseBriefing_Back"))
        Goto(EMenuScreen_Pause);
}

// ---------------------------------------------------------------- credits

CMenuScreen_Credits::CMenuScreen_Credits(CMenuStateMachine* machine) : CMenuScreen(machine, EMenuScreen_Credits) {}

void CMenuScreen_Credits::CreateItems()
{
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/Credits_Back", false));
    SelectFirstItem();
}

void CMenuScreen_Credits::Enter(Vorlanx* owner)
{
    CMenuScreen::Enter(owner);
    // Every visit starts the text from the same position. Execute passes the offset on to the
    // material.
    m_offset = 0.625f;
    FitAndShow("Menu/Credits", FittedAspect());
}

// Advances by time, not by frames: after 10 seconds the offset is 0.625 + 0.18 = 0.805, and one
// full texture height takes about 55.6 seconds. The material name is read from the element, so the
// scroll follows whichever material the overlay assigns.
void CMenuScreen_Credits::Execute(Vorlanx*, float dt)
{
    m_offset += dt * 0.018f;
    const std::string material = GetChildElement("Menu/Credits_List", "Menu/Credits_Text").GetMaterialName();
    GetMenuServices().setTextureScroll(material, 0.0f, m_offset);
}

void CMenuScreen_Credits::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    HideOverlay("Menu/Credits");
}

// Does not look at the current item: any accept leads back to the main menu.
void CMenuScreen_Credits::OnAccept()
{
    PlayMenuSound("Ui/menu_accept");
    Goto(EMenuScreen_MainMenu);
}

void CMenuScreen_Credits::OnBack() { Goto(EMenuScreen_MainMenu); }

// ---------------------------------------------------------------- high scores

CMenuScreen_HighScores::CMenuScreen_HighScores(CMenuStateMachine* machine)
    : CMenuScreen(machine, EMenuScreen_HighScores)
{
}

void CMenuScreen_HighScores::CreateItems()
{
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/HighScores_Back", false));
    SelectFirstItem();
}

void CMenuScreen_HighScores::Enter(Vorlanx* owner)
{
    CMenuScreen::Enter(owner);
    FitAndShow("Menu/HighScores_PLACEHOLDER", FittedAspect());
    static const char* const kRows[3][3] = {{"66661616166", "13.01.1983", "0h 5min"},
                                            {"13663217742", "12.03.2012", "6h 17min"},
                                            {"8234552665", "1.05.2003", "3h 24min"}};
    for (int row = 0; row < 3; ++row)
    {
        // Element names count from 1, so row 0 fills "Menu/HighScores_score_1" and its date and
        // playtime neighbours.
        const std::string n = std::to_string(row + 1);
        GetOverlayStore().GetElement("Menu/HighScores_score_" + n).SetCaption(kRows[row][0]);
        GetOverlayStore().GetElement("Menu/HighScores_date_" + n).SetCaption(kRows[row][1]);
        GetOverlayStore().GetElement("Menu/HighScores_playtime_" + n).SetCaption(kRows[row][2]);
    }
}

void CMenuScreen_HighScores::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    HideOverlay("Menu/HighScores_PLACEHOLDER");
}

void CMenuScreen_HighScores::OnAccept()
{
    PlayMenuSound("Ui/menu_accept");
    Goto(EMenuScreen_MainMenu);
}

// Leaves like OnAccept, only without the sound.
void CMenuScreen_HighScores::OnBack() { Goto(EMenuScreen_MainMenu); }
