/*
 * Runs a mission's rules and on-screen guidance as small timed states. The global state updates
 * the objectives and switches the mission's state machine to the failed or completed state; the
 * others drive HUD messages and icons. One chain runs from the dummy state through a short delay
 * to blinking rescue icons, and the tutorial chain runs from the dialogue through the safe-house
 * tip to a hint chosen by waiting survivors and free seats. A switch deletes the running state, so
 * the guidance states make it the last thing they do. The end states finish with one hand-over to
 * the mission's services.
 */
#include "GameEngine/Mission/MissionStates.h"

#include "GameEngine/GameClock.h"
#include "GameEngine/Mission/Mission.h"
#include "GameEngine/Save/PlayerInfo.h"

#include <algorithm>

namespace
{
enum InfoVariant
{
    kSmall = 0,
    kBig = 1
};

// HUD messages the mission shows.
enum InfoMessage
{
    kTipSurvivorSafeHouses = 0,
    kTipBaseDirection = 1,
    kMissionFailed = 5,
    kMissionComplete = 6,
    kCarFullDriveBase = 7,
    kDriveBaseRescueOthers = 8,
    kNoMoreCivilians = 10,
    kMissionFailedSurvivorsKilled = 13,
    kReturnToBase = 14
};

double Now() { return VX::NowSeconds(); }

// With skipIfSame left true the HUD may skip a message it is already showing; a caller that needs
// a real repeat passes false.
void ShowInfo(CMission* mission, int message, int variant, float seconds, bool skipIfSame = true)
{
    mission->GetHud().ShowInfoScreen(message, variant, seconds, skipIfSame);
}

void ShowIcons(CMission* mission)
{
    mission->GetHud().SetSafeHouseIconsBlinking(true);
    mission->GetHud().SetSafeHouseIconsVisible(true);
}

void HideIcons(CMission* mission)
{
    mission->GetHud().SetSafeHouseIconsBlinking(false);
    mission->GetHud().SetSafeHouseIconsVisible(false);
}

bool IsFinalMission(const CMission* mission) { return mission->GetMissionNumber() == CMission::kLastMissionNumber; }

// A missing car counts as one without health, so callers need no null check of their own.
bool CarHasHealth(const CMission* mission)
{
    const IMissionCar* car = mission->GetCar();
    return car && car->GetHealth() > 0.0f;
}
} // namespace

// ---------------------------------------------------------------- global rule check

void CMissionStateGlobal::Execute(CMission* mission, float dt)
{
    // Timer and objectives are brought up to date first, so the verdict below rests on this
    // frame's values.
    mission->UpdateTimer();
    mission->CheckObjectives();
    if (ISubMission* objective = mission->GetSubMission())
        objective->Update(dt);

    // A mission ends once: a failure is final, and each end state restarts
    // its closing time, so switching back and forth would never hand over.
    CStateMachine<CMission>* fsm = mission->GetFSM();
    if (fsm->IsInState(MISSION_STATE_FAILED))
        return;
    // A completed mission is still judged when CanFailAfterSuccess allows it, so a wreck during
    // the closing wait can turn success into failure.
    const bool succeeding = fsm->IsInState(MISSION_STATE_COMPLETED);
    if (succeeding && !mission->CanFailAfterSuccess())
        return;
    // Failure is tested before success: a car wrecked in the very frame that completes the
    // objectives loses the mission. The succeeding flag stops a completed mission from entering
    // its end state anew each frame.
    if (mission->IsCarWrecked() || mission->IsFailed())
        fsm->SetCurrentState(new CMissionFailed);
    else if (mission->AreObjectivesComplete() && !succeeding)
        fsm->SetCurrentState(new CMissionComplited);
}

// ---------------------------------------------------------------- guidance

void CMissionDummyState::Execute(CMission* mission, float)
{
    // Starts on the first mission frame rather than while loading. This
    // state is deleted by the switch, so nothing may follow it.
    mission->GetFSM()->SetCurrentState(new CMissionStart);
}

void CMissionStart::Enter(CMission*) { m_end = Now() + 1.0; }

void CMissionStart::Execute(CMission* mission, float)
{
    if (Now() >= m_end)
        mission->GetFSM()->SetCurrentState(new CBlinkObjectiveMarkers);
}

void CMissionStart::Exit(CMission* mission)
{
    PlayerInfo& player = GetPlayerInfo();
    // The flag lives in PlayerInfo and not in the state, so the tip stays away in later missions
    // until CMissionFailed clears it.
    if (player.safeHouseTipShown == 0)
    {
        ShowInfo(mission, kTipSurvivorSafeHouses, kBig, 10);
        player.safeHouseTipShown = 1;
    }
}

