#pragma once
// A mission: an entity built from one mission file. Reading the file places
// the safe house, rescue points with their hideouts, zombie groups, pickups,
// collision volumes, props, world particles and the secondary objective in
// the world, and the player's car at the safe house. Every frame its state
// machine checks the rules, keeps the clock and guides the player through
// the HUD; its two end states pay out, save and hand back to the application.
#include "GameEngine/Entities/BaseEntity.h"
#include "GameEngine/Entities/StateMachine.h"
#include "GameEngine/Mission/MissionScoring.h"
#include "GameEngine/Mission/MissionServices.h"
#include "GameEngine/Mission/MissionStats.h"
#include "GameEngine/Mission/MissionWorld.h"
#include "GameEngine/Mission/SubMission.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

// A rescue objective: survivors of one rescue point go to one safe house.
struct MissionObjective
{
    IMissionRescuePoint* rescueTrigger = nullptr;
    IMissionSafeHouse* safeHouse = nullptr;
};

// Once initialised, a mission is the one the combo system and the rewards
// pay into (the current IMissionScoring) until it is destroyed or the next
// mission is initialised.
class CMission : public CBaseEntity, public IMissionScoring
{
public:
    static constexpr int kLastMissionNumber = 17;

    // Throws file-not-found "Wrong name format <file>" when the base name is
    // not <name>_<number>.
    CMission(const std::string& fileName, IMissionWorld& world, MissionServices& services);
    ~CMission() override;

    void Update(float dt) override;
    bool HandleMessage(const Telegram& msg) override;

    virtual void Init();
    virtual bool AreObjectivesComplete() const { return m_objectivesComplete != 0; }
    // Whether a success that is closing may still turn into a failure (an
    // ordinary mission: survivors eaten while the car waits at the base).
    virtual bool CanFailAfterSuccess() const { return true; }
    bool IsSubObjectiveCompleted() const override;
    bool IsDoublePoints() const override { return false; }
    virtual void LoadZombieTemplates(const std::string& fileName);
    virtual void LoadPickupTemplates(const std::string& fileName);
    virtual void CheckObjectives();
    virtual void ReadObjectives(const TiXmlElement* element, IMissionSafeHouse* safeHouse);
    virtual void ReadSubObjective(const TiXmlElement* element);
    virtual void ReadPickups(const TiXmlElement* element);
    virtual void ReadWorldParticle(const TiXmlElement* element);
    virtual void ReadWorldParticles(const TiXmlElement* element);
    virtual void ReadPropMeshes(const TiXmlElement* element);
    virtual void ReadPropMesh(const TiXmlElement* element);
    virtual void ReadCollisionVolumes(const TiXmlElement* element);
    virtual void ReadCollisionVolume(const TiXmlElement* element);
    virtual void ReadPickupRepair(const TiXmlElement* element);
    virtual void ReadPickupTurbo(const TiXmlElement* element);
    virtual void ReadPickupMoney(const TiXmlElement* element);
    virtual void ReadPickupWeapon(const TiXmlElement* element);
    virtual IMissionRescuePoint* ReadRescueTrigger(const TiXmlElement* element);
    virtual IMissionSafeHouse* ReadSafeHouse(const TiXmlElement* element);
    virtual void ReadObjective(const TiXmlElement* element, IMissionSafeHouse* safeHouse);
    virtual void ReadZombieGroups(const TiXmlElement* element, IMissionHideout* hideout);
    virtual void ReadZombieGroup(const TiXmlElement* element, IMissionHideout* hideout);
    virtual void LoadMissionFile(const std::string& fileName);
    virtual int GetCiviliansToRescue() const;
    virtual int GetCiviliansRescued() const;
    virtual int GetCiviliansEaten() const;
    virtual void UpdateTimer();
    virtual int GetCiviliansWaiting() const;

    // ------------------------------------------------ plain reads
    int GetMissionNumber() const override { return m_missionNumber; }
    const std::string& GetFileName() const { return m_fileName; }
    int GetElapsedSeconds() const { return m_elapsedSeconds; }
    bool IsFailed() const { return m_failed != 0; }
    // Why the mission failed, the first reason met; shown on the failure page.
    enum FailureReason
    {
        kNotFailed,
        kCarWrecked,
        kSurvivorsEaten,
        kTimeRanOut
    };
    FailureReason GetFailureReason() const { return m_failureReason; }
    void SetFailed(bool failed) { m_failed = failed ? 1 : 0; }
    void SetObjectivesComplete(bool complete) { m_objectivesComplete = complete ? 1 : 0; }
    int GetCiviliansCanDie() const { return m_civiliansCanDie; }
    const std::vector<std::unique_ptr<MissionObjective>>& GetObjectives() const { return m_objectives; }
    // The first objective's safe house (the base), or null.
    IMissionSafeHouse* GetBase() const;
    ISubMission* GetSubMission() const { return m_subMission.get(); }
    MissionStats& GetStats() { return *m_stats; }
    const MissionStats& GetStats() const { return *m_stats; }
    CStateMachine<CMission>* GetFSM() const { return m_stateMachine.get(); }
    bool IsAllDeadHandled() const { return m_allDeadHandled != 0; }

