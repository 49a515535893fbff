/*
 * Defines a common base that runs an objective until it is decided, and one subclass for each
 * rule. The owner calls Update, which forwards to the subclass's UpdateActive while m_active is
 * set; ShowSubMissionResult ends that by clearing the flag. The subclasses hold only their targets
 * and read live progress from the mission, so the mission must outlive them.
 */
#pragma once
// The secondary objective a mission may carry besides its rescues.
#include <string>

class CMission;
class IMissionZombieArea;

// SubMissionTypeFromName derives these numbers from the position of a name in its table, so a
// change of order here needs the same change there.
enum ESubMissionKind
{
    SUBMISSION_NONE = 0,
    SUBMISSION_ALL_PEOPLE_MUST_SURVIVE = 1,
    SUBMISSION_TIME_LIMIT = 2,
    SUBMISSION_ZOMBIE_TYPE_KILLS = 3,
    SUBMISSION_ZOMBIE_ALL_TYPE_KILLS = 4,
    SUBMISSION_ZOMBIE_ANY_TYPE_KILLS = 5,
    SUBMISSION_ZOMBIE_NEAR_PLACE_KILL = 6
};

// "allPeopleMustSurvive" 1 ... "zombieNearPlaceKill" 6; anything else 0.
int SubMissionTypeFromName(const std::string& name);

class ISubMission
{
public:
    ISubMission(CMission* mission, int kind) : m_mission(mission), m_kind(kind) {}
    virtual ~ISubMission() = default;
    ISubMission(const ISubMission&) = delete;
    ISubMission& operator=(const ISubMission&) = delete;

    // Nothing once decided; otherwise the kind's rule.
    void Update(float dt)
    {
        if (m_active)
            UpdateActive(dt);
    }

    // Tells which subclass this is. GetRemaining and the target getters are not part of the base,
    // so code holding an ISubMission needs the kind to choose the right cast.
    int GetKind() const { return m_kind; }
    int GetResult() const { return m_result; }
    bool IsActive() const { return m_active != 0; }

    // Sound, result, decided, then HUD message 11 (completed) or 12 (failed).
    friend void ShowSubMissionResult(bool completed, ISubMission* objective, int messageId);

protected:
    // Protected so that outside code goes through Update and cannot run a rule again after the
    // verdict.
    virtual void UpdateActive(float dt) = 0;
    CMission* m_mission;
    int m_kind;
    // 1 for success, otherwise 0. While m_active is set the value is provisional: 0 may mean
    // undecided, and 1 may still turn into 0.
    int m_result = 0;
    // Goes from 1 to 0 once and is not set again by the code here, so an objective cannot be
    // restarted.
    unsigned char m_active = 1;
};

// The friend declaration alone would be found only through the argument's class; this one makes
// the name visible to ordinary lookup.
void ShowSubMissionResult(bool completed, ISubMission* objective, int messageId);

class CSubMissionAllPeopleMustSurvive : public ISubMission
{
public:
    explicit CSubMissionAllPeopleMustSurvive(CMission* mission) : ISubMission(mission, SUBMISSION_ALL_PEOPLE_MUST_SURVIVE) {}

protected:
    void UpdateActive(float dt) override;
};

class CSubMissionTimeLimit : public ISubMission
{
public:
    CSubMissionTimeLimit(CMission* mission, int limitSeconds)
        : ISubMission(mission, SUBMISSION_TIME_LIMIT), m_limit(limitSeconds)
    {
    }
    int GetLimit() const { return m_limit; }
    // Seconds left for the HUD.
    int GetRemaining() const;

protected:
    void UpdateActive(float dt) override;

private:
    int m_limit;
    // Set after a win so that the same update does not go on to the timeout test.
    unsigned char m_done = 0;
};

class CSubMissionZombieTypeKills : public ISubMission
{
public:
    CSubMissionZombieTypeKills(CMission* mission, int zombieType, int count)
        : ISubMission(mission, SUBMISSION_ZOMBIE_TYPE_KILLS), m_zombieType(zombieType), m_count(count)
    {
    }
    int GetZombieType() const { return m_zombieType; }
    int GetCount() const { return m_count; }
    int GetRemaining() const;

protected:
    void UpdateActive(float dt) override;

private:
    int m_zombieType;
    int m_count;
};

class CSubMissionZombieAllTypeKills : public ISubMission
{
public:
    explicit CSubMissionZombieAllTypeKills(CMission* mission) : ISubMission(mission, SUBMISSION_ZOMBIE_ALL_TYPE_KILLS) {}

protected:
    void UpdateActive(float dt) override;
};

class CSubMissionZombieAnyTypeKills : public ISubMission
{
public:
    CSubMissionZombieAnyTypeKills(CMission* mission, int count)
        : ISubMission(mission, SUBMISSION_ZOMBIE_ANY_TYPE_KILLS), m_count(count)
    {
    }
    int GetCount() const { return m_count; }
    int GetRemaining() const;

protected:
    void UpdateActive(float dt) override;

private:
    int m_count;
};

class CSubMissionZombieNearPlaceKill : public ISubMission
{
public:
    CSubMissionZombieNearPlaceKill(CMission* mission, IMissionZombieArea* zone)
        : ISubMission(mission, SUBMISSION_ZOMBIE_NEAR_PLACE_KILL), m_zone(zone)
    {
    }
    IMissionZombieArea* GetZone() const { return m_zone; }

protected:
    void UpdateActive(float dt) override;

private:
    // May be null, which the rule treats as a cleared place; this class does not delete it.
    IMissionZombieArea* m_zone;
};
