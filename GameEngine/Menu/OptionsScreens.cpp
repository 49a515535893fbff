/*
 * Runs the options menu and the pages below it: the settings, the choice of controls page, the
 * keyboard page and the gamepad binding page. Each screen creates its items by element name, and
 * OnAccept decides by the current item's name, so the names in the two places must agree. Enter
 * fits and shows the overlay and Exit hides it. The gamepad page also turns menu navigation off
 * while it is open, polls a running capture in Execute and saves the bindings when it is left.
 */
#include "GameEngine/Menu/OptionsScreens.h"

#include "GameEngine/ControlsState.h"
#include "GameEngine/Menu/MenuOverlayStore.h"
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/Menu/MenuStateMachine.h"
#include "GameEngine/VXJoyPad.h"

using VX::Menu::PlayMenuSound;

// ---------------------------------------------------------------- options

CMenuScreen_Options::CMenuScreen_Options(CMenuStateMachine* machine) : CMenuScreen(machine, EMenuScreen_Options) {}

void CMenuScreen_Options::CreateItems()
{
    AddItem(std::make_shared<CMenuItem_Slider_MasterVolume>("Menu/Options_SoundVolume"));
    AddItem(std::make_shared<CMenuItem_Slider_MusicVolume>("Menu/Options_MusicVolume"));
    AddItem(std::make_shared<CMenuItem_LoopedQueue>("Menu/Options_CameraModel"));
    AddItem(std::make_shared<CMenuItem_Slider_FreeLookSensitivity>("Menu/Options_FreeLookSensitivity"));
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/Options_Controls", true));
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/Options_Back", true));
    SelectFirstItem();
}

void CMenuScreen_Options::Enter(Vorlanx* owner)
{
    CMenuScreen::Enter(owner);
    // The result of FindItem is used unchecked, so each name listed here must have been added in
    // CreateItems.
    for (const char* name : {"Menu/Options_SoundVolume", "Menu/Options_MusicVolume", "Menu/Options_CameraModel",
                             "Menu/Options_FreeLookSensitivity"})
        FindItem(name)->Refresh();
    FitAndShow("Menu/Options", FittedAspect());
}

void CMenuScreen_Options::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    HideOverlay("Menu/Options");
}

// Accepting on a slider or on the camera item returns before the sound is played, so only the two
// items that lead to another screen are heard.
void CMenuScreen_Options::OnAccept()
{
    if (IsCurrent("Menu/Options_Controls"))
        Goto(EMenuScreen_Controls);
    else if (IsCurrent("Menu/Options_Back"))
        Goto(EMenuScreen_MainMenu);
    else
        return;
    PlayMenuSound("Ui/menu_accept");
}

// ---------------------------------------------------------------- controls

CMenuScreen_Controls::CMenuScreen_Controls(CMenuStateMachine* machine, int id, int backId)
    : CMenuScreen(machine, id, backId)
{
}

void CMenuScreen_Controls::CreateItems()
{
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/Controls_ConfigureKeyboard", true));
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/Controls_ConfigureGamepad", true));
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/Controls_Back", true));
    SelectFirstItem();
}

void CMenuScreen_Controls::Enter(Vorlanx* owner)
{
    CMenuScreen::Enter(owner);
    FitAndShow("Menu/Controls", FittedAspect());
}

void CMenuScreen_Controls::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    HideOverlay("Menu/Controls");
}

// All three items lead somewhere, so the sound can come first. The back target is the id given to
// the constructor, which lets whoever builds the screen decide where it returns to.
void CMenuScreen_Controls::OnAccept()
{
    PlayMenuSound("Ui/menu_accept");
    if (IsCurrent("Menu/Controls_ConfigureKeyboard"))
        Goto(EMenuScreen_ConfigureKeyboard);
    else if (IsCurrent("Menu/Controls_ConfigureGamepad"))
        Goto(EMenuScreen_ConfigureGamepad);
    else if (IsCurrent("Menu/Controls_Back"))
        Goto(m_backId);
}

