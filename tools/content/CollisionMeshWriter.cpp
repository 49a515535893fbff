/*
 * Cooks generated geometry into mesh files below the output folder, from an Ogre mesh or from
 * plain vertex and index arrays, and decodes the results at the end of a run. The two writers
 * differ only in how they build the mesh data. The check picks files by extension, so it also
 * covers leftovers of earlier runs.
 */
#include "CollisionMeshWriter.h"

#include <OgreException.h>
#include <OgreMesh.h>

#include <filesystem>
#include <fstream>
#include <iterator>

void WriteCollisionMesh(const ContentContext& ctx, const std::string& relativePath, const Ogre::Mesh& mesh, int type)
{
    VX::Physics::WriteCookedMeshFile(ctx.Path(relativePath), VX::Physics::MeshDataFromOgreMesh(mesh, type));
}

void WriteCollisionMesh(const ContentContext& ctx, const std::string& relativePath,
                        const std::vector<Ogre::Vector3>& vertices, const std::vector<std::uint32_t>& indices,
                        int type)
{
    VX::Physics::WriteCookedMeshFile(ctx.Path(relativePath),
                                     VX::Physics::MeshDataFromArrays(vertices, indices, type));
}

namespace
{
// Runs after every generator: each cooked mesh written must read back, so a
// broken one fails the build instead of the game.
void CheckCollisionMeshes(ContentContext& ctx)
{
    if (!std::filesystem::exists(ctx.outDir))
        return;
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ctx.outDir))
    {
        if (!entry.is_regular_file() || entry.path().extension() != ".nxs")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The decoded mesh is dropped; an exception from here ends the check, and main counts it
        // as a failure.
        VX::Physics::DecodeCookedMesh(bytes.data(), bytes.size(), entry.path().string());
        ++count;
    }
    (void)count;
}

// A run limited by --only to another name skips this check.
ContentRegistrar checkRegistration("collision_mesh_check", 1000000, CheckCollisionMeshes);
} // namespace
