/*
 * Declares the scene loader together with the progress tree and window iterator it works with. A
 * load receives the scene text, a scene manager, a root node and a callback, and keeps them as
 * members that the private reading methods share. What those methods create is indexed by name or
 * by pointer, so it can be looked up once the load is done. Look and track targets are queued
 * while nodes are read and settled in a later step, because a target may come after its source in
 * the file.
 */
#pragma once
// Reads a ".scene" file into a scene manager: environment, shadows, render
// textures, nodes with their objects, model instances, externals, terrain,
// static and instanced geometry, and the game's pickups and world particles.
#include "SceneLoader/OgreMaxModel.h"
#include "SceneLoader/OgreMaxSceneCallback.h"
#include "SceneLoader/OgreMaxTypes.h"

#include <OgreMovablePlane.h>
#include <OgreRenderTargetListener.h>
#include <OgreShadowCameraSetup.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Ogre
{
class InstanceManager;
class MovablePlane;
class RenderTarget;
class RenderWindow;
class StaticGeometry;
}

namespace OgreMax
{
// Progress as a tree. A parent holds its children by unique_ptr, so a raw pointer to a child stays
// good just as long as the parent lives and must not be deleted by its holder.
class ProgressCalculator
{
public:
    explicit ProgressCalculator(const std::string& name = std::string()) : name(name) {}
    virtual ~ProgressCalculator() = default;

    ProgressCalculator* AddChild(const std::string& childName);
    float GetProgress();

    const std::string& GetName() const { return name; }
    float GetRange() const { return range; }
    // The range is the number of steps expected, so it has to be set before the first Advance.
    // With a range of 4, each Advance adds 0.25.
    void SetRange(float r) { range = r; }
    // Stores the value as given; the clamp to 0..1 belongs to Advance. LoadNodes passes 0 here to
    // start the node count afresh.
    void SetProgress(float p) { progress = p; }
    // Adds one step of 1/range (when there is a range), clamped to 0..1.
    void Advance();

private:
    std::string name;
    float progress = 0;
    float range = 0;
    std::vector<std::unique_ptr<ProgressCalculator>> children;
};

class OgreMaxRenderWindowIterator
{
public:
    virtual ~OgreMaxRenderWindowIterator() = default;
    virtual bool Start() = 0;
    virtual Ogre::RenderWindow* GetCurrent() = 0;
    virtual bool MoveNext() = 0;
};

// Presents a single window as a sequence of one. A null window gives an empty sequence: Start
// returns false and GetCurrent returns null. The window is borrowed, so it must outlive the
// iterator.
class OgreMaxOneRenderWindow : public OgreMaxRenderWindowIterator
{
public:
    explicit OgreMaxOneRenderWindow(Ogre::RenderWindow* window) : window(window) {}
    bool Start() override
    {
        pending = window != nullptr;
        return pending;
    }
    // Hands out the window once per Start. Reading it clears pending, so a second call returns
    // null until Start is called again.
    Ogre::RenderWindow* GetCurrent() override
    {
        Ogre::RenderWindow* w = pending ? window : nullptr;
        pending = false;
        return w;
    }
    // With one window there is no next one, so this ends the sequence and returns false even if
    // GetCurrent was not called.
    bool MoveNext() override
    {
        pending = false;
        return false;
    }

private:
    Ogre::RenderWindow* window;
    bool pending = false;
};

std::vector<int> SplitVersionString(const std::string& text);
std::string FormatVersionTriple(int major, int minor, int patch);

// Deriving from RenderTargetListener lets the scene act just before and after a render target is
// updated. Objects made by the scene manager are held as raw pointers, while models, movable
// planes and render texture records are held by unique_ptr.
class OgreMaxScene : public Ogre::RenderTargetListener
{
public:
    // Two branches of the progress tree, one stepped while nodes are read and one while external
    // items are read. Both members are plain pointers and do not own what they point to.
    class LoadSceneProgressCalculator : public ProgressCalculator
    {
    public:
        LoadSceneProgressCalculator();
        ProgressCalculator* nodes;
        ProgressCalculator* externals;
    };

