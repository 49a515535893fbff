/*
 * Holds a scene description as plain values that can be kept and turned into engine objects later,
 * with defaults standing in for whatever the source leaves out. The core is a tree: a node record
 * owns its child nodes, animations and objects, and an entity can own further objects through its
 * bone attachments. Objects are held by base pointer, and a type tag tells the reader which
 * derived record is behind it. Raw Ogre pointers are borrowed: no record deletes them, so they
 * must not be used once the engine has destroyed their targets.
 */
#pragma once
// Plain records of the scene and model formats. The scene loader and the
// model reader fill them; instancing and the callbacks read them.
#include "SceneLoader/OgreMaxUtilityTypes.h"

#include <OgreColourValue.h>
#include <OgreCommon.h>
#include <OgreHardwareBuffer.h>
#include <OgreLight.h>
#include <OgreMath.h>
#include <OgrePixelFormat.h>
#include <OgrePlane.h>
#include <OgreQuaternion.h>
#include <OgreSharedPtr.h>
#include <OgreTexture.h>
#include <OgreVector.h>
#include <OgreAnimation.h>
#include <OgreBillboardSet.h>
#include <OgreRenderQueue.h>

#include <memory>
#include <string>
#include <vector>

namespace Ogre
{
class Camera;
class Entity;
class MovableObject;
class MovablePlane;
class SceneNode;
class Viewport;
}

namespace OgreMax
{
namespace Types
{
enum ObjectType
{
    OBJECT_NONE = 0,
    OBJECT_ENTITY = 1,
    OBJECT_LIGHT = 2,
    OBJECT_CAMERA = 3,
    OBJECT_PARTICLE_SYSTEM = 4,
    OBJECT_BILLBOARD_SET = 5,
    OBJECT_PLANE = 6
};

// The "visible" attribute: leave the engine's value, show, hide.
enum ObjectVisibility
{
    OBJECT_VISIBILITY_DEFAULT = 0,
    OBJECT_VISIBLE = 1,
    OBJECT_HIDDEN = 2
};

struct ObjectExtraData
{
    Ogre::SceneNode* node = nullptr;
    // Both pointers start null, so test them before use.
    Ogre::MovableObject* object = nullptr;
    std::string id;
    std::string userDataReference;
    std::string userData;
    bool receiveShadows = false;
    // Shared rather than owned: copying this record copies the pointer, and both copies then see
    // the same tracks. Null means there are none.
    std::shared_ptr<NoteTracks> noteTracks;

    // Counts only the three strings. A record that has just noteTracks or receiveShadows set still
    // returns false, while an id alone is enough for true.
    bool HasUserData() const { return !id.empty() || !userDataReference.empty() || !userData.empty(); }
};
using ObjectExtraDataPtr = Ogre::SharedPtr<ObjectExtraData>;

struct ObjectParameters
{
    // Each derived record passes its own tag here. A reader may downcast on the strength of
    // objectType, so the tag must keep matching the real type.
    explicit ObjectParameters(ObjectType t = OBJECT_NONE) : objectType(t) {}
    // Has to be virtual because ObjectParametersPtr deletes through the base pointer; otherwise
    // the strings and vectors of the derived records would not be destroyed properly.
    virtual ~ObjectParameters() = default;

    std::string name;
    ObjectType objectType;
    ObjectExtraDataPtr extraData;
    Ogre::uint32 queryFlags = 0;
    Ogre::uint32 visibilityFlags = 0;
    ObjectVisibility visibility = OBJECT_VISIBILITY_DEFAULT;
    Ogre::uint8 renderQueue = Ogre::RENDER_QUEUE_MAIN;
    float renderingDistance = 0;
    CustomParameters customParameters;
};
using ObjectParametersPtr = std::unique_ptr<ObjectParameters>;

struct BoneAttachment
{
    BoneAttachment() = default;
    // The unique_ptr member makes an attachment movable but not copyable. Declaring the moves
    // suppresses the implicit default constructor, hence the explicit one above.
    BoneAttachment(BoneAttachment&&) noexcept = default;
    BoneAttachment& operator=(BoneAttachment&&) noexcept = default;

