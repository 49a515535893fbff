#pragma once
// Root of every game object. OGRE 1.12 has no user-defined object base any
// more: world entities bind themselves to their node and mesh entity
// through the engine's user object bindings instead (CWorldEntity).
#include <string>

#include "GameEngine/Entities/EntityTypes.h"
#include "GameEngine/Entities/Telegram.h"

class IBaseEntity
{
public:
    virtual ~IBaseEntity() = default;
    // The engine's type id and name of a bound object; not overridden.
    virtual long GetTypeID() const { return 0; }
    virtual const std::string& GetTypeName() const;

    virtual void Update(float dt) = 0;
    virtual bool HandleMessage(const Telegram& msg) = 0;
};

class CBaseEntity : public IBaseEntity
{
public:
    // Registers with the entity manager, which gives the id.
    CBaseEntity();
    ~CBaseEntity() override;
    CBaseEntity(const CBaseEntity&) = delete;
    CBaseEntity& operator=(const CBaseEntity&) = delete;

    void Update(float dt) override {}
    bool HandleMessage(const Telegram& msg) override { return false; }

    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    int GetEntityType() const { return m_entityType; }
    void SetEntityType(int type) { m_entityType = type; }
    bool IsAlive() const { return m_alive != 0; }
    void SetAlive(bool alive) { m_alive = alive ? 1 : 0; }

protected:
    int m_entityType = 0;
    int m_id = -1;
    unsigned char m_alive = 0;
};
