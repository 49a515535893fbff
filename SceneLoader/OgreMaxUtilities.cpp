/*
 * Turns OgreMax scene XML into OGRE values and applies some of them to live scene objects. XML
 * text is repaired and parsed into a TinyXML document; attribute readers then fetch text through
 * one shared lookup that treats an empty attribute as missing, and either convert it or return a
 * default. Composite loaders build structures from those readers, and keyword parsers map words to
 * enum values through constant tables, mostly throwing on an unknown word. The scene helpers take
 * the loaded structures and set them on nodes, entities and lights. Path helpers at the end join
 * and normalise file names.
 */
#include "SceneLoader/OgreMaxUtilities.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreMatrix3.h>
#include <OgreRenderable.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreSubEntity.h>

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <filesystem>
#include <map>

namespace OgreMax
{
namespace OgreMaxUtilities
{
namespace
{
// One row of a keyword table. The word must be written in lower case, because lookups lower only
// the input text before comparing it.
template <typename T>
struct Keyword
{
    const char* word;
    T value;
};

std::string Lower(const std::string& text)
{
    std::string s = text;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char holds for bytes above 127 on platforms where it is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Blank text has no first character to keep, so it becomes an empty string here; without this
    // exit, substr would be given npos as its start and throw.
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Compares the lowered text with each row in turn and stops at the first match. The array
// reference lets the compiler deduce the table size, so adding a row needs no other edit. When
// nothing matches, out is left as the caller set it. Spaces are not trimmed, so " point" does not
// match "point".
template <typename T, size_t N>
bool FindKeyword(const std::string& text, const Keyword<T> (&table)[N], T& out)
{
    const std::string lower = Lower(text);
    for (const Keyword<T>& k : table)
    {
        if (lower == k.word)
        {
            out = k.value;
            return true;
        }
    }
    return false;
}

// The strict form of FindKeyword: a word that is not in the table throws, with the offending text
// appended to the message. Empty text matches no row and throws too, so callers that allow a
// missing attribute must choose their default before parsing.
template <typename T, size_t N>
T ParseKeyword(const std::string& text, const Keyword<T> (&table)[N], const char* message, const char* function)
{
    T value{};
    if (!FindKeyword(text, table, value))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, message + text, std::string("OgreMaxUtilities::") + function);
    return value;
}

// Returns null for a null element, a missing attribute and an empty attribute alike, which is what
// makes the readers below fall back to their defaults in all three cases. The returned pointer
// belongs to the element's attribute, so it must not outlive the document or a change to that
// attribute.
const char* AttrText(const TiXmlElement* element, const char* name)
{
    const char* text = element ? element->Attribute(name) : nullptr;
    return (text && *text) ? text : nullptr;
}
} // namespace

// ---------------------------------------------------------------- documents

void LoadXmlDocument(const std::string& fileName, TiXmlDocument& document, const std::string& resourceGroup)
{
    // The given group is tried first, then whichever group holds the file, so a file of the same
    // name in the requested group wins over one elsewhere.
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    Ogre::DataStreamPtr stream;
    if (groups.resourceExists(resourceGroup, fileName))
        stream = groups.openResource(fileName, resourceGroup, nullptr, false);
    else if (groups.resourceExistsInAnyGroup(fileName))
        stream = groups.openResource(fileName, groups.findGroupContainingResource(fileName), nullptr, false);
    // This one check covers both a name found in no group and an open call that gave back no
    // stream.
    if (!stream)
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Could not open XML file: " + fileName,
                    "OgreMaxUtilities::LoadXmlDocument");

    const std::string text = stream->getAsString();
    // The text has been copied out, so the stream is released before the parse rather than held
    // until the function returns.
    stream.reset();
    ParseXmlText(document, text);
    if (document.Error())
    {
        // The row, column and parser message go to the log only; the exception below carries just
        // the file name. The log manager may not exist yet, hence the pointer test.
        if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
            log->logMessage(fileName + " line " + std::to_string(document.ErrorRow()) + ", column "
                            + std::to_string(document.ErrorCol()) + ": " + document.ErrorDesc());
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "There was an error with the XML file: " + fileName,
                    "OgreMaxUtilities::LoadXmlDocument");
    }
}

// Makes text fit for TinyXML, which steps through multi-byte UTF-8 characters by the length their
// first byte announces. A character cut off at the end of the text would lead it past the
// terminator, so such a first byte is replaced by a question mark.
std::string RepairXmlText(const std::string& text)
{
    // The text is later passed on as a C string, which ends at the first null character. Cutting
    // there first makes the size used below agree with what the parser will see; with no null,
    // find gives npos and the whole text is kept.
    std::string safe = text.substr(0, text.find('\0'));
    const size_t size = safe.size();
    for (size_t i = 0; i < size; ++i)
    {
        const int length = TiXmlBase::utf8ByteTable[static_cast<unsigned char>(safe[i])];
        // For text of 4 bytes ending in E2 82, the byte E2 at i = 2 announces 3 bytes, and 2 + 3 =
        // 5 is more than 4, so it becomes '?'. A complete character ending exactly at the last
        // byte gives a sum equal to size and is kept.
        if (length > 1 && i + size_t(length) > size)
            safe[i] = '?';
    }
    return safe;
}