    std::string name;
    std::string boneName;
    ObjectParametersPtr object;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
};

struct EntityParameters : ObjectParameters
{
    EntityParameters() : ObjectParameters(OBJECT_ENTITY) {}
    std::string meshFile;
    std::string materialFile;
    std::string resourceGroupName;
    bool castShadows = true;
    Ogre::HardwareBuffer::Usage vertexBufferUsage = Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY;
    Ogre::HardwareBuffer::Usage indexBufferUsage = Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY;
    bool vertexBufferShadowed = true;
    bool indexBufferShadowed = true;
    Subentities subentities;
    std::vector<BoneAttachment> boneAttachments;
};

struct LightParameters : ObjectParameters
{
    LightParameters() : ObjectParameters(OBJECT_LIGHT) {}
    Ogre::Light::LightTypes lightType = Ogre::Light::LT_POINT;
    bool castShadows = false;
    float powerScale = 1;
    Ogre::ColourValue diffuseColour = Ogre::ColourValue::White;
    Ogre::ColourValue specularColour = Ogre::ColourValue::Black;
    Ogre::Radian spotlightInnerAngle = Ogre::Degree(40);
    Ogre::Radian spotlightOuterAngle = Ogre::Degree(30);
    float spotlightFalloff = 1;
    float attenuationRange = 100000;
    // Ogre divides light intensity by constant + linear * d + quadric * d * d. With 1, 0 and 0 the
    // divisor is 1 at any distance d, so the light does not fade before attenuationRange.
    float attenuationConstant = 1;
    float attenuationLinear = 0;
    float attenuationQuadric = 0;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 direction = Ogre::Vector3::UNIT_Z;
};

struct CameraParameters : ObjectParameters
{
    CameraParameters() : ObjectParameters(OBJECT_CAMERA) {}
    // Vertical angle, 90 degrees by default. With the aspect ratio of 1.33 the horizontal angle is
    // 2 * atan(1.33 * tan(45)), about 106 degrees.
    Ogre::Radian fovy = Ogre::Radian(Ogre::Math::HALF_PI);
    float aspectRatio = 1.33f;
    Ogre::ProjectionType projectionType = Ogre::PT_PERSPECTIVE;
    float nearClip = 100;
    float farClip = 100000;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    // Agrees with the identity orientation above, since an unrotated Ogre camera looks down
    // negative Z.
    Ogre::Vector3 direction = Ogre::Vector3::NEGATIVE_UNIT_Z;
};

struct ParticleSystemParameters : ObjectParameters
{
    ParticleSystemParameters() : ObjectParameters(OBJECT_PARTICLE_SYSTEM) {}
    std::string file;
};

struct Billboard
{
    float width = 0;
    float height = 0;
    Ogre::FloatRect texCoordRectangle = Ogre::FloatRect(0, 0, 0, 0);
    Ogre::Radian rotationAngle = Ogre::Radian(0);
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::ColourValue colour = Ogre::ColourValue::White;
};

struct BillboardSetParameters : ObjectParameters
{
    BillboardSetParameters() : ObjectParameters(OBJECT_BILLBOARD_SET) {}
    std::string material;
    float width = 10;
    float height = 10;
    Ogre::BillboardType billboardType = Ogre::BBT_POINT;
    Ogre::BillboardOrigin billboardOrigin = Ogre::BBO_CENTER;
    Ogre::BillboardRotationType billboardRotationType = Ogre::BBR_TEXCOORD;
    // Ogre uses the common direction and up vector only for the oriented and perpendicular
    // billboard types; the default BBT_POINT ignores both.
    Ogre::Vector3 commonDirection = Ogre::Vector3::UNIT_Z;
    Ogre::Vector3 commonUpVector = Ogre::Vector3::UNIT_Y;
    unsigned int poolSize = 0;
    bool autoExtendPool = true;
    bool cullIndividual = false;
    bool sort = false;
    bool accurateFacing = false;
    std::vector<Billboard> billboards;
};

struct PlaneParameters : ObjectParameters
{
    PlaneParameters() : ObjectParameters(OBJECT_PLANE) {}
    std::string planeName;
    std::string resourceGroupName;
    // A zero vector has no direction, so a real normal must be filled in before a plane can be
    // built from this record.
    Ogre::Vector3 normal = Ogre::Vector3::ZERO;
    float distance = 0;
    float width = 10;
    float height = 10;
    int xSegments = 0;
    int ySegments = 0;
    int numTexCoordSets = 0;
    float uTile = 0;
    float vTile = 0;
    std::string material;
    bool normals = true;
    bool createMovablePlane = true;
    bool castShadows = true;
    // Must not be parallel to normal: Ogre derives the mesh's x axis from the cross product of the
    // two. A normal of (0, 0, 1) with this default gives a zero vector and no valid axis.
    Ogre::Vector3 upVector = Ogre::Vector3::UNIT_Z;
    Ogre::HardwareBuffer::Usage vertexBufferUsage = Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY;
    Ogre::HardwareBuffer::Usage indexBufferUsage = Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY;
    bool vertexBufferShadowed = true;
    bool indexBufferShadowed = true;
};

// The defaults form an identity transform, so a key that sets only its time adds no movement,
// rotation or scaling.
struct NodeAnimationKeyFrame
{
    float time = 0;
    Ogre::Vector3 translation = Ogre::Vector3::ZERO;
    Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
};

struct NodeAnimation
{
    std::string name;
    float length = 0;
    Ogre::Animation::InterpolationMode interpolationMode = Ogre::Animation::IM_SPLINE;
    Ogre::Animation::RotationInterpolationMode rotationInterpolationMode = Ogre::Animation::RIM_LINEAR;
    bool enable = true;
    bool looping = true;
    std::vector<NodeAnimationKeyFrame> keyframes;
};

struct NodeParameters
{
    NodeParameters() = default;
    // Declaring the moves removes the copy operations, which could not work because objects holds
    // unique_ptrs. Vectors of nodes therefore relocate their elements by moving them.
    NodeParameters(NodeParameters&&) noexcept = default;
    NodeParameters& operator=(NodeParameters&&) noexcept = default;

