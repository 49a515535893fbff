// The seven player cars: body mesh with a skeleton that holds the wheel
// bones, flat-shaded boxes painted with vertex colours so each car reads at a
// glance from the game camera. Axes: x forward, y up, z to the car's right;
// the origin is on the ground under the car's centre.
//
// Wheel bone names and wheel positions come from the car's physics block in
// media/Scripts/Cars/<car>.xml when it names them, so the skeleton always
// matches what the car builder asks for; otherwise a default layout is used.
//
// The car's scene node follows its physics body. Where the road is in the
// body's frame follows from the same block (strut mounts, spring rates and
// the car's weight); the mesh is moved so its wheels stand on it at rest.
// The chassis hull "<car>_c1.nxs" is the convex hull of the body (wheels
// left out, its underside raised clear of the kerbs), in the same frame.
#include "ContentTool.h"
#include "WorldMeshKit.h"

#include "Platform/Physics/CookedMesh.h"

#include <Ogre.h>
#include <OgreMeshSerializer.h>
#include <OgreSkeletonSerializer.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

namespace
{
using Ogre::ColourValue;
using Ogre::Vector3;

const ColourValue kGlass(0.12f, 0.16f, 0.22f);
const ColourValue kBlack(0.05f, 0.05f, 0.06f);
const ColourValue kWhite(0.95f, 0.95f, 0.95f);
const ColourValue kRed(0.85f, 0.05f, 0.05f);
const ColourValue kBlue(0.1f, 0.2f, 0.95f);
const ColourValue kHeadlight(1.0f, 1.0f, 0.8f);
const ColourValue kTaillight(0.7f, 0.0f, 0.0f);
const ColourValue kChrome(0.7f, 0.72f, 0.75f);

// Geometry of one sub-mesh while it is built: flat quads of four vertices
// each, with planar texture coordinates.
struct Part
{
    WorldMeshKit::Shape shape;

    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const ColourValue& col,
              int bone = 0)
    {
        Vector3 n = (b - a).crossProduct(c - a);
        if (n.squaredLength() < 1e-8f)
            n = (c - a).crossProduct(d - a);
        n.normalise();
        const auto base = static_cast<Ogre::uint16>(shape.vertices.size());
        for (const Vector3* p : {&a, &b, &c, &d})
        {
            // Planar coordinates on the dominant axis: the damage textures
            // tile over the body at the same scale on every face.
            float u, v;
            if (std::fabs(n.y) > 0.7f)
                u = p->x / 40, v = p->z / 40;
            else if (std::fabs(n.x) > 0.7f)
                u = p->z / 40, v = p->y / 40;
            else
                u = p->x / 40, v = p->y / 40;
            shape.vertices.push_back({*p, n, col, u, v});
            shape.bones.push_back(bone);
        }
        for (int i : {0, 1, 2, 0, 2, 3})
            shape.indices.push_back(static_cast<Ogre::uint16>(base + i));
    }

    // A solid with a rectangular floor and a rectangular top that may be
    // shorter and narrower (sloped windscreens, cabins).
    void Prism(float x0, float x1, float tx0, float tx1, float y0, float y1, float zb, float zt,
               const ColourValue& sides, const ColourValue& top, int bone = 0)
    {
        const Vector3 b[4] = {{x0, y0, -zb}, {x1, y0, -zb}, {x1, y0, zb}, {x0, y0, zb}};
        const Vector3 t[4] = {{tx0, y1, -zt}, {tx1, y1, -zt}, {tx1, y1, zt}, {tx0, y1, zt}};
        Quad(t[0], t[3], t[2], t[1], top, bone);         // top, facing up
        Quad(b[0], b[1], b[2], b[3], sides * 0.5f, bone); // floor
        Quad(b[0], t[0], t[1], b[1], sides, bone);        // left (-z)
        Quad(b[2], t[2], t[3], b[3], sides, bone);        // right (+z)
        Quad(b[1], t[1], t[2], b[2], sides, bone);        // front (+x)
        Quad(b[3], t[3], t[0], b[0], sides, bone);        // back (-x)
    }

    void Box(const Vector3& mn, const Vector3& mx, const ColourValue& col, int bone = 0)
    {
        const float zc = (mn.z + mx.z) / 2, zh = (mx.z - mn.z) / 2;
        // Prism is centred on z = 0; shift by building then offsetting.
        const size_t first = shape.vertices.size();
        Prism(mn.x, mx.x, mn.x, mx.x, mn.y, mx.y, zh, zh, col, col, bone);
        for (size_t i = first; i < shape.vertices.size(); ++i)
            shape.vertices[i].pos.z += zc;
    }

