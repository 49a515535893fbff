#include "GameEngine/Scene/VXSceneManager.h"

#include <OgreCamera.h>

namespace VX
{
const std::string& SceneManagerTypeName()
{
    static const std::string name = "VXSceneManager";
    return name;
}

const std::string& SceneManagerInstanceName()
{
    static const std::string name = "VXSceneManager_Instance";
    return name;
}

Ogre::Real SceneNode::getSquaredViewDepth(const Ogre::Camera* camera) const
{
    Ogre::Real dy = _getDerivedPosition().y - camera->getDerivedPosition().y;
    return dy * dy;
}

SceneManager::SceneManager(const std::string& instanceName) : Ogre::OctreeSceneManager(instanceName) {}

SceneManager::~SceneManager() = default;

const Ogre::String& SceneManager::getTypeName() const
{
    return SceneManagerTypeName();
}

Ogre::SceneNode* SceneManager::createSceneNodeImpl()
{
    return new VX::SceneNode(this);
}

Ogre::SceneNode* SceneManager::createSceneNodeImpl(const Ogre::String& name)
{
    return new VX::SceneNode(this, name);
}

void SceneManagerFactory::initMetaData() const
{
    mMetaData.typeName = SceneManagerTypeName();
    // OGRE 1.12 keeps only the type name and the world-geometry flag (the
    // description and scene type mask of older versions are gone).
    mMetaData.worldGeometrySupported = false;
}

Ogre::SceneManager* SceneManagerFactory::createInstance(const Ogre::String& instanceName)
{
    return new VX::SceneManager(instanceName);
}

void SceneManagerFactory::destroyInstance(Ogre::SceneManager* instance)
{
    delete instance;
}
} // namespace VX
