#pragma once
// Cooked collision meshes (".nxs" files) and the mesh manager that loads
// each of them once and shares it.
//
// File layout, all little-endian, no padding:
//   offset  size  field
//   0       4     magic "VXNX"
//   4       2     version, 1
//   6       2     mesh type: 1 convex (a point cloud; its hull is the shape),
//                 2 triangle mesh; other values are read but no shape takes them
//   8       4     vertex count V   (at most kMaxCookedVertices)
//   12      4     index count I    (a multiple of 3, at most kMaxCookedIndices;
//                                   a triangle mesh needs at least 3)
//   16      12*V  vertices: x, y, z as 32-bit floats, all finite
//   ...     4*I   indices: 32-bit unsigned, each < V; three make a triangle
//                 (for a convex mesh the triangles of its hull, may be empty)
// The file ends exactly there: a shorter or longer file, a wrong magic or
// version, a count over its limit or an index out of range is rejected with
// the engine's exception naming the mesh and the fault. Counts are checked
// against the bytes actually present before anything is allocated.
#include "Platform/Physics/PhysicsTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ogre
{
class Mesh;
}

namespace VX
{
namespace Physics
{
class Resource;
namespace Detail
{
struct MeshInternals;
}

enum MeshType
{
    MT_Convex = 1,
    MT_Triangle = 2,
};

constexpr std::uint32_t kCookedMeshVersion = 1;
constexpr std::uint32_t kMaxCookedVertices = 1u << 21;
constexpr std::uint32_t kMaxCookedIndices = 3u << 22;
constexpr std::size_t kCookedHeaderSize = 16;

struct MeshData
{
    int type = MT_Triangle;
    std::vector<Ogre::Vector3> vertices;
    std::vector<std::uint32_t> indices;
};

// The file's bytes for the data (throws for data it could not read back).
std::vector<unsigned char> EncodeCookedMesh(const MeshData& data);
// Parses a whole file; name only labels the errors.
MeshData DecodeCookedMesh(const unsigned char* bytes, std::size_t size, const std::string& name);
// Writes the file (parent folder must exist); throws on an I/O error.
void WriteCookedMeshFile(const std::string& path, const MeshData& data);

// The convex hull of a point cloud as a convex mesh (hull vertices and its
// triangles). Throws for fewer than 4 points or a flat cloud.
MeshData MakeConvexHull(const std::vector<Ogre::Vector3>& points, float scale = 1.0f);
// Every sub-mesh's positions and triangle lists of an OGRE mesh (its shared
// or own vertex data, 16- or 32-bit indices), as a triangle mesh, or as the
// convex hull of its positions when type is MT_Convex. The mesh's buffers
// must be readable (shadow buffers or a software buffer manager).
MeshData MeshDataFromOgreMesh(const Ogre::Mesh& mesh, int type);
// Same from raw arrays.
MeshData MeshDataFromArrays(const std::vector<Ogre::Vector3>& vertices,
                            const std::vector<std::uint32_t>& indices, int type);

class Mesh
{
public:
    Mesh(const std::string& name, MeshData data);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& GetName() const { return name; }
    int GetType() const { return data.type; }
    bool IsLoaded() const { return !data.vertices.empty(); }
    const MeshData& GetData() const { return data; }
    Detail::MeshInternals* GetInternals() const { return internals.get(); }

private:
    std::string name;
    MeshData data;
    std::unique_ptr<Detail::MeshInternals> internals;
};

class MeshManager
{
public:
    static MeshManager& Get();

    Mesh* GetByName(const std::string& name) const;
    bool HasMesh(const std::string& name) const { return GetByName(name) != nullptr; }
    // Reads the whole resource and decodes it; throws the engine's exception
    // for a failed resource or a corrupt file. An existing mesh of the same
    // name is returned as it is.
    Mesh* Load(Resource& resource, const std::string& name);
    // Opens the resource through the ResourceSystem, loads and closes it.
    Mesh* Load(const std::string& identifier);
    Mesh* Add(const std::string& name, MeshData data);
    // Meshes still used by shapes must outlive them: destroy meshes only
    // after the scenes that use them.
    void Destroy(const std::string& name);
    void DestroyAll();
    std::size_t GetCount() const { return meshes.size(); }

private:
    MeshManager() = default;
    std::map<std::string, std::unique_ptr<Mesh>> meshes;
};
} // namespace Physics
} // namespace VX
