#pragma once
// A house where survivors wait (entity type 5). Its zombie groups besiege
// it whenever the car is far away; under attack it loses 1 health a second,
// and at 0 it falls for good.
#include "GameEngine/Entities/WorldEntity.h"
#include "GameEngine/Mission/MissionWorld.h"

#include <list>
#include <string>

struct HideoutZombieGroup
{
    double x = 0, z = 0, sizeX = 0, sizeZ = 0;
    int count = 0;
    int type = 0;
};

class CHideOutHouse : public CWorldEntity, public IMissionHideout
{
public:
    static constexpr int kEntityType = 5;
    static constexpr double kHoldDistance = 2000.0;
    static constexpr double kGrace = 15.0;

    CHideOutHouse(const std::string& meshFile, const Ogre::Vector3& scale, bool foreign, double x, double z,
                  const Ogre::Quaternion& orientation);
    ~CHideOutHouse() override;

    void AddZombieGroup(const HideoutZombieGroup& group) { m_groups.push_back(group); }
    void AddZombieGroup(int count, int zombieType, const MissionRect& area) override
    {
        m_groups.push_back({double(area.x), double(area.z), double(area.width), double(area.depth), count, zombieType});
    }
    int GetEntityId() const override { return GetID(); }
    float GetHealth() const override { return m_health; }
    void Update(float dt) override;
    bool HandleMessage(const Telegram& msg) override;
    void UpdateSiege();

    bool IsUnderAttack() const { return m_underAttack; }
    int GetAttackers() const { return m_attackers; }
    bool IsActive() const { return m_active; }
    bool IsForeign() const { return m_foreign; }
    const std::list<HideoutZombieGroup>& GetZombieGroups() const { return m_groups; }

private:
    void Fell();

    bool m_underAttack = false;
    double m_nextHealthTick = 0;
    double m_attackedUntil = 0;
    int m_attackers = 0;
    std::list<HideoutZombieGroup> m_groups;
    double m_nextSpawnTime = 0;
    bool m_active = true;
    bool m_foreign;
    double m_nextSelfDamageTime = 0;
};

// The hideouts of every other mission file, shown only (1, 2, ... up to the
// first missing file, the current one skipped).
void LoadHideoutsFromOtherMissions(int currentMission);
void LoadHideoutsFromMissionFile(const std::string& fileName);
// A hideout from a mission's "hideout" element.
CHideOutHouse* CreateHideout(const class TiXmlElement* element, bool foreign);
