// The game world: its one instance, mission loading and teardown.
#include "zombie_env.h"

#include "GameEngine/Entities/WorldEntity.h"
#include "GameEngine/World/ZombieSpawner.h"
#include "SceneLoader/SceneGameElements.h"

// Adds factories to the zombie world that build simple targets and note what the world asked for,
// so mission loading runs without mission scripts. The lambdas capture this fixture and are valid
// only as long as it lives.
class GameWorldTest : public ZombieWorldTest
{
protected:
    void SetUp() override
    {
        ZombieWorldTest::SetUp();
        GameWorldFactories& f = GetGameWorldFactories();
        f.healthGiver = [](double x, double z) -> CWorldEntity* { return new TestTarget(x, z, 10); };
        f.rescueTrigger = [](int, double x, double z) -> CWorldEntity* { return new TestTarget(x, z, 18); };
        f.missionNumber = [this] { return missionNumber; };
        // Keeps the path and number of each request, in order, for the tests to compare.
        f.createMission = [this](const std::string& path, int number) -> CBaseEntity* {
            created.emplace_back(path, number);
            return new TestTarget(0, 0, 3);
        };
        f.initMission = [this](CBaseEntity*) { ++inits; };
    }
    // Looks up by id because the entity may already be deleted, when a kept pointer could no
    // longer be used.
    bool Registered(int id) const { return CEntityManager::Instance()->GetEntityById(id) != nullptr; }

    int missionNumber = 1;
    int inits = 0;
    std::vector<std::pair<std::string, int>> created;
};

TEST_F(GameWorldTest, LoadsTheMissionFileOfThePlayersNumber)
{
    EXPECT_EQ(gGameWorld, world.get());
    // The number is asked for again at each load and goes into the file name as it is, without
    // padding: 17 gives mission_17.mis.
    for (int number : {1, 17})
    {
        missionNumber = number;
        EXPECT_EQ(world->LoadMission(), number);
    }
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0], std::make_pair(std::string("Scripts/Missions/mission_1.mis"), 1));
    EXPECT_EQ(created[1], std::make_pair(std::string("Scripts/Missions/mission_17.mis"), 17));
    EXPECT_EQ(inits, 2);
    ASSERT_NE(world->GetMission(), nullptr);
}

TEST_F(GameWorldTest, CityPickupsOutliveMissionsAndMissionTriggersDoNot)
{
    PickupProperties properties;
    VX::SceneGameElements* city = VX::SceneGameElements::Installed();
    ASSERT_NE(city, nullptr);
    // Placed through the city's elements and before any mission is loaded, which is what sets it
    // apart from the rescue trigger below.
    city->AddHealthGiver(10, 20, properties);
    ASSERT_EQ(world->GetTriggers()->size(), 1u);
    const int repair = world->GetTriggers()->front()->GetID();

    world->LoadMission();
    // Ids are taken now, as the next load deletes this mission and its trigger.
    const int firstMission = world->GetMission()->GetID();
    CWorldEntity* rescue = world->AddRescueTrigger(3, 100, 200);
    ASSERT_NE(rescue, nullptr);
    const int rescueId = rescue->GetID();
    world->SpawnZombies(4, ZOMBIE_BASE, nullptr, 0, 0, 100, 100);

    world->LoadMission();
    world->LoadMission();
    EXPECT_TRUE(Registered(repair));
    EXPECT_FALSE(Registered(rescueId));
    EXPECT_FALSE(Registered(firstMission));
    // The trigger list must drop its entry too, or it would hold a pointer to a deleted trigger.
    EXPECT_EQ(world->GetTriggers()->size(), 1u);
    for (const auto& entry : CEntityManager::Instance()->GetEntities())
        EXPECT_NE(entry.second->GetEntityType(), 4) << "a zombie survived the mission load";
}

TEST_F(GameWorldTest, AFactoryThatIsMissingPlacesNothing)
{
    // SetUp sets no factory for safe houses or civilians. The world then returns null and adds
    // nothing to its list, so callers have to check the result.
    EXPECT_EQ(world->AddSafeHouse(0, 0, Ogre::Quaternion::IDENTITY), nullptr);
    EXPECT_TRUE(world->GetTriggers()->empty());
    EXPECT_EQ(world->SpawnCivilian(nullptr, 0, 0, 0, 0), nullptr);
}

TEST_F(GameWorldTest, TeardownWithoutAMissionLeavesNoEntity)
{
    world->AddHealthGiver(0, 0);
    world->AddRescueTrigger(1, 50, 50);
    world->SpawnZombies(3, ZOMBIE_TOUGH, nullptr, 0, 0, 10, 10);
    // No mission was loaded, so the teardown has to cope without one and still remove the triggers
    // and zombies.
    world->Destroy();
    EXPECT_EQ(gGameWorld, nullptr);
    EXPECT_EQ(VX::SceneGameElements::Installed(), nullptr);
    EXPECT_TRUE(CEntityManager::Instance()->GetEntities().empty());
}
