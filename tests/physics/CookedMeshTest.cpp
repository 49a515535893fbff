/*
 * Checks that mesh data survives encoding to bytes and decoding again, and that damaged bytes are
 * refused with an Ogre::Exception naming the fault and the file. One tetrahedron feeds the codec
 * tests, which damage copies of its encoded form in one place each. Later tests carry such bytes
 * through the shared mesh manager, build hulls from loose points and read triangles back from an
 * Ogre mesh. The manager outlives a single test, so the test using it empties it before and after.
 */
#include "Platform/Physics/CookedMesh.h"
#include "Platform/Physics/Resource.h"

#include <OgreException.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace VX::Physics;

namespace
{
MeshData Tetrahedron(int type)
{
    MeshData d;
    d.type = type;
    d.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
    d.indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    return d;
}

// Returns the exception's description, or an empty string when decoding succeeds, so callers can
// tell failure by a non-empty result. Exceptions of other types pass through and fail the test.
std::string DecodeError(const std::vector<unsigned char>& bytes)
{
    try
    {
        DecodeCookedMesh(bytes.data(), bytes.size(), "Meshes/test_c1.nxs");
    }
    catch (const Ogre::Exception& e)
    {
        return e.getDescription();
    }
    return "";
}

// Overwrites four bytes, lowest first, and never grows the buffer: at + 3 must lie inside it.
// 100000 is 0x000186A0 and is stored as A0 86 01 00.
void PutU32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
}
} // namespace

TEST(CookedMesh, RoundTripKeepsEveryValue)
{
    for (int type : {int(MT_Convex), int(MT_Triangle)})
    {
        MeshData in = Tetrahedron(type);
        in.vertices[1].x = -1234.5f;
        std::vector<unsigned char> bytes = EncodeCookedMesh(in);
        EXPECT_EQ(bytes.size(), kCookedHeaderSize + 4 * 12 + 12 * 4);
        EXPECT_EQ(std::memcmp(bytes.data(), "VXNX", 4), 0);
        MeshData out = DecodeCookedMesh(bytes.data(), bytes.size(), "t");
        EXPECT_EQ(out.type, type);
        EXPECT_EQ(out.vertices, in.vertices);
        EXPECT_EQ(out.indices, in.indices);
    }
}

TEST(CookedMesh, TruncatedAtEveryByteIsAnError)
{
    std::vector<unsigned char> bytes = EncodeCookedMesh(Tetrahedron(MT_Triangle));
    // The full length is left out because it decodes without error; every shorter prefix, the
    // empty one included, must fail.
    for (std::size_t n = 0; n < bytes.size(); ++n)
    {
        // A buffer of exactly n bytes, so reading past it is caught by the
        // sanitizer builds.
        std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + long(n));
        EXPECT_NE(DecodeError(cut), "") << "length " << n;
    }
}

TEST(CookedMesh, CorruptFilesNameTheirFault)
{
    std::vector<unsigned char> good = EncodeCookedMesh(Tetrahedron(MT_Triangle));
    struct Case
    {
        const char* what;
        std::function<void(std::vector<unsigned char>&)> spoil;
        const char* expected;
    };
    // The offsets follow the layout: vertex count at 8, index count at 12, vertices from 16 and,
    // after 48 bytes of them, indices from 64. Lowering the index count from 12 to 11 leaves four
    // bytes over, hence oversized, and 0x7FC00000 is the bit pattern of a float NaN.
    const Case cases[] = {
        {"magic", [](auto& b) { b[0] = 'X'; }, "wrong magic"},
        {"version", [](auto& b) { b[4] = 9; }, "unsupported version 9"},
        {"one byte more", [](auto& b) { b.push_back(0); }, "oversized"},
        {"huge vertex count", [](auto& b) { PutU32(b, 8, 0xFFFFFFFFu); }, "vertex count 4294967295 over the limit"},
        {"more vertices than bytes", [](auto& b) { PutU32(b, 8, 100000); }, "truncated"},
        {"index count", [](auto& b) { PutU32(b, 12, 11); }, "oversized"},
        {"index past the vertices", [](auto& b) { PutU32(b, 16 + 48, 4); }, "index 4 is past the 4 vertices"},
        {"not a number", [](auto& b) { PutU32(b, 16, 0x7FC00000u); }, "not a finite number"},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> bytes = good;
        c.spoil(bytes);
        std::string error = DecodeError(bytes);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find("Meshes/test_c1.nxs"), std::string::npos) << c.what;
    }
}