// Does not throw on malformed XML: the error stays in the document, and the caller has to test
// document.Error() as LoadXmlDocument does.
void ParseXmlText(TiXmlDocument& document, const std::string& text)
{
    // The repaired string is a temporary that lives until the end of this statement, long enough
    // for Parse to read through the pointer.
    document.Parse(RepairXmlText(text).c_str(), nullptr, TIXML_DEFAULT_ENCODING);
}

// ---------------------------------------------------------------- attributes

std::string ReadStringAttr(const TiXmlElement* element, const char* name)
{
    const char* text = AttrText(element, name);
    return text ? text : std::string();
}

std::string ReadStringAttrOrDefault(const TiXmlElement* element, const char* name, const std::string& defaultValue)
{
    const char* text = AttrText(element, name);
    return text ? std::string(text) : defaultValue;
}

// The default stands in only for a missing or empty attribute. Text that is present but not a
// number gets the converter's own fallback of 0, not defaultValue; the integer readers below
// behave the same way.
float ReadRealAttr(const TiXmlElement* element, const char* name, float defaultValue)
{
    const char* text = AttrText(element, name);
    return text ? Ogre::StringConverter::parseReal(text) : defaultValue;
}

int ReadIntAttr(const TiXmlElement* element, const char* name, int defaultValue)
{
    const char* text = AttrText(element, name);
    return text ? Ogre::StringConverter::parseInt(text) : defaultValue;
}

unsigned int ReadUIntAttr(const TiXmlElement* element, const char* name, unsigned int defaultValue)
{
    const char* text = AttrText(element, name);
    return text ? Ogre::StringConverter::parseUnsignedInt(text) : defaultValue;
}

namespace
{
// Throws with the file, element, attribute and permitted range in the message. The element is
// dereferenced without a test, which holds because callers arrive here only after AttrText found
// text on it. The noreturn mark tells the compiler that callers do not continue past the call.
[[noreturn]] void FailBounds(const TiXmlElement* element, const char* name, const char* text, double lowest,
                             double highest, const std::string& fileName)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                fileName + ": \"" + element->Value() + "\" attribute \"" + name + "\" value \"" + text
                    + "\" is outside " + Ogre::StringConverter::toString(Ogre::Real(lowest)) + ".."
                    + Ogre::StringConverter::toString(Ogre::Real(highest)),
                "OgreMaxUtilities::ReadBoundedAttr");
}

// The number a text starts with, as wide as it is written (so that
// "-2147483648" or "1e12" are seen whole before any narrowing).
bool LeadingNumber(const char* text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    // strtod leaves end at the start of the text when it converts nothing, which tells "abc" apart
    // from a real "0". Trailing characters are accepted, so "12px" yields 12.
    return end != text;
}
} // namespace

// Reads an integer and throws if it lies outside lowest..highest, both ends included. The default
// is returned as given, without a range check, so a caller may use an out-of-range default to mean
// "not set".
int ReadBoundedIntAttr(const TiXmlElement* element, const char* name, int defaultValue, int lowest, int highest,
                       const std::string& fileName)
{
    const char* text = AttrText(element, name);
    if (!text)
        return defaultValue;
    double wide = 0;
    // The range is tested on the double before parsing to int, so a number too big for int is
    // reported and not narrowed first. With a range of 0..100, "4294967297" is seen as about
    // 4.29e9 and rejected here. The negated form also rejects NaN, for which both comparisons are
    // false.
    if (LeadingNumber(text, wide) && !(wide >= lowest && wide <= highest))
        FailBounds(element, name, text, lowest, highest, fileName);
    const int value = Ogre::StringConverter::parseInt(text);
    // Still needed for text without a leading number: "abc" passes the first test, parses to 0,
    // and must fail when the range is, say, 1..10.
    if (value < lowest || value > highest)
        FailBounds(element, name, text, lowest, highest, fileName);
    return value;
}

float ReadBoundedRealAttr(const TiXmlElement* element, const char* name, float defaultValue, float lowest,
                          float highest, const std::string& fileName)
{
    const char* text = AttrText(element, name);
    if (!text)
        return defaultValue;
    const float value = Ogre::StringConverter::parseReal(text);
    double wide = 0;
    // The written number is checked at double width as well as the float, because rounding can
    // hide an overshoot: with highest 1, "1.00000001" rounds to exactly 1 as a float but is
    // rejected by the first test. Both tests are negated so that NaN fails them.
    if ((LeadingNumber(text, wide) && !(wide >= lowest && wide <= highest)) || !(value >= lowest && value <= highest))
        FailBounds(element, name, text, lowest, highest, fileName);
    return value;
}

// An empty attribute gives defaultValue here, although TextToBool itself would turn empty text
// into false.
bool ReadBoolAttr(const TiXmlElement* element, const char* name, bool defaultValue)
{
    const char* text = AttrText(element, name);
    return text ? TextToBool(text) : defaultValue;
}

// Three-way result for settings that must tell "not given" from "off": 0 for missing or empty, 1
// for true, 2 for false. Testing the result as a plain bool would therefore take an explicit false
// for true.
int ReadOptionalBoolAttr(const TiXmlElement* element, const char* name)
{
    const char* text = AttrText(element, name);
    if (!text)
        return 0;
    return TextToBool(text) ? 1 : 2;
}