void CBlinkObjectiveMarkers::Enter(CMission* mission)
{
    mission->GetHud().SetRescueIconsBlinking(true);
    m_end = Now() + 3.0;
}

void CBlinkObjectiveMarkers::Execute(CMission* mission, float)
{
    // Null ends this guidance chain without a successor.
    if (Now() >= m_end)
        mission->GetFSM()->SetCurrentState(nullptr);
}

void CBlinkObjectiveMarkers::Exit(CMission* mission) { mission->GetHud().SetRescueIconsBlinking(false); }

void CTutorialDialogue::Enter(CMission* mission)
{
    float seconds = 0;
    // The wait starts at zero length and grows only if the HUD really shows a picture. Without
    // one, the next Execute moves straight on to the safe-house tip.
    m_end = Now();
    if (mission->GetHud().ShowCustomInfoScreen(seconds))
        m_end += seconds;
    mission->GetHud().SetSafeHouseIconsVisible(true);
}

void CTutorialDialogue::Execute(CMission* mission, float)
{
    if (Now() >= m_end)
        mission->GetFSM()->SetCurrentState(new CTutorialSafeHouseMarker);
}

void CTutorialDialogue::Exit(CMission* mission) { mission->GetHud().SetSafeHouseIconsVisible(false); }

void CTutorialSafeHouseMarker::Enter(CMission* mission)
{
    PlayerInfo& player = GetPlayerInfo();
    m_end = Now();
    // If the tip was shown before, m_end stays at the present time, so the next Execute goes
    // directly to choosing a hint.
    if (player.baseDirectionTipShown)
        return;
    ShowInfo(mission, kTipBaseDirection, kBig, 10);
    m_end += 10.0;
    ShowIcons(mission);
    player.baseDirectionTipShown = 1;
}

void CTutorialSafeHouseMarker::Execute(CMission* mission, float)
{
    if (Now() < m_end)
        return;
    CStateMachine<CMission>* fsm = mission->GetFSM();
    // Picks the lasting hint. With survivors still waiting, 4 aboard in a car of 4 seats gives the
    // car-is-full hint, while 2 aboard, or no car at all, gives the rescue-others hint. With
    // nobody waiting the seats do not matter.
    if (mission->GetCiviliansWaiting() != 0)
    {
        const IMissionCar* car = mission->GetCar();
        if (car && car->GetPassengersAboard() >= car->GetSeats())
            fsm->SetCurrentState(new CCarIsFull);
        else
            fsm->SetCurrentState(new CRescueOthers);
    }
    else
        fsm->SetCurrentState(new CNoMoreCivliansToRescue);
}

void CTutorialSafeHouseMarker::Exit(CMission* mission) { HideIcons(mission); }

// Entered at second 100, the icons blink until 103; at 130 the message and the blinking come back,
// the blinking stops at 133, and the next repeat is due at 160.
void CRepeatingHintState::Enter(CMission* mission)
{
    ShowInfo(mission, m_message, kSmall, m_seconds);
    ShowIcons(mission);
    m_blinkEnd = Now() + 3.0;
    m_repeat = Now() + 30.0;
}

void CRepeatingHintState::Execute(CMission* mission, float)
{
    const double now = Now();
    // Zero marks the blinking as already stopped, so the HUD is told once per round and not every
    // frame.
    if (m_blinkEnd > 0 && now >= m_blinkEnd)
    {
        mission->GetHud().SetSafeHouseIconsBlinking(false);
        m_blinkEnd = 0;
    }
    if (now >= m_repeat)
    {
        mission->GetHud().SetSafeHouseIconsBlinking(true);
        // The message is the same as last time, so skipIfSame must be false or the HUD could drop
        // the reminder.
        ShowInfo(mission, m_message, kSmall, m_seconds, false);
        m_blinkEnd = now + 3.0;
        m_repeat = now + 30.0;
    }
}

void CRepeatingHintState::Exit(CMission* mission) { HideIcons(mission); }

// Unlike CRepeatingHintState this hint is given once: after 3 s the blinking stops, but the icons
// stay visible until the state is left.
void CRescueOthers::Enter(CMission* mission)
{
    ShowInfo(mission, kDriveBaseRescueOthers, kSmall, 3);
    ShowIcons(mission);
    m_blinkEnd = Now() + 3.0;
}

void CRescueOthers::Execute(CMission* mission, float)
{
    if (m_blinkEnd > 0 && Now() >= m_blinkEnd)
    {
        mission->GetHud().SetSafeHouseIconsBlinking(false);
        m_blinkEnd = 0;
    }
}

void CRescueOthers::Exit(CMission* mission) { HideIcons(mission); }

// The state lasts 3 s and only times the blinking; the message is requested for 6 s and is not
// withdrawn on exit.
void CMissionAllDeadButSuccess::Enter(CMission* mission)
{
    ShowIcons(mission);
    m_end = Now() + 3.0;
    ShowInfo(mission, kReturnToBase, kBig, 6);
}