    OgreMaxScene();
    ~OgreMaxScene() override;
    // Copying is ruled out because a copy would hold the same raw object pointers, and
    // ForgetObject on one scene would leave them in the other.
    OgreMaxScene(const OgreMaxScene&) = delete;
    OgreMaxScene& operator=(const OgreMaxScene&) = delete;

    // The parameters stand in a different order from those of Load, which takes an iterator where
    // this takes a single window.
    void LoadWithWindow(Ogre::RenderWindow* renderWindow, Ogre::SceneNode* rootNode, OgreMaxSceneCallback* callback,
                        const std::string& sceneText, Ogre::SceneManager* sceneManager,
                        const std::string& resourceGroup);
    void Load(const std::string& sceneText, const std::string& resourceGroup, OgreMaxSceneCallback* callback,
              OgreMaxRenderWindowIterator* renderWindows, Ogre::SceneManager* sceneManager,
              Ogre::SceneNode* rootNode);

    Ogre::SceneManager* GetSceneManager() const { return sceneManager; }
    Ogre::SceneNode* GetRootNode() const { return rootNode; }
    const std::string& GetResourceGroup() const { return resourceGroupName; }
    Types::UpAxis GetUpAxis() const { return upAxis; }
    Ogre::Vector3 GetUpVector() const;
    const Ogre::ColourValue& GetBackgroundColour() const { return backgroundColour; }
    const Types::SkyBoxSettings& GetSkyBoxSettings() const { return skyBoxSettings; }
    const Types::SkyDomeSettings& GetSkyDomeSettings() const { return skyDomeSettings; }
    const Types::SkyPlaneSettings& GetSkyPlaneSettings() const { return skyPlaneSettings; }
    const std::vector<Types::ExternalItem>& GetExternalItems() const { return externalItems; }
    const std::vector<Types::FlagAlias>& GetQueryFlagAliases() const { return queryFlags; }
    const std::vector<Types::FlagAlias>& GetVisibilityFlagAliases() const { return visibilityFlags; }
    const std::vector<std::unique_ptr<Types::RenderTextureSettings>>& GetRenderTextures() const
    {
        return renderTextures;
    }
    const std::map<std::string, Ogre::MovableObject*>& GetObjects() const { return objects; }
    Ogre::MovableObject* GetObject(const std::string& name) const;
    Types::ObjectExtraDataPtr GetObjectExtraData(const Ogre::MovableObject* object) const;
    Types::ObjectExtraDataPtr GetNodeExtraData(const Ogre::SceneNode* node) const;
    Ogre::AnimationState* GetAnimationState(const std::string& name) const;
    Ogre::MovablePlane* GetMovablePlane(const std::string& name) const;
    // These come from createStaticGeometry, so the scene manager owns them and the pointers are
    // good only until it destroys them.
    const std::vector<Ogre::StaticGeometry*>& GetStaticGeometries() const { return staticGeometries; }
    // Has the same element type as the static list, since LoadInstancedGeometries builds static
    // geometry too. The lists are kept apart so that a user can tell which file element each came
    // from.
    const std::vector<Ogre::StaticGeometry*>& GetInstancedGeometries() const { return instancedGeometries; }

    // Forgets an object the loader created (before its owner destroys it),
    // so the scene never holds a pointer to a destroyed object.
    void ForgetObject(Ogre::MovableObject* object);

    std::string GetNewObjectName(const TiXmlElement* element, Ogre::SceneNode* node) const;
    Ogre::SceneNode* GetSceneNode(const std::string& name) const;
    // The models sit in modelCache by unique_ptr, so the returned pointer is borrowed and must not
    // be deleted.
    OgreMaxModel* FindOrLoadModel(const std::string& fileName);
    // Serves both kinds of record: ReadSceneNodeElement passes one with its node set, FinishObject
    // and LoadEntity pass one with its object set.
    void AddObjectExtraData(const Types::ObjectExtraDataPtr& extraData);
    void AdvanceLoadProgress(ProgressCalculator* calculator);

    Ogre::ShadowCameraSetupPtr ParseShadowCameraSetup(const std::string& typeName, const Ogre::Plane& plane);

    // The names given to generated scene nodes: "World_" + n, n counted over
    // the whole run.
    static std::string NextNodeName();

