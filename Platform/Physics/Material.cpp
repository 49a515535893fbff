/*
 * Builds a scene's materials from a fixed table and averages the surface values of two touching
 * shapes. The library owns the materials and deletes them with itself, so pointers from
 * GetMaterial last only as long as it does. The combine functions read the current values at each
 * call.
 */
#include "Platform/Physics/Material.h"

namespace VX
{
namespace Physics
{
namespace
{
const MaterialDescription kDefaultMaterial;

// Keys in creation order with dynamic friction, static friction, restitution.
struct MaterialRow
{
    int key;
    float dynamicFriction, staticFriction, restitution;
};
const MaterialRow kGameMaterials[] = {
    {6, 0.1f, 0.1f, 0.2f}, {1, 0.1f, 0.1f, 0.2f}, {3, 0.1f, 0.1f, 0.2f},
    {4, 0.1f, 0.1f, 0.2f}, {0, 0.1f, 0.1f, 0.2f}, {2, 1.4f, 1.4f, 0.9f},
};
} // namespace

Material::Material(Scene* scene, int index, const MaterialDescription& description)
    : scene(scene), index(index), description(description)
{
}

// Key 2 against key 0 gives (1.4 + 0.1) / 2 = 0.75; a null counts as 0.5, so the null result of a
// failed lookup can be passed in directly.
float Material::CombineFriction(const Material* a, const Material* b)
{
    float fa = a ? a->GetDynamicFriction() : kDefaultMaterial.dynamicFriction;
    float fb = b ? b->GetDynamicFriction() : kDefaultMaterial.dynamicFriction;
    return (fa + fb) * 0.5f;
}

float Material::CombineRestitution(const Material* a, const Material* b)
{
    float ra = a ? a->GetRestitution() : kDefaultMaterial.restitution;
    float rb = b ? b->GetRestitution() : kDefaultMaterial.restitution;
    return (ra + rb) * 0.5f;
}

MaterialLibrary::MaterialLibrary(Scene* scene) : scene(scene)
{
    for (const MaterialRow& row : kGameMaterials)
    {
        MaterialDescription d;
        d.dynamicFriction = row.dynamicFriction;
        d.staticFriction = row.staticFriction;
        d.restitution = row.restitution;
        // Keys in the table must stay distinct: a repeated one would overwrite the pointer without
        // deleting the earlier material.
        materials[row.key] = new Material(scene, row.key, d);
    }
}

MaterialLibrary::~MaterialLibrary()
{
    for (auto& entry : materials)
        delete entry.second;
}

Material* MaterialLibrary::GetMaterial(int key) const
{
    auto it = materials.find(key);
    return it == materials.end() ? nullptr : it->second;
}
} // namespace Physics
} // namespace VX
