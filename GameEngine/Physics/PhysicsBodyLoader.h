#pragma once
// Physics descriptions of the city's entities ("Meshes/City/entities_description.xml")
// and the creation of a placed entity's body from them.
#include "Platform/Physics/Scene.h"

#include <map>
#include <string>
#include <vector>

namespace Ogre
{
class Entity;
}
class TiXmlDocument;

struct EntityDescription
{
    bool destroyable = false;
    bool collidable = false;
    bool explodable = false;
    float mass = 500.0f;
    float health = 0.0f;
    float antiramming = 0.0f;
    std::string particle;
    std::vector<std::string> parts;
    std::vector<std::string> collisionModels;
};

class BodyLoader
{
public:
    BodyLoader();
    ~BodyLoader();
    BodyLoader(const BodyLoader&) = delete;
    BodyLoader& operator=(const BodyLoader&) = delete;

    // Reads the description file from the default resource group.
    void LoadDescriptions();
    // Reads one description file (entries replace those of the same key).
    // Throws the engine's exception naming the file and the field for an
    // entity without its required attributes or elements.
    void LoadDescriptionFile(const std::string& path);
    // Same from the file's text (path only labels the errors).
    void LoadDescriptionText(const std::string& text, const std::string& path);

    // The body that the description of the entity's mesh asks for, placed
    // at the entity's parent node; static for group 0, dynamic otherwise.
    VX::Physics::RigidBody* LoadAndPlaceBody(Ogre::Entity* entity, BodyLoader* loader, VX::Physics::Scene* scene, int group);
    VX::Physics::RigidBody* CreateBody(const std::vector<std::string>& collisionModels, VX::Physics::Scene* scene,
                                   BodyLoader* loader, const std::string& key, Ogre::Entity* entity, int group);
    // The shared cooked mesh of "ogre:" + name, loaded on first use.
    VX::Physics::Mesh* LoadCollisionMesh(const std::string& name);

    // The description key of a mesh name: the text before its first ".".
    static std::string KeyOf(const std::string& meshName);

    const std::string& GetDescriptionPath() const { return descriptionPath; }
    const std::map<std::string, EntityDescription>& GetDescriptions() const { return descriptions; }
    const EntityDescription* FindDescription(const std::string& key) const;

private:
    void ReadDescriptions(const TiXmlDocument& document, const std::string& path);
    std::string descriptionPath;
    std::map<std::string, EntityDescription> descriptions;
};

// The one body loader; set by its constructor, cleared by its destructor.
extern BodyLoader* gBodyLoader;
