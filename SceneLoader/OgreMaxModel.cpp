/*
 * Reads a model file into a tree of parameter records and builds scene nodes and objects from that
 * tree. Reading runs from ReadModelFile through LoadNode, which calls itself for child nodes and
 * passes object elements to LoadObject. Building runs from CreateInstance through CreateNode,
 * which handles a nested model first, then the node's objects, its animations and its children.
 * Building leaves the records unchanged, so one model can be instanced many times; a prefix keeps
 * the names of the instances apart. An optional callback is told about nodes, meshes, objects,
 * animations and user data as they get ready.
 */
#include "SceneLoader/OgreMaxModel.h"

#include "SceneLoader/OgreMaxScene.h"
#include "SceneLoader/SceneLimits.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <OgreAnimation.h>
#include <OgreAnimationTrack.h>
#include <OgreBillboard.h>
#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreKeyFrame.h>
#include <OgreLight.h>
#include <OgreMeshManager.h>
#include <OgreParticleSystem.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeletonInstance.h>
#include <OgreSubEntity.h>
#include <OgreTagPoint.h>

#include <tinyxml.h>

namespace OgreMax
{
using namespace Types;
using OgreMaxUtilities::IsNamed;

namespace
{
Ogre::Vector3 ReadScale(const TiXmlElement* e)
{
    // A "scale" element replaces all three components, 0 where absent.
    return OgreMaxUtilities::ReadVector3(e);
}

// Attributes every object element shares.
void ReadObjectAttributes(const TiXmlElement* e, ObjectParameters& p, bool readReceiveShadows)
{
    p.name = OgreMaxUtilities::ReadStringAttr(e, "name");
    // Zero stands for "not given" in both masks: ApplyObjectFlags skips a zero, and the engine's
    // default mask stays.
    p.queryFlags = OgreMaxUtilities::ReadUIntAttr(e, "queryFlags", 0);
    p.visibilityFlags = OgreMaxUtilities::ReadUIntAttr(e, "visibilityFlags", 0);
    // The result of the optional read is cast straight to ObjectVisibility, so the numbers used by
    // both must stay in step.
    p.visibility = ObjectVisibility(OgreMaxUtilities::ReadOptionalBoolAttr(e, "visible"));
    // Made for every object, with or without user data, because ReadObjectChild writes through
    // this pointer without testing it. ReadObjectAttributes therefore has to run before the
    // children are read.
    p.extraData = ObjectExtraDataPtr(new ObjectExtraData);
    p.extraData->id = OgreMaxUtilities::ReadStringAttr(e, "id");
    // Lights and cameras pass false for readReceiveShadows and keep the default of the record.
    if (readReceiveShadows)
        p.extraData->receiveShadows = OgreMaxUtilities::ReadBoolAttr(e, "receiveShadows", false);
}

// Used for entities, particle systems, billboard sets and planes. Lights and cameras do not go
// through here and keep the record's defaults.
void ReadRenderAttributes(const TiXmlElement* e, ObjectParameters& p)
{
    p.renderQueue = OgreMaxUtilities::ParseRenderQueue(OgreMaxUtilities::ReadStringAttr(e, "renderQueue"));
    p.renderingDistance = OgreMaxUtilities::ReadRealAttr(e, "renderingDistance", 0);
}

// Children every object element shares; true when `c` was one of them.
bool ReadObjectChild(const TiXmlElement* c, ObjectParameters& p)
{
    // The result lets a reader try the shared children first and go on to its own element names
    // only after a false. A name handled here can thus never reach the type's own branches.
    if (IsNamed(c, "userDataReference"))
        p.extraData->userDataReference = OgreMaxUtilities::LoadUserDataReference(c);
    else if (IsNamed(c, "userData"))
        p.extraData->userData = OgreMaxUtilities::ReadElementText(c);
    else if (IsNamed(c, "noteTracks"))
    {
        // A fresh list each time, so a second "noteTracks" element replaces the first instead of
        // adding to it.
        p.extraData->noteTracks = std::make_shared<NoteTracks>();
        OgreMaxUtilities::LoadNoteTracks(c, *p.extraData->noteTracks);
    }
    else if (IsNamed(c, "customParameters"))
        OgreMaxUtilities::LoadCustomParameters(c, p.customParameters);
    else
        return false;
    return true;
}

// Gives typed access to a record held through its base pointer. The cast is unchecked: T must be
// the type that was just allocated for this pointer, as it is in the Load methods below.
template <typename T>
T& As(ObjectParametersPtr& p)
{
    return static_cast<T&>(*p);
}
} // namespace

// ---------------------------------------------------------------- reading

void ReadModelFile(const std::string& fileName, const std::string& resourceGroup, OgreMaxModel& model)
{
    TiXmlDocument document;
    OgreMaxUtilities::LoadXmlDocument(CheckResourceName(fileName, "modelFile"), document, resourceGroup);
    const TiXmlElement* root = document.RootElement();
    if (!root)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "The model file " + fileName + " holds no element",
                    "OgreMax::ReadModelFile");
    // The root element is read as a node whatever its name is, so its attributes and children
    // describe the root node of the model.
    model.LoadNode(root, model.rootNode);
}

