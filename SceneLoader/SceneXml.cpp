/*
 * Turns TinyXML elements into Ogre values and scene records, and applies some of those records to
 * scene objects. A document is opened through Ogre's resource groups and parsed as a whole; the
 * readers then take attribute values through ReadStringAttr, where a missing element or attribute
 * becomes an empty string. Keyword texts go on to the parsers, which mostly search lower-case
 * tables and throw invalid-parameters for an unknown word. What stays alive between calls is
 * constant: the keyword tables and the default light's name.
 */
#include "SceneLoader/SceneXml.h"

#include "SceneLoader/SceneLimits.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreLight.h>
#include <OgreMatrix3.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreSubEntity.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace OgreMax
{
namespace Xml
{
namespace
{
// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char from non-ASCII text can hold.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Strips blanks at both ends and keeps those inside: for "  a b " the first and last kept
// positions are 2 and 4, so 3 characters, "a b", remain. A text of blanks alone gives an empty
// string.
std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Appends the offending text to the message so the bad word can be found in the file. Being
// noreturn, it lets callers use their map iterator straight after the check.
[[noreturn]] void BadKeyword(const char* message, const std::string& text, const char* function)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, std::string(message) + text,
                std::string("OgreMaxUtilities::") + function);
}

// Table keys must be lower case: the text is folded before the search, so a key with a capital
// could never match. An empty text is in none of the tables passed here and throws, which is why
// readers of optional attributes test for empty first.
template <typename T>
T Lookup(const std::map<std::string, T>& table, const std::string& text, const char* message, const char* function)
{
    auto it = table.find(Lower(text));
    if (it == table.end())
        BadKeyword(message, text, function);
    return it->second;
}
} // namespace

void LoadXmlDocument(const std::string& fileName, TiXmlDocument& document, const std::string& resourceGroup)
{
    // The last argument turns off Ogre's own exception, so a file that is not found comes back as
    // a null stream and is reported below with its name.
    Ogre::DataStreamPtr stream =
        Ogre::ResourceGroupManager::getSingleton().openResource(fileName, resourceGroup, nullptr, false);
    if (!stream)
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Could not open XML file: " + fileName,
                    "OgreMaxUtilities::LoadXmlDocument");
    // The whole file is copied into memory, which lets the stream be released before parsing
    // starts.
    std::string text = stream->getAsString();
    stream.reset();
    document.Parse(text.c_str());
    // TinyXML records a parse failure in the document instead of throwing; without this test a
    // broken file would be passed on as a partly filled document.
    if (document.Error())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "There was an error with the XML file: " + fileName,
                    "OgreMaxUtilities::LoadXmlDocument");
}

// The typed attribute readers build on this one. Accepting a null element lets a caller pass the
// result of a failed child search and still get its defaults.
std::string ReadStringAttr(const TiXmlElement* e, const char* name)
{
    // Attribute returns null when the name is absent, and building a std::string from null is
    // undefined, so the pointer is tested before it is converted.
    const char* v = e ? e->Attribute(name) : nullptr;
    return v ? std::string(v) : std::string();
}

std::string ReadStringAttrOrDefault(const TiXmlElement* e, const char* name, const std::string& def)
{
    std::string v = ReadStringAttr(e, name);
    return v.empty() ? def : v;
}

// The default covers absent and empty text only; any other text, even one that is not a number, is
// left to Ogre's converter.
float ReadRealAttr(const TiXmlElement* e, const char* name, float def)
{
    std::string v = ReadStringAttr(e, name);
    return v.empty() ? def : Ogre::StringConverter::parseReal(v);
}

int ReadIntAttr(const TiXmlElement* e, const char* name, int def)
{
    std::string v = ReadStringAttr(e, name);
    return v.empty() ? def : Ogre::StringConverter::parseInt(v);
}

unsigned int ReadUIntAttr(const TiXmlElement* e, const char* name, unsigned int def)
{
    std::string v = ReadStringAttr(e, name);
    return v.empty() ? def : Ogre::StringConverter::parseUnsignedInt(v);
}

// The empty test must come before TextToBool, which turns an empty text into false and would hide
// a default of true.
bool ReadBoolAttr(const TiXmlElement* e, const char* name, bool def)
{
    std::string v = ReadStringAttr(e, name);
    return v.empty() ? def : TextToBool(v);
}

