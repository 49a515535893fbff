// Model files into records: the records' defaults and the reader's rules.
#include "scene_env.h"

#include "SceneLoader/OgreMaxModel.h"

#include <OgreException.h>
#include <OgreMatrix3.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

using namespace OgreMax;
using namespace OgreMax::Types;
using scene_test::Parse;

namespace
{
// Reader exceptions pass straight through, which the EXPECT_THROW checks below rely on.
NodeParameters ReadNode(const std::string& xml)
{
    OgreMaxModel model;
    NodeParameters node;
    model.LoadNode(Parse(xml), node);
    return node;
}

// Objects of all kinds share one list in file order, so i counts across kinds: after two cameras a
// billboard set is at 2. A bad index throws, but the cast is unchecked, so T must match the
// element at i.
template <typename T>
const T& Object(const NodeParameters& node, size_t i = 0)
{
    return static_cast<const T&>(*node.objects.at(i));
}

// A quaternion and its negative describe the same rotation, so either sign is accepted.
bool Near(const Ogre::Quaternion& a, const Ogre::Quaternion& b)
{
    return a.equals(b, Ogre::Radian(1e-4f)) || a.equals(-b, Ogre::Radian(1e-4f));
}
} // namespace

TEST(SceneRecords, DefaultsAreTheFormats)
{
    EntityParameters e;
    EXPECT_EQ(e.objectType, OBJECT_ENTITY);
    EXPECT_EQ(e.renderQueue, 50);
    EXPECT_TRUE(e.castShadows);
    EXPECT_EQ(e.vertexBufferUsage, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    EXPECT_TRUE(e.vertexBufferShadowed && e.indexBufferShadowed);
    LightParameters l;
    EXPECT_EQ(l.lightType, Ogre::Light::LT_POINT);
    EXPECT_FALSE(l.castShadows);
    // Angles are held in radians, so the way back to degrees needs a tolerance.
    EXPECT_NEAR(l.spotlightInnerAngle.valueDegrees(), 40, 1e-4);
    EXPECT_NEAR(l.spotlightOuterAngle.valueDegrees(), 30, 1e-4);
    EXPECT_EQ(l.attenuationRange, 100000);
    EXPECT_EQ(l.attenuationConstant, 1);
    EXPECT_EQ(l.direction, Ogre::Vector3::UNIT_Z);
    CameraParameters c;
    EXPECT_EQ(c.nearClip, 100);
    EXPECT_EQ(c.farClip, 100000);
    EXPECT_FLOAT_EQ(c.aspectRatio, 1.33f);
    EXPECT_EQ(c.direction, Ogre::Vector3::NEGATIVE_UNIT_Z);
    BillboardSetParameters b;
    EXPECT_EQ(b.billboardOrigin, Ogre::BBO_CENTER);
    EXPECT_EQ(b.billboardRotationType, Ogre::BBR_TEXCOORD);
    EXPECT_TRUE(b.autoExtendPool);
    PlaneParameters p;
    EXPECT_EQ(p.upVector, Ogre::Vector3::UNIT_Z);
    EXPECT_TRUE(p.createMovablePlane);
    NodeParameters n;
    EXPECT_EQ(n.scale, Ogre::Vector3::UNIT_SCALE);
    EXPECT_FALSE(n.extraData);
}

TEST(ModelReader, NodeNamesScaleAndExtraData)
{
    // With both attributes filled, modelFile wins. An empty modelFile counts as absent, and
    // modelName is used in its place.
    NodeParameters both = ReadNode(R"(<node modelFile="a.model" modelName="b.model"/>)");
    EXPECT_EQ(both.modelFile, "a.model");
    EXPECT_EQ(ReadNode(R"(<node modelFile="" modelName="b.model"/>)").modelFile, "b.model");

    NodeParameters scaled = ReadNode(R"(<node><scale x="2"/><node name="c"/></node>)");
    // A scale element that names just x gives 0 for y and z, not 1. The unit scale applies when
    // the element is missing altogether, as on the child, which does not copy its parent's scale
    // either.
    EXPECT_EQ(scaled.scale, Ogre::Vector3(2, 0, 0));
    ASSERT_EQ(scaled.children.size(), 1u);
    EXPECT_EQ(scaled.children[0].scale, Ogre::Vector3::UNIT_SCALE);
    EXPECT_FALSE(scaled.extraData);
    EXPECT_TRUE(ReadNode(R"(<node id="7"/>)").extraData);

    NodeParameters anim = ReadNode(R"(<node><animations><animation name="a">
        <keyframe time="1"><scale x="2"/></keyframe><keyframe time="2"/></animation></animations></node>)");
    ASSERT_EQ(anim.animations.at(0).keyframes.size(), 2u);
    // Keyframes follow the same rule as nodes: a partial scale fills with 0, a missing one stays
    // at 1.
    EXPECT_EQ(anim.animations[0].keyframes[0].scale, Ogre::Vector3(2, 0, 0));
    EXPECT_EQ(anim.animations[0].keyframes[1].scale, Ogre::Vector3::UNIT_SCALE);
    EXPECT_EQ(anim.animations[0].interpolationMode, Ogre::Animation::IM_SPLINE);
}

TEST(ModelReader, LightRangeOnlyForSpotsAndAttenuationKeepsTheRest)
{
    // The point light has a range that must be ignored. The spot has its type in capitals, an
    // empty inner angle and an attenuation that gives only the range.
    NodeParameters n = ReadNode(R"(<node>
        <light type="point"><lightRange inner="0.1" outer="0.2"/></light>
        <light type="SPOT"><lightRange inner="" outer="0.2"/><lightAttenuation range="50"/></light>
    </node>)");
    const auto& point = Object<LightParameters>(n, 0);
    EXPECT_NEAR(point.spotlightOuterAngle.valueDegrees(), 30, 1e-4);
    EXPECT_FALSE(point.castShadows);
    const auto& spot = Object<LightParameters>(n, 1);
    EXPECT_EQ(spot.lightType, Ogre::Light::LT_SPOTLIGHT);
    // The empty inner value leaves the record's default of 40 degrees, while outer is taken as
    // given, in radians.
    EXPECT_NEAR(spot.spotlightInnerAngle.valueDegrees(), 40, 1e-4);
    EXPECT_FLOAT_EQ(spot.spotlightOuterAngle.valueRadians(), 0.2f);
    EXPECT_EQ(spot.attenuationRange, 50);
    // The attenuation element overwrites just the attributes it carries, so these three keep their
    // defaults.
    EXPECT_EQ(spot.attenuationConstant, 1);
    EXPECT_EQ(spot.attenuationLinear, 0);
    EXPECT_EQ(spot.attenuationQuadric, 0);
}

TEST(ModelReader, CameraClippingAndBillboards)
{
    NodeParameters n = ReadNode(R"(<node>
        <camera/><camera><clipping/></camera>
        <billboardSet><billboard rotation="0.5"><rotation axisX="0" axisY="0" axisZ="1" angle="1.25"/></billboard>
                      <billboard rotation="0.5"/></billboardSet>
    </node>)");
    // A missing clipping element leaves the record's 100 and 100000, but an empty one sets 1 and
    // 10000. Absent and empty are therefore different cases here.
    EXPECT_EQ(Object<CameraParameters>(n, 0).nearClip, 100);
    EXPECT_EQ(Object<CameraParameters>(n, 0).farClip, 100000);
    EXPECT_EQ(Object<CameraParameters>(n, 1).nearClip, 1);
    EXPECT_EQ(Object<CameraParameters>(n, 1).farClip, 10000);
    const auto& set = Object<BillboardSetParameters>(n, 2);
    // The reader chooses vertex rotation when the file says nothing, although a bare record starts
    // with BBR_TEXCOORD.
    EXPECT_EQ(set.billboardRotationType, Ogre::BBR_VERTEX);
    EXPECT_EQ(set.width, 10);
    ASSERT_EQ(set.billboards.size(), 2u);
    // The nested rotation element wins over the rotation attribute. The second billboard has no
    // such element and keeps the attribute's 0.5.
    EXPECT_NEAR(set.billboards[0].rotationAngle.valueRadians(), 1.25f, 1e-5);
    EXPECT_NEAR(set.billboards[1].rotationAngle.valueRadians(), 0.5f, 1e-5);
}

struct QueueCase
{
    // Raw XML pasted into the entity tag. An empty string means the attribute is absent, unlike
    // renderQueue="", which is present and empty.
    const char* attribute;
    int queue;
};

TEST(ModelReader, RenderQueueArithmeticAndEmptyLikeAbsent)
{
    // Names stand for Ogre's queue numbers, in any case and with spaces allowed around the plus:
    // main is 50, so main+3 is 53, and Queue1 is 10, so adding 2 gives 12. Overlay is 100, and
    // adding 10 stops at Ogre's maximum of 105.
    const QueueCase cases[] = {{"", 50},          {"renderQueue=\"\"", 50},           {"renderQueue=\"main+3\"", 53},
                               {"renderQueue=\"overlay+10\"", 105}, {"renderQueue=\"Queue1 + 2\"", 12},
                               {"renderQueue=\"77\"", 77},          {"renderQueue=\"skiesLate\"", 95}};
    for (const auto& c : cases)
    {
        NodeParameters n = ReadNode(std::string("<node><entity meshFile=\"a.mesh\" ") + c.attribute + "/></node>");
        EXPECT_EQ(Object<EntityParameters>(n).renderQueue, c.queue) << c.attribute;
    }
    // Ogre has no queue 5, and an unknown name throws instead of falling back to main.
    EXPECT_THROW(ReadNode(R"(<node><entity renderQueue="queue5"/></node>)"), Ogre::InvalidParametersException);
}

struct RotationCase
{
    const char* attributes;
    Ogre::Quaternion expected;
};

TEST(ModelReader, RotationFormsAndEulerOrders)
{
    // Three different angles make the orders give different rotations, so a mixed-up order cannot
    // pass by chance.
    Ogre::Radian x(0.3f), y(0.5f), z(0.7f);
    // Builds the expected value with Ogre's own function for an order. The angles go in as x, y, z
    // each time, and Ogre gives the first argument to the axis named first, so for ZYX the x angle
    // turns about Z.
    auto euler = [&](void (Ogre::Matrix3::*build)(const Ogre::Radian&, const Ogre::Radian&, const Ogre::Radian&)) {
        Ogre::Matrix3 m;
        (m.*build)(x, y, z);
        return Ogre::Quaternion(m);
    };
    // The first row shows that quaternion attributes win over Euler angles, and Ogre's constructor
    // takes w first, so qy = 1 is the third argument. The order text is matched in any case: "X"
    // gives XYZ, but "XY" gives ZYX, just as "zy" does. A lone w is no known form and leaves the
    // identity.
    const RotationCase cases[] = {
        {R"(qx="0" qy="1" qz="0" qw="0" angleX="1")", Ogre::Quaternion(0, 0, 1, 0)},
        {R"(axisX="0" axisY="1" axisZ="0" angle="0.5")", Ogre::Quaternion(Ogre::Radian(0.5f), Ogre::Vector3::UNIT_Y)},
        {R"(angleX="0.3" angleY="0.5" angleZ="0.7" order="zy")", euler(&Ogre::Matrix3::FromEulerAnglesZYX)},
        {R"(angleX="0.3" angleY="0.5" angleZ="0.7" order="X")", euler(&Ogre::Matrix3::FromEulerAnglesXYZ)},
        {R"(angleX="0.3" angleY="0.5" angleZ="0.7" order="XY")", euler(&Ogre::Matrix3::FromEulerAnglesZYX)},
        {R"(angleX="0.3" angleY="0.5" angleZ="0.7" order="yx")", euler(&Ogre::Matrix3::FromEulerAnglesYXZ)},
        {R"(angleX="0.3" angleY="0.5" angleZ="0.7" order="xz")", euler(&Ogre::Matrix3::FromEulerAnglesXZY)},
        {R"(w="1")", Ogre::Quaternion::IDENTITY}};
    for (const auto& c : cases)
    {
        NodeParameters n = ReadNode(std::string("<node><rotation ") + c.attributes + "/></node>");
        EXPECT_TRUE(Near(n.orientation, c.expected)) << c.attributes << " gave " << n.orientation;
    }
}

TEST(ModelReader, NamesLeavingTheResourceFoldersAreRefused)
{
    // Covers a leading step up, absolute paths, a drive letter and backslashes as separators.
    // Meshes/../../x.mesh goes down one folder and up two, so it ends one above the start.
    const char* refused[] = {R"(<node><entity meshFile="../secret.mesh"/></node>)",
                             R"(<node><entity meshFile="/etc/passwd"/></node>)",
                             R"(<node><entity meshFile="C:\Windows\x.mesh"/></node>)",
                             R"(<node><entity meshFile="Meshes/../../x.mesh"/></node>)",
                             R"(<node modelFile="..\up.model"/>)",
                             R"(<node><particleSystem file="../p"/></node>)"};
    for (const char* xml : refused)
    {
        // A try block in place of EXPECT_THROW, because the message is checked too.
        try
        {
            ReadNode(xml);
            ADD_FAILURE() << xml << " was accepted";
        }
        catch (const Ogre::InvalidParametersException& e)
        {
            EXPECT_NE(e.getDescription().find("leaves the game's resource folders"), std::string::npos);
        }
    }
    // Two dots inside a file name are not a step up.
    EXPECT_NO_THROW(ReadNode(R"(<node><entity meshFile="Meshes/a..b.mesh"/></node>)"));
}

TEST(ModelReader, SizesFromTheFileAreCapped)
{
    EXPECT_THROW(ReadNode(R"(<node><billboardSet poolSize="4000000000"/></node>)"), Ogre::InvalidParametersException);
    EXPECT_THROW(ReadNode(R"(<node><plane xSegments="100000"/></node>)"), Ogre::InvalidParametersException);
    // A subentity index far past the list names nothing and allocates nothing.
    NodeParameters n = ReadNode(R"(<node><entity meshFile="a.mesh"><subentities>
        <subentity index="2000000000" materialName="x"/><subentity index="0" materialName="y"/></subentities></entity></node>)");
    const auto& e = Object<EntityParameters>(n);
    // The list is as long as the number of subentity elements, here 2. The huge index is dropped,
    // and index 0 fills the first slot although it comes second in the file.
    ASSERT_EQ(e.subentities.size(), 2u);
    EXPECT_EQ(e.subentities[0], "y");
}
