#pragma once
// Partition of the 32000 x 32000 ground plane into 80 x 80 cells of 400
// units. Positions are cell-space coordinates (world x and z + 16000).
// Each frame only the entities in the 5 x 5 cells around the player's car
// and the always-active ones are updated.
#include <vector>

#include "GameEngine/Entities/Vector2D.h"

class CCellSpace;
class CWorldEntity;

class CCell
{
public:
    CCell(CCellSpace* space, double left, double top, double right, double bottom);

    void AddEntity(CWorldEntity* entity) { m_members.push_back(entity); }
    // Removes every occurrence.
    void RemoveEntity(CWorldEntity* entity);
    const std::vector<CWorldEntity*>& GetMembers() const { return m_members; }

    CCellSpace* GetSpace() const { return m_space; }
    double Left() const { return m_left; }
    double Top() const { return m_top; }
    double Right() const { return m_right; }
    double Bottom() const { return m_bottom; }
    Vector2D Centre() const { return Vector2D((m_left + m_right) / 2, (m_top + m_bottom) / 2); }

private:
    friend class CCellSpace;
    CCellSpace* m_space;
    std::vector<CWorldEntity*> m_members;
    double m_left, m_top, m_right, m_bottom;
};

// The result of one neighbour query. Each query has its own list, so a
// query made from a message handler while another list is being walked
// leaves that list alone.
class CNeighbourList
{
public:
    using Entities = std::vector<CWorldEntity*>;

    CWorldEntity* FirstNeighbour()
    {
        m_cursor = 0;
        return Current();
    }
    CWorldEntity* NextNeighbour()
    {
        if (m_cursor < m_entities.size())
            ++m_cursor;
        return Current();
    }
    bool NeighboursEnd() const { return m_cursor >= m_entities.size(); }

    Entities::const_iterator begin() const { return m_entities.begin(); }
    Entities::const_iterator end() const { return m_entities.end(); }
    size_t size() const { return m_entities.size(); }
    bool empty() const { return m_entities.empty(); }
    CWorldEntity* operator[](size_t i) const { return m_entities[i]; }

private:
    friend class CCellSpace;
    CWorldEntity* Current() const { return m_cursor < m_entities.size() ? m_entities[m_cursor] : nullptr; }

    Entities m_entities;
    size_t m_cursor = 0;
};

class CCellSpace
{
public:
    static constexpr int kCellsAcross = 80;
    static constexpr int kCellsDown = 80;
    static constexpr int kCellCount = kCellsAcross * kCellsDown;
    static constexpr double kWorldWidth = 32000.0;
    static constexpr double kWorldHeight = 32000.0;
    static constexpr double kCellWidth = 400.0;
    static constexpr double kCellHeight = 400.0;

    CCellSpace();
    ~CCellSpace();
    CCellSpace(const CCellSpace&) = delete;
    CCellSpace& operator=(const CCellSpace&) = delete;

    // Positions off the grid land in a valid cell (the last one below zero).
    int PositionToIndex(double x, double z) const;
    int PositionToIndex(const Vector2D& p) const { return PositionToIndex(p.x, p.y); }

    void AddEntity(CWorldEntity* entity, bool alwaysActive = false);
    // Takes the entity out of its cell and the always-active list (its
    // destructor calls this).
    void RemoveEntity(CWorldEntity* entity);
    // Moves the entity to the cell of its current position when it left its
    // listed cell.
    void UpdateEntityCell(CWorldEntity* entity);

    // Entities strictly within radius r of (x, z), searched in the
    // (2n + 1)^2 cells around the centre's cell, in cell list order.
    CNeighbourList FindNeighbours(int n, double x, double z, double r) const;

    void Update(CWorldEntity* playerCar, float dt);

    CCell& GetCell(int index) { return m_cells[index]; }
    const CCell& GetCell(int index) const { return m_cells[index]; }
    int GetUpdatedCount() const { return m_updatedCount; }
    int GetUpdatedZombieCount() const { return m_updatedZombieCount; }
    int GetLastPlayerCellIndex() const { return m_lastPlayerCell; }
    const std::vector<int>& GetActiveCells() const { return m_activeCells; }
    const std::vector<CWorldEntity*>& GetAlwaysActive() const { return m_alwaysActive; }

private:
    void BuildActiveCells(int playerIndex);
    bool RemovedDuringUpdate(const CWorldEntity* entity) const;

    std::vector<CCell> m_cells;
    std::vector<CWorldEntity*> m_alwaysActive;
    std::vector<int> m_activeCells;
    mutable std::vector<int> m_candidates; // reused by every query
    int m_updatedCount = 0;
    int m_updatedZombieCount = 0;
    int m_lastPlayerCell = -1;

    // Walk state of Update: entities removed meanwhile are skipped.
    bool m_updating = false;
    unsigned m_updateStamp = 0;
    std::vector<CWorldEntity*> m_walk;
    std::vector<const CWorldEntity*> m_removedDuringUpdate;
    std::vector<unsigned char> m_activeMark;
};