// ---------------------------------------------------------------- keyboard reference

CMenuScreen_ConfigureKeyboard::CMenuScreen_ConfigureKeyboard(CMenuStateMachine* machine, int backId)
    : CMenuScreen(machine, EMenuScreen_ConfigureKeyboard, backId)
{
}

void CMenuScreen_ConfigureKeyboard::CreateItems()
{
    // The spelling "Cofigure" belongs to the overlay's and its elements' names. Enter and Exit use
    // it too, so it can only be changed everywhere at once, overlay definitions included.
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/CofigureKeyboard_Back", true));
    SelectFirstItem();
}

// Does its own fitting and showing instead of calling FitAndShow, so that the back item can be
// raised between the two steps.
void CMenuScreen_ConfigureKeyboard::Enter(Vorlanx* owner)
{
    CMenuScreen::Enter(owner);
    const std::string overlay = "Menu/CofigureKeyboard";
    VX::Menu::IMenuOverlay& o = VX::Menu::GetOverlayStore().GetOverlay(overlay);
    // The stored aspect goes into the fit and the result is stored back, ready for the next fit.
    FittedAspect() = FitOverlayToScreen(o, FittedAspect());
    VX::Menu::IMenuElement& back = VX::Menu::GetChildElement(overlay + "_Container", overlay + "_Back");
    // Measured from the container, so the item keeps its distance above it: a container at 100
    // puts the back item at 300.
    back.SetZOrder(back.GetParentZOrder() + 200);
    o.Show();
}

void CMenuScreen_ConfigureKeyboard::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    HideOverlay("Menu/CofigureKeyboard");
}

void CMenuScreen_ConfigureKeyboard::OnAccept()
{
    PlayMenuSound("Ui/menu_accept");
    Goto(m_backId);
}

// ---------------------------------------------------------------- gamepad

namespace
{
// Pairs the name of a binding item's overlay element with the joypad action that the item rebinds.
struct BindingEntry
{
    const char* name;
    int action;
};
// CreateItems adds the items in this order, ahead of Reset and Back, so the first row is also the
// first item of the page.
const BindingEntry kBindings[] = {
    {"Menu/ConfigureGamepad_Pad_Handbrake", JOYPAD_HANDBRAKE}, {"Menu/ConfigureGamepad_Pad_Acc", JOYPAD_FORWARD},
    {"Menu/ConfigureGamepad_Pad_Rev", JOYPAD_BACKWARD},        {"Menu/ConfigureGamepad_Pad_Left", JOYPAD_LEFT},
    {"Menu/ConfigureGamepad_Pad_Right", JOYPAD_RIGHT},         {"Menu/ConfigureGamepad_Pad_Fire", JOYPAD_FIRE},
    {"Menu/ConfigureGamepad_Pad_Pause", JOYPAD_PAUSE},         {"Menu/ConfigureGamepad_Pad_CamLeft", JOYPAD_CAMERA_LEFT},
    {"Menu/ConfigureGamepad_Pad_CamRight", JOYPAD_CAMERA_RIGHT}};
} // namespace

CMenuScreen_ConfigureGamepad::CMenuScreen_ConfigureGamepad(CMenuStateMachine* machine, int backId)
    : CMenuScreen(machine, EMenuScreen_ConfigureGamepad, backId)
{
}

void CMenuScreen_ConfigureGamepad::CreateItems()
{
    for (const BindingEntry& b : kBindings)
        AddItem(std::make_shared<CMenuItem_InputBinding>(b.name, b.action));
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/ConfigureGamepad_Reset", true));
    AddItem(std::make_shared<CMenuItem_TextArea>("Menu/ConfigureGamepad_Back", true));
    SelectFirstItem();
}

