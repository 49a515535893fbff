/*
 * Reads descriptions of city entities from XML and builds physics bodies from the collision meshes
 * they name. The load calls end in ReadDescriptions, which fills a table keyed by mesh name
 * without its extension. LoadAndPlaceBody later derives the same key from an entity's mesh, looks
 * up its models and lets CreateBody assemble the shapes at the entity's scene node. Descriptions
 * must therefore be loaded before bodies are placed. Faulty data and missing meshes are reported
 * as Ogre exceptions.
 */
#include "GameEngine/Physics/PhysicsBodyLoader.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include "GameEngine/VXFileLoader.h"
#include "Platform/Physics/CookedMesh.h"
#include "Platform/Physics/Resource.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreMesh.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

// Set by the constructor, so the loader built last is the one found here; it is null once that
// loader is destroyed.
BodyLoader* gBodyLoader = nullptr;

namespace
{
const char* const kSourceFile = "GameEngine/Physics/PhysicsBodyLoader";
const char* const kPlaceSource = "BodyLoader::LoadAndPlaceBody";
const char* const kReadSource = "BodyLoader::LoadDescriptionFile";

// Marked noreturn because callers use pointers right after their check without a return of their
// own.
[[noreturn]] void NotFound(const std::string& message)
{
    Ogre::ExceptionFactory::throwException(Ogre::Exception::ERR_FILE_NOT_FOUND, message, kPlaceSource, kSourceFile,
                                           __LINE__);
}

[[noreturn]] void BadFile(const std::string& path, const std::string& message)
{
    Ogre::ExceptionFactory::throwException(Ogre::Exception::ERR_INVALIDPARAMS, path + ": " + message, kReadSource,
                                           kSourceFile, __LINE__);
}

// A missing or empty attribute gives null.
const char* Attribute(const TiXmlElement* e, const char* name)
{
    const char* v = e->Attribute(name);
    return v && *v ? v : nullptr;
}

const char* RequiredAttribute(const TiXmlElement* e, const char* name, const std::string& where,
                              const std::string& path)
{
    const char* v = Attribute(e, name);
    if (!v)
        BadFile(path, where + " has no \"" + name + "\" attribute");
    return v;
}

// The "value" attribute of a child element as a finite number; fallback
// when the element is absent, emptyValue when it has no value.
float NumberOf(const TiXmlElement* entity, const char* child, float fallback, float emptyValue, const std::string& key,
               const std::string& path)
{
    const TiXmlElement* e = entity->FirstChildElement(child);
    if (!e)
        return fallback;
    const char* text = Attribute(e, "value");
    if (!text)
        return emptyValue;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text, &end);
    // strtod skips leading blanks but not trailing ones, so "12 " is accepted here while "12kg"
    // stops at the k and is rejected.
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    // end == text means that no digits were read, ERANGE catches values like 1e400, and isfinite
    // rejects the words "inf" and "nan", which strtod accepts.
    if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(v))
        BadFile(path, "entity " + key + ": \"" + child + "\" value \"" + text + "\" is not a number");
    return float(v);
}

std::vector<std::string> NamesOf(const TiXmlElement* entity, const char* list, const char* item,
                                 const std::string& key, const std::string& path)
{
    // A missing list is an error, but a list without items is not and gives an empty vector.
    const TiXmlElement* container = entity->FirstChildElement(list);
    if (!container)
        BadFile(path, "entity " + key + " has no \"" + list + "\" element");
    std::vector<std::string> names;
    for (const TiXmlElement* e = container->FirstChildElement(item); e; e = e->NextSiblingElement(item))
        names.push_back(RequiredAttribute(e, "name", "a \"" + std::string(item) + "\" of entity " + key, path));
    return names;
}
} // namespace

BodyLoader::BodyLoader() : descriptionPath("Meshes/City/entities_description.xml") { gBodyLoader = this; }

BodyLoader::~BodyLoader()
{
    if (gBodyLoader == this)
        gBodyLoader = nullptr;
}

