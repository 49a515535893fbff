/*
 * Sorts world entities into grid cells by position, so that updates and neighbour searches visit a
 * few cells and not the whole world. A cell lists its members and an entity points back at its
 * cell; adding, removing and moving change both sides together, and the cells own none of the
 * entities. A frame gathers the active cells, takes a snapshot of their members, updates those,
 * and only then lists the ones that moved under their new cells. An entity removed while this runs
 * is noted by pointer so that the rest of the frame leaves it alone.
 */
#include "GameEngine/Entities/CellSpace.h"

#include "GameEngine/Entities/EntityTypes.h"
#include "GameEngine/Entities/WorldEntity.h"

#include <algorithm>

CCell::CCell(CCellSpace* space, double left, double top, double right, double bottom)
    : m_space(space), m_left(left), m_top(top), m_right(right), m_bottom(bottom)
{
}

void CCell::RemoveEntity(CWorldEntity* entity)
{
    // The other members keep their order, which neighbour results follow.
    m_members.erase(std::remove(m_members.begin(), m_members.end(), entity), m_members.end());
}

CCellSpace::CCellSpace() : m_activeMark(kCellCount, 0)
{
    m_cells.reserve(kCellCount);
    // Row by row, the same order PositionToIndex computes. The vector never grows after this, so
    // the cell pointers held by entities stay valid.
    for (int row = 0; row < kCellsDown; ++row)
    {
        for (int col = 0; col < kCellsAcross; ++col)
        {
            const double left = col * kCellWidth;
            const double top = row * kCellHeight;
            m_cells.emplace_back(this, left, top, left + kCellWidth, top + kCellHeight);
        }
    }
}

CCellSpace::~CCellSpace()
{
    // Entities that outlive the space must not reach back into it.
    for (CCell& cell : m_cells)
        for (CWorldEntity* e : cell.m_members)
            if (e->GetCell() == &cell)
                e->SetCell(nullptr);
}

int CCellSpace::PositionToIndex(double x, double z) const
{
    // Position (450, 900) gives column 1 and row 2, so index 2 * 80 + 1 = 161.
    const int column = static_cast<int>(kCellsAcross * x / kWorldWidth);
    const int row = static_cast<int>(kCellsDown * z / kWorldHeight);
    const int index = row * kCellsAcross + column;
    // As unsigned, a negative index becomes a huge number, so this one test sends both too small
    // and too large indices to the last cell, 6399.
    if (static_cast<unsigned>(index) > static_cast<unsigned>(kCellCount - 1))
        return kCellCount - 1;
    return index;
}

void CCellSpace::AddEntity(CWorldEntity* entity, bool alwaysActive)
{
    // The entity must not be listed in a cell yet: its old cell is not looked at here and would
    // keep the pointer.
    CCell& cell = m_cells[PositionToIndex(entity->GetCellPosition())];
    cell.AddEntity(entity);
    entity->SetCell(&cell);
    // The flag on the entity mirrors its place in m_alwaysActive and keeps it from being listed
    // there twice.
    if (alwaysActive && !entity->IsAlwaysActive())
    {
        entity->SetAlwaysActive(true);
        m_alwaysActive.push_back(entity);
    }
}

void CCellSpace::RemoveEntity(CWorldEntity* entity)
{
    if (CCell* cell = entity->GetCell())
        cell->RemoveEntity(entity);
    entity->SetCell(nullptr);
    if (entity->IsAlwaysActive())
    {
        m_alwaysActive.erase(std::remove(m_alwaysActive.begin(), m_alwaysActive.end(), entity), m_alwaysActive.end());
        entity->SetAlwaysActive(false);
    }
    // Update may still hold this pointer in its snapshot, and the entity may be about to be
    // destroyed.
    if (m_updating)
        m_removedDuringUpdate.push_back(entity);
}

void CCellSpace::UpdateEntityCell(CWorldEntity* entity)
{
    CCell& target = m_cells[PositionToIndex(entity->GetCellPosition())];
    if (entity->GetCell() == &target)
        return;
    if (CCell* cell = entity->GetCell())
        cell->RemoveEntity(entity);
    target.AddEntity(entity);
    entity->SetCell(&target);
}

