/*
 * Turns the zombie type files into tuning records and creates zombies and civilians. The
 * constructor fills m_types with a record per type and then, if asked, reads each file over its
 * record through ReadZombieParams, which walks two tables of element names and member pointers and
 * throws on a bad value. SpawnZombies takes a type's record, draws the values the group shares,
 * then sets up each zombie that CreateZombie returns. The records must exist before loading or
 * spawning, since both dereference them.
 */
#include "GameEngine/World/ZombieSpawner.h"
#include "GameEngine/World/WorldRandom.h"

#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/SteeringBehavior.h"
#include "GameEngine/World/ThrowerZombie.h"
#include "GameEngine/World/ZombieWorldHooks.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreStringConverter.h>

#include <cmath>
#include <cstdlib>
#include <tinyxml.h>

namespace
{
// Ties an XML element with min and max attributes to the two members it fills, so a further range
// needs only a line in kRanges.
struct RangeField
{
    const char* element;
    float ZombieParams::*min;
    float ZombieParams::*max;
    float defaultMin, defaultMax;
};
struct ValueField
{
    const char* element;
    float ZombieParams::*value;
    float defaultValue;
};

// These defaults stand in for a missing attribute, not a missing element. A speed element with
// only min 40 gives 40 to 90, while a file without a speed element leaves a fresh record at 30 to
// 60.
const RangeField kRanges[] = {
    {"speed", &ZombieParams::speedMin, &ZombieParams::speedMax, 60, 90},
    {"attackRange", &ZombieParams::attackRangeMin, &ZombieParams::attackRangeMax, 0, 0},
    {"idleTime", &ZombieParams::idleTimeMin, &ZombieParams::idleTimeMax, 1, 2},
    {"carInterestDistance", &ZombieParams::carInterestMin, &ZombieParams::carInterestMax, 400, 500},
    {"hideoutInterestDistance", &ZombieParams::hideoutInterestMin, &ZombieParams::hideoutInterestMax, 1000, 1200},
    {"projectileSpeed", &ZombieParams::projectileSpeedMin, &ZombieParams::projectileSpeedMax, 150, 250},
    {"carSpeedToAttack", &ZombieParams::carSpeedToAttackMin, &ZombieParams::carSpeedToAttackMax, 30, 40},
};
const ValueField kValues[] = {
    {"health", &ZombieParams::health, 100},
    {"damage", &ZombieParams::damage, 3},
    {"attackFrequency", &ZombieParams::attackFrequency, 3},
    {"blastRadius", &ZombieParams::blastRadius, 0},
    {"maxRotate", &ZombieParams::maxRotate, 0},
    {"physicMass", &ZombieParams::physicMass, 0},
    {"points", &ZombieParams::points, 0},
    {"steeringForce", &ZombieParams::steeringForce, 3},
    {"attackTime1", &ZombieParams::attackTime1, 0},
    {"attackTime2", &ZombieParams::attackTime2, 0},
    {"idleTimeAfterAttack", &ZombieParams::idleTimeAfterAttack, 0},
    {"idleTimeBeforeAttack", &ZombieParams::idleTimeBeforeAttack, 0},
    {"zombieDamageTweaker", &ZombieParams::zombieDamageTweaker, 1},
};

// Indexed by EZombieType, so the order must follow the enum: entry 2 is the exploding zombie,
// entry 3 the dog.
const char* const kTypeFiles[] = {"Scripts/Zombies/BaseZombie.xml", "Scripts/Zombies/ToughZombie.xml",
                                  "Scripts/Zombies/ExplodingZombie.xml", "Scripts/Zombies/DogZombie.xml",
                                  "Scripts/Zombies/ThrowerZombie.xml"};

// Does not return, so a caller may use the tested value straight after its check, as
// ReadZombieParams does with root.
[[noreturn]] void Fail(const std::string& file, const std::string& what)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, file + ": " + what, "CZombieSpawner::LoadZombieParams");
}

// Every tuning value is a size, a time, a speed or a count; a million is far
// above any of them and keeps the draws' whole-number spans defined.
constexpr double kLargestValue = 1000000;

// An absent or empty attribute gives the default; anything else must be a
// finite number within the limits.
float ReadNumber(const TiXmlElement* e, const char* attribute, float fallback, const std::string& file)
{
    const char* text = e->Attribute(attribute);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // strtod stops at the first character it cannot use. Stepping over trailing blanks lets "12 "
    // pass as 12, while "12px" still ends on the p and fails below. "1e999" overflows to infinity
    // and fails as well.
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (end == text || *end != '\0' || !std::isfinite(v))
        Fail(file, std::string("\"") + e->Value() + "\" attribute \"" + attribute + "\" is not a number: \"" + text
                       + "\"");
    if (std::fabs(v) > kLargestValue)
        Fail(file, std::string("\"") + e->Value() + "\" attribute \"" + attribute + "\" value \"" + text
                       + "\" is outside -1000000..1000000");
    return float(v);
}

double RandomFraction() { return WorldRandomFraction(); }
} // namespace