    // A wheel around its centre, axle along z.
    void Wheel(const Vector3& c, float r, float w, int bone)
    {
        const int n = 14;
        const ColourValue tyre(0.07f, 0.07f, 0.07f), rim(0.62f, 0.62f, 0.65f), hub(0.3f, 0.3f, 0.32f);
        for (int i = 0; i < n; ++i)
        {
            const float a0 = Ogre::Math::TWO_PI * i / n, a1 = Ogre::Math::TWO_PI * (i + 1) / n;
            const Vector3 p0(std::cos(a0) * r, std::sin(a0) * r, 0), p1(std::cos(a1) * r, std::sin(a1) * r, 0);
            const Vector3 zo(0, 0, -w / 2), zi(0, 0, w / 2);
            Quad(c + p0 + zo, c + p1 + zo, c + p1 + zi, c + p0 + zi, tyre, bone);
            // Side discs: rim with a dark spoke every other segment so the
            // spin shows.
            const ColourValue& face = (i % 2) ? rim : hub;
            Quad(c + zo, c + p1 * 0.65f + zo, c + p0 * 0.65f + zo, c + zo, face, bone);
            Quad(c + zi, c + p0 * 0.65f + zi, c + p1 * 0.65f + zi, c + zi, face, bone);
            Quad(c + p0 * 0.65f + zo, c + p1 * 0.65f + zo, c + p1 + zo, c + p0 + zo, tyre, bone);
            Quad(c + p0 * 0.65f + zi, c + p0 + zi, c + p1 + zi, c + p1 * 0.65f + zi, tyre, bone);
        }
    }
};

struct WheelSpec
{
    std::string bone;
    Vector3 centre;
    float radius, width;
};

// What the mesh takes from the car's physics block.
struct FileLayout
{
    std::vector<WheelSpec> wheels;
    float groundHeight = 0; // where the road is in the body's frame at rest
};

struct CarSpec
{
    std::string base;     // file base name: "taxi", "bus_old", ...
    std::string material; // intact body material
    float length, width, wheelRadius, wheelWidth, wheelInset;
    void (*paint)(Part& body, const CarSpec& car);
};

void Lights(Part& p, float front, float back, float y, float z, float h = 4)
{
    for (float s : {-1.0f, 1.0f})
    {
        p.Box({front - 1, y, s * z - 4}, {front + 0.8f, y + h, s * z + 4}, kHeadlight);
        p.Box({back - 0.8f, y, s * z - 4}, {back + 1, y + h, s * z + 4}, kTaillight);
    }
}

void PaintTaxi(Part& p, const CarSpec& c)
{
    const ColourValue yellow(0.98f, 0.78f, 0.05f);
    const float hl = c.length / 2, hw = c.width / 2;
    p.Box({-hl, 6, -hw}, {hl, 24, hw}, yellow);
    p.Prism(-28, 20, -20, 8, 24, 38, hw - 1, hw - 4, kGlass, yellow);
    p.Box({-11, 38, -7}, {1, 44, 7}, kWhite); // roof sign
    p.Box({-10, 39, -7.3f}, {0, 43, 7.3f}, kBlack);
    // The checker band along both sides.
    for (int i = 0; i < 12; ++i)
        for (float s : {-1.0f, 1.0f})
        {
            const float x = -36 + i * 6;
            p.Box({x, 14 + (i % 2) * 3.0f, s * hw - 0.6f}, {x + 6, 17 + (i % 2) * 3.0f, s * hw + 0.6f}, kBlack);
        }
    Lights(p, hl, -hl, 15, hw - 6);
}

void PaintPolice(Part& p, const CarSpec& c)
{
    const float hl = c.length / 2, hw = c.width / 2;
    p.Box({-hl, 6, -hw}, {hl, 24, hw}, kBlack);
    p.Box({-26, 7, -hw - 0.5f}, {20, 24, hw + 0.5f}, kWhite); // white doors
    p.Prism(-28, 20, -20, 8, 24, 38, hw - 1, hw - 4, kGlass, kWhite);
    p.Box({-12, 38, -12}, {-4, 42, 0}, kRed); // light bar
    p.Box({-12, 38, 0}, {-4, 42, 12}, kBlue);
    p.Box({hl - 12, 24, -hw + 2}, {hl, 24.5f, hw - 2}, kWhite); // bonnet stripe
    Lights(p, hl, -hl, 15, hw - 6);
}

