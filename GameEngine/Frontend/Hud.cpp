/*
 * Copies game state into overlay elements that are looked up by name, frame by frame. Show and
 * Hide throw if one of the main overlays is missing, whereas a missing single element is mostly
 * just skipped. Update reads the mission, car, weapon and combo from the game source and does
 * nothing while the HUD is hidden. The info panel is driven by m_messageId, m_variant and
 * m_infoEnd: the show methods set them, and UpdateInfoScreen draws from them until the time is up.
 */
#include "GameEngine/Frontend/Hud.h"

#include "GameEngine/Frontend/HudOverlayStore.h"
#include "GameEngine/Frontend/HudSources.h"
#include "GameEngine/GameClock.h"

#include <OgreException.h>
#include <OgreRay.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using VX::Hud::IHudElement;
using VX::Hud::IHudObjective;
using VX::Hud::IHudOverlay;

// The index is the message ID, so the order is fixed: entry 2 serves the zombie counter, and 5, 6
// and 13 are the IDs IsBlocking tests.
const char* const HudInfoMessages[16] = {
    "HUD/tip_survivor_safe_houses",
    "HUD/tip_base_direction",
    "HUD/kill_zombies_area",
    "HUD/wait_for_survivors",
    "HUD/stop_car_marker",
    "HUD/mission_failed",
    "HUD/mission_complete",
    "HUD/car_full_drive_base",
    "HUD/drive_base_rescue_others",
    "HUD/go_rescue_others",
    "HUD/no_more_civils",
    "HUD/secondary_objective_completed",
    "HUD/secondary_objective_failed",
    "HUD/mission_failed_survivors_killed",
    "HUD/mission_completed_return_base",
    "HUD/hurry_to_rescue_others",
};

namespace
{
// HideComboMeter hides exactly these, so an element that UpdateCombo can show has to be listed
// here or it stays on screen.
const char* const kComboElements[9] = {
    "Hud/Multiplayer",       "Hud/Combo",        "Hud/ComboRockets", "Hud/ComboRailgun", "Hud/ComboFlameThrower",
    "Hud/ComboMachinegun",   "Hud/ComboSide",    "Hud/ComboFront",   "Hud/ComboBack",
};

// Overlays the HUD cannot work without.
const char* const kHudOverlays[] = {
    "Hud/ComboSystem", "Hud/WhiteScreen", "Hud/ComboMeter", "Hud/ExplosionTimer",
    "Hud/PointsCounter", "Hud/PlayerInfo", "Hud/InfoScreen",
};

// The bar's height when all health is lost; it grows with damage, not with health.
const float kHealthBarHeight = 83.0f;

// Once one of these is set, ShowInfoScreen and ShowCustomInfoScreen refuse to replace it, even
// after its time has run out.
bool IsBlocking(int id) { return id == 5 || id == 6 || id == 13; }

const char* MessageMaterial(int id)
{
    // IDs outside the table, such as -2 for the custom panel, give null, and the callers then keep
    // the current material.
    return id >= 0 && id < 16 ? HudInfoMessages[id] : nullptr;
}
} // namespace

CHud& GetHud()
{
    // Built on the first call, whose constructor runs Show, so the overlays must be loaded by
    // then. If it throws, the next call tries again.
    static CHud hud;
    return hud;
}

CHud::CHud()
{
    Show();
    // The combo parts start hidden; UpdateCombo brings them up once the multiplier exceeds 1.
    for (const char* name : kComboElements)
        if (IHudElement* e = Element(name))
            e->Hide();
}

CHud::~CHud() = default;

VX::Hud::IHudOverlayStore& CHud::Store() const { return VX::Hud::GetHudOverlayStore(); }

IHudElement* CHud::Element(const std::string& name) const { return Store().FindElement(name); }

void CHud::RequireOverlay(const std::string& name) const
{
    if (!Store().FindOverlay(name))
        throw Ogre::ItemIdentityException(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Could not find overlay " + name,
                                          "CHud", "Hud", __LINE__);
}

void CHud::ShowOverlay(const std::string& name, bool required)
{
    if (required)
        RequireOverlay(name);
    if (IHudOverlay* o = Store().FindOverlay(name))
        o->Show();
}

void CHud::HideOverlay(const std::string& name, bool required)
{
    if (required)
        RequireOverlay(name);
    if (IHudOverlay* o = Store().FindOverlay(name))
        o->Hide();
}

