#pragma once
// The pages after a mission: the completed page with the mission's results
// and picture, and the failure page. Both lead on to the briefing.
#include "GameEngine/Menu/MenuScreen.h"

#include <functional>
#include <string>

// What the completed page shows of the mission that has just ended. The
// mission fills it in through MissionStatsSource(); without one (no game
// world, no mission, no statistics record) the authored captions stay.
struct MissionStatsView
{
    int civiliansRescued = 0;
    int civiliansEaten = 0;
    float kills[5] = {}; // normal, tough, dog, thrower, exploding
    float elapsedSeconds = 0.0f;
    int highestComboMultiplier = 0;
    int biggestComboPayment = 0;
    float cashEarned = 0.0f;
    bool subObjectiveCompleted = false;
    // The failure page's line on why the mission failed; empty when it did not.
    std::string failureReason;
};
// Returns false when there is no finished mission to read.
std::function<bool(MissionStatsView&)>& MissionStatsSource();

class CMission;
// The page's values of a mission: its counters, clock and combo records.
MissionStatsView MakeMissionStatsView(const CMission& mission);
// Makes the page read the game's current mission (MissionHost), unless a
// source is already installed.
void InstallMissionStatsSource();

class CMenuScreen_MissionCompletedStats : public CMenuScreen, public CFittedAspect<CMenuScreen_MissionCompletedStats>
{
public:
    explicit CMenuScreen_MissionCompletedStats(CMenuStateMachine* machine);
    void CreateItems() override;
    void Enter(Vorlanx* owner) override;
    void Exit(Vorlanx* owner) override;
    void OnAccept() override;
    void OnBack() override {}

    // "m:ss" of whole seconds.
    static std::string FormatPlayTime(float seconds);

private:
    void FillValues(const MissionStatsView& stats);
    void SetSecondaryMark(bool completed);
};

class CMenuScreen_MissionFailedStats : public CMenuScreen, public CFittedAspect<CMenuScreen_MissionFailedStats>
{
public:
    explicit CMenuScreen_MissionFailedStats(CMenuStateMachine* machine);
    void CreateItems() override;
    void Enter(Vorlanx* owner) override;
    void Exit(Vorlanx* owner) override;
    void OnAccept() override;
    void OnBack() override {}
};