    ObjectExtraDataPtr extraData;
    std::string name;
    std::string modelFile;
    NodeVisibility visibility = NODE_VISIBILITY_DEFAULT;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    // Nested by value, so destroying the root frees the whole tree. Adding a child may reallocate
    // the vector, which invalidates references to its siblings.
    std::vector<NodeParameters> children;
    std::vector<NodeAnimation> animations;
    std::vector<ObjectParametersPtr> objects;
};

struct LookTargetEntry
{
    Ogre::SceneNode* sourceNode = nullptr;
    Ogre::Camera* sourceCamera = nullptr;
    // The target is kept as a name, not a pointer, so an entry can be recorded before that node
    // exists.
    std::string nodeName;
    Ogre::Node::TransformSpace relativeTo = Ogre::Node::TS_LOCAL;
    // Tells an explicit position of (0, 0, 0) apart from no position, which the vector alone
    // cannot do.
    bool isPositionSet = false;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Vector3 localDirection = Ogre::Vector3::NEGATIVE_UNIT_Z;
};

struct TrackTargetEntry
{
    Ogre::SceneNode* sourceNode = nullptr;
    Ogre::Camera* sourceCamera = nullptr;
    std::string nodeName;
    // Zero aims at the target node's own origin.
    Ogre::Vector3 offset = Ogre::Vector3::ZERO;
    Ogre::Vector3 localDirection = Ogre::Vector3::NEGATIVE_UNIT_Z;
};

struct ExternalItem
{
    std::string name;
    std::string type;
    std::string file;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
    Ogre::Vector3 scale = Ogre::Vector3::UNIT_SCALE;
    BoundingVolume boundingVolume;
    std::string userDataReference;
    std::string userData;
    // Held by value, unlike the shared pointer in ObjectExtraData, so copying an item copies its
    // track container.
    NoteTracks noteTracks;
};

struct FlagAlias
{
    std::string name;
    int bit = 0;
};

struct SceneShadowSettings
{
    Ogre::ShadowTechnique shadowTechnique = Ogre::SHADOWTYPE_NONE;
    bool selfShadow = true;
    float farDistance = 0;
    int textureSize = 512;
    int textureCount = 2;
    // The offset and the two fade values are proportions of the shadow distance, not world units.
    // Keep the fade start below the fade end.
    float textureOffset = 0.6f;
    float textureFadeStart = 0.7f;
    float textureFadeEnd = 0.9f;
    Ogre::PixelFormat pixelFormat = Ogre::PF_UNKNOWN;
    Ogre::ColourValue shadowColour = Ogre::ColourValue::Black;
    std::string textureShadowCasterMaterial;
    std::string textureShadowReceiverMaterial;
    std::string cameraSetup;
    Ogre::Plane optimalPlane;
};

struct SkyBoxSettings
{
    bool enabled = true;
    std::string material;
    // Must fit inside the camera's far clip distance, corners included: at 5000 they lie about
    // 8660 units away, well within the default farClip of 100000.
    float distance = 5000;
    bool drawFirst = true;
    Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
    std::string resourceGroupName;
    ObjectExtraData extraData;
};

struct SkyDomeSettings
{
    bool enabled = true;
    std::string material;
    float curvature = 10;
    float tiling = 8;
    float distance = 4000;
    // Ogre draws such a sky before other geometry without writing depth, so it cannot hide the
    // scene. When false, the distance must exceed that of the scene's contents.
    bool drawFirst = true;
    Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
    int xSegments = 16;
    int ySegments = 16;
    std::string resourceGroupName;
    ObjectExtraData extraData;
};

struct SkyPlaneSettings
{
    bool enabled = true;
    std::string material;
    Ogre::Plane plane = Ogre::Plane(Ogre::Vector3(0, -1, 0), 5000);
    float scale = 1000;
    // Zero keeps the plane flat, so one segment each way is enough. A curved plane needs more
    // segments, because only vertices can be displaced.
    float bow = 0;
    float tiling = 10;
    bool drawFirst = true;
    int xSegments = 1;
    int ySegments = 1;
    std::string resourceGroupName;
    ObjectExtraData extraData;
};

struct RenderTextureSettings
{
    struct Material
    {
        std::string name;
        // Zero-based indices that together pick one texture unit; the defaults select the first
        // unit of the first pass of the first technique.
        unsigned short techniqueIndex = 0;
        unsigned short passIndex = 0;
        unsigned short textureUnitIndex = 0;
    };

