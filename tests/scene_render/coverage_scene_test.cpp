// A scene file with every element the loader knows loads on the GL render
// system, and the callback hears about each step in the documented order.
#include "render_env.h"

#include "SceneLoader/OgreMaxScene.h"

#include <OgreBillboardSet.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreMovablePlane.h>
#include <OgreParticleSystem.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStaticGeometry.h>
#include <OgreViewport.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Turns the loader's callbacks into short strings, some with a value from the arguments, so that
// the test can compare positions in one list instead of keeping a flag per callback.
struct Recorder : OgreMax::OgreMaxSceneCallback
{
    std::vector<std::string> events;
    void Add(const std::string& e)
    {
        // Only neighbouring repeats are dropped: node, node, entity is kept as node, entity, but a
        // later node is stored again. Index finds the first of them, so the order check is about
        // when a kind of event first happens.
        if (events.empty() || events.back() != e)
            events.push_back(e);
    }
    void OnSceneContentParse(OgreMax::OgreMaxScene*, const std::string&, const std::string&) override { Add("parse"); }
    void OnLoadBegin(OgreMax::OgreMaxScene*) override { Add("begin"); }
    void OnSceneUserData(OgreMax::OgreMaxScene*, const std::string& ref, const std::string& data) override
    {
        Add("userData:" + ref + ":" + data);
    }
    void OnResourceLocationsBegin(OgreMax::OgreMaxScene*) override { Add("locations"); }
    void OnResourceLocationsEnd(OgreMax::OgreMaxScene*, const std::vector<std::string>& added) override
    {
        // The count is part of the event's name, so the expected locationsEnd:0 also checks that
        // the scene added no resource locations.
        Add("locationsEnd:" + std::to_string(added.size()));
    }
    void OnSkyDomeRead(OgreMax::OgreMaxScene*, OgreMax::Types::SkyDomeSettings&) override { Add("skyDome"); }
    void OnSkyPlaneRead(OgreMax::OgreMaxScene*, OgreMax::Types::SkyPlaneSettings&) override { Add("skyPlane"); }
    void OnShadowsRead(OgreMax::OgreMaxScene*, OgreMax::Types::SceneShadowSettings& s) override
    {
        Add("shadows:" + std::to_string(s.textureSize));
    }
    void OnRenderTextureRead(OgreMax::OgreMaxScene*, OgreMax::Types::RenderTextureSettings&) override { Add("rtRead"); }
    void OnNodeBegin(OgreMax::OgreMaxScene*, Ogre::SceneNode*) override { Add("node"); }
    void OnEntityReady(OgreMax::OgreMaxScene*, Ogre::Entity*) override { Add("entity"); }
    void OnLightReady(OgreMax::OgreMaxScene*, Ogre::Light* l) override { Add("light:" + l->getName()); }
    void OnCameraReady(OgreMax::OgreMaxScene*, Ogre::Camera* c) override { Add("camera:" + c->getName()); }
    void OnParticleSystemReady(OgreMax::OgreMaxScene*, Ogre::ParticleSystem*) override { Add("particles"); }
    void OnBillboardSetReady(OgreMax::OgreMaxScene*, Ogre::BillboardSet*) override { Add("billboards"); }
    void OnPlaneRead(OgreMax::OgreMaxScene*, OgreMax::Types::PlaneParameters&) override { Add("planeRead"); }
    void OnPlaneReady(OgreMax::OgreMaxScene*, const Ogre::Plane&, Ogre::Entity*) override { Add("plane"); }
    void OnNodeAnimationStateReady(OgreMax::OgreMaxScene*, Ogre::SceneNode*, Ogre::AnimationState*) override
    {
        Add("animationState");
    }
    void OnExternalItemRead(OgreMax::OgreMaxScene*, const OgreMax::Types::ExternalItem& item) override
    {
        Add("external:" + item.name);
    }
    void OnTerrainReady(OgreMax::OgreMaxScene*, const std::string&) override { Add("terrain"); }
    Ogre::Camera* GetRenderTextureCamera(OgreMax::OgreMaxScene*, const OgreMax::Types::RenderTextureSettings&) override
    {
        Add("rtCamera");
        // Null means no camera comes from this callback; the test still expects the first render
        // texture to end up with MirrorCamera.
        return nullptr;
    }
    void OnRenderTextureReady(OgreMax::OgreMaxScene*, const OgreMax::Types::RenderTextureSettings&) override
    {
        Add("rtReady");
    }
    // A failed load is stored under another name, so the search for end:ok reports it.
    void OnLoadEnd(OgreMax::OgreMaxScene*, bool ok) override { Add(ok ? "end:ok" : "end:failed"); }

    // Gives the position of the first event equal to e. A missing event is reported without ending
    // the test, and the result is then the list's size, one past the last real position.
    size_t Index(const std::string& e) const
    {
        auto it = std::find(events.begin(), events.end(), e);
        EXPECT_NE(it, events.end()) << e;
        return size_t(it - events.begin());
    }
};

// Reads the coverage scene as text and puts the name its first node will get in place of the first
// TRACKED, 7 characters long: a firstNode of 12 writes World_12. The word must be in the file,
// since replace throws when find comes back with npos.
std::string CoverageText(int firstNode)
{
    Ogre::DataStreamPtr s = Ogre::ResourceGroupManager::getSingleton().openResource("coverage.scene", "General");
    std::string text = s->getAsString();
    text.replace(text.find("TRACKED"), 7, "World_" + std::to_string(firstNode));
    return text;
}
} // namespace

