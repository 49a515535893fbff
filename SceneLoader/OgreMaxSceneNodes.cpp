// The node tree of a scene file and everything hanging off it.
#include "SceneLoader/OgreMaxScene.h"

#include "SceneLoader/PickupProperties.h"
#include "SceneLoader/SceneGameElements.h"
#include "SceneLoader/SceneLimits.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <OgreAnimation.h>
#include <OgreAnimationState.h>
#include <OgreAnimationTrack.h>
#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreKeyFrame.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreMeshManager.h>
#include <OgreMovablePlane.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <OgreStaticGeometry.h>
#include <OgreStringConverter.h>
#include <OgreTagPoint.h>

#include <tinyxml.h>

namespace OgreMax
{
using namespace Types;
using OgreMaxUtilities::IsNamed;

namespace
{
// Lives outside the scene object and is not reset by a load, so nodes from two scenes read into
// one manager do not clash. The first name given is World_0.
unsigned long long gNodeCounter = 0;
} // namespace

std::string OgreMaxScene::NextNodeName()
{
    return "World_" + std::to_string(gNodeCounter++);
}

// Turns the events of a model instance into events of the scene callback.
class SceneModelInstanceCallback : public OgreMaxModelInstanceCallback
{
public:
    // Built only when the scene has a callback, so the methods below use the pointer without
    // testing it.
    explicit SceneModelInstanceCallback(OgreMaxScene* scene) : scene(scene), callback(scene->callback) {}
    virtual ~SceneModelInstanceCallback() = default;

    void OnLightReady(OgreMaxModel* model, Ogre::Light* light) override
    {
        callback->OnLightReady(scene, light);
        OnMovableObjectReady(model, light);
    }
    void OnCameraReady(OgreMaxModel* model, Ogre::Camera* camera) override
    {
        callback->OnCameraReady(scene, camera);
        OnMovableObjectReady(model, camera);
    }
    void OnMeshReady(OgreMaxModel* model, const Ogre::MeshPtr& mesh) override { callback->OnMeshReady(scene, mesh); }
    void OnEntityReady(OgreMaxModel* model, Ogre::Entity* entity) override
    {
        callback->OnEntityReady(scene, entity);
        OnMovableObjectReady(model, entity);
    }
    void OnParticleSystemReady(OgreMaxModel* model, Ogre::ParticleSystem* ps) override
    {
        callback->OnParticleSystemReady(scene, ps);
        OnMovableObjectReady(model, ps);
    }
    void OnBillboardSetReady(OgreMaxModel* model, Ogre::BillboardSet* set) override
    {
        callback->OnBillboardSetReady(scene, set);
        OnMovableObjectReady(model, set);
    }
    void OnPlaneReady(OgreMaxModel* model, const Ogre::Plane& plane, Ogre::Entity* entity) override
    {
        callback->OnPlaneReady(scene, plane, entity);
        OnMovableObjectReady(model, entity);
    }
    void OnMovableObjectReady(OgreMaxModel* model, Ogre::MovableObject* object) override
    {
        callback->OnMovableObjectReady(scene, object);
    }
    void OnNodeAnimationTrackReady(OgreMaxModel* model, Ogre::SceneNode* node, Ogre::NodeAnimationTrack* track,
                                   bool enabled, bool looping) override
    {
        callback->OnNodeAnimationTrackReady(scene, node, track, enabled, looping);
    }
    void OnNodeAnimationStateReady(OgreMaxModel* model, Ogre::SceneNode* node, Ogre::AnimationState* state) override
    {
        callback->OnNodeAnimationStateReady(scene, node, state);
    }
    void OnNodeBegin(OgreMaxModel* model, Ogre::SceneNode* node) override
    {
        // Turns off the fixed yaw axis, so later turns of a node made by a model are not held to
        // one up axis. It is done before the event, which leaves the callback free to set it
        // otherwise.
        node->setFixedYawAxis(false, scene->GetUpVector());
        callback->OnNodeBegin(scene, node);
    }
    void OnNodeEnd(OgreMaxModel* model, Ogre::SceneNode* node) override { callback->OnNodeEnd(scene, node); }
    // Goes through the scene and not straight to the callback, so that data from a model instance
    // takes the same path as data read from the scene file.
    void OnObjectExtraData(ObjectExtraDataPtr extraData) override { scene->AddObjectExtraData(extraData); }

private:
    OgreMaxScene* scene;
    OgreMaxSceneCallback* callback;
};

// An Attach with neither a node nor an entity leaves the object unattached and reports nothing.
void OgreMaxScene::Attach::To(Ogre::MovableObject* object) const
{
    if (node)
        node->attachObject(object);
    else if (boneEntity)
    {
        // The bone offset goes in as orientation and position. The call takes no scale, so that is
        // set on the tag point it returns.
        Ogre::TagPoint* tag = boneEntity->attachObjectToBone(boneName, object, orientation, position);
        tag->setScale(scale);
    }
}

// ---------------------------------------------------------------- nodes

void OgreMaxScene::LoadNodes(const TiXmlElement* e)
{
    // The count is taken before any node is read, because it fixes the step size: with 4 node
    // elements one step is 0.25.
    loadProgress.nodes->SetRange(float(OgreMaxUtilities::CountElementsNamed(e, "node")));
    loadProgress.nodes->SetProgress(0);
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        // Top-level nodes hang on the root node given to the load. A transform element of the list
        // itself moves that root and with it the whole scene, whether it stands before or after
        // the nodes.
        if (IsNamed(c, "node") || IsNamed(c, "modelInstance"))
            ReadSceneNodeElement(c, rootNode);
        else if (IsNamed(c, "position"))
            rootNode->setPosition(OgreMaxUtilities::ReadVector3(c));
        else if (IsNamed(c, "rotation"))
            rootNode->setOrientation(OgreMaxUtilities::ReadRotation(c));
        else if (IsNamed(c, "scale"))
            rootNode->setScale(OgreMaxUtilities::ReadVector3(c));
    }
    // Done after the loop, so the transform just read becomes the state that a reset of the root
    // returns to.
    rootNode->setInitialState();
}

