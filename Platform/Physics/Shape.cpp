/*
 * Checks the dimensions and meshes that shapes are made from, places shapes in the world, and
 * turns cooked triangles into a Bullet search tree. Constructors throw Ogre's invalid-parameters
 * exception on a rejected value, so no shape object results. Until a body owns the shape, its
 * global pose is just its local pose; afterwards it follows the owner. The tree is built on first
 * request and then kept with the mesh's internals.
 */
#include "Platform/Physics/BulletInternals.h"
#include "Platform/Physics/CookedMesh.h"

#include <OgreException.h>

#include <cmath>

namespace VX
{
namespace Physics
{
namespace
{
void RequirePositive(float value, const char* what, const char* source)
{
    // The negated comparison also catches NaN, which compares false with everything; infinity
    // passes it and needs the second test.
    if (!(value > 0.0f) || !std::isfinite(value))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    std::string(what) + " must be a positive number, got " + std::to_string(value), source);
}

void RequireMesh(Mesh* mesh, int type, const char* source)
{
    // Null must be ruled out first, since the later checks dereference the mesh.
    if (!mesh)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "No mesh given", source);
    if (mesh->GetType() != type)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Mesh " + mesh->GetName() + " has type " + std::to_string(mesh->GetType()) + ", expected " +
                        std::to_string(type),
                    source);
    if (!mesh->IsLoaded())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Mesh " + mesh->GetName() + " has no vertices", source);
}
} // namespace

Shape::Shape(Type type) : internals(new Detail::ShapeInternals), type(type) {}

// Defined here because the header only forward-declares ShapeInternals, and unique_ptr needs the
// complete type to delete it.
Shape::~Shape() = default;

void Shape::SetGroup(int g)
{
    if (g < 0 || g >= kCollisionGroupCount)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Collision group out of range: " + std::to_string(g),
                    "VX::Physics::Shape::SetGroup");
    group = g;
}

Ogre::Vector3 Shape::GetGlobalPosition() const
{
    if (!owner)
        return localPosition;
    // The offset is scaled, then rotated, then moved: local (1, 0, 0) at scale 2, under an owner
    // at (0, 5, 0) turned 90 degrees about y, gives (0, 5, -2).
    return owner->GetGlobalPosition() + owner->GetGlobalOrientation() * (localPosition * owner->GetShapeScale());
}

Ogre::Quaternion Shape::GetGlobalOrientation() const
{
    if (!owner)
        return localOrientation;
    return owner->GetGlobalOrientation() * localOrientation;
}

Sphere::Sphere(float radius) : Shape(SHAPE_Sphere), radius(radius)
{
    RequirePositive(radius, "Sphere radius", "VX::Physics::Sphere");
}

Box::Box(const Ogre::Vector3& size) : Shape(SHAPE_Box), size(size)
{
    // Unlike a sphere's radius, an edge may be zero.
    for (int i = 0; i < 3; ++i)
        if (!(size[i] >= 0.0f) || !std::isfinite(size[i]))
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Box size must not be negative", "VX::Physics::Box");
}

Capsule::Capsule(float radius, float height) : Shape(SHAPE_Capsule), radius(radius), height(height)
{
    RequirePositive(radius, "Capsule radius", "VX::Physics::Capsule");
    if (!(height >= 0.0f))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Capsule height must not be negative", "VX::Physics::Capsule");
}

PlaneGeometry::PlaneGeometry(float distance, const Ogre::Vector3& n)
    : Shape(SHAPE_Plane), distance(distance), normal(n)
{
    if (normal.squaredLength() < 1e-12f)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Plane normal is zero", "VX::Physics::PlaneGeometry");
    // Only the normal is rescaled, so distance counts along the unit normal: (0, 2, 0) with
    // distance 4 is the plane y = 4.
    normal.normalise();
}

Convex::Convex(Mesh* mesh) : Shape(SHAPE_Convex), mesh(mesh)
{
    RequireMesh(mesh, MT_Convex, "VX::Physics::Convex");
}

TriangleGeometry::TriangleGeometry(Mesh* mesh) : Shape(SHAPE_TriangleMesh), mesh(mesh)
{
    RequireMesh(mesh, MT_Triangle, "VX::Physics::TriangleGeometry");
}

namespace Detail
{
btBvhTriangleMeshShape* MeshInternals::GetTree(const MeshData& data)
{
    if (!tree)
    {
        // Bullet keeps these pointers without copying, so the index and vertex arrays must neither
        // move nor be freed while the tree lives.
        btIndexedMesh part;
        part.m_numTriangles = int(data.indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data.indices.data());
        part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
        part.m_numVertices = int(data.vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(data.vertices.data());
        part.m_vertexStride = sizeof(Ogre::Vector3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        triangles.reset(new btTriangleIndexVertexArray);
        triangles->addIndexedMesh(part, PHY_INTEGER);
        tree.reset(new btBvhTriangleMeshShape(triangles.get(), true, true));
    }
    return tree.get();
}
} // namespace Detail
} // namespace Physics
} // namespace VX
