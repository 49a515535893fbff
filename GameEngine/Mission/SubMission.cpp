/*
 * Judges a mission's secondary objective on each update by comparing the mission's counters with
 * the objective's own limits. A rule that reaches a verdict goes through Decide to
 * ShowSubMissionResult, which stores the result and clears m_active, so later calls of Update do
 * nothing. Some rules also set m_result to 1 without deciding; that is a provisional success which
 * a later failure overwrites.
 */
#include "GameEngine/Mission/SubMission.h"

#include "GameEngine/Mission/Mission.h"

#include <algorithm>

namespace
{
enum
{
    kMessageCompleted = 11,
    kMessageFailed = 12
};

// Stays between 0 and count for a count of 0 or more: with count 10, 4 kills leave 6 and 12 kills
// leave 0.
int Remaining(int count, int kills) { return std::min(count, std::max(0, count - kills)); }
} // namespace

int SubMissionTypeFromName(const std::string& name)
{
    // The order must follow ESubMissionKind, because the result is the index plus one: "timeLimit"
    // at index 1 gives 2.
    static const char* const names[] = {"allPeopleMustSurvive", "timeLimit", "zombieTypeKills",
                                        "zombieAllTypeKills", "zombieAnyTypeKills", "zombieNearPlaceKill"};
    for (int i = 0; i < 6; ++i)
        if (name == names[i])
            return i + 1;
    return SUBMISSION_NONE;
}

void ShowSubMissionResult(bool completed, ISubMission* objective, int messageId)
{
    objective->m_mission->GetServices().PlayUISound(completed ? "Ui/submissionComplited" : "Ui/submissionFailed");
    objective->m_result = completed ? 1 : 0;
    objective->m_active = 0;
    objective->m_mission->GetHud().ShowInfoScreen(messageId, 0, 3, true);
}

namespace
{
void Decide(bool completed, ISubMission* objective)
{
    ShowSubMissionResult(completed, objective, completed ? kMessageCompleted : kMessageFailed);
}
} // namespace

void CSubMissionAllPeopleMustSurvive::UpdateActive(float)
{
    // Success stays provisional here because a civilian may still be eaten later; only failure
    // closes this objective and shows a message.
    if (m_mission->GetCiviliansRescued() == m_mission->GetCiviliansToRescue())
        m_result = 1;
    if (m_mission->GetCiviliansEaten() > 0)
        Decide(false, this);
}

int CSubMissionTimeLimit::GetRemaining() const
{
    return std::max(0, m_limit - std::max(0, m_mission->GetElapsedSeconds()));
}

void CSubMissionTimeLimit::UpdateActive(float)
{
    const IMissionCar* car = m_mission->GetCar();
    const IMissionSafeHouse* base = m_mission->GetBase();
    const int aboard = car ? car->GetPassengersAboard() : 0;
    // Checked before the clock, so a car held inside the base with everyone accounted for wins
    // even in the update where time runs out.
    if (aboard + m_mission->GetCiviliansRescued() == m_mission->GetCiviliansToRescue() && base && base->IsCarInside()
        && car && car->IsHeld())
    {
        m_result = 1;
        Decide(true, this);
        m_done = 1;
    }
    // Without this return, a win at or after the limit would fall through to Decide(false) in the
    // same call.
    if (m_done)
        return;
    if (m_mission->GetElapsedSeconds() < m_limit)
        m_result = 1;
    else
        Decide(false, this);
}

int CSubMissionZombieTypeKills::GetRemaining() const
{
    return Remaining(m_count, m_mission->GetStats().GetKills(m_zombieType));
}

void CSubMissionZombieTypeKills::UpdateActive(float)
{
    if (m_mission->GetStats().GetKills(m_zombieType) >= m_count)
        Decide(true, this);
}

void CSubMissionZombieAllTypeKills::UpdateActive(float)
{
    const MissionStats& stats = m_mission->GetStats();
    for (int type = 0; type < 5; ++type)
        if (stats.GetKills(type) <= 0)
            return;
    Decide(true, this);
}

int CSubMissionZombieAnyTypeKills::GetRemaining() const
{
    return Remaining(m_count, m_mission->GetStats().GetTotalKills());
}

void CSubMissionZombieAnyTypeKills::UpdateActive(float)
{
    if (m_mission->GetStats().GetTotalKills() >= m_count)
        Decide(true, this);
}

void CSubMissionZombieNearPlaceKill::UpdateActive(float)
{
    // A missing zone counts as a cleared one, so the objective then completes on its first update.
    if (!m_zone || !m_zone->IsActive())
        Decide(true, this);
}
