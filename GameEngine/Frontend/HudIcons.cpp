// The HUD's objective icons: creation, removal, placement at the screen
// border and separation of icons that would cover each other.
#include "GameEngine/Frontend/Hud.h"

#include "GameEngine/Frontend/HudOverlayStore.h"
#include "GameEngine/Frontend/HudSources.h"
#include "GameEngine/GameClock.h"

#include <OgreRay.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using VX::Hud::IHudElement;
using VX::Hud::IHudObjective;
using VX::Hud::IHudOverlay;

namespace
{
// Chooses in AddIcon which marker class is made and whether the icon gets a health bar and texts.
enum IconKind
{
    kRescueIcon,
    kSafeHouseIcon,
    kZombieAreaIcon,
    kGameFinishIcon,
};
// Room in pixels kept free at the right and bottom border, so that an icon placed by its top left
// corner stays on the screen.
const float kIconEdge = 42.0f;
} // namespace

// Builds the part that all four kinds of icon share. AddIcon raises m_iconCounter first, so the
// overlay, panel, bar and texts of one icon carry the same number in their names.
MarkerElements CHud::CreateObjectiveIcon(const std::string& material)
{
    const std::string n = std::to_string(m_iconCounter);
    MarkerElements e;
    e.overlay = &Store().CreateOverlay("ObjectiveOverlayIcon_" + n);
    e.iconPanel = &Store().CreateElement("Panel", "ObjectiveOverlayIconBG_" + n);
    e.iconPanel->SetPixelMetrics();
    // A starting position; PlaceObjectiveIcon replaces it when the icon is first placed.
    e.iconPanel->SetPosition(50, 0.5f);
    e.iconPanel->SetDimensions(43, 42);
    e.iconPanel->SetMaterialName(material);
    e.overlay->Add2D(*e.iconPanel);
    // Panels start at 40000, health bars at 50000 and texts at 60000. With fewer than 10000 icons
    // counted, the bars lie above the panels and the texts above the bars, even between different
    // icons.
    e.iconPanel->SetZOrder(40000 + m_iconCounter);
    e.overlay->Show();
    return e;
}

// Needs the icon panel from CreateObjectiveIcon, since the bar becomes its child and is positioned
// relative to it. UpdateRescueIcons later changes the bar's height with the hideout's damage.
void CHud::CreateIconHealthBar(MarkerElements& e)
{
    const std::string n = std::to_string(m_iconCounter);
    e.healthBar = &Store().CreateElement("Panel", "ObjectiveOverlayHealthBar_" + n);
    e.healthBar->SetPixelMetrics();
    e.healthBar->SetPosition(6, 14);
    e.healthBar->SetDimensions(31, 20);
    e.healthBar->SetMaterialName("HUD/red_circle");
    e.iconPanel->AddChild(*e.healthBar);
    e.healthBar->SetZOrder(50000 + m_iconCounter);
}

void CHud::CreateIconText(MarkerElements& e)
{
    const std::string n = std::to_string(m_iconCounter);
    struct TextSpec
    {
        // Appended directly to the icon number: icon 7 gets texts ending in 720 and 712. Both
        // suffixes have two characters, so the names of different icons cannot collide.
        const char* suffix;
        float left, top;
        const char* font;
        // The single colour value is used for red, green and blue, so 0 gives black and 1 gives
        // white.
        float height, colour;
        IHudElement** slot;
    };
    // The slot points into the caller's MarkerElements, so the loop fills in both text pointers.
    // The negative offsets put the texts beyond the panel's left and top edge; IconRect allows for
    // the same 5 and 19 pixels, so change them together.
    const TextSpec specs[] = {
        {"20", -5, -8, "zombie_hud", 20, 0.0f, &e.survivorsText},
        {"12", 5, -19, "arial", 12, 1.0f, &e.distanceText},
    };
    for (const TextSpec& spec : specs)
    {
        IHudElement& text = Store().CreateElement("TextArea", "ObjectiveOverlayIconText_" + n + spec.suffix);
        text.SetPixelMetrics();
        text.SetPosition(spec.left, spec.top);
        text.SetDimensions(30, 12);
        text.SetFont(spec.font, spec.height);
        text.SetColour(spec.colour, spec.colour, spec.colour, 1.0f);
        text.SetCaption("0");
        e.iconPanel->AddChild(text);
        text.SetZOrder(60000 + m_iconCounter);
        *spec.slot = &text;
    }
}

