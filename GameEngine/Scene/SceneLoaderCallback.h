#pragma once
// The city's scene-load callback: gives destroyable city entities their
// bodies, drops the clouds when they are switched off and, at the end of
// the load, adds the ground plane, the city collision and the precaching.
#include "GameEngine/Scene/CityWorldHooks.h"
#include "SceneLoader/OgreMaxSceneCallback.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace VX
{
class SceneLoaderCallback : public OgreMax::OgreMaxSceneCallback
{
public:
    using SettingReader = std::function<std::string(const std::string&, const std::string&)>;

    SceneLoaderCallback(CityWorldHooks* world, const SettingReader& settings);
    ~SceneLoaderCallback() override;

    void OnEntityReady(OgreMax::OgreMaxScene* scene, Ogre::Entity* entity) override;
    void OnLoadEnd(OgreMax::OgreMaxScene* scene, bool success) override;

    bool CloudsOff() const { return cloudsOff; }
    static const std::string& CloudsMesh();
    static const std::string& CityCollisionMesh();
    // The description key of a mesh: its name up to the first ".".
    static std::string KeyOf(const std::string& meshName);

private:
    CityWorldHooks* world;
    std::map<std::string, CityEntityDescription> descriptions;
    bool cloudsOff;
    // Entities the scene still refers to while it loads; removed at its end.
    std::vector<Ogre::Entity*> removeAtEnd;
};
} // namespace VX
