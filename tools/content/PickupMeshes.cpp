// Pickups and trigger markers: a repair kit (green cross), turbo canister
// (blue), money bundles of three sizes (gold), a weapon crate per weapon
// with its own colour band, the rescue arrows, the safe-house base rings
// and the zombie-zone disc. Markers carry an "arrow" animation (a bob or a
// turn) on a one-bone skeleton.
#include "ContentTool.h"
#include "WorldMeshKit.h"

using namespace WorldMeshKit;
using Ogre::ColourValue;
using Ogre::Vector3;

namespace
{
const char* kMaterial = "WorldObjects/vertex_colour";

void Repair(ContentContext& ctx)
{
    Shape s;
    s.Box({-20, 0, -20}, {20, 30, 20}, ColourValue(0.92f, 0.92f, 0.92f));
    s.Box({-6, 30, -16}, {6, 32, 16}, ColourValue(0.1f, 0.8f, 0.1f));
    s.Box({-16, 30, -6}, {16, 32, 6}, ColourValue(0.1f, 0.8f, 0.1f));
    WriteMesh(ctx, "Meshes/Pickups/vx_pickup_repair.mesh", s, kMaterial);
}

void Turbo(ContentContext& ctx)
{
    Shape s;
    s.Box({-10, 0, -10}, {10, 40, 10}, ColourValue(0.15f, 0.4f, 1.0f));
    s.Box({-4, 40, -4}, {4, 46, 4}, ColourValue(0.8f, 0.8f, 0.85f));
    s.Box({-11, 16, -11}, {11, 22, 11}, ColourValue(1, 1, 1));
    WriteMesh(ctx, "Meshes/Pickups/vx_pickup_turbo.mesh", s, kMaterial);
}

void Money(ContentContext& ctx)
{
    const char* sizes[3] = {"small", "medium", "big"};
    for (int i = 0; i < 3; ++i)
    {
        Shape s;
        const float k = 1.0f + 0.4f * i;
        for (int layer = 0; layer <= i; ++layer)
        {
            const float y = layer * 8.0f;
            s.Box(Vector3(-14, y, -8) * Vector3(k, 1, k), Vector3(14 * k, y + 7, 8 * k), ColourValue(0.95f, 0.8f, 0.1f));
            s.Box(Vector3(-3, y + 7, -8.2f * k), Vector3(3, y + 7.5f, 8.2f * k), ColourValue(0.2f, 0.6f, 0.2f));
        }
        WriteMesh(ctx, std::string("Meshes/Pickups/vx_pickup_money_") + sizes[i] + ".mesh", s, kMaterial);
    }
}

void Weapons(ContentContext& ctx)
{
    struct W
    {
        const char* name;
        ColourValue band;
    };
    const W weapons[] = {{"railgun", ColourValue(0.2f, 0.9f, 1.0f)}, {"rockets", ColourValue(1.0f, 0.3f, 0.1f)},
                         {"flamer", ColourValue(1.0f, 0.6f, 0.0f)},  {"mortar", ColourValue(0.5f, 0.5f, 0.2f)},
                         {"minigun", ColourValue(0.9f, 0.9f, 0.2f)}};
    for (const W& w : weapons)
    {
        Shape s;
        s.Box({-22, 0, -14}, {22, 24, 14}, ColourValue(0.25f, 0.3f, 0.2f));
        s.Box({-22.5f, 9, -14.5f}, {22.5f, 15, 14.5f}, w.band);
        s.Box({-18, 24, -3}, {18, 30, 3}, ColourValue(0.15f, 0.15f, 0.15f)); // barrel on the lid
        WriteMesh(ctx, std::string("Meshes/Pickups/vx_pickup_") + w.name + ".mesh", s, kMaterial);
    }
}

// A marker mesh bound to one bone "arrow" with an "arrow" animation.
void Marker(ContentContext& ctx, const std::string& name, const Shape& s, bool spin)
{
    const std::string skelName = name.substr(0, name.size() - 5) + ".skeleton";
    Ogre::SkeletonPtr skel = Ogre::SkeletonManager::getSingleton().create(skelName, "General", true);
    // Only a loaded skeleton frees its bones and animations when it goes.
    skel->load();
    Ogre::Bone* bone = skel->createBone("arrow", 0);
    skel->setBindingPose();
    Ogre::Animation* anim = skel->createAnimation("arrow", 2.0f);
    Ogre::NodeAnimationTrack* track = anim->createNodeTrack(0, bone);
    for (int i = 0; i <= 4; ++i)
    {
        Ogre::TransformKeyFrame* key = track->createNodeKeyFrame(0.5f * i);
        if (spin)
            key->setRotation(Ogre::Quaternion(Ogre::Degree(90.0f * i), Vector3::UNIT_Y));
        else
            key->setTranslate(Vector3(0, (i % 2) ? 25.0f : 0.0f, 0));
    }
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, "General");
    // Only a loaded mesh frees its sub-meshes when it goes.
    mesh->load();
    Ogre::AxisAlignedBox bounds;
    AddSubMesh(mesh.get(), s, kMaterial, bounds);
    bounds.merge(bounds.getMaximum() + Vector3(0, 25, 0));
    Finish(mesh, bounds);
    const std::string file = skelName.substr(skelName.rfind('/') + 1);
    BindToSkeleton(mesh, s, skel, file);
    Ogre::SkeletonSerializer().exportSkeleton(skel.get(), ctx.Path(skelName));
    Ogre::MeshSerializer().exportMesh(mesh.get(), ctx.Path(name));
    Ogre::MeshManager::getSingleton().remove(mesh);
    Ogre::SkeletonManager::getSingleton().remove(skel);
}

