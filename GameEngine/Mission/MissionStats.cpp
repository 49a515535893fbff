/*
 * Counts kills in float slots, with counting and reading by zombie type sharing one mapping.
 */
#include "GameEngine/Mission/MissionStats.h"

// Type numbers and slots differ in order: type 2 (exploding) uses slot 4 and type 3 (dog) slot 2,
// so a type must not index m_floats directly.
int MissionStats::KillIndexForType(int zombieType)
{
    switch (zombieType)
    {
    case 0: return kNormalKills;
    case 1: return kToughKills;
    case 2: return kExplodingKills;
    case 3: return kDogKills;
    case 4: return kThrowerKills;
    default: return -1;
    }
}

void MissionStats::AddKill(int zombieType)
{
    const int index = KillIndexForType(zombieType);
    if (index >= 0)
        m_floats[index] += 1.0f;
}

int MissionStats::GetKills(int zombieType) const
{
    const int index = KillIndexForType(zombieType);
    return index >= 0 ? static_cast<int>(m_floats[index]) : 0;
}

int MissionStats::GetTotalKills() const
{
    int total = 0;
    for (int type = 0; type < 5; ++type)
        total += GetKills(type);
    return total;
}
