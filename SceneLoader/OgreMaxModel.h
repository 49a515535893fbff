/*
 * Splits work on a model into two stages: the Load functions turn XML elements into plain records,
 * and the Create functions turn those records into Ogre nodes and objects. The records hang from
 * one root node that the model keeps between the stages, so reading must come before instancing.
 * Creation takes its records as const, which lets one model serve repeated instances. The
 * surroundings of an instance travel together in one struct, and a callback interface gives its
 * implementer access to what is created.
 */
#pragma once
// A model file: a reusable tree of nodes with their objects and node
// animations, read once into records and instanced as often as a scene
// names it.
#include "SceneLoader/OgreMaxTypes.h"

#include <OgreAnimationState.h>
#include <OgreMesh.h>

#include <string>

// Forward declarations suffice here because these classes appear only as pointers or references,
// so including this header does not pull in the XML library.
class TiXmlElement;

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
class OgreMaxModel;
class OgreMaxScene;

// Each hook has an empty body, so an implementer overrides just the ones it needs. An override
// must match the signature exactly; marking it `override` makes the compiler catch a mismatch that
// would otherwise leave the empty version in use.
class OgreMaxModelInstanceCallback
{
public:
    virtual void OnLightReady(OgreMaxModel* model, Ogre::Light* light) {}
    virtual void OnCameraReady(OgreMaxModel* model, Ogre::Camera* camera) {}
    virtual void OnMeshReady(OgreMaxModel* model, const Ogre::MeshPtr& mesh) {}
    virtual void OnEntityReady(OgreMaxModel* model, Ogre::Entity* entity) {}
    virtual void OnParticleSystemReady(OgreMaxModel* model, Ogre::ParticleSystem* particleSystem) {}
    virtual void OnBillboardSetReady(OgreMaxModel* model, Ogre::BillboardSet* billboardSet) {}
    virtual void OnPlaneReady(OgreMaxModel* model, const Ogre::Plane& plane, Ogre::Entity* entity) {}
    virtual void OnMovableObjectReady(OgreMaxModel* model, Ogre::MovableObject* object) {}
    // The enabled and looping flags come as separate arguments because an Ogre track holds key
    // frames, while those two settings belong to an animation state.
    virtual void OnNodeAnimationTrackReady(OgreMaxModel* model, Ogre::SceneNode* node,
                                           Ogre::NodeAnimationTrack* track, bool enabled, bool looping) {}
    virtual void OnNodeAnimationStateReady(OgreMaxModel* model, Ogre::SceneNode* node,
                                           Ogre::AnimationState* state) {}
    virtual void OnNodeBegin(OgreMaxModel* model, Ogre::SceneNode* node) {}
    virtual void OnNodeEnd(OgreMaxModel* model, Ogre::SceneNode* node) {}
    // Unlike the other hooks, this one gets no model pointer, so an implementer cannot tell from
    // the arguments which model the data belongs to.
    virtual void OnObjectExtraData(Types::ObjectExtraDataPtr extraData) {}

protected:
    // Protected and non-virtual: nobody can delete an implementer through this interface, so its
    // lifetime stays with whoever made it.
    ~OgreMaxModelInstanceCallback() = default;
};

namespace Types
{
// Where a created object goes: a node, or a bone of an entity.
struct ObjectPlacement
{
    // Each constructor sets one target and leaves the other pointer null, so the target kind can
    // be told by testing the pointers. Being explicit, they keep a bare pointer from turning into
    // a placement unnoticed.
    explicit ObjectPlacement(Ogre::SceneNode* n) : node(n) {}
    explicit ObjectPlacement(Ogre::Entity* e) : entity(e) {}
    Ogre::SceneNode* node = nullptr;
    Ogre::Entity* entity = nullptr;
    std::string boneName;
    // The defaults form an identity transform, so a placement that sets only its target adds no
    // offset, turn or scaling.
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
};
} // namespace Types

class OgreMaxModel
{
public:
    // Bit flags, combined with `|`: 1 | 2 gives 3, which selects both skips. The combination is an
    // integer, hence the `unsigned int options` parameters; a further flag would need the value 4.
    enum InstanceOptions
    {
        NO_OPTIONS = 0,
        SkipAnimationStates = 1,
        SkipRootTransform = 2
    };

    OgreMaxModel() = default;
    OgreMaxModel(const OgreMaxModel&) = delete;
    OgreMaxModel& operator=(const OgreMaxModel&) = delete;
    virtual ~OgreMaxModel() = default;

    // The reference points into the model, so it must not be used after the model is destroyed.
    const Types::NodeParameters& GetRootNode() const { return rootNode; }

    // Ogre refuses a second entity of the same name in one scene manager, so instances that share
    // a manager need different prefixes.
    void CreateInstance(Ogre::SceneNode* parentNode, OgreMaxModel* model, Ogre::SceneManager* sceneManager,
                        const std::string& instanceNamePrefix, OgreMaxModelInstanceCallback* callback,
                        unsigned int options, const std::string& resourceGroup, Ogre::SceneNode* existingNode,
                        OgreMaxScene* scene);