int ParseZombieType(const std::string& name)
{
    if (name == "base")
        return ZOMBIE_BASE;
    if (name == "tough")
        return ZOMBIE_TOUGH;
    if (name == "exploding")
        return ZOMBIE_EXPLODING;
    if (name == "dog")
        return ZOMBIE_DOG;
    if (name == "thrower")
        return ZOMBIE_THROWER;
    return ZOMBIE_BASE;
}

// Values are stored as the walk goes, so a throw leaves those read before it in params.
void ReadZombieParams(const TiXmlElement* root, const std::string& file, ZombieParams& params)
{
    if (!root)
        Fail(file, "the file has no root element");
    for (const ValueField& f : kValues)
        if (const TiXmlElement* e = root->FirstChildElement(f.element))
        {
            params.*f.value = ReadNumber(e, "value", f.defaultValue, file);
            // The steering force divides the zombie's motion, and a zombie
            // that may not turn never leaves its first heading.
            const bool mustBePositive = f.value == &ZombieParams::steeringForce || f.value == &ZombieParams::maxRotate;
            // A maxRotate element without a value attribute reads as its default 0 and is refused
            // here. The test runs only for elements that are present.
            if (mustBePositive && !(params.*f.value > 0))
                Fail(file, std::string("\"") + f.element + "\" value " + Ogre::StringConverter::toString(params.*f.value)
                               + " must be above 0");
        }
    for (const RangeField& f : kRanges)
        if (const TiXmlElement* e = root->FirstChildElement(f.element))
        {
            const float min = ReadNumber(e, "min", f.defaultMin, file);
            const float max = ReadNumber(e, "max", f.defaultMax, file);
            // A drawn value needs max >= min (the draw divides by their span).
            if (std::trunc(max) < std::trunc(min))
                Fail(file, std::string("\"") + f.element + "\" has max " + Ogre::StringConverter::toString(max)
                               + " below min " + Ogre::StringConverter::toString(min));
            // The bounds are stored with their fractions, but the check above compares whole parts
            // because DrawZombieRange draws on those: min 1.9 with max 1.2 passes, and the draw
            // gives 1.
            params.*f.min = min;
            params.*f.max = max;
        }
    // Stands outside the loops so that it also covers the value the record already held when the
    // file has no such element.
    if (params.attackFrequency <= 0)
        Fail(file, "\"attackFrequency\" must be above 0");
}

float DrawZombieRange(float min, float max)
{
    const int lo = int(min), hi = int(max);
    // Without this, a max one below min would make the span 0, and a remainder by 0 is undefined.
    if (hi < lo)
        return float(lo);
    // Both ends can come up: 30 and 40 give 30 plus a remainder by 11, so 30 to 40. Equal bounds
    // make the span 1 and return that bound, yet still use up one rand() call.
    return float(lo + std::rand() % (hi - lo + 1));
}

CZombieSpawner::CZombieSpawner(bool loadTypes)
{
    // Each id from 0 to 4 needs its record first: LoadZombieTypes dereferences the map entries,
    // and GetParams falls back on the base one.
    for (int type : {0, 1, 4, 2, 3})
        m_types[type] = std::make_unique<ZombieParams>();
    if (loadTypes)
        LoadZombieTypes();
}

CZombieSpawner::~CZombieSpawner() = default;

const char* CZombieSpawner::TypeFileName(int type)
{
    return type >= 0 && type <= 4 ? kTypeFiles[type] : kTypeFiles[0];
}

void CZombieSpawner::LoadZombieTypes()
{
    for (int type : {ZOMBIE_BASE, ZOMBIE_TOUGH, ZOMBIE_DOG, ZOMBIE_THROWER, ZOMBIE_EXPLODING})
        LoadZombieParams(kTypeFiles[type], *m_types[type]);
}

void CZombieSpawner::LoadZombieParams(const std::string& fileName, ZombieParams& params)
{
    TiXmlDocument document;
    OgreMaxUtilities::LoadXmlDocument(fileName, document);
    ReadZombieParams(document.FirstChildElement(), fileName, params);
}

// Hands out the live record, so a change made through it reaches later spawns of that type.
ZombieParams& CZombieSpawner::GetParams(int type)
{
    auto it = m_types.find(type);
    if (it == m_types.end())
        it = m_types.find(ZOMBIE_BASE);
    return *it->second;
}

// The speed comes in separately because p holds only its range; SpawnZombies passes the one it
// drew for the group. The spawner keeps no pointer to the new object.
CBaseZombie* CZombieSpawner::CreateZombie(int type, const ZombieParams& p, double x, double z, float speed)
{
    switch (type)
    {
    case ZOMBIE_TOUGH:
        return new CToughZombie(p.health, p.damage, p.attackFrequency, x, z, p.physicMass, speed, p.maxRotate);
    case ZOMBIE_EXPLODING:
        return new CExplodingZombie(p.health, p.damage, p.attackFrequency, x, z, p.physicMass, speed, p.maxRotate);
    case ZOMBIE_DOG:
        return new CDogZombie(p.health, p.damage, p.attackFrequency, x, z, p.physicMass, speed, p.maxRotate);
    case ZOMBIE_THROWER:
        return new CThrowerZombie(p.health, p.damage, p.attackFrequency, x, z, p.physicMass, speed, p.maxRotate);
    default:
        return new CBaseZombie(p.health, p.damage, p.attackFrequency, x, z, p.physicMass, speed, p.maxRotate);
    }
}

