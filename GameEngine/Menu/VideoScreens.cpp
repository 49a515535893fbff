/*
 * Runs the screens that play by themselves: a logo that a black overlay uncovers and covers again,
 * and two clips that move on when they end or are skipped. The splash is a small state machine
 * stepped by Execute, which keeps the phase, its time and the overlay's alpha in members between
 * calls. Both clip screens build on CVideoScreen, whose Enter and Exit start and stop the video on
 * one common material. Each adds its own band, overlay and sound around those calls, and its Exit
 * has to undo what its Enter started.
 */
#include "GameEngine/Menu/VideoScreens.h"

#include "GameEngine/Menu/MenuOverlayStore.h"
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/Menu/MenuStateMachine.h"

using VX::Menu::GetMenuServices;
using VX::Menu::GetOverlayStore;

namespace
{
const char* const kBlackScreen = "VXfx/BlackScreen";

// Looks the overlay up on each call instead of keeping a pointer. The return dereferences the
// result, so a missing overlay has to end in ThrowItemNotFound.
VX::Menu::IMenuOverlay& BlackScreen()
{
    VX::Menu::IMenuOverlay* o = GetOverlayStore().FindOverlay(kBlackScreen);
    if (!o)
        VX::Menu::ThrowItemNotFound("Could not find overlay VXfx/BlackScreen", "CMenuScreen_SplashTalvor");
    return *o;
}
} // namespace

CMenuScreen_SplashTalvor::CMenuScreen_SplashTalvor(CMenuStateMachine* machine)
    : CMenuScreen(machine, EMenuScreen_SplashTalvor)
{
}

void CMenuScreen_SplashTalvor::Enter(Vorlanx* owner)
{
    CMenuScreen::Enter(owner);
    VX::Menu::IMenuOverlay& black = BlackScreen();
    black.SetZOrder(650);
    GetMenuServices().setBlackScreenAlpha(m_alpha);
    black.Show();
    m_phaseTime = 0;
    m_alpha = 1;
    m_phase = 0;
}

// Without a skip, in the unit of dt: 0.2 black, a fade-in of 1.25 (1 / 0.8), 2.5 of logo, a
// fade-out of about 1.43 (1 / 0.7) and 0.666 black, so about 6 until the main menu.
void CMenuScreen_SplashTalvor::Execute(Vorlanx*, float dt)
{
    switch (m_phase)
    {
    case 0:
        m_alpha = 1;
        m_phaseTime += dt;
        if (m_phaseTime > 0.2f)
        {
            // The logo is shown while black is still at full alpha, so that phase 1 uncovers it
            // gradually.
            VX::Menu::IMenuOverlay& logo = GetOverlayStore().GetOverlay("Menu/SplashTalvor");
            FittedAspect() = FitOverlayToScreen(logo, FittedAspect());
            logo.Show();
            m_phase = 1;
        }
        break;
    case 1:
        m_alpha -= dt * 0.8f;
        if (m_alpha < 0)
        {
            m_phaseTime = 0;
            m_phase = 2;
        }
        break;
    case 2:
        // Phase 1 ends with alpha slightly below 0; setting it to exactly 0 gives phase 3 a clean
        // start for its rise.
        m_alpha = 0;
        m_phaseTime += dt;
        // Only this phase reads m_skip. A key pressed during the fade-in is remembered and ends
        // the hold on its first step, while both fades keep their length.
        if (m_phaseTime > 2.5f || m_skip)
            m_phase = 3;
        break;
    case 3:
        m_alpha += dt * 0.7f;
        if (m_alpha > 1)
        {
            m_phaseTime = 0;
            m_phase = 4;
        }
        break;
    default:
        m_alpha = 1;
        m_phaseTime += dt;
        if (m_phaseTime > 0.666f)
            Goto(EMenuScreen_MainMenu);
        break;
    }
    GetMenuServices().setBlackScreenAlpha(m_alpha);
}

bool CMenuScreen_SplashTalvor::KeyPressed(const OIS::KeyEvent&)
{
    m_skip = true;
    return true;
}

void CMenuScreen_SplashTalvor::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    GetOverlayStore().GetOverlay("Menu/SplashTalvor").Hide();
    m_itemsCreated = false;
    BlackScreen().Hide();
}

// ---------------------------------------------------------------- videos

const char* const CVideoScreen::kMaterial = "Video/common_material";

CVideoScreen::CVideoScreen(CMenuStateMachine* machine, int id, const std::string& clip)
    : CMenuScreen(machine, id), m_clip(clip)
{
}

