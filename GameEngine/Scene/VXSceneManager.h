#pragma once
// The game's scene manager: the octree scene manager with its own node type.
#include <OGRE/Plugins/OctreeSceneManager/OgreOctreeNode.h>
#include <OGRE/Plugins/OctreeSceneManager/OgreOctreeSceneManager.h>
#include <OgreSceneManager.h>

#include <string>

namespace VX
{
const std::string& SceneManagerTypeName();           // "VXSceneManager"
const std::string& SceneManagerInstanceName();       // "VXSceneManager_Instance"

class SceneNode : public Ogre::OctreeNode
{
public:
    explicit SceneNode(Ogre::SceneManager* creator) : Ogre::OctreeNode(creator) {}
    SceneNode(Ogre::SceneManager* creator, const std::string& name) : Ogre::OctreeNode(creator, name) {}

    // Transparent objects of the city sort by height difference alone.
    // (OGRE 1.12 no longer asks nodes for this through a virtual call, so
    // the engine's own sort uses the plain distance.)
    Ogre::Real getSquaredViewDepth(const Ogre::Camera* camera) const;
};

class SceneManager : public Ogre::OctreeSceneManager
{
public:
    explicit SceneManager(const std::string& instanceName);
    ~SceneManager() override;
    const Ogre::String& getTypeName() const override;

protected:
    Ogre::SceneNode* createSceneNodeImpl() override;
    Ogre::SceneNode* createSceneNodeImpl(const Ogre::String& name) override;
};

class SceneManagerFactory : public Ogre::SceneManagerFactory
{
public:
    Ogre::SceneManager* createInstance(const Ogre::String& instanceName) override;
    void destroyInstance(Ogre::SceneManager* instance) override;

protected:
    void initMetaData() const override;
};
} // namespace VX