Shape Arrow(const ColourValue& c)
{
    Shape s;
    s.Box({-8, 90, -8}, {8, 150, 8}, c);
    // The head points down at the spot to stop on.
    for (int i = 0; i < 4; ++i)
    {
        const float a0 = Ogre::Math::HALF_PI * i, a1 = Ogre::Math::HALF_PI * (i + 1);
        const Vector3 tip(0, 50, 0);
        const Vector3 p0(std::cos(a0) * 24, 90, std::sin(a0) * 24), p1(std::cos(a1) * 24, 90, std::sin(a1) * 24);
        s.Tri(tip, p0, p1, c);
        s.Tri(Vector3(0, 90, 0), p1, p0, c * 0.7f);
    }
    return s;
}

Shape Base(const ColourValue& c)
{
    Shape s;
    const int n = 24;
    for (int i = 0; i < n; ++i)
    {
        const float a0 = Ogre::Math::TWO_PI * i / n, a1 = Ogre::Math::TWO_PI * (i + 1) / n;
        const Vector3 o0(std::cos(a0) * 120, 2, std::sin(a0) * 120), o1(std::cos(a1) * 120, 2, std::sin(a1) * 120);
        const Vector3 i0 = o0 * Vector3(0.8f, 1, 0.8f), i1 = o1 * Vector3(0.8f, 1, 0.8f);
        s.Quad(i0, i1, o1, o0, (i % 2) ? c : c * 0.6f);
    }
    s.Box({-40, 2, -10}, {40, 6, 10}, c); // a cross so the turn shows
    s.Box({-10, 2, -40}, {10, 6, 40}, c);
    return s;
}

void Markers(ContentContext& ctx)
{
    Marker(ctx, "Meshes/Misc/marker_arrow_active.mesh", Arrow(ColourValue(0.1f, 0.9f, 0.2f)), false);
    Marker(ctx, "Meshes/Misc/marker_arrow_inactive.mesh", Arrow(ColourValue(0.45f, 0.45f, 0.45f)), false);
    Marker(ctx, "Meshes/Misc/marker_base_active.mesh", Base(ColourValue(0.2f, 0.5f, 1.0f)), true);
    Marker(ctx, "Meshes/Misc/marker_base_inactive.mesh", Base(ColourValue(0.45f, 0.45f, 0.45f)), true);
    Shape zone;
    std::vector<float> r(32, 90.0f);
    zone.Disc(0, 0, 1, r, ColourValue(0.9f, 0.1f, 0.1f, 0.35f));
    WriteMesh(ctx, "Meshes/Misc/marker_subobjective.mesh", zone, "WorldObjects/zone");
}

// The stand-in of unknown pickups and hideouts: a 100-unit cube.
void Cube(ContentContext& ctx)
{
    Shape s;
    s.Box({-50, -50, -50}, {50, 50, 50}, ColourValue(0.8f, 0.8f, 0.8f));
    WriteMesh(ctx, "cube.mesh", s, kMaterial);
}

ContentRegistrar reg("pickups", 40, [](ContentContext& ctx) {
    Cube(ctx);
    Repair(ctx);
    Turbo(ctx);
    Money(ctx);
    Weapons(ctx);
    Markers(ctx);
});
} // namespace
