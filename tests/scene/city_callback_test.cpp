// The city's load callback: clouds, destroyable props, the end-of-load
// physics, also when the load fails.
#include "scene_env.h"

#include "GameEngine/Scene/SceneLoaderCallback.h"
#include "SceneLoader/OgreMaxScene.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreSceneManager.h>

#include <gtest/gtest.h>

namespace
{
// Takes the place of the game world and records what the callback asks of it: made holds the keys
// for which bodies were requested, calls the end-of-load steps in the order they came.
struct FakeCity : VX::CityWorldHooks
{
    std::map<std::string, VX::CityEntityDescription> descriptions;
    std::vector<std::string> made;
    std::vector<std::string> calls;
    bool bodiesLoad = true;

    std::map<std::string, VX::CityEntityDescription> Descriptions() override { return descriptions; }
    bool CreateDestroyable(Ogre::Entity*, const std::string& key, const VX::CityEntityDescription&) override
    {
        // The key is recorded before the result is returned, so a request that fails is still
        // seen.
        made.push_back(key);
        return bodiesLoad;
    }
    void AddGroundPlane() override { calls.push_back("ground"); }
    bool AddCityCollision(const std::string& mesh) override
    {
        calls.push_back(mesh);
        return true;
    }
    void PrecacheZombieParts() override { calls.push_back("precache"); }
};

VX::CityEntityDescription Described(bool destroyable, bool collidable)
{
    VX::CityEntityDescription d;
    d.destroyable = destroyable;
    d.collidable = collidable;
    d.parts = {"a", "b", "c"};
    return d;
}

// Three entities: two props that stay in the scene and one cloud mesh that the callback may
// remove. There are no positions, as the tests look only at names and counts.
const std::string kScene = R"(<scene><nodes>
    <node><entity meshFile="Meshes/Props/barrel.mesh"/></node>
    <node><entity meshFile="Meshes/Props/crate.mesh"/></node>
    <node><entity meshFile="Meshes/Props/Decals/clouds_01.mesh"/></node>
</nodes></scene>)";

// Loads the scene text into a scene manager of its own, so entities counted in one case do not
// come from another.
struct Load
{
    Ogre::SceneManager* sm = scene_test::FreshSceneManager();
    OgreMax::OgreMaxScene scene;
    void Run(VX::SceneLoaderCallback& callback, const std::string& text = kScene)
    {
        scene.Load(text, "General", &callback, nullptr, sm, sm->getRootSceneNode());
    }
    // Counts the clouds among the objects the loader still tracks. The cast relies on each object
    // being an entity, which holds for kScene.
    int Clouds() const
    {
        int n = 0;
        for (const auto& o : scene.GetObjects())
            if (static_cast<Ogre::Entity*>(o.second)->getMesh()->getName() == VX::SceneLoaderCallback::CloudsMesh())
                ++n;
        return n;
    }
};
} // namespace

TEST(CityCallback, CloudsStayOnlyWhenSwitchedOnExactly)
{
    struct Case
    {
        const char* value;
        int clouds;
    };
    for (Case c : {Case{"On", 1}, Case{"on", 0}, Case{"Off", 0}, Case{nullptr, 0}})
    {
        FakeCity city;
        // For the null case the lookup hands back the callback's own default, so that case shows
        // that clouds are off when the setting is missing.
        VX::SceneLoaderCallback callback(&city, [&](const std::string& key, const std::string& def) {
            return key == "Clouds" && c.value ? std::string(c.value) : def;
        });
        Load load;
        load.Run(callback);
        // A removed cloud leaves neither the scene manager nor the loader holding it.
        EXPECT_EQ(load.Clouds(), c.clouds) << (c.value ? c.value : "(none)");
        // Counts in the scene manager as well, because a cloud could be dropped by the loader and
        // still exist there. Barrel and crate remain, so "On" gives 2 + 1 = 3 and the other values
        // give 2.
        size_t entities = 0;
        for (auto it = load.sm->getMovableObjectIterator("Entity"); it.hasMoreElements(); it.getNext())
            ++entities;
        EXPECT_EQ(entities, 2u + c.clouds);
    }
}

TEST(CityCallback, OnlyDestroyableAndCollidableEntitiesGetBodies)
{
    FakeCity city;
    // The barrel qualifies on both flags, the crate is collidable but not destroyable, and the
    // clouds have no description at all; only the barrel may get a body.
    city.descriptions["Meshes/Props/barrel"] = Described(true, true);
    city.descriptions["Meshes/Props/crate"] = Described(false, true);
    // The settings lookup may be left out; the callback must work without it.
    VX::SceneLoaderCallback callback(&city, nullptr);
    Load load;
    load.Run(callback);
    EXPECT_EQ(city.made, std::vector<std::string>{"Meshes/Props/barrel"});
    EXPECT_EQ(city.calls, (std::vector<std::string>{"ground", "Meshes/City/physics_seg_0_0.nxs", "precache"}));
    EXPECT_EQ(VX::SceneLoaderCallback::KeyOf("Meshes/City/house_01.mesh"), "Meshes/City/house_01");
    EXPECT_EQ(VX::SceneLoaderCallback::KeyOf("noDot"), "noDot");
    // The key ends at the first dot, not the last, so "a.b.mesh" gives "a" and not "a.b". A name
    // without a dot is kept whole.
    EXPECT_EQ(VX::SceneLoaderCallback::KeyOf("a.b.mesh"), "a");
}

TEST(CityCallback, AFailedBodyFailsTheLoadButTheCityStillStands)
{
    FakeCity city;
    city.descriptions["Meshes/Props/barrel"] = Described(true, true);
    // The request for the barrel's body now reports failure, which the callback must turn into an
    // exception that ends the load.
    city.bodiesLoad = false;
    VX::SceneLoaderCallback callback(&city, nullptr);
    Load load;
    try
    {
        load.Run(callback);
        FAIL() << "the load went on";
    }
    catch (const Ogre::FileNotFoundException& e)
    {
        EXPECT_NE(e.getDescription().find("Loading of Meshes/Props/barrel physics model failed"), std::string::npos);
    }
    // The end-of-load steps match those of a successful load, in the same order, so the ground and
    // the city's collision exist even though the exception reached the caller.
    EXPECT_EQ(city.calls, (std::vector<std::string>{"ground", "Meshes/City/physics_seg_0_0.nxs", "precache"}));
}
