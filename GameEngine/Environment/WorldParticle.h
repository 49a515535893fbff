#pragma once
// A particle system placed in the world by the scene or a mission.
#include "GameEngine/Entities/WorldEntity.h"

#include <string>

namespace Ogre
{
class ParticleSystem;
}

class CWorldParticle : public CWorldEntity
{
public:
    CWorldParticle(const std::string& templateName, const Ogre::Vector3& position);
    ~CWorldParticle() override;
    Ogre::ParticleSystem* GetParticleSystem() const { return m_system; }

private:
    Ogre::ParticleSystem* m_system;
};