// Fills one node record and, through recursion, everything below it. Position, rotation and scale
// overwrite on repetition, so the last element counts, while objects are collected in document
// order.
void OgreMaxModel::LoadNode(const TiXmlElement* element, NodeParameters& node)
{
    node.name = OgreMaxUtilities::ReadStringAttr(element, "name");
    node.modelFile = OgreMaxUtilities::ReadStringAttr(element, "modelFile");
    // "modelName" is accepted as a second spelling, but only when "modelFile" is missing or empty.
    if (node.modelFile.empty())
        node.modelFile = OgreMaxUtilities::ReadStringAttr(element, "modelName");
    CheckResourceName(node.modelFile, "modelFile");
    node.visibility = OgreMaxUtilities::ReadVisibilityAttr(element);
    // The vector gets its final size before the loop. Each "node" element then fills the next
    // slot, and no reference handed to the recursion is invalidated by a growing vector.
    node.children.resize(OgreMaxUtilities::CountChildElementsNamed(element, "node"));
    // Collected in a local first, so a node without user data gets no extraData at all. CreateNode
    // tests for that null.
    ObjectExtraData extra;
    extra.id = OgreMaxUtilities::ReadStringAttr(element, "id");

    size_t childIndex = 0;
    for (const TiXmlElement* c = element->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        // Elements with a known name are handled first and the rest are offered to LoadObject. It
        // answers null for a name it does not know, and such an element is skipped without an
        // error.
        if (IsNamed(c, "userDataReference"))
            extra.userDataReference = OgreMaxUtilities::LoadUserDataReference(c);
        else if (IsNamed(c, "userData"))
            extra.userData = OgreMaxUtilities::ReadElementText(c);
        else if (IsNamed(c, "position"))
            node.position = OgreMaxUtilities::ReadVector3(c);
        else if (IsNamed(c, "rotation"))
            node.orientation = OgreMaxUtilities::ReadRotation(c);
        else if (IsNamed(c, "scale"))
            node.scale = ReadScale(c);
        else if (IsNamed(c, "node"))
            LoadNode(c, node.children[childIndex++]);
        else if (IsNamed(c, "animations"))
            LoadNodeAnimations(c, node.animations);
        else if (ObjectParametersPtr object = LoadObject(c))
            node.objects.push_back(std::move(object));
    }
    if (extra.HasUserData())
        node.extraData = ObjectExtraDataPtr(new ObjectExtraData(extra));
}

// Picks the reader by element name. LoadNode and LoadBoneAttachment both use it, so whatever can
// sit on a node can also hang on a bone. A new object type needs a branch here and a case in both
// switches of CreateMovableObject.
ObjectParametersPtr OgreMaxModel::LoadObject(const TiXmlElement* c)
{
    if (IsNamed(c, "entity"))
        return LoadEntity(c);
    if (IsNamed(c, "light"))
        return LoadLight(c);
    if (IsNamed(c, "camera"))
        return LoadCamera(c);
    if (IsNamed(c, "particleSystem"))
        return LoadParticleSystem(c);
    if (IsNamed(c, "billboardSet"))
        return LoadBillboardSet(c);
    if (IsNamed(c, "plane"))
        return LoadPlane(c);
    return nullptr;
}

ObjectParametersPtr OgreMaxModel::LoadEntity(const TiXmlElement* e)
{
    ObjectParametersPtr result(new EntityParameters);
    auto& p = As<EntityParameters>(result);
    ReadObjectAttributes(e, p, true);
    p.meshFile = CheckResourceName(OgreMaxUtilities::ReadStringAttr(e, "meshFile"), "meshFile");
    p.materialFile = OgreMaxUtilities::ReadStringAttr(e, "materialFile");
    // Entities and planes cast shadows unless told otherwise; for lights the default is the
    // opposite.
    p.castShadows = OgreMaxUtilities::ReadBoolAttr(e, "castShadows", true);
    ReadRenderAttributes(e, p);
    // Only remembered during the loop and read after it. With several such elements the last one
    // counts. The attached objects come from LoadObject again, so an entity on a bone can carry
    // attachments of its own.
    const TiXmlElement* boneAttachments = nullptr;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        // An element taken by the shared reader is done; only the others are compared with the
        // entity's own names.
        if (ReadObjectChild(c, p))
            continue;
        if (IsNamed(c, "vertexBuffer"))
            OgreMaxUtilities::LoadBufferUsage(c, p.vertexBufferUsage, p.vertexBufferShadowed);
        else if (IsNamed(c, "indexBuffer"))
            OgreMaxUtilities::LoadBufferUsage(c, p.indexBufferUsage, p.indexBufferShadowed);
        else if (IsNamed(c, "subentities"))
            OgreMaxUtilities::LoadSubentities(c, p.subentities);
        else if (IsNamed(c, "boneAttachments"))
            boneAttachments = c;
    }
    if (boneAttachments)
        LoadBoneAttachments(boneAttachments, p.boneAttachments);
    return result;
}

ObjectParametersPtr OgreMaxModel::LoadLight(const TiXmlElement* e)
{
    ObjectParametersPtr result(new LightParameters);
    auto& p = As<LightParameters>(result);
    ReadObjectAttributes(e, p, false);
    // The type has to be known before the children are read, because "lightRange" depends on it.
    p.lightType = OgreMaxUtilities::ParseLightType(OgreMaxUtilities::ReadStringAttrOrDefault(e, "type", "point"));
    p.castShadows = OgreMaxUtilities::ReadBoolAttr(e, "castShadows", false);
    p.powerScale = OgreMaxUtilities::ReadRealAttr(e, "power", 1);
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (ReadObjectChild(c, p))
            continue;
        if (IsNamed(c, "colourDiffuse"))
            p.diffuseColour = OgreMaxUtilities::ReadColour(c);
        else if (IsNamed(c, "colourSpecular"))
            p.specularColour = OgreMaxUtilities::ReadColour(c);
        else if (IsNamed(c, "lightRange"))
        {
            // For point and directional lights the element is ignored, and the spotlight fields
            // keep the record's defaults. CreateLight passes these on for every type.
            if (p.lightType == Ogre::Light::LT_SPOTLIGHT)
                LoadLightRange(c, p);
        }
        else if (IsNamed(c, "lightAttenuation"))
            LoadLightAttenuation(c, p);
        else if (IsNamed(c, "position"))
            p.position = OgreMaxUtilities::ReadVector3(c);
        else if (IsNamed(c, "normal"))
            p.direction = OgreMaxUtilities::ReadVector3(c);
    }
    return result;
}