TEST(CoverageScene, EveryElementLoadsInTheDocumentedOrder)
{
    RenderEnv& env = RenderEnv::Get();
    Ogre::SceneManager* sm = env.NewSceneManager("Coverage");
    // The scene's first node takes the next generated name.
    int next = 0;
    {
        // Made through the root and not through NewSceneManager, which would drop the window's
        // viewport and replace the camera that the test renders with later.
        Ogre::SceneManager* other = env.Root().createSceneManager();
        OgreMax::OgreMaxScene probe;
        probe.Load("<scene><nodes><node/></nodes></scene>", "General", nullptr, nullptr, other, other->getRootSceneNode());
        // substr(6) cuts off "World_", so a probe node called World_41 gives 41 and next becomes
        // 42. This relies on the numbering running on from one scene manager to another, and on no
        // other node taking a generated name before the real load.
        next = std::stoi(other->getRootSceneNode()->getChildren().back()->getName().substr(6)) + 1;
        env.Root().destroySceneManager(other);
    }
    Recorder r;
    OgreMax::OgreMaxScene scene;
    // The first node's name is already written into the text when loading starts. The window is
    // passed as well because the background colour is checked on its viewport below.
    ASSERT_NO_THROW(scene.LoadWithWindow(env.Window(), sm->getRootSceneNode(), &r, CoverageText(next), sm, "General"));

    // The documented order of the steps.
    std::vector<std::string> order = {"parse",      "begin",          "userData:ref1:scene data", "locations",
                                      "locationsEnd:0", "skyDome",    "skyPlane",                 "shadows:1000",
                                      "rtRead",     "node",           "entity",                   "light:Spot",
                                      "particles",  "billboards",     "planeRead",                "plane",
                                      "camera:MirrorCamera", "animationState", "external:siren",  "terrain",
                                      "light:RootSun", "camera:RootCamera", "rtCamera",           "rtReady",
                                      "end:ok"};
    // Compares neighbours only, which is enough: if parse comes before begin and begin before the
    // user data, parse comes before both. The loop starts at 1 because each step looks back at
    // order[i - 1].
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(r.Index(order[i - 1]), r.Index(order[i])) << order[i - 1] << " before " << order[i];

    // What the elements made.
    EXPECT_EQ(sm->getFogMode(), Ogre::FOG_LINEAR);
    EXPECT_FLOAT_EQ(sm->getFogEnd(), 4500);
    EXPECT_EQ(env.Window()->getViewport(0)->getBackgroundColour(), Ogre::ColourValue(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(sm->getShadowTechnique(), Ogre::SHADOWTYPE_TEXTURE_MODULATIVE);
    EXPECT_TRUE(sm->hasParticleSystem("Sparks"));
    EXPECT_EQ(sm->getBillboardSet("Signs")->getNumBillboards(), 2);
    EXPECT_TRUE(sm->hasEntity("Mirror"));
    // The movable plane is looked up by the entity's name with _movable added.
    EXPECT_NE(scene.GetMovablePlane("Mirror_movable"), nullptr);
    EXPECT_EQ(sm->getLight("Spot")->getType(), Ogre::Light::LT_SPOTLIGHT);
    EXPECT_FLOAT_EQ(sm->getLight("Spot")->getAttenuationRange(), 800);
    EXPECT_TRUE(sm->hasStaticGeometry("Posts"));
    EXPECT_TRUE(sm->hasStaticGeometry("Crates"));
    EXPECT_NE(scene.GetAnimationState("Bob"), nullptr);
    // at() throws on an empty list, so a missing item fails the test instead of reading past the
    // end.
    EXPECT_EQ(scene.GetExternalItems().at(0).position, Ogre::Vector3(1, 2, 3));
    EXPECT_EQ(scene.GetQueryFlagAliases().at(0).name, "props");
    EXPECT_EQ(scene.GetVisibilityFlagAliases().at(0).bit, 5);
    // The scene brings lights of its own, Spot and RootSun, so no default light may be present.
    EXPECT_FALSE(sm->hasLight("__defaultDirectionalLight"));
    // This has to stop the test on a mismatch, because elements 0 and 1 are used directly below.
    ASSERT_EQ(scene.GetRenderTextures().size(), 2u);
    const auto& mirror = *scene.GetRenderTextures()[0];
    EXPECT_EQ(mirror.camera, sm->getCamera("MirrorCamera"));
    EXPECT_NE(mirror.viewports[0], nullptr);
    EXPECT_TRUE(mirror.hiddenObjectNodes.empty()); // "NotANode" is ignored
    const auto& cube = *scene.GetRenderTextures()[1];
    // Face cameras are named after the reference camera plus an index from 0, so 5 is the sixth
    // and last face of the cube.
    EXPECT_TRUE(sm->hasCamera("MirrorCamera_CubeFaceCamera5"));
    EXPECT_NE(cube.viewports[5], nullptr);
    // The world particle and the pickup found no game world and left.
    EXPECT_FALSE(scene.GetNodeExtraData(nullptr));
    // The camera hangs on a node, so the node is moved and turned, not the camera. The picture is
    // only written to disk; no check reads it.
    env.Camera()->getParentSceneNode()->setPosition(0, 300, 700);
    env.Camera()->getParentSceneNode()->lookAt(Ogre::Vector3(0, 0, -100), Ogre::Node::TS_WORLD);
    env.RenderFrames(2);
    env.Screenshot("coverage_scene.png");
    env.DestroySceneManager(sm);
}
