/*
 * Reacts to a city scene load in two stages. When an entity is ready, its mesh name becomes a key
 * into the descriptions taken from the world, and a match that is both destroyable and collidable
 * gets a body through the world hooks. Clouds that are switched off are only hidden and queued at
 * this stage; the load end destroys them before the ground, collision and precaching are added.
 */
#include "GameEngine/Scene/SceneLoaderCallback.h"

#include "SceneLoader/OgreMaxScene.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreSceneManager.h>

namespace VX
{
const std::string& SceneLoaderCallback::CloudsMesh()
{
    static const std::string name = "Meshes/Props/Decals/clouds_01.mesh";
    return name;
}

const std::string& SceneLoaderCallback::CityCollisionMesh()
{
    static const std::string name = "Meshes/City/physics_seg_0_0.nxs";
    return name;
}

std::string SceneLoaderCallback::KeyOf(const std::string& meshName)
{
    // Without a dot, find gives npos and the whole name comes back. "Meshes/a.b.mesh" gives
    // "Meshes/a": the folder stays in the key.
    return meshName.substr(0, meshName.find('.'));
}

// Clouds stay only for the exact text "On"; a missing reader or setting counts as off.
SceneLoaderCallback::SceneLoaderCallback(CityWorldHooks* w, const SettingReader& settings)
    : world(w), cloudsOff(!settings || settings("Clouds", "Off") != "On")
{
    if (world)
        descriptions = world->Descriptions();
}

SceneLoaderCallback::~SceneLoaderCallback() = default;

void SceneLoaderCallback::OnEntityReady(OgreMax::OgreMaxScene* scene, Ogre::Entity* entity)
{
    const std::string& mesh = entity->getMesh()->getName();
    if (mesh == CloudsMesh() && cloudsOff)
    {
        // The loader still holds the entity until its load ends: hide it now,
        // destroy it once the scene has let go of it.
        entity->setVisible(false);
        removeAtEnd.push_back(entity);
        return;
    }
    auto it = descriptions.find(KeyOf(mesh));
    if (it == descriptions.end() || !it->second.destroyable || !it->second.collidable || !world)
        return;
    if (!world->CreateDestroyable(entity, it->first, it->second))
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Loading of " + it->first + " physics model failed",
                    "SceneLoaderCallback");
}

void SceneLoaderCallback::OnLoadEnd(OgreMax::OgreMaxScene* scene, bool success)
{
    for (Ogre::Entity* entity : removeAtEnd)
    {
        // The scene must drop its reference first, or it would keep a pointer to a destroyed
        // entity.
        scene->ForgetObject(entity);
        scene->GetSceneManager()->destroyEntity(entity);
    }
    removeAtEnd.clear();
    if (!world)
        return;
    world->AddGroundPlane();
    if (!world->AddCityCollision(CityCollisionMesh()))
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND,
                    "Loading of City/collision_test_c1.nxs physics model failed", "SceneLoaderCallback");
    world->PrecacheZombieParts();
}
} // namespace VX