ObjectParametersPtr OgreMaxModel::LoadCamera(const TiXmlElement* e)
{
    ObjectParametersPtr result(new CameraParameters);
    auto& p = As<CameraParameters>(result);
    ReadObjectAttributes(e, p, false);
    // The angle is the vertical one and in radians; without the attribute it is half pi, which is
    // 90 degrees.
    p.fovy = Ogre::Radian(OgreMaxUtilities::ReadRealAttr(e, "fov", Ogre::Math::HALF_PI));
    p.aspectRatio = OgreMaxUtilities::ReadRealAttr(e, "aspectRatio", 1.33f);
    p.projectionType = OgreMaxUtilities::ParseProjectionType(OgreMaxUtilities::ReadStringAttrOrDefault(e, "type", "perspective"));
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (ReadObjectChild(c, p))
            continue;
        if (IsNamed(c, "clipping"))
            OgreMaxUtilities::LoadClipping(c, p.nearClip, p.farClip);
        else if (IsNamed(c, "position"))
            p.position = OgreMaxUtilities::ReadVector3(c);
        else if (IsNamed(c, "rotation"))
            p.orientation = OgreMaxUtilities::ReadRotation(c);
        else if (IsNamed(c, "normal"))
            p.direction = OgreMaxUtilities::ReadVector3(c);
    }
    return result;
}

ObjectParametersPtr OgreMaxModel::LoadParticleSystem(const TiXmlElement* e)
{
    ObjectParametersPtr result(new ParticleSystemParameters);
    auto& p = As<ParticleSystemParameters>(result);
    ReadObjectAttributes(e, p, true);
    p.file = CheckResourceName(OgreMaxUtilities::ReadStringAttr(e, "file"), "file");
    ReadRenderAttributes(e, p);
    // This type has no child elements of its own, so the result of the shared reader is not needed
    // and unknown elements are passed over.
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        ReadObjectChild(c, p);
    return result;
}

ObjectParametersPtr OgreMaxModel::LoadBillboardSet(const TiXmlElement* e)
{
    ObjectParametersPtr result(new BillboardSetParameters);
    auto& p = As<BillboardSetParameters>(result);
    ReadObjectAttributes(e, p, true);
    p.material = OgreMaxUtilities::ReadStringAttr(e, "material");
    p.width = OgreMaxUtilities::ReadRealAttr(e, "width", 10);
    p.height = OgreMaxUtilities::ReadRealAttr(e, "height", 10);
    p.billboardType = OgreMaxUtilities::ParseBillboardType(OgreMaxUtilities::ReadStringAttrOrDefault(e, "type", "point"));
    p.billboardOrigin = OgreMaxUtilities::ParseBillboardOrigin(OgreMaxUtilities::ReadStringAttrOrDefault(e, "origin", "center"));
    p.billboardRotationType =
        OgreMaxUtilities::ParseBillboardRotationType(OgreMaxUtilities::ReadStringAttrOrDefault(e, "rotationType", "vertex"));
    // 0 means that the file names no pool size; CreateBillboardSet then leaves the size it created
    // the set with.
    p.poolSize = CheckedCount(OgreMaxUtilities::ReadUIntAttr(e, "poolSize", 0), kMaxBillboardPool, "poolSize");
    p.autoExtendPool = OgreMaxUtilities::ReadBoolAttr(e, "autoExtendPool", true);
    p.cullIndividual = OgreMaxUtilities::ReadBoolAttr(e, "cullIndividual", false);
    p.sort = OgreMaxUtilities::ReadBoolAttr(e, "sort", false);
    p.accurateFacing = OgreMaxUtilities::ReadBoolAttr(e, "accurateFacing", false);
    ReadRenderAttributes(e, p);
    // The number of elements goes through CheckedCount before memory is reserved for it. The loop
    // below writes one slot per "billboard" element, so the vector must hold as many entries as
    // there are such elements.
    p.billboards.resize(
        CheckedCount(OgreMaxUtilities::CountChildElementsNamed(e, "billboard"), kMaxBillboardPool, "billboard count"));
    size_t index = 0;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (ReadObjectChild(c, p))
            continue;
        if (IsNamed(c, "billboard"))
            LoadBillboard(c, p.billboards[index++]);
        else if (IsNamed(c, "commonDirection"))
            p.commonDirection = OgreMaxUtilities::ReadVector3(c);
        else if (IsNamed(c, "commonUpVector"))
            p.commonUpVector = OgreMaxUtilities::ReadVector3(c);
    }
    return result;
}

ObjectParametersPtr OgreMaxModel::LoadPlane(const TiXmlElement* e)
{
    ObjectParametersPtr result(new PlaneParameters);
    auto& p = As<PlaneParameters>(result);
    ReadObjectAttributes(e, p, true);
    // The plane needs a name twice, for its mesh and for its entity. Both come from the same
    // attribute, and CreatePlane puts the prefix in front of both.
    p.planeName = p.name;
    p.distance = OgreMaxUtilities::ReadRealAttr(e, "distance", 0);
    p.width = OgreMaxUtilities::ReadRealAttr(e, "width", 10);
    p.height = OgreMaxUtilities::ReadRealAttr(e, "height", 10);
    // The segment counts decide how many vertices the engine generates, roughly (x + 1) * (y + 1):
    // 10 by 20 segments make 11 * 21 = 231. This is why they are checked against a limit.
    p.xSegments = CheckedCount(OgreMaxUtilities::ReadIntAttr(e, "xSegments", 1), kMaxPlaneSegments, "xSegments");
    p.ySegments = CheckedCount(OgreMaxUtilities::ReadIntAttr(e, "ySegments", 1), kMaxPlaneSegments, "ySegments");
    p.numTexCoordSets = CheckedCount(OgreMaxUtilities::ReadIntAttr(e, "numTexCoordSets", 1), 8, "numTexCoordSets");
    p.uTile = OgreMaxUtilities::ReadRealAttr(e, "uTile", 1);
    p.vTile = OgreMaxUtilities::ReadRealAttr(e, "vTile", 1);
    p.material = OgreMaxUtilities::ReadStringAttr(e, "material");
    p.normals = OgreMaxUtilities::ReadBoolAttr(e, "normals", true);
    p.createMovablePlane = OgreMaxUtilities::ReadBoolAttr(e, "movablePlane", true);
    p.castShadows = OgreMaxUtilities::ReadBoolAttr(e, "castShadows", true);
    ReadRenderAttributes(e, p);
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (ReadObjectChild(c, p))
            continue;
        if (IsNamed(c, "normal"))
            p.normal = OgreMaxUtilities::ReadVector3(c);
        else if (IsNamed(c, "upVector"))
            p.upVector = OgreMaxUtilities::ReadVector3(c);
        else if (IsNamed(c, "vertexBuffer"))
            OgreMaxUtilities::LoadBufferUsage(c, p.vertexBufferUsage, p.vertexBufferShadowed);
        else if (IsNamed(c, "indexBuffer"))
            OgreMaxUtilities::LoadBufferUsage(c, p.indexBufferUsage, p.indexBufferShadowed);
    }
    return result;
}