// The list owns the new marker, while the objective is only pointed to and is read on later
// updates. It must therefore be taken out with the matching Remove call before it is destroyed.
// Adding the same objective twice gives two icons, and each Remove call takes away one.
void CHud::AddIcon(MarkerList& list, IHudObjective* objective, const std::string& material, int kind)
{
    ++m_iconCounter;
    MarkerElements e = CreateObjectiveIcon(material);
    switch (kind)
    {
    case kRescueIcon:
        CreateIconHealthBar(e);
        CreateIconText(e);
        list.push_back(std::make_unique<CMissionRescueMarker>(e, objective));
        break;
    case kSafeHouseIcon: list.push_back(std::make_unique<CMissionSafeHouseMarker>(e, objective)); break;
    case kZombieAreaIcon: list.push_back(std::make_unique<CMissionZombieAreaMarker>(e, objective)); break;
    default: list.push_back(std::make_unique<CMissionGameFinishMarker>(e, objective)); break;
    }
}

void CHud::AddRescueIcon(IHudObjective* t) { AddIcon(m_rescue, t, "HUD/hideout_icon", kRescueIcon); }
void CHud::AddSafeHouseIcon(IHudObjective* t) { AddIcon(m_safeHouse, t, "HUD/safe_house_icon", kSafeHouseIcon); }
void CHud::AddZombieAreaIcon(IHudObjective* t) { AddIcon(m_zombieArea, t, "HUD/kill_zombies_icon", kZombieAreaIcon); }
void CHud::AddGameFinishIcon(IHudObjective* t) { AddIcon(m_gameFinish, t, "HUD/safe_house_icon", kGameFinishIcon); }

void CHud::DestroyMarkerElements(CBaseMarker& marker)
{
    // Children before their panel; the overlay lets go of the panel before
    // the panel itself goes.
    for (IHudElement** child : {&marker.survivorsText, &marker.distanceText, &marker.healthBar})
        if (*child)
        {
            // Each pointer is cleared once its element is gone, so a second call on the same
            // marker finds nothing left to destroy.
            Store().DestroyElement(**child);
            *child = nullptr;
        }
    if (marker.overlay)
        Store().DestroyOverlay(*marker.overlay);
    if (marker.iconPanel)
        Store().DestroyElement(*marker.iconPanel);
    marker.overlay = nullptr;
    marker.iconPanel = nullptr;
}

void CHud::RemoveIcon(MarkerList& list, IHudObjective* objective)
{
    // Markers are matched by the objective's address. An objective without an icon in this list is
    // ignored.
    auto it = std::find_if(list.begin(), list.end(), [objective](const auto& m) { return m->objective == objective; });
    if (it == list.end())
        return;
    // This comes before the erase, which deletes the marker and with it the pointers to the
    // elements.
    DestroyMarkerElements(**it);
    list.erase(it);
}

void CHud::RemoveRescueIcon(IHudObjective* t) { RemoveIcon(m_rescue, t); }
void CHud::RemoveSafeHouseIcon(IHudObjective* t) { RemoveIcon(m_safeHouse, t); }
void CHud::RemoveZombieAreaIcon(IHudObjective* t) { RemoveIcon(m_zombieArea, t); }
void CHud::RemoveGameFinishIcon(IHudObjective* t) { RemoveIcon(m_gameFinish, t); }

// Affects the icons present now; one added later is not changed by this call. When blinking stops
// in a dark phase, the next placement shows an off-screen objective's icon steadily again.
void CHud::SetRescueIconsBlinking(bool blinking)
{
    for (auto& m : m_rescue)
        m->blink = blinking ? 1 : 0;
}

void CHud::SetSafeHouseIconsBlinking(bool blinking)
{
    for (auto& m : m_safeHouse)
        m->blink = blinking ? 1 : 0;
}

