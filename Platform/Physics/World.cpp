/*
 * Manages the one physics world and the scenes it owns, and routes Bullet's friction and
 * restitution through the game's materials. CreateWorld stores the instance in gWorld, and the
 * destructor clears it once the scenes are deleted. Bullet reaches the combine functions through
 * global pointers, so they take no World.
 */
#include "Platform/Physics/World.h"

#include "Platform/Physics/BulletInternals.h"
#include "Platform/Physics/CookedMesh.h"
#include "Platform/Physics/Resource.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

namespace VX
{
namespace Physics
{
namespace
{
World* gWorld = nullptr;

const Material* MaterialOf(const btCollisionObject* o)
{
    const RigidBody* b = Detail::BodyOf(o);
    // A compound body is represented by its first shape's material, whichever shape was touched.
    const Shape* s = b ? b->GetFirstShape() : nullptr;
    return s ? s->GetMaterial() : nullptr;
}

btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b)
{
    return Material::CombineFriction(MaterialOf(a), MaterialOf(b));
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    return Material::CombineRestitution(MaterialOf(a), MaterialOf(b));
}
} // namespace

World::World()
{
    // The engine multiplies by default; the game's materials average.
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
}

World::~World()
{
    for (Scene* s : scenes)
        delete s;
    scenes.clear();
    if (gWorld == this)
        gWorld = nullptr;
}

World* World::GetSingleton() { return gWorld; }

Scene* World::CreateScene(const SceneDescription& description)
{
    Scene* scene = new Scene(this, description);
    scenes.push_back(scene);
    return scene;
}

void World::DestroyScene(Scene* scene)
{
    auto it = std::find(scenes.begin(), scenes.end(), scene);
    // A null or already destroyed scene is not in the list and is ignored.
    if (it == scenes.end())
        return;
    scenes.erase(it);
    delete scene;
}

World* CreateWorld()
{
    // A second call yields null, not the existing world.
    if (gWorld)
        return nullptr;
    ResourceSystem::Get();
    MeshManager::Get();
    gWorld = new World;
    return gWorld;
}

// The destructor resets gWorld, so repeating this is harmless.
void DestroyWorld() { delete gWorld; }
} // namespace Physics
} // namespace VX
