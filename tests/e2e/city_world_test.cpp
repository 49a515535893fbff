// Zombies, hideouts and rescues on the real city: the content tool's city
// collision mesh under the game world, missions read from the game's own
// files and loaded through the game's hook.
#include "mission_world.h"

#include "GameEngine/Environment/HideOutHouse.h"
#include "GameEngine/World/SteeringBehavior.h"
#include "GameEngine/World/ThrowerZombie.h"
#include "GameEngine/World/ZombieStates.h"

namespace
{
// Mission 1's hideout stands in the middle of its city block; the block's
// pavement slab reaches 800 out from there, the road beyond.
constexpr double kBlockX = 3120, kBlockZ = 3120;
constexpr float kPavementTop = 8.0f;

class CityWorld : public MissionWorld
{
protected:
    CityWorld()
    {
        city = true;
        cameraSees = true;
    }

    void LoadMissionNumber(int n)
    {
        GetPlayerInfo().missionNumber = n;
        ASSERT_EQ(VX::Hooks::LoadMission(), n);
    }

    // A zombie of a kind of the shipped type files, spawned where told.
    template <class Z = CBaseZombie> Z* Spawn(int type, double x, double z, CWorldEntity* target = nullptr)
    {
        std::vector<int> before;
        for (auto& [id, e] : GetEntityManager().GetEntities())
            before.push_back(id);
        EXPECT_EQ(gGameWorld->SpawnZombies(1, type, target, x, z, 0, 0), 1);
        for (auto& [id, e] : GetEntityManager().GetEntities())
            if (std::find(before.begin(), before.end(), id) == before.end())
                if (auto* zombie = dynamic_cast<Z*>(e))
                    return zombie;
        ADD_FAILURE() << "no zombie spawned";
        return nullptr;
    }

    // The mission's zombies would wander into the test's zombie.
    void KillAllZombies()
    {
        for (auto& [id, e] : GetEntityManager().GetEntities())
            if (CBaseZombie* z = AsZombie(e))
                if (!z->IsDead())
                {
                    DamageInfo hit;
                    hit.damage = 1e6f;
                    GetMessageDispatcher().SendTelegram(-1, z->GetID(), MSG_DAMAGE, &hit);
                }
        GetEntityManager().CleanUp();
    }

    std::vector<CHideOutHouse*> Hideouts()
    {
        std::vector<CHideOutHouse*> found;
        for (auto& [id, e] : GetEntityManager().GetEntities())
            if (auto* h = dynamic_cast<CHideOutHouse*>(e))
                found.push_back(h);
        return found;
    }
};
} // namespace

TEST_F(CityWorld, OnAPavementAZombieStandsOnItSeesTheCarAndLivesThroughAPush)
{
    LoadMissionNumber(1);
    KillAllZombies();
    // On the pavement near the block's edge, the car on the road beside it.
    CBaseZombie* z = Spawn(0, kBlockX - 700, kBlockZ + 700);
    ASSERT_NE(z, nullptr);
    const int id = z->GetID();
    PutCarAt(kBlockX - 950, kBlockZ + 700);
    Run(0.5f);
    ASSERT_NE(GetEntityManager().GetEntityById(id), nullptr);
    EXPECT_NEAR(z->GetPosition().y, kPavementTop, 0.5f) << "stands on the slab, not inside it";
    EXPECT_EQ(z->GetCarInterestDistance(), z->GetCarInterestBase()) << "the car 250 away is in sight";

    // The car pushes it along the pavement: nothing but the slab under it.
    for (int i = 0; i < 5; ++i)
    {
        z->SetSteeringForce(Vector2D(0, 60));
        Frame();
    }
    ASSERT_NE(GetEntityManager().GetEntityById(id), nullptr) << "a pushed zombie on a pavement died";
    EXPECT_FALSE(z->IsDead());

    // Off the kerb onto the road, it walks at the road's height.
    for (int i = 0; i < 10; ++i)
    {
        z->SetSteeringForce(Vector2D(-300, 0));
        Frame();
    }
    EXPECT_LT(z->GetPosition().x, kBlockX - 800);
    EXPECT_LT(z->GetPosition().y, kPavementTop - 4);
    EXPECT_FALSE(z->IsDead());
}

TEST_F(CityWorld, AZombiePushedIntoABuildingsWallStillDies)
{
    LoadMissionNumber(1);
    KillAllZombies();
    // From the road west of the next block west, to its first building.
    const double x = kBlockX - 2080 - 900, z0 = kBlockZ + 95 * 4;
    const VX::Physics::RaycastHit wall = scene->RaycastClosestShape(
        Ogre::Vector3(float(x), 30, float(z0)), Ogre::Vector3::UNIT_X, VX::Physics::ST_Static, 1u, 1000);
    ASSERT_TRUE(wall.hit) << "a building stands there";
    CBaseZombie* z = Spawn(0, wall.point.x - 8, z0);
    ASSERT_NE(z, nullptr);
    const int id = z->GetID();
    PutCarAt(wall.point.x - 300, z0 - 200);
    Frame();
    z->SetSteeringForce(Vector2D(200, 0));
    Frame();
    CBaseEntity* left = GetEntityManager().GetEntityById(id);
    EXPECT_TRUE(left == nullptr || static_cast<CBaseZombie*>(left)->IsDead());
}