// Reads one node and, by calling itself, the tree below it. The model instance comes first, then
// the child elements in file order, then the steps that need the finished node: initial state,
// visibility, user data and the end event. Game elements come last because they may destroy the
// node.
void OgreMaxScene::ReadSceneNodeElement(const TiXmlElement* e, Ogre::SceneNode* parent)
{
    std::string instanceName = OgreMaxUtilities::ReadStringAttr(e, "name");
    std::string modelFile = OgreMaxUtilities::ReadStringAttr(e, "modelFile");
    // modelName is a second spelling, used only if modelFile is absent or empty.
    if (modelFile.empty())
        modelFile = OgreMaxUtilities::ReadStringAttr(e, "modelName");
    // An ordinary node comes through here with an empty name, which then means no model. The check
    // stands before the lookup, so the name is tested before it is used to find a file.
    CheckResourceName(modelFile, "modelFile");
    OgreMaxModel* model = modelFile.empty() ? nullptr : FindOrLoadModel(modelFile);

    // Made for each node but handed on below only if the node turns out to have user data.
    ObjectExtraDataPtr extra(new ObjectExtraData);
    extra->id = OgreMaxUtilities::ReadStringAttr(e, "id");

    // The node gets a generated unique name; the name attribute is used below as the prefix for a
    // model instance.
    Ogre::SceneNode* node = parent->createChildSceneNode(NextNodeName(), Ogre::Vector3::ZERO);
    extra->node = node;
    if (callback)
        callback->OnNodeBegin(this, node);

    if (model)
    {
        // The instance gets a child node of its own, apart from the node whose transform is read
        // in the loop below.
        Ogre::SceneNode* instanceNode = node->createChildSceneNode();
        // Unnamed instances take their node's unique name as prefix, or two
        // of them would create objects of the same names.
        std::string prefix = instanceName.empty() ? node->getName() + "/" : instanceName;
        // The adapter dies at the end of this block, so the instance may use it during
        // CreateInstance but not afterwards. Without a callback the pointer passed stays null.
        std::unique_ptr<SceneModelInstanceCallback> forward;
        if (callback)
            forward = std::make_unique<SceneModelInstanceCallback>(this);
        model->CreateInstance(node, model, sceneManager, prefix, forward.get(), OgreMaxModel::SkipRootTransform,
                              resourceGroupName, instanceNode, this);
    }

    bool hadAnimations = false;
    // One attach point serves each object directly on this node. The bone fields stay unset, so
    // the node branch of To is taken.
    Attach at;
    at.node = node;
    // File order does not matter for the transform: children and objects are placed relative to
    // the node, so a position that comes after them still moves them.
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (IsNamed(c, "userDataReference"))
            extra->userDataReference = OgreMaxUtilities::LoadUserDataReference(c);
        else if (IsNamed(c, "userData"))
            extra->userData = OgreMaxUtilities::ReadElementText(c);
        else if (IsNamed(c, "position"))
            node->setPosition(OgreMaxUtilities::ReadVector3(c));
        else if (IsNamed(c, "rotation"))
            node->setOrientation(OgreMaxUtilities::ReadRotation(c));
        else if (IsNamed(c, "scale"))
            node->setScale(OgreMaxUtilities::ReadVector3(c));
        else if (IsNamed(c, "lookTarget"))
            LoadLookTarget(c, node, nullptr);
        else if (IsNamed(c, "trackTarget"))
            LoadTrackTarget(c, node, nullptr);
        else if (IsNamed(c, "node") || IsNamed(c, "modelInstance"))
            ReadSceneNodeElement(c, node);
        else if (IsNamed(c, "entity"))
            LoadEntity(c, at, node);
        else if (IsNamed(c, "animations"))
        {
            // Ogre applies a node track on top of the initial state. With an identity state the
            // key frames hold the full local transform: a key at x = 5 puts the node at 5, whereas
            // an initial x of 5 would make it 10.
            LoadNodeAnimations(c, node);
            OgreMaxUtilities::SetIdentityInitialState(node);
            hadAnimations = true;
        }
        else
            LoadObject(c, at, node);
    }
    // An animated node must keep the identity state set above. For others the transform just read
    // becomes the initial state.
    if (!hadAnimations)
        node->setInitialState();
    // Stands after the loop so that the objects and children of the node already exist when its
    // visibility is set.
    OgreMaxUtilities::SetNodeVisibility(OgreMaxUtilities::ReadVisibilityAttr(e), node);
    if (extra->HasUserData())
        AddObjectExtraData(extra);
    if (callback)
        callback->OnNodeEnd(this, node);

    // Nothing after this line may use the node: a pickup or world particle destroys it and sets
    // the pointer to null. The end event above is therefore sent while the node still exists.
    ReadGameAdditions(e, node);
    AdvanceLoadProgress(loadProgress.nodes);
}

// Picks the loader by element name and returns null for a name it does not know. Node reading
// ignores that result, so game elements pass through here without effect, while bone attachments
// use it to see whether an object was made. Entities are not handled here; both callers test for
// them first.
Ogre::MovableObject* OgreMaxScene::LoadObject(const TiXmlElement* c, const Attach& at, Ogre::SceneNode* nameNode)
{
    if (IsNamed(c, "light"))
        return LoadLight(c, at, nameNode);
    if (IsNamed(c, "camera"))
        return LoadCamera(c, at, nameNode);
    if (IsNamed(c, "particleSystem"))
        return LoadParticleSystem(c, at, nameNode);
    if (IsNamed(c, "billboardSet"))
        return LoadBillboardSet(c, at, nameNode);
    if (IsNamed(c, "plane"))
        return LoadPlane(c, at, nameNode);
    return nullptr;
}

