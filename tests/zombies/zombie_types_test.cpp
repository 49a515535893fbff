// Zombie type files: defaults, the shipped five, errors; the spawner's rules.
#include "zombie_env.h"

#include "GameEngine/World/SteeringBehavior.h"
#include "GameEngine/World/ThrowerZombie.h"
#include "GameEngine/World/ZombieSpawner.h"

#include <OgreException.h>

#include <algorithm>
#include <set>

// Matching is exact and case-sensitive. Anything else, such as "Tough", "dogs" or an empty name,
// falls back to 0, the base type.
TEST(ZombieTypeNames, ExactNamesElseBase)
{
    const std::pair<const char*, int> table[] = {{"base", 0},      {"tough", 1},   {"exploding", 2}, {"dog", 3},
                                                 {"thrower", 4},   {"Tough", 0},   {"", 0},          {"dogs", 0}};
    for (const auto& row : table)
        EXPECT_EQ(ParseZombieType(row.first), row.second) << row.first;
}

class ZombieTypeFileTest : public ZombieWorldTest
{
protected:
    ZombieParams Load(const char* file)
    {
        // Starts from a fresh record, so values the file does not set keep the record's defaults.
        // Errors leave as Ogre exceptions.
        ZombieParams p;
        world->GetZombieSpawner()->LoadZombieParams(file, p);
        return p;
    }
};

// There are two layers of defaults. A record whose file has no speed element keeps 30 to 60, while
// a speed element without its own values gives 60 to 90. The upper interest limit likewise is 400
// in the record but 500 from an empty element.
TEST_F(ZombieTypeFileTest, ElementDefaultsDifferFromRecordDefaults)
{
    const ZombieParams speedOnly = Load("speed_only.xml");
    EXPECT_EQ(speedOnly.speedMin, 60);
    EXPECT_EQ(speedOnly.speedMax, 90);
    const ZombieParams noSpeed = Load("no_speed.xml");
    EXPECT_EQ(noSpeed.speedMin, 30);
    EXPECT_EQ(noSpeed.speedMax, 60);
    EXPECT_EQ(noSpeed.health, 50);
    const ZombieParams interest = Load("empty_interest.xml");
    EXPECT_EQ(interest.carInterestMin, 400);
    EXPECT_EQ(interest.carInterestMax, 500);
    EXPECT_EQ(noSpeed.carInterestMax, 400);
}

TEST_F(ZombieTypeFileTest, BadValuesNameTheFileAndTheElement)
{
    // Each row pairs a file with text its error must contain. The two speed rows probe both ends:
    // 1e10 is above what a 32-bit int can hold, and -2147483648 is the lowest such int.
    const std::pair<const char*, const char*> table[] = {
        {"bad_number.xml", "\"damage\""},
        {"reversed_range.xml", "\"speed\""},
        {"huge_speed.xml", "\"speed\" attribute \"max\" value \"1e10\" is outside"},
        {"lowest_speed.xml", "\"speed\" attribute \"min\" value \"-2147483648\" is outside"},
        {"no_steering.xml", "\"steeringForce\" value 0 must be above 0"},
        {"no_turning.xml", "\"maxRotate\" value 0 must be above 0"}};
    for (const auto& row : table)
    {
        try
        {
            Load(row.first);
            // Records the failure without leaving the test, so the remaining rows are still tried.
            ADD_FAILURE() << row.first << " was accepted";
        }
        catch (const Ogre::Exception& e)
        {
            EXPECT_NE(e.getDescription().find(row.first), std::string::npos) << e.getDescription();
            EXPECT_NE(e.getDescription().find(row.second), std::string::npos) << e.getDescription();
        }
    }
    EXPECT_THROW(Load("missing_type_file.xml"), Ogre::Exception);
}

TEST_F(ZombieTypeFileTest, TheShippedKindsAreDistinct)
{
    CZombieSpawner* spawner = world->GetZombieSpawner();
    ASSERT_EQ(spawner->GetTypes().size(), 5u);
    EXPECT_GT(spawner->GetParams(ZOMBIE_TOUGH).health, spawner->GetParams(ZOMBIE_BASE).health);
    EXPECT_GT(spawner->GetParams(ZOMBIE_EXPLODING).blastRadius, 0);
    EXPECT_GT(spawner->GetParams(ZOMBIE_THROWER).attackRangeMax, 0);
    // The ranges must not even touch: the slowest dog outruns the fastest base zombie.
    EXPECT_GT(spawner->GetParams(ZOMBIE_DOG).speedMin, spawner->GetParams(ZOMBIE_BASE).speedMax);
    for (const auto& type : spawner->GetTypes())
        EXPECT_GT(type.second->maxRotate, 0) << "type " << type.first << " could never turn";
}

