#pragma once
// The game's scene manager: the octree scene manager with its own node type.
#include <OGRE/Plugins/OctreeSceneManager/OgreOctreeNode.h>
#include <OGRE/Plugins/OctreeSceneManager/OgreOctreeSceneManager.h>
#include <OgreRenderQueue.h>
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
    // OGRE 1.12 asks nodes for this through a call that is not virtual: the
    // scene manager's queue listener below brings the value into its sort.
    Ogre::Real getSquaredViewDepth(const Ogre::Camera* camera) const;
};

// Queues every transparent renderable of a VX::SceneNode in a priority of
// its own by the node's height difference to the camera, the largest first:
// the engine draws priorities in ascending order, so the transparent objects
// come out in the order of SceneNode::getSquaredViewDepth.
class TransparentHeightSort : public Ogre::RenderQueue::RenderableListener
{
public:
    // Height differences above this all share the farthest priority.
    static constexpr int kBands = 4096;
    // The first priority after the engine's default, where solids stay.
    static constexpr Ogre::ushort kFirstPriority = OGRE_RENDERABLE_DEFAULT_PRIORITY + 1;

    // The camera being rendered for: the sort needs it while objects queue.
    void SetCamera(const Ogre::Camera* camera) { m_camera = camera; }
    const Ogre::Camera* GetCamera() const { return m_camera; }
    bool renderableQueued(Ogre::Renderable* rend, Ogre::uint8 groupID, Ogre::ushort priority,
                          Ogre::Technique** ppTech, Ogre::RenderQueue* pQueue) override;

private:
    const Ogre::Camera* m_camera = nullptr;
    bool m_requeueing = false;
};

class SceneManager : public Ogre::OctreeSceneManager
{
public:
    explicit SceneManager(const std::string& instanceName);
    ~SceneManager() override;
    const Ogre::String& getTypeName() const override;
    void _renderScene(Ogre::Camera* camera, Ogre::Viewport* vp, bool includeOverlays) override;
    TransparentHeightSort& GetTransparentSort() { return m_transparentSort; }

protected:
    Ogre::SceneNode* createSceneNodeImpl() override;
    Ogre::SceneNode* createSceneNodeImpl(const Ogre::String& name) override;

private:
    TransparentHeightSort m_transparentSort;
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