void CVideoScreen::Enter(Vorlanx*)
{
    // No items and no log line of the base: the clip starts at once.
    GetMenuServices().startVideo(m_clip, kMaterial);
}

void CVideoScreen::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    GetMenuServices().stopVideo(kMaterial);
}

// True shortly before the real end: with a duration of 60, from just above 59.9. A position that
// stops a little short of the duration therefore still ends the screen. Position and duration both
// 0 count as finished too.
bool CVideoScreen::ClipFinished() const
{
    const VX::Menu::MenuServices& s = GetMenuServices();
    return s.videoTimePosition() > s.videoDuration() - 0.1;
}

void CVideoScreen::Letterbox(const std::string& container)
{
    const auto& store = GetOverlayStore();
    const float w = static_cast<float>(store.GetWindowWidth());
    const float h = static_cast<float>(store.GetWindowHeight());
    if (h / w < 0.5625f)
        return; // wider than 16:9: the band keeps its authored size
    // The 16:9 band spans the window's width; x is what is left above and
    // below it (1 - 720 / h on a window 1280 pixels wide).
    const float x = 1.0f - 0.5625f * w / h;
    // On a 1280 x 1024 window x is 1 - 720 / 1024 = 0.297, so the top is 0.148 and the height
    // 0.703, with equal bars above and below. At exactly 16:9 x is 0 and the band fills the
    // window.
    VX::Menu::IMenuElement& band = GetOverlayStore().GetElement(container);
    band.SetTop(x / 2);
    band.SetHeight(1 - x);
}

namespace
{
bool IsSkipKey(const OIS::KeyEvent& e)
{
    return e.key == OIS::KC_ESCAPE || e.key == OIS::KC_BACK || e.key == OIS::KC_RETURN;
}
} // namespace

CMenuScreen_Intro::CMenuScreen_Intro(CMenuStateMachine* machine)
    : CVideoScreen(machine, EMenuScreen_Intro, "Video/intro.ogv")
{
}

// The band is sized before its overlay is shown, and the menu music is stopped before the intro's
// own sound starts, so that the two don't overlap.
void CMenuScreen_Intro::Enter(Vorlanx* owner)
{
    Letterbox("Menu/Intro_video");
    GetOverlayStore().GetOverlay("Menu/Intro").Show();
    CVideoScreen::Enter(owner);
    GetMenuServices().stopSound("Music/menu");
    VX::Menu::PlayMenuMusic("Intro/audio");
}

void CMenuScreen_Intro::Execute(Vorlanx*, float)
{
    if (ClipFinished())
        Goto(EMenuScreen_BriefingScreen);
}

bool CMenuScreen_Intro::KeyPressed(const OIS::KeyEvent& e)
{
    if (IsSkipKey(e))
        Goto(EMenuScreen_BriefingScreen);
    return true;
}

void CMenuScreen_Intro::Exit(Vorlanx* owner)
{
    GetOverlayStore().GetOverlay("Menu/Intro").Hide();
    CVideoScreen::Exit(owner);
    GetMenuServices().stopSound("Intro/audio");
}

CMenuScreen_Outro::CMenuScreen_Outro(CMenuStateMachine* machine)
    : CVideoScreen(machine, EMenuScreen_Outro, "Video/outro.ogv")
{
}

void CMenuScreen_Outro::Enter(Vorlanx* owner)
{
    Letterbox("Menu/Outro_video");
    GetOverlayStore().GetOverlay("Menu/Outro").Show();
    CVideoScreen::Enter(owner);
    GetMenuServices().stopSound("Music/menu");
    VX::Menu::PlayMenuMusic("Outro/audio");
}

void CMenuScreen_Outro::Execute(Vorlanx*, float)
{
    if (ClipFinished())
        Goto(EMenuScreen_Credits);
}

bool CMenuScreen_Outro::KeyPressed(const OIS::KeyEvent& e)
{
    if (IsSkipKey(e))
        Goto(EMenuScreen_Credits);
    return true;
}

// Nothing here tests how the outro ended, so skipping it deletes the save file just as watching it
// to the end does.
void CMenuScreen_Outro::Exit(Vorlanx* owner)
{
    GetOverlayStore().GetOverlay("Menu/Outro").Hide();
    CVideoScreen::Exit(owner);
    GetMenuServices().stopSound("Outro/audio");
    // A finished story starts over, also when its progress never reached
    // a save file.
    GetMenuServices().deleteSaveFile();
}