// ---------------------------------------------------------------- game additions

void OgreMaxScene::ReadGameAdditions(const TiXmlElement* e, Ogre::SceneNode*& node)
{
    // A second pass over the same children, made once the transform is known. A pickup therefore
    // gets the right place even if its element stands before the position element.
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        // A game element removes its node; later ones in the same node have
        // nothing left to stand on and are skipped.
        if (!node)
            break;
        // A weapon of type "dummy" leaves the node in place, so the loop goes on to the elements
        // after it.
        if (IsNamed(c, "pickupWeapon"))
            ReadPickupWeaponElement(c, node);
        else if (IsNamed(c, "pickupMoney"))
            ReadPickupMoneyElement(c, node);
        else if (IsNamed(c, "pickupTurbo"))
            ReadPickupTurboElement(c, node);
        else if (IsNamed(c, "pickupRepair"))
            ReadPickupRepairElement(c, node);
        else if (IsNamed(c, "worldParticle"))
            ReadWorldParticleElement(c, node);
    }
}

namespace
{
// Returns null, with a line in the log, when no game world is installed. The callers then skip the
// game call but still remove the node.
VX::SceneGameElements* GameElements(const char* what)
{
    VX::SceneGameElements* elements = VX::SceneGameElements::Installed();
    if (!elements)
        Ogre::LogManager::getSingleton().logMessage(std::string("Scene: no game world to take the ") + what +
                                                    "; it is left out");
    return elements;
}
} // namespace

// Takes a node out of the scene and out of the scene's own maps. The map entries go first, while
// the pointers in them can still be followed to their parent node.
void OgreMaxScene::RemoveGameElementNode(Ogre::SceneNode*& node)
{
    if (objects.size())
    {
        // Objects on the node go with it; the scene must not keep them.
        for (auto it = objects.begin(); it != objects.end();)
        {
            if (it->second->getParentSceneNode() == node)
            {
                // The extra data has to go before the entry itself, because its key is read
                // through the iterator. The erase on the next line returns the following entry,
                // which keeps the loop valid.
                objectExtraData.erase(it->second);
                it = objects.erase(it);
            }
            else
                ++it;
        }
    }
    // Erasing a key that is not there does nothing, so a node without user data needs no test.
    nodeExtraData.erase(node);
    std::string name = node->getName();
    rootNode->removeChild(name);
    sceneManager->destroySceneNode(node);
    // Clears the pointer in ReadSceneNodeElement too, since the reference is passed down from
    // there, and so ends the loop in ReadGameAdditions.
    node = nullptr;
}

// A missing type counts as "dummy", which returns at once: no pickup is made and the node stays
// with its objects.
void OgreMaxScene::ReadPickupWeaponElement(const TiXmlElement* e, Ogre::SceneNode*& node)
{
    std::string type = OgreMaxUtilities::ReadStringAttrOrDefault(e, "type", "dummy");
    if (type == "dummy")
        return;
    PickupProperties p;
    ReadEntityProperties(e, p);
    // Copied before the node is destroyed. The height is dropped when the pickup is placed: a node
    // at (10, 3, -4) gives x = 10 and z = -4. The values are relative to the parent node.
    Ogre::Vector3 pos = node->getPosition();
    if (auto* g = GameElements("weapon pickup"))
        g->AddWeaponGiver(VX::WeaponIdOfPickupName(type), pos.x, pos.z, p);
    // Runs even if there was no game world to take the pickup, so the marker node does not stay
    // behind in the scene.
    RemoveGameElementNode(node);
}

void OgreMaxScene::ReadPickupMoneyElement(const TiXmlElement* e, Ogre::SceneNode*& node)
{
    // A missing type means "small". Unlike a weapon, money has no value that leaves the node
    // alone, and the type is passed on as text without being turned into an id.
    std::string type = OgreMaxUtilities::ReadStringAttrOrDefault(e, "type", "small");
    PickupProperties p;
    ReadEntityProperties(e, p);
    Ogre::Vector3 pos = node->getPosition();
    if (auto* g = GameElements("money pickup"))
        g->AddMoneyGiver(type, pos.x, pos.z, p);
    RemoveGameElementNode(node);
}

// Has no type to read; what sets one turbo pickup apart from another comes from its properties and
// its place.
void OgreMaxScene::ReadPickupTurboElement(const TiXmlElement* e, Ogre::SceneNode*& node)
{
    PickupProperties p;
    ReadEntityProperties(e, p);
    Ogre::Vector3 pos = node->getPosition();
    if (auto* g = GameElements("turbo pickup"))
        g->AddTurboGiver(pos.x, pos.z, p);
    RemoveGameElementNode(node);
}

// The game knows a repair pickup as a health giver, hence the different name in the call.
void OgreMaxScene::ReadPickupRepairElement(const TiXmlElement* e, Ogre::SceneNode*& node)
{
    PickupProperties p;
    ReadEntityProperties(e, p);
    Ogre::Vector3 pos = node->getPosition();
    if (auto* g = GameElements("repair pickup"))
        g->AddHealthGiver(pos.x, pos.z, p);
    RemoveGameElementNode(node);
}

void OgreMaxScene::ReadWorldParticleElement(const TiXmlElement* e, Ogre::SceneNode*& node)
{
    PickupProperties p;
    ReadEntityProperties(e, p);
    // Uses the full position, height included, where the pickups take x and z alone. The effect to
    // show is named in the properties. The position is read here while the node still exists.
    if (auto* g = GameElements("world particle"))
        g->AddWorldParticle(p.particleName, node->getPosition(), p);
    RemoveGameElementNode(node);
}

// ---------------------------------------------------------------- objects

