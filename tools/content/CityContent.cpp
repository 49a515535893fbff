// The city's meshes and textures: ground, pavements, buildings of several
// sizes, the houses missions use as hideouts and the safe house, street
// props with their debris parts, the clouds decal and the sky.
// The physics runs at 40 units to the metre (gravity 392): the shapes below
// are drawn in decimetres and scaled by 4 when written, so a road is 480
// units (12 m) wide, a block 1600 and a building 120 to 1280 tall.
#include "CollisionMeshWriter.h"
#include "ContentTool.h"

#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreSubMesh.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>
#include <sstream>
#include <random>
#include <string>
#include <vector>

namespace
{
using Ogre::Vector3;

constexpr float kScale = 4.0f; // decimetres to game units

// ---------------------------------------------------------------- textures

void WriteTga(const std::string& path, int w, int h, const std::function<uint32_t(int, int)>& rgba)
{
    std::ofstream out(path, std::ios::binary);
    uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(w & 255), uint8_t(w >> 8),
                          uint8_t(h & 255), uint8_t(h >> 8), 32, 8 | 32};
    out.write(reinterpret_cast<char*>(header), 18);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint32_t c = rgba(x, y);
            uint8_t px[4] = {uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24), uint8_t(c)}; // BGRA
            out.write(reinterpret_cast<char*>(px), 4);
        }
}

uint32_t Rgba(float r, float g, float b, float a = 1)
{
    auto c = [](float v) { return uint32_t(std::min(1.0f, std::max(0.0f, v)) * 255.0f + 0.5f); };
    return c(r) << 24 | c(g) << 16 | c(b) << 8 | c(a);
}

void MakeTextures(ContentContext& ctx)
{
    // Facade: light wall with rows of dark windows, tinted per building by
    // its material's colour.
    WriteTga(ctx.Path("Textures/City/facade.tga"), 64, 64, [](int x, int y) {
        bool window = (x % 16) >= 4 && (x % 16) < 12 && (y % 16) >= 5 && (y % 16) < 13;
        return window ? Rgba(0.25f, 0.3f, 0.38f) : Rgba(0.92f, 0.92f, 0.9f);
    });
    WriteTga(ctx.Path("Textures/City/white.tga"), 4, 4, [](int, int) { return Rgba(1, 1, 1); });
    // Asphalt with a faint grain.
    std::mt19937 rng(7);
    std::vector<float> noise(128 * 128);
    for (auto& n : noise)
        n = std::uniform_real_distribution<float>(-0.04f, 0.04f)(rng);
    WriteTga(ctx.Path("Textures/City/asphalt.tga"), 128, 128, [&](int x, int y) {
        float v = 0.28f + noise[y * 128 + x];
        return Rgba(v, v, v + 0.01f);
    });
    // Pavement slabs.
    WriteTga(ctx.Path("Textures/City/pavement.tga"), 64, 64, [](int x, int y) {
        bool joint = x % 32 == 0 || y % 32 == 0;
        return joint ? Rgba(0.5f, 0.5f, 0.48f) : Rgba(0.7f, 0.69f, 0.66f);
    });
    WriteTga(ctx.Path("Textures/City/grass.tga"), 64, 64, [&](int x, int y) {
        float v = noise[(y * 2) * 128 + x * 2] * 3;
        return Rgba(0.25f + v, 0.5f + v, 0.18f);
    });
    // Road markings: a dashed centre line across a tile.
    WriteTga(ctx.Path("Textures/City/road_line.tga"), 16, 64, [](int x, int y) {
        bool paint = x >= 6 && x < 10 && (y % 32) < 18;
        return paint ? Rgba(0.95f, 0.9f, 0.6f, 1) : Rgba(0, 0, 0, 0);
    });
    // Sky: blue overhead fading to a hazy horizon.
    WriteTga(ctx.Path("Textures/City/sky.tga"), 4, 128, [](int, int y) {
        float t = float(y) / 127.0f; // 0 at the zenith
        return Rgba(0.35f + 0.45f * t, 0.55f + 0.33f * t, 0.9f + 0.05f * t);
    });
    // Clouds: soft blobs with alpha.
    std::vector<Vector3> blobs;
    for (int i = 0; i < 40; ++i)
        blobs.push_back(Vector3(std::uniform_real_distribution<float>(0, 256)(rng),
                                std::uniform_real_distribution<float>(0, 256)(rng),
                                std::uniform_real_distribution<float>(12, 40)(rng)));
    WriteTga(ctx.Path("Textures/City/clouds.tga"), 256, 256, [&](int x, int y) {
        float a = 0;
        for (const auto& b : blobs)
            for (int dx = -256; dx <= 256; dx += 256)
                for (int dy = -256; dy <= 256; dy += 256)
                {
                    float d = std::hypot(x - b.x + dx, y - b.y + dy) / b.z;
                    if (d < 1)
                        a += (1 - d * d) * 0.6f;
                }
        return Rgba(1, 1, 1, std::min(0.85f, a));
    });
}