    // ------------------------------------------------ scoring (statistics 5 to 8)
    float GetEarnedCash() const override { return m_stats->GetCashEarned(); }
    void SetEarnedCash(float cash) override { m_stats->SetFloat(MissionStats::kCashEarned, cash); }
    ComboBests GetComboBests() const override;
    void SetComboBests(const ComboBests& bests) override;

    IMissionWorld& GetWorld() const { return m_world; }
    MissionServices& GetServices() const { return m_services; }
    IMissionCar* GetCar() const { return m_services.GetCar(); }
    IMissionHud& GetHud() const { return m_services.GetHud(); }
    // The car has been wrecked (health 0 or less).
    bool IsCarWrecked() const;

    // Sets the failed flag; the first reason stays.
    void Fail(FailureReason reason);

    // The file and element named in a line about bad mission data.
    void LogDataError(const std::string& fileName, const std::string& what) const;

protected:
    // Objects the world places from a file, "x"/"y" read as world (x, -y).
    // Every number is checked against the limits of its kind at load, with
    // the file and the element in the error.
    int ReadWorldX(const TiXmlElement* element, const char* name = "x") const;
    int ReadWorldZ(const TiXmlElement* element, const char* name = "y") const;
    int ReadLimited(const TiXmlElement* element, const char* name, int defaultValue, int lowest, int highest) const;
    MissionShapes ReadShapes(const TiXmlElement* element) const;
    Ogre::Quaternion ReadOrientation(const TiXmlElement* element) const;
    Ogre::Vector3 ReadScale(const TiXmlElement* element) const;
    // Pickups and zombie groups of the root (shared files, mission files).
    void ReadPickupElement(const TiXmlElement* element);
    void ReadRootElement(const TiXmlElement* element, IMissionSafeHouse* safeHouse);

    IMissionWorld& m_world;
    MissionServices& m_services;
    int m_elapsedSeconds = -1;
    float m_nextSecondAt = 0.0f;
    std::vector<std::unique_ptr<MissionObjective>> m_objectives;
    unsigned char m_objectivesComplete = 0;
    std::string m_fileName;
    int m_missionNumber = -1;
    unsigned char m_failed = 0;
    FailureReason m_failureReason = kNotFailed;
    std::unique_ptr<CStateMachine<CMission>> m_stateMachine;
    std::unique_ptr<ISubMission> m_subMission;
    int m_civiliansCanDie = 0;
    std::unique_ptr<MissionStats> m_stats;
    unsigned char m_allDeadHandled = 0;
    // The file being read, for the lines about bad data.
    std::string m_readingFile;
};

// The final mission: reach the finish before the countdown runs out.
class CLastMission : public CMission
{
public:
    static constexpr int kCountdownSeconds = 110;

    CLastMission(const std::string& fileName, IMissionWorld& world, MissionServices& services);

    bool IsDoublePoints() const override { return true; }
    // The city goes up on the first outcome: the tough zombies at the finish
    // wrecking the held car afterwards change nothing.
    bool CanFailAfterSuccess() const override { return false; }
    void CheckObjectives() override;
    void LoadMissionFile(const std::string& fileName) override;
    virtual IMissionFinishTrigger* ReadGameFinishTrigger(const TiXmlElement* element);

    int GetCountdownSeconds() const { return m_countdownSeconds; }
    // Seconds left of the countdown, for the HUD.
    int GetRemainingSeconds() const;
    IMissionFinishTrigger* GetGameFinishTrigger() const { return m_gameFinish; }

private:
    int m_countdownSeconds = kCountdownSeconds;
    IMissionFinishTrigger* m_gameFinish = nullptr;
};

// "Scripts/Missions/mission_<n>.mis".
std::string MissionFileName(int missionNumber);
// A new mission of the number (the final one for 17), initialised.
CMission* CreateMission(int missionNumber, IMissionWorld& world, MissionServices& services);