// Follows the line from the car to the target and finds the nearest side plane of the camera's
// view that it crosses. If the target lies beyond that plane, the crossing point is projected in
// its place, which puts the icon at the border in the target's direction. Without a camera, or
// with the car exactly on the target, the result is 0, 0 and false, and PlaceObjectiveIcon then
// hides the icon.
bool CHud::ProjectToScreen(const Ogre::Vector3& position, float& x, float& y) const
{
    x = y = 0.0f;
    const VX::Hud::HudCameraView camera = VX::Hud::GetHudGameSource().GetCamera();
    const VX::Hud::HudCarView car = VX::Hud::GetHudGameSource().GetCar();
    if (!camera.exists)
        return false;
    const Ogre::Vector3 a = car.position;
    const float d = (position - a).length();
    if (d <= 0.0f)
        return false;
    const Ogre::Vector3 u = (position - a) / d;
    // Stands for no crossing: if the line meets no plane ahead, a target at any ordinary distance
    // counts as on screen.
    float t = 9999999.0f;
    const Ogre::Ray ray(a, u);
    for (const Ogre::Plane& plane : camera.sides)
    {
        const std::pair<bool, Ogre::Real> hit = ray.intersects(plane);
        if (hit.first && hit.second > 0.0f)
            t = std::min(t, static_cast<float>(hit.second));
    }
    // With the target 100 units away and the nearest plane crossed at 30, the point 30 units along
    // the line is projected and the result is true.
    const bool offScreen = d > t;
    const Ogre::Vector3 point = offScreen ? a + u * t : position;
    const Ogre::Vector3 ndc = camera.projection * (camera.view * point);
    const float w = static_cast<float>(Store().GetViewportWidth());
    const float h = static_cast<float>(Store().GetViewportHeight());
    // A point at the eye itself has no screen position: keep the icon centred.
    const float nx = std::isfinite(ndc.x) ? ndc.x : 0.0f;
    const float ny = std::isfinite(ndc.y) ? ndc.y : 0.0f;
    // Maps -1..1 to pixels: at a width of 1280, nx 0 gives 640, and nx 1 gives 1280, which is
    // clamped to 1238. The inner max keeps the upper limit from falling below 0 in a tiny
    // viewport, as std::clamp requires ordered limits.
    x = std::clamp((nx + 1.0f) * 0.5f * w, 0.0f, std::max(0.0f, w - kIconEdge));
    // The vertical axis is flipped, because ny grows upwards while pixels count down from the top.
    y = std::clamp((1.0f - (ny + 1.0f) * 0.5f) * h, 0.0f, std::max(0.0f, h - kIconEdge));
    return offScreen;
}

// Shows an icon just while its objective is off screen and the caller allows it. The caller must
// have set m_frameTime beforehand, because a blinking icon switches between shown and hidden when
// blinkClock lies before it.
void CHud::PlaceObjectiveIcon(CBaseMarker& marker, const Ogre::Vector3& position, double blinkClock, bool blink,
                              bool visible)
{
    float x = 0.0f, y = 0.0f;
    const bool offScreen = ProjectToScreen(position, x, y);
    if (marker.overlay)
    {
        if (!offScreen || !visible)
            marker.overlay->Hide();
        else if (!blink)
            marker.overlay->Show();
        else if (blinkClock < m_frameTime)
            marker.overlay->IsVisible() ? marker.overlay->Hide() : marker.overlay->Show();
    }
    // Also done while the overlay is hidden, so the icon is already in the right place when it
    // appears again.
    if (marker.iconPanel)
        marker.iconPanel->SetPosition(x, y);
}

void CHud::UpdateRescueIcons(float dt)
{
    m_frameTime = VX::NowSeconds();
    const VX::Hud::HudCarView car = VX::Hud::GetHudGameSource().GetCar();
    for (auto& marker : m_rescue)
    {
        marker->Update(dt);
        IHudObjective* objective = marker->objective;
        const int waiting = objective ? objective->GetCiviliansToRescue() - objective->GetCiviliansLeft() : 0;
        // An objective without a hideout counts as standing; one with a hideout drops out when its
        // health reaches zero.
        const bool standing = objective && (!objective->HasHideout() || objective->GetHideoutHealth() > 0.0f);
        if (waiting == 0 || !standing)
        {
            if (marker->overlay)
                marker->overlay->Hide();
            continue;
        }
        // The objective cannot be null from here on: a null one gives a waiting count of 0 and was
        // skipped above.
        const Ogre::Vector3 position = objective->GetObjectivePosition();
        PlaceObjectiveIcon(*marker, position, m_rescueBlinkClock, marker->blink != 0, true);
        if (marker->survivorsText)
        {
            marker->survivorsText->SetCaption(std::to_string(waiting));
            // Reshuffled every frame so neighbouring icons' numbers take turns on top.
            marker->survivorsText->SetZOrder(60000 + std::rand() % 101);
        }
        if (objective->HasHideout() && marker->healthBar)
        {
            const float maxHealth = objective->GetHideoutMaxHealth();
            // A maximum of zero is treated as no health left, which avoids the division and gives
            // the full bar height.
            const float f = maxHealth > 0.0f ? objective->GetHideoutHealth() / maxHealth : 0.0f;
            // The bar shows damage, not health: at a quarter of the health f is 0.25, the height
            // 15 of 20 pixels and the texture scale 0.75. At full health the height is 0 and the
            // bar is hidden.
            const float height = 20.0f - 20.0f * f;
            marker->healthBar->SetHeightParameter(FormatHeight(height));
            height > 0.0f ? marker->healthBar->Show() : marker->healthBar->Hide();
            Store().SetMaterialTextureScaleV(marker->healthBar->GetMaterialName(), 1.0f - f);
        }
        if (marker->distanceText)
        {
            const float distance = (position - car.position).length();
            // Ten world units are shown as one metre and the fraction is cut off, so a distance of
            // 1239 reads 123m.
            marker->distanceText->SetCaption(std::to_string(static_cast<long long>(distance * 0.1f)) + "m");
        }
    }
    // Moved on after the loop, so all blinking icons compare against the same clock and switch in
    // the same frame. A switch every 0.1 seconds or so makes a full blink take about 0.2 seconds.
    if (m_frameTime > m_rescueBlinkClock)
        m_rescueBlinkClock = m_frameTime + 0.1;
}