    void preRenderTargetUpdate(const Ogre::RenderTargetEvent& evt) override;
    void postRenderTargetUpdate(const Ogre::RenderTargetEvent& evt) override;

private:
    // The adapter for model instances copies the private callback pointer when it is built.
    friend class SceneModelInstanceCallback;

    void LoadScene(const TiXmlElement* root);
    void LoadEnvironment(const TiXmlElement* e);
    void LoadFog(const TiXmlElement* e);
    void LoadSkyBox(const TiXmlElement* e);
    void LoadSkyDome(const TiXmlElement* e);
    void LoadSkyPlane(const TiXmlElement* e);
    void LoadShadows(const TiXmlElement* e);
    void SetBackgroundOnViewports();

    void LoadNodes(const TiXmlElement* e);
    void ReadSceneNodeElement(const TiXmlElement* e, Ogre::SceneNode* parent);
    // The node is passed by reference because a game element destroys it and sets the caller's
    // pointer to null, which is how the loop learns to stop.
    void ReadGameAdditions(const TiXmlElement* e, Ogre::SceneNode*& node);
    void ReadPickupWeaponElement(const TiXmlElement* e, Ogre::SceneNode*& node);
    void ReadPickupMoneyElement(const TiXmlElement* e, Ogre::SceneNode*& node);
    void ReadPickupTurboElement(const TiXmlElement* e, Ogre::SceneNode*& node);
    void ReadPickupRepairElement(const TiXmlElement* e, Ogre::SceneNode*& node);
    void ReadWorldParticleElement(const TiXmlElement* e, Ogre::SceneNode*& node);
    void RemoveGameElementNode(Ogre::SceneNode*& node);

    // Says where a new object is hung: on a scene node, or on a bone of an entity. If both are set
    // the node wins. The position, orientation and scale matter for a bone only, since a scene
    // node carries its own transform.
    struct Attach
    {
        Ogre::SceneNode* node = nullptr;
        Ogre::Entity* boneEntity = nullptr;
        std::string boneName;
        Ogre::Vector3 position = Ogre::Vector3::ZERO;
        Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
        Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
        void To(Ogre::MovableObject* object) const;
    };
    // The naming node is passed apart from the attach point, because an object on a bone has no
    // scene node in its Attach.
    Ogre::Entity* LoadEntity(const TiXmlElement* e, const Attach& at, Ogre::SceneNode* nameNode);
    void LoadBoneAttachments(const TiXmlElement* e, Ogre::Entity* entity, Ogre::SceneNode* nameNode);
    Ogre::MovableObject* LoadObject(const TiXmlElement* e, const Attach& at, Ogre::SceneNode* nameNode);
    Ogre::Light* LoadLight(const TiXmlElement* e, const Attach& at, Ogre::SceneNode* nameNode);
    Ogre::Camera* LoadCamera(const TiXmlElement* e, const Attach& at, Ogre::SceneNode* nameNode);
    Ogre::ParticleSystem* LoadParticleSystem(const TiXmlElement* e, const Attach& at, Ogre::SceneNode* nameNode);
    Ogre::BillboardSet* LoadBillboardSet(const TiXmlElement* e, const Attach& at, Ogre::SceneNode* nameNode);
    Ogre::Entity* LoadPlane(const TiXmlElement* e, const Attach& at, Ogre::SceneNode* nameNode);
    std::string ObjectName(const TiXmlElement* e, const Attach& at, Ogre::SceneNode* nameNode) const;
    void ReadObjectCommon(const TiXmlElement* e, Types::ObjectParameters& p);
    void ReadObjectChildren(const TiXmlElement* e, Types::ObjectExtraData& extra);
    void FinishObject(Ogre::MovableObject* object, const Types::ObjectParameters& p, const Attach& at);
    void LoadNodeAnimations(const TiXmlElement* e, Ogre::SceneNode* node);
    void LoadLookTarget(const TiXmlElement* e, Ogre::SceneNode* node, Ogre::Camera* camera);
    void LoadTrackTarget(const TiXmlElement* e, Ogre::SceneNode* node, Ogre::Camera* camera);
    // Must run after the whole node tree is read, so that a target defined later in the file than
    // its source can be found.
    void ResolveTargets();
    void LoadExternals(const TiXmlElement* e);
    void LoadTerrain(const TiXmlElement* e);
    void LoadFlagAliases(const TiXmlElement* e, const char* childName, std::vector<Types::FlagAlias>& list);
    void LoadStaticGeometries(const TiXmlElement* e);
    void LoadInstancedGeometries(const TiXmlElement* e);