// The default covers only a missing or empty attribute; an unknown format name throws from
// ParsePixelFormat. The texture type reader below follows the same rule.
Ogre::PixelFormat ReadPixelFormatAttr(const TiXmlElement* element, Ogre::PixelFormat defaultValue)
{
    const char* text = AttrText(element, "pixelFormat");
    return text ? ParsePixelFormat(text) : defaultValue;
}

Ogre::TextureType ReadTextureTypeAttr(const TiXmlElement* element, Ogre::TextureType defaultValue)
{
    const char* text = AttrText(element, "textureType");
    return text ? ParseTextureType(text) : defaultValue;
}

// Does not fail on bad input: a missing attribute and an unknown word both give
// NODE_VISIBILITY_DEFAULT, which SetNodeVisibility treats as "leave the node alone".
Types::NodeVisibility ReadVisibilityAttr(const TiXmlElement* element)
{
    const char* text = AttrText(element, "visibility");
    return text ? ParseNodeVisibility(text) : Types::NODE_VISIBILITY_DEFAULT;
}

// ---------------------------------------------------------------- composites

Ogre::Vector3 ReadVector3(const TiXmlElement* element)
{
    return Ogre::Vector3(ReadRealAttr(element, "x", 0), ReadRealAttr(element, "y", 0), ReadRealAttr(element, "z", 0));
}

// Alpha defaults to 1 while the colour channels default to 0, so an element without attributes
// reads as opaque black.
Ogre::ColourValue ReadColour(const TiXmlElement* element)
{
    return Ogre::ColourValue(ReadRealAttr(element, "r", 0), ReadRealAttr(element, "g", 0),
                             ReadRealAttr(element, "b", 0), ReadRealAttr(element, "a", 1));
}

namespace
{
// Picks the OGRE conversion by the first two letters of order, since they settle the third: "yx"
// can only be completed by z. The letters are compared in lower case. An order of fewer than two
// characters, including a missing one, means XYZ.
Ogre::Matrix3 EulerMatrix(const std::string& order, Ogre::Radian x, Ogre::Radian y, Ogre::Radian z)
{
    Ogre::Matrix3 m;
    if (order.size() < 2)
    {
        m.FromEulerAnglesXYZ(x, y, z);
        return m;
    }
    const char first = order[0];
    const char second = order[1];
    if (first == 'x')
        second == 'y' ? m.FromEulerAnglesXYZ(x, y, z) : m.FromEulerAnglesXZY(x, y, z);
    else if (first == 'y')
        second == 'x' ? m.FromEulerAnglesYXZ(x, y, z) : m.FromEulerAnglesYZX(x, y, z);
    else
        second == 'x' ? m.FromEulerAnglesZXY(x, y, z) : m.FromEulerAnglesZYX(x, y, z);
    return m;
}

// Tests presence only, unlike AttrText: an attribute that is there but empty counts as present.
// ReadRotation relies on it to choose the notation, and the value readers then supply the
// defaults.
bool Has(const TiXmlElement* element, const char* name)
{
    return element && element->Attribute(name) != nullptr;
}
} // namespace

// Accepts three notations and takes the first whose marker attribute is present: qx for a
// quaternion, axisX for axis and angle, angleX for Euler angles. A file must write the marker even
// when its value is 0, or that notation is not recognised. With none of them the result is the
// identity.
Ogre::Quaternion ReadRotation(const TiXmlElement* element)
{
    if (Has(element, "qx"))
        return Ogre::Quaternion(ReadRealAttr(element, "qw", 0), ReadRealAttr(element, "qx", 0),
                                ReadRealAttr(element, "qy", 0), ReadRealAttr(element, "qz", 0));
    if (Has(element, "axisX"))
    {
        const Ogre::Vector3 axis(ReadRealAttr(element, "axisX", 0), ReadRealAttr(element, "axisY", 0),
                                 ReadRealAttr(element, "axisZ", 0));
        // Angles are taken as radians. The axis is passed on without normalising, and OGRE's
        // axis-angle constructor expects unit length.
        return Ogre::Quaternion(Ogre::Radian(ReadRealAttr(element, "angle", 0)), axis);
    }
    if (Has(element, "angleX"))
    {
        const Ogre::Matrix3 m = EulerMatrix(ReadStringAttr(element, "order"),
                                            Ogre::Radian(ReadRealAttr(element, "angleX", 0)),
                                            Ogre::Radian(ReadRealAttr(element, "angleY", 0)),
                                            Ogre::Radian(ReadRealAttr(element, "angleZ", 0)));
        return Ogre::Quaternion(m);
    }
    return Ogre::Quaternion::IDENTITY;
}

// Each component falls back to its own default, so a partly specified plane mixes file values with
// the caller's. The normal is stored as read, without normalising.
Ogre::Plane ReadPlane(const TiXmlElement* element, float defaultX, float defaultY, float defaultZ, float defaultD)
{
    Ogre::Plane plane;
    plane.normal = Ogre::Vector3(ReadRealAttr(element, "planeX", defaultX), ReadRealAttr(element, "planeY", defaultY),
                                 ReadRealAttr(element, "planeZ", defaultZ));
    plane.d = ReadRealAttr(element, "planeD", defaultD);
    return plane;
}

