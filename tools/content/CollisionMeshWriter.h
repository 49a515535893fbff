#pragma once
// Cooked collision meshes (".nxs") for the generators: call these beside the
// render mesh a generator writes, e.g.
//
//   Ogre::MeshPtr mesh = manual->convertToMesh("Meshes/Cars/taxi.mesh");
//   WriteCollisionMesh(ctx, "Meshes/Cars/taxi_c1.nxs", *mesh, VX::Physics::MT_Convex);
//
// MT_Convex writes the convex hull of the mesh's positions (what the car
// hulls, debris parts and destroyable bodies need); MT_Triangle writes its
// triangles as they are (static city collision).
#include "ContentTool.h"
#include "Platform/Physics/CookedMesh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ogre
{
class Mesh;
}

void WriteCollisionMesh(const ContentContext& ctx, const std::string& relativePath, const Ogre::Mesh& mesh, int type);
void WriteCollisionMesh(const ContentContext& ctx, const std::string& relativePath,
                        const std::vector<Ogre::Vector3>& vertices, const std::vector<std::uint32_t>& indices,
                        int type);
