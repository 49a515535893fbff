#pragma once
// The player's weapons as the progress record and the controls see them.
// Until the weapons themselves exist the arsenal keeps only which weapon is
// mounted and its rounds; firing asks for a shot and counts it, so the
// controls path can be exercised end to end.
#include <map>

class PlayerInfo;

class CWeaponArsenal
{
public:
    explicit CWeaponArsenal(PlayerInfo* owner);
    ~CWeaponArsenal() = default;

    // Weapon ids: 17 machine gun, 13 rocket launcher, 12 railgun,
    // 14 flamethrower, 15 mortar, 7 turbo; any other id (-1 too) adds nothing.
    void AddWeapon(int weaponId, int rounds);
    void FireCurrentWeapon();

    int GetCurrentWeaponType() const { return m_current; }
    int GetRounds(int weaponId) const;
    int GetShotsRequested() const { return m_shotsRequested; }
    PlayerInfo* GetOwner() const { return m_owner; }

    static bool IsWeaponId(int weaponId);

private:
    PlayerInfo* m_owner;
    std::map<int, int> m_rounds;
    int m_current = -1;
    int m_shotsRequested = 0;
};