void LoadClipping(const TiXmlElement* element, float& nearDistance, float& farDistance)
{
    nearDistance = ReadRealAttr(element, "near", 1);
    farDistance = ReadRealAttr(element, "far", 10000);
}

void LoadBufferUsage(const TiXmlElement* element, Ogre::HardwareBuffer::Usage& usage, bool& shadowed)
{
    const std::string text = ReadStringAttr(element, "usage");
    // The empty case is settled here because ParseHardwareBufferUsage throws on empty text; a word
    // that is present but unknown still throws.
    usage = text.empty() ? Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY : ParseHardwareBufferUsage(text);
    shadowed = ReadBoolAttr(element, "useShadow", true);
}

// Requires a non-null element with a valid type attribute, since a missing type reaches the parser
// as empty text and throws. Faces from an earlier load are cleared first, so the structure can be
// reused.
void LoadBoundingVolume(const TiXmlElement* element, Types::BoundingVolume& volume)
{
    volume.type = ParseBoundingVolumeType(ReadStringAttr(element, "type"));
    volume.radius = ReadRealAttr(element, "radius", 0);
    const int faceCount = ReadIntAttr(element, "faceCount", 0);
    volume.meshFaces.clear();
    if (faceCount > 0)
        volume.meshFaces.resize(faceCount);
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string name = child->Value();
        if (name == "size")
            volume.boxSize = ReadVector3(child);
        else if (name == "faces")
            LoadBoundingVolumeFaces(child, faceCount, volume.meshFaces);
    }
}

void LoadBoundingVolumeFaces(const TiXmlElement* element, int faceCount,
                             std::vector<Types::BoundingVolume::Face>& faces)
{
    if (faceCount <= 0)
        return;
    // Only ever grows the vector, so the writes below stay in range even when a caller has not
    // sized it beforehand.
    if (static_cast<int>(faces.size()) < faceCount)
        faces.resize(faceCount);
    // Faces beyond faceCount are not part of the volume and are skipped.
    int faceIndex = 0;
    for (const TiXmlElement* face = element->FirstChildElement(); face && faceIndex < faceCount;
         face = face->NextSiblingElement(), ++faceIndex)
    {
        int corner = 0;
        // Child elements are taken as corners in document order, whatever their names, and those
        // after the third are ignored.
        for (const TiXmlElement* v = face->FirstChildElement(); v && corner < 3; v = v->NextSiblingElement(), ++corner)
            faces[faceIndex].vertex[corner] = ReadVector3(v);
    }
}

// Replaces the previous contents. Parameters are appended in document order without looking for
// repeated ids, so when they are applied later the last value for an id is set last.
void LoadCustomParameters(const TiXmlElement* element, Types::CustomParameters& parameters)
{
    parameters.clear();
    for (const TiXmlElement* child = element->FirstChildElement("customParameter"); child;
         child = child->NextSiblingElement("customParameter"))
    {
        Types::CustomParameter p;
        p.id = ReadIntAttr(child, "id", 0);
        p.value = Ogre::Vector4(ReadRealAttr(child, "x", 0), ReadRealAttr(child, "y", 0), ReadRealAttr(child, "z", 0),
                                ReadRealAttr(child, "w", 0));
        parameters.push_back(p);
    }
}

void LoadSubentities(const TiXmlElement* element, Types::Subentities& subentities)
{
    // Creates one empty slot per subentity element, because elements are placed by their index
    // attribute and not by document order. With three elements indexed 0, 2 and 2, slot 1 stays
    // empty and slot 2 holds the later name. CreateEntity reads an empty slot as "no override".
    subentities.assign(CountChildElementsNamed(element, "subentity"), std::string());
    for (const TiXmlElement* child = element->FirstChildElement("subentity"); child;
         child = child->NextSiblingElement("subentity"))
    {
        const int index = ReadIntAttr(child, "index", 0);
        // An index outside the list names no subentity of the mesh.
        if (index >= 0 && index < static_cast<int>(subentities.size()))
            subentities[index] = ReadStringAttr(child, "materialName");
        else if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
            log->logMessage("Skipping subentity with index " + std::to_string(index));
    }
}

void LoadNoteTracks(const TiXmlElement* element, Types::NoteTracks& tracks)
{
    tracks.clear();
    for (const TiXmlElement* child = element->FirstChildElement("noteTrack"); child;
         child = child->NextSiblingElement("noteTrack"))
    {
        // The track is added first and then filled in place, which avoids building it separately
        // and copying its notes.
        tracks.emplace_back();
        LoadNoteTrack(child, tracks.back());
    }
}

void LoadNoteTrack(const TiXmlElement* element, Types::NoteTrack& track)
{
    track.name = ReadStringAttr(element, "name");
    track.notes.clear();
    for (const TiXmlElement* child = element->FirstChildElement("note"); child;
         child = child->NextSiblingElement("note"))
    {
        Types::Note note;
        note.time = ReadRealAttr(child, "time", 0);
        note.text = ReadElementText(child);
        track.notes.push_back(note);
    }
}

std::string LoadUserDataReference(const TiXmlElement* element)
{
    return ReadStringAttr(element, "id");
}

