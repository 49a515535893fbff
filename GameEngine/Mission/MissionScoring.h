#pragma once
// What the economy and the combo system need of the mission being played:
// its number, its two rule flags, the cash it has earned so far and the
// best combo values of its statistics. CMission implements this and
// registers itself as the current one when it is initialised; without one,
// nothing is paid into a mission and no rewards are given.
#include <cstdint>

struct ComboBests
{
    std::uint32_t mostKills = 0;         // most kills in one combo
    std::uint32_t highestMultiplier = 0; // highest combo multiplier
    std::uint32_t highestPayment = 0;    // highest combo payment (points times multiplier)
};

class IMissionScoring
{
public:
    virtual ~IMissionScoring() = default;
    virtual int GetMissionNumber() const = 0;
    virtual bool IsDoublePoints() const = 0;
    virtual bool IsSubObjectiveCompleted() const = 0;
    // The mission statistics' earned cash.
    virtual float GetEarnedCash() const = 0;
    virtual void SetEarnedCash(float cash) = 0;
    // The mission statistics' best combo values.
    virtual ComboBests GetComboBests() const = 0;
    virtual void SetComboBests(const ComboBests& bests) = 0;
};

// The mission initialised last (CMission::Init); a mission clears it
// (SetCurrentMissionScoring(nullptr)) when it is destroyed while current.
IMissionScoring* GetCurrentMissionScoring();
void SetCurrentMissionScoring(IMissionScoring* mission);

// Adds to the current mission's earned cash, kept within 0..9999999. False
// (nothing paid) without a current mission. Survivors and money pickups use
// it while a combo is running.
bool AddMissionCash(double amount);

// Raises each of the current mission's best combo values to the given one
// when that is higher.
void RaiseMissionComboBests(const ComboBests& candidate);
