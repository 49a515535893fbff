/*
 * Switches a rescue marker between its normal, blinking and grey looks. A global state watches the
 * hideout's health and the car's seats and puts in the blink or grey state; each of those ends
 * itself by setting a null current state. What their Enter changes, their Exit puts back, so the
 * marker returns to normal by whichever way a state is left.
 */
#include "GameEngine/Frontend/BaseMarker.h"

#include "GameEngine/Frontend/HudOverlayStore.h"
#include "GameEngine/Frontend/HudSources.h"
#include "GameEngine/GameClock.h"

namespace
{
bool CarIsFull()
{
    const VX::Hud::HudCarView car = VX::Hud::GetHudGameSource().GetCar();
    return car.exists && car.seats == car.passengers;
}

float HideoutFraction(const CBaseMarker& marker)
{
    // Without a hideout the result is full health, which stays above every threshold, so such a
    // marker never blinks.
    if (!marker.objective || !marker.objective->HasHideout())
        return 1.0f;
    const float maxHealth = marker.objective->GetHideoutMaxHealth();
    return maxHealth > 0.0f ? marker.objective->GetHideoutHealth() / maxHealth : 0.0f;
}
} // namespace

CBaseMarker::CBaseMarker(const MarkerElements& e, VX::Hud::IHudObjective* target)
    : overlay(e.overlay), iconPanel(e.iconPanel), healthBar(e.healthBar), survivorsText(e.survivorsText),
      distanceText(e.distanceText), objective(target),
      m_stateMachine(std::make_unique<CStateMachine<CBaseMarker>>(this))
{
    auto* global = new CMarkerStateGlobal;
    m_stateMachine->SetGlobalState(global);
    global->Enter(this);
}

CBaseMarker::~CBaseMarker() = default;

void CMarkerStateGlobal::Enter(CBaseMarker*) { m_threshold = 0.9f; }

void CMarkerStateGlobal::Execute(CBaseMarker* marker, float)
{
    if (!marker->IsRescueMarker())
        return;
    const float f = HideoutFraction(*marker);
    const bool full = CarIsFull();
    // Each call lowers the threshold by one step at most, and nothing here raises it again. At
    // 0.85 health the 0.9 threshold is crossed, the marker blinks and the next blink waits for
    // health below about 0.8. With a full car the step is used up without a blink.
    if (m_threshold > f)
    {
        m_threshold -= 0.1f;
        if (!full)
        {
            marker->GetStateMachine().SetCurrentState(new CBlinkMarker);
            return;
        }
    }
    // State 1 is the grey one; without the check a new grey state would be created on each call.
    if (full && !marker->GetStateMachine().IsInState(1))
        marker->GetStateMachine().SetCurrentState(new CGrayScaleMarker);
}

void CBlinkMarker::Enter(CBaseMarker* marker)
{
    m_end = VX::NowSeconds() + 3.0;
    marker->blink = 1;
}

void CBlinkMarker::Execute(CBaseMarker* marker, float)
{
    // Leaving deletes this state: nothing may touch it afterwards.
    if (VX::NowSeconds() > m_end || CarIsFull())
        marker->GetStateMachine().SetCurrentState(nullptr);
}

void CBlinkMarker::Exit(CBaseMarker* marker) { marker->blink = 0; }

void CGrayScaleMarker::Enter(CBaseMarker* marker)
{
    if (marker->iconPanel)
        marker->iconPanel->SetMaterialName("HUD/hideout_icon_grey");
    if (marker->healthBar)
        marker->healthBar->SetMaterialName("HUD/grey_circle");
}

void CGrayScaleMarker::Execute(CBaseMarker* marker, float)
{
    if (!CarIsFull())
        marker->GetStateMachine().SetCurrentState(nullptr);
}

void CGrayScaleMarker::Exit(CBaseMarker* marker)
{
    if (marker->iconPanel)
        marker->iconPanel->SetMaterialName("HUD/hideout_icon");
    if (marker->healthBar)
        marker->healthBar->SetMaterialName("HUD/red_circle");
}
