/*
 * Keeps the player's weapons and turns pickups and the fire control into calls on them.
 * Construction reads the parameter records first, because each weapon made later by AddWeapon
 * holds a raw pointer into them. AddWeapon creates or tops up a weapon and makes it current.
 * FireCurrentWeapon then aims that one along the car's axis and lets it decide whether a shot is
 * due.
 */
#include "GameEngine/Vehicle/WeaponArsenal.h"

#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/WeaponWorld.h"
#include "GameEngine/Vehicle/Weapons.h"
#include "GameEngine/World/SteeringBehavior.h"
#include "GameEngine/World/WorldRandom.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace
{
struct WeaponFile
{
    int id;
    const char* file;
};
// The mortar has no row: AddWeapon gives it the rocket launcher's record.
const WeaponFile kWeaponFiles[] = {
    {kWeaponMachineGun, "Scripts/Weapons/machinegun.xml"},
    {kWeaponRailgun, "Scripts/Weapons/railgun.xml"},
    {kWeaponRockets, "Scripts/Weapons/rocket_launcher.xml"},
    {kWeaponFlamethrower, "Scripts/Weapons/flame_thrower.xml"},
    {kWeaponTurbo, "Scripts/Weapons/turbo.xml"},
};

// The machine gun sprays: each shot turns by up to this much either way.
constexpr double kMachineGunSpread = 0.05;
} // namespace

CWeaponArsenal::CWeaponArsenal(PlayerInfo* owner) : m_owner(owner) { Reset(); }

CWeaponArsenal::~CWeaponArsenal() = default;

void CWeaponArsenal::Reset()
{
    LoadWeaponScripts();
    DeleteWeapons();
    m_current = nullptr;
    // The entries start empty, so GetWeapon answers null for a known weapon not yet picked up just
    // as it does for an unknown id.
    for (int id : {17, 15, 12, 13, 14, 7})
        m_weapons[id] = nullptr;
}

void CWeaponArsenal::LoadWeaponScripts()
{
    // The progress record makes an arsenal wherever it is first asked for,
    // shutdown included: a bad file must not throw from here. It is logged,
    // its weapon stays empty, and CheckWeaponFiles stops the mission load.
    for (const WeaponFile& f : kWeaponFiles)
    {
        // The record is made before the read, so a failed file still leaves one that AddWeapon can
        // hand to the weapon.
        m_params[f.id] = std::make_unique<WeaponParams>();
        try
        {
            // A read can fail halfway with some levels already stored, which is why the handler
            // puts a blank record back.
            LoadWeaponParams(f.file, *m_params[f.id]);
        }
        catch (const Ogre::Exception& e)
        {
            *m_params[f.id] = WeaponParams();
            if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
                log->logError(e.getDescription() + "; that weapon stays empty");
        }
    }
}

void CWeaponArsenal::CheckWeaponFiles()
{
    for (const WeaponFile& f : kWeaponFiles)
    {
        // The values go into a throwaway record, so the check leaves existing arsenals alone. A
        // value that breaks a rule throws from here, while a missing file is only logged by
        // LoadWeaponParams.
        WeaponParams params;
        LoadWeaponParams(f.file, params);
    }
}

void CWeaponArsenal::DeleteWeapons()
{
    // m_current only points into the map, so it is cleared before the objects it may refer to are
    // freed.
    m_current = nullptr;
    for (auto& w : m_weapons)
        w.second.reset();
}

bool CWeaponArsenal::IsWeaponId(int weaponId)
{
    switch (weaponId)
    {
    case 17: case 15: case 12: case 13: case 14: case 7:
        return true;
    default:
        return false;
    }
}

void CWeaponArsenal::AddWeapon(int weaponId, int amount)
{
    // This must come before the map is indexed, which would add an entry for the foreign id, and
    // before CreateWeapon, which returns null for it.
    if (!IsWeaponId(weaponId))
        return;
    // The mortar is built on the rocket launcher's record and never reads it.
    const int record = weaponId == kWeaponMortar ? kWeaponRockets : weaponId;
    std::unique_ptr<CBaseWeapon>& weapon = m_weapons[weaponId];
    if (weapon)
    {
        // With a clip of 100, 80 rounds plus a pickup of 50 give 100, and the other 30 are lost.
        weapon->SetAmmunition(std::min(weapon->GetAmmunition() + amount, weapon->GetClipSize()));
    }
    else
    {
        weapon.reset(CreateWeapon(weaponId, m_owner, m_params[record].get()));
        weapon->SetAmmunition(std::min(amount, weapon->GetClipSize()));
    }
    // Hide first, then show: the machine gun and the mortar share a mount part, and the same
    // weapon may be picked up again. The other order would leave the new weapon invisible.
    if (m_current)
        m_current->HideMount();
    m_current = weapon.get();
    m_current->ShowMount();
    if (m_owner)
        m_owner->currentWeaponType = weaponId;
}

void CWeaponArsenal::FireCurrentWeapon()
{
    if (!m_current)
    {
        // The call repeats while fire is held, so the empty click is tied to the moment of
        // pressing.
        const WeaponWorld& w = GetWeaponWorld();
        if (w.fireJustPressed && w.fireJustPressed() && w.playSound)
            w.playSound("Weapon/empty", 0, false, 100);
        return;
    }
    CVehicle* car = m_owner ? m_owner->car : nullptr;
    if (!car || !car->GetSceneNode())
        return;
    // The car's local x axis points forward. Its world x and z become the x and y of the flat
    // direction.
    const Ogre::Vector3 axis = car->GetSceneNode()->getOrientation().xAxis();
    Vector2D direction(axis.x, axis.z);
    // A random fraction of 0.75 turns the shot by (1.5 - 1) * 0.05 = 0.025, and 0.5 leaves it
    // straight.
    if (m_current->GetId() == kWeaponMachineGun)
        direction = RotatePoint2D(direction, (WorldRandomFraction() * 2 - 1) * kMachineGunSpread);
    m_current->Fire(direction.x, direction.y);
}

int CWeaponArsenal::GetCurrentWeaponType() const { return m_current ? m_current->GetId() : -1; }

std::string CWeaponArsenal::GetCurrentWeaponIcon() const
{
    return m_current ? m_current->GetHudIcon() : std::string();
}

CBaseWeapon* CWeaponArsenal::GetWeapon(int weaponId) const
{
    // A lookup by find adds no entry, which indexing would do.
    auto it = m_weapons.find(weaponId);
    return it == m_weapons.end() ? nullptr : it->second.get();
}

int CWeaponArsenal::GetRounds(int weaponId) const
{
    const CBaseWeapon* weapon = GetWeapon(weaponId);
    return weapon ? weapon->GetAmmunition() : 0;
}

const WeaponParams* CWeaponArsenal::GetParams(int weaponId) const
{
    auto it = m_params.find(weaponId);
    return it == m_params.end() ? nullptr : it->second.get();
}