// Keeps "not given" apart from an explicit false, which a plain bool cannot express, so the caller
// can leave a setting alone when the result is 0.
int ReadOptionalBoolAttr(const TiXmlElement* e, const char* name)
{
    std::string v = ReadStringAttr(e, name);
    if (v.empty())
        return 0;
    return TextToBool(v) ? 1 : 2;
}

// The default is chosen before parsing because ParsePixelFormat throws on an empty text.
Ogre::PixelFormat ReadPixelFormatAttr(const TiXmlElement* e, Ogre::PixelFormat def)
{
    std::string v = ReadStringAttr(e, "pixelFormat");
    return v.empty() ? def : ParsePixelFormat(v);
}

Ogre::TextureType ReadTextureTypeAttr(const TiXmlElement* e, Ogre::TextureType def)
{
    std::string v = ReadStringAttr(e, "textureType");
    return v.empty() ? def : ParseTextureType(v);
}

// Needs no empty test, since ParseNodeVisibility maps an empty or unknown text to the default
// visibility.
Types::NodeVisibility ReadVisibilityAttr(const TiXmlElement* e)
{
    return ParseNodeVisibility(ReadStringAttr(e, "visibility"));
}

Ogre::Vector3 ReadVector3(const TiXmlElement* e)
{
    return Ogre::Vector3(ReadRealAttr(e, "x", 0), ReadRealAttr(e, "y", 0), ReadRealAttr(e, "z", 0));
}

// Alpha falls back to 1 and the other channels to 0, so an element without attributes, or a null
// one, reads as opaque black.
Ogre::ColourValue ReadColour(const TiXmlElement* e)
{
    return Ogre::ColourValue(ReadRealAttr(e, "r", 0), ReadRealAttr(e, "g", 0), ReadRealAttr(e, "b", 0),
                             ReadRealAttr(e, "a", 1));
}

// Accepts three notations and takes the first whose leading attribute is present: quaternion (qx),
// axis and angle (axisX), then Euler angles (angleX). The element must not be null, because it is
// queried directly here. With none of the three attributes the rotation is identity.
Ogre::Quaternion ReadRotation(const TiXmlElement* e)
{
    if (e->Attribute("qx"))
        return Ogre::Quaternion(ReadRealAttr(e, "qw", 0), ReadRealAttr(e, "qx", 0), ReadRealAttr(e, "qy", 0),
                                ReadRealAttr(e, "qz", 0));
    if (e->Attribute("axisX"))
    {
        // Ogre expects a unit axis for this constructor and the file's axis is passed on as read,
        // so the data must supply it normalized. The angle is in radians.
        Ogre::Vector3 axis(ReadRealAttr(e, "axisX", 0), ReadRealAttr(e, "axisY", 0), ReadRealAttr(e, "axisZ", 0));
        return Ogre::Quaternion(Ogre::Radian(ReadRealAttr(e, "angle", 0)), axis);
    }
    if (e->Attribute("angleX"))
    {
        Ogre::Radian x(ReadRealAttr(e, "angleX", 0)), y(ReadRealAttr(e, "angleY", 0)), z(ReadRealAttr(e, "angleZ", 0));
        std::string order = ReadStringAttr(e, "order");
        Ogre::Matrix3 m;
        // Two letters settle the order, since the third follows from them: "yzx" has 'y' then 'z'
        // and selects YZX. With fewer than two letters XYZ is used.
        if (order.size() < 2)
            m.FromEulerAnglesXYZ(x, y, z);
        else if (order[0] == 'x')
            order[1] == 'y' ? m.FromEulerAnglesXYZ(x, y, z) : m.FromEulerAnglesXZY(x, y, z);
        else if (order[0] == 'y')
            order[1] == 'x' ? m.FromEulerAnglesYXZ(x, y, z) : m.FromEulerAnglesYZX(x, y, z);
        else
            order[1] == 'x' ? m.FromEulerAnglesZXY(x, y, z) : m.FromEulerAnglesZYX(x, y, z);
        return Ogre::Quaternion(m);
    }
    return Ogre::Quaternion::IDENTITY;
}

