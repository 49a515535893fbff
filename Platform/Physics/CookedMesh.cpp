/*
 * Converts collision geometry between the little-endian cooked layout, plain vertex and index
 * arrays, and named meshes kept by a manager. Raw arrays and OGRE meshes both end in
 * MeshDataFromArrays, which builds a hull for convex meshes and keeps other types as given.
 * Loading by identifier opens a resource, reads it whole, decodes it and stores the result under
 * its name; while it is stored, later loads return it without reading again. Validate holds the
 * format's rules in one place for encoding, decoding, raw arrays and storing.
 */
#include "Platform/Physics/CookedMesh.h"

#include "Platform/Physics/BulletInternals.h"
#include "Platform/Physics/Resource.h"

#include <LinearMath/btConvexHullComputer.h>
#include <OgreException.h>
#include <OgreHardwareBuffer.h>
#include <OgreMesh.h>
#include <OgreSubMesh.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace VX
{
namespace Physics
{
namespace
{
const char kMagic[4] = {'V', 'X', 'N', 'X'};
// Biggest file a resource may hand the loader (the limits' own maximum).
constexpr std::size_t kMaxFileSize =
    kCookedHeaderSize + std::size_t(kMaxCookedVertices) * 12 + std::size_t(kMaxCookedIndices) * 4;

[[noreturn]] void Corrupt(const std::string& name, const std::string& what)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Cooked mesh " + name + " is corrupt: " + what,
                "VX::Physics::DecodeCookedMesh");
}

// Building the value from single bytes works on any host byte order and alignment. Each byte is
// widened before its shift, so a high top byte cannot overflow a signed int. Bytes 01 02 00 00
// give 1 + 2 * 256 = 513.
std::uint32_t GetU32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t GetU16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }
float GetF32(const unsigned char* p)
{
    std::uint32_t bits = GetU32(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
void PutU32(std::vector<unsigned char>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutU16(std::vector<unsigned char>& out, std::uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void PutF32(std::vector<unsigned char>& out, float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutU32(out, bits);
}

// Throws on the first broken rule. Types other than the two named ones pass if they fit the
// header's 16-bit field. The counts are checked first, which bounds the loops at the end.
void Validate(const MeshData& data, const std::string& name)
{
    if (data.type < 0 || data.type > 0xFFFF)
        Corrupt(name, "mesh type " + std::to_string(data.type) + " out of range");
    if (data.vertices.size() > kMaxCookedVertices)
        Corrupt(name, "vertex count " + std::to_string(data.vertices.size()) + " over the limit");
    if (data.indices.size() > kMaxCookedIndices)
        Corrupt(name, "index count " + std::to_string(data.indices.size()) + " over the limit");
    if (data.indices.size() % 3 != 0)
        Corrupt(name, "index count " + std::to_string(data.indices.size()) + " is not a multiple of 3");
    if (data.type == MT_Triangle && data.indices.size() < 3)
        Corrupt(name, "a triangle mesh needs at least one triangle");
    if (data.type == MT_Convex && data.vertices.empty())
        Corrupt(name, "a convex mesh needs vertices");
    for (const Ogre::Vector3& v : data.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            Corrupt(name, "a vertex is not a finite number");
    for (std::uint32_t i : data.indices)
        if (i >= data.vertices.size())
            Corrupt(name, "index " + std::to_string(i) + " is past the " + std::to_string(data.vertices.size()) +
                              " vertices");
}
} // namespace

std::vector<unsigned char> EncodeCookedMesh(const MeshData& data)
{
    // Must come before the narrowing casts below: it ensures the type fits 16 bits and the counts
    // fit 32, so nothing is cut off in the header.
    Validate(data, "(being written)");
    std::vector<unsigned char> out;
    out.reserve(kCookedHeaderSize + data.vertices.size() * 12 + data.indices.size() * 4);
    for (char c : kMagic)
        out.push_back(static_cast<unsigned char>(c));
    PutU16(out, std::uint16_t(kCookedMeshVersion));
    PutU16(out, std::uint16_t(data.type));
    PutU32(out, std::uint32_t(data.vertices.size()));
    PutU32(out, std::uint32_t(data.indices.size()));
    for (const Ogre::Vector3& v : data.vertices)
    {
        PutF32(out, v.x);
        PutF32(out, v.y);
        PutF32(out, v.z);
    }
    for (std::uint32_t i : data.indices)
        PutU32(out, i);
    return out;
}

MeshData DecodeCookedMesh(const unsigned char* bytes, std::size_t size, const std::string& name)
{
    // A null pointer is rejected before any byte is read, and the fixed header fields can then be
    // read without further bounds checks.
    if (!bytes || size < kCookedHeaderSize)
        Corrupt(name, "file of " + std::to_string(size) + " bytes is shorter than its 16-byte header");
    if (std::memcmp(bytes, kMagic, 4) != 0)
        Corrupt(name, "wrong magic (not a cooked mesh)");
    std::uint16_t version = GetU16(bytes + 4);
    if (version != kCookedMeshVersion)
        Corrupt(name, "unsupported version " + std::to_string(version));
    MeshData data;
    data.type = GetU16(bytes + 6);
    std::uint32_t vertexCount = GetU32(bytes + 8);
    std::uint32_t indexCount = GetU32(bytes + 12);
    // Limiting both counts first keeps the size sum below at 75497488 bytes at most, which cannot
    // overflow even a 32-bit size_t.
    if (vertexCount > kMaxCookedVertices)
        Corrupt(name, "vertex count " + std::to_string(vertexCount) + " over the limit");
    if (indexCount > kMaxCookedIndices)
        Corrupt(name, "index count " + std::to_string(indexCount) + " over the limit");
    // Four vertices and twelve indices need 16 + 4 * 12 + 12 * 4 = 112 bytes; 111 and 113 are both
    // rejected.
    std::size_t expected = kCookedHeaderSize + std::size_t(vertexCount) * 12 + std::size_t(indexCount) * 4;
    if (size < expected)
        Corrupt(name, "truncated: " + std::to_string(size) + " bytes of " + std::to_string(expected));
    if (size > expected)
        Corrupt(name, "oversized: " + std::to_string(size) + " bytes, the counts need " + std::to_string(expected));
    const unsigned char* p = bytes + kCookedHeaderSize;
    data.vertices.resize(vertexCount);
    for (std::uint32_t i = 0; i < vertexCount; ++i, p += 12)
        data.vertices[i] = Ogre::Vector3(GetF32(p), GetF32(p + 4), GetF32(p + 8));
    data.indices.resize(indexCount);
    for (std::uint32_t i = 0; i < indexCount; ++i, p += 4)
        data.indices[i] = GetU32(p);
    // Covers what the size check cannot see: whole triangles, finite coordinates and indices in
    // range.
    Validate(data, name);
    return data;
}

void WriteCookedMeshFile(const std::string& path, const MeshData& data)
{
    // Encoding runs before the file is opened, because opening truncates it: data that fails
    // validation leaves an existing file untouched.
    std::vector<unsigned char> bytes = EncodeCookedMesh(data);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Closing flushes the buffered bytes, so the stream is tested afterwards; that one test covers
    // a failed open, write or flush, since the failure state persists.
    out.close();
    if (!out)
        OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, "Cannot write cooked mesh " + path,
                    "VX::Physics::WriteCookedMeshFile");
}

MeshData MakeConvexHull(const std::vector<Ogre::Vector3>& points, float scale)
{
    if (points.size() < 4)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "A convex hull needs at least 4 points",
                    "VX::Physics::MakeConvexHull");
    btConvexHullComputer hull;
    std::vector<float> coords;
    coords.reserve(points.size() * 3);
    for (const Ogre::Vector3& v : points)
    {
        coords.push_back(v.x * scale);
        coords.push_back(v.y * scale);
        coords.push_back(v.z * scale);
    }
    // The stride is 12 bytes, three packed floats per point. The two zeros are the shrink distance
    // and its clamp, so the hull is not pulled inwards.
    hull.compute(coords.data(), 3 * sizeof(float), int(points.size()), 0.0f, 0.0f);
    MeshData data;
    data.type = MT_Convex;
    for (int i = 0; i < hull.vertices.size(); ++i)
        data.vertices.push_back(Detail::ToOgre(hull.vertices[i]));
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        // Fan-triangulate each hull face.
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        // Corner a stays fixed while b and c walk round the face until the loop returns to the
        // first edge. A face with n corners gives n - 2 triangles of the same winding: corners 0,
        // 1, 2, 3 give (0, 1, 2) and (0, 2, 3).
        int a = first->getSourceVertex();
        const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
        int b = e->getSourceVertex();
        for (e = e->getNextEdgeOfFace(); e != first; e = e->getNextEdgeOfFace())
        {
            int c = e->getSourceVertex();
            data.indices.push_back(std::uint32_t(a));
            data.indices.push_back(std::uint32_t(b));
            data.indices.push_back(std::uint32_t(c));
            b = c;
        }
    }
    // Each triangle forms a signed tetrahedron with the origin, of volume a . (b x c) / 6. Over a
    // closed surface with consistent winding the parts outside the hull cancel, so the sum is the
    // enclosed volume wherever the origin lies.
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3)
    {
        const Ogre::Vector3& a = data.vertices[data.indices[i]];
        const Ogre::Vector3& b = data.vertices[data.indices[i + 1]];
        const Ogre::Vector3& c = data.vertices[data.indices[i + 2]];
        volume += double(a.dotProduct(b.crossProduct(c))) / 6.0;
    }
    Ogre::Vector3 lo = data.vertices.empty() ? Ogre::Vector3::ZERO : data.vertices[0], hi = lo;
    for (const Ogre::Vector3& v : data.vertices)
    {
        lo.makeFloor(v);
        hi.makeCeil(v);
    }
    double extent = double((hi - lo).length());
    // The smallest solid, a tetrahedron, has 4 vertices and 4 triangles, or 12 indices. Comparing
    // the volume with the cubed box diagonal makes the test independent of scale: a unit cube has
    // 1 against about 5.2e-6. Using <= also rejects identical points, where both sides are zero.
    if (data.vertices.size() < 4 || data.indices.size() < 12 || std::fabs(volume) <= 1e-6 * extent * extent * extent)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "The points are flat: no convex hull",
                    "VX::Physics::MakeConvexHull");
    return data;
}

