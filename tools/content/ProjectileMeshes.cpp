// The car's shots that have a body: the rocket (a finned tube with a red
// nose, pointing along +x like every projectile node) and the two railgun
// beams, a 1000-unit glowing streak along +x on a one-bone skeleton whose
// "idle" animation twists and pulses it while it lives. The second beam is
// thicker and hotter; level 3 uses it too.
#include "ContentTool.h"
#include "WorldMeshKit.h"

using namespace WorldMeshKit;
using Ogre::ColourValue;
using Ogre::Vector3;

namespace
{
// The beam reaches as far as the railgun's hit line.
constexpr float kBeamLength = 1000.0f;

Shape Rocket()
{
    const ColourValue body(0.75f, 0.76f, 0.72f), nose(0.85f, 0.12f, 0.08f), fin(0.3f, 0.32f, 0.3f);
    Shape s;
    s.Box({-8, -1.5f, -1.5f}, {7, 1.5f, 1.5f}, body);
    // The nose: four faces meeting at the tip.
    const Vector3 tip(11, 0, 0);
    const Vector3 ring[4] = {{7, 1.5f, 1.5f}, {7, 1.5f, -1.5f}, {7, -1.5f, -1.5f}, {7, -1.5f, 1.5f}};
    for (int i = 0; i < 4; ++i)
        s.Tri(tip, ring[i], ring[(i + 1) % 4], nose);
    // Tail fins, a cross seen from behind, and the nozzle.
    s.Box({-8, -4, -0.3f}, {-4, 4, 0.3f}, fin);
    s.Box({-8, -0.3f, -4}, {-4, 0.3f, 4}, fin);
    s.Box({-9, -1, -1}, {-8, 1, 1}, ColourValue(0.15f, 0.15f, 0.15f));
    return s;
}

// Two crossed strips and a core along +x, so the beam shows from any side.
Shape Beam(float width, const ColourValue& glow, const ColourValue& core)
{
    Shape s;
    const float w = width / 2, c = width / 6;
    for (bool upper : {true, false})
    {
        // The material draws both faces.
        const Vector3 a(0, upper ? w : 0, upper ? 0 : w), b(0, upper ? -w : 0, upper ? 0 : -w);
        const Vector3 l(kBeamLength, 0, 0);
        s.Quad(a, b, b + l, a + l, glow);
    }
    s.Box({0, -c, -c}, {kBeamLength, c, c}, core);
    return s;
}

void RailgunBeam(ContentContext& ctx, const std::string& name, const Shape& s, float pulse)
{
    const std::string skelName = name.substr(0, name.size() - 5) + ".skeleton";
    Ogre::SkeletonPtr skel = Ogre::SkeletonManager::getSingleton().create(skelName, "General", true);
    // Only a loaded skeleton frees its bones and animations when it goes.
    skel->load();
    Ogre::Bone* bone = skel->createBone("beam", 0);
    skel->setBindingPose();
    // Half a turn about the beam's axis per loop, swelling in between.
    Ogre::Animation* idle = skel->createAnimation("idle", 0.4f);
    Ogre::NodeAnimationTrack* track = idle->createNodeTrack(0, bone);
    for (int i = 0; i <= 4; ++i)
    {
        Ogre::TransformKeyFrame* key = track->createNodeKeyFrame(0.1f * i);
        key->setRotation(Ogre::Quaternion(Ogre::Degree(45.0f * i), Vector3::UNIT_X));
        const float swell = (i % 2) ? pulse : 1.0f;
        key->setScale(Vector3(1, swell, swell));
    }
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, "General");
    // Only a loaded mesh frees its sub-meshes when it goes.
    mesh->load();
    Ogre::AxisAlignedBox bounds;
    AddSubMesh(mesh.get(), s, "Projectiles/railgun_beam", bounds);
    // Room for the swell and the twist.
    const float r = bounds.getMaximum().y * pulse * 1.5f;
    bounds.merge(Vector3(kBeamLength, r, r));
    bounds.merge(Vector3(0, -r, -r));
    Finish(mesh, bounds);
    BindToSkeleton(mesh, s, skel, skelName.substr(skelName.rfind('/') + 1));
    Ogre::SkeletonSerializer().exportSkeleton(skel.get(), ctx.Path(skelName));
    Ogre::MeshSerializer().exportMesh(mesh.get(), ctx.Path(name));
    Ogre::MeshManager::getSingleton().remove(mesh);
    Ogre::SkeletonManager::getSingleton().remove(skel);
}

ContentRegistrar reg("projectiles", 43, [](ContentContext& ctx) {
    WriteMesh(ctx, "Meshes/Projectiles/projectile_rocket.mesh", Rocket(), "Projectiles/rocket");
    RailgunBeam(ctx, "Meshes/Projectiles/projectile_railgun_01.mesh",
                Beam(6, ColourValue(0.15f, 0.55f, 1.0f), ColourValue(0.7f, 0.9f, 1.0f)), 1.6f);
    RailgunBeam(ctx, "Meshes/Projectiles/projectile_railgun_02.mesh",
                Beam(10, ColourValue(0.5f, 0.25f, 1.0f), ColourValue(0.95f, 0.85f, 1.0f)), 1.9f);
});
} // namespace
