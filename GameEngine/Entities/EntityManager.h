#pragma once
// Registry from entity id to entity, and the only place entities are
// deleted: at the per-frame clean-up or when the world is torn down.
#include <cstddef>
#include <deque>
#include <map>

class CBaseEntity;

class CEntityManager
{
public:
    using EntityMap = std::map<int, CBaseEntity*>;

    CEntityManager() = default;
    ~CEntityManager();
    CEntityManager(const CEntityManager&) = delete;
    CEntityManager& operator=(const CEntityManager&) = delete;

    // Gives the entity the next id (ids start at 0 and are never reused).
    void RegisterEntity(CBaseEntity* entity);
    CBaseEntity* GetEntityById(int id) const;
    void MarkForCleanUp(int id);
    // Queues every entity whose alive flag is 0.
    void MarkDeadEntities();
    // Deletes the queued entities; ids no longer registered are dropped.
    void CleanUp();
    void DeleteAllEntities();

    // The manager, or null once it was destroyed at exit.
    static CEntityManager* Instance();

    // Drops the entity's entry when it still maps to it (its destructor).
    void Forget(CBaseEntity* entity);

    const EntityMap& GetEntities() const { return m_entities; }
    size_t GetCleanUpCount() const { return m_cleanUp.size(); }
    int GetNextId() const { return m_nextId; }

private:
    EntityMap m_entities;
    int m_nextId = 0;
    std::deque<int> m_cleanUp;
};

CEntityManager& GetEntityManager();
