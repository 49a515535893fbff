/*
 * Checks how scene XML attributes, keywords, nested elements and paths turn into Ogre and OgreMax
 * values, and which fallbacks and errors go with them. The XML tests parse a short literal through
 * XmlText and hand its root element to the reader under test, which returns a value or fills an
 * object passed by reference. Keyword tests call the parsers directly; where a parser throws,
 * ErrorOf turns the exception into text that can be compared whole. No state passes from one test
 * to the next, so their order does not matter.
 */
#include "SceneLoader/OgreMaxUtilities.h"

#include <OgreException.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{
using namespace OgreMax;

// Parses one element from text; the document lives as long as the fixture.
class XmlText
{
public:
    explicit XmlText(const char* text)
    {
        m_doc.Parse(text);
        // EXPECT is used because ASSERT returns from its function, which a constructor does not
        // allow. A test therefore runs on after malformed text, and Root may then be null.
        EXPECT_FALSE(m_doc.Error()) << text;
    }
    // The element belongs to m_doc, so the pointer is good only while this object lives. Keep the
    // XmlText in a named variable, not a temporary.
    const TiXmlElement* Root() const { return m_doc.RootElement(); }

private:
    TiXmlDocument m_doc;
};

TEST(AttributeReadersTest, AbsentAndEmptyGiveTheDefault)
{
    XmlText absent("<e/>");
    // Every attribute is present but empty here, so the loop shows that an empty value is treated
    // like a missing one.
    XmlText empty("<e s=\"\" f=\"\" i=\"\" u=\"\" b=\"\" pixelFormat=\"\" textureType=\"\" visibility=\"\"/>");
    for (const TiXmlElement* e : {absent.Root(), empty.Root()})
    {
        EXPECT_EQ(OgreMaxUtilities::ReadStringAttr(e, "s"), "");
        EXPECT_EQ(OgreMaxUtilities::ReadStringAttrOrDefault(e, "s", "dflt"), "dflt");
        EXPECT_FLOAT_EQ(OgreMaxUtilities::ReadRealAttr(e, "f", 2.5f), 2.5f);
        EXPECT_EQ(OgreMaxUtilities::ReadIntAttr(e, "i", -3), -3);
        EXPECT_EQ(OgreMaxUtilities::ReadUIntAttr(e, "u", 9u), 9u);
        // Two opposite defaults are tried, since one alone would also pass with a fixed result. An
        // empty text converts to false in TextToBool, so the reader has to catch it before
        // converting, or the default of true would be lost.
        EXPECT_TRUE(OgreMaxUtilities::ReadBoolAttr(e, "b", true));
        EXPECT_FALSE(OgreMaxUtilities::ReadBoolAttr(e, "b", false));
        // The result has three states and is not a bool: 0 stands for "not given", and
        // PresentValues gets 2 for "no".
        EXPECT_EQ(OgreMaxUtilities::ReadOptionalBoolAttr(e, "b"), 0);
        EXPECT_EQ(OgreMaxUtilities::ReadPixelFormatAttr(e, Ogre::PF_R8G8B8), Ogre::PF_R8G8B8);
        EXPECT_EQ(OgreMaxUtilities::ReadTextureTypeAttr(e, Ogre::TEX_TYPE_3D), Ogre::TEX_TYPE_3D);
        EXPECT_EQ(OgreMaxUtilities::ReadVisibilityAttr(e), Types::NODE_VISIBILITY_DEFAULT);
        EXPECT_EQ(OgreMaxUtilities::ReadColour(e), Ogre::ColourValue(0, 0, 0, 1));
        // Both start at 0 so that the 1 and 10000 below must have been written by LoadClipping.
        float nearD = 0, farD = 0;
        OgreMaxUtilities::LoadClipping(e, nearD, farD);
        EXPECT_EQ(nearD, 1.0f);
        EXPECT_EQ(farD, 10000.0f);
        Ogre::HardwareBuffer::Usage usage = 0;
        // Starts as the opposite of the expected default, so a reader that left it alone would
        // fail.
        bool shadowed = false;
        OgreMaxUtilities::LoadBufferUsage(e, usage, shadowed);
        EXPECT_EQ(usage, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
        EXPECT_TRUE(shadowed);
    }
}

TEST(AttributeReadersTest, PresentValues)
{
    // The y and planeZ attributes are left out on purpose, to show what a partly given vector or
    // plane becomes.
    XmlText x("<e s=\"text\" f=\"1.5\" i=\"-7\" u=\"12\" b=\"no\" pixelFormat=\"PF_L8\" textureType=\"Cubic\" "
              "visibility=\"treeHidden\" x=\"1\" z=\"3\" planeX=\"0\" planeY=\"1\" planeD=\"-4\"/>");
    const TiXmlElement* e = x.Root();
    EXPECT_EQ(OgreMaxUtilities::ReadStringAttr(e, "s"), "text");
    EXPECT_FLOAT_EQ(OgreMaxUtilities::ReadRealAttr(e, "f", 0), 1.5f);
    EXPECT_EQ(OgreMaxUtilities::ReadIntAttr(e, "i", 0), -7);
    EXPECT_EQ(OgreMaxUtilities::ReadUIntAttr(e, "u", 0), 12u);
    EXPECT_FALSE(OgreMaxUtilities::ReadBoolAttr(e, "b", true));
    EXPECT_EQ(OgreMaxUtilities::ReadOptionalBoolAttr(e, "b"), 2);
    EXPECT_EQ(OgreMaxUtilities::ReadPixelFormatAttr(e, Ogre::PF_UNKNOWN), Ogre::PF_L8);
    EXPECT_EQ(OgreMaxUtilities::ReadTextureTypeAttr(e, Ogre::TEX_TYPE_1D), Ogre::TEX_TYPE_CUBE_MAP);
    EXPECT_EQ(OgreMaxUtilities::ReadVisibilityAttr(e), Types::NODE_TREE_HIDDEN);
    EXPECT_EQ(OgreMaxUtilities::ReadVector3(e), Ogre::Vector3(1, 0, 3));
    // All four defaults are 9, so a 9 in the result marks an attribute that was missing. Only
    // planeZ is, which gives the normal (0, 1, 9); it also shows that the normal is not scaled to
    // unit length.
    const Ogre::Plane plane = OgreMaxUtilities::ReadPlane(e, 9, 9, 9, 9);
    EXPECT_EQ(plane.normal, Ogre::Vector3(0, 1, 9));
    EXPECT_EQ(plane.d, -4.0f);
}

TEST(TextToBoolTest, Words)
{
    // False is a short list of words in either case, plus the empty text. Whatever is not on it
    // counts as true, so "off", "n" and even "00" are true below.
    for (const char* falseText : {"FALSE", "false", "No", "NO", "0", ""})
        EXPECT_FALSE(OgreMaxUtilities::TextToBool(falseText)) << falseText;
    for (const char* trueText : {"true", "yes", "1", "00", "off", "n", "anything"})
        EXPECT_TRUE(OgreMaxUtilities::TextToBool(trueText)) << trueText;
}

// Runs f and returns "description @source" of the exception, so one comparison covers both the
// message and the function named as its source. Only InvalidParametersException is caught; another
// type passes through and fails the test. "no error" matches no expected message, so a parser that
// does not throw fails as well.
template <typename F>
std::string ErrorOf(F&& f)
{
    try
    {
        f();
    }
    catch (const Ogre::InvalidParametersException& e)
    {
        return e.getDescription() + " @" + e.getSource();
    }
    return "no error";
}

TEST(KeywordParsersTest, CaseInsensitiveWords)
{
    EXPECT_EQ(OgreMaxUtilities::ParseLightType("Directional"), Ogre::Light::LT_DIRECTIONAL);
    EXPECT_EQ(OgreMaxUtilities::ParseLightType("SPOT"), Ogre::Light::LT_SPOTLIGHT);
    EXPECT_EQ(OgreMaxUtilities::ParseProjectionType("Perspective"), Ogre::PT_PERSPECTIVE);
    EXPECT_EQ(OgreMaxUtilities::ParseBillboardOrigin("BottomCenter"), Ogre::BBO_BOTTOM_CENTER);
    EXPECT_EQ(OgreMaxUtilities::ParseShadowTechnique("TextureModulativeIntegrated"),
              Ogre::SHADOWTYPE_TEXTURE_MODULATIVE_INTEGRATED);
    EXPECT_EQ(OgreMaxUtilities::ParseHardwareBufferUsage("DynamicWriteOnly"),
              Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY);
    EXPECT_EQ(OgreMaxUtilities::ParseUpAxis("Z"), Types::UP_AXIS_Z);
    EXPECT_EQ(OgreMaxUtilities::ParseAnimationRotationInterpolationMode("Spherical"),
              Ogre::Animation::RIM_SPHERICAL);
    EXPECT_EQ(OgreMaxUtilities::ParseTransformSpace("World"), Ogre::Node::TS_WORLD);
}

TEST(KeywordParsersTest, UnknownWords)
{
    EXPECT_EQ(ErrorOf([] { OgreMaxUtilities::ParseLightType("Sun"); }),
              "Invalid light type specified: Sun @OgreMaxUtilities::ParseLightType");
    // The same letters in capitals are a valid format. Unlike the light types above, pixel formats
    // are matched with their case.
    EXPECT_EQ(ErrorOf([] { OgreMaxUtilities::ParsePixelFormat("pf_l8"); }),
              "Invalid pixel format specified: pf_l8 @OgreMaxUtilities::ParsePixelFormat");
    EXPECT_EQ(ErrorOf([] { OgreMaxUtilities::ParseTextureType("4D"); }),
              "Invalid texture type specified: 4D @OgreMaxUtilities::ParseTextureType");
    // Fog mode and node visibility fall back to a default on an unknown word, where the three
    // parsers above throw.
    EXPECT_EQ(OgreMaxUtilities::ParseFogMode("Thick"), Ogre::FOG_NONE);
    EXPECT_EQ(OgreMaxUtilities::ParseNodeVisibility("Glowing"), Types::NODE_VISIBILITY_DEFAULT);
    // Starts at a value no parse here gives, to show that a failed parse overwrites it with 0.
    // Callers must look at the returned bool and cannot count on their old value being kept.
    Ogre::SceneTypeMask type = 99;
    EXPECT_FALSE(OgreMaxUtilities::ParseSceneType("OctreeSceneManager", type));
    EXPECT_EQ(type, 0);
    EXPECT_TRUE(OgreMaxUtilities::ParseSceneType("ExteriorClose", type));
    EXPECT_EQ(type, Ogre::ST_EXTERIOR_CLOSE);
}

TEST(KeywordParsersTest, PixelFormatsAreExact)
{
    EXPECT_EQ(OgreMaxUtilities::ParsePixelFormat("PF_L8"), 1);
    EXPECT_EQ(OgreMaxUtilities::ParsePixelFormat("PF_FLOAT32_RGBA"), Ogre::PF_FLOAT32_RGBA);
    EXPECT_EQ(OgreMaxUtilities::ParsePixelFormat("PF_SHORT_RGB"), Ogre::PF_SHORT_RGB);
}

TEST(KeywordParsersTest, RenderQueue)
{
    // Each case is a number, a queue name, or a name plus an offset, with or without spaces around
    // the plus. Empty text gives the main queue, 50. The plain number 300 comes back as 44, which
    // is 300 - 256, as in an eight-bit id. A sum stops at the highest queue: overlay is 100, and
    // 100 + 10 is cut to 105.
    const struct
    {
        const char* text;
        int id;
    } cases[] = {{"", 50},          {"7", 7},          {"300", 44},       {"main", 50},
                 {"Main+3", 53},    {"overlay+10", 105}, {"Queue1 + 2", 12}, {"background", 0},
                 {"max", 105},      {"SkiesLate+1", 96}};
    for (const auto& c : cases)
        EXPECT_EQ(OgreMaxUtilities::ParseRenderQueue(c.text), c.id) << c.text;
    // Ogre has no queue of this number, as the main queue takes the place between queues 4 and 6.
    EXPECT_EQ(ErrorOf([] { OgreMaxUtilities::ParseRenderQueue("queue5"); }),
              "Invalid render queue specified: queue5 @OgreMaxUtilities::ParseRenderQueue");
}

TEST(CompositeReadersTest, RotationForms)
{
    // Two forms at once: the quaternion wins and angleX is ignored. Ogre's constructor takes w
    // first, so qy = 1 is the third argument below.
    XmlText both("<r qx=\"0\" qy=\"1\" qz=\"0\" qw=\"0\" angleX=\"1\"/>");
    EXPECT_EQ(OgreMaxUtilities::ReadRotation(both.Root()), Ogre::Quaternion(0, 0, 1, 0));
    // The empty axisX and the missing axisZ both count as 0, which leaves the y axis. The angle is
    // in radians, here a quarter turn.
    XmlText axis("<r axisX=\"\" axisY=\"1\" angle=\"1.5707963\"/>");
    EXPECT_TRUE(OgreMaxUtilities::ReadRotation(axis.Root())
                    .equals(Ogre::Quaternion(Ogre::Radian(Ogre::Math::HALF_PI), Ogre::Vector3::UNIT_Y),
                            Ogre::Radian(1e-4f)));
    XmlText none("<r/>");
    EXPECT_EQ(OgreMaxUtilities::ReadRotation(none.Root()), Ogre::Quaternion::IDENTITY);

    // Three different angles, so that two rotation orders cannot give the same result by chance.
    // They must match the numbers written into the XML text below.
    const Ogre::Radian x(0.3f), y(0.5f), z(0.7f);
    // Pairs each order text with the Ogre function that must give the same rotation. Two letters
    // settle the order, as the third follows from them. Empty or one-letter text gives XYZ. Case
    // matters: "xy" is XYZ, but "XY" ends up as ZYX, like "zy".
    const struct
    {
        const char* order;
        void (Ogre::Matrix3::*build)(const Ogre::Radian&, const Ogre::Radian&, const Ogre::Radian&);
    } orders[] = {{"", &Ogre::Matrix3::FromEulerAnglesXYZ},  {"X", &Ogre::Matrix3::FromEulerAnglesXYZ},
                  {"xy", &Ogre::Matrix3::FromEulerAnglesXYZ}, {"xz", &Ogre::Matrix3::FromEulerAnglesXZY},
                  {"yx", &Ogre::Matrix3::FromEulerAnglesYXZ}, {"yz", &Ogre::Matrix3::FromEulerAnglesYZX},
                  {"zx", &Ogre::Matrix3::FromEulerAnglesZXY}, {"zy", &Ogre::Matrix3::FromEulerAnglesZYX},
                  {"XY", &Ogre::Matrix3::FromEulerAnglesZYX}};
    for (const auto& o : orders)
    {
        const std::string text = std::string("<r angleX=\"0.3\" angleY=\"0.5\" angleZ=\"0.7\" order=\"") + o.order + "\"/>";
        XmlText euler(text.c_str());
        Ogre::Matrix3 m;
        (m.*o.build)(x, y, z);
        EXPECT_TRUE(OgreMaxUtilities::ReadRotation(euler.Root()).equals(Ogre::Quaternion(m), Ogre::Radian(1e-4f)))
            << o.order;
    }
}

TEST(CompositeReadersTest, BoundingVolume)
{
    // The text holds more than should be loaded: three faces against a faceCount of 2, and a
    // fourth vertex in the first face. Both extras must be dropped, and coordinates left out
    // become 0.
    XmlText mesh("<bv type=\"Mesh\" faceCount=\"2\"><size x=\"1\" y=\"2\" z=\"3\"/><faces>"
                 "<face><v x=\"1\"/><v y=\"2\"/><v z=\"3\"/><v x=\"9\"/></face>"
                 "<face><v/><v/><v x=\"-1\"/></face><face><v x=\"5\"/></face></faces></bv>");
    Types::BoundingVolume volume;
    OgreMaxUtilities::LoadBoundingVolume(mesh.Root(), volume);
    EXPECT_EQ(volume.type, Types::BoundingVolume::MESH);
    EXPECT_EQ(volume.boxSize, Ogre::Vector3(1, 2, 3));
    ASSERT_EQ(volume.meshFaces.size(), 2u);
    EXPECT_EQ(volume.meshFaces[0].vertex[2], Ogre::Vector3(0, 0, 3));
    EXPECT_EQ(volume.meshFaces[1].vertex[2], Ogre::Vector3(-1, 0, 0));

    // Without a type attribute the parser gets an empty text and throws, hence the two spaces in
    // the expected message.
    XmlText untyped("<bv radius=\"2\"/>");
    EXPECT_EQ(ErrorOf([&] { OgreMaxUtilities::LoadBoundingVolume(untyped.Root(), volume); }),
              "Invalid bounding volume type specified:  @OgreMaxUtilities::ParseBoundingVolumeType");
}

TEST(CompositeReadersTest, ListsAndText)
{
    // The lists are mixed with a foreign element and one noteTrack lies a level deeper, so each
    // loader has to pick its own direct children.
    XmlText x("<e><customParameter id=\"3\" x=\"1\" w=\"4\"/><other/><customParameter/>"
              "<subentity index=\"1\" materialName=\"B\"/><subentity materialName=\"A\"/>"
              "<noteTrack name=\"t\"><note time=\"0.5\">hello</note><note><![CDATA[raw]]></note></noteTrack>"
              "<deep><noteTrack/></deep></e>");
    Types::CustomParameters params;
    OgreMaxUtilities::LoadCustomParameters(x.Root(), params);
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].id, 3);
    EXPECT_EQ(params[0].value, Ogre::Vector4(1, 0, 0, 4));
    EXPECT_EQ(params[1].id, 0);

    Types::Subentities subs;
    OgreMaxUtilities::LoadSubentities(x.Root(), subs);
    // Ordered by index, not by place in the document: "A" has no index, counts as 0 and comes
    // before "B" at 1.
    EXPECT_EQ(subs, (Types::Subentities{"A", "B"}));

    Types::NoteTracks tracks;
    OgreMaxUtilities::LoadNoteTracks(x.Root(), tracks);
    ASSERT_EQ(tracks.size(), 1u);
    ASSERT_EQ(tracks[0].notes.size(), 2u);
    EXPECT_EQ(tracks[0].notes[0].text, "hello");
    EXPECT_FLOAT_EQ(tracks[0].notes[0].time, 0.5f);
    EXPECT_EQ(tracks[0].notes[1].text, "raw");

    // Counts the whole tree, including the nested track and, as the "e" check shows, the starting
    // element itself. The child count below stays one level deep.
    EXPECT_EQ(OgreMaxUtilities::CountElementsNamed(x.Root(), "noteTrack"), 2);
    EXPECT_EQ(OgreMaxUtilities::CountChildElementsNamed(x.Root(), "noteTrack"), 1);
    EXPECT_EQ(OgreMaxUtilities::CountElementsNamed(x.Root(), "e"), 1);
    // The text inside the notes is not gathered up: an element holding only other elements has
    // empty text.
    EXPECT_EQ(OgreMaxUtilities::ReadElementText(x.Root()), "");
}