// Cuts at the first dot, so "lamp.01.mesh" gives "lamp". Without a dot, find returns npos and
// substr keeps the whole name.
std::string BodyLoader::KeyOf(const std::string& meshName) { return meshName.substr(0, meshName.find('.')); }

// The result points into the loader's own table, so callers must not delete it; null means an
// unknown key.
const EntityDescription* BodyLoader::FindDescription(const std::string& key) const
{
    auto it = descriptions.find(key);
    return it == descriptions.end() ? nullptr : &it->second;
}

void BodyLoader::LoadDescriptions() { LoadDescriptionFile(descriptionPath); }

void BodyLoader::LoadDescriptionFile(const std::string& path)
{
    TiXmlDocument document;
    VX::FileLoader::LoadXml(document, path);
    ReadDescriptions(document, path);
}

// Here path only labels error messages; nothing is opened under that name.
void BodyLoader::LoadDescriptionText(const std::string& text, const std::string& path)
{
    TiXmlDocument document;
    OgreMaxUtilities::ParseXmlText(document, text);
    // The parser records a syntax error in the document, so it has to be checked before the tree
    // is read.
    if (document.Error())
        BadFile(path, std::string("XML error: ") + document.ErrorDesc() + " at line " +
                          std::to_string(document.ErrorRow()));
    ReadDescriptions(document, path);
}

void BodyLoader::ReadDescriptions(const TiXmlDocument& document, const std::string& path)
{
    const TiXmlElement* root = document.RootElement();
    if (!root || root->ValueStr() != "entities")
        BadFile(path, "the root element is not \"entities\"");

    // Parse everything first so a faulty file changes nothing.
    std::map<std::string, EntityDescription> read;
    for (const TiXmlElement* e = root->FirstChildElement("entity"); e; e = e->NextSiblingElement("entity"))
    {
        std::string key = RequiredAttribute(e, "name", "an entity", path);
        std::string where = "entity " + key;
        EntityDescription d;
        // Only the exact text "true" counts; "True" or "1" reads as false. The attribute itself
        // must be present, unlike "explodable", which may be left out.
        d.collidable = std::string(RequiredAttribute(e, "collidable", where, path)) == "true";
        d.destroyable = std::string(RequiredAttribute(e, "destroyable", where, path)) == "true";
        const char* explodable = Attribute(e, "explodable");
        d.explodable = explodable && std::string(explodable) == "true";
        if (d.collidable)
            d.collisionModels = NamesOf(e, "collisionModels", "collisionModel", key, path);
        if (d.destroyable)
        {
            d.parts = NamesOf(e, "parts", "part", key, path);
            // A missing "mass" element means 500, while one with a missing or empty "value" means
            // 0.
            d.mass = NumberOf(e, "mass", 500.0f, 0.0f, key, path);
            if (d.mass < 0.0f)
                BadFile(path, where + ": \"mass\" must not be negative");
            d.health = NumberOf(e, "health", 0.0f, 0.0f, key, path);
            d.antiramming = NumberOf(e, "antiramming", 0.0f, 0.0f, key, path);
        }
        if (const TiXmlElement* particle = e->FirstChildElement("particle"))
            d.particle = RequiredAttribute(particle, "name", "the \"particle\" of " + where, path);
        // A name repeated within the file keeps its last entry.
        read[key] = d;
    }
    // Merges into the table: entries of the same name are replaced, and those from earlier files
    // stay if this one does not mention them.
    for (auto& entry : read)
        descriptions[entry.first] = entry.second;
}

// The unnamed BodyLoader argument is ignored; descriptions come from this object. The body's pose
// is taken later, from the entity's parent node.
VX::Physics::RigidBody* BodyLoader::LoadAndPlaceBody(Ogre::Entity* entity, BodyLoader*, VX::Physics::Scene* scene, int group)
{
    if (!entity || !scene)
        Ogre::ExceptionFactory::throwException(Ogre::Exception::ERR_INVALIDPARAMS, "No entity or no scene given",
                                               kPlaceSource, kSourceFile, __LINE__);
    std::string key = KeyOf(entity->getMesh()->getName());
    const EntityDescription* d = FindDescription(key);
    if (!d)
        NotFound("Entity " + key + " doesn't exists in mesh description xml");
    VX::Physics::RigidBody* body = CreateBody(d->collisionModels, scene, this, key, entity, group);
    if (!body)
        NotFound("Loading of " + key + " physics model failed");
    return body;
}

