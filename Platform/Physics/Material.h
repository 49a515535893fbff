#pragma once
// Surface materials and the scene's material library. Two touching shapes
// use the average of their materials' friction and of their restitution
// (each shape of a compound body its own material). The solver has one
// friction coefficient: the dynamic one.
#include "Platform/Physics/PhysicsTypes.h"

#include <map>

namespace VX
{
namespace Physics
{
struct MaterialDescription
{
    float dynamicFriction = 0.5f;
    float staticFriction = 0.5f;  // kept for callers; the solver uses the dynamic value
    float restitution = 0.0f;
};

class Material
{
public:
    Material(Scene* scene, int index, const MaterialDescription& description);

    Scene* GetScene() const { return scene; }
    int GetIndex() const { return index; }
    float GetDynamicFriction() const { return description.dynamicFriction; }
    float GetStaticFriction() const { return description.staticFriction; }
    float GetRestitution() const { return description.restitution; }
    // Changes apply to every later contact of the shapes that use it.
    void SetDynamicFriction(float v) { description.dynamicFriction = v; }
    void SetStaticFriction(float v) { description.staticFriction = v; }
    void SetRestitution(float v) { description.restitution = v; }

    // The kit's combine rule for a pair of materials (null = default material).
    static float CombineFriction(const Material* a, const Material* b);
    static float CombineRestitution(const Material* a, const Material* b);

private:
    Scene* scene;
    int index;
    MaterialDescription description;
};

// The game's materials, keyed by the collision group of the shapes that use
// them: 6 the player car, 1 destroyable bodies, 3 and 4 unused, 0 static
// world, 2 debris (bouncy and rough so broken parts tumble and stop).
class MaterialLibrary
{
public:
    explicit MaterialLibrary(Scene* scene);
    ~MaterialLibrary();
    MaterialLibrary(const MaterialLibrary&) = delete;
    MaterialLibrary& operator=(const MaterialLibrary&) = delete;

    // The material of a key, null when the library has none.
    Material* GetMaterial(int key) const;
    const std::map<int, Material*>& GetMaterials() const { return materials; }
    Scene* GetScene() const { return scene; }

private:
    std::map<int, Material*> materials;
    Scene* scene;
};
} // namespace Physics
} // namespace VX