// Zero width or height means "use the size of the set", and an all-zero texture rectangle means
// "use the whole texture". CreateBillboardSet tests for these values, so the defaults here and the
// tests there belong together.
void OgreMaxModel::LoadBillboard(const TiXmlElement* e, Billboard& b)
{
    b.width = OgreMaxUtilities::ReadRealAttr(e, "width", 0);
    b.height = OgreMaxUtilities::ReadRealAttr(e, "height", 0);
    b.rotationAngle = Ogre::Radian(OgreMaxUtilities::ReadRealAttr(e, "rotation", 0));
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (IsNamed(c, "position"))
            b.position = OgreMaxUtilities::ReadVector3(c);
        else if (IsNamed(c, "rotation"))
        {
            // A child element "rotation" overrides the attribute of the same name. Only its angle
            // is kept, since a billboard turns in its own plane; the axis is dropped.
            Ogre::Vector3 axis;
            OgreMaxUtilities::ReadRotation(c).ToAngleAxis(b.rotationAngle, axis);
        }
        else if (IsNamed(c, "colourDiffuse"))
            b.colour = OgreMaxUtilities::ReadColour(c);
        else if (IsNamed(c, "texCoordRectangle"))
            b.texCoordRectangle = Ogre::FloatRect(OgreMaxUtilities::ReadRealAttr(c, "left", 0), OgreMaxUtilities::ReadRealAttr(c, "top", 0),
                                                  OgreMaxUtilities::ReadRealAttr(c, "right", 0), OgreMaxUtilities::ReadRealAttr(c, "bottom", 0));
    }
}

void OgreMaxModel::LoadLightRange(const TiXmlElement* e, LightParameters& light)
{
    // Read as text first to tell a missing attribute from one that is 0: inner="0" sets the angle
    // to 0, while no attribute leaves the record's default.
    if (!OgreMaxUtilities::ReadStringAttr(e, "inner").empty())
        light.spotlightInnerAngle = Ogre::Radian(OgreMaxUtilities::ReadRealAttr(e, "inner", 0));
    if (!OgreMaxUtilities::ReadStringAttr(e, "outer").empty())
        light.spotlightOuterAngle = Ogre::Radian(OgreMaxUtilities::ReadRealAttr(e, "outer", 0));
    if (!OgreMaxUtilities::ReadStringAttr(e, "falloff").empty())
        light.spotlightFalloff = OgreMaxUtilities::ReadRealAttr(e, "falloff", 1);
}

void OgreMaxModel::LoadLightAttenuation(const TiXmlElement* e, LightParameters& light)
{
    // The present value is passed as the fallback, so each attribute changes only its own field.
    // An element with just range="50" leaves the three factors as they were.
    light.attenuationRange = OgreMaxUtilities::ReadRealAttr(e, "range", light.attenuationRange);
    light.attenuationConstant = OgreMaxUtilities::ReadRealAttr(e, "constant", light.attenuationConstant);
    light.attenuationLinear = OgreMaxUtilities::ReadRealAttr(e, "linear", light.attenuationLinear);
    light.attenuationQuadric = OgreMaxUtilities::ReadRealAttr(e, "quadric", light.attenuationQuadric);
}

void OgreMaxModel::LoadBoneAttachments(const TiXmlElement* e, std::vector<BoneAttachment>& attachments)
{
    // clear comes before resize because resize alone would keep entries from an earlier element,
    // and values missing in the new one would then show the old ones.
    attachments.clear();
    attachments.resize(OgreMaxUtilities::CountChildElementsNamed(e, "boneAttachment"));
    size_t index = 0;
    for (const TiXmlElement* c = e->FirstChildElement("boneAttachment"); c;
         c = c->NextSiblingElement("boneAttachment"))
        LoadBoneAttachment(c, attachments[index++]);
}

// Reads one attachment: a bone, an offset from it and at most one object. With several object
// elements the last one stays. An attachment without an object is valid too; CreateEntity makes a
// bare tag point for it.
void OgreMaxModel::LoadBoneAttachment(const TiXmlElement* e, BoneAttachment& a)
{
    a.name = OgreMaxUtilities::ReadStringAttr(e, "name");
    a.boneName = OgreMaxUtilities::ReadStringAttr(e, "bone");
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (IsNamed(c, "position"))
            a.position = OgreMaxUtilities::ReadVector3(c);
        else if (IsNamed(c, "rotation"))
            a.orientation = OgreMaxUtilities::ReadRotation(c);
        else if (IsNamed(c, "scale"))
            a.scale = ReadScale(c);
        else if (ObjectParametersPtr object = LoadObject(c))
            a.object = std::move(object);
    }
}

