#pragma once
// Collision shapes. A shape is made by the caller with its collision group
// and material set, then handed to a body factory of the Scene, which takes
// ownership. Sizes are world units; a scale found in a body's pose is applied
// to its shapes (the rigid pose itself never carries scale).
#include "Platform/Physics/PhysicsTypes.h"

#include <memory>

namespace VX
{
namespace Physics
{
namespace Detail
{
struct ShapeInternals;
}

class Shape
{
public:
    enum Type
    {
        SHAPE_Sphere,
        SHAPE_Box,
        SHAPE_Capsule,
        SHAPE_Plane,
        SHAPE_Convex,
        SHAPE_TriangleMesh,
    };

    virtual ~Shape();
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    Type GetType() const { return type; }

    // Collision group 0..31 (see the group table of the game's scene).
    void SetGroup(int group);
    int GetGroup() const { return group; }

    // Null means the scene's default material.
    void SetMaterial(Material* m) { material = m; }
    Material* GetMaterial() const { return material; }

    // Free flag word carried for callers (e.g. the car hull's flag 128).
    void RaiseFlag(unsigned flag) { flags |= flag; }
    void ClearFlag(unsigned flag) { flags &= ~flag; }
    unsigned GetFlags() const { return flags; }

    // Pose relative to the body's frame; set before the shape goes into a body.
    void SetLocalPosition(const Ogre::Vector3& p) { localPosition = p; }
    void SetLocalOrientation(const Ogre::Quaternion& q) { localOrientation = q; }
    const Ogre::Vector3& GetLocalPosition() const { return localPosition; }
    const Ogre::Quaternion& GetLocalOrientation() const { return localOrientation; }

    // The body that owns the shape (null until handed to a factory).
    RigidBody* GetRigidBody() const { return owner; }
    Ogre::Vector3 GetGlobalPosition() const;
    Ogre::Quaternion GetGlobalOrientation() const;

    Detail::ShapeInternals* GetInternals() const { return internals.get(); }

protected:
    explicit Shape(Type type);
    std::unique_ptr<Detail::ShapeInternals> internals;

private:
    friend class RigidBody;
    Type type;
    int group = 0;
    Material* material = nullptr;
    unsigned flags = 0;
    Ogre::Vector3 localPosition = Ogre::Vector3::ZERO;
    Ogre::Quaternion localOrientation = Ogre::Quaternion::IDENTITY;
    RigidBody* owner = nullptr;
};

class Sphere : public Shape
{
public:
    explicit Sphere(float radius);
    float GetRadius() const { return radius; }

private:
    float radius;
};

// An axis-aligned box of the given full edge lengths (not half sizes).
class Box : public Shape
{
public:
    explicit Box(const Ogre::Vector3& size);
    Box(float x, float y, float z) : Box(Ogre::Vector3(x, y, z)) {}
    const Ogre::Vector3& GetSize() const { return size; }

private:
    Ogre::Vector3 size;
};

// A capsule along the local y axis: height is the distance between the
// centres of its two end spheres.
class Capsule : public Shape
{
public:
    Capsule(float radius, float height);
    float GetRadius() const { return radius; }
    float GetHeight() const { return height; }

private:
    float radius, height;
};

// The infinite plane n . x = distance (solid below); only for scene geometry.
class PlaneGeometry : public Shape
{
public:
    PlaneGeometry(float distance, const Ogre::Vector3& normal);
    float GetDistance() const { return distance; }
    const Ogre::Vector3& GetNormal() const { return normal; }

private:
    float distance;
    Ogre::Vector3 normal;
};

// A convex hull of a cooked mesh's vertices. Throws the engine's
// invalid-parameters exception for a mesh that is not convex (type 1).
class Convex : public Shape
{
public:
    explicit Convex(Mesh* mesh);
    Mesh* GetMesh() const { return mesh; }

private:
    Mesh* mesh;
};

// The triangles of a cooked triangle mesh (type 2). Static use only: on a
// dynamic body it collides like its convex hull. The mesh's search tree is
// built once and shared by every shape made of it.
class TriangleGeometry : public Shape
{
public:
    explicit TriangleGeometry(Mesh* mesh);
    Mesh* GetMesh() const { return mesh; }

private:
    Mesh* mesh;
};
} // namespace Physics
} // namespace VX