Ogre::Plane ReadPlane(const TiXmlElement* e, float defX, float defY, float defZ, float defD)
{
    // The fields are set one by one so that planeD lands in d unchanged; Ogre's constructor from a
    // normal and a constant negates the constant. The normal is stored as read, without
    // normalizing.
    Ogre::Plane p;
    p.normal = Ogre::Vector3(ReadRealAttr(e, "planeX", defX), ReadRealAttr(e, "planeY", defY),
                             ReadRealAttr(e, "planeZ", defZ));
    p.d = ReadRealAttr(e, "planeD", defD);
    return p;
}

// Both outputs are written on every call, so values the caller held before are lost; a null
// element gives 1 and 10000.
void LoadClipping(const TiXmlElement* e, float& nearDistance, float& farDistance)
{
    nearDistance = ReadRealAttr(e, "near", 1);
    farDistance = ReadRealAttr(e, "far", 10000);
}

void LoadBufferUsage(const TiXmlElement* e, Ogre::HardwareBuffer::Usage& usage, bool& shadowed)
{
    std::string u = ReadStringAttr(e, "usage");
    // An empty usage has to bypass the parser, which would throw on it.
    usage = u.empty() ? Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY : ParseHardwareBufferUsage(u);
    shadowed = ReadBoolAttr(e, "useShadow", true);
}

// The type attribute is required: an empty one is not in the table and throws before anything else
// is read. Radius, box size and faces are read whatever the type is, so consumers should go by the
// type.
void LoadBoundingVolume(const TiXmlElement* e, Types::BoundingVolume& volume)
{
    volume.type = ParseBoundingVolumeType(ReadStringAttr(e, "type"));
    volume.radius = ReadRealAttr(e, "radius", 0);
    int faceCount = ReadIntAttr(e, "faceCount", 0);
    // Sizing must come before the child loop, because the "faces" branch fills only slots that
    // already exist. The count comes from the file, so CheckedCount refuses more than 65536 before
    // memory is requested; zero or a negative count requests none.
    if (faceCount > 0)
        volume.meshFaces.resize(CheckedCount(faceCount, kMaxBoundingFaces, "boundingVolume faceCount"));
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        std::string n = c->Value();
        if (n == "size")
            volume.boxSize = ReadVector3(c);
        else if (n == "faces")
        {
            // Never more faces than were announced, whatever the file holds.
            size_t i = 0;
            for (const TiXmlElement* f = c->FirstChildElement(); f && i < volume.meshFaces.size();
                 f = f->NextSiblingElement(), ++i)
            {
                int corner = 0;
                // Vertices beyond the third are ignored, which keeps the index inside the
                // three-element vertex array.
                for (const TiXmlElement* v = f->FirstChildElement(); v && corner < 3; v = v->NextSiblingElement())
                    volume.meshFaces[i].vertex[corner++] = ReadVector3(v);
            }
        }
    }
}

// Replaces the list rather than adding to it. File order is kept and repeated ids stay as separate
// entries.
void LoadCustomParameters(const TiXmlElement* e, Types::CustomParameters& parameters)
{
    parameters.clear();
    for (const TiXmlElement* c = e->FirstChildElement("customParameter"); c;
         c = c->NextSiblingElement("customParameter"))
    {
        Types::CustomParameter p;
        p.id = ReadIntAttr(c, "id", 0);
        p.value = Ogre::Vector4(ReadRealAttr(c, "x", 0), ReadRealAttr(c, "y", 0), ReadRealAttr(c, "z", 0),
                                ReadRealAttr(c, "w", 0));
        parameters.push_back(p);
    }
}

void LoadSubentities(const TiXmlElement* e, Types::Subentities& subentities)
{
    // Starts with one empty name per element, the size needed when indices run from 0 without
    // gaps. The assignment also drops names from an earlier load.
    subentities.assign(CountChildElementsNamed(e, "subentity"), std::string());
    for (const TiXmlElement* c = e->FirstChildElement("subentity"); c; c = c->NextSiblingElement("subentity"))
    {
        int index = ReadIntAttr(c, "index", 0);
        // The index comes from the file: a sparse list may name a subentity
        // past the element count, but never a negative or absurd one.
        if (index < 0 || index >= kMaxSubentities)
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                        "Invalid subentity index " + Ogre::StringConverter::toString(index) + " (allowed 0 to " +
                            Ogre::StringConverter::toString(kMaxSubentities - 1) + ")",
                        "OgreMaxUtilities::LoadSubentities");
        // Grows the list for a sparse index: two elements with indices 0 and 4 start with 2 slots
        // and end with 5, and slots 1 to 3 stay empty. CreateEntity takes an empty name as "keep
        // the mesh's material".
        if (size_t(index) >= subentities.size())
            subentities.resize(index + 1);
        // When two elements share an index, the later one wins.
        subentities[index] = ReadStringAttr(c, "materialName");
    }
}