// Like the bone attachments, a repeated "animations" element starts the list anew, so only the
// last one takes effect.
void OgreMaxModel::LoadNodeAnimations(const TiXmlElement* e, std::vector<NodeAnimation>& animations)
{
    animations.clear();
    animations.resize(OgreMaxUtilities::CountChildElementsNamed(e, "animation"));
    size_t index = 0;
    for (const TiXmlElement* c = e->FirstChildElement("animation"); c; c = c->NextSiblingElement("animation"))
        LoadNodeAnimation(c, animations[index++]);
}

void OgreMaxModel::LoadNodeAnimation(const TiXmlElement* e, NodeAnimation& a)
{
    a.name = OgreMaxUtilities::ReadStringAttr(e, "name");
    a.length = OgreMaxUtilities::ReadRealAttr(e, "length", 0);
    std::string mode = OgreMaxUtilities::ReadStringAttr(e, "interpolationMode");
    // An empty mode selects the default instead of going to the parser: spline for positions and,
    // below, linear for rotations.
    a.interpolationMode = mode.empty() ? Ogre::Animation::IM_SPLINE : OgreMaxUtilities::ParseAnimationInterpolationMode(mode);
    std::string rmode = OgreMaxUtilities::ReadStringAttr(e, "rotationInterpolationMode");
    a.rotationInterpolationMode =
        rmode.empty() ? Ogre::Animation::RIM_LINEAR : OgreMaxUtilities::ParseAnimationRotationInterpolationMode(rmode);
    // Without attributes an animation is enabled and loops, so it is ready to run as soon as its
    // state gets time added.
    a.enable = OgreMaxUtilities::ReadBoolAttr(e, "enable", true);
    a.looping = OgreMaxUtilities::ReadBoolAttr(e, "loop", true);
    a.keyframes.resize(OgreMaxUtilities::CountChildElementsNamed(e, "keyframe"));
    size_t index = 0;
    for (const TiXmlElement* c = e->FirstChildElement("keyframe"); c; c = c->NextSiblingElement("keyframe"))
        LoadNodeAnimationKeyFrame(c, a.keyframes[index++]);
}

// Parts that a key frame does not mention keep the defaults of the record. They are not carried
// over from the frame before.
void OgreMaxModel::LoadNodeAnimationKeyFrame(const TiXmlElement* e, NodeAnimationKeyFrame& k)
{
    k.time = OgreMaxUtilities::ReadRealAttr(e, "time", 0);
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (IsNamed(c, "translation"))
            k.translation = OgreMaxUtilities::ReadVector3(c);
        else if (IsNamed(c, "rotation"))
            k.rotation = OgreMaxUtilities::ReadRotation(c);
        else if (IsNamed(c, "scale"))
            k.scale = ReadScale(c);
    }
}

// ---------------------------------------------------------------- instancing

void ApplyObjectFlags(Ogre::MovableObject* object, Ogre::uint32 queryFlags, Ogre::uint32 visibilityFlags,
                      ObjectVisibility visibility)
{
    if (queryFlags != 0)
        object->setQueryFlags(queryFlags);
    if (visibilityFlags != 0)
        object->setVisibilityFlags(visibilityFlags);
    // A third value, neither visible nor hidden, leaves the object as the engine created it.
    if (visibility == OBJECT_VISIBLE)
        object->setVisible(true);
    else if (visibility == OBJECT_HIDDEN)
        object->setVisible(false);
}

void ApplyEntityParameters(Ogre::Entity* entity, const EntityParameters& p, const std::string& group)
{
    entity->setCastShadows(p.castShadows);
    entity->setRenderQueueGroup(p.renderQueue);
    entity->setRenderingDistance(p.renderingDistance);
    OgreMaxUtilities::SetEntityCustomParameters(p.customParameters, entity);
    // Sets the material of all sub-entities at once. It has to come before the loop below, or it
    // would wipe out the individual materials.
    if (!p.materialFile.empty())
        entity->setMaterialName(p.materialFile, group);
    // The file may list more or fewer materials than the mesh has parts: with 5 names and 3
    // sub-entities the first 3 are used. An empty name skips its part and keeps the index aligned.
    size_t n = std::min<size_t>(entity->getNumSubEntities(), p.subentities.size());
    for (size_t i = 0; i < n; ++i)
        if (!p.subentities[i].empty())
            entity->getSubEntity(i)->setMaterialName(p.subentities[i], group);
}

// Loads a mesh with the given buffer settings and reports through loadedNow whether this call did
// the loading. That can only be found out beforehand, as the mesh is loaded in either case
// afterwards. A mesh that the manager knows but has not loaded yet counts as newly loaded.
Ogre::MeshPtr LoadMesh(const std::string& meshFile, const std::string& group, Ogre::HardwareBuffer::Usage vb,
                       Ogre::HardwareBuffer::Usage ib, bool vbShadowed, bool ibShadowed, bool& loadedNow)
{
    auto& mm = Ogre::MeshManager::getSingleton();
    Ogre::MeshPtr before = mm.getByName(meshFile, group);
    bool wasLoaded = before && before->isLoaded();
    Ogre::MeshPtr mesh = mm.load(meshFile, group, vb, ib, vbShadowed, ibShadowed);
    loadedNow = !wasLoaded;
    return mesh;
}

void OgreMaxModel::CreateInstance(Ogre::SceneNode* parentNode, OgreMaxModel* model, Ogre::SceneManager* sceneManager,
                                  const std::string& prefix, OgreMaxModelInstanceCallback* callback,
                                  unsigned int options, const std::string& resourceGroup,
                                  Ogre::SceneNode* existingNode, OgreMaxScene* scene)
{
    // A null model stands for this object's own tree, and a null parent for the root of the scene.
    // With another model given, this object only serves as the entry point.
    if (!model)
        model = this;
    if (!parentNode)
        parentNode = sceneManager->getRootSceneNode();
    // Bundles what stays the same for the whole tree, so the recursion passes a single reference.
    // Prefix, options and existing node change on the way down and travel separately.
    Instancing how{model, sceneManager, callback, resourceGroup, scene};
    CreateNode(model->rootNode, parentNode, prefix, options, existingNode, how);
}

