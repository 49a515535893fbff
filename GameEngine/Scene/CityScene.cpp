/*
 * Loads the city into the scene manager given in CityLoad and leaves the shadow settings, scene
 * and callback in the same struct. The shadow setting is read first, then the world loads its
 * descriptions, and only then is the callback built and handed to the scene loader with the file's
 * text. The scene manager must be set; settings and world are tested for null here.
 */
#include "GameEngine/Scene/CityScene.h"

#include "SceneLoader/OgreMaxScene.h"

#include <OGRE/Plugins/OctreeSceneManager/OgreOctreeSceneManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>

namespace VX
{
// Defined here because the header only declares OgreMaxScene, and unique_ptr needs the complete
// type to delete it.
CityLoad::~CityLoad() = default;

const std::string& CitySceneFile()
{
    static const std::string name = "Meshes/City/City.scene";
    return name;
}

void LoadCityScene(CityLoad& load)
{
    Ogre::SceneManager* sm = load.sceneManager;
    if (auto* octree = dynamic_cast<Ogre::OctreeSceneManager*>(sm))
    {
        Ogre::AxisAlignedBox world(-16000, -16000, -16000, 16000, 16000, 16000);
        octree->init(world, 6);
    }
    load.scene = std::make_unique<OgreMax::OgreMaxScene>();
    load.shadowSettings = std::make_shared<ShadowSettings>(0.0f, 1000.0f, sm);
    std::string shadowType = load.settings ? load.settings("Shadow Type", "None") : "None";
    ShadowSettings::EnableShadows(*load.shadowSettings, shadowType != "None");
    load.shadowSettings->SetExtensionDistance(0);
    load.shadowSettings->SetLookAtDistance(1500);

    if (load.world)
        load.world->LoadDescriptions();
    load.callback = std::make_unique<SceneLoaderCallback>(load.world, load.settings);
    const std::string& group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(CitySceneFile(), group);
    std::string text = stream->getAsString();
    stream.reset();
    load.scene->LoadWithWindow(load.window, sm->getRootSceneNode(), load.callback.get(), text, sm, group);
}
} // namespace VX