CNeighbourList CCellSpace::FindNeighbours(int n, double x, double z, double r) const
{
    CNeighbourList found;
    const double boxLeft = x - r, boxTop = z - r, boxRight = x + r, boxBottom = z + r;
    const int centre = PositionToIndex(x, z);

    m_candidates.clear();
    for (int j = -n; j <= n; ++j)
        for (int i = -n; i <= n; ++i)
        {
            // Next to the left or right edge this index runs over into a neighbouring row; the box
            // test below drops such a cell when it lies out of reach. The caller must pick n to
            // suit r: with 400 unit cells, n = 1 covers a radius of up to 400.
            const int index = centre + i + kCellsAcross * j;
            if (index >= 0 && index < kCellCount)
                m_candidates.push_back(index);
        }

    const double r2 = r * r;
    for (int index : m_candidates)
    {
        const CCell& cell = m_cells[index];
        if (cell.m_members.empty() || boxTop > cell.m_bottom || cell.m_top > boxBottom || boxLeft > cell.m_right
            || cell.m_left > boxRight)
            continue;
        for (CWorldEntity* e : cell.m_members)
        {
            // The y of a cell position holds the ground plane's z.
            const Vector2D p = e->GetCellPosition();
            const double dx = p.x - x, dz = p.y - z;
            if (dx * dx + dz * dz < r2)
                found.m_entities.push_back(e);
        }
    }
    m_candidates.clear();
    return found;
}

void CCellSpace::BuildActiveCells(int playerIndex)
{
    m_activeCells.clear();
    auto add = [this](int index) {
        // The mark keeps a cell from being listed twice when an always-active entity stands near
        // the player, which would walk its members twice.
        if (index < 0 || index >= kCellCount || m_activeMark[index])
            return;
        m_activeMark[index] = 1;
        m_activeCells.push_back(index);
    };
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i)
            add(playerIndex + i + kCellsAcross * j);
    for (CWorldEntity* e : m_alwaysActive)
        if (CCell* cell = e->GetCell())
            add(static_cast<int>(cell - m_cells.data()));
    // Only the marks set above are cleared, which avoids sweeping all 6400 each frame.
    for (int index : m_activeCells)
        m_activeMark[index] = 0;
}

bool CCellSpace::RemovedDuringUpdate(const CWorldEntity* entity) const
{
    return std::find(m_removedDuringUpdate.begin(), m_removedDuringUpdate.end(), entity)
           != m_removedDuringUpdate.end();
}

void CCellSpace::Update(CWorldEntity* playerCar, float dt)
{
    const int playerIndex = PositionToIndex(playerCar->GetCellPosition());
    m_lastPlayerCell = playerIndex;
    BuildActiveCells(playerIndex);
    m_updatedCount = 0;
    m_updatedZombieCount = 0;

    // The walk runs over a snapshot: entities created meanwhile wait for the
    // next frame, entities moved between cells are updated once, and
    // entities removed meanwhile are skipped.
    ++m_updateStamp;
    m_walk.clear();
    for (int index : m_activeCells)
        for (CWorldEntity* e : m_cells[index].m_members)
            if (e->GetUpdateStamp() != m_updateStamp)
            {
                e->SetUpdateStamp(m_updateStamp);
                m_walk.push_back(e);
            }

    m_updating = true;
    m_removedDuringUpdate.clear();
    std::vector<CWorldEntity*> walk;
    walk.swap(m_walk);
    for (CWorldEntity* e : walk)
    {
        // Compares pointers only, since a removed entity may no longer exist. It has to come
        // before any call on e.
        if (!m_removedDuringUpdate.empty() && RemovedDuringUpdate(e))
            continue;
        e->Update(dt);
        ++m_updatedCount;
        // Read after Update, so an entity has to outlive its own Update call.
        if (e->GetEntityType() == ENTITY_ZOMBIE)
            ++m_updatedZombieCount;
    }
    for (CWorldEntity* e : walk)
    {
        if (!m_removedDuringUpdate.empty() && RemovedDuringUpdate(e))
            continue;
        // UpdateEntityCell would list an entity that has no cell, so those are passed over.
        if (e->GetCell())
            UpdateEntityCell(e);
    }
    m_updating = false;
    m_removedDuringUpdate.clear();
    walk.clear();
    m_walk.swap(walk); // keep the capacity
}
