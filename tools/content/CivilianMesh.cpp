// The survivor: a blocky person facing +z on a five-bone skeleton (hips,
// legs, arms) with "walk", "idle" and "wave" animations. The game paints it
// with one of three survivor materials, which tint the whole figure.
#include "ContentTool.h"
#include "WorldMeshKit.h"

using namespace WorldMeshKit;
using Ogre::ColourValue;
using Ogre::Degree;
using Ogre::Quaternion;
using Ogre::Vector3;

namespace
{
enum Bones
{
    kHips,
    kLegL,
    kLegR,
    kArmL,
    kArmR
};

Shape Body()
{
    const ColourValue skin(1.0f, 0.8f, 0.65f), shirt(0.95f, 0.95f, 0.95f), trousers(0.35f, 0.35f, 0.45f);
    Shape s;
    s.Box({-6, 18, -3.5f}, {6, 32, 3.5f}, shirt, kHips); // torso
    s.Box({-3.5f, 32, -3.5f}, {3.5f, 39, 3.5f}, skin, kHips); // head
    s.Box({-1.5f, 35, 3.5f}, {1.5f, 36, 4.2f}, ColourValue(0.2f, 0.1f, 0.05f), kHips); // face: the front
    s.Box({-5.5f, 0, -2.5f}, {-0.5f, 18, 2.5f}, trousers, kLegL);
    s.Box({0.5f, 0, -2.5f}, {5.5f, 18, 2.5f}, trousers, kLegR);
    s.Box({-9, 17, -2}, {-6, 31, 2}, shirt, kArmL);
    s.Box({6, 17, -2}, {9, 31, 2}, shirt, kArmR);
    return s;
}

void Key(Ogre::Animation* anim, Ogre::Bone* bone, unsigned short handle, float t, float pitchDeg,
         float rollDeg = 0)
{
    Ogre::NodeAnimationTrack* track =
        anim->hasNodeTrack(handle) ? anim->getNodeTrack(handle) : anim->createNodeTrack(handle, bone);
    Ogre::TransformKeyFrame* k = track->createNodeKeyFrame(t);
    k->setRotation(Quaternion(Degree(pitchDeg), Vector3::UNIT_X) * Quaternion(Degree(rollDeg), Vector3::UNIT_Z));
}

ContentRegistrar reg("civilian", 41, [](ContentContext& ctx) {
    const std::string meshName = "Meshes/Survivors/survivor_normal_male.mesh";
    const std::string skelName = "Meshes/Survivors/survivor_normal_male.skeleton";
    Ogre::SkeletonPtr skel = Ogre::SkeletonManager::getSingleton().create(skelName, "General", true);
    // Only a loaded skeleton frees its bones and animations when it goes.
    skel->load();
    Ogre::Bone* hips = skel->createBone("hips", kHips);
    Ogre::Bone* bones[5] = {hips, skel->createBone("leg_l", kLegL), skel->createBone("leg_r", kLegR),
                            skel->createBone("arm_l", kArmL), skel->createBone("arm_r", kArmR)};
    // Limbs turn about the hip and shoulder joints.
    const Vector3 joints[5] = {{0, 0, 0}, {-3, 18, 0}, {3, 18, 0}, {-7.5f, 30, 0}, {7.5f, 30, 0}};
    for (int i = 1; i < 5; ++i)
    {
        hips->addChild(bones[i]);
        bones[i]->setPosition(joints[i]);
    }
    skel->setBindingPose();

    Ogre::Animation* walk = skel->createAnimation("walk", 1.0f);
    for (int i = 0; i <= 4; ++i)
    {
        const float t = 0.25f * i, swing = (i % 2) ? 0.0f : (i % 4 == 0 ? 30.0f : -30.0f);
        Key(walk, bones[kLegL], kLegL, t, swing);
        Key(walk, bones[kLegR], kLegR, t, -swing);
        Key(walk, bones[kArmL], kArmL, t, -swing);
        Key(walk, bones[kArmR], kArmR, t, swing);
    }
    Ogre::Animation* idle = skel->createAnimation("idle", 2.0f);
    for (int i = 0; i <= 2; ++i)
    {
        Key(idle, bones[kArmL], kArmL, i * 1.0f, 0, (i % 2) ? 4.0f : 0.0f);
        Key(idle, bones[kArmR], kArmR, i * 1.0f, 0, (i % 2) ? -4.0f : 0.0f);
    }
    Ogre::Animation* wave = skel->createAnimation("wave", 1.0f);
    for (int i = 0; i <= 4; ++i)
        Key(wave, bones[kArmR], kArmR, 0.25f * i, 0, (i % 2) ? 150.0f : 120.0f);

    const Shape body = Body();
    // The vertices are in model space; bone assignment binds them.
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(meshName, "General");
    // Only a loaded mesh frees its sub-meshes when it goes.
    mesh->load();
    Ogre::AxisAlignedBox bounds;
    AddSubMesh(mesh.get(), body, "Survivors/survivor_normal_male_blue", bounds);
    Finish(mesh, bounds);
    BindToSkeleton(mesh, body, skel, "survivor_normal_male.skeleton");
    Ogre::SkeletonSerializer().exportSkeleton(skel.get(), ctx.Path(skelName));
    Ogre::MeshSerializer().exportMesh(mesh.get(), ctx.Path(meshName));
    Ogre::MeshManager::getSingleton().remove(mesh);
    Ogre::SkeletonManager::getSingleton().remove(skel);
});
} // namespace
