#pragma once
// A breakable city object (entity type 9): takes damage from the car,
// weapons and blasts and, at health 0, breaks into its debris parts on its
// next update, exploding when its description says so.
#include "GameEngine/Entities/WorldEntity.h"

#include <list>
#include <string>

class CObjectPart;

class CDestroyableObject : public CWorldEntity
{
public:
    static constexpr int kEntityType = 9;
    static constexpr double kBlastRadius = 120.0;

    CDestroyableObject(const std::list<CObjectPart*>& parts, const std::string& meshFile,
                       const Ogre::Vector3& position, const Ogre::Vector3& scale, bool explosive, int mass,
                       float antiRamming, const std::string& particleName, Ogre::Entity* entity,
                       Ogre::SceneNode* node, const Ogre::Quaternion& orientation);

    void Update(float dt) override;
    bool HandleMessage(const Telegram& msg) override;
    void BreakApart();

    bool IsBroken() const { return m_broken; }
    bool IsDestroyed() const { return m_destroyed; }
    bool IsExplosive() const { return m_explosive; }
    bool IsBurned() const { return m_burned; }
    float GetMass() const { return m_mass; }
    float GetAntiRamming() const { return m_antiRamming; }
    int GetPartCount() const { return m_partCount; }
    float GetLifetime() const { return m_lifetime; }
    const std::list<CObjectPart*>& GetParts() const { return m_parts; }
    const Ogre::Vector3& GetSpawnPosition() const { return m_spawnPosition; }

private:
    Ogre::Vector3 LaunchImpulse() const;
    void Explode();

    Ogre::Vector3 m_spawnPosition;
    bool m_broken = false;
    bool m_destroyed = false;
    bool m_explosive;
    bool m_lastHitExplosive = false;
    int m_lastHitComboKind = -1;
    float m_mass;
    int m_partCount = 0;
    float m_antiRamming;
    std::string m_particleName;
    Ogre::Vector3 m_lastHitDirection = Ogre::Vector3::ZERO;
    std::list<CObjectPart*> m_parts;
    bool m_burned = false;
    float m_lifetime = 0;
    std::string m_meshFile;
};