void CHud::SetIconOverlaysVisible(bool visible)
{
    for (MarkerList* list : {&m_rescue, &m_safeHouse, &m_zombieArea, &m_gameFinish})
        for (auto& marker : *list)
        {
            if (marker->overlay)
                visible ? marker->overlay->Show() : marker->overlay->Hide();
            if (marker->healthBar)
                visible ? marker->healthBar->Show() : marker->healthBar->Hide();
        }
}

void CHud::Show()
{
    // All are checked before any is touched, so a missing overlay throws without leaving the HUD
    // half switched.
    for (const char* name : kHudOverlays)
        RequireOverlay(name);
    m_visible = true;
    // These three stay off until their own events show them through ShowComboMeter or
    // FlashWhiteScreen.
    HideOverlay("Hud/ComboSystem", true);
    HideOverlay("Hud/WhiteScreen", true);
    HideOverlay("Hud/ComboMeter", true);
    // The mission is read at this moment only; if it changes later, Show has to run again for the
    // timer overlay to follow.
    if (VX::Hud::GetHudGameSource().GetMission().number == 17)
        ShowOverlay("Hud/ExplosionTimer", true);
    ShowOverlay("Hud/PointsCounter", true);
    ShowOverlay("Hud/PlayerInfo", true);
    ShowOverlay("Hud/InfoScreen", true);
    ShowOverlay("HUD/safe_house_icon", false);
    ShowOverlay("HUD/rescue_people_icon", false);
    SetIconOverlaysVisible(true);
}

void CHud::Hide()
{
    for (const char* name : kHudOverlays)
        RequireOverlay(name);
    m_visible = false;
    for (const char* name : kHudOverlays)
        HideOverlay(name, true);
    HideOverlay("HUD/safe_house_icon", false);
    HideOverlay("HUD/rescue_people_icon", false);
    SetIconOverlaysVisible(false);
}