// Builds one record and everything below it. Given an existingNode, the record's contents are
// added to that node and parent is not used; otherwise a new child of parent is made.
void OgreMaxModel::CreateNode(const NodeParameters& record, Ogre::SceneNode* parent, const std::string& prefix,
                              unsigned int options, Ogre::SceneNode* existingNode, const Instancing& how)
{
    Ogre::SceneNode* node = existingNode;
    if (!node)
    {
        // Node names must be unique in the scene manager, which refuses duplicates. Prefix and
        // name are joined without a separator: "Car1_" and "Wheel" give "Car1_Wheel".
        node = parent->createChildSceneNode(prefix + record.name);
        // Called before the transform is set and before anything is attached. OnNodeEnd at the
        // bottom is its counterpart; both are left out for an existing node.
        if (how.callback)
            how.callback->OnNodeBegin(how.model, node);
    }
    // Concerns the top record alone, as the flag is removed for the children. It lets a caller
    // keep the transform an existing node already has.
    if (!(options & SkipRootTransform))
    {
        node->setPosition(record.position);
        node->setOrientation(record.orientation);
        node->setScale(record.scale);
    }

    // A reference to another model can only be followed with a scene, which finds or loads that
    // model. Without a scene, or when it returns null, the node is built from its own record
    // alone.
    if (!record.modelFile.empty() && how.scene)
    {
        if (OgreMaxModel* nested = how.scene->FindOrLoadModel(record.modelFile))
        {
            // The copy changes the model for the nested part only, so callbacks there name the
            // nested model while the rest of this tree goes on with its own.
            Instancing inner = how;
            inner.model = nested;
            // The nested root is merged into this node rather than put below it, and its transform
            // is skipped so that the one set above stays. The node's full name becomes the new
            // prefix: inside "Car1_Wheel" a child "Rim" is called "Car1_WheelRim".
            CreateNode(nested->rootNode, node, node->getName(), options | SkipRootTransform, node, inner);
        }
    }

    ObjectPlacement placement(node);
    for (const auto& object : record.objects)
        CreateMovableObject(*object, placement, prefix, how);

    if (!record.animations.empty())
    {
        for (const auto& a : record.animations)
        {
            std::string name = prefix + a.name;
            if (how.sceneManager->hasAnimation(name))
                continue;
            // Animation names are shared by the whole scene manager, which throws on a duplicate;
            // hence the prefix and the test above.
            Ogre::Animation* animation = how.sceneManager->createAnimation(name, a.length);
            animation->setInterpolationMode(a.interpolationMode);
            animation->setRotationInterpolationMode(a.rotationInterpolationMode);
            // The animation was created a moment ago and has no tracks yet, so the handle is 0 + 1
            // = 1.
            Ogre::NodeAnimationTrack* track =
                animation->createNodeTrack(animation->getNumNodeTracks() + 1, node);
            for (const auto& k : a.keyframes)
            {
                Ogre::TransformKeyFrame* key = track->createNodeKeyFrame(k.time);
                key->setTranslate(k.translation);
                key->setRotation(k.rotation);
                key->setScale(k.scale);
            }
            // Comes after the key frames, so the callback sees a complete track. It also receives
            // enable and looping, which would otherwise be lost when no animation state is made
            // below.
            if (how.callback)
                how.callback->OnNodeAnimationTrackReady(how.model, node, track, a.enable, a.looping);
            if (!(options & SkipAnimationStates))
            {
                Ogre::AnimationState* state = how.sceneManager->createAnimationState(name);
                state->setEnabled(a.enable);
                state->setLoop(a.looping);
                if (how.callback)
                    how.callback->OnNodeAnimationStateReady(how.model, node, state);
            }
        }
        // Ogre applies a node track on top of the node's initial state. An animated node therefore
        // gets its initial state from this call and not from its present transform.
        OgreMaxUtilities::SetIdentityInitialState(node);
    }

    // Each child takes its own transform again, and null makes it a new node below this one. The
    // prefix stays the same at every level of the model.
    for (const auto& child : record.children)
        CreateNode(child, node, prefix, options & ~SkipRootTransform, nullptr, how);

    // The present transform becomes the state that a reset returns to. Animated nodes are left
    // out, because this would overwrite the initial state given to them above.
    if (record.animations.empty())
        node->setInitialState();
    OgreMaxUtilities::SetNodeVisibility(record.visibility, node);

    if (record.extraData && record.extraData->HasUserData())
    {
        // A copy, because the node pointer belongs to this one instance. Written into the record,
        // it would be replaced by the next instance of the same model.
        ObjectExtraDataPtr copy(new ObjectExtraData(*record.extraData));
        copy->node = node;
        ReportExtraData(how.callback, copy);
    }
    if (!existingNode && how.callback)
        how.callback->OnNodeEnd(how.model, node);
}