std::string OgreMaxScene::ObjectName(const TiXmlElement* e, const Attach& at, Ogre::SceneNode* nameNode) const
{
    // Only bone objects are named below; anything on a scene node follows the general naming rule
    // of the scene.
    if (!at.boneEntity)
        return GetNewObjectName(e, nameNode);
    // Objects on a bone would otherwise share the name of the entity's node.
    std::string name = OgreMaxUtilities::ReadStringAttr(e, "name");
    // An unnamed object on bone "Roof" of entity "Car" becomes "Car/Roof". A second unnamed one on
    // the same bone would get the same name and be refused below.
    if (name.empty())
        name = at.boneEntity->getName() + "/" + at.boneName;
    // Thrown before an object is created, so the object already listed under that name keeps its
    // entry in the map.
    if (objects.count(name))
        OGRE_EXCEPT(Ogre::Exception::ERR_DUPLICATE_ITEM, "Duplicate object name: " + name,
                    "OgreMaxScene::GetNewObjectName");
    return name;
}

void OgreMaxScene::ReadObjectCommon(const TiXmlElement* e, ObjectParameters& p)
{
    // Flags that are not given read as 0.
    p.queryFlags = OgreMaxUtilities::ReadUIntAttr(e, "queryFlags", 0);
    p.visibilityFlags = OgreMaxUtilities::ReadUIntAttr(e, "visibilityFlags", 0);
    // Visibility has a third state besides true and false, for an element that does not say. It
    // must not be narrowed to a bool here.
    p.visibility = ObjectVisibility(OgreMaxUtilities::ReadOptionalBoolAttr(e, "visible"));
    // A record that the parser has already made is kept, since it may hold user data; only its id
    // is filled in.
    if (!p.extraData)
        p.extraData = ObjectExtraDataPtr(new ObjectExtraData);
    p.extraData->id = OgreMaxUtilities::ReadStringAttr(e, "id");
}

// The steps shared by lights, cameras, particle systems, billboard sets and planes once they
// exist. Ready events are sent by the callers afterwards, so a callback sees the object attached
// and listed. LoadEntity does the same steps itself because it reads bone attachments in between.
void OgreMaxScene::FinishObject(Ogre::MovableObject* object, const ObjectParameters& p, const Attach& at)
{
    ApplyObjectFlags(object, p.queryFlags, p.visibilityFlags, p.visibility);
    at.To(object);
    objects[object->getName()] = object;
    // Works on a copy, because the object pointer belongs to this one object while the parameter
    // record may share its extra data.
    ObjectExtraDataPtr extra(new ObjectExtraData(*p.extraData));
    extra->object = object;
    AddObjectExtraData(extra);
}

Ogre::Entity* OgreMaxScene::LoadEntity(const TiXmlElement* e, const Attach& at, Ogre::SceneNode* nameNode)
{
    // The reference below points into this record, so the shared pointer has to stay alive to the
    // end of the method. The cast relies on the model's entity parser returning entity parameters.
    ObjectParametersPtr record = OgreMaxModel::LoadEntity(e);
    auto& p = static_cast<EntityParameters&>(*record);
    ReadObjectCommon(e, p);
    p.extraData->receiveShadows = OgreMaxUtilities::ReadBoolAttr(e, "receiveShadows", true);
    // An entity is named after its node; one on a bone after its own name.
    p.name = at.boneEntity ? ObjectName(e, at, nameNode) : nameNode->getName();
    p.resourceGroupName = resourceGroupName;
    // The callback may change the parameters here, so the name and mesh file are used only after
    // this call.
    if (callback)
        callback->OnEntityRead(this, p);
    // Placed after the callback so that a mesh file it has put in is checked as well.
    CheckResourceName(p.meshFile, "meshFile");

    bool loadedNow = false;
    // Loads the mesh ahead of createEntity so that the buffer settings of the file are used. Once
    // the mesh exists, createEntity finds it by name and does not load it again with defaults.
    Ogre::MeshPtr mesh = LoadMesh(p.meshFile, resourceGroupName, p.vertexBufferUsage, p.indexBufferUsage,
                                  p.vertexBufferShadowed, p.indexBufferShadowed, loadedNow);
    if (loadedNow && callback)
        callback->OnMeshReady(this, mesh);

    // Ogre refuses a second entity of the same name. As entities take the name of their node, a
    // node can carry one directly, unless the callback gives another a different name.
    Ogre::Entity* entity = sceneManager->createEntity(p.name, p.meshFile, resourceGroupName);
    ApplyEntityParameters(entity, p, resourceGroupName);

    ApplyObjectFlags(entity, p.queryFlags, p.visibilityFlags, p.visibility);
    at.To(entity);
    // The entity has to exist first, since the attachments need its bones and its name. Objects on
    // its bones are thus listed and reported before the entity itself.
    if (const TiXmlElement* bones = e->FirstChildElement("boneAttachments"))
        LoadBoneAttachments(bones, entity, nameNode);
    objects[entity->getName()] = entity;
    ObjectExtraDataPtr extra(new ObjectExtraData(*p.extraData));
    extra->object = entity;
    AddObjectExtraData(extra);
    if (callback)
        callback->OnEntityReady(this, entity);
    return entity;
}

