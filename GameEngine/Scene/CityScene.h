#pragma once
// The game mode's level set-up: prepares the scene manager and the shadows
// and loads "Meshes/City/City.scene" with the game's callback.
#include "GameEngine/Scene/CityWorldHooks.h"
#include "GameEngine/Scene/SceneLoaderCallback.h"
#include "GameEngine/Scene/ShadowSettings.h"

#include <memory>

namespace Ogre
{
class RenderWindow;
class SceneManager;
}

namespace OgreMax
{
class OgreMaxScene;
}

namespace VX
{
struct CityLoad
{
    // In
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::RenderWindow* window = nullptr;
    SceneLoaderCallback::SettingReader settings;
    CityWorldHooks* world = nullptr;
    // Out: kept for the rest of the run (the scene stays registered with its
    // render targets).
    std::shared_ptr<ShadowSettings> shadowSettings;
    std::unique_ptr<OgreMax::OgreMaxScene> scene;
    std::unique_ptr<SceneLoaderCallback> callback;
    ~CityLoad();
};

const std::string& CitySceneFile();
// Raises whatever the load raises.
void LoadCityScene(CityLoad& load);
} // namespace VX