// ---------------------------------------------------------------- meshes

struct MeshBuilder
{
    explicit MeshBuilder(const std::string& name) : mo(name) {}

    void Begin(const std::string& material)
    {
        if (Ogre::MaterialManager::getSingleton().getByName(material) == nullptr)
            Ogre::MaterialManager::getSingleton().create(material, "General");
        mo.begin(material, Ogre::RenderOperation::OT_TRIANGLE_LIST);
        base = 0;
    }
    void End() { mo.end(); }

    // A quad from four corners in counter-clockwise order seen from outside.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float u, float v)
    {
        Vector3 n = (b - a).crossProduct(c - a).normalisedCopy();
        const Vector3 p[4] = {a, b, c, d};
        const float uv[4][2] = {{0, v}, {u, v}, {u, 0}, {0, 0}};
        for (int i = 0; i < 4; ++i)
        {
            Vector3 scaled = p[i] * kScale;
            mo.position(scaled);
            vertices.push_back(scaled);
            mo.normal(n);
            mo.textureCoord(uv[i][0], uv[i][1]);
        }
        mo.quad(base, base + 1, base + 2, base + 3);
        Ogre::uint32 f = Ogre::uint32(vertices.size() - 4);
        for (Ogre::uint32 i : {f, f + 1, f + 2, f, f + 2, f + 3})
            indices.push_back(i);
        base += 4;
    }

    // An axis-aligned box from its minimum and maximum corners; `tile`
    // gives texture repeats per unit (0 stretches the texture once).
    void Box(const Vector3& lo, const Vector3& hi, float tile = 0, bool bottom = false)
    {
        Vector3 s = hi - lo;
        auto t = [&](float len) { return tile > 0 ? len * tile : 1.0f; };
        // front (+z), back (-z), right (+x), left (-x), top, bottom
        Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, t(s.x), t(s.y));
        Quad({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, t(s.x), t(s.y));
        Quad({hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, t(s.z), t(s.y));
        Quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, t(s.z), t(s.y));
        Quad({lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, t(s.x), t(s.z));
        if (bottom)
            Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, t(s.x), t(s.z));
    }

    // A vertical cylinder (closed at the top).
    void Cylinder(float radius, float y0, float y1, int sides = 12, float cx = 0, float cz = 0)
    {
        for (int i = 0; i < sides; ++i)
        {
            float a0 = Ogre::Math::TWO_PI * i / sides, a1 = Ogre::Math::TWO_PI * (i + 1) / sides;
            Vector3 p0(cx + radius * std::sin(a0), 0, cz + radius * std::cos(a0));
            Vector3 p1(cx + radius * std::sin(a1), 0, cz + radius * std::cos(a1));
            Quad({p0.x, y0, p0.z}, {p1.x, y0, p1.z}, {p1.x, y1, p1.z}, {p0.x, y1, p0.z}, 1, 1);
            Quad({cx, y1, cz}, {p0.x, y1, p0.z}, {p1.x, y1, p1.z}, {cx, y1, cz}, 1, 1);
        }
    }