// Reads each attachment in two passes, first the offset and then the objects. An object that
// stands before the position element in the file is then still placed with the right offset.
void OgreMaxScene::LoadBoneAttachments(const TiXmlElement* e, Ogre::Entity* entity, Ogre::SceneNode* nameNode)
{
    for (const TiXmlElement* a = e->FirstChildElement(); a; a = a->NextSiblingElement())
    {
        Attach at;
        // The node field stays null, which is what sends Attach::To to the bone branch.
        at.boneEntity = entity;
        at.boneName = OgreMaxUtilities::ReadStringAttr(a, "bone");
        bool hasObject = false;
        for (const TiXmlElement* c = a->FirstChildElement(); c; c = c->NextSiblingElement())
        {
            if (IsNamed(c, "position"))
                at.position = OgreMaxUtilities::ReadVector3(c);
            else if (IsNamed(c, "rotation"))
                at.orientation = OgreMaxUtilities::ReadRotation(c);
            else if (IsNamed(c, "scale"))
                at.scale = OgreMaxUtilities::ReadVector3(c);
        }
        // Several objects may share one attachment. They get the same offset, but each is attached
        // by a call of its own.
        for (const TiXmlElement* c = a->FirstChildElement(); c; c = c->NextSiblingElement())
        {
            if (IsNamed(c, "entity"))
            {
                LoadEntity(c, at, nameNode);
                hasObject = true;
            }
            else if (LoadObject(c, at, nameNode))
                hasObject = true;
        }
        // An attachment without an object still yields a bare tag point, so the place on the bone
        // exists for later use. With neither an object nor a bone name there is nothing to create.
        if (!hasObject && !at.boneName.empty())
        {
            Ogre::SkeletonInstance* skeleton = entity->getSkeleton();
            Ogre::TagPoint* tag =
                skeleton->createTagPointOnBone(skeleton->getBone(at.boneName), at.orientation, at.position);
            tag->setScale(at.scale);
        }
    }
}

// When an element is repeated the last one wins, since each value is assigned and not added to.
void OgreMaxScene::ReadObjectChildren(const TiXmlElement* e, ObjectExtraData& extra)
{
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (IsNamed(c, "userDataReference"))
            extra.userDataReference = OgreMaxUtilities::LoadUserDataReference(c);
        else if (IsNamed(c, "userData"))
            extra.userData = OgreMaxUtilities::ReadElementText(c);
        else if (IsNamed(c, "noteTracks"))
        {
            // A new list is made each time, so tracks from an earlier element do not mix in. As it
            // is held by shared pointer, copies of the extra data refer to the same list.
            extra.noteTracks = std::make_shared<NoteTracks>();
            OgreMaxUtilities::LoadNoteTracks(c, *extra.noteTracks);
        }
    }
}

Ogre::Light* OgreMaxScene::LoadLight(const TiXmlElement* e, const Attach& at, Ogre::SceneNode* nameNode)
{
    // Settled first, so that a name clash on a bone is found before a light has been created.
    std::string name = ObjectName(e, at, nameNode);
    ObjectParametersPtr record = OgreMaxModel::LoadLight(e);
    auto& p = static_cast<LightParameters&>(*record);
    ReadObjectCommon(e, p);
    // A light casts shadows unless the file says otherwise. This has to be set before CreateLight
    // reads the parameters.
    p.castShadows = OgreMaxUtilities::ReadBoolAttr(e, "castShadows", true);
    // Creation is shared with model instances; this record points it at the manager and resource
    // group of the scene.
    OgreMaxModel::Instancing how{nullptr, sceneManager, nullptr, resourceGroupName, this};
    auto* light = static_cast<Ogre::Light*>(OgreMaxModel::CreateLight(p, name, how));
    FinishObject(light, p, at);
    loadedFromFileNoLight = false;
    // By now the light is attached and listed, so the callback can look it up by name.
    if (callback)
        callback->OnLightReady(this, light);
    return light;
}

Ogre::Camera* OgreMaxScene::LoadCamera(const TiXmlElement* e, const Attach& at, Ogre::SceneNode* nameNode)
{
    std::string name = ObjectName(e, at, nameNode);
    ObjectParametersPtr record = OgreMaxModel::LoadCamera(e);
    auto& p = static_cast<CameraParameters&>(*record);
    ReadObjectCommon(e, p);
    OgreMaxModel::Instancing how{nullptr, sceneManager, nullptr, resourceGroupName, this};
    auto* camera = static_cast<Ogre::Camera*>(OgreMaxModel::CreateCamera(p, name, how));
    FinishObject(camera, p, at);
    // A second look at the children, made after creation because a target entry stores the camera
    // pointer. The node is passed as null, which marks the camera as the one to be turned.
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (IsNamed(c, "lookTarget"))
            LoadLookTarget(c, nullptr, camera);
        else if (IsNamed(c, "trackTarget"))
            LoadTrackTarget(c, nullptr, camera);
    }
    if (callback)
        callback->OnCameraReady(this, camera);
    return camera;
}

// Goes through the same steps as a light: name, parameters, creation, finishing, event. The order
// matters, because creation needs the name and finishing needs the object.
Ogre::ParticleSystem* OgreMaxScene::LoadParticleSystem(const TiXmlElement* e, const Attach& at,
                                                       Ogre::SceneNode* nameNode)
{
    std::string name = ObjectName(e, at, nameNode);
    ObjectParametersPtr record = OgreMaxModel::LoadParticleSystem(e);
    auto& p = static_cast<ParticleSystemParameters&>(*record);
    ReadObjectCommon(e, p);
    OgreMaxModel::Instancing how{nullptr, sceneManager, nullptr, resourceGroupName, this};
    auto* ps = static_cast<Ogre::ParticleSystem*>(OgreMaxModel::CreateParticleSystem(p, name, how));
    FinishObject(ps, p, at);
    if (callback)
        callback->OnParticleSystemReady(this, ps);
    return ps;
}

// The parameters are a reference into the record, so the record has to live until FinishObject has
// copied its extra data.
Ogre::BillboardSet* OgreMaxScene::LoadBillboardSet(const TiXmlElement* e, const Attach& at,
                                                   Ogre::SceneNode* nameNode)
{
    std::string name = ObjectName(e, at, nameNode);
    ObjectParametersPtr record = OgreMaxModel::LoadBillboardSet(e);
    auto& p = static_cast<BillboardSetParameters&>(*record);
    ReadObjectCommon(e, p);
    OgreMaxModel::Instancing how{nullptr, sceneManager, nullptr, resourceGroupName, this};
    auto* set = static_cast<Ogre::BillboardSet*>(OgreMaxModel::CreateBillboardSet(p, name, how));
    FinishObject(set, p, at);
    if (callback)
        callback->OnBillboardSetReady(this, set);
    return set;
}