void CMissionAllDeadButSuccess::Execute(CMission* mission, float)
{
    if (Now() >= m_end)
        mission->GetFSM()->SetCurrentState(nullptr);
}

void CMissionAllDeadButSuccess::Exit(CMission* mission)
{
    // The safe-house icons stay visible: the player must drive back.
    mission->GetHud().SetSafeHouseIconsBlinking(false);
}

// ---------------------------------------------------------------- end states

void CMissionEndState::Execute(CMission* mission, float dt)
{
    // The alpha grows by 0.8 per second whatever the frame rate, so it reaches 1.0 after 1.25 s,
    // within the 3 s wait set on entry.
    if (IsFinalMission(mission))
    {
        m_whiteAlpha += dt * 0.8f;
        mission->GetHud().SetWhiteScreenAlpha(m_whiteAlpha);
    }
    if (m_handedOver || Now() < m_end)
        return;
    // Once only: the handler leaves the game mode, but a frame may still
    // come before the switch.
    m_handedOver = true;
    HandOver(mission);
}

void CMissionFailed::Enter(CMission* mission)
{
    // A wreck has its own message in any mission. Other failures name the killed survivors, except
    // in the final mission, which shows no text for them.
    if (mission->IsCarWrecked())
        ShowInfo(mission, kMissionFailed, kSmall, 5);
    else if (!IsFinalMission(mission))
        ShowInfo(mission, kMissionFailedSurvivorsKilled, kBig, 5);

    if (IsFinalMission(mission))
    {
        // The flash and explosion play only while the car still has health; a wrecked or missing
        // car gets just the fade from CMissionEndState.
        if (CarHasHealth(mission))
        {
            mission->GetHud().FlashWhiteScreen();
            mission->GetServices().PlayUISound("Ui/cityExplosion");
        }
        m_end = Now() + 3.0;
    }
    else
    {
        mission->GetServices().PlayUISound("Ui/missionFailed");
        m_end = Now() + 5.0;
    }
}

void CMissionFailed::HandOver(CMission* mission)
{
    PlayerInfo& player = GetPlayerInfo();
    // This tests the player's saved mission number, which a failure leaves unchanged, so the same
    // mission is played again.
    if (player.missionNumber == 1)
    {
        // The tips show again on the retry.
        player.safeHouseTipShown = 0;
        player.baseDirectionTipShown = 0;
    }
    mission->GetHud().ResetInfoScreenId();
    mission->GetServices().MissionFailed();
}

void CMissionComplited::Enter(CMission* mission)
{
    if (IsFinalMission(mission))
    {
        mission->GetHud().FlashWhiteScreen();
        mission->GetServices().PlayUISound("Ui/cityExplosion");
    }
    else
    {
        ShowInfo(mission, kMissionComplete, kSmall, 3);
        mission->GetServices().PlayUISound("Ui/missionComplited");
    }
    // Both branches wait 3 s, whereas a failure outside the final mission waits 5 s.
    m_end = Now() + 3.0;
}

void CMissionComplited::HandOver(CMission* mission)
{
    PlayerInfo& player = GetPlayerInfo();
    // The mission number, rewards and statistics are all settled before SaveGame; moving the save
    // up would write a file without the later changes. MissionCompleted comes last because it
    // leaves the game mode.
    player.missionNumber = mission->GetMissionNumber() + 1;
    mission->GetServices().ApplyMissionRewards();

    const MissionStats& stats = mission->GetStats();
    MissionResults results;
    results.normalKills = stats.GetFloat(MissionStats::kNormalKills);
    results.toughKills = stats.GetFloat(MissionStats::kToughKills);
    results.dogKills = stats.GetFloat(MissionStats::kDogKills);
    results.throwerKills = stats.GetFloat(MissionStats::kThrowerKills);
    results.explodingKills = stats.GetFloat(MissionStats::kExplodingKills);
    // Rescued and eaten survivors are counted by the mission itself, not by MissionStats.
    results.rescued = static_cast<float>(mission->GetCiviliansRescued());
    results.eaten = static_cast<float>(mission->GetCiviliansEaten());
    // A negative time is raised to 0 so that it cannot reduce the player's totals.
    results.elapsedSeconds = static_cast<float>(std::max(0, mission->GetElapsedSeconds()));
    // The cast drops fractions: 250.75 is added as 250.
    results.cashEarned = static_cast<int>(stats.GetCashEarned());
    AccumulateMissionStatistics(player, results);

    mission->GetServices().SaveGame();
    mission->GetHud().ResetInfoScreenId();
    mission->GetServices().MissionCompleted();
}