// Replaces the previous tracks. Tracks and notes keep file order and are not sorted by time.
void LoadNoteTracks(const TiXmlElement* e, Types::NoteTracks& tracks)
{
    tracks.clear();
    for (const TiXmlElement* t = e->FirstChildElement("noteTrack"); t; t = t->NextSiblingElement("noteTrack"))
    {
        Types::NoteTrack track;
        track.name = ReadStringAttr(t, "name");
        for (const TiXmlElement* n = t->FirstChildElement("note"); n; n = n->NextSiblingElement("note"))
            track.notes.push_back({ReadRealAttr(n, "time", 0), ReadElementText(n)});
        // Moving the track hands over its note list without copying it; the local is not used
        // again.
        tracks.push_back(std::move(track));
    }
}

std::string LoadUserDataReference(const TiXmlElement* e)
{
    return ReadStringAttr(e, "id");
}

// Returns the first text child only, so text after a nested element or a comment is not appended.
// An element without text gives an empty string.
std::string ReadElementText(const TiXmlElement* e)
{
    for (const TiXmlNode* c = e->FirstChild(); c; c = c->NextSibling())
        if (c->Type() == TiXmlNode::TINYXML_TEXT)
            return c->Value() ? c->Value() : "";
    return std::string();
}

// Counts the element itself and its whole subtree, recursing once per nesting level. Use
// CountChildElementsNamed where only direct children matter, as when LoadSubentities sizes its
// list.
int CountElementsNamed(const TiXmlElement* e, const char* name)
{
    int n = std::string(e->Value()) == name ? 1 : 0;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
        n += CountElementsNamed(c, name);
    return n;
}

int CountChildElementsNamed(const TiXmlElement* e, const char* name)
{
    int n = 0;
    for (const TiXmlElement* c = e->FirstChildElement(name); c; c = c->NextSiblingElement(name))
        ++n;
    return n;
}

// Anything that is not empty, "false", "no" or "0" counts as true, so "off" is true as well.
// Letter case does not matter.
bool TextToBool(const std::string& text)
{
    if (text.empty())
        return false;
    std::string l = Lower(text);
    return !(l == "false" || l == "no" || text == "0");
}

Ogre::Light::LightTypes ParseLightType(const std::string& text)
{
    // Built on the first call and reused afterwards; the other keyword tables work the same way. A
    // new keyword needs only a new lower-case entry.
    static const std::map<std::string, Ogre::Light::LightTypes> t = {
        {"point", Ogre::Light::LT_POINT}, {"directional", Ogre::Light::LT_DIRECTIONAL}, {"spot", Ogre::Light::LT_SPOTLIGHT}};
    return Lookup(t, text, "Invalid light type specified: ", "ParseLightType");
}

Ogre::ProjectionType ParseProjectionType(const std::string& text)
{
    static const std::map<std::string, Ogre::ProjectionType> t = {{"orthographic", Ogre::PT_ORTHOGRAPHIC},
                                                                  {"perspective", Ogre::PT_PERSPECTIVE}};
    return Lookup(t, text, "Invalid projection type specified: ", "ParseProjectionType");
}

Ogre::BillboardType ParseBillboardType(const std::string& text)
{
    static const std::map<std::string, Ogre::BillboardType> t = {
        {"point", Ogre::BBT_POINT}, {"orientedcommon", Ogre::BBT_ORIENTED_COMMON},
        {"orientedself", Ogre::BBT_ORIENTED_SELF}, {"perpendicularcommon", Ogre::BBT_PERPENDICULAR_COMMON},
        {"perpendicularself", Ogre::BBT_PERPENDICULAR_SELF}};
    return Lookup(t, text, "Invalid billboard type specified: ", "ParseBillboardType");
}

