// Damage, burning and death of a zombie.
#include "zombie_env.h"

#include "GameEngine/World/Zombie.h"
#include "GameEngine/World/ZombieSpawner.h"

#include "GameEngine/Physics/PhysicsBodyLoader.h"

#include <algorithm>
#include <fstream>
#include <iterator>

class ZombieDamageTest : public ZombieWorldTest
{
protected:
    // The points have a fraction on purpose, to show how the kill report rounds them.
    CBaseZombie* Zombie(float health, int type = ZOMBIE_BASE)
    {
        ZombieParams p;
        p.health = health;
        p.points = 12.7f;
        CBaseZombie* z = CZombieSpawner::CreateZombie(type, p, 0, 0, 50);
        z->SetPoints(p.points);
        return z;
    }
    // Hands the telegram straight to the zombie instead of queueing it. The message points to info
    // on this stack frame, which would be gone by a later delivery. Returns whether the zombie
    // accepted the hit.
    bool Hit(CBaseZombie* z, float damage, int comboKind = 0, int damageKind = 0)
    {
        DamageInfo info;
        info.damage = damage;
        info.comboKind = comboKind;
        info.damageKind = damageKind;
        Telegram t(0, -1, z->GetID(), MSG_DAMAGE, &info);
        return z->HandleMessage(t);
    }
    // Not a mere query: it runs the clean-up, so a dead zombie is deleted here and pointers to it
    // must not be used afterwards.
    bool Queued(int id)
    {
        // Queued ids are deleted by the next clean-up.
        CEntityManager::Instance()->CleanUp();
        return CEntityManager::Instance()->GetEntityById(id) == nullptr;
    }
};

TEST_F(ZombieDamageTest, AKillingHitKillsOnceAndReportsIt)
{
    CBaseZombie* z = Zombie(20);
    const int id = z->GetID();
    EXPECT_TRUE(Hit(z, 30, 4));
    // 20 - 30 would be -10; health stops at 0.
    EXPECT_EQ(z->GetHealth(), 0);
    EXPECT_TRUE(z->IsDead());
    EXPECT_FALSE(Hit(z, 30, 4)); // a second hit in the same frame is refused
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0].comboKind, 4);
    EXPECT_EQ(kills[0].zombieType, ZOMBIE_BASE);
    // The fraction is cut off, not rounded: 12.7 becomes 12.
    EXPECT_EQ(kills[0].points, 12);
    EXPECT_EQ(missionKills, std::vector<int>{ZOMBIE_BASE});
    EXPECT_EQ(decals, 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "zombie_normal_male_death"), 1);
    EXPECT_TRUE(Queued(id));
}

TEST_F(ZombieDamageTest, AHitThatLeavesHealthOnlyHurtsAndBleedsAtMostSoOften)
{
    CBaseZombie* z = Zombie(100);
    EXPECT_TRUE(Hit(z, 30));
    EXPECT_TRUE(Hit(z, 30));
    EXPECT_EQ(z->GetHealth(), 40);
    EXPECT_FALSE(z->IsDead());
    // Two hits at the same moment share one blood effect; after 0.71 seconds the next hit may
    // bleed again.
    EXPECT_EQ(bloodEffects, 1);
    clock.Advance(0.71);
    Hit(z, 1);
    EXPECT_EQ(bloodEffects, 2);
    EXPECT_TRUE(kills.empty());
    EXPECT_TRUE(missionKills.empty());
    // Negative damage heals. Health is 39 by now, and 39 + 500 is held at 100.
    EXPECT_TRUE(Hit(z, -500)); // healing stops at the maximum
    EXPECT_EQ(z->GetHealth(), 100);
}

TEST_F(ZombieDamageTest, AnUnscoredKillStillCountsForTheMission)
{
    CBaseZombie* z = Zombie(10, ZOMBIE_DOG);
    // A combo kind of -1 leaves the kill out of the score, while the mission's own count still
    // gets it.
    Hit(z, 50, -1);
    EXPECT_TRUE(kills.empty());
    EXPECT_EQ(missionKills, std::vector<int>{ZOMBIE_DOG});
}

TEST_F(ZombieDamageTest, ARammedZombieTellsItsHideout)
{
    auto* hideout = new TestTarget(500, 500, 5);
    CBaseZombie* z = Zombie(10);
    z->SetTargetObject(hideout);
    Hit(z, 50, 5);
    // Comparing the whole list also proves that the hideout is told once, not repeatedly.
    EXPECT_EQ(hideout->messages, std::vector<int>{MSG_ATTACKER_GONE});
}

TEST_F(ZombieDamageTest, FireBurnsAFifthASecondAndTheFlamethrowerGetsTheKill)
{
    CBaseZombie* z = Zombie(100);
    const int id = z->GetID();
    // The hit itself takes no health; damage kind 1 sets the zombie on fire and the ticks do the
    // harm.
    Hit(z, 0, 3, 1);
    EXPECT_TRUE(z->IsBurning());
    // Telegrams are delivered on the first frame after their time.
    const double frameLate = 1.001;
    for (int tick = 1; tick <= 4; ++tick)
    {
        Advance(frameLate);
        ASSERT_NE(CEntityManager::Instance()->GetEntityById(id), nullptr);
        // Each tick takes 20, a fifth of the full 100 and not of what is left, so the fifth tick
        // kills.
        EXPECT_NEAR(z->GetHealth(), 100 - 20 * tick, 1e-3) << "tick " << tick;
    }
    EXPECT_TRUE(kills.empty());
    Advance(frameLate);
    EXPECT_TRUE(z->IsDead());
    ASSERT_EQ(kills.size(), 1u);
    // The burn remembers the combo kind of the hit that lit it, so the kill is credited to 3 even
    // seconds later.
    EXPECT_EQ(kills[0].comboKind, 3);
    EXPECT_TRUE(Queued(id));
    // The tick after death finds nobody and stops.
    Advance(frameLate);
    EXPECT_EQ(kills.size(), 1u);
}

TEST_F(ZombieDamageTest, OutOfViewAZombieNeitherThinksNorMoves)
{
    CBaseZombie* z = Zombie(100);
    // Set before the first update, so neither mesh nor body has been built yet, and one update out
    // of view must not build them.
    cameraSees = false;
    const Ogre::Vector3 before = z->GetPosition();
    z->Update(0.1f);
    EXPECT_EQ(z->GetPosition(), before);
    EXPECT_EQ(z->GetMeshEntity(), nullptr);
    EXPECT_EQ(z->GetPhysicsBody(), nullptr);
}

TEST(ZombieParts, EveryKindListsItsBodyParts)
{
    // Reads a generated file from the content directory, so the content must be built before this
    // test can pass.
    std::ifstream in(std::string(VX_CONTENT_DIR) + "/Meshes/Zombies/zombies_description.xml");
    ASSERT_TRUE(in) << "the content tool did not write the zombies' part lists";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BodyLoader loader;
    loader.LoadDescriptionText(text, "Meshes/Zombies/zombies_description.xml");
    for (const char* kind : {"zombie_normal", "zombie_thrower_female", "zombie_tough", "zombie_exploding",
                             "zombie_thrower_fat_female", "zombie_dog"})
    {
        const EntityDescription* d = loader.FindDescription(std::string("Meshes/Zombies/") + kind);
        ASSERT_NE(d, nullptr) << kind;
        EXPECT_GE(d->parts.size(), 3u) << kind; // head, limbs and body
    }
}
