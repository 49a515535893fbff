/*
 * Gives the city load its prop bodies, ground and collision through a body loader and a physics
 * scene that it does not own. Either pointer may be null; the work that needs it is then skipped
 * and the city still loads. Descriptions copies what the loader holds at that moment, so
 * LoadDescriptions has to run first. The destroyable factory is shared by all instances and looked
 * up for each prop, so it must be set before the props are created.
 */
#include "GameEngine/Scene/CityPhysics.h"

#include "GameEngine/Physics/PhysicsBodyLoader.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/World/Zombie.h"
#include "Platform/Physics/Scene.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreMeshManager.h>

namespace VX
{
namespace
{
CityPhysics::DestroyableFactory& Factory()
{
    static CityPhysics::DestroyableFactory factory;
    return factory;
}
} // namespace

CityPhysics::CityPhysics(BodyLoader* l, Physics::Scene* s) : loader(l), scene(s) {}

void CityPhysics::SetDestroyableFactory(DestroyableFactory factory)
{
    Factory() = std::move(factory);
}

void CityPhysics::LoadDescriptions()
{
    if (loader)
        loader->LoadDescriptions();
}

std::map<std::string, CityEntityDescription> CityPhysics::Descriptions()
{
    std::map<std::string, CityEntityDescription> out;
    if (!loader)
        return out;
    for (const auto& [key, d] : loader->GetDescriptions())
    {
        CityEntityDescription c;
        c.destroyable = d.destroyable;
        c.collidable = d.collidable;
        c.explodable = d.explodable;
        c.mass = d.mass;
        c.health = d.health;
        c.antiramming = d.antiramming;
        c.particle = d.particle;
        c.parts = d.parts;
        c.collisionModels = d.collisionModels;
        out[key] = c;
    }
    return out;
}

namespace
{
// Until the game mode creates its physics scene before the city, the city
// loads without bodies rather than not at all.
bool NoPhysics(const char* what)
{
    Ogre::LogManager::getSingleton().logMessage(std::string("City: no physics scene; ") + what + " left out",
                                                Ogre::LML_CRITICAL);
    return true;
}
} // namespace

bool CityPhysics::CreateDestroyable(Ogre::Entity* entity, const std::string&, const CityEntityDescription& description)
{
    if (!loader || !scene)
    {
        // The static's initialiser runs for the first prop only, so the log gets one line rather
        // than one per prop. Its value is true: missing physics counts as success, and false is
        // left for a body that could not be made.
        static bool logged = NoPhysics("prop bodies");
        return logged;
    }
    Physics::RigidBody* body = loader->LoadAndPlaceBody(entity, loader, scene, CG_Destroyable);
    if (!body)
        return false;
    // Props stand still until something breaks them.
    if (auto* dynamic = dynamic_cast<Physics::Body*>(body))
        dynamic->RaiseBodyFlag(Physics::BF_Kinematic);
    if (Factory())
        Factory()(entity, body, description);
    return true;
}

void CityPhysics::AddGroundPlane()
{
    if (!scene)
        return;
    auto* plane = new Physics::PlaneGeometry(2.0f, Ogre::Vector3::UNIT_Y);
    plane->SetGroup(CG_Ground);
    Physics::SceneGeometry* ground =
        scene->CreateSceneGeometry(plane, Ogre::Matrix4::IDENTITY, Physics::RigidBodyDescription());
    // The shape gets its group before the scene receives it; the actor gets its own only now,
    // because it does not exist until the scene has created it.
    ground->SetActorGroup(CG_Ground);
}

bool CityPhysics::AddCityCollision(const std::string& collisionMesh)
{
    if (!loader || !scene)
        return NoPhysics("the city collision");
    // As with props, false means the loader made no body from the mesh, while a missing loader or
    // scene reports true.
    return loader->CreateBody({collisionMesh}, scene, loader, collisionMesh, nullptr, CG_Static) != nullptr;
}

void CityPhysics::PrecacheZombieParts()
{
    if (loader)
        CBaseZombie::PrecacheColMeshes(*loader);
}
} // namespace VX
