// The zombies: box-built figures with a skeleton and the animations the
// game plays ("idle", "attack1", "attack2", "start_walk", "walk1".."walk3",
// "stop_walk"), their body parts for the debris of a kill (mesh and convex
// collision hull each, listed in "Meshes/Zombies/zombies_description.xml"),
// the thrower's garbage, the zone marker and the zombies' materials.
// Figures face +z (the zombie's forward axis), stand on y = 0 and are about
// 36 units tall; a dog is a four-legged body along z.
#include "ContentTool.h"
#include "WorldMeshKit.h"

#include "Platform/Physics/CookedMesh.h"

#include <Ogre.h>
#include <OgreMeshSerializer.h>
#include <OgreSkeletonSerializer.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using Ogre::ColourValue;
using Ogre::Vector3;
using WorldMeshKit::EnsureMaterial;

// One corner of one face. The colour stays in floats here and is packed to 32 bits only when
// BuildMesh fills the vertex buffer.
struct Vertex
{
    Vector3 pos, normal;
    ColourValue colour;
};

// Vertices and bones run in parallel: bones[i] is the bone that carries vertices[i], so both must
// grow together, as Quad does. One Box adds 24 vertices and 36 indices. Indices have 16 bits, so a
// Geometry must stay within 65536 vertices, about 2730 boxes.
struct Geometry
{
    std::vector<Vertex> vertices;
    std::vector<Ogre::uint16> indices;
    std::vector<int> bones;

    // The normal is the cross product of (b - a) and (c - a), so the corners must run
    // counter-clockwise as seen from outside. The reverse order turns both the normal and the
    // triangles' front side inwards. All four vertices share this one normal, which keeps the
    // faces flat.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const ColourValue& col, int bone)
    {
        Vector3 n = (b - a).crossProduct(c - a);
        n.normalise();
        // Taken before the four vertices are added, so it is the index of corner a.
        const auto base = static_cast<Ogre::uint16>(vertices.size());
        for (const Vector3* p : {&a, &b, &c, &d})
        {
            vertices.push_back({*p, n, col});
            bones.push_back(bone);
        }
        // Splits the face along the diagonal a-c. A quad starting at vertex 4 gets the triangles 4
        // 5 6 and 4 6 7.
        for (int i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<Ogre::uint16>(base + i));
    }
    // An axis-aligned box from its two corners; the top is a little lighter
    // so the figures read from the game camera above.
    void Box(const Vector3& lo, const Vector3& hi, const ColourValue& col, int bone)
    {
        // Corners 0 to 3 go round the bottom and 4 to 7 sit directly above them, so p[i + 4] is
        // over p[i]. Each component of lo must be below that of hi: swapping one axis mirrors the
        // box and turns its faces inside out.
        const Vector3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z},
                              {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        // Shading is baked into the vertex colours. The front keeps the full colour and the other
        // upright faces and the bottom get 0.8 of it, so a channel of 0.5 becomes 0.4 at the side
        // and 0.55 on top.
        const ColourValue side = col * 0.8f, top = col * 1.1f;
        Quad(p[4], p[7], p[6], p[5], top, bone);   // +y
        Quad(p[0], p[1], p[2], p[3], side, bone);  // -y
        Quad(p[3], p[2], p[6], p[7], col, bone);   // +z (front)
        Quad(p[1], p[0], p[4], p[5], side, bone);  // -z
        Quad(p[2], p[1], p[5], p[6], side, bone);  // +x
        Quad(p[0], p[3], p[7], p[4], side, bone);  // -x
    }
    // Faces do not share vertices, so each box corner appears three times and one box yields 24
    // points. WriteFigure passes the list on for the convex hull.
    std::vector<Vector3> Points() const
    {
        std::vector<Vector3> out;
        for (const Vertex& v : vertices)
            out.push_back(v.pos);
        return out;
    }
};