TEST_F(CityWorld, AThrowerOnTheBlockBesiegesItsHideout)
{
    LoadMissionNumber(1);
    KillAllZombies();
    std::vector<CHideOutHouse*> own;
    for (CHideOutHouse* h : Hideouts())
        if (!h->IsForeign())
            own.push_back(h);
    ASSERT_EQ(own.size(), 1u);
    CHideOutHouse* house = own[0];
    // The car beyond the house, farther than the thrower's interest in the
    // car while its house stands (1200) but near enough for it to be
    // updated: the thrower goes for the house.
    const Vector2D from(kBlockX - 200, kBlockZ + 220);
    const Vector2D beyond = from + Vec2DNormalize(house->GetPosition2D() - from) * 1250;
    PutCarAt(beyond.x, beyond.y);
    auto* thrower = Spawn<CThrowerZombie>(4, from.x, from.y, house);
    ASSERT_NE(thrower, nullptr);
    const int id = thrower->GetID();
    bool besieging = false;
    for (int i = 0; i < 30 * 10 && !besieging; ++i)
    {
        Frame();
        ASSERT_NE(GetEntityManager().GetEntityById(id), nullptr);
        besieging = thrower->GetStateMachine()->IsInState(ZSTATE_ATTACK_BUILDING);
    }
    EXPECT_TRUE(besieging) << "the thrower never attacked the house";
    EXPECT_FALSE(thrower->IsPursuing());
    EXPECT_TRUE(thrower->CanAttack(house));
    EXPECT_FALSE(thrower->CanAttack(GetPlayerInfo().car)) << "the car is far out of range";
}

TEST_F(CityWorld, HideoutsStandOnTheCityGroundOnePerPlace)
{
    for (int n : {1, 2, 7})
    {
        SCOPED_TRACE(n);
        LoadMissionNumber(n);
        std::vector<CHideOutHouse*> houses = Hideouts();
        EXPECT_EQ(houses.size(), 8u) << "the missions use eight houses of the city";
        EXPECT_GE(std::count_if(houses.begin(), houses.end(), [](CHideOutHouse* h) { return !h->IsForeign(); }), 1)
            << "the mission's own hideouts stand, not foreign copies in their place";
        for (size_t i = 0; i < houses.size(); ++i)
        {
            const Ogre::Vector3 p = houses[i]->GetPosition();
            EXPECT_NEAR(p.y, kPavementTop, 0.5f) << "at " << p.x << ", " << p.z;
            for (size_t j = i + 1; j < houses.size(); ++j)
                EXPECT_GT(houses[j]->GetPosition2D().Distance(houses[i]->GetPosition2D()), 1.0)
                    << "two hideouts at " << p.x << ", " << p.z;
        }
        Run(0.2f);
    }
}

// Mission 2: four survivors, a car of three seats. The car comes back for
// the last one while the third is still walking into the safe house (the
// test's driver moves the car's body, hold or no hold).
TEST_F(CityWorld, MissionTwosLastSurvivorComesOutAloneAfterASecondTrip)
{
    cameraSees = false; // the zombies keep still
    LoadMissionNumber(2);
    CMission* mission = MissionHost::GetCurrentMission();
    ASSERT_NE(mission, nullptr);
    CVehicle* car = GetPlayerInfo().car;
    ASSERT_EQ(car->GetSeats(), 3);
    auto rescues = Triggers<CTriggerRescue>();
    ASSERT_EQ(rescues.size(), 1u);
    CTriggerRescue* rescue = rescues[0];
    ASSERT_EQ(rescue->GetCiviliansToRescue(), 4);
    const Vector2D point = rescue->GetPosition2D();
    std::vector<CHideOutHouse*> own;
    for (CHideOutHouse* h : Hideouts())
        if (!h->IsForeign())
            own.push_back(h);
    ASSERT_EQ(own.size(), 1u);
    KillAllZombies();
    Run(0.5f);

    DriveCarTo(point.x, point.y);
    ASSERT_TRUE(RunUntil(4, [&] { return car->IsHeld(); })) << "the first rescue did not start";
    ASSERT_TRUE(RunUntil(30, [&] { return car->GetPassengersAboard() == 3 && !car->IsHeld(); }));
    EXPECT_TRUE(own[0]->IsActive()) << "one survivor still waits in the house";

    // Unloading at the safe house; back at once as soon as two are in, the
    // third still on the way (the car put straight into the volume).
    DriveCarTo(-1040, 2080);
    ASSERT_TRUE(RunUntil(40, [&] { return mission->GetCiviliansRescued() == 2; }))
        << mission->GetCiviliansRescued() << " rescued";
    PutCarAt(point.x, point.y);
    ASSERT_TRUE(RunUntil(4, [&] { return rescue->GetSpawned() > 3; })) << "the second rescue did not start";
    EXPECT_EQ(car->GetPassengersExpected().second, 1) << "only the one left in the house comes out";
    Run(1);
    EXPECT_EQ(rescue->GetSpawned(), 4);
    EXPECT_FALSE(own[0]->IsActive()) << "the emptied hideout was told its survivors left";
    ASSERT_TRUE(RunUntil(30, [&] { return car->GetPassengersExpected().first == 0 && !car->IsHeld(); }));

    // Nobody is left in the house: standing at the rescue point again holds
    // nothing up.
    Run(3);
    EXPECT_FALSE(car->IsHeld()) << "held for a rescue that brings nobody";
    EXPECT_EQ(rescue->GetSpawned(), 4);

    DriveCarTo(-1040, 2080);
    ASSERT_TRUE(RunUntil(40, [&] { return mission->GetCiviliansRescued() == 4; }))
        << mission->GetCiviliansRescued() << " rescued";
    EXPECT_EQ(rescue->GetRescued(), 4);
    ASSERT_TRUE(RunUntil(5, [&] { return mission->GetFSM()->IsInState(MISSION_STATE_COMPLETED); }));
    Run(2);
    EXPECT_EQ(mission->GetCiviliansRescued(), 4) << "nobody more than the house held";
}
