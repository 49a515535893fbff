#pragma once
// The city load's physics over the body loader and the main physics scene:
// kinematic bodies for destroyable props, the ground plane, the city's
// collision mesh and the zombies' part meshes.
#include "GameEngine/Scene/CityWorldHooks.h"

#include <functional>

class BodyLoader;

namespace VX
{
namespace Physics
{
class RigidBody;
class Scene;
}

class CityPhysics : public CityWorldHooks
{
public:
    // Makes the destructible object of a prop from its body and description
    // (the game world's destructible-object factory); without one the prop
    // keeps its kinematic body alone.
    using DestroyableFactory = std::function<void(Ogre::Entity*, Physics::RigidBody*, const CityEntityDescription&)>;

    CityPhysics(BodyLoader* loader, Physics::Scene* scene);

    static void SetDestroyableFactory(DestroyableFactory factory);

    void LoadDescriptions() override;
    std::map<std::string, CityEntityDescription> Descriptions() override;
    bool CreateDestroyable(Ogre::Entity* entity, const std::string& key,
                           const CityEntityDescription& description) override;
    void AddGroundPlane() override;
    bool AddCityCollision(const std::string& collisionMesh) override;
    void PrecacheZombieParts() override;

private:
    BodyLoader* loader;
    Physics::Scene* scene;
};
} // namespace VX