// Returns the first text node directly under the element, skipping comments and child elements
// before it. Later pieces are not joined: for "ab", a child element, then "cd", the result is
// "ab".
std::string ReadElementText(const TiXmlElement* element)
{
    if (!element)
        return std::string();
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling())
    {
        if (const TiXmlText* text = child->ToText())
            return text->Value();
    }
    return std::string();
}

// Dereferences the element, so callers must rule out null first.
bool IsNamed(const TiXmlElement* element, const char* name) { return std::string(element->Value()) == name; }

// Counts the element itself and its whole subtree by recursion, unlike CountChildElementsNamed,
// which looks one level down and leaves out the element. For an "a" holding an "a" and a "b" that
// holds another "a", this gives 3 and the other gives 1.
int CountElementsNamed(const TiXmlElement* element, const char* name)
{
    if (!element)
        return 0;
    int count = IsNamed(element, name) ? 1 : 0;
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        count += CountElementsNamed(child, name);
    return count;
}

int CountChildElementsNamed(const TiXmlElement* element, const char* name)
{
    int count = 0;
    if (!element)
        return 0;
    for (const TiXmlElement* child = element->FirstChildElement(name); child; child = child->NextSiblingElement(name))
        ++count;
    return count;
}

// ---------------------------------------------------------------- keywords

bool TextToBool(const std::string& text)
{
    if (text.empty())
        return false;
    const std::string lower = Lower(text);
    return !(lower == "false" || lower == "no" || text == "0");
}

Ogre::Light::LightTypes ParseLightType(const std::string& text)
{
    static const Keyword<Ogre::Light::LightTypes> table[] = {
        {"point", Ogre::Light::LT_POINT}, {"directional", Ogre::Light::LT_DIRECTIONAL},
        {"spot", Ogre::Light::LT_SPOTLIGHT}};
    return ParseKeyword(text, table, "Invalid light type specified: ", "ParseLightType");
}

Ogre::ProjectionType ParseProjectionType(const std::string& text)
{
    static const Keyword<Ogre::ProjectionType> table[] = {{"orthographic", Ogre::PT_ORTHOGRAPHIC},
                                                          {"perspective", Ogre::PT_PERSPECTIVE}};
    return ParseKeyword(text, table, "Invalid projection type specified: ", "ParseProjectionType");
}

Ogre::BillboardType ParseBillboardType(const std::string& text)
{
    static const Keyword<Ogre::BillboardType> table[] = {
        {"point", Ogre::BBT_POINT},
        {"orientedcommon", Ogre::BBT_ORIENTED_COMMON},
        {"orientedself", Ogre::BBT_ORIENTED_SELF},
        {"perpendicularcommon", Ogre::BBT_PERPENDICULAR_COMMON},
        {"perpendicularself", Ogre::BBT_PERPENDICULAR_SELF}};
    return ParseKeyword(text, table, "Invalid billboard type specified: ", "ParseBillboardType");
}

Ogre::BillboardOrigin ParseBillboardOrigin(const std::string& text)
{
    static const Keyword<Ogre::BillboardOrigin> table[] = {
        {"topleft", Ogre::BBO_TOP_LEFT},       {"topcenter", Ogre::BBO_TOP_CENTER},
        {"topright", Ogre::BBO_TOP_RIGHT},     {"centerleft", Ogre::BBO_CENTER_LEFT},
        {"center", Ogre::BBO_CENTER},          {"centerright", Ogre::BBO_CENTER_RIGHT},
        {"bottomleft", Ogre::BBO_BOTTOM_LEFT}, {"bottomcenter", Ogre::BBO_BOTTOM_CENTER},
        {"bottomright", Ogre::BBO_BOTTOM_RIGHT}};
    return ParseKeyword(text, table, "Invalid billboard origin specified: ", "ParseBillboardOrigin");
}

Ogre::BillboardRotationType ParseBillboardRotationType(const std::string& text)
{
    static const Keyword<Ogre::BillboardRotationType> table[] = {{"vertex", Ogre::BBR_VERTEX},
                                                                 {"texcoord", Ogre::BBR_TEXCOORD}};
    return ParseKeyword(text, table, "Invalid billboard rotation type specified: ", "ParseBillboardRotationType");
}

// Unlike most keyword parsers, this one does not throw: "none", empty text and unknown words all
// give FOG_NONE, which is why the table has no row for "none".
Ogre::FogMode ParseFogMode(const std::string& text)
{
    static const Keyword<Ogre::FogMode> table[] = {
        {"exp", Ogre::FOG_EXP}, {"exp2", Ogre::FOG_EXP2}, {"linear", Ogre::FOG_LINEAR}};
    Ogre::FogMode mode = Ogre::FOG_NONE;
    return FindKeyword(text, table, mode) ? mode : Ogre::FOG_NONE;
}

Ogre::HardwareBuffer::Usage ParseHardwareBufferUsage(const std::string& text)
{
    static const Keyword<Ogre::HardwareBuffer::Usage> table[] = {
        {"static", Ogre::HardwareBuffer::HBU_STATIC},
        {"dynamic", Ogre::HardwareBuffer::HBU_DYNAMIC},
        {"writeonly", Ogre::HardwareBuffer::HBU_WRITE_ONLY},
        {"staticwriteonly", Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY},
        {"dynamicwriteonly", Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY}};
    return ParseKeyword(text, table, "Invalid hardware buffer usage specified: ", "ParseHardwareBufferUsage");
}

