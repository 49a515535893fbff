#include "GameEngine/Entities/BaseEntity.h"

#include "GameEngine/Entities/EntityManager.h"

const std::string& IBaseEntity::GetTypeName() const
{
    static const std::string none;
    return none;
}

CBaseEntity::CBaseEntity()
{
    GetEntityManager().RegisterEntity(this);
}

CBaseEntity::~CBaseEntity()
{
    // Normally the manager has already let go; a derived constructor that
    // threw leaves us registered, and the map must not keep a dead pointer.
    if (CEntityManager* manager = CEntityManager::Instance())
        manager->Forget(this);
}