TEST(PathsTest, JoinAndAbsolute)
{
    const std::string cwd = std::filesystem::current_path().string();
    // The joined path is made absolute from the working directory. The slash that starts the
    // second part does not make it absolute, and one separator is left between the parts.
    EXPECT_EQ(OgreMaxUtilities::JoinPath("Media", "/meshes/a.mesh"), cwd + "/Media/meshes/a.mesh");
    EXPECT_EQ(OgreMaxUtilities::JoinPath("Media/", "\\meshes\\a.mesh"), cwd + "/Media/meshes/a.mesh");
    // A path with a drive letter is absolute, so the first part is dropped and the backslashes
    // stay as they are.
    EXPECT_EQ(OgreMaxUtilities::JoinPath("Media", "C:\\x\\a.mesh"), "C:\\x\\a.mesh");
    EXPECT_TRUE(OgreMaxUtilities::IsAbsolutePath("\\\\server\\share"));
    EXPECT_FALSE(OgreMaxUtilities::IsAbsolutePath("a"));
    EXPECT_EQ(OgreMaxUtilities::PreviousPowerOfTwo(1000), 512);
    EXPECT_EQ(OgreMaxUtilities::PreviousPowerOfTwo(3), 2);
    EXPECT_TRUE(OgreMaxUtilities::IsAllDigits("0123"));
    EXPECT_FALSE(OgreMaxUtilities::IsAllDigits("12a"));
}
} // namespace