// Places the zombies in the rectangle that starts at (x, z). A count of zero or less creates none,
// and the count is returned as it came in.
int CZombieSpawner::SpawnZombies(int count, int type, CWorldEntity* target, double x, double z, double width,
                                 double depth)
{
    if (type < 0 || type > 4)
        type = ZOMBIE_BASE;
    const ZombieParams& p = GetParams(type);
    // One draw per request: a group moves and reacts alike.
    const float speed = DrawZombieRange(p.speedMin, p.speedMax);
    const float attackRange = DrawZombieRange(p.attackRangeMin, p.attackRangeMax);
    const float carInterest = DrawZombieRange(p.carInterestMin, p.carInterestMax);
    const float hideoutInterest = DrawZombieRange(p.hideoutInterestMin, p.hideoutInterestMax);
    const float carSpeedToAttack = DrawZombieRange(p.carSpeedToAttackMin, p.carSpeedToAttackMax);
    const float projectileSpeed = DrawZombieRange(p.projectileSpeedMin, p.projectileSpeedMax);
    // Idle times go on as a range instead of a drawn value, because CWalk picks a fresh time
    // between them for each stuck check.
    const float idleMin = std::trunc(p.idleTimeMin), idleMax = std::trunc(p.idleTimeMax);

    Vector2D targetPoint;
    if (target)
    {
        targetPoint = target->GetPosition2D();
        if (const Ogre::Entity* mesh = target->GetMeshEntity())
        {
            const Ogre::AxisAlignedBox& box = mesh->getBoundingBox();
            if (box.isFinite())
            {
                // Moves the point from the entity's origin to the middle of its mesh box: x bounds
                // of -100 and 300 shift it by 100. The y of a Vector2D holds the world's z.
                targetPoint.x += (box.getMinimum().x + box.getMaximum().x) / 2;
                targetPoint.y += (box.getMinimum().z + box.getMaximum().z) / 2;
            }
        }
    }

    for (int i = 0; i < count; ++i)
    {
        const double r1 = RandomFraction(), r2 = RandomFraction();
        // A width of 400 with r2 at 0.25 puts the zombie at x + 100.
        CBaseZombie* zombie = CreateZombie(type, p, x + r2 * width, z + r1 * depth, speed);
        if (auto* e = dynamic_cast<CExplodingZombie*>(zombie))
        {
            e->SetBlastRadius(p.blastRadius);
            e->SetDamageTweaker(p.zombieDamageTweaker);
        }
        else if (auto* t = dynamic_cast<CThrowerZombie*>(zombie))
        {
            t->SetAttackRange(attackRange);
            t->SetProjectileSpeed(projectileSpeed);
        }
        // The steering mass is the steering force, the divisor of the motion; physicMass has
        // already gone to the constructor.
        zombie->SetMass(p.steeringForce);
        zombie->SetPoints(p.points);
        zombie->SetCarSpeedToAttack(int(carSpeedToAttack));
        zombie->SetIdleTimes(idleMin, idleMax);
        zombie->SetCarInterestDistance(carInterest);
        zombie->SetAttackTimes(p.attackTime1, p.attackTime2, p.idleTimeAfterAttack, p.idleTimeBeforeAttack);

        CSteeringBehavior* steering = zombie->GetSteeringBehavior();
        steering->SwitchOn(STEER_WANDER);
        if (target)
        {
            zombie->SetTargetObject(target);
            zombie->SetTargetPoint(targetPoint);
            zombie->SetHideoutInterestDistance(hideoutInterest);
        }
        else
        {
            // CZombieStateGlobal switches between pursuit and arrival only for zombies with a
            // target object, so one without a target gets its pursuit and its quarry here.
            steering->SwitchOn(STEER_PURSUIT);
            steering->SetTargetEntity1(ZombiePlayerCar());
        }
    }
    return count;
}

CBaseEntity* CZombieSpawner::SpawnCivilian(CWorldEntity* rescueTrigger, double width, double depth, double destX,
                                           double destZ)
{
    const GameWorldFactories& f = GetGameWorldFactories();
    const double r1 = RandomFraction(), r2 = RandomFraction();
    // The installed hook decides first, even for a null trigger; without it the trigger's own
    // position serves.
    const Vector2D spawn = f.civilianSpawnPoint ? f.civilianSpawnPoint(rescueTrigger)
                           : rescueTrigger    ? rescueTrigger->GetPosition2D()
                                              : Vector2D();
    const double x = spawn.x + r2 * width;
    const double z = spawn.y + r1 * depth;
    // Gives a whole number from 200 to 210.
    const double maxSpeed = 200 + std::rand() % 11;
    // Tested after the draws, so a call uses up the same random numbers with or without a factory.
    if (!f.civilian)
        return nullptr;
    return f.civilian(rescueTrigger, x, z, maxSpeed, destX, destZ);
}