    // Reading (one reader per element kind).
    void LoadNode(const TiXmlElement* element, Types::NodeParameters& node);
    // Static, like the other readers apart from LoadNode, so an element can be read without a
    // model object at hand.
    static Types::ObjectParametersPtr LoadEntity(const TiXmlElement* element);
    static Types::ObjectParametersPtr LoadLight(const TiXmlElement* element);
    static Types::ObjectParametersPtr LoadCamera(const TiXmlElement* element);
    static Types::ObjectParametersPtr LoadParticleSystem(const TiXmlElement* element);
    static Types::ObjectParametersPtr LoadBillboardSet(const TiXmlElement* element);
    static Types::ObjectParametersPtr LoadPlane(const TiXmlElement* element);
    static void LoadBillboard(const TiXmlElement* element, Types::Billboard& billboard);
    // Fills part of a light record the caller already owns, whereas LoadLight returns a whole
    // record.
    static void LoadLightRange(const TiXmlElement* element, Types::LightParameters& light);
    static void LoadLightAttenuation(const TiXmlElement* element, Types::LightParameters& light);
    static void LoadBoneAttachments(const TiXmlElement* element, std::vector<Types::BoneAttachment>& attachments);
    static void LoadBoneAttachment(const TiXmlElement* element, Types::BoneAttachment& attachment);
    static void LoadNodeAnimations(const TiXmlElement* element, std::vector<Types::NodeAnimation>& animations);
    static void LoadNodeAnimation(const TiXmlElement* element, Types::NodeAnimation& animation);
    static void LoadNodeAnimationKeyFrame(const TiXmlElement* element, Types::NodeAnimationKeyFrame& keyFrame);
    static Types::ObjectParametersPtr LoadObject(const TiXmlElement* element);

    // How one instance is made; also used by the scene loader to create its
    // own objects the same way.
    struct Instancing
    {
        // The pointers have no default values: a variable declared without an initializer holds
        // garbage in them. With brace initialization the values follow the declaration order, so
        // reordering the fields affects such callers.
        OgreMaxModel* model;
        Ogre::SceneManager* sceneManager;
        OgreMaxModelInstanceCallback* callback;
        std::string resourceGroup;
        OgreMaxScene* scene;
    };

    static void CreateNode(const Types::NodeParameters& record, Ogre::SceneNode* parent, const std::string& prefix,
                           unsigned int options, Ogre::SceneNode* existingNode, const Instancing& how);
    static void CreateMovableObject(const Types::ObjectParameters& record, const Types::ObjectPlacement& placement,
                                    const std::string& prefix, const Instancing& how);
    // Returns the common base type, the same type Place accepts, so one placing routine can handle
    // the different object kinds.
    static Ogre::MovableObject* CreateEntity(const Types::EntityParameters& p, const std::string& name,
                                             const std::string& prefix, const Instancing& how);
    static Ogre::MovableObject* CreateLight(const Types::LightParameters& p, const std::string& name,
                                            const Instancing& how);
    static Ogre::MovableObject* CreateCamera(const Types::CameraParameters& p, const std::string& name,
                                             const Instancing& how);
    static Ogre::MovableObject* CreateParticleSystem(const Types::ParticleSystemParameters& p,
                                                     const std::string& name, const Instancing& how);
    static Ogre::MovableObject* CreateBillboardSet(const Types::BillboardSetParameters& p, const std::string& name,
                                                   const Instancing& how);
    // Hands back two results, the entity as return value and the plane through the last parameter,
    // the same pair that OnPlaneReady takes.
    static Ogre::Entity* CreatePlane(const Types::PlaneParameters& p, const std::string& name,
                                     const std::string& prefix, const Instancing& how, Ogre::Plane& plane);
    static void Place(Ogre::MovableObject* object, const Types::ObjectPlacement& placement);
    static void ReportExtraData(OgreMaxModelInstanceCallback* callback, const Types::ObjectExtraDataPtr& extraData);

private:
    // Friendship lets this free function fill the private root node, while outside callers get
    // only the const view from GetRootNode.
    friend void ReadModelFile(const std::string& fileName, const std::string& resourceGroup, OgreMaxModel& model);
    Types::NodeParameters rootNode;
};

// Loads a model file into an empty model.
void ReadModelFile(const std::string& fileName, const std::string& resourceGroup, OgreMaxModel& model);

// The movable object flags shared by every object kind.
void ApplyObjectFlags(Ogre::MovableObject* object, Ogre::uint32 queryFlags, Ogre::uint32 visibilityFlags,
                      Types::ObjectVisibility visibility);
// An entity's shadows, render queue, rendering distance, custom parameters
// and materials (whole entity, then sub-entity by sub-entity) from its record.
void ApplyEntityParameters(Ogre::Entity* entity, const Types::EntityParameters& p, const std::string& group);
// Loads a mesh with the given buffer usages; true in `loadedNow` when this
// call loaded it.
Ogre::MeshPtr LoadMesh(const std::string& meshFile, const std::string& group, Ogre::HardwareBuffer::Usage vb,
                       Ogre::HardwareBuffer::Usage ib, bool vbShadowed, bool ibShadowed, bool& loadedNow);
} // namespace OgreMax