// Builds one sub-mesh with its own vertices. The mesh stays registered with the MeshManager under
// its name, so each caller exports it and then removes it. For a skinned mesh only the bone
// assignments are added here; attaching the skeleton is left to the caller.
Ogre::MeshPtr BuildMesh(const std::string& name, const Geometry& g, const std::string& material, bool skinned)
{
    using namespace Ogre;
    EnsureMaterial(material);
    MeshPtr mesh = MeshManager::getSingleton().createManual(name, "General");
    // Only a loaded mesh frees its sub-meshes when it goes.
    mesh->load();
    SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = false;
    sub->setMaterialName(material);
    // The sub-mesh does not use shared vertices, so it needs vertex data of its own, which it owns
    // from here on.
    sub->vertexData = new VertexData();
    VertexData* vd = sub->vertexData;
    vd->vertexCount = g.vertices.size();
    size_t off = 0;
    // After the three elements off is the size of one vertex: position at 0, normal at 12, colour
    // at 24, 28 bytes in all. The copy loop below relies on these offsets, so a new or reordered
    // element means changing both.
    off += vd->vertexDeclaration->addElement(0, off, VET_FLOAT3, VES_POSITION).getSize();
    off += vd->vertexDeclaration->addElement(0, off, VET_FLOAT3, VES_NORMAL).getSize();
    off += vd->vertexDeclaration->addElement(0, off, VET_COLOUR_ABGR, VES_DIFFUSE).getSize();
    HardwareVertexBufferSharedPtr vb =
        HardwareBufferManager::getSingleton().createVertexBuffer(off, vd->vertexCount, HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    // The vertices are packed in ordinary memory first and uploaded in one go, as the hardware
    // buffer is created write-only.
    std::vector<unsigned char> bytes(off * vd->vertexCount);
    AxisAlignedBox bounds;
    unsigned char* dst = bytes.data();
    for (const Vertex& v : g.vertices)
    {
        const float f[6] = {v.pos.x, v.pos.y, v.pos.z, v.normal.x, v.normal.y, v.normal.z};
        std::memcpy(dst, f, sizeof f);
        const uint32 col = v.colour.getAsABGR();
        std::memcpy(dst + 24, &col, 4);
        dst += off;
        bounds.merge(v.pos);
    }
    vb->writeData(0, bytes.size(), bytes.data());
    vd->vertexBufferBinding->setBinding(0, vb);
    HardwareIndexBufferSharedPtr ib = HardwareBufferManager::getSingleton().createIndexBuffer(
        HardwareIndexBuffer::IT_16BIT, g.indices.size(), HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    // The size is in bytes, two for each 16-bit index: a single box has 36 indices and uploads 72
    // bytes.
    ib->writeData(0, g.indices.size() * 2, g.indices.data());
    sub->indexData->indexBuffer = ib;
    sub->indexData->indexCount = g.indices.size();
    // Every vertex follows exactly one bone with full weight, so the boxes turn as rigid blocks
    // and do not bend at the joints.
    if (skinned)
        for (size_t i = 0; i < g.bones.size(); ++i)
        {
            VertexBoneAssignment vba;
            vba.vertexIndex = static_cast<unsigned int>(i);
            vba.boneIndex = static_cast<unsigned short>(g.bones[i]);
            vba.weight = 1.0f;
            sub->addBoneAssignment(vba);
        }
    mesh->_setBounds(bounds);
    mesh->_setBoundingSphereRadius((bounds.getMaximum() - bounds.getMinimum()).length() / 2);
    return mesh;
}

// ---------------------------------------------------------------- figures
struct BoneSpec
{
    const char* name;
    // Index into the same bone list, or -1 for the root. A parent must stand before its children,
    // because WriteFigure looks it up among the bones it has already created.
    int parent;
    Vector3 pivot; // in mesh space
};

// A pose track: for each bone, rotation keys (time, axis, degrees).
struct Key
{
    // Seconds from the start of the animation; Ogre interpolates between neighbouring keys.
    float time;
    // Angle about the track's axis, measured from the binding pose, so 0 leaves the bone as the
    // figure was modelled.
    float degrees;
};
struct Track
{
    // Index into the figure's bone list, which is also the handle of the Ogre bone.
    int bone;
    // About +x, a negative angle swings a hanging limb forward to +z, while a positive angle tips
    // an upright part such as the torso or head forward.
    Vector3 axis;
    std::vector<Key> keys;
};
struct AnimSpec
{
    const char* name;
    float length;
    std::vector<Track> tracks;
};

// One box of the figure, tied to a single bone. A part with a suffix is also written as a loose
// debris mesh; of several like limbs only one carries a suffix, so a single "leg" mesh stands for
// them all.
struct FigurePart
{
    const char* suffix; // body-part mesh suffix, "" for none
    int bone;
    // Opposite corners in mesh space, in the binding pose, and not relative to the bone's pivot.
    Vector3 lo, hi;
    ColourValue colour;
};

// Everything WriteFigure needs for one zombie. Parts and tracks name their bones by position in
// the bones list, so inserting or reordering a bone means renumbering both.
struct Figure
{
    std::string base;     // mesh base name
    std::string material; // default material (the game sets its own)
    std::vector<BoneSpec> bones;
    std::vector<FigurePart> parts;
    std::vector<AnimSpec> animations;
};

const Vector3 kX = Vector3::UNIT_X;
const Vector3 kY = Vector3::UNIT_Y;
const Vector3 kZ = Vector3::UNIT_Z;

// A swing between -a and +a over a period (a full cycle).
std::vector<Key> Swing(float length, float a, float phase = 0)
{
    // The phase is a fraction of a cycle: 0.5 gives the opposite swing and 0.25 starts at the
    // peak. Swing(2, 4) has a key every 0.25 seconds, reaching +4 at 0.5 and -4 at 1.5.
    std::vector<Key> keys;
    // Nine keys for eight steps: the last one repeats the angle of the first, so a looping
    // animation closes without a jump.
    for (int i = 0; i <= 8; ++i)
    {
        const float t = length * i / 8.0f;
        keys.push_back({t, a * std::sin((i / 8.0f + phase) * 6.2831853f)});
    }
    return keys;
}
// Two equal keys pin the bone at one angle for the whole animation.
std::vector<Key> Hold(float length, float degrees) { return {{0, degrees}, {length, degrees}}; }
// Draws back until 40% of the length, strikes by 60% and returns to its starting angle.
// Strike(0.9, -150, -40) runs from -75 to -150 at 0.36 seconds, to -40 at 0.54 and back to -75 at
// 0.9.
std::vector<Key> Strike(float length, float raised, float down)
{
    return {{0, raised * 0.5f}, {length * 0.4f, raised}, {length * 0.6f, down}, {length, raised * 0.5f}};
}

// Bones of a standing figure: 0 pelvis, 1 torso, 2 head, 3 left arm,
// 4 right arm, 5 left leg, 6 right leg.
std::vector<BoneSpec> HumanBones(float width)
{
    // The pivots must match the boxes laid out in Human. With a width of 5 the arm boxes span 5 to
    // 9 in x, so their pivots lie in the middle at 7, one unit below the shoulder top at 31. The
    // legs turn at y = 17, their upper edge.
    return {{"pelvis", -1, {0, 17, 0}},          {"torso", 0, {0, 20, 0}},        {"head", 1, {0, 32, 0}},
            {"arm_l", 1, {-width - 2, 30, 0}},  {"arm_r", 1, {width + 2, 30, 0}}, {"leg_l", 0, {-3.5f, 17, 0}},
            {"leg_r", 0, {3.5f, 17, 0}}};
}

// Arms reach forward (about -x by 80 degrees) while the figure walks.
std::vector<AnimSpec> HumanAnimations(bool throwerArm, float lurch)
{
    const float reach = -80;
    // Builds the tracks of both arms for a walk. With a swing of 10 a reaching arm moves between
    // -90 and -70 degrees.
    auto arms = [&](float length, float swing) {
        std::vector<Track> t;
        t.push_back({3, kX, {}});
        for (const Key& k : Swing(length, swing))
            t.back().keys.push_back({k.time, reach + k.degrees});
        // The thrower's arm is modelled already upright, so it swings about 0 with half the
        // amplitude; adding reach would turn it away from its raised pose.
        if (throwerArm)
            t.push_back({4, kX, Swing(length, swing * 0.5f, 0.25f)});
        else
        {
            t.push_back({4, kX, {}});
            // Half a cycle behind the other arm: when that one is at -70, this one is at -90.
            for (const Key& k : Swing(length, swing, 0.5f))
                t.back().keys.push_back({k.time, reach + k.degrees});
        }
        return t;
    };
    // The legs swing half a cycle apart, which makes the stride. In walk1, 0.3 seconds in, leg 5
    // is at +25 and leg 6 at -25. The torso sways once per cycle and the head stays tilted by
    // lurch. The name is kept as a pointer, so it must be a literal or outlive the AnimSpec.
    auto walk = [&](const char* name, float length, float stride, float sway) {
        AnimSpec a{name, length, arms(length, 10)};
        a.tracks.push_back({5, kX, Swing(length, stride)});
        a.tracks.push_back({6, kX, Swing(length, stride, 0.5f)});
        a.tracks.push_back({1, kZ, Swing(length, sway)});
        a.tracks.push_back({2, kX, Hold(length, lurch)});
        return a;
    };
    std::vector<AnimSpec> out;
    out.push_back({"idle", 2.0f, {{1, kZ, Swing(2.0f, 4)}, {2, kZ, Swing(2.0f, 10, 0.25f)}, {3, kX, Hold(2.0f, -20)},
                                  {4, kX, Hold(2.0f, throwerArm ? 0 : -20)}}});
    // attack1 strikes down with both arms (the thrower throws with its
    // raised arm); attack2 lunges with the torso.
    AnimSpec attack1{"attack1", 0.9f, {{3, kX, Strike(0.9f, -150, -40)}}};
    attack1.tracks.push_back({4, kX, throwerArm ? Strike(0.9f, 40, -120) : Strike(0.9f, -150, -40)});
    out.push_back(attack1);
    // The torso leans back to -10 and then plunges to 35. The arms are its children, so they are
    // carried along while held at their own fixed angle.
    out.push_back({"attack2", 0.8f,
                   {{1, kX, Strike(0.8f, -10, 35)}, {3, kX, Hold(0.8f, -90)}, {4, kX, Hold(0.8f, throwerArm ? 0 : -90)}}});
    // The variants differ in pace, stride and sway: walk3 is the slowest, with the shortest stride
    // and the widest sway.
    out.push_back(walk("walk1", 1.2f, 25, 5));
    out.push_back(walk("walk2", 1.0f, 30, 8));
    out.push_back(walk("walk3", 1.5f, 18, 12));
    // Brings arm 3 from the idle angle of -20 to the walking reach of -80; stop_walk plays the
    // same keys backwards. Changing the idle pose or reach means keeping both ends in step.
    out.push_back({"start_walk", 0.5f, {{5, kX, {{0, 0}, {0.5f, 20}}}, {3, kX, {{0, -20}, {0.5f, reach}}}}});
    out.push_back({"stop_walk", 0.5f, {{5, kX, {{0, 20}, {0.5f, 0}}}, {3, kX, {{0, reach}, {0.5f, -20}}}}});
    return out;
}

// Lays out boxes that fit the pivots of HumanBones. The flag throwerArm goes to the animations and
// to the choice of the right arm's box alike, because the keys only suit the pose that the box is
// modelled in.
Figure Human(const std::string& base, const ColourValue& skin, const ColourValue& clothes, float width,
             float belly, bool throwerArm, float lurch)
{
    // The default material takes its name from base. The registrar's function collects it and
    // WriteMaterials defines it.
    Figure f{base, "Zombies/" + base + "_default", HumanBones(width), {}, HumanAnimations(throwerArm, lurch)};
    const ColourValue legs = clothes * 0.6f;
    // The belly grows mostly forwards: a value of 6 puts the front at z = 8.5 and the back at only
    // -4.3.
    f.parts.push_back({"torso", 1, {-width, 17, -2.5f - belly * 0.3f}, {width, 31, 2.5f + belly}, clothes});
    f.parts.push_back({"head", 2, {-3, 31.5f, -3}, {3, 37.5f, 3}, skin});
    f.parts.push_back({"arm", 3, {-width - 4, 17, -1.8f}, {-width, 31, 1.8f}, skin});
    // Both arm boxes are 14 units long. The raised one starts at y = 29, just below the shoulder
    // pivot at 30, so it turns about its lower end and not its upper one.
    if (throwerArm) // the throwing arm is held up above the head
        f.parts.push_back({"", 4, {width, 29, -1.8f}, {width + 4, 43, 1.8f}, skin});
    else
        f.parts.push_back({"", 4, {width, 17, -1.8f}, {width + 4, 31, 1.8f}, skin});
    // The leg boxes and their pivots do not depend on width; a wider figure only gets a wider
    // torso and arms set further apart.
    f.parts.push_back({"leg", 5, {-6, 0, -2}, {-1, 17, 2}, legs});
    f.parts.push_back({"", 6, {1, 0, -2}, {6, 17, 2}, legs});
    return f;
}

// Bones of the dog: 0 body, 1 head, 2..5 legs, 6 tail.
Figure Dog(const ColourValue& fur)
{
    // All other bones are direct children of the body, so turning the body carries the head, legs
    // and tail with it. Parts and animations start empty and are filled in below.
    Figure f{"zombie_dog", "Zombies/zombie_dog_default",
             {{"body", -1, {0, 12, 0}},
              {"head", 0, {0, 15, 10}},
              {"leg_fl", 0, {-3.5f, 9, 7}},
              {"leg_fr", 0, {3.5f, 9, 7}},
              {"leg_bl", 0, {-3.5f, 9, -7}},
              {"leg_br", 0, {3.5f, 9, -7}},
              {"tail", 0, {0, 14, -10}}},
             {},
             {}};
    f.parts.push_back({"body", 0, {-4, 8, -10}, {4, 15, 10}, fur});
    f.parts.push_back({"head", 1, {-3, 12, 9}, {3, 18, 17}, fur * 1.2f});
    // The legs reach one unit into the body, whose underside is at y = 8, and turn about their
    // upper edge at 9.
    f.parts.push_back({"leg", 2, {-5, 0, 5}, {-2, 9, 8}, fur * 0.7f});
    f.parts.push_back({"", 3, {2, 0, 5}, {5, 9, 8}, fur * 0.7f});
    f.parts.push_back({"", 4, {-5, 0, -9}, {-2, 9, -6}, fur * 0.7f});
    f.parts.push_back({"", 5, {2, 0, -9}, {5, 9, -6}, fur * 0.7f});
    f.parts.push_back({"", 6, {-1, 13, -17}, {1, 15, -10}, fur * 0.7f});
    // Diagonal legs move together: 2 with 5, and 3 with 4 half a cycle later. The tail always
    // swings by 30 degrees and the head nods by 6, whatever the stride.
    auto gallop = [](const char* name, float length, float a) {
        return AnimSpec{name, length,
                        {{2, kX, Swing(length, a)},
                         {3, kX, Swing(length, a, 0.5f)},
                         {4, kX, Swing(length, a, 0.5f)},
                         {5, kX, Swing(length, a)},
                         {6, kY, Swing(length, 30)},
                         {1, kX, Swing(length, 6, 0.25f)}}};
    };
    // In attack1 the head's angle adds to that of its parent, the body: at 0.36 seconds the head
    // is pitched by 25 + 10 = 35 degrees.
    f.animations = {{"idle", 1.6f, {{6, kY, Swing(1.6f, 40)}, {1, kY, Swing(1.6f, 15, 0.25f)}}},
                    {"attack1", 0.6f, {{1, kX, Strike(0.6f, -25, 25)}, {0, kX, Strike(0.6f, -8, 10)}}},
                    {"attack2", 0.6f, {{1, kY, Strike(0.6f, -30, 30)}, {1, kX, Hold(0.6f, 15)}}},
                    gallop("walk1", 0.6f, 30),
                    gallop("walk2", 0.5f, 35),
                    gallop("walk3", 0.7f, 25),
                    {"start_walk", 0.3f, {{2, kX, {{0, 0}, {0.3f, 20}}}}},
                    {"stop_walk", 0.3f, {{2, kX, {{0, 20}, {0.3f, 0}}}}}};
    return f;
}

// Writes the skeleton, the skinned mesh and the loose body parts of one figure. The path of each
// part, without extension, is appended to partNames; entries already there are kept.
void WriteFigure(const Figure& f, ContentContext& ctx, std::vector<std::string>& partNames)
{
    using namespace Ogre;
    const std::string meshName = "Meshes/Zombies/" + f.base + ".mesh";
    const std::string skelName = "Meshes/Zombies/" + f.base + ".skeleton";

    SkeletonPtr skel = SkeletonManager::getSingleton().create(skelName, "General", true);
    // Only a loaded skeleton frees its bones and animations when it goes.
    skel->load();
    std::vector<Bone*> bones;
    for (size_t i = 0; i < f.bones.size(); ++i)
    {
        // The handle equals the index in the list, which lets tracks and bone assignments use
        // their plain bone numbers.
        Bone* b = skel->createBone(f.bones[i].name, static_cast<unsigned short>(i));
        bones.push_back(b);
        const int parent = f.bones[i].parent;
        if (parent >= 0)
        {
            bones[parent]->addChild(b);
            // Ogre wants the position relative to the parent, while the pivots are in mesh space.
            // The human head at y = 32 under the torso at 20 ends up 12 above it.
            b->setPosition(f.bones[i].pivot - f.bones[parent].pivot);
        }
        else
        {
            b->setPosition(f.bones[i].pivot);
        }
    }
    // Must come after all bones are placed: this pose is the rest state that skinning and the
    // rotation keys are measured from.
    skel->setBindingPose();
    for (const AnimSpec& a : f.animations)
    {
        Animation* anim = skel->createAnimation(a.name, a.length);
        for (size_t t = 0; t < a.tracks.size(); ++t)
        {
            const Track& track = a.tracks[t];
            // Ogre refuses to create a second track for the same handle, so an existing one is
            // fetched instead.
            NodeAnimationTrack* nt = anim->hasNodeTrack(track.bone) ? anim->getNodeTrack(track.bone)
                                                                    : anim->createNodeTrack(track.bone, bones[track.bone]);
            // One axis per bone and animation (a second track on the same
            // bone replaces the first's keys).
            nt->removeAllKeyFrames();
            // Only the rotation is set, so each bone keeps its binding offset from its parent and
            // the limbs never stretch.
            for (const Key& k : track.keys)
                nt->createNodeKeyFrame(k.time)->setRotation(Quaternion(Degree(k.degrees), track.axis));
        }
    }

    // All boxes go into one sub-mesh: a human has six, giving 144 vertices, and the dog seven,
    // giving 168.
    Geometry body;
    for (const FigurePart& p : f.parts)
        body.Box(p.lo, p.hi, p.colour, p.bone);
    MeshPtr mesh = BuildMesh(meshName, body, f.material, true);
    mesh->_notifySkeleton(skel);
    SubMesh* sub = mesh->getSubMesh(0);
    // Moves positions and normals into a buffer apart from the colours, the layout Ogre uses for
    // skeletal animation. The 28-byte vertex of BuildMesh no longer holds after this.
    sub->vertexData->reorganiseBuffers(sub->vertexData->vertexDeclaration->getAutoOrganisedDeclaration(true, false, false));
    mesh->_compileBoneAssignments();
    // The mesh file stores the skeleton's bare file name, such as zombie_dog.skeleton, although
    // the file is written under Meshes/Zombies. Whoever loads the mesh has to find the skeleton by
    // that short name.
    mesh->setSkeletonName(f.base + ".skeleton");
    SkeletonSerializer().exportSkeleton(skel.get(), ctx.Path(skelName));
    MeshSerializer().exportMesh(mesh.get(), ctx.Path(meshName));
    // Removal follows both exports and frees the names in the managers; the local pointers hold
    // the objects until the function returns.
    MeshManager::getSingleton().remove(mesh);
    SkeletonManager::getSingleton().remove(skel);

    // Body parts: each named part as a loose mesh around its own centre.
    for (const FigurePart& p : f.parts)
    {
        if (!*p.suffix)
            continue;
        const std::string partName = "Meshes/Zombies/Parts/" + f.base + "_" + p.suffix;
        // Moving the box to its own centre puts the part's origin in its middle. The human leg
        // from (-6, 0, -2) to (-1, 17, 2) has its centre at (-3.5, 8.5, 0) and becomes a box of
        // plus or minus 2.5, 8.5 and 2.
        const Vector3 centre = (p.lo + p.hi) / 2;
        Geometry g;
        g.Box(p.lo - centre, p.hi - centre, p.colour, 0);
        MeshPtr part = BuildMesh(partName + ".mesh", g, f.material, false);
        MeshSerializer().exportMesh(part.get(), ctx.Path(partName + ".mesh"));
        MeshManager::getSingleton().remove(part);
        // The hull comes from the same centred points as the mesh, so the two coincide without an
        // offset.
        VX::Physics::WriteCookedMeshFile(ctx.Path(partName + "_c1.nxs"), VX::Physics::MakeConvexHull(g.Points()));
        partNames.push_back(partName);
    }
}

// Writes one entity per figure, in the order given. The base names get their folder here, while
// the part names already carry their full path. Text goes out unescaped, so names must not contain
// XML special characters.
void WriteDescriptions(ContentContext& ctx, const std::vector<std::pair<std::string, std::vector<std::string>>>& all)
{
    std::ofstream out(ctx.Path("Meshes/Zombies/zombies_description.xml"));
    out << "<entities>\n";
    for (const auto& [base, parts] : all)
    {
        out << "  <entity name=\"Meshes/Zombies/" << base << "\" collidable=\"false\" destroyable=\"true\">\n";
        out << "    <parts>\n";
        for (const std::string& p : parts)
            out << "      <part name=\"" << p << "\"/>\n";
        out << "    </parts>\n  </entity>\n";
    }
    out << "</entities>\n";
}

// ---------------------------------------------------------------- garbage and marker
void WriteSimple(ContentContext& ctx, const std::string& name, const Geometry& g, const std::string& material)
{
    // The name serves as both the resource name and the output path, so it must include the folder
    // and the .mesh extension.
    Ogre::MeshPtr mesh = BuildMesh(name, g, material, false);
    Ogre::MeshSerializer().exportMesh(mesh.get(), ctx.Path(name));
    Ogre::MeshManager::getSingleton().remove(mesh);
}

void WriteGarbage(ContentContext& ctx)
{
    struct Piece
    {
        const char* name;
        // Half the size on each axis. The box spans -half to +half, so the piece is centred on its
        // origin: the bottle measures 2.4 by 2.4 by 8, with its length along z.
        Vector3 half;
        ColourValue colour;
    };
    const Piece pieces[] = {
        {"projectile_bottle_01", {1.2f, 1.2f, 4}, ColourValue(0.2f, 0.6f, 0.25f)},
        {"projectile_brick_01", {3, 1.5f, 1.5f}, ColourValue(0.7f, 0.3f, 0.2f)},
        {"projectile_brick_02", {2.5f, 1.5f, 1.5f}, ColourValue(0.65f, 0.28f, 0.2f)},
        {"projectile_brick_03", {2, 1.4f, 1.4f}, ColourValue(0.6f, 0.25f, 0.18f)},
        {"projectile_can_01", {1.2f, 2, 1.2f}, ColourValue(0.8f, 0.1f, 0.1f)},
        {"projectile_can_02", {1.2f, 2, 1.2f}, ColourValue(0.1f, 0.3f, 0.8f)},
        {"projectile_can_03", {1.2f, 2, 1.2f}, ColourValue(0.8f, 0.8f, 0.8f)},
        {"projectile_can_04", {1.2f, 2, 1.2f}, ColourValue(0.9f, 0.7f, 0.1f)},
        {"projectile_hammer", {0.6f, 0.6f, 4}, ColourValue(0.5f, 0.35f, 0.2f)},
        {"projectile_rock_01", {2, 1.6f, 1.8f}, ColourValue(0.45f, 0.45f, 0.45f)},
        {"projectile_rock_02", {1.6f, 1.4f, 2.2f}, ColourValue(0.4f, 0.38f, 0.35f)},
        {"projectile_wrench", {0.5f, 0.4f, 3.5f}, ColourValue(0.6f, 0.62f, 0.66f)},
    };
    for (const Piece& p : pieces)
    {
        Geometry g;
        g.Box(-p.half, p.half, p.colour, 0);
        // The hammer's first box is its handle; this adds a head across the end, from z = 2.5 to
        // 4.5, half a unit past the handle's tip at 4. The name is wrapped in a string so that its
        // text is compared and not its address.
        if (std::string(p.name) == "projectile_hammer")
            g.Box({-1.5f, -1, 2.5f}, {1.5f, 1, 4.5f}, ColourValue(0.5f, 0.5f, 0.55f), 0);
        WriteSimple(ctx, std::string("Meshes/Projectiles/") + p.name + ".mesh", g, "Zombies/garbage");
    }
}

void WriteMarker(ContentContext& ctx)
{
    // A red block over the head pointing down at the zombie.
    Geometry g;
    const ColourValue red(0.95f, 0.1f, 0.05f);
    // A narrow shaft stands on a block twice as wide. The underside at y = 40 clears a human head,
    // which ends at 37.5, by 2.5 units.
    g.Box({-1.5f, 44, -1.5f}, {1.5f, 52, 1.5f}, red, 0);
    g.Box({-3, 40, -3}, {3, 44, 3}, red, 0);
    WriteSimple(ctx, "Meshes/Misc/zombie_marker.mesh", g, "Zombies/zombie_marker");
}

// ---------------------------------------------------------------- materials
struct MaterialSpec
{
    const char* name;
    ColourValue colour;
};

// Writes all materials into a single script: first the fixed list, then one grey entry for each
// name in defaults. Ogre does not accept the same material name twice in a group, so the two sets
// must not overlap.
void WriteMaterials(ContentContext& ctx, const std::vector<std::string>& defaults)
{
    const ColourValue grey(0.55f, 0.6f, 0.5f);
    const MaterialSpec specs[] = {
        {"Zombies/zombie_normal_naked", ColourValue(0.5f, 0.62f, 0.45f)},
        {"Zombies/zombie_normal_green", ColourValue(0.35f, 0.55f, 0.3f)},
        {"Zombies/zombie_normal_red", ColourValue(0.62f, 0.4f, 0.35f)},
        {"Zombies/zombie_normal_orange", ColourValue(0.65f, 0.5f, 0.3f)},
        {"Zombies/zombie_normal_blue", ColourValue(0.4f, 0.48f, 0.6f)},
        {"Zombies/zombie_normal_white", ColourValue(0.7f, 0.74f, 0.68f)},
        {"Zombies/zombie_tough_naked1", ColourValue(0.45f, 0.55f, 0.4f)},
        {"Zombies/zombie_tough_naked2", ColourValue(0.5f, 0.5f, 0.42f)},
        {"Zombies/zombie_thrower_female_pink", ColourValue(0.7f, 0.5f, 0.55f)},
        {"Zombies/zombie_thrower_female_yellow", ColourValue(0.68f, 0.65f, 0.4f)},
        {"Zombies/zombie_thrower_female_green", ColourValue(0.45f, 0.6f, 0.42f)},
        {"Zombies/zombie_thrower_female_blue", ColourValue(0.42f, 0.5f, 0.62f)},
        {"Zombies/zombie_thrower_female_white", ColourValue(0.72f, 0.74f, 0.7f)},
        {"Zombies/zombie_exploding_naked1", ColourValue(0.6f, 0.66f, 0.35f)},
        {"Zombies/zombie_exploding_naked2", ColourValue(0.55f, 0.62f, 0.3f)},
        {"Zombies/zombie_dog_black", ColourValue(0.22f, 0.24f, 0.22f)},
        {"Zombies/zombie_dog_brown", ColourValue(0.45f, 0.35f, 0.25f)},
        {"Zombies/zombie_dog_naked", ColourValue(0.58f, 0.5f, 0.45f)},
        {"Zombies/zombie_thrower_fat_female_black", ColourValue(0.35f, 0.38f, 0.35f)},
        {"Zombies/zombie_thrower_fat_female_green", ColourValue(0.4f, 0.58f, 0.35f)},
        {"Zombies/zombie_thrower_fat_female_white", ColourValue(0.7f, 0.72f, 0.66f)},
        {"Zombies/garbage", ColourValue(1, 1, 1)},
        {"Zombies/zombie_marker", ColourValue(1, 0.2f, 0.1f)},
    };
    std::ofstream out(ctx.Path("Materials/Zombies.material"));
    // The vertex colours carry skin, clothes and shading; each material adds
    // a faint glow of its own colour, so every material keeps its kind's look.
    auto write = [&](const std::string& name, const ColourValue& c) {
        // The glow is 8% of the colour: a channel of 0.5 is written as 0.04.
        out << "material " << name << "\n{\n  technique\n  {\n    pass\n    {\n"
            << "      ambient vertexcolour\n"
            << "      diffuse vertexcolour\n"
            << "      emissive " << c.r * 0.08f << " " << c.g * 0.08f << " " << c.b * 0.08f << "\n"
            << "      lighting on\n    }\n  }\n}\n\n";
    };
    // Garbage and marker get an even grey, so their glow of 0.0496 per channel does not tint the
    // vertex colours.
    for (const MaterialSpec& m : specs)
        write(m.name, std::string(m.name) == "Zombies/garbage" || std::string(m.name) == "Zombies/zombie_marker"
                          ? ColourValue(0.62f, 0.62f, 0.62f)
                          : m.colour);
    for (const std::string& d : defaults)
        write(d, grey);
}

ContentRegistrar reg("zombies", 30, [](ContentContext& ctx) {
    const ColourValue skin(0.55f, 0.66f, 0.5f);  // green-grey
    const ColourValue rags(0.42f, 0.44f, 0.4f);
    // The numbers after the colours are the torso's half width and the belly, and the last one is
    // the head's tilt in degrees. With arms, the widest figure spans 24 units, against 18 for
    // zombie_normal.
    const std::vector<Figure> figures = {
        Human("zombie_normal", skin, rags, 5, 0, false, 15),
        Human("zombie_thrower_female", skin * 1.05f, ColourValue(0.5f, 0.38f, 0.42f), 4.5f, 0, false, 10),
        Human("zombie_tough", skin * 0.9f, ColourValue(0.35f, 0.33f, 0.3f), 7.5f, 1, false, 20),
        Human("zombie_exploding", ColourValue(0.62f, 0.7f, 0.42f), ColourValue(0.6f, 0.68f, 0.38f), 8, 6, false, 5),
        Human("zombie_thrower_fat_female", skin, ColourValue(0.45f, 0.42f, 0.36f), 7, 4, true, 5),
        Dog(ColourValue(0.4f, 0.42f, 0.36f)),
    };
    std::vector<std::pair<std::string, std::vector<std::string>>> descriptions;
    std::vector<std::string> defaults;
    // This loop has to run first, as it fills the two lists that WriteDescriptions and
    // WriteMaterials read. The garbage and the marker depend on neither.
    for (const Figure& f : figures)
    {
        // A fresh list for each figure, because WriteFigure only appends. A human yields four
        // parts and the dog three.
        std::vector<std::string> parts;
        WriteFigure(f, ctx, parts);
        descriptions.emplace_back(f.base, parts);
        defaults.push_back(f.material);
    }
    WriteDescriptions(ctx, descriptions);
    WriteGarbage(ctx);
    WriteMarker(ctx);
    WriteMaterials(ctx, defaults);
});
} // namespace