Ogre::BillboardOrigin ParseBillboardOrigin(const std::string& text)
{
    static const std::map<std::string, Ogre::BillboardOrigin> t = {
        {"topleft", Ogre::BBO_TOP_LEFT},       {"topcenter", Ogre::BBO_TOP_CENTER},
        {"topright", Ogre::BBO_TOP_RIGHT},     {"centerleft", Ogre::BBO_CENTER_LEFT},
        {"center", Ogre::BBO_CENTER},          {"centerright", Ogre::BBO_CENTER_RIGHT},
        {"bottomleft", Ogre::BBO_BOTTOM_LEFT}, {"bottomcenter", Ogre::BBO_BOTTOM_CENTER},
        {"bottomright", Ogre::BBO_BOTTOM_RIGHT}};
    return Lookup(t, text, "Invalid billboard origin specified: ", "ParseBillboardOrigin");
}

Ogre::BillboardRotationType ParseBillboardRotationType(const std::string& text)
{
    static const std::map<std::string, Ogre::BillboardRotationType> t = {{"vertex", Ogre::BBR_VERTEX},
                                                                         {"texcoord", Ogre::BBR_TEXCOORD}};
    return Lookup(t, text, "Invalid billboard rotation type specified: ", "ParseBillboardRotationType");
}

// Written as comparisons instead of a table lookup because an unknown or empty text must mean "no
// fog" here, not an error.
Ogre::FogMode ParseFogMode(const std::string& text)
{
    std::string l = Lower(text);
    if (l == "exp")
        return Ogre::FOG_EXP;
    if (l == "exp2")
        return Ogre::FOG_EXP2;
    if (l == "linear")
        return Ogre::FOG_LINEAR;
    return Ogre::FOG_NONE;
}

// The words are joined without separators: "staticWriteOnly" matches after folding, whereas
// "static_write_only" throws.
Ogre::HardwareBuffer::Usage ParseHardwareBufferUsage(const std::string& text)
{
    static const std::map<std::string, Ogre::HardwareBuffer::Usage> t = {
        {"static", Ogre::HardwareBuffer::HBU_STATIC},
        {"dynamic", Ogre::HardwareBuffer::HBU_DYNAMIC},
        {"writeonly", Ogre::HardwareBuffer::HBU_WRITE_ONLY},
        {"staticwriteonly", Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY},
        {"dynamicwriteonly", Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY}};
    return Lookup(t, text, "Invalid hardware buffer usage specified: ", "ParseHardwareBufferUsage");
}

Ogre::Node::TransformSpace ParseTransformSpace(const std::string& text)
{
    static const std::map<std::string, Ogre::Node::TransformSpace> t = {
        {"local", Ogre::Node::TS_LOCAL}, {"parent", Ogre::Node::TS_PARENT}, {"world", Ogre::Node::TS_WORLD}};
    return Lookup(t, text, "Invalid transform space specified: ", "ParseTransformSpace");
}

Types::BoundingVolume::Type ParseBoundingVolumeType(const std::string& text)
{
    static const std::map<std::string, Types::BoundingVolume::Type> t = {{"sphere", Types::BoundingVolume::SPHERE},
                                                                         {"box", Types::BoundingVolume::BOX},
                                                                         {"mesh", Types::BoundingVolume::MESH}};
    return Lookup(t, text, "Invalid bounding volume type specified: ", "ParseBoundingVolumeType");
}

// Switching shadows off takes the explicit word "none"; an empty text throws.
Ogre::ShadowTechnique ParseShadowTechnique(const std::string& text)
{
    static const std::map<std::string, Ogre::ShadowTechnique> t = {
        {"none", Ogre::SHADOWTYPE_NONE},
        {"stenciladditive", Ogre::SHADOWTYPE_STENCIL_ADDITIVE},
        {"stencilmodulative", Ogre::SHADOWTYPE_STENCIL_MODULATIVE},
        {"textureadditive", Ogre::SHADOWTYPE_TEXTURE_ADDITIVE},
        {"texturemodulative", Ogre::SHADOWTYPE_TEXTURE_MODULATIVE},
        {"textureadditiveintegrated", Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED},
        {"texturemodulativeintegrated", Ogre::SHADOWTYPE_TEXTURE_MODULATIVE_INTEGRATED}};
    return Lookup(t, text, "Invalid shadow technique specified: ", "ParseShadowTechnique");
}

