/*
 * Stands in for a running mission: it registers itself as the current one when constructed, and
 * its methods read and write public members that tests set and check directly.
 */
#pragma once
// A mission as the economy and the combo system see it.
#include "GameEngine/Mission/MissionScoring.h"

class FakeMission : public IMissionScoring
{
public:
    FakeMission() { SetCurrentMissionScoring(this); }
    // Clears the registration unconditionally, so only one should live at a time.
    ~FakeMission() override { SetCurrentMissionScoring(nullptr); }

    int GetMissionNumber() const override { return number; }
    bool IsDoublePoints() const override { return doublePoints; }
    bool IsSubObjectiveCompleted() const override { return subObjectiveCompleted; }
    float GetEarnedCash() const override { return cash; }
    void SetEarnedCash(float value) override { cash = value; }
    ComboBests GetComboBests() const override { return bests; }
    void SetComboBests(const ComboBests& value) override { bests = value; }

    int number = 1;
    bool doublePoints = false;
    bool subObjectiveCompleted = false;
    float cash = 0;
    ComboBests bests;
};
