/*
 * Exercises the global entity manager through TestEntity objects: how ids are given out and looked
 * up, and how entities are deleted. A new TestEntity can be found by its id without any explicit
 * registration, and it leaves either through MarkForCleanUp followed by CleanUp or through
 * DeleteAllEntities. The manager is shared by the tests, so ids it hands out are compared with one
 * another and not with fixed numbers.
 */
#include "GameEngine/Entities/EntityManager.h"
#include "test_entities.h"

#include <gtest/gtest.h>

namespace
{
class EntityManagerTest : public ::testing::Test
{
protected:
    // Runs after the locals of the test body are gone, so an onDelete hook that captures them by
    // reference must have fired before the body ends.
    void TearDown() override { GetEntityManager().DeleteAllEntities(); }
};

TEST_F(EntityManagerTest, IdsCountFromZeroAndAreNeverReused)
{
    TestEntity* a = new TestEntity;
    const int globalId = a->GetID();
    {
        // A second manager counts from 0 whatever earlier tests created. It overwrites the id
        // stored in the entity on each registration, first 0 and then 1, and goes out of scope
        // without deleting the entity.
        CEntityManager fresh;
        fresh.RegisterEntity(a);
        EXPECT_EQ(a->GetID(), 0);
        fresh.RegisterEntity(a);
        EXPECT_EQ(a->GetID(), 1);
        EXPECT_EQ(fresh.GetEntityById(1), a);
    }
    // The global manager still files the entity under its old number, so the stored id is put back
    // to match.
    a->SetID(globalId);
    EXPECT_EQ(GetEntityManager().GetEntityById(globalId), a);

    TestEntity* c = new TestEntity;
    const int id = c->GetID();
    EXPECT_EQ(GetEntityManager().GetEntityById(id), c);
    GetEntityManager().MarkForCleanUp(id);
    GetEntityManager().CleanUp();
    TestEntity* d = new TestEntity;
    EXPECT_GT(d->GetID(), id);
}

TEST_F(EntityManagerTest, UnknownIdsGiveNone)
{
    EXPECT_EQ(GetEntityManager().GetEntityById(-1), nullptr);
    EXPECT_EQ(GetEntityManager().GetEntityById(123456), nullptr);
}

TEST_F(EntityManagerTest, IdQueuedTwiceIsDeletedOnce)
{
    int deletions = 0;
    TestEntity* e = new TestEntity;
    e->onDelete = [&] { ++deletions; };
    GetEntityManager().MarkForCleanUp(e->GetID());
    GetEntityManager().MarkForCleanUp(e->GetID());
    GetEntityManager().CleanUp();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(GetEntityManager().GetCleanUpCount(), 0u);
}

TEST_F(EntityManagerTest, DestructorMayQueueAnother)
{
    TestEntity* part = new TestEntity;
    TestEntity* body = new TestEntity;
    bool partGone = false;
    const int partId = part->GetID();
    part->onDelete = [&] { partGone = true; };
    // Queues the part while CleanUp is already running; the single CleanUp call below has to pick
    // it up as well.
    body->onDelete = [partId] { GetEntityManager().MarkForCleanUp(partId); };
    GetEntityManager().MarkForCleanUp(body->GetID());
    GetEntityManager().CleanUp();
    EXPECT_TRUE(partGone);
}

TEST_F(EntityManagerTest, MarkDeadEntitiesQueuesThoseNotAlive)
{
    TestEntity* alive = new TestEntity;
    TestEntity* dead = new TestEntity;
    dead->SetAlive(false);
    // Read now, because the pointer dangles after CleanUp.
    const int deadId = dead->GetID();
    GetEntityManager().MarkDeadEntities();
    GetEntityManager().CleanUp();
    EXPECT_EQ(GetEntityManager().GetEntityById(deadId), nullptr);
    EXPECT_EQ(GetEntityManager().GetEntityById(alive->GetID()), alive);
}

TEST_F(EntityManagerTest, DeleteAllDeletesEachOnce)
{
    int deletions = 0;
    for (int i = 0; i < 3; ++i)
        (new TestEntity)->onDelete = [&] { ++deletions; };
    GetEntityManager().DeleteAllEntities();
    EXPECT_EQ(deletions, 3);
    EXPECT_TRUE(GetEntityManager().GetEntities().empty());
}

TEST_F(EntityManagerTest, EntityThatFailsToConstructLeavesNoEntry)
{
    struct Failing : TestEntity
    {
        Failing() { throw std::runtime_error("no mesh"); }
    };
    // This is the id the failed object would take. The TestEntity base is complete when the
    // derived constructor throws, so its destructor runs and the entry has to vanish with it.
    const int next = GetEntityManager().GetNextId();
    EXPECT_THROW(Failing(), std::runtime_error);
    EXPECT_EQ(GetEntityManager().GetEntityById(next), nullptr);
}
} // namespace