// Creates the object of one record, hangs it on its node or bone and then tells the callback. The
// objectType field decides which cast is used, so it has to match the real type of the record.
void OgreMaxModel::CreateMovableObject(const ObjectParameters& record, const ObjectPlacement& placement,
                                       const std::string& prefix, const Instancing& how)
{
    // Again a copy per instance. A record without extra data gets an empty one, so the object
    // pointer below always has a place to go.
    ObjectExtraDataPtr extra(record.extraData ? new ObjectExtraData(*record.extraData) : new ObjectExtraData);
    std::string name = prefix + record.name;
    Ogre::MovableObject* object = nullptr;
    Ogre::Entity* planeEntity = nullptr;
    Ogre::Plane plane;
    switch (record.objectType)
    {
    case OBJECT_ENTITY:
        object = CreateEntity(static_cast<const EntityParameters&>(record), name, prefix, how);
        break;
    case OBJECT_LIGHT: object = CreateLight(static_cast<const LightParameters&>(record), name, how); break;
    case OBJECT_CAMERA: object = CreateCamera(static_cast<const CameraParameters&>(record), name, how); break;
    case OBJECT_PARTICLE_SYSTEM:
        object = CreateParticleSystem(static_cast<const ParticleSystemParameters&>(record), name, how);
        break;
    case OBJECT_BILLBOARD_SET:
        object = CreateBillboardSet(static_cast<const BillboardSetParameters&>(record), name, how);
        break;
    case OBJECT_PLANE:
        // The plane is filled through the reference and the entity is kept under its own type, as
        // OnPlaneReady takes both.
        object = planeEntity = CreatePlane(static_cast<const PlaneParameters&>(record), name, prefix, how, plane);
        break;
    // An unknown type ends here, before anything is placed or reported, so object is set by one of
    // the cases when the code goes on.
    default: return;
    }
    // Placed before the callbacks, so they find the object already attached. Objects on an
    // entity's bones are made inside CreateEntity and are therefore reported before the entity
    // itself.
    Place(object, placement);
    extra->object = object;
    ReportExtraData(how.callback, extra);
    if (!how.callback)
        return;
    // The casts back to the concrete types hold because this switch uses the same objectType as
    // the one that created the object.
    switch (record.objectType)
    {
    case OBJECT_ENTITY: how.callback->OnEntityReady(how.model, static_cast<Ogre::Entity*>(object)); break;
    case OBJECT_LIGHT: how.callback->OnLightReady(how.model, static_cast<Ogre::Light*>(object)); break;
    case OBJECT_CAMERA: how.callback->OnCameraReady(how.model, static_cast<Ogre::Camera*>(object)); break;
    case OBJECT_PARTICLE_SYSTEM:
        how.callback->OnParticleSystemReady(how.model, static_cast<Ogre::ParticleSystem*>(object));
        break;
    case OBJECT_BILLBOARD_SET:
        how.callback->OnBillboardSetReady(how.model, static_cast<Ogre::BillboardSet*>(object));
        break;
    case OBJECT_PLANE: how.callback->OnPlaneReady(how.model, plane, planeEntity); break;
    default: break;
    }
}

Ogre::MovableObject* OgreMaxModel::CreateEntity(const EntityParameters& p, const std::string& name,
                                                const std::string& prefix, const Instancing& how)
{
    // A resource group in the record takes precedence over the group of the instance. It is used
    // for the mesh and for the materials alike.
    const std::string& group = p.resourceGroupName.empty() ? how.resourceGroup : p.resourceGroupName;
    bool loadedNow = false;
    // Loaded explicitly, since createEntity has no parameters for buffer usage. It finds the mesh
    // already loaded and takes it as it is.
    Ogre::MeshPtr mesh = LoadMesh(p.meshFile, group, p.vertexBufferUsage, p.indexBufferUsage,
                                  p.vertexBufferShadowed, p.indexBufferShadowed, loadedNow);
    // Reported only by the call that really loaded the mesh: ten entities sharing one mesh that
    // stays loaded cause a single report.
    if (loadedNow && how.callback)
        how.callback->OnMeshReady(how.model, mesh);
    Ogre::Entity* entity = how.sceneManager->createEntity(name, p.meshFile, group);
    ApplyObjectFlags(entity, p.queryFlags, p.visibilityFlags, p.visibility);
    ApplyEntityParameters(entity, p, group);
    if (!p.boneAttachments.empty())
    {
        // One placement serves all attachments. Its bone name and all three offsets are assigned
        // anew on every pass, so nothing carries over from the attachment before.
        ObjectPlacement bone(entity);
        for (const auto& a : p.boneAttachments)
        {
            bone.boneName = a.boneName;
            bone.position = a.position;
            bone.scale = a.scale;
            bone.orientation = a.orientation;
            // An attached object takes the same way as one on a node, callbacks included, and
            // Place then hangs it on the bone.
            if (a.object)
                CreateMovableObject(*a.object, bone, prefix, how);
            else if (!a.boneName.empty())
            {
                // With no object there is nothing for Place to attach, so the tag point is created
                // directly on the bone with the same offset.
                Ogre::TagPoint* tag = entity->getSkeleton()->createTagPointOnBone(
                    entity->getSkeleton()->getBone(a.boneName), a.orientation, a.position);
                tag->setScale(a.scale);
            }
        }
    }
    return entity;
}

Ogre::MovableObject* OgreMaxModel::CreateLight(const LightParameters& p, const std::string& name,
                                               const Instancing& how)
{
    Ogre::Light* light = how.sceneManager->createLight(name);
    ApplyObjectFlags(light, p.queryFlags, p.visibilityFlags, p.visibility);
    light->setType(p.lightType);
    light->setCastShadows(p.castShadows);
    light->setPowerScale(p.powerScale);
    light->setDiffuseColour(p.diffuseColour);
    light->setSpecularColour(p.specularColour);
    light->setSpotlightInnerAngle(p.spotlightInnerAngle);
    light->setSpotlightOuterAngle(p.spotlightOuterAngle);
    light->setSpotlightFalloff(p.spotlightFalloff);
    // The first value is the distance the light reaches, the other three are the factors of the
    // falloff formula, in the order Ogre expects.
    light->setAttenuation(p.attenuationRange, p.attenuationConstant, p.attenuationLinear, p.attenuationQuadric);
    light->setPosition(p.position);
    light->setDirection(p.direction);
    return light;
}

Ogre::MovableObject* OgreMaxModel::CreateCamera(const CameraParameters& p, const std::string& name,
                                                const Instancing& how)
{
    Ogre::Camera* camera = how.sceneManager->createCamera(name);
    ApplyObjectFlags(camera, p.queryFlags, p.visibilityFlags, p.visibility);
    camera->setFOVy(p.fovy);
    camera->setAspectRatio(p.aspectRatio);
    camera->setProjectionType(p.projectionType);
    camera->setNearClipDistance(p.nearClip);
    camera->setFarClipDistance(p.farClip);
    camera->setPosition(p.position);
    camera->setOrientation(p.orientation);
    camera->setDirection(p.direction);
    return camera;
}