VX::Physics::RigidBody* BodyLoader::CreateBody(const std::vector<std::string>& models, VX::Physics::Scene* scene, BodyLoader*,
                                           const std::string& key, Ogre::Entity* entity, int group)
{
    // The collision group number also selects the material, and below it becomes the actor group
    // as well.
    VX::Physics::Material* material = scene->GetMaterial(group);
    const EntityDescription* d = FindDescription(key);
    // Models can be built under a key without a description; the body then weighs 1.
    float mass = d ? d->mass : 1.0f;

    // The unique_ptrs free the shapes made so far if a later model throws.
    std::vector<std::unique_ptr<VX::Physics::Shape>> shapes;
    for (const std::string& name : models)
    {
        VX::Physics::Mesh* mesh = LoadCollisionMesh(name);
        // An unloaded mesh is skipped, so a body may end up with fewer shapes than models; only
        // having none at all is an error, raised below.
        if (!mesh || !mesh->IsLoaded())
            continue;
        std::unique_ptr<VX::Physics::Shape> shape;
        if (mesh->GetType() == VX::Physics::MT_Triangle)
            shape.reset(new VX::Physics::TriangleGeometry(mesh));
        else if (mesh->GetType() == VX::Physics::MT_Convex)
            shape.reset(new VX::Physics::Convex(mesh));
        else
            NotFound("Not supported mesh type: " + std::to_string(mesh->GetType()) + " during loading: " + key);
        shape->SetGroup(group);
        shape->SetMaterial(material);
        shapes.push_back(std::move(shape));
    }

    Ogre::Matrix4 pose = Ogre::Matrix4::IDENTITY;
    // The full transform includes the node's parents, so the body lands at the entity's place in
    // the world. Without an entity or a node it stays at the origin.
    if (entity && entity->getParentSceneNode())
        pose = entity->getParentSceneNode()->_getFullTransform();

    if (shapes.empty())
        NotFound("No shapes loaded for entity " + key);

    VX::Physics::RigidBodyDescription description;
    description.mass = mass;
    description.actorGroup = group;
    description.linearDamping = 0.3f;
    description.angularDamping = 1.2f;
    description.sleepLinearVelocity = 0.5f;
    description.maxAngularVelocity = 10.0f;

    std::vector<VX::Physics::Shape*> list;
    // From here the shapes are plain pointers handed to the scene, so release comes only after the
    // last check that can throw NotFound.
    for (auto& s : shapes)
        list.push_back(s.release());
    // Group 0 is the static group, so its shapes become scene geometry; other groups get a
    // compound body of their own.
    if (group == 0)
        return scene->CreateCompoundSceneGeometry(pose, description, list);
    return scene->CreateCompoundBody(pose, description, list);
}

VX::Physics::Mesh* BodyLoader::LoadCollisionMesh(const std::string& name)
{
    const std::string fullName = "ogre:" + name;
    VX::Physics::MeshManager& meshes = VX::Physics::MeshManager::Get();
    // Meshes are shared by their full name, so a model used by many entities is loaded from its
    // resource once while the manager keeps it.
    if (VX::Physics::Mesh* mesh = meshes.GetByName(fullName))
        return mesh;
    VX::Physics::ResourceSystem& system = VX::Physics::ResourceSystem::Get();
    VX::Physics::Resource* resource = system.Open(fullName);
    // Stands outside the try block, because NotFound throws and the handler there would close the
    // resource a second time.
    if (resource->GetStatus() == VX::Physics::RS_Failed)
    {
        system.Close(resource);
        NotFound("Collision mesh loading failed: " + fullName);
    }
    try
    {
        VX::Physics::Mesh* mesh = meshes.Load(*resource, fullName);
        system.Close(resource);
        return mesh;
    }
    catch (...)
    {
        system.Close(resource);
        throw;
    }
}
