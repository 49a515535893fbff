/*
 * Gives the tests an entity whose overridden calls first note what happened and then run an
 * optional hook, so that a test can count events or act in the middle of one. An empty hook is
 * skipped.
 */
#pragma once
// Entities for tests: a world entity with a position of its own (no scene
// node), recording updates and messages.
#include "GameEngine/Entities/WorldEntity.h"

#include <functional>
#include <vector>

class TestEntity : public CWorldEntity
{
public:
    explicit TestEntity(double cellX = 0, double cellZ = 0, int type = 0) : m_cellPos(cellX, cellZ)
    {
        SetEntityType(type);
        SetAlive(true);
    }
    // The hook runs before members and base class are destroyed, so it may still use the entity.
    ~TestEntity() override
    {
        if (onDelete)
            onDelete();
    }

    Vector2D GetCellPosition() const override { return m_cellPos; }
    void MoveTo(double x, double z) { m_cellPos = Vector2D(x, z); }

    void Update(float dt) override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
    }
    bool HandleMessage(const Telegram& t) override
    {
        // Stored before the hook runs, so messages that arrive through nested sends are listed
        // after this one.
        received.push_back(t);
        if (onMessage)
            onMessage(t);
        return true;
    }

    int updates = 0;
    std::vector<Telegram> received;
    std::function<void()> onUpdate;
    std::function<void(const Telegram&)> onMessage;
    std::function<void()> onDelete;

private:
    Vector2D m_cellPos;
};
