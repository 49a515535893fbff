/*
 * Gathers coloured triangles in plain vectors and turns them into OGRE meshes, static or skinned.
 * The larger shapes all come down to Tri, which keeps vertices, indices and bone numbers in step.
 * AddSubMesh packs a shape into hardware buffers and widens the caller's bounds, which Finish then
 * applies once the sub-meshes are in; WriteMesh runs that chain for one static shape and exports
 * it. BindToSkeleton needs the sub-meshes to exist already, in the order of the shapes. OGRE's
 * mesh, material and buffer managers must be running for all but the shape building.
 */
#pragma once
// Small helpers of the world-object generators: coloured boxes, discs and
// flat decals built into one sub-mesh each, written with OGRE's serialisers.
#include "ContentTool.h"

#include <Ogre.h>
#include <OgreMeshSerializer.h>
#include <OgreSkeletonSerializer.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace WorldMeshKit
{
struct Vertex
{
    Ogre::Vector3 pos, normal;
    Ogre::ColourValue colour;
    float u, v;
};

// bones[i] belongs to vertices[i], so add geometry through the methods. Indices have 16 bits,
// which limits a shape to 65536 vertices; a box takes 36, so about 1820 boxes fit.
struct Shape
{
    std::vector<Vertex> vertices;
    std::vector<Ogre::uint16> indices;
    std::vector<int> bones;

    // The normal follows from the corner order: a, b, c run counter-clockwise seen from the front.
    // Vertices are not shared between triangles, so each face keeps its own flat normal and
    // colour.
    void Tri(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c, const Ogre::ColourValue& col,
             int bone = 0, const Ogre::Vector2* uv = nullptr)
    {
        Ogre::Vector3 n = (b - a).crossProduct(c - a);
        n.normalise();
        const auto base = static_cast<Ogre::uint16>(vertices.size());
        const Ogre::Vector3* p[3] = {&a, &b, &c};
        for (int i = 0; i < 3; ++i)
        {
            vertices.push_back({*p[i], n, col, uv ? uv[i].x : 0.0f, uv ? uv[i].y : 0.0f});
            bones.push_back(bone);
            indices.push_back(static_cast<Ogre::uint16>(base + i));
        }
    }
    // Corners must go round the edge in order and lie in one plane, since the face is split along
    // a to c and each half works out its own normal. The texture runs from (0, 0) at a to (1, 1)
    // at c.
    void Quad(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c, const Ogre::Vector3& d,
              const Ogre::ColourValue& col, int bone = 0)
    {
        const Ogre::Vector2 uv1[3] = {{0, 0}, {0, 1}, {1, 1}}, uv2[3] = {{0, 0}, {1, 1}, {1, 0}};
        Tri(a, b, c, col, bone, uv1);
        Tri(a, c, d, col, bone, uv2);
    }
    // mn must be below mx on each axis; swapping one axis turns the faces inside out.
    void Box(const Ogre::Vector3& mn, const Ogre::Vector3& mx, const Ogre::ColourValue& col, int bone = 0)
    {
        using V = Ogre::Vector3;
        // 0 to 3 go round the bottom and 4 to 7 round the top, with p[i + 4] straight above p[i].
        const V p[8] = {{mn.x, mn.y, mn.z}, {mx.x, mn.y, mn.z}, {mx.x, mn.y, mx.z}, {mn.x, mn.y, mx.z},
                        {mn.x, mx.y, mn.z}, {mx.x, mx.y, mn.z}, {mx.x, mx.y, mx.z}, {mn.x, mx.y, mx.z}};
        // The factors bake simple shading into the vertex colours: full on top, darkest below.
        // Each corner order makes the normal point outwards.
        Quad(p[4], p[7], p[6], p[5], col, bone);        // top
        Quad(p[0], p[1], p[2], p[3], col * 0.6f, bone); // bottom
        Quad(p[0], p[4], p[5], p[1], col * 0.8f, bone); // -z
        Quad(p[2], p[6], p[7], p[3], col * 0.8f, bone); // +z
        Quad(p[1], p[5], p[6], p[2], col * 0.9f, bone); // +x
        Quad(p[3], p[7], p[4], p[0], col * 0.9f, bone); // -x
    }
    // A flat polygon on y = h around (cx, cz), radii given per corner.
    void Disc(float cx, float cz, float h, const std::vector<float>& radii, const Ogre::ColourValue& col, int bone = 0)
    {
        // A fan of one triangle per radius, so an uneven list gives a ragged outline and an empty
        // one draws nothing. The modulo joins the last corner to the first.
        const size_t n = radii.size();
        for (size_t i = 0; i < n; ++i)
        {
            const float a0 = Ogre::Math::TWO_PI * i / n, a1 = Ogre::Math::TWO_PI * (i + 1) / n;
            const Ogre::Vector3 c(cx, h, cz);
            const Ogre::Vector3 p0(cx + std::cos(a0) * radii[i], h, cz + std::sin(a0) * radii[i]);
            const Ogre::Vector3 p1(cx + std::cos(a1) * radii[(i + 1) % n], h, cz + std::sin(a1) * radii[(i + 1) % n]);
            // p1 comes before p0 so that the normal points up; the other order would face down.
            Tri(c, p1, p0, col, bone);
        }
    }
};

// Registers an empty material when the name is unknown, so that it resolves while the mesh is
// built.
inline void EnsureMaterial(const std::string& name)
{
    if (!Ogre::MaterialManager::getSingleton().resourceExists(name, "General"))
        Ogre::MaterialManager::getSingleton().create(name, "General");
}

inline void AddSubMesh(Ogre::Mesh* mesh, const Shape& s, const std::string& material, Ogre::AxisAlignedBox& bounds)
{
    using namespace Ogre;
    EnsureMaterial(material);
    SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = false;
    sub->setMaterialName(material);
    sub->vertexData = new VertexData();
    VertexData* vd = sub->vertexData;
    vd->vertexCount = s.vertices.size();
    VertexDeclaration* decl = vd->vertexDeclaration;
    size_t off = 0;
    // Each element starts where the one before ends: position at 0, normal at 12, colour at 24,
    // texture at 28, 36 bytes in all. The copy loop below writes to these fixed offsets, so change
    // both together.
    off += decl->addElement(0, off, VET_FLOAT3, VES_POSITION).getSize();
    off += decl->addElement(0, off, VET_FLOAT3, VES_NORMAL).getSize();
    off += decl->addElement(0, off, VET_COLOUR_ABGR, VES_DIFFUSE).getSize();
    off += decl->addElement(0, off, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0).getSize();
    HardwareVertexBufferSharedPtr vb = HardwareBufferManager::getSingleton().createVertexBuffer(
        off, vd->vertexCount, HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    std::vector<unsigned char> bytes(off * vd->vertexCount);
    unsigned char* dst = bytes.data();
    for (const Vertex& v : s.vertices)
    {
        float f[6] = {v.pos.x, v.pos.y, v.pos.z, v.normal.x, v.normal.y, v.normal.z};
        std::memcpy(dst, f, sizeof f);
        // The packing must match VET_COLOUR_ABGR in the declaration, or red and blue swap.
        const uint32 col = v.colour.getAsABGR();
        std::memcpy(dst + 24, &col, 4);
        float uv[2] = {v.u, v.v};
        std::memcpy(dst + 28, uv, sizeof uv);
        dst += off;
        // Merged into the caller's box, so several sub-meshes add up to one bound.
        bounds.merge(v.pos);
    }
    vb->writeData(0, bytes.size(), bytes.data());
    vd->vertexBufferBinding->setBinding(0, vb);
    HardwareIndexBufferSharedPtr ib = HardwareBufferManager::getSingleton().createIndexBuffer(
        HardwareIndexBuffer::IT_16BIT, s.indices.size(), HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    // Two bytes per index, to match IT_16BIT.
    ib->writeData(0, s.indices.size() * 2, s.indices.data());
    sub->indexData->indexBuffer = ib;
    sub->indexData->indexCount = s.indices.size();
    sub->indexData->indexStart = 0;
}

inline void Finish(Ogre::MeshPtr mesh, const Ogre::AxisAlignedBox& bounds)
{
    mesh->_setBounds(bounds);
    mesh->_setBoundingSphereRadius((bounds.getMaximum() - bounds.getMinimum()).length() / 2);
}

// A static mesh of one shape.
inline void WriteMesh(ContentContext& ctx, const std::string& name, const Shape& s, const std::string& material)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, "General");
    // Only a loaded mesh frees its sub-meshes when it goes.
    mesh->load();
    Ogre::AxisAlignedBox bounds;
    AddSubMesh(mesh.get(), s, material, bounds);
    Finish(mesh, bounds);
    Ogre::MeshSerializer().exportMesh(mesh.get(), ctx.Path(name));
    // Drops the manager's entry after the export, so the name is free again and meshes don't pile
    // up over a long run.
    Ogre::MeshManager::getSingleton().remove(mesh);
}

// Bone assignments of every vertex of each shape (shape i is sub-mesh i),
// then the skeleton link.
inline void BindToSkeleton(Ogre::MeshPtr mesh, const std::vector<const Shape*>& shapes, Ogre::SkeletonPtr skel,
                           const std::string& skelFile)
{
    for (size_t k = 0; k < shapes.size(); ++k)
    {
        Ogre::SubMesh* sub = mesh->getSubMesh(static_cast<unsigned short>(k));
        const Shape& s = *shapes[k];
        // The position in bones serves as the vertex number, which holds because AddSubMesh writes
        // the vertices in their stored order.
        for (size_t i = 0; i < s.bones.size(); ++i)
        {
            Ogre::VertexBoneAssignment vba;
            vba.vertexIndex = static_cast<unsigned int>(i);
            vba.boneIndex = static_cast<unsigned short>(s.bones[i]);
            // One bone with full weight per vertex: parts move rigidly and do not bend at the
            // joints.
            vba.weight = 1.0f;
            sub->addBoneAssignment(vba);
        }
    }
    mesh->_notifySkeleton(skel);
    for (size_t k = 0; k < shapes.size(); ++k)
    {
        Ogre::SubMesh* sub = mesh->getSubMesh(static_cast<unsigned short>(k));
        // Asks for the layout OGRE prefers for skeletal animation, then moves the data already in
        // the buffers over to it.
        Ogre::VertexDeclaration* newDecl =
            sub->vertexData->vertexDeclaration->getAutoOrganisedDeclaration(true, false, false);
        sub->vertexData->reorganiseBuffers(newDecl);
    }
    // Turns the assignments into blend data in the vertex buffers, so it has to follow the loop
    // that adds them.
    mesh->_compileBoneAssignments();
    // The skeleton object was linked above; this sets the file name that an exported mesh will
    // refer to.
    mesh->setSkeletonName(skelFile);
}

// The same for a mesh of one shape.
inline void BindToSkeleton(Ogre::MeshPtr mesh, const Shape& s, Ogre::SkeletonPtr skel, const std::string& skelFile)
{
    BindToSkeleton(mesh, std::vector<const Shape*>{&s}, skel, skelFile);
}
} // namespace WorldMeshKit