Ogre::Entity* OgreMaxScene::LoadPlane(const TiXmlElement* e, const Attach& at, Ogre::SceneNode* nameNode)
{
    std::string name = ObjectName(e, at, nameNode);
    ObjectParametersPtr record = OgreMaxModel::LoadPlane(e);
    auto& p = static_cast<PlaneParameters&>(*record);
    ReadObjectCommon(e, p);
    p.extraData->receiveShadows = OgreMaxUtilities::ReadBoolAttr(e, "receiveShadows", true);
    // Both names are set before the event, so the callback sees which plane it is dealing with.
    p.name = p.planeName = name;
    if (callback)
        callback->OnPlaneRead(this, p);
    OgreMaxModel::Instancing how{nullptr, sceneManager, nullptr, resourceGroupName, this};
    Ogre::Plane plane;
    // The plane equation comes back through the last argument; the movable plane and the ready
    // event below both use it.
    Ogre::Entity* entity = OgreMaxModel::CreatePlane(p, name, std::string(), how, plane);
    FinishObject(entity, p, at);
    if (p.createMovablePlane)
    {
        // A plane called "Water" gets a movable plane called "Water_movable". If that name is
        // already in the map, no second one is made or attached.
        std::string movableName = name + "_movable";
        if (!movablePlanes.count(movableName))
        {
            Ogre::MovablePlane* movable = CreateMovablePlane(movableName, plane);
            movablePlanes[movableName] = movable;
            // Attached at the same place as the entity, so the plane equation moves along with
            // what is drawn. It is listed in movablePlanes, not among the objects.
            at.To(movable);
        }
    }
    if (callback)
        callback->OnPlaneReady(this, plane, entity);
    return entity;
}

// ---------------------------------------------------------------- animations

void OgreMaxScene::LoadNodeAnimations(const TiXmlElement* e, Ogre::SceneNode* node)
{
    // Nodes can share an animation by name: each node adds its own track, so they all play from
    // one time position.
    for (const TiXmlElement* a = e->FirstChildElement("animation"); a; a = a->NextSiblingElement("animation"))
    {
        NodeAnimation record;
        OgreMaxModel::LoadNodeAnimation(a, record);
        Ogre::Animation* animation = nullptr;
        // The first element of a name fixes the length and the interpolation modes. When a later
        // node uses the same name, its own values for these are not applied and it only adds a
        // track.
        if (sceneManager->hasAnimation(record.name))
            animation = sceneManager->getAnimation(record.name);
        else
        {
            if (callback)
                callback->OnNodeAnimationRead(this, record.name);
            animation = sceneManager->createAnimation(record.name, record.length);
            animation->setInterpolationMode(record.interpolationMode);
            animation->setRotationInterpolationMode(record.rotationInterpolationMode);
            if (callback)
                callback->OnNodeAnimationReady(this, node, animation);
        }
        // Handles must differ within an animation. Counting from the tracks already there gives 1
        // for the first node, 2 for the second and so on.
        Ogre::NodeAnimationTrack* track = animation->createNodeTrack(animation->getNumNodeTracks() + 1, node);
        // The node's initial state is set to identity by the caller, so these values are complete
        // local transforms and not offsets from where the node stood.
        for (const auto& k : record.keyframes)
        {
            Ogre::TransformKeyFrame* key = track->createNodeKeyFrame(k.time);
            key->setTranslate(k.translation);
            key->setRotation(k.rotation);
            key->setScale(k.scale);
        }
        if (callback)
            callback->OnNodeAnimationTrackReady(this, node, track, record.enable, record.looping);
        // Ogre allows one state per animation name, so later nodes reuse it and their enable and
        // looping values go only to the track event.
        if (!animationStates.count(record.name))
        {
            // Needs the animation to exist already, since Ogre looks it up by this name.
            Ogre::AnimationState* state = sceneManager->createAnimationState(record.name);
            state->setEnabled(record.enable);
            state->setLoop(record.looping);
            animationStates[record.name] = state;
            if (callback)
                callback->OnNodeAnimationStateReady(this, node, state);
        }
    }
}

// ---------------------------------------------------------------- targets

void OgreMaxScene::LoadLookTarget(const TiXmlElement* e, Ogre::SceneNode* node, Ogre::Camera* camera)
{
    // Only queues the target, because the node it names may not have been read yet. Callers pass
    // either a node or a camera and null for the other, which later decides what is turned.
    LookTargetEntry t;
    t.sourceNode = node;
    t.sourceCamera = camera;
    t.nodeName = OgreMaxUtilities::ReadStringAttr(e, "nodeName");
    std::string space = OgreMaxUtilities::ReadStringAttr(e, "relativeTo");
    // Without the attribute the entry keeps the default space it was built with.
    if (!space.empty())
        t.relativeTo = OgreMaxUtilities::ParseTransformSpace(space);
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (IsNamed(c, "position"))
        {
            t.position = OgreMaxUtilities::ReadVector3(c);
            // Needed because a point at the origin is a valid target and could not be told from a
            // missing one by its value.
            t.isPositionSet = true;
        }
        else if (IsNamed(c, "localDirection"))
            t.localDirection = OgreMaxUtilities::ReadVector3(c);
    }
    lookTargets.push_back(t);
}

