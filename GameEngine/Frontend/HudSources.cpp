#include "GameEngine/Frontend/HudSources.h"

#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/VehicleCamera.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"
#include "GameEngine/Vehicle/Weapons.h"

#include <OgreCamera.h>

namespace VX
{
namespace Hud
{
namespace
{
IHudGameSource* gSource = nullptr;
}

HudProviders& GetHudProviders()
{
    static HudProviders providers;
    return providers;
}

void SetHudGameSource(IHudGameSource* source) { gSource = source; }

IHudGameSource& GetHudGameSource()
{
    static CGameHudSource game;
    return gSource ? *gSource : game;
}

HudMissionView CGameHudSource::GetMission() const
{
    if (GetHudProviders().mission)
        return GetHudProviders().mission();
    return HudMissionView();
}

HudComboView CGameHudSource::GetCombo() const
{
    if (GetHudProviders().combo)
        return GetHudProviders().combo();
    return HudComboView();
}

HudCarView CGameHudSource::GetCar() const
{
    HudCarView view;
    CVehicle* car = GetPlayerInfo().car;
    if (!car)
        return view;
    view.exists = true;
    view.health = car->GetHealth();
    view.maxHealth = car->GetMaxHealth() > 0.0f ? car->GetMaxHealth() : 1.0f;
    view.seats = car->GetSeats();
    view.passengers = car->GetPassengersAboard();
    view.position = car->GetPosition();
    return view;
}

HudWeaponView CGameHudSource::GetWeapon() const
{
    HudWeaponView view;
    CWeaponArsenal* arsenal = GetPlayerInfo().arsenal.get();
    if (!arsenal || !arsenal->GetCurrentWeapon())
        return view;
    view.hasWeapon = true;
    view.rounds = arsenal->GetCurrentWeapon()->GetAmmunition();
    view.iconMaterial = arsenal->GetCurrentWeaponIcon();
    return view;
}

HudCameraView CGameHudSource::GetCamera() const
{
    HudCameraView view;
    Ogre::Camera* camera = GetVehicleCamera().GetCamera();
    if (!camera)
        return view;
    view.exists = true;
    view.sides[0] = camera->getFrustumPlane(Ogre::FRUSTUM_PLANE_LEFT);
    view.sides[1] = camera->getFrustumPlane(Ogre::FRUSTUM_PLANE_RIGHT);
    view.sides[2] = camera->getFrustumPlane(Ogre::FRUSTUM_PLANE_TOP);
    view.sides[3] = camera->getFrustumPlane(Ogre::FRUSTUM_PLANE_BOTTOM);
    view.view = camera->getViewMatrix();
    view.projection = camera->getProjectionMatrix();
    return view;
}
} // namespace Hud
} // namespace VX
