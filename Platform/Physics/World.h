#pragma once
// The physics world: at most one exists; it owns its scenes.
#include "Platform/Physics/Scene.h"

#include <vector>

namespace VX
{
namespace Physics
{
class World
{
public:
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The one world, or null.
    static World* GetSingleton();

    Scene* CreateScene(const SceneDescription& description);
    void DestroyScene(Scene* scene);
    const std::vector<Scene*>& GetScenes() const { return scenes; }

private:
    friend World* CreateWorld();
    World();
    std::vector<Scene*> scenes;
};

// Creates the world; null when one already exists (the first stays).
World* CreateWorld();
// Destroys the world and its scenes (nothing when there is none).
void DestroyWorld();
} // namespace Physics
} // namespace VX
