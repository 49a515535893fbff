#pragma once
// What the city load needs from physics and the game world: the entity
// descriptions, a body and a destructible object for each destroyable city
// entity, the ground plane, the city's collision mesh and the precaching of
// the zombies' parts. The game mode installs an implementation over the
// body loader, the physics scene and the world's factories.
#include <map>
#include <string>
#include <vector>

namespace Ogre
{
class Entity;
}

namespace VX
{
struct CityEntityDescription
{
    bool destroyable = false;
    bool collidable = false;
    bool explodable = false;
    float mass = 500;
    float health = 0;
    float antiramming = 0;
    std::string particle;
    std::vector<std::string> parts;
    std::vector<std::string> collisionModels;
};

class CityWorldHooks
{
public:
    virtual ~CityWorldHooks() = default;
    // Reads the entity descriptions (before the snapshot is taken).
    virtual void LoadDescriptions() {}
    // A snapshot of the descriptions by mesh key.
    virtual std::map<std::string, CityEntityDescription> Descriptions() = 0;
    // A kinematic body in group 1 and its destructible object for a placed
    // entity; false when no body could be made.
    virtual bool CreateDestroyable(Ogre::Entity* entity, const std::string& key,
                                   const CityEntityDescription& description) = 0;
    // The ground plane (group 8).
    virtual void AddGroundPlane() = 0;
    // The city's static collision mesh (group 0); false when it cannot load.
    virtual bool AddCityCollision(const std::string& collisionMesh) = 0;
    // Loads the zombies' part meshes and collision meshes once.
    virtual void PrecacheZombieParts() = 0;
};
} // namespace VX