    // A pyramid roof over a rectangle.
    void Roof(const Vector3& lo, const Vector3& hi, float height)
    {
        Vector3 top((lo.x + hi.x) / 2, hi.y + height, (lo.z + hi.z) / 2);
        Vector3 c[4] = {{lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}};
        for (int i = 0; i < 4; ++i)
            Quad(c[i], c[(i + 1) % 4], top, top, 1, 1);
    }

    // The convex collision mesh of what was built, beside the render mesh.
    void SaveConvex(ContentContext& ctx, const std::string& file)
    {
        std::string nxs = file.substr(0, file.find('.')) + "_c1.nxs";
        WriteCollisionMesh(ctx, nxs, vertices, indices, VX::Physics::MT_Convex);
        Save(ctx, file);
    }

    // A prop or a part made of one solid in one material, saved with its
    // convex collision mesh: a box (closed underneath unless told otherwise)
    // or a twelve-sided cylinder.
    static void SaveConvexBox(ContentContext& ctx, const std::string& file, const std::string& material,
                              const Vector3& lo, const Vector3& hi, bool bottom = true)
    {
        MeshBuilder m(file);
        m.Begin(material);
        m.Box(lo, hi, 0, bottom);
        m.End();
        m.SaveConvex(ctx, file);
    }
    static void SaveConvexCylinder(ContentContext& ctx, const std::string& file, const std::string& material,
                                   float radius, float y0, float y1)
    {
        MeshBuilder m(file);
        m.Begin(material);
        m.Cylinder(radius, y0, y1, 12);
        m.End();
        m.SaveConvex(ctx, file);
    }

    void Save(ContentContext& ctx, const std::string& file)
    {
        Geometry()[file] = {vertices, indices};
        Ogre::MeshPtr mesh = mo.convertToMesh(file, "General");
        mesh->buildEdgeList();
        Ogre::MeshSerializer().exportMesh(mesh.get(), ctx.Path(file));
        mo.clear();
        Ogre::MeshManager::getSingleton().remove(mesh);
    }

    struct Shape
    {
        std::vector<Vector3> vertices;
        std::vector<Ogre::uint32> indices;
    };
    // Every mesh written, by name, for the city's static collision.
    static std::map<std::string, Shape>& Geometry()
    {
        static std::map<std::string, Shape> shapes;
        return shapes;
    }

    Ogre::ManualObject mo;
    Ogre::uint32 base = 0;
    std::vector<Vector3> vertices;
    std::vector<Ogre::uint32> indices;
};

// Building footprints (x by z) and heights used by the scene
// (tools/content/CityLayout.py): the low houses of the blocks' outer rows
// and the towers in their middles.
struct BuildingSize
{
    int w, d, h;
};
const BuildingSize kBuildings[] = {
    {40, 40, 30},    {40, 40, 40},    {40, 40, 50},    {200, 40, 30},   {200, 40, 40},   {200, 40, 50},
    {40, 200, 30},   {40, 200, 40},   {40, 200, 50},   {160, 160, 160}, {160, 160, 220}, {160, 160, 320},
    {180, 120, 260}, {120, 180, 200}, {70, 70, 140},   {70, 70, 200},   {70, 70, 260}};

std::string BuildingMeshName(const BuildingSize& b)
{
    return "Meshes/City/building_" + std::to_string(b.w) + "x" + std::to_string(b.d) + "x" + std::to_string(b.h) +
           ".mesh";
}

