/*
 * Gives a particle system its own node under the scene root, both named with the entity's ID so
 * that several can coexist.
 */
#include "GameEngine/Environment/WorldParticle.h"

#include "GameEngine/World/WorldObjects.h"

#include <Ogre.h>

CWorldParticle::CWorldParticle(const std::string& templateName, const Ogre::Vector3& position)
{
    Ogre::SceneManager* sm = GetWorldObjects().sceneManager;
    const std::string id = std::to_string(GetID());
    m_system = sm->createParticleSystem("WorldParticle_" + id, templateName);
    Ogre::SceneNode* n = sm->getRootSceneNode()->createChildSceneNode("WorldParticleNode_" + id);
    n->attachObject(m_system);
    n->setOrientation(Ogre::Quaternion::IDENTITY);
    n->setPosition(position);
    SetSceneNode(n);
}

CWorldParticle::~CWorldParticle()
{
    // The system is not the entity's mesh: it goes with the node's children.
    if (m_node)
    {
        Ogre::SceneManager* sm = m_node->getCreator();
        m_node->removeAndDestroyAllChildren();
        // The system comes off the node before it is destroyed; the node itself is left to the
        // base class, which owns it through SetSceneNode.
        m_node->detachAllObjects();
        sm->destroyParticleSystem(m_system);
    }
}