Types::UpAxis ParseUpAxis(const std::string& text)
{
    static const std::map<std::string, Types::UpAxis> t = {{"y", Types::UP_AXIS_Y}, {"z", Types::UP_AXIS_Z}};
    return Lookup(t, text, "Invalid up axis specified: ", "ParseUpAxis");
}

Ogre::Animation::InterpolationMode ParseAnimationInterpolationMode(const std::string& text)
{
    static const std::map<std::string, Ogre::Animation::InterpolationMode> t = {
        {"linear", Ogre::Animation::IM_LINEAR}, {"spline", Ogre::Animation::IM_SPLINE}};
    return Lookup(t, text, "Invalid animation interpolation mode specified: ", "ParseAnimationInterpolationMode");
}

Ogre::Animation::RotationInterpolationMode ParseAnimationRotationInterpolationMode(const std::string& text)
{
    static const std::map<std::string, Ogre::Animation::RotationInterpolationMode> t = {
        {"linear", Ogre::Animation::RIM_LINEAR}, {"spherical", Ogre::Animation::RIM_SPHERICAL}};
    return Lookup(t, text, "Invalid animation rotation interpolation mode specified: ",
                  "ParseAnimationRotationInterpolationMode");
}

// An unknown word is not reported; it becomes the default, which SetNodeVisibility treats as
// "change nothing".
Types::NodeVisibility ParseNodeVisibility(const std::string& text)
{
    std::string l = Lower(text);
    if (l == "visible")
        return Types::NODE_VISIBLE;
    if (l == "hidden")
        return Types::NODE_HIDDEN;
    if (l == "treevisible")
        return Types::NODE_TREE_VISIBLE;
    if (l == "treehidden")
        return Types::NODE_TREE_HIDDEN;
    return Types::NODE_VISIBILITY_DEFAULT;
}

// Cube maps are spelled "cubic"; "cube" is not in the table and throws.
Ogre::TextureType ParseTextureType(const std::string& text)
{
    static const std::map<std::string, Ogre::TextureType> t = {{"1d", Ogre::TEX_TYPE_1D},
                                                               {"2d", Ogre::TEX_TYPE_2D},
                                                               {"3d", Ogre::TEX_TYPE_3D},
                                                               {"cubic", Ogre::TEX_TYPE_CUBE_MAP}};
    return Lookup(t, text, "Invalid texture type specified: ", "ParseTextureType");
}

// Accepts a plain number, a queue name, or a name plus an offset such as "main+5", which gives 50
// + 5 = 55. An empty text means the main queue.
Ogre::uint8 ParseRenderQueue(const std::string& text)
{
    static const std::map<std::string, int> t = {
        {"background", 0}, {"skiesearly", 5},      {"queue1", 10},  {"queue2", 20},    {"worldgeometry1", 25},
        {"queue3", 30},    {"queue4", 40},         {"main", 50},    {"queue6", 60},    {"queue7", 70},
        {"worldgeometry2", 75}, {"queue8", 80},    {"queue9", 90},  {"skieslate", 95}, {"overlay", 100},
        {"max", 105}};
    if (text.empty())
        return Ogre::RENDER_QUEUE_MAIN;
    // The digit test comes after the empty check because all_of is true for an empty range, which
    // would send an empty text to the number parser.
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return Ogre::uint8(Ogre::StringConverter::parseUnsignedInt(text));
    std::string name = text;
    Ogre::uint8 offset = 0;
    size_t plus = text.find('+');
    if (plus != std::string::npos)
    {
        // Blanks around the plus sign are allowed: "queue1 + 3" splits into "queue1" and "3" and
        // gives 13. A name without a plus is not trimmed.
        name = Trim(text.substr(0, plus));
        offset = Ogre::uint8(Ogre::StringConverter::parseUnsignedInt(Trim(text.substr(plus + 1))));
    }
    auto it = t.find(Lower(name));
    // The message carries the full original text, offset included, not just the name that failed.
    if (it == t.end())
        BadKeyword("Invalid render queue specified: ", text, "ParseRenderQueue");
    Ogre::uint8 id = Ogre::uint8(Ogre::uint8(it->second) + offset);
    // Caps a name with an offset at the last queue: "overlay+10" makes 110 and is cut to 105. The
    // explicit template argument is needed because the queue constant is an enumerator, not a
    // uint8.
    return std::min<Ogre::uint8>(id, Ogre::RENDER_QUEUE_MAX);
}

