/*
 * Tests the grid that files entities into square cells by position, answers radius queries from
 * the cells around a point, and updates what lies near the player's car. Each test fills a fresh
 * space through the fixture's Add, then queries it or runs Update and reads the counters and
 * messages the test entities record. Much of the weight is on changes made in the middle of a
 * walk: handlers that query, move, add or remove entities while a list or cell is being gone
 * through. The rest pins down index arithmetic and what happens when an entity or the space is
 * deleted first.
 */
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "test_entities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
class CellSpaceTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Entities go while their cells still exist. Where a test has already dropped the space,
        // the reset below does nothing.
        GetEntityManager().DeleteAllEntities();
        m_space.reset();
    }
    // The tests don't free what this returns; the entity manager deletes it in TearDown. Order of
    // adding matters, as several tests rely on entities of one cell being visited in that order.
    TestEntity* Add(double x, double z, bool alwaysActive = false, int type = 0)
    {
        TestEntity* e = new TestEntity(x, z, type);
        m_space->AddEntity(e, alwaysActive);
        return e;
    }
    static bool Contains(const CNeighbourList& list, const CWorldEntity* e)
    {
        return std::find(list.begin(), list.end(), e) != list.end();
    }

    std::unique_ptr<CCellSpace> m_space{new CCellSpace};
};

TEST_F(CellSpaceTest, PositionToIndexClampsOffTheGrid)
{
    // Cells are 400 wide with 80 to a row, so the index is x / 400 + 80 * (z / 400): 16000, 16000
    // gives 40 + 3200 = 3240. Only the finished index is limited, so x = 32000 lands on 80, the
    // start of the next row. -1 truncates to cell 0, while -400 gives a negative index, which
    // becomes the last cell, 6399.
    const struct
    {
        double x, z;
        int index;
    } cases[] = {{0, 0, 0},           {399.9, 0, 0},        {400, 0, 1},      {0, 400, 80},
                 {31999, 31999, 6399}, {32000, 0, 80},       {32000, 31999, 6399}, {0, 32000, 6399},
                 {-1, 0, 0},           {-400, 0, 6399},      {0, -400, 6399},  {16000, 16000, 3240}};
    for (const auto& c : cases)
        EXPECT_EQ(m_space->PositionToIndex(c.x, c.z), c.index) << c.x << ", " << c.z;
}

TEST_F(CellSpaceTest, CellsAreLaidOutRowByRow)
{
    // 81 is column 1 of row 1, hence 400 to 800 both ways.
    const CCell& cell = m_space->GetCell(81);
    EXPECT_EQ(cell.Left(), 400);
    EXPECT_EQ(cell.Top(), 400);
    EXPECT_EQ(cell.Right(), 800);
    EXPECT_EQ(cell.Bottom(), 800);
    EXPECT_EQ(cell.Centre(), Vector2D(600, 600));
}

TEST_F(CellSpaceTest, NeighboursAreStrictlyInsideTheRadius)
{
    // Exactly 150 from the centre, which must not count.
    TestEntity* atRadius = Add(16150, 16000);
    TestEntity* inside = Add(16149.9, 16000);
    TestEntity* diagonal = Add(16100, 16100); // 141 away
    const CNeighbourList found = m_space->FindNeighbours(1, 16000, 16000, 150);
    EXPECT_FALSE(Contains(found, atRadius));
    EXPECT_TRUE(Contains(found, inside));
    EXPECT_TRUE(Contains(found, diagonal));
}

TEST_F(CellSpaceTest, BlockSizeLimitsTheSearch)
{
    TestEntity* sameCell = Add(16010, 16010);
    // It is 410 away, well within the radius of 500, so only the block size can keep it out.
    TestEntity* nextCell = Add(16410, 16000); // in the cell to the right of the centre's cell
    EXPECT_EQ(m_space->FindNeighbours(0, 16000, 16000, 500).size(), 1u);
    EXPECT_TRUE(Contains(m_space->FindNeighbours(0, 16000, 16000, 500), sameCell));
    EXPECT_TRUE(Contains(m_space->FindNeighbours(1, 16000, 16000, 500), nextCell));
}

TEST_F(CellSpaceTest, CursorWalksTheList)
{
    TestEntity* a = Add(100, 100);
    TestEntity* b = Add(120, 100);
    CNeighbourList found = m_space->FindNeighbours(1, 100, 100, 50);
    EXPECT_EQ(found.FirstNeighbour(), a);
    EXPECT_EQ(found.NextNeighbour(), b);
    // Standing on the last entry is not the end yet; the end comes after stepping past it. A loop
    // that tests NeighboursEnd before its body therefore still visits the last entry.
    EXPECT_FALSE(found.NeighboursEnd());
    EXPECT_EQ(found.NextNeighbour(), nullptr);
    EXPECT_TRUE(found.NeighboursEnd());
}

TEST_F(CellSpaceTest, NestedQueryFromAHandlerLeavesTheOuterListAlone)
{
    // The car's ramming check damages each zombie it finds; one of them
    // explodes and runs its own blast query from inside the handler.
    TestEntity* exploding = Add(16000, 16000, false, 4);
    TestEntity* z2 = Add(16010, 16000, false, 4);
    TestEntity* z3 = Add(16020, 16000, false, 4);
    TestEntity* farAway = Add(20000, 20000, false, 4);
    int blastFound = 0;
    exploding->onMessage = [&](const Telegram&) {
        // The blast has its own list and cursor. If the two queries shared them, the outer loop
        // would carry on through the far entity or stop early.
        const CNeighbourList blast = m_space->FindNeighbours(1, 20000, 20000, 100);
        blastFound = static_cast<int>(blast.size());
    };
    CNeighbourList hits = m_space->FindNeighbours(1, 16000, 16000, 150);
    std::vector<CWorldEntity*> visited;
    for (CWorldEntity* e = hits.FirstNeighbour(); !hits.NeighboursEnd(); e = hits.NextNeighbour())
    {
        visited.push_back(e);
        // The handler has to run inside this call, as the nested query must happen while hits is
        // still being walked.
        GetMessageDispatcher().SendTelegram(-1, e->GetID(), MSG_DAMAGE, nullptr, 0);
    }
    EXPECT_EQ(blastFound, 1);
    EXPECT_EQ(visited, (std::vector<CWorldEntity*>{exploding, z2, z3}));
    EXPECT_EQ(farAway->received.size(), 0u);
}