Ogre::Node::TransformSpace ParseTransformSpace(const std::string& text)
{
    static const Keyword<Ogre::Node::TransformSpace> table[] = {
        {"local", Ogre::Node::TS_LOCAL}, {"parent", Ogre::Node::TS_PARENT}, {"world", Ogre::Node::TS_WORLD}};
    return ParseKeyword(text, table, "Invalid transform space specified: ", "ParseTransformSpace");
}

Types::BoundingVolume::Type ParseBoundingVolumeType(const std::string& text)
{
    static const Keyword<Types::BoundingVolume::Type> table[] = {{"sphere", Types::BoundingVolume::SPHERE},
                                                                 {"box", Types::BoundingVolume::BOX},
                                                                 {"mesh", Types::BoundingVolume::MESH}};
    return ParseKeyword(text, table, "Invalid bounding volume type specified: ", "ParseBoundingVolumeType");
}

Ogre::ShadowTechnique ParseShadowTechnique(const std::string& text)
{
    static const Keyword<Ogre::ShadowTechnique> table[] = {
        {"none", Ogre::SHADOWTYPE_NONE},
        {"stenciladditive", Ogre::SHADOWTYPE_STENCIL_ADDITIVE},
        {"stencilmodulative", Ogre::SHADOWTYPE_STENCIL_MODULATIVE},
        {"textureadditive", Ogre::SHADOWTYPE_TEXTURE_ADDITIVE},
        {"texturemodulative", Ogre::SHADOWTYPE_TEXTURE_MODULATIVE},
        {"textureadditiveintegrated", Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED},
        {"texturemodulativeintegrated", Ogre::SHADOWTYPE_TEXTURE_MODULATIVE_INTEGRATED}};
    return ParseKeyword(text, table, "Invalid shadow technique specified: ", "ParseShadowTechnique");
}

Types::UpAxis ParseUpAxis(const std::string& text)
{
    static const Keyword<Types::UpAxis> table[] = {{"y", Types::UP_AXIS_Y}, {"z", Types::UP_AXIS_Z}};
    return ParseKeyword(text, table, "Invalid up axis specified: ", "ParseUpAxis");
}

Ogre::Animation::InterpolationMode ParseAnimationInterpolationMode(const std::string& text)
{
    static const Keyword<Ogre::Animation::InterpolationMode> table[] = {{"linear", Ogre::Animation::IM_LINEAR},
                                                                        {"spline", Ogre::Animation::IM_SPLINE}};
    return ParseKeyword(text, table, "Invalid animation interpolation mode specified: ",
                        "ParseAnimationInterpolationMode");
}

Ogre::Animation::RotationInterpolationMode ParseAnimationRotationInterpolationMode(const std::string& text)
{
    static const Keyword<Ogre::Animation::RotationInterpolationMode> table[] = {
        {"linear", Ogre::Animation::RIM_LINEAR}, {"spherical", Ogre::Animation::RIM_SPHERICAL}};
    return ParseKeyword(text, table, "Invalid animation rotation interpolation mode specified: ",
                        "ParseAnimationRotationInterpolationMode");
}

// Unknown or empty text falls back to the default instead of throwing, so a bad visibility word
// does not stop a scene from loading.
Types::NodeVisibility ParseNodeVisibility(const std::string& text)
{
    static const Keyword<Types::NodeVisibility> table[] = {{"visible", Types::NODE_VISIBLE},
                                                           {"hidden", Types::NODE_HIDDEN},
                                                           {"treevisible", Types::NODE_TREE_VISIBLE},
                                                           {"treehidden", Types::NODE_TREE_HIDDEN}};
    Types::NodeVisibility v = Types::NODE_VISIBILITY_DEFAULT;
    return FindKeyword(text, table, v) ? v : Types::NODE_VISIBILITY_DEFAULT;
}

// Reports failure through the return value and leaves the decision to the caller. The mask is
// cleared first, so after false it is 0 and not a stale value. The whole text must be one word
// from the table; lists of types are not split.
bool ParseSceneType(const std::string& text, Ogre::SceneTypeMask& sceneType)
{
    static const Keyword<Ogre::SceneTypeMask> table[] = {{"generic", Ogre::ST_GENERIC},
                                                         {"exteriorclose", Ogre::ST_EXTERIOR_CLOSE},
                                                         {"exteriorfar", Ogre::ST_EXTERIOR_FAR},
                                                         {"exteriorrealfar", Ogre::ST_EXTERIOR_REAL_FAR},
                                                         {"interior", Ogre::ST_INTERIOR}};
    sceneType = 0;
    return FindKeyword(text, table, sceneType);
}

Ogre::TextureType ParseTextureType(const std::string& text)
{
    static const Keyword<Ogre::TextureType> table[] = {{"1d", Ogre::TEX_TYPE_1D},
                                                       {"2d", Ogre::TEX_TYPE_2D},
                                                       {"3d", Ogre::TEX_TYPE_3D},
                                                       {"cubic", Ogre::TEX_TYPE_CUBE_MAP}};
    return ParseKeyword(text, table, "Invalid texture type specified: ", "ParseTextureType");
}

