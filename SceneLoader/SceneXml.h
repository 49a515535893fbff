/*
 * Declares the free functions that carry scene data from a TinyXML tree into engine types and from
 * there onto live scene objects. Readers take an element and give back a value, either as the
 * return value or through a reference parameter. The Parse functions work on text alone, so they
 * need no element, and the Set functions and CreateEntity take values already held in memory. The
 * interface exposes no shared state: each call gets what it works on through its parameters.
 */
#pragma once
// Attribute and element readers used by the scene and model readers.
// An absent attribute reads exactly like an empty one: both give the
// caller's default.
#include "SceneLoader/OgreMaxTypes.h"

#include <OgreAnimation.h>
#include <OgreBillboardSet.h>
#include <OgreNode.h>

#include <tinyxml.h>

#include <string>

namespace Ogre
{
// Forward declarations are enough because these classes appear below only as pointers. A source
// file that uses their members needs the full OGRE class definitions.
class Entity;
class Renderable;
class SceneManager;
class SceneNode;
}

namespace OgreMax
{
namespace Xml
{
// The caller owns the document. TinyXML elements belong to their document, so an element pointer
// handed to the readers below is valid only while that document lives.
void LoadXmlDocument(const std::string& fileName, TiXmlDocument& document, const std::string& resourceGroup);

std::string ReadStringAttr(const TiXmlElement* e, const char* name);
std::string ReadStringAttrOrDefault(const TiXmlElement* e, const char* name, const std::string& def);
float ReadRealAttr(const TiXmlElement* e, const char* name, float def);
int ReadIntAttr(const TiXmlElement* e, const char* name, int def);
unsigned int ReadUIntAttr(const TiXmlElement* e, const char* name, unsigned int def);
bool ReadBoolAttr(const TiXmlElement* e, const char* name, bool def);
// Returns int and takes no default, which leaves room for a result besides true and false. Don't
// treat it as a drop-in for ReadBoolAttr.
int ReadOptionalBoolAttr(const TiXmlElement* e, const char* name);
// There is no name parameter here, so the attribute's name is fixed inside the function. The same
// goes for the next two readers.
Ogre::PixelFormat ReadPixelFormatAttr(const TiXmlElement* e, Ogre::PixelFormat def);
Ogre::TextureType ReadTextureTypeAttr(const TiXmlElement* e, Ogre::TextureType def);
Types::NodeVisibility ReadVisibilityAttr(const TiXmlElement* e);

Ogre::Vector3 ReadVector3(const TiXmlElement* e);
Ogre::ColourValue ReadColour(const TiXmlElement* e);
Ogre::Quaternion ReadRotation(const TiXmlElement* e);
Ogre::Plane ReadPlane(const TiXmlElement* e, float defX, float defY, float defZ, float defD);
void LoadClipping(const TiXmlElement* e, float& nearDistance, float& farDistance);
void LoadBufferUsage(const TiXmlElement* e, Ogre::HardwareBuffer::Usage& usage, bool& shadowed);
void LoadBoundingVolume(const TiXmlElement* e, Types::BoundingVolume& volume);
void LoadCustomParameters(const TiXmlElement* e, Types::CustomParameters& parameters);
void LoadSubentities(const TiXmlElement* e, Types::Subentities& subentities);
void LoadNoteTracks(const TiXmlElement* e, Types::NoteTracks& tracks);
std::string LoadUserDataReference(const TiXmlElement* e);
std::string ReadElementText(const TiXmlElement* e);

int CountElementsNamed(const TiXmlElement* e, const char* name);
int CountChildElementsNamed(const TiXmlElement* e, const char* name);

// The parsers from here on take neither an element nor a default, so a fallback for missing text
// is chosen before the call or inside the parser.
bool TextToBool(const std::string& text);
Ogre::Light::LightTypes ParseLightType(const std::string& text);
Ogre::ProjectionType ParseProjectionType(const std::string& text);
Ogre::BillboardType ParseBillboardType(const std::string& text);
Ogre::BillboardOrigin ParseBillboardOrigin(const std::string& text);
Ogre::BillboardRotationType ParseBillboardRotationType(const std::string& text);
Ogre::FogMode ParseFogMode(const std::string& text);
Ogre::HardwareBuffer::Usage ParseHardwareBufferUsage(const std::string& text);
Ogre::Node::TransformSpace ParseTransformSpace(const std::string& text);
Types::BoundingVolume::Type ParseBoundingVolumeType(const std::string& text);
Ogre::ShadowTechnique ParseShadowTechnique(const std::string& text);
Types::UpAxis ParseUpAxis(const std::string& text);
Ogre::Animation::InterpolationMode ParseAnimationInterpolationMode(const std::string& text);
Ogre::Animation::RotationInterpolationMode ParseAnimationRotationInterpolationMode(const std::string& text);
Types::NodeVisibility ParseNodeVisibility(const std::string& text);
Ogre::TextureType ParseTextureType(const std::string& text);
Ogre::uint8 ParseRenderQueue(const std::string& text);
Ogre::PixelFormat ParsePixelFormat(const std::string& text);

void SetNodeVisibility(Types::NodeVisibility visibility, Ogre::SceneNode* node);
void SetCustomParameters(const Types::CustomParameters& parameters, Ogre::Renderable* renderable);
void SetEntityCustomParameters(const Types::CustomParameters& parameters, Ogre::Entity* entity);
void SetIdentityInitialState(Ogre::SceneNode* node);
// The result is a raw pointer. OGRE entities belong to the scene manager that created them, so
// destroy them through it and not with delete.
Ogre::Entity* CreateEntity(Ogre::SceneManager* sceneManager, const std::string& entityName,
                           const Types::Subentities& subentities, const std::string& meshFile);
bool CreateDefaultDirectionalLight(Ogre::SceneManager* sceneManager, Types::UpAxis upAxis);
int PreviousPowerOfTwo(int size);

const std::string& DefaultLightName();
} // namespace Xml
} // namespace OgreMax