void PaintAmbulance(Part& p, const CarSpec& c)
{
    const float hl = c.length / 2, hw = c.width / 2;
    p.Box({hl - 30, 6, -hw + 1}, {hl, 24, hw - 1}, kWhite); // cab
    p.Prism(hl - 30, hl - 2, hl - 30, hl - 14, 24, 40, hw - 1, hw - 3, kGlass, kWhite);
    p.Box({-hl, 6, -hw}, {hl - 30, 54, hw}, kWhite); // box body
    p.Box({-hl - 0.5f, 26, -hw - 0.5f}, {hl + 0.5f, 31, hw + 0.5f}, kRed); // stripe
    for (float s : {-1.0f, 1.0f}) // red crosses on both sides
    {
        p.Box({-28, 33, s * hw - 0.8f}, {-12, 37, s * hw + 0.8f}, kRed);
        p.Box({-22, 27, s * hw - 0.8f}, {-18, 45, s * hw + 0.8f}, kRed);
    }
    p.Box({-24, 54, -12}, {-16, 56, 12}, kRed); // roof cross
    p.Box({-32, 54, -4}, {-8, 56, 4}, kRed);
    p.Box({hl - 34, 54, -hw + 3}, {hl - 28, 58, 0}, kRed); // beacons
    p.Box({hl - 34, 54, 0}, {hl - 28, 58, hw - 3}, kBlue);
    Lights(p, hl, -hl, 15, hw - 6);
}

void PaintBus(Part& p, const CarSpec& c)
{
    const ColourValue green(0.25f, 0.62f, 0.2f), cream(0.93f, 0.9f, 0.75f);
    const float hl = c.length / 2, hw = c.width / 2;
    p.Box({-hl, 8, -hw}, {hl, 38, hw}, green);
    p.Box({-hl + 1, 38, -hw + 0.5f}, {hl - 1, 60, hw - 0.5f}, kGlass);
    for (int i = 0; i <= 8; ++i) // window pillars
    {
        const float x = -hl + 4 + i * (c.length - 8) / 8;
        p.Box({x - 1.5f, 38, -hw}, {x + 1.5f, 60, hw}, cream);
    }
    p.Box({-hl, 60, -hw}, {hl, 70, hw}, cream);
    p.Box({hl - 0.5f, 40, -hw + 3}, {hl + 0.5f, 58, hw - 3}, kGlass); // windscreen
    p.Box({-hl - 0.5f, 22, -hw}, {hl + 0.5f, 25, hw}, cream);
    Lights(p, hl, -hl, 14, hw - 7, 5);
}

void PaintLimo(Part& p, const CarSpec& c)
{
    const ColourValue dark(0.07f, 0.07f, 0.09f);
    const float hl = c.length / 2, hw = c.width / 2;
    p.Box({-hl, 6, -hw}, {hl, 22, hw}, dark);
    p.Prism(-48, 32, -42, 22, 22, 34, hw - 1, hw - 4, kGlass, dark);
    p.Box({-hl - 0.4f, 13, -hw - 0.4f}, {hl + 0.4f, 14.5f, hw + 0.4f}, kChrome);
    p.Box({hl - 0.5f, 8, -hw + 4}, {hl + 1, 13, hw - 4}, kChrome); // grille
    Lights(p, hl, -hl, 15, hw - 6);
}

void PaintSports(Part& p, const CarSpec& c)
{
    const ColourValue red(0.8f, 0.06f, 0.05f);
    const float hl = c.length / 2, hw = c.width / 2;
    p.Box({-hl, 5, -hw}, {hl, 16, hw}, red);
    p.Prism(-20, 16, -12, 4, 16, 26, hw - 2, hw - 6, kGlass, red);
    p.Box({-hl, 22, -hw + 1}, {-hl + 7, 23.5f, hw - 1}, kBlack); // spoiler
    for (float s : {-1.0f, 1.0f})
        p.Box({-hl + 2, 16, s * (hw - 5) - 1}, {-hl + 4, 22, s * (hw - 5) + 1}, kBlack);
    p.Box({-2, 16, -3}, {hl, 16.4f, 3}, kWhite); // racing stripe
    Lights(p, hl, -hl, 10, hw - 6, 3);
}