void MakeCityMeshes(ContentContext& ctx)
{
    {
        // Ground: asphalt under the whole city and well past its barrier, so
        // the camera at the edge looks over ground to the end of its view.
        MeshBuilder m("ground");
        m.Begin("City/Asphalt");
        m.Quad({-3200, 0, 3200}, {3200, 0, 3200}, {3200, 0, -3200}, {-3200, 0, -3200}, 160, 160);
        m.End();
        m.Save(ctx, "Meshes/City/ground.mesh");
    }
    {
        // A road's centre line, 520 long (one block pitch), laid along z.
        MeshBuilder m("road_line");
        m.Begin("City/RoadLine");
        m.Quad({-4, 0.3f, 260}, {4, 0.3f, 260}, {4, 0.3f, -260}, {-4, 0.3f, -260}, 1, 8);
        m.End();
        m.Save(ctx, "Meshes/City/road_line.mesh");
    }
    {
        // A block's pavement slab, 400 x 400 and 2 high, kerb included.
        MeshBuilder m("pavement");
        m.Begin("City/Pavement");
        m.Box({-200, 0, -200}, {200, 2, 200}, 1.0f / 25);
        m.End();
        m.Save(ctx, "Meshes/City/pavement.mesh");
    }
    {
        MeshBuilder m("park");
        m.Begin("City/Pavement");
        m.Box({-200, 0, -200}, {200, 2, 200}, 1.0f / 25);
        m.End();
        m.Begin("City/Grass");
        m.Quad({-180, 2.2f, 180}, {180, 2.2f, 180}, {180, 2.2f, -180}, {-180, 2.2f, -180}, 8, 8);
        m.End();
        m.Save(ctx, "Meshes/City/park.mesh");
    }
    for (const auto& b : kBuildings)
    {
        MeshBuilder m("building");
        m.Begin("City/Facade");
        // One window row per 3 m, one window per 3 m of wall.
        m.Box({-b.w / 2.0f, 0, -b.d / 2.0f}, {b.w / 2.0f, float(b.h), b.d / 2.0f}, 1.0f / 120);
        m.End();
        m.Begin("City/Roof");
        m.Box({-b.w / 2.0f + 6, float(b.h), -b.d / 2.0f + 6}, {b.w / 2.0f - 6, b.h + 3.0f, b.d / 2.0f - 6});
        m.End();
        m.Save(ctx, BuildingMeshName(b));
    }
    {
        // A run of the concrete barrier around the city, 400 long: higher
        // than a car, and set back on the verge so that the camera behind a
        // car on the ring road still looks over it.
        MeshBuilder m("barrier");
        m.Begin("City/Barrier");
        m.Box({-200, 0, -10}, {200, 40, 10}, 1.0f / 25);
        m.End();
        m.Save(ctx, "Meshes/City/barrier.mesh");
    }
    {
        // The kerbed verge outside the ring road that the barrier stands on.
        MeshBuilder m("verge");
        m.Begin("City/Pavement");
        m.Box({-200, 0, -30}, {200, 2, 30}, 1.0f / 25);
        m.End();
        m.Save(ctx, "Meshes/City/verge.mesh");
    }
    {
        // The hideout houses: small houses with a pitched roof and a door.
        MeshBuilder m("house");
        m.Begin("City/HouseWall");
        m.Box({-80, 0, -60}, {80, 70, 60}, 1.0f / 60);
        m.End();
        m.Begin("City/HouseRoof");
        m.Roof({-86, 0, -66}, {86, 70, 66}, 40);
        m.End();
        m.Begin("City/Door");
        m.Quad({-12, 0, 60.5f}, {12, 0, 60.5f}, {12, 40, 60.5f}, {-12, 40, 60.5f}, 1, 1);
        m.End();
        // A mission's hideout stands anywhere: it brings its own hull.
        m.SaveConvex(ctx, "Meshes/City/house_01.mesh");
    }
    {
        // The safe house: a wider, fortified building with a green roof.
        MeshBuilder m("safehouse");
        m.Begin("City/SafeHouseWall");
        m.Box({-140, 0, -100}, {140, 90, 100}, 1.0f / 60);
        m.End();
        m.Begin("City/SafeHouseRoof");
        m.Box({-150, 90, -110}, {150, 100, 110});
        m.End();
        m.Begin("City/Door");
        m.Quad({-30, 0, 100.5f}, {30, 0, 100.5f}, {30, 50, 100.5f}, {-30, 50, 100.5f}, 1, 1);
        m.End();
        m.Save(ctx, "Meshes/City/safehouse_01.mesh");
    }
}

// ---------------------------------------------------------------- props

