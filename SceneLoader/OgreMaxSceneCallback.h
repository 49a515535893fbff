/*
 * Lets the user of a scene load follow it and step in. Several Read events hand over settings by
 * non-const reference before the object is built, so a change made there shapes the result. Ready
 * events come later and carry the finished object. Node events bracket the reading of a node with
 * its children, so they nest as the nodes do.
 */
#pragma once
// What a scene load reports, step by step. Every operation has a default
// that does nothing (or forwards to OnMovableObjectReady), so a user
// overrides only what it needs.
#include "SceneLoader/OgreMaxTypes.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreMesh.h>

#include <string>
#include <vector>

namespace Ogre
{
class BillboardSet;
class Camera;
class Entity;
class Light;
class MovableObject;
class NodeAnimationTrack;
class ParticleSystem;
class SceneManager;
class SceneNode;
}

namespace OgreMax
{
class OgreMaxScene;

class OgreMaxSceneCallback
{
public:
    virtual ~OgreMaxSceneCallback() = default;

    virtual void OnLoadBegin(OgreMaxScene* scene) {}
    virtual void OnSceneManagerReady(OgreMaxScene* scene, Ogre::SceneManager* sceneManager) {}
    // The item is moved into the scene's list right after this call, so copy what has to be kept
    // instead of holding the reference.
    virtual void OnExternalItemRead(OgreMaxScene* scene, const Types::ExternalItem& item) {}
    virtual void OnSceneUserData(OgreMaxScene* scene, const std::string& userDataReference,
                                 const std::string& userData) {}
    virtual void OnResourceLocationsBegin(OgreMaxScene* scene) {}
    virtual void OnResourceLocationsEnd(OgreMaxScene* scene, const std::vector<std::string>& locationsAdded) {}
    virtual void OnRenderTextureRead(OgreMaxScene* scene, Types::RenderTextureSettings& settings) {}
    virtual void OnSceneContentParse(OgreMaxScene* scene, const std::string& fileName,
                                     const std::string& resourceGroup) {}
    virtual void OnSkyBoxRead(OgreMaxScene* scene, Types::SkyBoxSettings& settings) {}
    virtual void OnSkyDomeRead(OgreMaxScene* scene, Types::SkyDomeSettings& settings) {}
    virtual void OnSkyPlaneRead(OgreMaxScene* scene, Types::SkyPlaneSettings& settings) {}
    // Comes before the mesh is loaded and the entity created, so a changed name or mesh file takes
    // effect. The mesh file name is checked after this call.
    virtual void OnEntityRead(OgreMaxScene* scene, Types::EntityParameters& parameters) {}
    virtual void OnPlaneRead(OgreMaxScene* scene, Types::PlaneParameters& parameters) {}
    // Raised when an animation name is first met. A later node that adds a track to the same
    // animation does not raise it again.
    virtual void OnNodeAnimationRead(OgreMaxScene* scene, const std::string& name) {}
    virtual void OnLightReady(OgreMaxScene* scene, Ogre::Light* light);
    virtual void OnCameraReady(OgreMaxScene* scene, Ogre::Camera* camera);
    // For scene entities this comes only when the mesh was loaded by that very request, not when
    // it was already there.
    virtual void OnMeshReady(OgreMaxScene* scene, const Ogre::MeshPtr& mesh) {}
    virtual void OnEntityReady(OgreMaxScene* scene, Ogre::Entity* entity);
    virtual void OnParticleSystemReady(OgreMaxScene* scene, Ogre::ParticleSystem* particleSystem);
    virtual void OnBillboardSetReady(OgreMaxScene* scene, Ogre::BillboardSet* billboardSet);
    virtual void OnPlaneReady(OgreMaxScene* scene, const Ogre::Plane& plane, Ogre::Entity* entity);
    virtual void OnMovableObjectReady(OgreMaxScene* scene, Ogre::MovableObject* object) {}
    virtual void OnNodeAnimationReady(OgreMaxScene* scene, Ogre::SceneNode* node, Ogre::Animation* animation) {}
    // The key frames are already in the track. The two flags are those of this node's element,
    // while the shared state keeps the flags of the first one.
    virtual void OnNodeAnimationTrackReady(OgreMaxScene* scene, Ogre::SceneNode* node,
                                           Ogre::NodeAnimationTrack* track, bool enabled, bool looping) {}
    virtual void OnNodeAnimationStateReady(OgreMaxScene* scene, Ogre::SceneNode* node,
                                           Ogre::AnimationState* state) {}
    // The default null means that the user offers no camera for this texture.
    virtual Ogre::Camera* GetRenderTextureCamera(OgreMaxScene* scene, const Types::RenderTextureSettings& settings)
    {
        return nullptr;
    }
    virtual void OnRenderTextureReady(OgreMaxScene* scene, const Types::RenderTextureSettings& settings) {}
    // The node is still at the origin and empty here; its transform, objects and children are read
    // afterwards.
    virtual void OnNodeBegin(OgreMaxScene* scene, Ogre::SceneNode* node) {}
    // A node that holds a pickup or a world particle may be destroyed right after this event, so
    // its pointer should not be kept.
    virtual void OnNodeEnd(OgreMaxScene* scene, Ogre::SceneNode* node) {}
    // Also raised when the terrain names no data file; dataFile is then empty.
    virtual void OnTerrainReady(OgreMaxScene* scene, const std::string& dataFile) {}
    virtual void OnObjectExtraData(Types::ObjectExtraDataPtr extraData) {}
    virtual void OnLoadProgress(OgreMaxScene* scene, float progress) {}
    virtual void OnLoadEnd(OgreMaxScene* scene, bool success) {}
    virtual void OnShadowsRead(OgreMaxScene* scene, Types::SceneShadowSettings& settings) {}
};
} // namespace OgreMax