void PaintSupercar(Part& p, const CarSpec& c)
{
    const ColourValue orange(1.0f, 0.45f, 0.0f);
    const float hl = c.length / 2, hw = c.width / 2;
    p.Prism(-hl, hl, -hl, hl - 10, 4, 13, hw, hw - 2, orange, orange);
    p.Prism(-16, 18, -8, 4, 13, 21, hw - 5, hw - 10, kGlass, orange);
    for (float s : {-1.0f, 1.0f}) // side intakes
        p.Box({-20, 6, s * hw - 0.6f}, {-6, 11, s * hw + 0.6f}, kBlack);
    p.Box({-hl, 18, -hw + 2}, {-hl + 8, 19.5f, hw - 2}, kBlack); // wing
    for (float s : {-1.0f, 1.0f})
        p.Box({-hl + 3, 13, s * (hw - 8) - 1}, {-hl + 5, 18, s * (hw - 8) + 1}, kBlack);
    Lights(p, hl - 1, -hl, 8, hw - 7, 2.5f);
}

const CarSpec kCars[] = {
    {"taxi", "Manmade/car_vw_taxi_yellow", 90, 36, 7, 6, 16, PaintTaxi},
    {"sports", "Manmade/car_sports", 88, 38, 7, 7, 15, PaintSports},
    {"limo", "Manmade/car_limo", 130, 38, 7, 6, 18, PaintLimo},
    {"bus_old", "Manmade/car_bus_ogorek", 200, 48, 10, 8, 28, PaintBus},
    {"ambulance", "Manmade/car_ambulance", 100, 42, 8, 7, 17, PaintAmbulance},
    {"police", "Manmade/car_police", 92, 36, 7, 6, 16, PaintPolice},
    {"supercar", "Manmade/car_supercar", 90, 42, 7.5f, 8, 15, PaintSupercar},
};