MeshData MeshDataFromArrays(const std::vector<Ogre::Vector3>& vertices, const std::vector<std::uint32_t>& indices,
                            int type)
{
    // The indices are ignored here, since the hull supplies its own triangles.
    if (type == MT_Convex)
        return MakeConvexHull(vertices);
    MeshData data;
    data.type = type;
    data.vertices = vertices;
    data.indices = indices;
    Validate(data, "(from arrays)");
    return data;
}

namespace
{
void AppendVertexData(const Ogre::VertexData* vd, std::vector<Ogre::Vector3>& out)
{
    const Ogre::VertexElement* pos = vd->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    if (!pos)
        return;
    Ogre::HardwareVertexBufferSharedPtr buffer = vd->vertexBufferBinding->getBuffer(pos->getSource());
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    // The lock maps the whole buffer, so the first vertex has to be added in bytes: start 10 with
    // 32-byte vertices begins at byte 320.
    const unsigned char* base = static_cast<const unsigned char*>(lock.pData) +
                                vd->vertexStart * buffer->getVertexSize();
    for (size_t i = 0; i < vd->vertexCount; ++i, base += buffer->getVertexSize())
    {
        float* f;
        pos->baseVertexPointerToElement(const_cast<unsigned char*>(base), &f);
        out.emplace_back(f[0], f[1], f[2]);
    }
}

void AppendIndices(const Ogre::IndexData* id, std::uint32_t offset, std::vector<std::uint32_t>& out)
{
    if (!id || id->indexCount == 0 || !id->indexBuffer)
        return;
    Ogre::HardwareIndexBufferSharedPtr buffer = id->indexBuffer;
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    bool wide = buffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT;
    for (size_t i = 0; i < id->indexCount; ++i)
    {
        size_t k = id->indexStart + i;
        std::uint32_t v = wide ? static_cast<const std::uint32_t*>(lock.pData)[k]
                               : static_cast<const std::uint16_t*>(lock.pData)[k];
        out.push_back(v + offset);
    }
}
} // namespace