TEST(CookedMesh, ManagerLoadsOnceAndSharesByName)
{
    MeshManager& meshes = MeshManager::Get();
    meshes.DestroyAll();
    MemoryResource file(EncodeCookedMesh(Tetrahedron(MT_Convex)));
    Mesh* first = meshes.Load(file, "ogre:hull_c1.nxs");
    MemoryResource other(EncodeCookedMesh(Tetrahedron(MT_Triangle)));
    // The name alone decides: the second file holds a triangle mesh, yet the first, convex one
    // comes back.
    EXPECT_EQ(meshes.Load(other, "ogre:hull_c1.nxs"), first);
    EXPECT_EQ(first->GetType(), MT_Convex);
    EXPECT_EQ(meshes.GetCount(), 1u);

    std::vector<unsigned char> broken = EncodeCookedMesh(Tetrahedron(MT_Convex));
    // Twenty bytes keep the 16-byte header and a single coordinate, so the decode must throw, and
    // no half-made entry may stay under the name.
    broken.resize(20);
    MemoryResource bad(broken);
    EXPECT_THROW(meshes.Load(bad, "ogre:broken_c1.nxs"), Ogre::Exception);
    EXPECT_FALSE(meshes.HasMesh("ogre:broken_c1.nxs"));
    meshes.DestroyAll();
}

TEST(CookedMesh, ConvexHullKeepsTheCorners)
{
    std::vector<Ogre::Vector3> points;
    // The low three bits of i pick the signs, giving the corners of a 20 by 10 by 40 box: i = 5
    // yields (10, -5, 20).
    for (int i = 0; i < 8; ++i)
        points.emplace_back(i & 1 ? 10.0f : -10.0f, i & 2 ? 5.0f : -5.0f, i & 4 ? 20.0f : -20.0f);
    points.emplace_back(0, 0, 0);  // inside: dropped
    points.emplace_back(1, 2, 3);
    MeshData hull = MakeConvexHull(points);
    EXPECT_EQ(hull.type, MT_Convex);
    EXPECT_EQ(hull.vertices.size(), 8u);
    EXPECT_EQ(hull.indices.size(), 12u * 3u);
    // It survives its own file format.
    std::vector<unsigned char> bytes = EncodeCookedMesh(hull);
    EXPECT_EQ(DecodeCookedMesh(bytes.data(), bytes.size(), "hull").vertices.size(), 8u);

    // Four points in one plane, or a single point, enclose no volume.
    EXPECT_THROW(MakeConvexHull({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), Ogre::Exception);
    EXPECT_THROW(MakeConvexHull({{0, 0, 0}}), Ogre::Exception);
}

#include "OgreTestRoot.h"

#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>

TEST(CookedMesh, ReadsTheTrianglesOfARenderMesh)
{
    OgreTestRoot::Get();
    Ogre::ManualObject manual("tetra");
    manual.begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    const Ogre::Vector3 corners[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
    for (const Ogre::Vector3& c : corners)
        manual.position(c);
    for (std::uint32_t i : {0u, 2u, 1u, 0u, 1u, 3u, 0u, 3u, 2u, 1u, 2u, 3u})
        manual.index(i);
    manual.end();
    Ogre::MeshPtr mesh = manual.convertToMesh("Meshes/tetra_test.mesh");

    MeshData triangles = MeshDataFromOgreMesh(*mesh, MT_Triangle);
    EXPECT_EQ(triangles.type, MT_Triangle);
    EXPECT_EQ(triangles.vertices.size(), 4u);
    EXPECT_EQ(triangles.indices, (std::vector<std::uint32_t>{0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3}));
    MeshData hull = MeshDataFromOgreMesh(*mesh, MT_Convex);
    EXPECT_EQ(hull.type, MT_Convex);
    EXPECT_EQ(hull.vertices.size(), 4u);
    Ogre::MeshManager::getSingleton().remove(mesh);
}
