#pragma once
// The player's weapons: one object per weapon the player has, with its
// ammunition, the parameter records read from the weapon files and the
// current weapon. Pickups and the car's spawn add weapons; the controls fire
// the current one while fire is held; the HUD shows its icon.
#include <map>
#include <memory>
#include <string>

#include "GameEngine/Vehicle/Weapons.h"

class PlayerInfo;

class CWeaponArsenal
{
public:
    explicit CWeaponArsenal(PlayerInfo* owner);
    ~CWeaponArsenal();
    CWeaponArsenal(const CWeaponArsenal&) = delete;
    CWeaponArsenal& operator=(const CWeaponArsenal&) = delete;

    // Weapon ids: 17 machine gun, 13 rocket launcher, 12 railgun,
    // 14 flamethrower, 15 mortar, 7 turbo; any other id (-1 too) adds
    // nothing. The ammunition is kept within the weapon's clip, and the
    // weapon becomes the current one.
    void AddWeapon(int weaponId, int amount);
    void FireCurrentWeapon();

    CBaseWeapon* GetCurrentWeapon() const { return m_current; }
    // The current weapon's id, -1 without one.
    int GetCurrentWeaponType() const;
    // The current weapon's HUD icon material ("" without one).
    std::string GetCurrentWeaponIcon() const;
    CBaseWeapon* GetWeapon(int weaponId) const;
    // Ammunition of a weapon the arsenal has, else 0.
    int GetRounds(int weaponId) const;
    const WeaponParams* GetParams(int weaponId) const;
    PlayerInfo* GetOwner() const { return m_owner; }

    static bool IsWeaponId(int weaponId);
    // Reads every weapon file and throws the error of the first bad one
    // (an arsenal only logs them).
    static void CheckWeaponFiles();

private:
    void Reset();
    void LoadWeaponScripts();
    void DeleteWeapons();

    PlayerInfo* m_owner;
    std::map<int, std::unique_ptr<CBaseWeapon>> m_weapons;
    CBaseWeapon* m_current = nullptr;
    std::map<int, std::unique_ptr<WeaponParams>> m_params;
};