TEST_F(CellSpaceTest, UpdateTouchesTheBlockAroundTheCarAndAlwaysActive)
{
    TestEntity* car = Add(16000, 16000, false, 1);
    // Two cells off on both axes is the corner of the updated block; the next entity, three
    // columns off, is just outside it.
    TestEntity* near = Add(16000 + 2 * 400, 16000 - 2 * 400, false, 4);
    TestEntity* outside = Add(16000 + 3 * 400, 16000);
    // Far from the car, so only the always active flag gets it updated.
    TestEntity* bullet = Add(1000, 1000, true, 6);
    m_space->Update(car, 0.033f);
    EXPECT_EQ(car->updates, 1);
    EXPECT_EQ(near->updates, 1);
    EXPECT_EQ(outside->updates, 0);
    EXPECT_EQ(bullet->updates, 1);
    EXPECT_EQ(m_space->GetUpdatedCount(), 3);
    // Of the three updated, only the one of type 4 counts as a zombie.
    EXPECT_EQ(m_space->GetUpdatedZombieCount(), 1);
    EXPECT_EQ(m_space->GetLastPlayerCellIndex(), 3240);
    EXPECT_EQ(m_space->GetActiveCells().size(), 26u);
}

TEST_F(CellSpaceTest, UpdateMovesEntitiesBetweenCells)
{
    TestEntity* car = Add(16000, 16000, false, 1);
    TestEntity* walker = Add(16100, 16000);
    // The handler only changes the position, from column 40 to 41; Update itself must then refile
    // the walker from cell 3240 to 3241.
    walker->onUpdate = [&] { walker->MoveTo(16500, 16000); };
    m_space->Update(car, 0.033f);
    EXPECT_EQ(walker->GetCell(), &m_space->GetCell(3241));
    const std::vector<CWorldEntity*>& old = m_space->GetCell(3240).GetMembers();
    EXPECT_EQ(std::count(old.begin(), old.end(), walker), 0);
}

TEST_F(CellSpaceTest, EntitiesCreatedOrRemovedDuringTheUpdate)
{
    TestEntity* car = Add(16000, 16000, false, 1);
    TestEntity* victim = Add(16050, 16000);
    TestEntity* spawned = nullptr;
    TestEntity* mover = Add(16010, 16000);
    // The car removes the victim (as when an entity is taken out of the
    // space), spawns debris in its own cell, and pushes the mover into a
    // cell that is walked later.
    bool done = false;
    // The car is updated twice in this test, and the guard keeps the second run from removing and
    // spawning again.
    car->onUpdate = [&] {
        if (done)
            return;
        done = true;
        m_space->RemoveEntity(victim);
        spawned = Add(16020, 16000);
        // Goes to cell 41 + 41 * 80 = 3321, which is walked after the car's 3240, so the mover
        // could be met there a second time or missed.
        mover->MoveTo(16000 + 400, 16000 + 400);
        m_space->UpdateEntityCell(mover);
    };
    m_space->Update(car, 0.033f);
    EXPECT_EQ(victim->updates, 0);
    ASSERT_NE(spawned, nullptr);
    // An entity added during an update waits for the next one.
    EXPECT_EQ(spawned->updates, 0);
    EXPECT_EQ(mover->updates, 1);
    m_space->Update(car, 0.033f);
    EXPECT_EQ(spawned->updates, 1);
    EXPECT_EQ(mover->updates, 2);
}

TEST_F(CellSpaceTest, DeletedEntityLeavesCellAndAlwaysActiveList)
{
    TestEntity* car = Add(16000, 16000, false, 1);
    TestEntity* rocket = Add(100, 100, true, 6);
    GetEntityManager().MarkForCleanUp(rocket->GetID());
    // Deletes the rocket, so its pointer is dead from here on and the checks look only at the
    // space.
    GetEntityManager().CleanUp();
    EXPECT_TRUE(m_space->GetAlwaysActive().empty());
    EXPECT_TRUE(m_space->GetCell(m_space->PositionToIndex(100, 100)).GetMembers().empty());
    m_space->Update(car, 0.033f);
    EXPECT_EQ(m_space->GetUpdatedCount(), 1);
}

TEST_F(CellSpaceTest, RemoveEntityTakesEveryOccurrence)
{
    TestEntity* e = Add(10, 10);
    CCell& cell = m_space->GetCell(0);
    // Files the entity a second time in the same cell; a single removal has to clear both entries.
    cell.AddEntity(e);
    cell.RemoveEntity(e);
    EXPECT_TRUE(cell.GetMembers().empty());
}

TEST_F(CellSpaceTest, SpaceDeletedBeforeItsEntities)
{
    TestEntity* e = Add(10, 10);
    m_space.reset();
    // The entity outlives its cell here, so its pointer must be cleared or deleting it in TearDown
    // would reach into freed memory.
    EXPECT_EQ(e->GetCell(), nullptr);
}
} // namespace