// Queued for the same reason as a look target. There is no fixed point here, as a track target
// follows a node and can only add an offset to it.
void OgreMaxScene::LoadTrackTarget(const TiXmlElement* e, Ogre::SceneNode* node, Ogre::Camera* camera)
{
    TrackTargetEntry t;
    t.sourceNode = node;
    t.sourceCamera = camera;
    t.nodeName = OgreMaxUtilities::ReadStringAttr(e, "nodeName");
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (IsNamed(c, "offset"))
            t.offset = OgreMaxUtilities::ReadVector3(c);
        else if (IsNamed(c, "localDirection"))
            t.localDirection = OgreMaxUtilities::ReadVector3(c);
    }
    trackTargets.push_back(t);
}

// Look targets turn their source once, towards where the target is now. Track targets hand the
// work to Ogre, which keeps turning the source as the target moves.
void OgreMaxScene::ResolveTargets()
{
    for (const auto& t : lookTargets)
    {
        Ogre::SceneNode* target = GetSceneNode(t.nodeName);
        // A point given in the file is taken in the space given with it. Otherwise the derived
        // position of the target node is used, which is in world space, so the space must be world
        // as well.
        Ogre::Vector3 point = t.isPositionSet ? t.position : target->_getDerivedPosition();
        Ogre::Node::TransformSpace space = t.isPositionSet ? t.relativeTo : Ogre::Node::TS_WORLD;
        // A node also takes the space and the local direction that should face the point; a camera
        // is given the point alone.
        if (t.sourceNode)
            t.sourceNode->lookAt(point, space, t.localDirection);
        else if (t.sourceCamera)
            t.sourceCamera->lookAt(point);
    }
    for (const auto& t : trackTargets)
    {
        Ogre::SceneNode* target = GetSceneNode(t.nodeName);
        if (t.sourceNode)
            t.sourceNode->setAutoTracking(true, target, t.localDirection, t.offset);
        else if (t.sourceCamera)
            t.sourceCamera->setAutoTracking(true, target, t.offset);
    }
    // The entries hold raw pointers to nodes and cameras, so they must not be left for a later
    // load to find.
    lookTargets.clear();
    trackTargets.clear();
}

// ---------------------------------------------------------------- scene lists

void OgreMaxScene::LoadExternals(const TiXmlElement* e)
{
    // Counts the direct children that the loop below visits, so the steps fit the range: with 5
    // items each one adds 0.2.
    loadProgress.externals->SetRange(float(OgreMaxUtilities::CountChildElementsNamed(e, "item")));
    for (const TiXmlElement* i = e->FirstChildElement("item"); i; i = i->NextSiblingElement("item"))
    {
        ExternalItem item;
        item.name = OgreMaxUtilities::ReadStringAttr(i, "name");
        item.type = OgreMaxUtilities::ReadStringAttr(i, "type");
        for (const TiXmlElement* c = i->FirstChildElement(); c; c = c->NextSiblingElement())
        {
            // The check hands the name back, so testing and storing are done in one step.
            if (IsNamed(c, "file"))
                item.file = CheckResourceName(OgreMaxUtilities::ReadStringAttr(c, "name"), "file");
            else if (IsNamed(c, "position"))
                item.position = OgreMaxUtilities::ReadVector3(c);
            else if (IsNamed(c, "rotation"))
                item.rotation = OgreMaxUtilities::ReadRotation(c);
            else if (IsNamed(c, "scale"))
                item.scale = OgreMaxUtilities::ReadVector3(c);
            else if (IsNamed(c, "boundingVolume"))
            {
                // The face count sizes a list: check it before it allocates.
                CheckedCount(std::max(0, OgreMaxUtilities::ReadIntAttr(c, "faceCount", 0)), kMaxBoundingFaces,
                             "boundingVolume faceCount");
                OgreMaxUtilities::LoadBoundingVolume(c, item.boundingVolume);
            }
            else if (IsNamed(c, "userDataReference"))
                item.userDataReference = OgreMaxUtilities::LoadUserDataReference(c);
            else if (IsNamed(c, "userData"))
                item.userData = OgreMaxUtilities::ReadElementText(c);
            else if (IsNamed(c, "noteTracks"))
                OgreMaxUtilities::LoadNoteTracks(c, item.noteTracks);
        }
        // Reported before the item goes into the list, because the move below leaves the local one
        // without its contents.
        if (callback)
            callback->OnExternalItemRead(this, item);
        externalItems.push_back(std::move(item));
        AdvanceLoadProgress(loadProgress.externals);
    }
}

// A terrain without a data file sets no world geometry, but its child elements are still read and
// the ready event is still sent.
void OgreMaxScene::LoadTerrain(const TiXmlElement* e)
{
    std::string queue = OgreMaxUtilities::ReadStringAttr(e, "renderQueue");
    std::string dataFile = CheckResourceName(OgreMaxUtilities::ReadStringAttr(e, "dataFile"), "dataFile");
    if (!dataFile.empty())
    {
        sceneManager->setWorldGeometry(dataFile);
        // The render queue applies to the world geometry, so it is set after that exists and is
        // ignored without a data file.
        if (!queue.empty())
            sceneManager->setWorldGeometryRenderQueue(OgreMaxUtilities::ParseRenderQueue(queue));
    }
    ObjectExtraData terrainData;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        // The node is looked up after setWorldGeometry has run, so one that was set up by the
        // terrain can be found.
        if (IsNamed(c, "rotation"))
            GetSceneNode("Terrain")->setOrientation(OgreMaxUtilities::ReadRotation(c));
        else if (IsNamed(c, "userDataReference"))
            terrainData.userDataReference = OgreMaxUtilities::LoadUserDataReference(c);
        else if (IsNamed(c, "userData"))
            terrainData.userData = OgreMaxUtilities::ReadElementText(c);
    }
    if (callback)
        callback->OnTerrainReady(this, dataFile);
}

