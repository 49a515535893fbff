#pragma once
// Loading and reading of the game's XML files: the scene and model files
// and every data file. One rule for attributes: an absent attribute reads
// exactly like an empty one, and both give the caller's default.
#include "SceneLoader/OgreMaxUtilityTypes.h"

#include <OgreAnimation.h>
#include <OgreBillboardSet.h>
#include <OgreColourValue.h>
#include <OgreCommon.h>
#include <OgreHardwareBuffer.h>
#include <OgreLight.h>
#include <OgreNode.h>
#include <OgrePixelFormat.h>
#include <OgrePlane.h>
#include <OgreQuaternion.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreTexture.h>

#include <tinyxml.h>

#include <string>

namespace Ogre
{
class Entity;
class Renderable;
class SceneNode;
}

namespace OgreMax
{
namespace OgreMaxUtilities
{
// ---------------------------------------------------------------- documents
// Opens the file in the group (other groups when it is not there) and parses
// it into the document. Throws file-not-found when it cannot be opened and
// invalid-state when it does not parse.
void LoadXmlDocument(const std::string& fileName, TiXmlDocument& document,
                     const std::string& resourceGroup = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);

// Every XML text the game reads is parsed here. TinyXML 2.6 steps over a
// whole multi-byte character at once, so a lead byte near the end of the
// text carries its scanners past the terminator; such a byte is replaced
// with '?' before parsing, and the text ends at its first NUL byte.
void ParseXmlText(TiXmlDocument& document, const std::string& text);
std::string RepairXmlText(const std::string& text);

// ---------------------------------------------------------------- attributes
std::string ReadStringAttr(const TiXmlElement* element, const char* name);
std::string ReadStringAttrOrDefault(const TiXmlElement* element, const char* name, const std::string& defaultValue);
float ReadRealAttr(const TiXmlElement* element, const char* name, float defaultValue = 0);
int ReadIntAttr(const TiXmlElement* element, const char* name, int defaultValue = 0);
unsigned int ReadUIntAttr(const TiXmlElement* element, const char* name, unsigned int defaultValue = 0);
bool ReadBoolAttr(const TiXmlElement* element, const char* name, bool defaultValue = false);
// As ReadIntAttr and ReadRealAttr, but a value outside lowest..highest (or
// not finite) throws invalid-parameters naming the file, the element, the
// attribute and the text.
int ReadBoundedIntAttr(const TiXmlElement* element, const char* name, int defaultValue, int lowest, int highest,
                       const std::string& fileName);
float ReadBoundedRealAttr(const TiXmlElement* element, const char* name, float defaultValue, float lowest,
                          float highest, const std::string& fileName);
// 0 when empty, 1 for a true text, 2 for a false one.
int ReadOptionalBoolAttr(const TiXmlElement* element, const char* name);
Ogre::PixelFormat ReadPixelFormatAttr(const TiXmlElement* element, Ogre::PixelFormat defaultValue);
Ogre::TextureType ReadTextureTypeAttr(const TiXmlElement* element, Ogre::TextureType defaultValue);
Types::NodeVisibility ReadVisibilityAttr(const TiXmlElement* element);

// ---------------------------------------------------------------- composites
Ogre::Vector3 ReadVector3(const TiXmlElement* element);
Ogre::ColourValue ReadColour(const TiXmlElement* element);
Ogre::Quaternion ReadRotation(const TiXmlElement* element);
Ogre::Plane ReadPlane(const TiXmlElement* element, float defaultX, float defaultY, float defaultZ, float defaultD);
void LoadClipping(const TiXmlElement* element, float& nearDistance, float& farDistance);
void LoadBufferUsage(const TiXmlElement* element, Ogre::HardwareBuffer::Usage& usage, bool& shadowed);
void LoadBoundingVolume(const TiXmlElement* element, Types::BoundingVolume& volume);
void LoadBoundingVolumeFaces(const TiXmlElement* element, int faceCount,
                             std::vector<Types::BoundingVolume::Face>& faces);
void LoadCustomParameters(const TiXmlElement* element, Types::CustomParameters& parameters);
void LoadSubentities(const TiXmlElement* element, Types::Subentities& subentities);
void LoadNoteTracks(const TiXmlElement* element, Types::NoteTracks& tracks);
void LoadNoteTrack(const TiXmlElement* element, Types::NoteTrack& track);
std::string LoadUserDataReference(const TiXmlElement* element);
std::string ReadElementText(const TiXmlElement* element);

// True when the element's tag is `name`.
bool IsNamed(const TiXmlElement* element, const char* name);
int CountElementsNamed(const TiXmlElement* element, const char* name);
int CountChildElementsNamed(const TiXmlElement* element, const char* name);

// ---------------------------------------------------------------- keywords
// Case-insensitive except pixel formats; unknown words throw invalid-params
// unless noted.
bool TextToBool(const std::string& text);
Ogre::Light::LightTypes ParseLightType(const std::string& text);
Ogre::ProjectionType ParseProjectionType(const std::string& text);
Ogre::BillboardType ParseBillboardType(const std::string& text);
Ogre::BillboardOrigin ParseBillboardOrigin(const std::string& text);
Ogre::BillboardRotationType ParseBillboardRotationType(const std::string& text);
Ogre::FogMode ParseFogMode(const std::string& text); // unknown: FOG_NONE
Ogre::HardwareBuffer::Usage ParseHardwareBufferUsage(const std::string& text);
Ogre::Node::TransformSpace ParseTransformSpace(const std::string& text);
Types::BoundingVolume::Type ParseBoundingVolumeType(const std::string& text);
Ogre::ShadowTechnique ParseShadowTechnique(const std::string& text);
Types::UpAxis ParseUpAxis(const std::string& text);
Ogre::Animation::InterpolationMode ParseAnimationInterpolationMode(const std::string& text);
Ogre::Animation::RotationInterpolationMode ParseAnimationRotationInterpolationMode(const std::string& text);
Types::NodeVisibility ParseNodeVisibility(const std::string& text); // unknown: default
// Unknown: false with mask 0 (the text is then a scene manager type name).
bool ParseSceneType(const std::string& text, Ogre::SceneTypeMask& sceneType);
Ogre::TextureType ParseTextureType(const std::string& text);
Ogre::uint8 ParseRenderQueue(const std::string& text);
Ogre::PixelFormat ParsePixelFormat(const std::string& text);

// ---------------------------------------------------------------- scene
void SetNodeVisibility(Types::NodeVisibility visibility, Ogre::SceneNode* node);
void SetCustomParameters(const Types::CustomParameters& parameters, Ogre::Renderable* renderable);
void SetEntityCustomParameters(const Types::CustomParameters& parameters, Ogre::Entity* entity);
void SetIdentityInitialState(Ogre::SceneNode* node);
Ogre::Entity* CreateEntity(Ogre::SceneManager* sceneManager, const std::string& entityName,
                           const Types::Subentities& subentities, const std::string& meshFile);
bool CreateDefaultDirectionalLight(Ogre::SceneManager* sceneManager, Types::UpAxis upAxis);
const std::string& DefaultLightName();
int PreviousPowerOfTwo(int size);

// ---------------------------------------------------------------- paths
bool IsAbsolutePath(const std::string& path);
void MakeFullPath(std::string& path);
std::string JoinPath(const std::string& baseFolder, const std::string& path);
bool IsAllDigits(const std::string& text);
} // namespace OgreMaxUtilities
} // namespace OgreMax

// Data readers outside the scene loader write OgreMaxUtilities::ReadIntAttr.
namespace OgreMaxUtilities = OgreMax::OgreMaxUtilities;