// Serves lists that have no blink clock of their own; the 0.0 passed instead matters just for a
// marker whose blink flag is set.
void CHud::UpdateSimpleIcons(MarkerList& list, float dt)
{
    for (auto& marker : list)
    {
        marker->Update(dt);
        if (marker->objective)
            PlaceObjectiveIcon(*marker, marker->objective->GetObjectivePosition(), 0.0, marker->blink != 0, true);
    }
}

// Works like the rescue icons with a separate clock. While safeHouseIconsVisible is 0 the icons
// are hidden, yet their positions are still kept up to date.
void CHud::UpdateSafeHouseIcons(float dt)
{
    m_frameTime = VX::NowSeconds();
    for (auto& marker : m_safeHouse)
    {
        marker->Update(dt);
        if (marker->objective)
            PlaceObjectiveIcon(*marker, marker->objective->GetObjectivePosition(), m_safeHouseBlinkClock,
                               marker->blink != 0, safeHouseIconsVisible != 0);
    }
    if (m_frameTime > m_safeHouseBlinkClock)
        m_safeHouseBlinkClock = m_frameTime + 0.1;
}

// Compares the icons in pairs and pushes the second one away, right and down, when both their
// horizontal and vertical distances are under 49 pixels. Ten passes are made because a pushed icon
// can land on another.
void CHud::SeparateObjectiveIcons()
{
    std::vector<CBaseMarker*> icons;
    for (MarkerList* list : {&m_rescue, &m_safeHouse, &m_zombieArea, &m_gameFinish})
        for (auto& m : *list)
            if (m->iconPanel)
                icons.push_back(m.get());
    std::vector<bool> placed(icons.size(), false);
    const int w = Store().GetViewportWidth();
    const int h = Store().GetViewportHeight();
    for (int pass = 0; pass < 10; ++pass)
        for (std::size_t i = 0; i < icons.size(); ++i)
        {
            const int xi = static_cast<int>(icons[i]->iconPanel->GetLeft());
            const int yi = static_cast<int>(icons[i]->iconPanel->GetTop());
            for (std::size_t j = 0; j < icons.size(); ++j)
            {
                if (j == i || placed[j])
                    continue;
                const int xj = static_cast<int>(icons[j]->iconPanel->GetLeft());
                const int yj = static_cast<int>(icons[j]->iconPanel->GetTop());
                // Two icons both at 100, 200 give px and py of 49, so the second moves to 148,
                // 248. In the next pass px and py are 1 and the shift, px - 1, is 0.
                const int px = 50 - (std::abs(xi - xj) + 1);
                const int py = 50 - (std::abs(yi - yj) + 1);
                if (px < 1 || py < 1)
                    continue;
                int left = xj + px - 1;
                // Past the right border the icon is set back from the last position that fits by
                // the amount of the overlap; the same is done below for the bottom border.
                if (left > w - 42)
                    left = (w - 42) - px;
                int top = yj + py - 1;
                if (top > h - 42)
                    top = (h - 42) - py;
                icons[j]->iconPanel->SetPosition(static_cast<float>(left), static_cast<float>(top));
                // An icon that has pushed another stays where it is for the remaining passes, so
                // the two do not keep chasing each other.
                placed[i] = true;
            }
        }
}

