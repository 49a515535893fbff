#pragma once
// Zombie types (one tuning record per kind, read from "Scripts/Zombies/")
// and the spawner that creates zombies and rescue-point civilians from them.
#include <map>
#include <memory>
#include <string>

class CBaseEntity;
class CBaseZombie;
class CWorldEntity;
class TiXmlElement;

enum EZombieType
{
    ZOMBIE_BASE = 0,
    ZOMBIE_TOUGH = 1,
    ZOMBIE_EXPLODING = 2,
    ZOMBIE_DOG = 3,
    ZOMBIE_THROWER = 4,
};

// "base", "tough", "exploding", "dog", "thrower" (exact); anything else 0.
int ParseZombieType(const std::string& name);

struct ZombieParams
{
    float health = 100;
    float speedMin = 30, speedMax = 60;
    float damage = 3;
    float attackFrequency = 1;
    float blastRadius = 0;
    float attackRangeMin = 0, attackRangeMax = 0;
    float maxRotate = 0;
    float physicMass = 0;
    float points = 0;
    float idleTimeMin = 1, idleTimeMax = 2;
    float carInterestMin = 400, carInterestMax = 400;
    float hideoutInterestMin = 1100, hideoutInterestMax = 1200;
    float steeringForce = 3;
    float projectileSpeedMin = 150, projectileSpeedMax = 250;
    float carSpeedToAttackMin = 30, carSpeedToAttackMax = 40;
    float attackTime1 = 0;
    float attackTime2 = 0;
    float idleTimeAfterAttack = 0;
    float idleTimeBeforeAttack = 0;
    float zombieDamageTweaker = 1;
};

// Reads the elements of a type file's root into the record; absent elements
// leave their values. Throws invalid-params naming the file and the element
// for a value that is not a number or a range whose max is below its min.
void ReadZombieParams(const TiXmlElement* root, const std::string& fileName, ZombieParams& params);

// min + rand() % (max - min + 1) on the truncated bounds.
float DrawZombieRange(float min, float max);

class CZombieSpawner
{
public:
    // Loads the five type files unless told not to (records keep defaults).
    explicit CZombieSpawner(bool loadTypes = true);
    ~CZombieSpawner();
    CZombieSpawner(const CZombieSpawner&) = delete;
    CZombieSpawner& operator=(const CZombieSpawner&) = delete;

    static const char* TypeFileName(int type);

    void LoadZombieTypes();
    void LoadZombieParams(const std::string& fileName, ZombieParams& params);

    int SpawnZombies(int count, int type, CWorldEntity* target, double x, double z, double width, double depth);
    CBaseEntity* SpawnCivilian(CWorldEntity* rescueTrigger, double width, double depth, double destX, double destZ);

    // The record of a type; types outside 0..4 read the base type's.
    ZombieParams& GetParams(int type);
    const std::map<int, std::unique_ptr<ZombieParams>>& GetTypes() const { return m_types; }

    // Creates one zombie of the kind of a type (base for unknown types).
    static CBaseZombie* CreateZombie(int type, const ZombieParams& p, double x, double z, float speed);

private:
    std::map<int, std::unique_ptr<ZombieParams>> m_types;
};