    void ReadRenderTexturesElement(const TiXmlElement* e);
    void FinishRenderTextures();
    Types::RenderTextureSettings* FindRenderTexture(Ogre::RenderTarget* target) const;

    // Holds an iterator that the scene itself owns, while renderWindows is a plain pointer that
    // may also refer to one owned by the caller.
    std::unique_ptr<OgreMaxRenderWindowIterator> ownedWindows;
    OgreMaxRenderWindowIterator* renderWindows = nullptr;
    // LoadLight sets this to false as soon as it has created a light.
    bool loadedFromFileNoLight = false;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::SceneNode* rootNode = nullptr;
    // May be null, so the node and object readers test it before they report an event.
    OgreMaxSceneCallback* callback = nullptr;
    std::string resourceGroupName;

    std::string sceneId;
    int formatVersion[3] = {0, 0, 0};
    int minOgreVersion[3] = {0, 0, 0};
    std::string author;
    Types::UpAxis upAxis = Types::UP_AXIS_Y;
    float unitsPerMeter = 0;
    std::string unitType;
    std::string userDataReference;
    std::string userData;

    Ogre::ColourValue backgroundColour = Ogre::ColourValue::Black;
    float environmentNear = 0;
    float environmentFar = 10000;
    Ogre::FogMode fogMode = Ogre::FOG_NONE;
    float fogExpDensity = 0.001f;
    float fogLinearStart = 0;
    float fogLinearEnd = 1;
    Ogre::ColourValue fogColour = Ogre::ColourValue::White;
    Types::SkyBoxSettings skyBoxSettings;
    Types::SkyDomeSettings skyDomeSettings;
    Types::SkyPlaneSettings skyPlaneSettings;

    // Index by object name without ownership. ObjectName refuses a bone object whose name is
    // already here, and an entry has to go before its object is destroyed.
    std::map<std::string, Ogre::MovableObject*> objects;
    // Keyed by address, so an entry left behind after its object is destroyed could be taken for
    // the data of a new object at the same address.
    std::map<const Ogre::MovableObject*, Types::ObjectExtraDataPtr> objectExtraData;
    std::map<const Ogre::SceneNode*, Types::ObjectExtraDataPtr> nodeExtraData;
    // Holds one state per animation name, even when several nodes have tracks in that animation.
    std::map<std::string, Ogre::AnimationState*> animationStates;
    std::map<std::string, std::unique_ptr<OgreMaxModel>> modelCache;
    // Index by name with raw pointers; ownedPlanes below keeps planes alive.
    std::map<std::string, Ogre::MovablePlane*> movablePlanes;
    std::vector<std::unique_ptr<Ogre::MovablePlane>> ownedPlanes;
    Ogre::MovablePlane* CreateMovablePlane(const std::string& name, const Ogre::Plane& plane);
    std::unique_ptr<Ogre::MovablePlane> shadowOptimalPlane;

    std::vector<std::unique_ptr<Types::RenderTextureSettings>> renderTextures;
    size_t firstUnfinishedRenderTexture = 0;
    // Points into the records of renderTextures. Those are held by unique_ptr, so their addresses
    // stay the same when the vector grows.
    std::map<Ogre::RenderTarget*, Types::RenderTextureSettings*> renderTargets;

    // Filled while nodes and cameras are read, then emptied by ResolveTargets. Entries hold raw
    // pointers to their sources, which must still exist at that point.
    std::vector<Types::LookTargetEntry> lookTargets;
    std::vector<Types::TrackTargetEntry> trackTargets;
    std::vector<Types::ExternalItem> externalItems;
    std::vector<Types::FlagAlias> queryFlags;
    std::vector<Types::FlagAlias> visibilityFlags;
    std::vector<Ogre::StaticGeometry*> staticGeometries;
    std::vector<Ogre::StaticGeometry*> instancedGeometries;

    LoadSceneProgressCalculator loadProgress;
    std::string previousActiveScheme;
};
} // namespace OgreMax