MeshData MeshDataFromOgreMesh(const Ogre::Mesh& mesh, int type)
{
    std::vector<Ogre::Vector3> vertices;
    std::vector<std::uint32_t> indices;
    std::uint32_t sharedOffset = 0;
    if (mesh.sharedVertexData)
        AppendVertexData(mesh.sharedVertexData, vertices);
    for (unsigned short s = 0; s < mesh.getNumSubMeshes(); ++s)
    {
        const Ogre::SubMesh* sub = mesh.getSubMesh(s);
        std::uint32_t offset = sharedOffset;
        if (!sub->useSharedVertices && sub->vertexData)
        {
            // Must be taken before the append, as the list's current length is where this
            // sub-mesh's vertices will start. After 8 shared vertices, a sub-mesh with 24 of its
            // own gets offset 8, so its index 5 becomes 13.
            offset = std::uint32_t(vertices.size());
            AppendVertexData(sub->vertexData, vertices);
        }
        // Strips, fans and lines add no triangles, yet their vertices are already in the list and
        // still count towards a convex hull.
        if (sub->operationType == Ogre::RenderOperation::OT_TRIANGLE_LIST)
            AppendIndices(sub->indexData, offset, indices);
    }
    if (vertices.empty())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Mesh " + mesh.getName() + " has no vertex positions",
                    "VX::Physics::MeshDataFromOgreMesh");
    return MeshDataFromArrays(vertices, indices, type);
}

