#include "GameEngine/Vehicle/WeaponArsenal.h"

CWeaponArsenal::CWeaponArsenal(PlayerInfo* owner) : m_owner(owner)
{
    for (int id : {17, 15, 12, 13, 14, 7})
        m_rounds[id] = 0;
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

void CWeaponArsenal::AddWeapon(int weaponId, int rounds)
{
    if (!IsWeaponId(weaponId))
        return;
    m_rounds[weaponId] += rounds;
    m_current = weaponId;
}

int CWeaponArsenal::GetRounds(int weaponId) const
{
    auto it = m_rounds.find(weaponId);
    return it == m_rounds.end() ? 0 : it->second;
}

void CWeaponArsenal::FireCurrentWeapon()
{
    if (m_current < 0 || GetRounds(m_current) < 1)
        return;
    ++m_shotsRequested;
}