// Serves both the query and the visibility aliases; the caller chooses by child name and target
// list. The list is replaced and not extended, and an alias without a bit gets 0.
void OgreMaxScene::LoadFlagAliases(const TiXmlElement* e, const char* childName, std::vector<FlagAlias>& list)
{
    list.clear();
    list.reserve(OgreMaxUtilities::CountChildElementsNamed(e, childName));
    for (const TiXmlElement* c = e->FirstChildElement(childName); c; c = c->NextSiblingElement(childName))
        list.push_back({OgreMaxUtilities::ReadStringAttr(c, "name"), OgreMaxUtilities::ReadIntAttr(c, "bit", 0)});
}

namespace
{
// Reads one "staticGeometry" or "instancedGeometry" element into a static
// geometry (OGRE 1.12 has no instanced geometry; static geometry batches
// the same way and works with every material).
Ogre::StaticGeometry* BuildGeometry(const TiXmlElement* g, Ogre::SceneManager* sm, const std::string& group,
                                    const char* tempEntityName)
{
    Ogre::StaticGeometry* geometry = sm->createStaticGeometry(OgreMaxUtilities::ReadStringAttr(g, "name"));
    geometry->setCastShadows(OgreMaxUtilities::ReadBoolAttr(g, "castShadows", true));
    // 0 means that the attribute is absent and leaves Ogre's own default in force. 1 shows the
    // geometry and any other value hides it.
    int visible = OgreMaxUtilities::ReadOptionalBoolAttr(g, "visible");
    if (visible)
        geometry->setVisible(visible == 1);
    std::string queue = OgreMaxUtilities::ReadStringAttr(g, "renderQueue");
    if (!queue.empty())
        geometry->setRenderQueueGroup(OgreMaxUtilities::ParseRenderQueue(queue));
    // The default of 0 sets no limit, so the geometry is drawn at any distance.
    geometry->setRenderingDistance(OgreMaxUtilities::ReadRealAttr(g, "renderingDistance", 0));
    if (const TiXmlElement* o = g->FirstChildElement("origin"))
        geometry->setOrigin(OgreMaxUtilities::ReadVector3(o));
    // The default region is so large that a usual scene fits into few regions. Each axis falls
    // back by itself: an element with only x = 500 gives 500 by 1000000 by 1000000.
    Ogre::Vector3 dimensions(1000000, 1000000, 1000000);
    if (const TiXmlElement* d = g->FirstChildElement("dimensions"))
        dimensions = Ogre::Vector3(OgreMaxUtilities::ReadRealAttr(d, "x", 1000000), OgreMaxUtilities::ReadRealAttr(d, "y", 1000000),
                                   OgreMaxUtilities::ReadRealAttr(d, "z", 1000000));
    // The origin and region size decide how the geometry is split up, so both have to be set
    // before build.
    geometry->setRegionDimensions(dimensions);
    if (const TiXmlElement* entities = g->FirstChildElement("entities"))
        for (const TiXmlElement* en = entities->FirstChildElement("entity"); en;
             en = en->NextSiblingElement("entity"))
        {
            std::string meshFile = CheckResourceName(OgreMaxUtilities::ReadStringAttr(en, "meshFile"), "meshFile");
            // An entry without a mesh adds nothing, and the others are still read.
            if (meshFile.empty())
                continue;
            // Declared inside the loop so that one entity's transform and subentities do not carry
            // over to the next.
            Ogre::Vector3 position = Ogre::Vector3::ZERO, scale = Ogre::Vector3::UNIT_SCALE;
            Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
            Subentities subentities;
            for (const TiXmlElement* c = en->FirstChildElement(); c; c = c->NextSiblingElement())
            {
                if (IsNamed(c, "position"))
                    position = OgreMaxUtilities::ReadVector3(c);
                else if (IsNamed(c, "rotation"))
                    rotation = OgreMaxUtilities::ReadRotation(c);
                else if (IsNamed(c, "scale"))
                    scale = OgreMaxUtilities::ReadVector3(c);
                else if (IsNamed(c, "subentities"))
                    OgreMaxUtilities::LoadSubentities(c, subentities);
            }
            // CreateEntity is not told the resource group. Loading the mesh from the right group
            // first means that it is found by name there.
            Ogre::MeshManager::getSingleton().load(meshFile, group);
            // The entity serves only as a pattern for the geometry and uses the same name each
            // time round. It has to be destroyed before the next one is made, or Ogre would refuse
            // the name.
            Ogre::Entity* temp = OgreMaxUtilities::CreateEntity(sm, tempEntityName, subentities, meshFile);
            // Static geometry takes what it needs from the entity and does not attach it, which is
            // why the entity can go at once.
            geometry->addEntity(temp, position, rotation, scale);
            sm->destroyEntity(temp);
        }
    // Nothing is batched until this call, so it has to come after the last addEntity.
    geometry->build();
    return geometry;
}
} // namespace

// Results are added to the list and earlier ones are kept. The scene manager owns them, and the
// list only refers to them.
void OgreMaxScene::LoadStaticGeometries(const TiXmlElement* e)
{
    for (const TiXmlElement* g = e->FirstChildElement("staticGeometry"); g;
         g = g->NextSiblingElement("staticGeometry"))
        staticGeometries.push_back(BuildGeometry(g, sceneManager, resourceGroupName, "__staticGeometryEntity"));
}

void OgreMaxScene::LoadInstancedGeometries(const TiXmlElement* e)
{
    for (const TiXmlElement* g = e->FirstChildElement("instancedGeometry"); g;
         g = g->NextSiblingElement("instancedGeometry"))
    {
        // Extra batch copies are a feature of the old instanced geometry
        // that static geometry has no use for; the count is still checked.
        CheckedCount(OgreMaxUtilities::ReadUIntAttr(g, "batchCount", 0), kMaxInstanceBatches, "batchCount");
        // Goes into a list of its own, with its own name for the temporary entity, although the
        // result is the same kind of geometry.
        instancedGeometries.push_back(BuildGeometry(g, sceneManager, resourceGroupName, "__instancedGeometryEntity"));
    }
}
} // namespace OgreMax