namespace
{
struct ScreenRect
{
    float left, top, right, bottom;
    bool Overlaps(const ScreenRect& o) const
    {
        // The comparisons are strict, so rectangles that merely touch do not overlap. An icon
        // moved flush against a panel therefore counts as clear of it.
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

// The panels the HUD keeps on screen, by overlay.
const struct
{
    const char* overlay;
    const char* element;
} kHudPanels[] = {
    {"Hud/PointsCounter", "Hud/PointsCounterBG"}, {"Hud/PointsCounter", "Hud/TimerBG"},
    {"Hud/PointsCounter", "Hud/KillCounterBG"},   {"Hud/PlayerInfo", "Hud/PlayerInfoBG"},
    {"Hud/ExplosionTimer", "Hud/ExplosionTimerBG"},
};

// The icon with its survivor count and distance, which stand above and
// left of its panel.
ScreenRect IconRect(float x, float y) { return {x - 5.0f, y - 19.0f, x + kIconEdge + 1.0f, y + kIconEdge}; }
} // namespace

// Collects the rectangles of the panels that are visible now, then moves each visible icon that
// overlaps one by the shortest shift that keeps it on the screen. Icon positions must already be
// set for the frame, since PlaceObjectiveIcon would overwrite the result.
void CHud::KeepIconsOffHudPanels()
{
    std::vector<ScreenRect> panels;
    const float gap = 4.0f;
    for (const auto& p : kHudPanels)
    {
        IHudOverlay* overlay = Store().FindOverlay(p.overlay);
        IHudElement* element = Element(p.element);
        if (!overlay || !element || !overlay->IsVisible() || !element->IsVisible())
            continue;
        float l = 0, t = 0, w = 0, h = 0;
        element->GetScreenRect(l, t, w, h);
        // Widened by the gap on all sides, so an icon that slides off a panel comes to rest 4
        // pixels away from it.
        if (w > 0 && h > 0)
            panels.push_back({l - gap, t - gap, l + w + gap, t + h + gap});
    }
    if (panels.empty())
        return;
    const float maxX = std::max(0.0f, static_cast<float>(Store().GetViewportWidth()) - kIconEdge);
    const float maxY = std::max(0.0f, static_cast<float>(Store().GetViewportHeight()) - kIconEdge);
    for (MarkerList* list : {&m_rescue, &m_safeHouse, &m_zombieArea, &m_gameFinish})
        for (auto& m : *list)
        {
            if (!m->iconPanel || !m->overlay || !m->overlay->IsVisible())
                continue;
            float x = m->iconPanel->GetLeft();
            float y = m->iconPanel->GetTop();
            // Panels stand in the corners: a few passes settle an icon that
            // one panel pushes towards another.
            for (int pass = 0; pass < 3; ++pass)
            {
                bool moved = false;
                for (const ScreenRect& panel : panels)
                {
                    const ScreenRect icon = IconRect(x, y);
                    if (!icon.Overlaps(panel))
                        continue;
                    // The shortest way out that stays on the screen.
                    struct Way
                    {
                        float x, y;
                    };
                    // Left, right, up and down, each just far enough to touch the panel's edge.
                    // With a panel from 0, 0 to 200, 60 and an icon at 190, 30, left and up would
                    // leave the screen, right costs 15 pixels and down 49, so the icon goes to
                    // 205, 30.
                    const Way ways[] = {
                        {x - (icon.right - panel.left), y}, {x + (panel.right - icon.left), y},
                        {x, y - (icon.bottom - panel.top)}, {x, y + (panel.bottom - icon.top)}};
                    // Negative means that no way has been found yet, as real distances are zero or
                    // more.
                    float best = -1.0f;
                    Way chosen{x, y};
                    for (const Way& way : ways)
                    {
                        if (way.x < 0.0f || way.x > maxX || way.y < 0.0f || way.y > maxY)
                            continue;
                        const float d = std::abs(way.x - x) + std::abs(way.y - y);
                        if (best < 0.0f || d < best)
                        {
                            best = d;
                            chosen = way;
                        }
                    }
                    // No direction stays on the screen, so the icon is left where it is and the
                    // next panel is tried.
                    if (best < 0.0f)
                        continue;
                    x = chosen.x;
                    y = chosen.y;
                    moved = true;
                }
                // Ends early once the icon is clear of the panels or cannot be moved. After the
                // third pass the last position stands, even if it still touches a panel's area.
                if (!moved)
                    break;
            }
            m->iconPanel->SetPosition(x, y);
        }
}