void MakePropMeshes(ContentContext& ctx)
{
    {
        MeshBuilder m("lamp_post");
        m.Begin("Props/Metal");
        m.Cylinder(1.5f, 0, 60, 8);
        m.Box({-1, 58, -1}, {1, 60, 12});
        m.End();
        m.Begin("Props/LampGlass");
        m.Box({-3, 54, 9}, {3, 58, 15}, 0, true);
        m.End();
        m.Save(ctx, "Meshes/Props/lamp_post.mesh");
    }
    {
        MeshBuilder m("tree");
        m.Begin("Props/Bark");
        m.Cylinder(3, 0, 40, 8);
        m.End();
        m.Begin("Props/Leaves");
        m.Box({-18, 30, -18}, {18, 66, 18}, 0, true);
        m.End();
        m.Save(ctx, "Meshes/Props/tree.mesh");
    }
    // Destructible props: the whole prop and the parts it breaks into.
    {
        MeshBuilder::SaveConvexCylinder(ctx, "Meshes/Props/barrel.mesh", "Props/BarrelRed", 6, 0, 18);
        MeshBuilder::SaveConvexCylinder(ctx, "Meshes/Props/Parts/barrel_part_0.mesh", "Props/BarrelRed", 6, 0, 9);
        MeshBuilder::SaveConvexCylinder(ctx, "Meshes/Props/Parts/barrel_part_1.mesh", "Props/BarrelRed", 6, 0, 9);
    }
    {
        MeshBuilder::SaveConvexBox(ctx, "Meshes/Props/crate.mesh", "Props/Wood", {-8, 0, -8}, {8, 16, 8});
        for (int i = 0; i < 3; ++i)
            MeshBuilder::SaveConvexBox(ctx, "Meshes/Props/Parts/crate_part_" + std::to_string(i) + ".mesh",
                                       "Props/Wood", {-8, 0, -2.5f}, {8, 5, 2.5f});
    }
    {
        MeshBuilder m("bench");
        m.Begin("Props/Wood");
        m.Box({-18, 6, -4}, {18, 8, 4}, 0, true);
        m.Box({-18, 8, -5}, {18, 16, -3.5f}, 0, true);
        m.End();
        m.Begin("Props/Metal");
        m.Box({-16, 0, -3}, {-14, 6, 3});
        m.Box({14, 0, -3}, {16, 6, 3});
        m.End();
        m.SaveConvex(ctx, "Meshes/Props/bench.mesh");
        MeshBuilder::SaveConvexBox(ctx, "Meshes/Props/Parts/bench_part_0.mesh", "Props/Wood", {-18, 0, -4},
                                   {18, 2, 4});
        MeshBuilder::SaveConvexBox(ctx, "Meshes/Props/Parts/bench_part_1.mesh", "Props/Wood", {-18, 0, -0.75f},
                                   {18, 8, 0.75f});
    }
    {
        // A fence section, 40 long.
        MeshBuilder m("fence");
        m.Begin("Props/FenceWhite");
        for (int i = 0; i <= 4; ++i)
            m.Box({-20 + i * 10 - 0.8f, 0, -0.8f}, {-20 + i * 10 + 0.8f, 12, 0.8f});
        m.Box({-20, 7, -0.5f}, {20, 9, 0.5f}, 0, true);
        m.Box({-20, 2.5f, -0.5f}, {20, 4.5f, 0.5f}, 0, true);
        m.End();
        m.SaveConvex(ctx, "Meshes/Props/fence.mesh");
        for (int i = 0; i < 2; ++i)
            MeshBuilder::SaveConvexBox(ctx, "Meshes/Props/Parts/fence_part_" + std::to_string(i) + ".mesh",
                                       "Props/FenceWhite", {-10, 0, -0.8f}, {10, 12, 0.8f});
    }
    {
        MeshBuilder::SaveConvexBox(ctx, "Meshes/Props/trash_bin.mesh", "Props/BinGreen", {-5, 0, -5}, {5, 14, 5},
                                   false);
        MeshBuilder::SaveConvexBox(ctx, "Meshes/Props/Parts/trash_bin_part_0.mesh", "Props/BinGreen", {-5, 0, -5},
                                   {5, 7, 5});
    }
    {
        // The clouds decal: a wide quad high above the city, seen from below.
        MeshBuilder m("clouds");
        m.Begin("Props/Clouds");
        m.Quad({-5000, 0, -5000}, {5000, 0, -5000}, {5000, 0, 5000}, {-5000, 0, 5000}, 4, 4);
        m.End();
        m.Save(ctx, "Meshes/Props/Decals/clouds_01.mesh");
    }
}

