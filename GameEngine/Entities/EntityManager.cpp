#include "GameEngine/Entities/EntityManager.h"

#include "GameEngine/Entities/BaseEntity.h"

#include "GameEngine/Application/Profiling.h"

namespace
{
bool g_managerGone = false;
}

CEntityManager::~CEntityManager()
{
    // At exit the engine may already be gone, so entities still registered
    // are not deleted here; the world deletes them when it is torn down.
    m_entities.clear();
    if (this == &GetEntityManager())
        g_managerGone = true;
}

CEntityManager* CEntityManager::Instance()
{
    return g_managerGone ? nullptr : &GetEntityManager();
}

void CEntityManager::RegisterEntity(CBaseEntity* entity)
{
    const int id = m_nextId++;
    entity->SetID(id);
    m_entities[id] = entity;
}

CBaseEntity* CEntityManager::GetEntityById(int id) const
{
    if (id == -1)
        return nullptr;
    const auto it = m_entities.find(id);
    return it == m_entities.end() ? nullptr : it->second;
}

void CEntityManager::MarkForCleanUp(int id)
{
    m_cleanUp.push_back(id);
}

void CEntityManager::MarkDeadEntities()
{
    for (const auto& entry : m_entities)
        if (!entry.second->IsAlive())
            m_cleanUp.push_back(entry.first);
}

void CEntityManager::CleanUp()
{
    VX_PROFILE("Cleaning: Entity to cleanup");
    // A destructor may queue further ids; they are handled in this pass.
    while (!m_cleanUp.empty())
    {
        const int id = m_cleanUp.front();
        m_cleanUp.pop_front();
        const auto it = m_entities.find(id);
        if (it == m_entities.end())
            continue;
        CBaseEntity* entity = it->second;
        m_entities.erase(it);
        delete entity;
    }
}

void CEntityManager::DeleteAllEntities()
{
    // Destructors may look others up; take the map first so each entity is
    // deleted exactly once, then repeat for any created meanwhile.
    while (!m_entities.empty())
    {
        EntityMap doomed;
        doomed.swap(m_entities);
        for (auto& entry : doomed)
            delete entry.second;
    }
    m_cleanUp.clear();
}

void CEntityManager::Forget(CBaseEntity* entity)
{
    const auto it = m_entities.find(entity->GetID());
    if (it != m_entities.end() && it->second == entity)
        m_entities.erase(it);
}

CEntityManager& GetEntityManager()
{
    static CEntityManager manager;
    return manager;
}