// Accepts a queue name, a number, or a name plus an offset such as "main+5", which gives 50 + 5 =
// 55. Names ignore letter case, and an unknown name throws.
Ogre::uint8 ParseRenderQueue(const std::string& text)
{
    static const std::map<std::string, Ogre::uint8> table = {
        {"background", 0},      {"skiesearly", 5}, {"queue1", 10}, {"queue2", 20},
        {"worldgeometry1", 25}, {"queue3", 30},    {"queue4", 40}, {"main", 50},
        {"queue6", 60},         {"queue7", 70},    {"worldgeometry2", 75}, {"queue8", 80},
        {"queue9", 90},         {"skieslate", 95}, {"overlay", 100}, {"max", 105}};
    // Must come before the digit test, because IsAllDigits is true for empty text and would send
    // it to the number parser.
    if (text.empty())
        return Ogre::RENDER_QUEUE_MAIN;
    if (IsAllDigits(text))
        return static_cast<Ogre::uint8>(Ogre::StringConverter::parseUnsignedInt(text));

    std::string name = text;
    unsigned int offset = 0;
    const size_t plus = text.find('+');
    if (plus != std::string::npos)
    {
        // Both sides of the plus sign are trimmed, so "main + 5" works. Without a plus sign the
        // name is looked up as written, and surrounding spaces make it unknown.
        name = Trim(text.substr(0, plus));
        offset = Ogre::StringConverter::parseUnsignedInt(Trim(text.substr(plus + 1)));
    }
    const auto found = table.find(Lower(name));
    if (found == table.end())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Invalid render queue specified: " + text,
                    "OgreMaxUtilities::ParseRenderQueue");
    const Ogre::uint8 id = static_cast<Ogre::uint8>(found->second + offset);
    return std::min<Ogre::uint8>(id, Ogre::RENDER_QUEUE_MAX);
}

// Names are matched exactly, including letter case, in contrast to the keyword tables: "pf_l8"
// throws. The map is built once, on the first call.
Ogre::PixelFormat ParsePixelFormat(const std::string& text)
{
    // OGRE 1.12 dropped PF_A4L4; the nearest format that remains is 8-bit luminance and alpha.
#define VX_PF(name) {#name, Ogre::name}
    static const std::map<std::string, Ogre::PixelFormat> table = {
        VX_PF(PF_L8),           VX_PF(PF_L16),          VX_PF(PF_A8),            {"PF_A4L4", Ogre::PF_BYTE_LA},
        VX_PF(PF_BYTE_LA),      VX_PF(PF_R5G6B5),       VX_PF(PF_B5G6R5),        VX_PF(PF_R3G3B2),
        VX_PF(PF_A4R4G4B4),     VX_PF(PF_A1R5G5B5),     VX_PF(PF_R8G8B8),        VX_PF(PF_B8G8R8),
        VX_PF(PF_A8R8G8B8),     VX_PF(PF_A8B8G8R8),     VX_PF(PF_B8G8R8A8),      VX_PF(PF_R8G8B8A8),
        VX_PF(PF_X8R8G8B8),     VX_PF(PF_X8B8G8R8),     VX_PF(PF_A2R10G10B10),   VX_PF(PF_A2B10G10R10),
        VX_PF(PF_FLOAT16_R),    VX_PF(PF_FLOAT16_RGB),  VX_PF(PF_FLOAT16_RGBA),  VX_PF(PF_FLOAT32_R),
        VX_PF(PF_FLOAT32_RGB),  VX_PF(PF_FLOAT32_RGBA), VX_PF(PF_FLOAT16_GR),    VX_PF(PF_FLOAT32_GR),
        VX_PF(PF_DEPTH),        VX_PF(PF_SHORT_RGBA),   VX_PF(PF_SHORT_GR),      VX_PF(PF_SHORT_RGB)};
#undef VX_PF
    const auto found = table.find(text);
    if (found == table.end())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Invalid pixel format specified: " + text,
                    "OgreMaxUtilities::ParsePixelFormat");
    return found->second;
}

// ---------------------------------------------------------------- scene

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

void SetCustomParameters(const Types::CustomParameters& parameters, Ogre::Renderable* renderable)
{
    for (const Types::CustomParameter& p : parameters)
        renderable->setCustomParameter(p.id, p.value);
}

// OGRE keeps custom parameters per renderable, and in an entity those are the subentities, so the
// same set is applied to each one.
void SetEntityCustomParameters(const Types::CustomParameters& parameters, Ogre::Entity* entity)
{
    for (unsigned int i = 0; i < entity->getNumSubEntities(); ++i)
        SetCustomParameters(parameters, entity->getSubEntity(i));
}