// The city's one static collision mesh: every placed mesh of the scene
// that is not a destroyable prop, in world space, as triangles.
void MakeCityCollision(ContentContext& ctx)
{
    std::ifstream in(ctx.mediaDir + "/Meshes/City/City.scene");
    std::stringstream text;
    text << in.rdbuf();
    const std::string scene = text.str();
    static const std::regex posRe("<position x=\"([-0-9.e]+)\" y=\"([-0-9.e]+)\" z=\"([-0-9.e]+)\"");
    static const std::regex rotRe("angle=\"([-0-9.e]+)\"");
    static const std::regex meshRe("meshFile=\"([^\"]+)\"");
    static const std::set<std::string> solid = {"Meshes/City/pavement.mesh", "Meshes/City/park.mesh",
                                                "Meshes/City/house_01.mesh", "Meshes/City/safehouse_01.mesh",
                                                "Meshes/City/barrier.mesh", "Meshes/City/verge.mesh",
                                                "Meshes/Props/tree.mesh", "Meshes/Props/lamp_post.mesh"};
    std::vector<Vector3> vertices;
    std::vector<Ogre::uint32> indices;
    auto add = [&](const std::string& mesh, const Vector3& at, float yaw) {
        auto it = MeshBuilder::Geometry().find(mesh);
        if (it == MeshBuilder::Geometry().end())
            return;
        Ogre::Quaternion q(Ogre::Radian(yaw), Vector3::UNIT_Y);
        Ogre::uint32 first = Ogre::uint32(vertices.size());
        for (const auto& v : it->second.vertices)
            vertices.push_back(at + q * v);
        for (Ogre::uint32 i : it->second.indices)
            indices.push_back(first + i);
    };
    // Each node, and each entity of the static geometry batches, is one
    // piece with at most one mesh (the scene's own generated layout).
    auto between = [&](const std::string& open, const std::string& close) {
        std::vector<std::string> out;
        for (size_t at = scene.find(open); at != std::string::npos; at = scene.find(open, at + 1))
        {
            size_t end = scene.find(close, at);
            if (end == std::string::npos)
                break;
            out.push_back(scene.substr(at, end - at));
        }
        return out;
    };
    std::vector<std::string> pieces = between("<node>", "</node>");
    // Only the batches' entities carry their own position; a node's entity
    // closes itself and its node was taken above (reading on from it to the
    // next closing tag would place its mesh at some later piece's position).
    for (const std::string& e : between("<entity meshFile=", "</entity>"))
    {
        const size_t end = e.find('>');
        if (end != std::string::npos && end > 0 && e[end - 1] != '/')
            pieces.push_back(e);
    }
    for (const std::string& piece : pieces)
    {
        std::smatch m, p, r;
        if (!std::regex_search(piece, m, meshRe) || !std::regex_search(piece, p, posRe))
            continue;
        std::string mesh = m[1];
        if (!solid.count(mesh) && mesh.rfind("Meshes/City/building_", 0) != 0)
            continue;
        float yaw = std::regex_search(piece, r, rotRe) ? std::stof(r[1]) : 0.0f;
        add(mesh, Vector3(std::stof(p[1]), std::stof(p[2]), std::stof(p[3])), yaw);
    }
    if (indices.empty())
        throw std::runtime_error("the city scene places no solid mesh");
    WriteCollisionMesh(ctx, "Meshes/City/physics_seg_0_0.nxs", vertices, indices, VX::Physics::MT_Triangle);
}

ContentRegistrar gCityTextures("city-textures", 10, MakeTextures);
ContentRegistrar gCityMeshes("city-meshes", 30, MakeCityMeshes);
ContentRegistrar gPropMeshes("city-props", 31, MakePropMeshes);
ContentRegistrar gCityCollision("city-collision", 32, MakeCityCollision);
} // namespace