    std::string name;
    int width = 512;
    int height = 512;
    Ogre::PixelFormat pixelFormat = Ogre::PF_A8R8G8B8;
    Ogre::TextureType textureType = Ogre::TEX_TYPE_2D;
    std::string cameraName;
    std::string scheme;
    bool clearEveryFrame = true;
    bool autoUpdate = true;
    bool hideRenderObject = true;
    std::string renderObjectName;
    Ogre::ColourValue backgroundColour = Ogre::ColourValue::Black;
    std::string resourceGroupName;
    Ogre::Plane renderPlane;
    std::vector<Material> materials;
    std::vector<std::string> hiddenObjects;
    std::vector<std::string> exclusiveObjects;

    // Filled when the texture is finished.
    Ogre::TexturePtr texture;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* renderObjectNode = nullptr;
    Ogre::MovablePlane* renderPlaneObject = nullptr;
    // Sized for the six faces of a cube map. Unfilled slots stay null, so loop up to FaceCount()
    // rather than the array size.
    Ogre::Camera* cubeFaceCameras[6] = {};
    Ogre::Viewport* viewports[6] = {};
    std::vector<Ogre::SceneNode*> hiddenObjectNodes;
    std::vector<Ogre::SceneNode*> exclusiveObjectNodes;

    bool IsCube() const { return textureType == Ogre::TEX_TYPE_CUBE_MAP; }
    // Any type other than a cube map counts as a single face, so a 2D texture uses index 0 only.
    int FaceCount() const { return IsCube() ? 6 : 1; }
};
} // namespace Types
} // namespace OgreMax