// The binding items share m_items with the plain Reset and Back texts; the cast gives null for
// those two and they are skipped.
void CMenuScreen_ConfigureGamepad::RefreshBindings()
{
    for (const auto& item : m_items)
        if (auto* binding = dynamic_cast<CMenuItem_InputBinding*>(item.get()))
            binding->Refresh();
}

void CMenuScreen_ConfigureGamepad::Enter(Vorlanx* owner)
{
    CMenuScreen::Enter(owner);
    FitAndShow("Menu/ConfigureGamepad", FittedAspect());
    // The page starts with no capture running, whatever state the joypad was left in; otherwise
    // Execute would poll and the mouse handlers would ignore input from the start.
    GetJoyPad().SetCapturing(false);
    // Navigation is off while the page is open, so a button pressed to become a binding does not
    // also steer the menu. The controls state may be null, and the step is then skipped.
    if (ControlsState* controls = GetControlsState())
        controls->SetMenuNavigation(false);
}

// Advances a running capture by one poll per frame. Nothing happens unless the joypad is capturing
// and the current item is a binding item, and the steps after the poll wait until PollCapture
// reports true.
void CMenuScreen_ConfigureGamepad::Execute(Vorlanx*, float)
{
    if (!GetJoyPad().IsCapturing() || !m_current)
        return;
    auto* binding = dynamic_cast<CMenuItem_InputBinding*>(m_current);
    if (!binding || !binding->PollCapture())
        return;
    // The new binding may have been taken from another action.
    RefreshBindings();
    // Clears the controls once the capture is done, so that the press just bound is not acted on
    // as well.
    if (ControlsState* controls = GetControlsState())
        controls->Clear();
}

void CMenuScreen_ConfigureGamepad::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    HideOverlay("Menu/ConfigureGamepad");
    if (ControlsState* controls = GetControlsState())
    {
        // Undoes the switch made in Enter. The clear that follows keeps input gathered on this
        // page from reaching the next screen.
        controls->SetMenuNavigation(true);
        controls->Clear();
    }
    // A capture cut short by leaving must not keep the joypad captured.
    GetJoyPad().SetCapturing(false);
    // Saving happens on every exit, so new bindings and a reset to the defaults are both kept
    // without a separate confirmation.
    GetJoyPad().SaveBindings();
}

// With a binding item current, this plays the sound and does nothing more; following the capture
// is left to Execute.
void CMenuScreen_ConfigureGamepad::OnAccept()
{
    PlayMenuSound("Ui/menu_accept");
    if (IsCurrent("Menu/ConfigureGamepad_Reset"))
    {
        // The joypad takes the defaults at once and the items are refreshed to match, but they are
        // not saved until Exit.
        GetJoyPad().SetDefaultBindings();
        RefreshBindings();
    }
    else if (IsCurrent("Menu/ConfigureGamepad_Back"))
        Goto(m_backId);
}

// While a capture runs, the event is answered with true and kept from the base screen. Execute
// polls whichever item is current, so the mouse must not change the selection in the middle of a
// capture.
bool CMenuScreen_ConfigureGamepad::MouseMoved(const OIS::MouseEvent& e)
{
    return GetJoyPad().IsCapturing() ? true : CMenuScreen::MouseMoved(e);
}

// Held back like movement, so a click during a capture cannot set off Reset or Back.
bool CMenuScreen_ConfigureGamepad::MousePressed(const OIS::MouseEvent& e, OIS::MouseButtonID button)
{
    return GetJoyPad().IsCapturing() ? true : CMenuScreen::MousePressed(e, button);
}

// The capture state is tested anew for each event, so if a capture ends between a press and its
// release, the base screen receives the release alone.
bool CMenuScreen_ConfigureGamepad::MouseReleased(const OIS::MouseEvent& e, OIS::MouseButtonID button)
{
    return GetJoyPad().IsCapturing() ? true : CMenuScreen::MouseReleased(e, button);
}