Ogre::MovableObject* OgreMaxModel::CreateParticleSystem(const ParticleSystemParameters& p, const std::string& name,
                                                        const Instancing& how)
{
    // p.file is passed as the name of a particle template, so a template of that name must have
    // been defined before the instance is made.
    Ogre::ParticleSystem* ps = how.sceneManager->createParticleSystem(name, p.file);
    ApplyObjectFlags(ps, p.queryFlags, p.visibilityFlags, p.visibility);
    ps->setRenderQueueGroup(p.renderQueue);
    ps->setRenderingDistance(p.renderingDistance);
    return ps;
}

Ogre::MovableObject* OgreMaxModel::CreateBillboardSet(const BillboardSetParameters& p, const std::string& name,
                                                      const Instancing& how)
{
    // The set starts with a pool of 20 billboards. A size from the file is applied further down,
    // and 0 keeps the 20.
    Ogre::BillboardSet* set = how.sceneManager->createBillboardSet(name, 20);
    ApplyObjectFlags(set, p.queryFlags, p.visibilityFlags, p.visibility);
    set->setRenderQueueGroup(p.renderQueue);
    set->setRenderingDistance(p.renderingDistance);
    OgreMaxUtilities::SetCustomParameters(p.customParameters, set);
    if (!p.material.empty())
        set->setMaterialName(p.material);
    set->setDefaultDimensions(p.width, p.height);
    set->setBillboardType(p.billboardType);
    set->setBillboardOrigin(p.billboardOrigin);
    set->setBillboardRotationType(p.billboardRotationType);
    set->setCommonDirection(p.commonDirection);
    set->setCommonUpVector(p.commonUpVector);
    if (p.poolSize != 0)
        set->setPoolSize(p.poolSize);
    // Pool size and growth are settled before the loop, since createBillboard takes its billboards
    // from the pool.
    set->setAutoextend(p.autoExtendPool);
    set->setCullIndividually(p.cullIndividual);
    set->setSortingEnabled(p.sort);
    set->setUseAccurateFacing(p.accurateFacing);
    for (const auto& b : p.billboards)
    {
        Ogre::Billboard* billboard = set->createBillboard(b.position, b.colour);
        // Rotation, size and texture rectangle are set only when the file gave them; otherwise the
        // billboard follows the settings of the set.
        if (b.rotationAngle != Ogre::Radian(0))
            billboard->setRotation(b.rotationAngle);
        // Both values are needed: a billboard with width 5 and height 0 keeps the default size of
        // the set.
        if (b.width != 0 && b.height != 0)
            billboard->setDimensions(b.width, b.height);
        const auto& r = b.texCoordRectangle;
        // A rectangle without area counts as not given. From 0, 0 to 0.5, 0.5 it selects a quarter
        // of the texture; with equal top and bottom it is ignored.
        if (r.right - r.left != 0 && r.bottom - r.top != 0)
            billboard->setTexcoordRect(r);
    }
    return set;
}

Ogre::Entity* OgreMaxModel::CreatePlane(const PlaneParameters& p, const std::string& name, const std::string& prefix,
                                        const Instancing& how, Ogre::Plane& plane)
{
    const std::string& group = p.resourceGroupName.empty() ? how.resourceGroup : p.resourceGroupName;
    // The constant is the distance from the origin along the normal: normal (0, 1, 0) with
    // distance 5 describes the plane y = 5.
    plane = Ogre::Plane(p.normal, p.distance);
    // The mesh goes into the global mesh manager, where a second one of that name in the group is
    // refused, so each instance needs its own prefix. The entity can bear the same name, as
    // entities are registered elsewhere.
    std::string meshName = prefix + p.planeName;
    Ogre::MeshManager::getSingleton().createPlane(meshName, group, plane, p.width, p.height, p.xSegments,
                                                  p.ySegments, p.normals, p.numTexCoordSets, p.uTile, p.vTile,
                                                  p.upVector, p.vertexBufferUsage, p.indexBufferUsage,
                                                  p.vertexBufferShadowed, p.indexBufferShadowed);
    // Made from the mesh generated just before, so the name and the group must be the same in both
    // calls.
    Ogre::Entity* entity = how.sceneManager->createEntity(name, meshName, group);
    ApplyObjectFlags(entity, p.queryFlags, p.visibilityFlags, p.visibility);
    entity->setCastShadows(p.castShadows);
    entity->setRenderQueueGroup(p.renderQueue);
    entity->setRenderingDistance(p.renderingDistance);
    OgreMaxUtilities::SetEntityCustomParameters(p.customParameters, entity);
    if (!p.material.empty())
        entity->setMaterialName(p.material, group);
    return entity;
}

// A node takes precedence over a bone. If the placement has neither a node nor an entity with a
// bone name, the object exists but stays unattached.
void OgreMaxModel::Place(Ogre::MovableObject* object, const ObjectPlacement& placement)
{
    if (placement.node)
        placement.node->attachObject(object);
    else if (placement.entity && !placement.boneName.empty())
    {
        // Attaching creates the tag point between bone and object; the offset can only be set on
        // it afterwards.
        Ogre::TagPoint* tag = placement.entity->attachObjectToBone(placement.boneName, object);
        tag->setPosition(placement.position);
        tag->setScale(placement.scale);
        tag->setOrientation(placement.orientation);
    }
}

// Accepts a null callback, so callers can report without a test of their own, as CreateNode and
// CreateMovableObject do.
void OgreMaxModel::ReportExtraData(OgreMaxModelInstanceCallback* callback, const ObjectExtraDataPtr& extraData)
{
    if (callback && extraData)
        callback->OnObjectExtraData(extraData);
}
} // namespace OgreMax