// Records an identity transform as the node's initial state while leaving its present transform as
// it was. setInitialState captures whatever the node holds at that moment, so the transform has to
// be saved, reset, captured and restored in exactly this order. Afterwards resetToInitialState
// brings the node to the origin with no rotation and unit scale.
void SetIdentityInitialState(Ogre::SceneNode* node)
{
    const Ogre::Vector3 position = node->getPosition();
    const Ogre::Quaternion orientation = node->getOrientation();
    const Ogre::Vector3 scale = node->getScale();
    node->setPosition(Ogre::Vector3::ZERO);
    node->setOrientation(Ogre::Quaternion::IDENTITY);
    node->setScale(Ogre::Vector3::UNIT_SCALE);
    node->setInitialState();
    node->setPosition(position);
    node->setOrientation(orientation);
    node->setScale(scale);
}

// Creates the entity and overrides materials by subentity position. The entity belongs to the
// scene manager and is not attached to a node here.
Ogre::Entity* CreateEntity(Ogre::SceneManager* sceneManager, const std::string& entityName,
                           const Types::Subentities& subentities, const std::string& meshFile)
{
    Ogre::Entity* entity = sceneManager->createEntity(entityName, meshFile);
    // The list comes from the scene file and the subentities from the mesh, so their lengths may
    // differ. The smaller one bounds the loop: surplus names are ignored and surplus subentities
    // keep their material.
    const size_t count = std::min<size_t>(entity->getNumSubEntities(), subentities.size());
    for (size_t i = 0; i < count; ++i)
    {
        // A gap in the list keeps the mesh's own material.
        if (!subentities[i].empty())
            entity->getSubEntity(static_cast<unsigned int>(i))->setMaterialName(subentities[i]);
    }
    return entity;
}

// The name doubles as the marker by which CreateDefaultDirectionalLight recognises its own light.
// A function-local static is built on first use and lives on, so the returned reference stays
// valid.
const std::string& DefaultLightName()
{
    static const std::string name = "__defaultDirectionalLight";
    return name;
}

// Returns true only when a light was created. A second call on the same scene manager finds the
// light by name and returns false without touching light or ambient colour.
bool CreateDefaultDirectionalLight(Ogre::SceneManager* sceneManager, Types::UpAxis upAxis)
{
    if (sceneManager->hasLight(DefaultLightName()))
        return false;
    Ogre::Light* light = sceneManager->createLight(DefaultLightName());
    light->setType(Ogre::Light::LT_DIRECTIONAL);
    light->setDiffuseColour(Ogre::ColourValue(0.9f, 0.9f, 0.9f, 1));
    light->setSpecularColour(Ogre::ColourValue(0.2f, 0.2f, 0.2f, 1));
    const Ogre::Vector3 up = upAxis == Types::UP_AXIS_Z ? Ogre::Vector3::UNIT_Z : Ogre::Vector3::UNIT_Y;
    // The light sits up and to the side and points back at the origin. With Y up, the position is
    // (-1, 1, 0) and the direction (1, -1, 0); with Z up they are (-1, 0, 1) and (1, 0, -1).
    const Ogre::Vector3 position = up + Ogre::Vector3(-1, 0, 0);
    light->setPosition(position);
    light->setDirection(-position);
    // Ambient light is raised only when it is still black, so a value the scene has set is
    // preserved.
    if (sceneManager->getAmbientLight() == Ogre::ColourValue::Black)
        sceneManager->setAmbientLight(Ogre::ColourValue(0.2f, 0.2f, 0.2f, 1));
    return true;
}

// Gives the largest power of two strictly below size, so an exact power steps down: 9 gives 8, but
// 8 gives 4. The result does not go under 1, which is what sizes of 2 or less return.
int PreviousPowerOfTwo(int size)
{
    int power = 1;
    while (power * 2 < size)
        power *= 2;
    return power;
}

// ---------------------------------------------------------------- paths

bool IsAbsolutePath(const std::string& path)
{
    return path.size() >= 2 && (path[1] == ':' || (path[0] == '\\' && path[1] == '\\'));
}

// Rewrites the path in place, resolving relative input against the current working directory.
// Backslashes become slashes first, since only Windows treats them as separators.
void MakeFullPath(std::string& path)
{
    std::string portable = path;
    std::replace(portable.begin(), portable.end(), '\\', '/');
    std::error_code ec;
    // The overload with an error code does not throw for file system errors; on failure path keeps
    // its original text, backslashes included. Normalising is purely textual, so "a/../b" becomes
    // "b" without checking that "a" exists.
    const std::filesystem::path full = std::filesystem::absolute(portable, ec);
    if (!ec)
        path = full.lexically_normal().string();
}

std::string JoinPath(const std::string& baseFolder, const std::string& path)
{
    // An absolute path is returned exactly as written and is not normalised, unlike the joined
    // result below.
    if (IsAbsolutePath(path))
        return path;
    std::string result = baseFolder;
    if (!result.empty() && result.back() != '\\' && result.back() != '/')
        result += '/';
    // Leading separators are dropped so that exactly one stands between the parts: "scenes" and
    // "/tex/a.png" give "scenes/tex/a.png" before it is made absolute. A path that is empty or
    // only separators adds nothing, leaving the base folder.
    const size_t start = path.find_first_not_of("\\/");
    if (start != std::string::npos)
        result += path.substr(start);
    MakeFullPath(result);
    return result;
}

// True for empty text as well, because all_of holds for an empty range; callers that need at least
// one digit must test for that themselves. Signs, spaces and decimal points make it false.
bool IsAllDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}
} // namespace OgreMaxUtilities
} // namespace OgreMax
