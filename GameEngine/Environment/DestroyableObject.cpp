#include "GameEngine/Environment/DestroyableObject.h"

#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/Effects/EffectsManager.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/Environment/ObjectPart.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/World/WorldObjects.h"
#include "Platform/Physics/RigidBody.h"

#include <Ogre.h>

#include "GameEngine/World/WorldRandom.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// A fraction in [0, 1): debris launched by whole rand() values would leave
// the city at millions of units a second.
float R()
{
    return float(WorldRandomFraction());
}
} // namespace

CDestroyableObject::CDestroyableObject(const std::list<CObjectPart*>& parts, const std::string& meshFile,
                                       const Ogre::Vector3& position, const Ogre::Vector3& scale, bool explosive,
                                       int mass, float antiRamming, const std::string& particleName,
                                       Ogre::Entity* entity, Ogre::SceneNode* node,
                                       const Ogre::Quaternion& orientation)
    : m_spawnPosition(position), m_explosive(explosive), m_mass(float(mass)), m_antiRamming(antiRamming),
      m_particleName(particleName), m_meshFile(meshFile)
{
    WorldObjects& w = GetWorldObjects();
    const std::string name = "CDestroyableObject_" + std::to_string(GetID());
    if (!entity)
        entity = w.sceneManager->createEntity(name, meshFile);
    if (!node)
    {
        node = w.sceneManager->getRootSceneNode()->createChildSceneNode(name);
        node->attachObject(entity);
        node->setScale(scale);
    }
    SetMeshEntity(entity);
    SetSceneNode(node);
    node->setOrientation(orientation);
    node->setPosition(position);
    SetEntityType(kEntityType);
    if (w.cellSpace)
        w.cellSpace->AddEntity(this, false);
    m_parts = parts;
    m_partCount = int(m_parts.size());
    SetAlive(true);
}

void CDestroyableObject::Update(float dt)
{
    m_lifetime += dt;
    if (m_destroyed)
        BreakApart();
}

bool CDestroyableObject::HandleMessage(const Telegram& msg)
{
    if (msg.msg != MSG_DAMAGE || !msg.extraInfo)
        return true;
    const DamageInfo& info = *static_cast<const DamageInfo*>(msg.extraInfo);
    if (info.damageKind == 1)
        m_burned = true;
    m_lastHitDirection = info.forceDirection;
    m_lastHitExplosive = info.explosive;
    m_lastHitComboKind = info.comboKind;
    if (m_health > 0)
        m_health = std::clamp(m_health - info.damage, 0.0f, m_maxHealth);
    if (m_health <= 0)
        m_destroyed = true;
    return true;
}

Ogre::Vector3 CDestroyableObject::LaunchImpulse() const
{
    if (m_explosive)
        return Ogre::Vector3::ZERO;
    if (m_lastHitExplosive)
    {
        const float x = 600 * R() - 300;
        const float y = 200 * R() + 100;
        const float z = 600 * R() - 300;
        return Ogre::Vector3(x, y, z);
    }
    const float x = 300 * R() - 150;
    const float y = (R() + 1) * 100;
    const float z = 300 * R() - 150;
    Ogre::Vector3 impulse = m_lastHitDirection + Ogre::Vector3(x, y, z);
    if (m_lastHitComboKind == 2)
        impulse *= 0.8f;
    return impulse;
}

void CDestroyableObject::BreakApart()
{
    if (m_broken)
        return;
    const Ogre::Vector3 position = GetPosition();
    const Ogre::Vector3 scale = m_node ? m_node->getScale() : Ogre::Vector3::UNIT_SCALE;
    const Ogre::Quaternion orientation = GetNodeOrientation();
    for (CObjectPart* part : m_parts)
        part->Activate(LaunchImpulse(), position, scale, m_burned, orientation);
    if (m_body)
    {
        m_body->RaiseActorFlag(VX::Physics::AF_DisableResponse | VX::Physics::AF_DisableCollision);
        if (auto* b = dynamic_cast<VX::Physics::Body*>(m_body))
            b->RaiseBodyFlag(VX::Physics::BF_Kinematic);
    }
    if (m_node)
        m_node->setVisible(false, true);
    if (!m_particleName.empty())
        GetEffectsManager().CreateParticle(m_particleName, position.x, position.z);
    if (m_explosive)
        Explode();
    GetEntityManager().MarkForCleanUp(GetID());
    Ogre::String file, folder, base, extension;
    Ogre::StringUtil::splitFilename(m_meshFile, file, folder);
    Ogre::StringUtil::splitBaseFilename(file, base, extension);
    PlaySound("Destructible/" + base, 0, false, 100);
    m_broken = true;
}

void CDestroyableObject::Explode()
{
    const Ogre::Vector3 position = GetPosition();
    CEffectsManager& fx = GetEffectsManager();
    for (int id : {22, 23, 24})
        fx.SpawnEffect(id, nullptr, Ogre::Vector3::ZERO, position.x, position.z);
    fx.AddExplosionDecal(position.x, position.z);
    // The records must outlive the immediate deliveries only.
    for (CObjectPart* part : m_parts)
    {
        const float d = part->GetPosition().distance(position);
        if (d >= kBlastRadius)
            continue;
        DamageInfo info;
        info.damage = float((1 - d / kBlastRadius) * 500);
        const float x = 420 * R() - 210;
        const float z = 420 * R() - 210;
        const float y = (R() + 1) * 70;
        info.forceDirection = Ogre::Vector3(x, y, z);
        info.explosive = true;
        info.damageKind = 0;
        info.comboKind = -1;
        GetMessageDispatcher().SendTelegram(GetID(), part->GetID(), MSG_DAMAGE, &info);
    }
}
