/*
 * Makes transparent objects draw in order of their height difference to the camera. The factory
 * creates the scene manager, which creates its own node type and hooks a listener into the render
 * queue. While a camera renders, the listener measures each queued transparent object through its
 * node and queues it again under a priority taken from that height.
 */
#include "GameEngine/Scene/VXSceneManager.h"

#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

#include <algorithm>
#include <cmath>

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
    // Squaring makes above and below count alike: a camera at height 10 and a node at 4 give 36.
    // Sideways distance has no effect.
    Ogre::Real dy = _getDerivedPosition().y - camera->getDerivedPosition().y;
    return dy * dy;
}

namespace
{
// The scene node a renderable is drawn at: an entity's, a billboard set's
// (particles included) or any other movable object's.
const Ogre::Node* NodeOf(Ogre::Renderable* rend)
{
    // A sub-entity is not a movable object itself, so its node comes from the entity that owns it.
    if (auto* sub = dynamic_cast<Ogre::SubEntity*>(rend))
        return sub->getParent()->getParentNode();
    if (auto* movable = dynamic_cast<Ogre::MovableObject*>(rend))
        return movable->getParentNode();
    return nullptr;
}

bool SortsAsTransparent(const Ogre::Technique* t)
{
    // Forced sorting wins even for a technique that is not transparent.
    return t && (t->isTransparentSortingForced() || (t->isTransparent() && t->isTransparentSortingEnabled()));
}
} // namespace

bool TransparentHeightSort::renderableQueued(Ogre::Renderable* rend, Ogre::uint8 groupID, Ogre::ushort priority,
                                             Ogre::Technique** ppTech, Ogre::RenderQueue* pQueue)
{
    // addRenderable below calls this listener again, and the flag lets that inner call through
    // instead of recursing. Renderables given a priority of their own keep it. Returning true
    // leaves the object queued as it was.
    if (m_requeueing || !m_camera || priority != OGRE_RENDERABLE_DEFAULT_PRIORITY || !SortsAsTransparent(*ppTech))
        return true;
    const auto* node = dynamic_cast<const SceneNode*>(NodeOf(rend));
    if (!node)
        return true;
    const Ogre::Real dy = std::sqrt(node->getSquaredViewDepth(m_camera));
    // Bands are one unit high. A difference of 10.7 gives band 10 and priority kFirstPriority +
    // 4085; 5000 is capped to band 4095 and gets kFirstPriority, so it draws earlier. Differences
    // of 10.2 and 10.7 share a priority.
    const int band = std::min(int(dy), kBands - 1);
    m_requeueing = true;
    pQueue->addRenderable(rend, groupID, Ogre::ushort(kFirstPriority + (kBands - 1 - band)));
    m_requeueing = false;
    // Refuses the original request, or the object would be queued twice.
    return false;
}

SceneManager::SceneManager(const std::string& instanceName) : Ogre::OctreeSceneManager(instanceName)
{
    getRenderQueue()->setRenderableListener(&m_transparentSort);
}

void SceneManager::_renderScene(Ogre::Camera* camera, Ogre::Viewport* vp, bool includeOverlays)
{
    // Shadow textures render through here too, with their own cameras.
    const Ogre::Camera* outer = m_transparentSort.GetCamera();
    m_transparentSort.SetCamera(camera);
    Ogre::OctreeSceneManager::_renderScene(camera, vp, includeOverlays);
    // Puts back the camera of the enclosing render, so that after a nested shadow pass the main
    // view's objects are measured from their own camera.
    m_transparentSort.SetCamera(outer);
}

SceneManager::~SceneManager() = default;

const Ogre::String& SceneManager::getTypeName() const
{
    return SceneManagerTypeName();
}

Ogre::SceneNode* SceneManager::createSceneNodeImpl()
{
    // The listener sorts only nodes of this type; a plain node would fall back to the engine's
    // order.
    return new VX::SceneNode(this);
}

Ogre::SceneNode* SceneManager::createSceneNodeImpl(const Ogre::String& name)
{
    return new VX::SceneNode(this, name);
}

void SceneManagerFactory::initMetaData() const
{
    // Must equal what getTypeName returns: the engine matches the two to find the factory that
    // destroys an instance.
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
