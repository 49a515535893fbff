// The weapons against real zombies of the game world: each kill is
// reported for the weapon that made it, and fire sets a zombie burning.
#include "weapon_env.h"

#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/Vehicle/Projectiles.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/Zombie.h"
#include "GameEngine/World/ZombieSpawner.h"
#include "GameEngine/World/ZombieWorldHooks.h"

#include <memory>

// Puts a game world behind the weapon environment. Kill reports from the world's hooks land in
// kills, where a test reads which weapon got the credit.
class ZombieHitsTest : public WeaponTest
{
protected:
    struct Kill
    {
        int comboKind, zombieType;
    };

    void SetUp() override
    {
        WeaponTest::SetUp();
        kills.clear();
        world = std::make_unique<CGameWorld>(scene, SceneManager());
        ZombieWorldHooks& h = GetZombieWorldHooks();
        // Starting from a default table drops hooks left by an earlier test. The lambdas below
        // capture this fixture, so TearDown has to replace the table before the fixture goes away.
        h = ZombieWorldHooks();
        h.playerCar = [this]() -> CMovingEntity* { return player.car; };
        h.cameraSees = [](const Ogre::Vector3&, float) { return true; };
        h.registerKill = [this](int combo, int type, int) { kills.push_back({combo, type}); };
    }
    void TearDown() override
    {
        // The car is released before the world is destroyed, and the hooks stay callable until
        // both are gone.
        player.Release();
        world->Destroy();
        world.reset();
        GetZombieWorldHooks() = ZombieWorldHooks();
        GetGameWorldFactories() = GameWorldFactories();
        WeaponTest::TearDown();
    }
    CBaseZombie* Zombie(double x, double z, float health)
    {
        ZombieParams p;
        p.health = health;
        return CZombieSpawner::CreateZombie(ZOMBIE_BASE, p, x, z, 0);
    }

    std::unique_ptr<CGameWorld> world;
    std::vector<Kill> kills;
};

TEST_F(ZombieHitsTest, EveryWeaponKillsAndTheKillCountsForIt)
{
    struct Case
    {
        int weapon;
        int comboKind;
        int victims;  // zombies standing in a line ahead of the car
    };
    const Case cases[] = {
        {kWeaponMachineGun, 0, 1},
        {kWeaponRockets, 1, 1},
        {kWeaponRailgun, 2, 3},
        {kWeaponFlamethrower, 3, 1},
    };
    for (const Case& c : cases)
    {
        SpawnCar();
        std::vector<int> ids;
        // Victims stand along x at 200, 350 and 500. Only the railgun case asks for three, so its
        // fire has to reach those behind the first.
        for (int i = 0; i < c.victims; ++i)
            ids.push_back(Zombie(200 + 150 * i, 0, 20)->GetID());
        player.arsenal->AddWeapon(c.weapon, 9999);
        HoldFire(1.0);
        Fly(0.5);
        // An exact count also catches one death being reported twice.
        ASSERT_EQ(kills.size(), size_t(c.victims)) << "weapon " << c.weapon;
        for (const Kill& k : kills)
        {
            EXPECT_EQ(k.comboKind, c.comboKind) << "weapon " << c.weapon;
            EXPECT_EQ(k.zombieType, ZOMBIE_BASE);
        }
        // The next weapon is counted from zero, so kills must be empty again by then; SetUp is
        // where it is cleared.
        Restart();
    }
}

TEST_F(ZombieHitsTest, TheFlamethrowerSetsAZombieBurning)
{
    SpawnCar();
    // Health of 1000 leaves the zombie alive after a short burst, so burning is seen on a living
    // one.
    CBaseZombie* z = Zombie(200, 0, 1000);
    player.arsenal->AddWeapon(kWeaponFlamethrower, 1);
    HoldFire(0.05);
    EXPECT_TRUE(z->IsBurning());
    EXPECT_LT(z->GetHealth(), 1000);
    EXPECT_FALSE(z->IsDead());
}

// A zombie's own sphere is not a wall to a rocket: struck squarely it takes
// the direct hit and then the blast.
TEST_F(ZombieHitsTest, ARocketThatStrikesAZombieSquarelyHurtsItTwice)
{
    SpawnCar();
    CBaseZombie* z = Zombie(600, 0, 1000);
    z->Update(0.01f);
    ASSERT_NE(z->GetPhysicsBody(), nullptr) << "the zombie stands in view with its sphere";
    auto* rocket = new CRocket(player.car->GetID(), 100, 0, 0, 1, 0, 1500, 150, 0);
    Fly(0.5);
    ASSERT_TRUE(rocket->IsDone());
    const double h = rocket->GetPosition2D().Distance(z->GetPosition2D());
    // The direct hit takes 100 and the blast up to 100 more, falling off linearly to nothing at
    // 150. With h = 30 that is 1000 - 100 - 80 = 820.
    EXPECT_NEAR(z->GetHealth(), 1000 - 100 - (1 - h / 150) * 100, 1e-2);
    ASSERT_EQ(kills.size(), 0u);
}