class SpawnTest : public ZombieWorldTest
{
protected:
    // Collects the living world's zombies from the entity manager. AsZombie gives null for other
    // entities, so the car and test targets are passed over.
    std::vector<CBaseZombie*> Zombies()
    {
        std::vector<CBaseZombie*> found;
        for (const auto& entry : CEntityManager::Instance()->GetEntities())
            if (CBaseZombie* z = AsZombie(entry.second))
                found.push_back(z);
        return found;
    }
};

// Speed, interest distances and attack range are drawn once per request, so each zombie is
// compared with the first. Only the position is drawn per zombie, inside a rectangle that includes
// its lower edges and excludes its upper ones: x from 0 to below 200, y from 0 to below 100.
TEST_F(SpawnTest, OneRequestSharesItsDrawsAndSpreadsItsPositions)
{
    auto* hideout = new TestTarget(1000, 1000, 5);
    EXPECT_EQ(world->SpawnZombies(3, ZOMBIE_THROWER, hideout, 0, 0, 200, 100), 3);
    const auto zombies = Zombies();
    ASSERT_EQ(zombies.size(), 3u);
    std::set<std::pair<double, double>> positions;
    for (CBaseZombie* z : zombies)
    {
        // The unchecked cast relies on the request having asked for throwers only.
        auto* t = static_cast<CThrowerZombie*>(z);
        EXPECT_EQ(z->GetMaxSpeed(), zombies[0]->GetMaxSpeed());
        EXPECT_EQ(z->GetCarInterestBase(), zombies[0]->GetCarInterestBase());
        EXPECT_EQ(z->GetHideoutInterestDistance(), zombies[0]->GetHideoutInterestDistance());
        EXPECT_EQ(t->GetAttackRange(), static_cast<CThrowerZombie*>(zombies[0])->GetAttackRange());
        EXPECT_EQ(z->GetTargetObject(), hideout);
        EXPECT_EQ(z->GetTargetPoint(), Vector2D(1000, 1000));
        // Given a target object, the zombies start out wandering and do not pursue the car.
        EXPECT_TRUE(z->GetSteeringBehavior()->On(STEER_WANDER));
        EXPECT_FALSE(z->GetSteeringBehavior()->On(STEER_PURSUIT));
        const Vector2D p = z->GetPosition2D();
        EXPECT_GE(p.x, 0);
        EXPECT_LT(p.x, 200);
        EXPECT_GE(p.y, 0);
        EXPECT_LT(p.y, 100);
        positions.insert({p.x, p.y});
        const ZombieParams& params = world->GetZombieSpawner()->GetParams(ZOMBIE_THROWER);
        // The speed drawn is a whole number, so the limits are cut to int before comparing.
        EXPECT_GE(z->GetMaxSpeed(), int(params.speedMin));
        EXPECT_LE(z->GetMaxSpeed(), int(params.speedMax));
        // The mass is the type's steeringForce, not a separate setting.
        EXPECT_EQ(z->GetMass(), params.steeringForce);
    }
    // A set drops duplicates, so three entries mean that no two zombies share a position.
    EXPECT_EQ(positions.size(), 3u);
}

// A null target leaves the hideout interest at 0 and switches pursuit on from the start.
TEST_F(SpawnTest, WithoutATargetTheyPursueTheCar)
{
    world->SpawnZombies(2, ZOMBIE_BASE, nullptr, 40, 50, 0, 0);
    for (CBaseZombie* z : Zombies())
    {
        EXPECT_TRUE(z->IsPursuing());
        EXPECT_EQ(z->GetHideoutInterestDistance(), 0);
        EXPECT_EQ(z->GetPosition2D(), Vector2D(40, 50)); // a zero rectangle is its corner
    }
}

TEST_F(SpawnTest, NothingForCountZeroAndKindsByType)
{
    EXPECT_EQ(world->SpawnZombies(0, ZOMBIE_BASE, nullptr, 0, 0, 10, 10), 0);
    // The count comes back unchanged even when negative, though nothing is spawned, so callers
    // must not read the result as a number of new zombies without checking its sign.
    EXPECT_EQ(world->SpawnZombies(-2, ZOMBIE_BASE, nullptr, 0, 0, 10, 10), -2);
    EXPECT_TRUE(Zombies().empty());
    for (int type = 0; type < 5; ++type)
        world->SpawnZombies(1, type, nullptr, 0, 0, 10, 10);
    // A multiset keeps repeats, so equality proves exactly one zombie of each type, whatever order
    // the manager lists them in.
    std::multiset<int> kinds;
    for (CBaseZombie* z : Zombies())
        kinds.insert(z->GetZombieType());
    EXPECT_EQ(kinds, (std::multiset<int>{0, 1, 2, 3, 4}));
    const auto all = Zombies();
    // The checked cast proves that type 2 creates the exploding class and not merely a base zombie
    // carrying that type number.
    const auto* e = dynamic_cast<CExplodingZombie*>(
        *std::find_if(all.begin(), all.end(), [](CBaseZombie* z) { return z->GetZombieType() == 2; }));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetBlastRadius(), world->GetZombieSpawner()->GetParams(ZOMBIE_EXPLODING).blastRadius);
}
