#pragma once
// One mission's counters: kills per zombie kind, cash earned and the best
// combo figures. Kill and cash fields are floats, combo records unsigned.
#include <cstdint>

class MissionStats
{
public:
    enum Index
    {
        kNormalKills = 0,
        kToughKills = 1,
        kDogKills = 2,
        kThrowerKills = 3,
        kExplodingKills = 4,
        kCashEarned = 5,
        kMostComboKills = 6,
        kHighestMultiplier = 7,
        kHighestComboPayment = 8
    };

    // One more kill of the zombie type (0 normal, 1 tough, 2 exploding,
    // 3 dog, 4 thrower); other types are not counted.
    void AddKill(int zombieType);
    // Kills of a zombie type, truncated; 0 for an unknown type.
    int GetKills(int zombieType) const;
    int GetTotalKills() const;

    float GetFloat(int index) const { return index >= 0 && index < 6 ? m_floats[index] : 0.0f; }
    void SetFloat(int index, float value)
    {
        if (index >= 0 && index < 6)
            m_floats[index] = value;
    }
    std::uint32_t GetUInt(int index) const { return index >= 6 && index < 9 ? m_uints[index - 6] : 0u; }
    void SetUInt(int index, std::uint32_t value)
    {
        if (index >= 6 && index < 9)
            m_uints[index - 6] = value;
    }

    float GetCashEarned() const { return m_floats[kCashEarned]; }
    void AddCashEarned(float cash) { m_floats[kCashEarned] += cash; }

    // Kill counter index of a zombie type, -1 for none.
    static int KillIndexForType(int zombieType);

private:
    float m_floats[6] = {0, 0, 0, 0, 0, 0};
    std::uint32_t m_uints[3] = {0, 0, 0};
};