std::string CHud::FormatMinutesSeconds(int seconds)
{
    // Negative times show as 0:00; 125 seconds give 2:05.
    seconds = std::max(0, seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

std::string CHud::FormatRounds(int rounds)
{
    char text[32];
    // At least three digits: 7 becomes 007, while 1000 keeps its four.
    std::snprintf(text, sizeof text, "%03d", std::max(0, rounds));
    return text;
}

std::string CHud::FormatHeight(float height)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", height);
    return text;
}

// Right-aligned numbers: the left edge moves with the caption's length.
void CHud::SetRightAligned(const std::string& name, const std::string& caption, float offset, float charWidth)
{
    if (IHudElement* e = Element(name))
    {
        e->SetCaption(caption);
        // Works for a left edge measured from a right-hand anchor. With 9 units a character and an
        // offset of -80, "5" starts at -89 and "12" at -98, so both end at -80; this assumes
        // characters of equal width.
        e->SetLeft(-(static_cast<float>(caption.size()) * charWidth) + offset);
    }
}

void CHud::Update(float dt)
{
    if (!m_visible)
        return;
    UpdatePoints(dt);
    UpdateSecondaryCounters();
    UpdateWeapon();
    UpdatePassengers();
    UpdateHealthBar(dt);
    UpdateRescueIcons(dt);
    UpdateSimpleIcons(m_gameFinish, dt);
    UpdateSafeHouseIcons(dt);
    UpdateSimpleIcons(m_zombieArea, dt);
    SeparateObjectiveIcons();
    KeepIconsOffHudPanels();
    UpdateInfoScreen();
    UpdateCombo();
    UpdateExplosionTimer();
}

void CHud::UpdatePoints(float dt)
{
    const float target = static_cast<float>(static_cast<int>(VX::Hud::GetHudGameSource().GetMission().cashEarned));
    // Only gains are counted up; a lower target is taken over at once.
    if (m_shownPoints < target)
    {
        // A frame shorter than a millisecond would overshoot the target.
        const float ms = std::max(1.0f, dt * 1000.0f);
        // Each frame closes a share of the gap: from 0 towards 1000, a 20 ms frame adds 1000 / 20
        // = 50. The steps shrink as the gap does.
        m_shownPoints = std::min(target, m_shownPoints + (target - m_shownPoints) / ms);
    }
    else
        m_shownPoints = target;
    // Rounded to the nearest whole number, so 999.6 already reads 1000 while the count is still
    // closing in.
    SetRightAligned("Hud/Points", std::to_string(static_cast<long long>(std::floor(m_shownPoints + 0.5f))), -45.0f);
}

void CHud::UpdateSecondaryCounters()
{
    IHudElement* timerBg = Element("Hud/TimerBG");
    IHudElement* killBg = Element("Hud/KillCounterBG");
    // Both are hidden first, so at most one counter shows, and none without a mission or with
    // another kind of secondary objective.
    if (timerBg)
        timerBg->Hide();
    if (killBg)
        killBg->Hide();
    const VX::Hud::HudMissionView mission = VX::Hud::GetHudGameSource().GetMission();
    if (!mission.exists)
        return;
    if (mission.secondaryKind == 1)
    {
        // Kept between 0 and the limit: a limit of 90 with 100 seconds elapsed gives 0, and a
        // negative elapsed time cannot show more than 90.
        const float left = std::min(mission.timeLimit, std::max(0.0f, mission.timeLimit - mission.elapsedSeconds));
        SetRightAligned("Hud/Timer", FormatMinutesSeconds(static_cast<int>(left)), -25.0f);
        if (timerBg)
            timerBg->Show();
    }
    else if (mission.secondaryKind == 2)
    {
        SetRightAligned("Hud/KillCounter", std::to_string(std::max(0, mission.killsNeeded)), -48.0f);
        if (killBg)
            killBg->Show();
    }
}

void CHud::UpdateWeapon()
{
    IHudElement* icon = Element("Hud/WeaponIcon");
    IHudElement* ammo = Element("Hud/Ammo");
    const VX::Hud::HudWeaponView weapon = VX::Hud::GetHudGameSource().GetWeapon();
    // A weapon without rounds still gets its icon and text updated, but both are hidden.
    const bool shown = weapon.hasWeapon && weapon.rounds > 0;
    if (weapon.hasWeapon)
    {
        if (icon)
            icon->SetMaterialName(weapon.iconMaterial);
        SetRightAligned("Hud/Ammo", FormatRounds(weapon.rounds), -155.0f);
    }
    for (IHudElement* e : {icon, ammo})
        if (e)
            shown ? e->Show() : e->Hide();
}

void CHud::UpdatePassengers()
{
    const VX::Hud::HudCarView car = VX::Hud::GetHudGameSource().GetCar();
    SetRightAligned("Hud/Passengers", std::to_string(car.passengers) + "/" + std::to_string(car.seats), -145.0f);
}

void CHud::UpdateHealthBar(float dt)
{
    IHudElement* red = Element("Hud/HealthStatusRed");
    IHudElement* black = Element("Hud/HealthStatusBlack");
    const VX::Hud::HudCarView car = VX::Hud::GetHudGameSource().GetCar();
    // Without a car the bar stays as it was. With one, maxHealth must not be zero, as it is the
    // divisor below.
    if (!red || !black || !car.exists)
        return;
    const double now = VX::NowSeconds();
    // The red part is the lost health: 75 of 100 gives 83 - 62.25 = 20.75.
    m_redHeight = kHealthBarHeight - kHealthBarHeight * car.health / car.maxHealth;
    red->SetHeightParameter(FormatHeight(m_redHeight));
    // A change of health holds the black bar at its old height for a second and records how far it
    // is from the red one. A further change within that second starts the wait again.
    if (car.health != m_lastHealth)
    {
        m_blackDelayEnd = now + 1.0;
        m_lastHealth = car.health;
        m_gap = m_redHeight - black->GetHeight();
    }
    if (now > m_blackDelayEnd)
    {
        // A long frame closes the gap instead of overshooting it, which
        // would make the bar flip from side to side.
        m_gap -= m_gap * std::min(1.0f, dt * 4.0f);
        // The black bar trails the red one by the remaining gap. With a gap of 20.75 and a 0.05 s
        // frame, a fifth is closed, leaving 16.6 and a black height of 4.15.
        black->SetHeightParameter(FormatHeight(m_redHeight - m_gap));
    }
    m_redHeight > 0.0f ? red->Show() : red->Hide();
}

void CHud::ResetHealthBar()
{
    const VX::Hud::HudCarView car = VX::Hud::GetHudGameSource().GetCar();
    // Taking over the current health keeps the next update from seeing a change, so both bars jump
    // to their place without delay or trailing.
    m_lastHealth = car.health;
    m_redHeight = car.exists ? kHealthBarHeight - kHealthBarHeight * car.health / car.maxHealth : 0.0f;
    m_gap = 0.0f;
    m_blackDelayEnd = 0.0;
    for (const char* name : {"Hud/HealthStatusRed", "Hud/HealthStatusBlack"})
        if (IHudElement* e = Element(name))
            e->SetHeightParameter(FormatHeight(m_redHeight));
    if (IHudElement* red = Element("Hud/HealthStatusRed"))
        m_redHeight > 0.0f ? red->Show() : red->Hide();
}

// ------------------------------------------------------------------ info panel

bool CHud::ShowInfoScreen(int messageId, int variant, float seconds, bool skipIfSame)
{
    if (IsBlocking(m_messageId))
        return false;
    // Compares the ID only, so a repeat is refused even when the earlier showing has expired.
    if (skipIfSame && messageId == m_messageId)
        return false;
    ShowOverlay("Hud/InfoScreen", false);
    m_messageId = messageId;
    m_variant = variant;
    // The duration is cut to whole seconds: 2.9 shows for 2.
    m_infoEnd = VX::NowSeconds() + static_cast<int>(seconds);
    // Restores the standard size, which ShowCustomInfoScreen changes to 679 by 154.
    if (IHudElement* big = Element("Hud/BigInfoScreenBg"))
        big->SetDimensions(608, 171);
    // Drawn at once instead of waiting for the next Update.
    UpdateInfoScreen();
    return true;
}

bool CHud::ShowCustomInfoScreen()
{
    if (m_customMaterial.empty() || IsBlocking(m_messageId))
        return false;
    ShowOverlay("Hud/InfoScreen", false);
    // An ID outside the message table, so UpdateBigPanel does not replace the custom material set
    // below.
    m_messageId = -2;
    m_variant = kBigPanel;
    if (IHudElement* big = Element("Hud/BigInfoScreenBg"))
    {
        big->SetMaterialName(m_customMaterial);
        big->SetDimensions(679, 154);
    }
    m_infoEnd = VX::NowSeconds() + m_customSeconds;
    return true;
}

void CHud::SetCustomInfoScreen(const std::string& material, int seconds)
{
    // Only stored; ShowCustomInfoScreen displays it, and an empty material makes that call return
    // false.
    m_customMaterial = material;
    m_customSeconds = seconds;
}

void CHud::UpdateInfoScreen()
{
    if (m_variant == kSmallPanel)
        UpdateSmallPanel();
    else if (m_variant == kBigPanel)
        UpdateBigPanel();
    else
        for (const char* name : {"Hud/BigInfoScreenBg", "Hud/SmallInfoScreenBg"})
            if (IHudElement* e = Element(name))
                e->Hide();
    // The counter belongs to the zombie-area panel only: left on beside
    // another message, or as the overlay script starts it, it stands alone
    // as a red figure over the street.
    if (m_messageId != 2)
        if (IHudElement* counter = Element("Hud/ZombieCounter"))
            counter->Hide();
}

void CHud::UpdateBigPanel()
{
    IHudElement* big = Element("Hud/BigInfoScreenBg");
    IHudElement* small = Element("Hud/SmallInfoScreenBg");
    if (!big || !small)
        return;
    // Expiry only hides the panel: the message ID and variant stay set, and IsBlocking still sees
    // them.
    if (VX::NowSeconds() < m_infoEnd)
    {
        if (const char* material = MessageMaterial(m_messageId))
            big->SetMaterialName(material);
        big->Show();
        small->Hide();
    }
    else
        big->Hide();
    big->SetLeft(-304);
}

// Message 2 does not expire here: its panel stays up after m_infoEnd until HideZombieCounter or
// another message removes it. Other messages hide the panel when their time is up.
void CHud::UpdateSmallPanel()
{
    IHudElement* big = Element("Hud/BigInfoScreenBg");
    IHudElement* small = Element("Hud/SmallInfoScreenBg");
    IHudElement* counter = Element("Hud/ZombieCounter");
    if (!big || !small || !counter)
        return;
    if (VX::NowSeconds() < m_infoEnd)
    {
        if (const char* material = MessageMaterial(m_messageId))
            small->SetMaterialName(material);
        small->Show();
        big->Hide();
        if (m_messageId != 2)
            counter->Hide();
    }
    else if (m_messageId != 2)
        small->Hide();
}

void CHud::ShowZombieCounter(int zombiesLeft)
{
    IHudElement* big = Element("Hud/BigInfoScreenBg");
    IHudElement* small = Element("Hud/SmallInfoScreenBg");
    IHudElement* counter = Element("Hud/ZombieCounter");
    if (!big || !small || !counter)
        return;
    small->SetMaterialName(HudInfoMessages[2]);
    small->Show();
    big->Hide();
    // The counter takes over the panel state only once the current message has expired and is not
    // a blocking one. Until then m_messageId keeps its value, and unless that is 2 already, the
    // next UpdateInfoScreen hides the counter again, so it has to be shown anew to take over
    // later.
    if (VX::NowSeconds() >= m_infoEnd && !IsBlocking(m_messageId))
    {
        // The counter's panel is the small one: keep the panel update from
        // hiding it again next frame.
        m_messageId = 2;
        m_variant = kSmallPanel;
    }
    SetRightAligned("Hud/ZombieCounter", std::to_string(zombiesLeft), -80.0f, 9.0f);
    counter->Show();
}

void CHud::HideZombieCounter()
{
    for (const char* name : {"Hud/SmallInfoScreenBg", "Hud/BigInfoScreenBg", "Hud/ZombieCounter"})
        if (IHudElement* e = Element(name))
            e->Hide();
}

// ------------------------------------------------------------------ combo, flash, timer

void CHud::ShowComboMeter() { ShowOverlay("Hud/ComboMeter", false); }

void CHud::ShowCashGradient()
{
    if (IHudElement* e = Element("Hud/CashGradient"))
        e->Show();
}

void CHud::HideComboMeter()
{
    HideOverlay("Hud/ComboMeter", false);
    if (IHudElement* e = Element("Hud/CashGradient"))
        e->Hide();
    // UpdateCombo never hides its elements, so they are all cleared here for the next combo.
    for (const char* name : kComboElements)
        if (IHudElement* e = Element(name))
            e->Hide();
}

void CHud::UpdateCombo()
{
    const VX::Hud::HudComboView combo = VX::Hud::GetHudGameSource().GetCombo();
    // While a combo collects points, the text shows their product with the multiplier, such as 150
    // times 3 as 450; without points it shows the last award. The cast comes before the
    // multiplication so that large scores do not overflow int.
    if (IHudElement* cash = Element("Hud/CashText"))
        cash->SetCaption(std::to_string(combo.points > 0 ? static_cast<long long>(combo.points) * combo.multiplier
                                                         : static_cast<long long>(combo.lastAward)));
    if (combo.multiplier <= 1)
        return;
    // An element and its text are looked up separately, so either may be missing.
    auto showWith = [this](const std::string& element, const std::string& text, int value) {
        if (IHudElement* e = Element(element))
            e->Show();
        if (IHudElement* t = Element(text))
            t->SetCaption(std::to_string(value));
    };
    showWith("Hud/Multiplayer", "Hud/MultiplayerText", combo.multiplier);
    showWith("Hud/Combo", "Hud/ComboText", combo.totalKills);
    for (std::size_t i = 0; i < combo.kinds.size(); ++i)
    {
        // The kind's name doubles as the element's name, and adding "Text" gives its caption
        // element.
        const std::string& name = combo.kinds[i].first;
        showWith(name, name + "Text", combo.kinds[i].second);
        // Stacks the kinds 42 units apart, in list order: -81, -123, -165 and so on.
        if (IHudElement* e = Element(name))
            e->SetTop(-81.0f - 42.0f * static_cast<float>(i));
    }
}

void CHud::FlashWhiteScreen()
{
    // Throws when the overlay is missing, so the pointer below is used without a check.
    RequireOverlay("Hud/WhiteScreen");
    IHudOverlay* white = Store().FindOverlay("Hud/WhiteScreen");
    white->SetZOrder(650);
    white->Show();
    // The flash starts fully transparent; SetWhiteScreenAlpha has to raise the alpha before
    // anything is seen.
    Store().MakeMaterialAlphaBlended("Effects/white_unlit", 0.0f);
}

void CHud::SetWhiteScreenAlpha(float alpha) { Store().SetMaterialManualAlpha("Effects/white_unlit", alpha); }

void CHud::UpdateExplosionTimer()
{
    const VX::Hud::HudMissionView mission = VX::Hud::GetHudGameSource().GetMission();
    if (mission.number != 17)
        return;
    // Counts down from 110 seconds and stays at 0 afterwards. At 45.5 seconds elapsed, 64.5
    // remain, cut to 64 and shown as 1:04.
    const float left = std::min(110.0f, std::max(0.0f, 110.0f - mission.elapsedSeconds));
    if (IHudElement* e = Element("Hud/ExplosionTimerCounter"))
        e->SetCaption(FormatMinutesSeconds(static_cast<int>(left)));
}