// Searches the table with the text as it stands, because the keys are upper case and Lookup would
// fold the text and never match. "pf_l8" therefore throws.
Ogre::PixelFormat ParsePixelFormat(const std::string& text)
{
    static const std::map<std::string, Ogre::PixelFormat> t = {
        {"PF_L8", Ogre::PF_L8},
        {"PF_L16", Ogre::PF_L16},
        {"PF_A8", Ogre::PF_A8},
        {"PF_A4L4", Ogre::PixelFormat(4)},
        {"PF_BYTE_LA", Ogre::PF_BYTE_LA},
        {"PF_R5G6B5", Ogre::PF_R5G6B5},
        {"PF_B5G6R5", Ogre::PF_B5G6R5},
        {"PF_R3G3B2", Ogre::PF_R3G3B2},
        {"PF_A4R4G4B4", Ogre::PF_A4R4G4B4},
        {"PF_A1R5G5B5", Ogre::PF_A1R5G5B5},
        {"PF_R8G8B8", Ogre::PF_R8G8B8},
        {"PF_B8G8R8", Ogre::PF_B8G8R8},
        {"PF_A8R8G8B8", Ogre::PF_A8R8G8B8},
        {"PF_A8B8G8R8", Ogre::PF_A8B8G8R8},
        {"PF_B8G8R8A8", Ogre::PF_B8G8R8A8},
        {"PF_R8G8B8A8", Ogre::PF_R8G8B8A8},
        {"PF_X8R8G8B8", Ogre::PF_X8R8G8B8},
        {"PF_X8B8G8R8", Ogre::PF_X8B8G8R8},
        {"PF_A2R10G10B10", Ogre::PF_A2R10G10B10},
        {"PF_A2B10G10R10", Ogre::PF_A2B10G10R10},
        {"PF_FLOAT16_R", Ogre::PF_FLOAT16_R},
        {"PF_FLOAT16_RGB", Ogre::PF_FLOAT16_RGB},
        {"PF_FLOAT16_RGBA", Ogre::PF_FLOAT16_RGBA},
        {"PF_FLOAT32_R", Ogre::PF_FLOAT32_R},
        {"PF_FLOAT32_RGB", Ogre::PF_FLOAT32_RGB},
        {"PF_FLOAT32_RGBA", Ogre::PF_FLOAT32_RGBA},
        {"PF_FLOAT16_GR", Ogre::PF_FLOAT16_GR},
        {"PF_FLOAT32_GR", Ogre::PF_FLOAT32_GR},
        {"PF_DEPTH", Ogre::PF_DEPTH16},
        {"PF_SHORT_RGBA", Ogre::PF_SHORT_RGBA},
        {"PF_SHORT_GR", Ogre::PF_SHORT_GR},
        {"PF_SHORT_RGB", Ogre::PF_SHORT_RGB}};
    auto it = t.find(text);
    if (it == t.end())
        BadKeyword("Invalid pixel format specified: ", text, "ParsePixelFormat");
    return it->second;
}

// The second argument of setVisible says whether the change cascades to child nodes, which is what
// separates the tree values from the plain ones. The default value leaves the node untouched.
void SetNodeVisibility(Types::NodeVisibility visibility, Ogre::SceneNode* node)
{
    switch (visibility)
    {
    case Types::NODE_VISIBLE: node->setVisible(true, false); break;
    case Types::NODE_HIDDEN: node->setVisible(false, false); break;
    case Types::NODE_TREE_VISIBLE: node->setVisible(true, true); break;
    case Types::NODE_TREE_HIDDEN: node->setVisible(false, true); break;
    default: break;
    }
}

// Parameters are set in list order, so when an id is repeated its last value remains.
void SetCustomParameters(const Types::CustomParameters& parameters, Ogre::Renderable* renderable)
{
    for (const auto& p : parameters)
        renderable->setCustomParameter(p.id, p.value);
}