std::vector<WheelSpec> DefaultWheels(const CarSpec& c)
{
    const float fx = c.length / 2 - c.wheelInset, z = c.width / 2 - c.wheelWidth / 2 + 1;
    const float y = c.wheelRadius;
    return {
        {"wheel_fl", {fx, y, -z}, c.wheelRadius, c.wheelWidth},
        {"wheel_fr", {fx, y, z}, c.wheelRadius, c.wheelWidth},
        {"wheel_rl", {-fx, y, -z}, c.wheelRadius, c.wheelWidth},
        {"wheel_rr", {-fx, y, z}, c.wheelRadius, c.wheelWidth},
    };
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Number(const std::string& block, const std::string& tag, float& out)
{
    std::smatch m;
    if (!std::regex_search(block, m, std::regex("<" + tag + ">\\s*([-+0-9.eE]+)\\s*</" + tag + ">")))
        return false;
    out = std::stof(m[1]);
    return true;
}

// The wheels named by the car's physics block (positions and radius are in
// metres there, 20 game units each) and the ride height its struts give.
FileLayout ReadLayout(const CarSpec& c, const std::string& mediaDir)
{
    FileLayout layout;
    if (mediaDir.empty())
        return layout;
    const std::string text = ReadText(mediaDir + "/Scripts/Cars/" + c.base + ".xml");
    float mass = 0, gravity = 0;
    Number(text, "mass", mass); // the chassis mass comes first in the block
    std::smatch g;
    if (std::regex_search(text, g, std::regex("<gravity[^>]*\\by=\"([-+0-9.eE]+)\"")))
        gravity = std::fabs(std::stof(g[1])) * 20;
    const std::regex wheelRe("<wheel>([\\s\\S]*?)</wheel>");
    float drop = 0;
    int struts = 0;
    std::vector<std::pair<float, float>> springs; // k, L
    for (auto it = std::sregex_iterator(text.begin(), text.end(), wheelRe); it != std::sregex_iterator(); ++it)
    {
        const std::string block = (*it)[1];
        std::smatch bone;
        if (!std::regex_search(block, bone, std::regex("<bone\\s+name\\s*=\\s*\"([^\"]+)\"")))
            continue;
        WheelSpec w{bone[1], {}, c.wheelRadius, c.wheelWidth};
        float r = 0, h = 0;
        if (Number(block, "radius", r) && r > 0)
            w.radius = r * 20;
        if (Number(block, "height", h) && h > 0)
            w.width = h * 20;
        std::smatch lp;
        float x = 0, y = 0, z = 0;
        if (std::regex_search(block, lp, std::regex("<local_position>([\\s\\S]*?)</local_position>")))
        {
            const std::string p = lp[1];
            Number(p, "x", x);
            Number(p, "y", y);
            Number(p, "z", z);
        }
        w.centre = Vector3(x * 20, y * 20, z * 20);
        std::smatch d;
        if (std::regex_search(block, d, std::regex("<damper[^>]*\\bk=\"([0-9.eE+-]+)\"[^>]*\\bL=\"([0-9.eE+-]+)\"")))
            springs.emplace_back(std::stof(d[1]), std::stof(d[2]));
        layout.wheels.push_back(w);
    }
    for (size_t i = 0; i < springs.size() && i < layout.wheels.size(); ++i)
    {
        const auto [k, L] = springs[i];
        if (k > 0 && L > 0)
        {
            // The strut hangs from its mount, compressed by its share of
            // the car's weight.
            const float load = mass * gravity / static_cast<float>(layout.wheels.size());
            drop += layout.wheels[i].centre.y - std::clamp(L - load / k, 0.0f, L);
            ++struts;
        }
    }
    layout.groundHeight = struts ? drop / struts : 0;
    return layout;
}

// The chassis hull's underside above the road. The wheels stand on the
// ground plane, never on a pavement, so a hull that reaches below a kerb
// (8 units) rides up onto the slab at the first touch, lifts its tyres off
// their load and leaves the car beached, unable to drive off; with the
// hull clear of the slab the car only meets what stands on it (posts,
// walls), head on. The car files keep their centres of mass above it: the
// ramming test looks for the hull at that height.
constexpr float kHullClearance = 11;

void BuildCar(const CarSpec& c, ContentContext& ctx)
{
    using namespace Ogre;
    const FileLayout layout = ReadLayout(c, ctx.mediaDir);
    std::vector<WheelSpec> wheels = layout.wheels.empty() ? DefaultWheels(c) : layout.wheels;
    const float lift = layout.wheels.empty() ? 0.0f : layout.groundHeight;
    if (!layout.wheels.empty())
        for (WheelSpec& w : wheels)
            w.centre.y = w.radius + lift;

    const std::string meshName = "Meshes/Cars/" + c.base + ".mesh";
    const std::string skelName = "Meshes/Cars/" + c.base + ".skeleton";

    SkeletonPtr skel = SkeletonManager::getSingleton().create(skelName, "General", true);
    // Only a loaded skeleton frees its bones and animations when it goes.
    skel->load();
    Bone* root = skel->createBone("root", 0);
    for (size_t i = 0; i < wheels.size(); ++i)
    {
        Bone* b = skel->createBone(wheels[i].bone, static_cast<unsigned short>(i + 1));
        root->addChild(b);
        b->setPosition(wheels[i].centre);
    }
    skel->setBindingPose();

    Part body, tyres;
    c.paint(body, c);
    std::vector<Vector3> hull;
    for (WorldMeshKit::Vertex& v : body.shape.vertices)
    {
        v.pos.y += lift;
        hull.push_back(Vector3(v.pos.x, std::max(v.pos.y, lift + kHullClearance), v.pos.z));
    }
    for (size_t i = 0; i < wheels.size(); ++i)
        tyres.Wheel(wheels[i].centre, wheels[i].radius, wheels[i].width, static_cast<int>(i + 1));

    MeshPtr mesh = MeshManager::getSingleton().createManual(meshName, "General");
    // Only a loaded mesh frees its sub-meshes when it goes.
    mesh->load();
    AxisAlignedBox bounds;
    WorldMeshKit::AddSubMesh(mesh.get(), body.shape, c.material, bounds);
    WorldMeshKit::AddSubMesh(mesh.get(), tyres.shape, "Manmade/car_wheel", bounds);
    WorldMeshKit::Finish(mesh, bounds);
    // Skeleton links are stored relative to the mesh's own folder, as the
    // game's mesh loader expects ("taxi.skeleton" beside "taxi.mesh").
    WorldMeshKit::BindToSkeleton(mesh, std::vector<const WorldMeshKit::Shape*>{&body.shape, &tyres.shape}, skel,
                                 c.base + ".skeleton");

    VX::Physics::WriteCookedMeshFile(ctx.Path("Meshes/Cars/" + c.base + "_c1.nxs"), VX::Physics::MakeConvexHull(hull));
    SkeletonSerializer().exportSkeleton(skel.get(), ctx.Path(skelName));
    MeshSerializer().exportMesh(mesh.get(), ctx.Path(meshName));
    MeshManager::getSingleton().remove(mesh);
    SkeletonManager::getSingleton().remove(skel);
}

ContentRegistrar reg("cars", 20, [](ContentContext& ctx) {
    for (const CarSpec& c : kCars)
        BuildCar(c, ctx);
});
} // namespace
