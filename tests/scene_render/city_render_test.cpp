// The real city under Xvfb: it loads with each shadow type and reads
// clearly from the car's camera and from above.
#include "render_env.h"

#include "GameEngine/Scene/CityScene.h"
#include "SceneLoader/OgreMaxScene.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
struct CountingWorld : VX::CityWorldHooks
{
    std::map<std::string, VX::CityEntityDescription> Descriptions() override
    {
        VX::CityEntityDescription barrel;
        barrel.destroyable = barrel.collidable = true;
        return {{"Meshes/Props/barrel", barrel}};
    }
    bool CreateDestroyable(Ogre::Entity*, const std::string&, const VX::CityEntityDescription&) override
    {
        ++destroyables;
        return true;
    }
    void AddGroundPlane() override { ++groundPlanes; }
    bool AddCityCollision(const std::string&) override
    {
        ++collisions;
        return true;
    }
    void PrecacheZombieParts() override {}
    int destroyables = 0, groundPlanes = 0, collisions = 0;
};

class CityRender : public ::testing::TestWithParam<const char*>
{
};

TEST_P(CityRender, LoadsAndRendersWithShadowType)
{
    std::string type = GetParam();
    // Shader defines are fixed when the programs compile: each shadow type
    // runs in its own process (ctest runs every test alone).
    setenv("VX_SHADOW_TYPE", type.c_str(), 0);
    RenderEnv& env = RenderEnv::Get();
    Ogre::SceneManager* sm = env.NewSceneManager("City" + type);
    CountingWorld world;
    VX::CityLoad load;
    load.sceneManager = sm;
    load.window = env.Window();
    load.world = &world;
    load.settings = [&](const std::string& key, const std::string& def) {
        return key == "Shadow Type" ? type : def;
    };
    ASSERT_NO_THROW(VX::LoadCityScene(load));

    EXPECT_EQ(world.groundPlanes, 1);
    EXPECT_EQ(world.collisions, 1);
    EXPECT_GT(world.destroyables, 20);
    EXPECT_EQ(sm->getShadowTechnique(),
              type == "None" ? Ogre::SHADOWTYPE_NONE : Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
    EXPECT_FLOAT_EQ(load.shadowSettings->GetLookAtDistance(), 1500);
    EXPECT_EQ(load.shadowSettings->GetCurrentSetup() != nullptr, type != "None");
    EXPECT_TRUE(sm->hasLight("Sun"));
    EXPECT_FALSE(sm->hasLight("__defaultDirectionalLight"));
    // Clouds are off by default: the decal is gone and the scene forgot it.
    for (const auto& object : load.scene->GetObjects())
        EXPECT_NE(object.second->getMovableType() == "Entity" ?
                      static_cast<Ogre::Entity*>(object.second)->getMesh()->getName() : std::string(),
                  VX::SceneLoaderCallback::CloudsMesh());

    // The car's view: low behind the car on a street, looking along it.
    Ogre::SceneNode* camNode = env.Camera()->getParentSceneNode();
    env.Camera()->setFarClipDistance(3000); // as far as the car's camera sees
    camNode->setPosition(-1560 * 4, 110, 900 * 4);
    camNode->lookAt(Ogre::Vector3(-1540 * 4, 40, 0), Ogre::Node::TS_WORLD);
    env.RenderFrames(3);
    env.Screenshot("city_car_" + type + ".png");
    if (type == "Soft")
    {
        // The whole city, without the haze that hides it from this far.
        env.Camera()->setFarClipDistance(60000);
        sm->setFog(Ogre::FOG_NONE);
        VX::ShadowSettings::EnableShadows(*load.shadowSettings, false);
        camNode->setPosition(0, 5200 * 4, 2600 * 4);
        camNode->lookAt(Ogre::Vector3(0, 0, 0), Ogre::Node::TS_WORLD);
        env.RenderFrames(2);
        env.Screenshot("city_above.png");
    }
    env.DestroySceneManager(sm);
}

INSTANTIATE_TEST_SUITE_P(ShadowTypes, CityRender, ::testing::Values("None", "Normal", "Soft"));
} // namespace