Mesh::Mesh(const std::string& name, MeshData d) : name(name), data(std::move(d)), internals(new Detail::MeshInternals)
{
}

// Defaulted here rather than in the header, where MeshInternals is only declared: unique_ptr needs
// the complete type to delete it.
Mesh::~Mesh() = default;

MeshManager& MeshManager::Get()
{
    static MeshManager manager;
    return manager;
}

Mesh* MeshManager::GetByName(const std::string& name) const
{
    auto it = meshes.find(name);
    return it == meshes.end() ? nullptr : it->second.get();
}

Mesh* MeshManager::Load(Resource& resource, const std::string& name)
{
    // The name alone decides: a stored mesh is returned even if this resource failed to open or
    // holds other data.
    if (Mesh* existing = GetByName(name))
        return existing;
    if (resource.GetStatus() != RS_Open)
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Cooked mesh " + name + " could not be opened",
                    "VX::Physics::MeshManager::Load");
    std::size_t size = resource.GetSize();
    if (size > kMaxFileSize)
        Corrupt(name, "oversized: " + std::to_string(size) + " bytes");
    std::vector<unsigned char> bytes(size);
    resource.SeekBeginning();
    std::size_t got = resource.ReadBytes(bytes.data(), size);
    // Decodes the count ReadBytes returned rather than the reported size, so a short read is
    // rejected instead of parsed as zero bytes.
    MeshData data = DecodeCookedMesh(bytes.data(), got, name);
    return Add(name, std::move(data));
}

Mesh* MeshManager::Load(const std::string& identifier)
{
    if (Mesh* existing = GetByName(identifier))
        return existing;
    ResourceSystem& system = ResourceSystem::Get();
    Resource* resource = system.Open(identifier);
    if (resource->GetStatus() == RS_Failed)
    {
        std::string why = system.GetLastError();
        system.Close(resource);
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Cooked mesh " + identifier + " could not be opened: " + why,
                    "VX::Physics::MeshManager::Load");
    }
    // The resource is closed on success and on failure alike; the mesh keeps no link to it, since
    // decoding copied the bytes into its own arrays.
    try
    {
        Mesh* mesh = Load(*resource, identifier);
        system.Close(resource);
        return mesh;
    }
    catch (...)
    {
        system.Close(resource);
        throw;
    }
}

// Unlike Load, this replaces a mesh already stored under the name and deletes the old one, so
// pointers to it become invalid. Validation runs first, so rejected data leaves the stored mesh in
// place.
Mesh* MeshManager::Add(const std::string& name, MeshData data)
{
    Validate(data, name);
    std::unique_ptr<Mesh>& slot = meshes[name];
    slot.reset(new Mesh(name, std::move(data)));
    return slot.get();
}

// An unknown name is ignored; otherwise pointers to the mesh become invalid.
void MeshManager::Destroy(const std::string& name) { meshes.erase(name); }

void MeshManager::DestroyAll() { meshes.clear(); }
} // namespace Physics
} // namespace VX