// Custom parameters belong to renderables, and an entity draws through its subentities, so each
// subentity receives the full set.
void SetEntityCustomParameters(const Types::CustomParameters& parameters, Ogre::Entity* entity)
{
    for (unsigned i = 0; i < entity->getNumSubEntities(); ++i)
        SetCustomParameters(parameters, entity->getSubEntity(i));
}

// Makes identity the node's initial state without moving the node. Ogre applies node animation on
// top of the initial state, so tracks played on this node act as complete transforms instead of
// offsets from its placement.
void SetIdentityInitialState(Ogre::SceneNode* node)
{
    Ogre::Vector3 position = node->getPosition();
    Ogre::Quaternion orientation = node->getOrientation();
    Ogre::Vector3 scale = node->getScale();
    node->setPosition(Ogre::Vector3::ZERO);
    node->setOrientation(Ogre::Quaternion::IDENTITY);
    node->setScale(Ogre::Vector3::UNIT_SCALE);
    // setInitialState captures the transform the node has at this moment, so it must stand between
    // the reset above and the restore below.
    node->setInitialState();
    node->setPosition(position);
    node->setOrientation(orientation);
    node->setScale(scale);
}

// The scene manager owns the returned entity, which is not yet attached to a node.
Ogre::Entity* CreateEntity(Ogre::SceneManager* sceneManager, const std::string& entityName,
                           const Types::Subentities& subentities, const std::string& meshFile)
{
    Ogre::Entity* entity = sceneManager->createEntity(entityName, meshFile);
    // The list and the mesh may disagree in length; the smaller count keeps both indices in range,
    // and surplus names are ignored. Subentities past the list keep the material from the mesh.
    size_t n = std::min<size_t>(entity->getNumSubEntities(), subentities.size());
    for (size_t i = 0; i < n; ++i)
        if (!subentities[i].empty())
            entity->getSubEntity(i)->setMaterialName(subentities[i]);
    return entity;
}

// Creation and lookup share this one name, so the light is found again. The static string lives
// until the program ends, which keeps the returned reference valid.
const std::string& DefaultLightName()
{
    static const std::string name = "__defaultDirectionalLight";
    return name;
}

// Returns false and changes nothing when the light already exists, so repeated calls do not create
// a second light under the same name, which Ogre would reject with an exception.
bool CreateDefaultDirectionalLight(Ogre::SceneManager* sceneManager, Types::UpAxis upAxis)
{
    if (sceneManager->hasLight(DefaultLightName()))
        return false;
    Ogre::Light* light = sceneManager->createLight(DefaultLightName());
    light->setType(Ogre::Light::LT_DIRECTIONAL);
    light->setDiffuseColour(Ogre::ColourValue(0.9f, 0.9f, 0.9f, 1));
    light->setSpecularColour(Ogre::ColourValue(0.2f, 0.2f, 0.2f, 1));
    Ogre::Vector3 up = upAxis == Types::UP_AXIS_Y ? Ogre::Vector3::UNIT_Y : Ogre::Vector3::UNIT_Z;
    // Places the light up and to the side, aimed back at the origin: with Y up the position is
    // (-1, 1, 0) and the direction (1, -1, 0); with Z up they are (-1, 0, 1) and (1, 0, -1).
    Ogre::Vector3 position = up + Ogre::Vector3(-1, 0, 0);
    light->setDirection(-position);
    // A light not attached to a node keeps its position for point-style use.
    light->setPosition(position);
    // Ambient light is raised only from plain black, so a colour that was already set survives.
    if (sceneManager->getAmbientLight() == Ogre::ColourValue::Black)
        sceneManager->setAmbientLight(Ogre::ColourValue(0.2f, 0.2f, 0.2f, 1));
    return true;
}

// Gives the largest power of two strictly below size: 100 gives 64, but 64 gives 32, because the
// comparison excludes equality. The result is never below 1, which is also the answer for sizes of
// 2 or less.
int PreviousPowerOfTwo(int size)
{
    int p = 1;
    while (p * 2 < size)
        p *= 2;
    return p;
}
} // namespace Xml
} // namespace OgreMax
