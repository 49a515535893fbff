/*
 * Keeps one shared pointer to the mission being played and changes that mission's cash and combo
 * records by reading a value, adjusting it and writing it back. With no mission set, both writers
 * change nothing.
 */
#include "GameEngine/Mission/MissionScoring.h"

#include "GameEngine/Save/PlayerInfo.h"

#include <algorithm>
#include <cmath>

namespace
{
IMissionScoring* gCurrentMission = nullptr;
}

IMissionScoring* GetCurrentMissionScoring()
{
    return gCurrentMission;
}

void SetCurrentMissionScoring(IMissionScoring* mission)
{
    gCurrentMission = mission;
}

bool AddMissionCash(double amount)
{
    if (!gCurrentMission)
        return false;
    double cash = static_cast<double>(gCurrentMission->GetEarnedCash()) + amount;
    // std::clamp would let a NaN through, so a non-finite sum becomes 0 first, which also drops
    // the cash earned before.
    if (!std::isfinite(cash))
        cash = 0;
    gCurrentMission->SetEarnedCash(static_cast<float>(std::clamp(cash, 0.0, static_cast<double>(kMaxCash))));
    return true;
}

void RaiseMissionComboBests(const ComboBests& candidate)
{
    if (!gCurrentMission)
        return;
    ComboBests bests = gCurrentMission->GetComboBests();
    bests.mostKills = std::max(bests.mostKills, candidate.mostKills);
    bests.highestMultiplier = std::max(bests.highestMultiplier, candidate.highestMultiplier);
    bests.highestPayment = std::max(bests.highestPayment, candidate.highestPayment);
    gCurrentMission->SetComboBests(bests);
}
