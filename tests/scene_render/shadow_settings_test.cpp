// The shadow switch, its commands and the plane camera set-up on a real
// GL scene manager.
#include "render_env.h"

#include "GameEngine/Scene/ShadowCommands.h"
#include "GameEngine/Scene/ShadowSettings.h"
#include "GameEngine/Scene/VXSceneManager.h"
#include "SceneLoader/OgreMaxScene.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreRenderObjectListener.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLight.h>
#include <OgreRenderTargetListener.h>
#include <OgreRenderTexture.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

namespace
{
// Each test gets its own scene manager and settings. The members are set up in the order they
// stand, so sm must stay above settings, which takes it in its constructor. The destructor's body
// runs before the members go, so the scene manager is destroyed while settings still exists.
struct ShadowFixture : ::testing::Test
{
    RenderEnv& env = RenderEnv::Get();
    Ogre::SceneManager* sm = env.NewSceneManager("Shadows");
    std::shared_ptr<VX::ShadowSettings> settings = std::make_shared<VX::ShadowSettings>(0.0f, 1500.0f, sm);
    // Runs a command as the console would: the first word is its name, the rest are its arguments,
    // and the reply text comes back. The command reaches the settings through the callback.
    std::string Run(std::vector<std::string> words)
    {
        return VX::RunShadowCommand(words, [this]() { return settings; });
    }
    ~ShadowFixture() override { env.DestroySceneManager(sm); }
};
} // namespace

TEST_F(ShadowFixture, OnOffAndBackRestoresDefaultPlanesAndDistances)
{
    VX::ShadowSettings::EnableShadows(*settings, true);
    EXPECT_EQ(sm->getShadowTechnique(), Ogre::SHADOWTYPE_TEXTURE_ADDITIVE_INTEGRATED);
    EXPECT_EQ(Run({"shadow_plane_distances", "0", "300"}), "Done!");
    // A point on a plane is at distance 0, so this shows that the upper plane now passes through
    // height 300.
    EXPECT_FLOAT_EQ(settings->GetCurrentSetup()->GetUpperPlane().getDistance(Ogre::Vector3(0, 300, 0)), 0);
    EXPECT_EQ(Run({"show_shadows", "0"}), "Done!");
    EXPECT_EQ(sm->getShadowTechnique(), Ogre::SHADOWTYPE_NONE);
    // Switching off drops the set-up, so the pointer has to be fetched again after switching on.
    EXPECT_EQ(settings->GetCurrentSetup(), nullptr);
    EXPECT_EQ(Run({"shadow_plane_distances", "0", "100"}), "Done!"); // nothing to move
    // Given while no set-up exists, this value has to be kept by the settings and handed to the
    // next set-up, where it is read back as 25.
    EXPECT_EQ(Run({"shadow_extension_distance", "25"}), "Done!");
    EXPECT_EQ(Run({"show_shadows", "1"}), "Done!");
    VX::PlaneShadowCameraSetup* setup = settings->GetCurrentSetup();
    // An assertion, not an expectation: the lines below dereference the pointer.
    ASSERT_NE(setup, nullptr);
    // The upper plane is back at its default height of 500. Neither the 300 set while shadows were
    // on nor the 100 given while they were off survives the switch.
    EXPECT_FLOAT_EQ(setup->GetUpperPlane().getDistance(Ogre::Vector3(0, 500, 0)), 0);
    EXPECT_FLOAT_EQ(setup->GetLowerPlane().getDistance(Ogre::Vector3::ZERO), 0);
    EXPECT_FLOAT_EQ(setup->GetExtensionDistance(), 25);
    // 1500 is the value the fixture passed to the settings' constructor.
    EXPECT_FLOAT_EQ(setup->GetLookAtDistance(), 1500);
}

TEST_F(ShadowFixture, ASceneFilesShadowsLeaveNoDanglingSetup)
{
    // Gives the settings a plane set-up first, so that the null after the load can only come from
    // the load.
    VX::ShadowSettings::EnableShadows(*settings, true);
    OgreMax::OgreMaxScene scene;
    scene.Load(R"(<scene><environment><shadows technique="textureAdditive">
        <shadowCameraSetup type="uniform"/></shadows></environment></scene>)",
               "General", nullptr, nullptr, sm, sm->getRootSceneNode());
    // The scene manager freed the plane set-up: the settings no longer reach it.
    EXPECT_EQ(settings->GetCurrentSetup(), nullptr);
    // With no set-up to change, the commands still answer normally, and the look-at distance is
    // stored in the settings themselves.
    EXPECT_EQ(Run({"shadow_lookat_distance", "900"}), "Done!");
    EXPECT_EQ(Run({"shadow_plane_distances", "0", "300"}), "Done!");
    EXPECT_FLOAT_EQ(settings->GetLookAtDistance(), 900);
}

TEST_F(ShadowFixture, PlaneSetupLooksAlongTheSunFromTheLookAtDistance)
{
    Ogre::Light* sun = sm->createLight("Sun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    Ogre::SceneNode* sunNode = sm->getRootSceneNode()->createChildSceneNode();
    sunNode->attachObject(sun);
    // World space makes the direction independent of any parent node. The vector is about 1.158
    // long before it is normalised.
    sunNode->setDirection(Ogre::Vector3(0.5f, -1, 0.3f).normalisedCopy(), Ogre::Node::TS_WORLD);
    Ogre::Camera* view = env.Camera();
    view->getParentSceneNode()->setPosition(0, 200, 400);
    view->getParentSceneNode()->lookAt(Ogre::Vector3(0, 0, -200), Ogre::Node::TS_WORLD);
    view->setFarClipDistance(3000);
    Ogre::Camera* texCam = sm->createCamera("ShadowTex");

    VX::PlaneShadowCameraSetup setup;
    setup.SetLookAtDistance(1500);
    // Called directly, without switching shadows on or rendering a frame. The viewport argument is
    // null, so this path has to work without one.
    setup.getShadowCamera(sm, view, nullptr, sun, texCam, 0);

    // A light's direction points away from it, hence the minus sign.
    Ogre::Vector3 towardsLight = -sun->getDerivedDirection().normalisedCopy();
    EXPECT_EQ(texCam->getProjectionType(), Ogre::PT_ORTHOGRAPHIC);
    EXPECT_TRUE(texCam->getDerivedDirection().positionEquals(-towardsLight, 1e-3f)) << texCam->getDerivedDirection();
    EXPECT_FLOAT_EQ(texCam->getFarClipDistance(), 2000);
    EXPECT_FLOAT_EQ(texCam->getNearClipDistance(), 10);
    // The camera sits 1500 towards the light from a point on the ground.
    Ogre::Vector3 ground = texCam->getDerivedPosition() - towardsLight * 1500;
    // The sun's unit vector has a height part of about 0.864, so the camera stands about 1296 up,
    // and going back 1500 along the ray must end at height 0. The tolerance allows for float
    // rounding over that length.
    EXPECT_NEAR(ground.y, 0, 1e-2);
    EXPECT_GT(texCam->getOrthoWindowWidth(), 0);
    EXPECT_GT(texCam->getOrthoWindowHeight(), 0);

    // A point light leaves the camera as it was.
    Ogre::Light* lamp = sm->createLight("Lamp");
    Ogre::Vector3 before = texCam->getDerivedPosition();
    // The lamp was given no type, and a new Ogre light is a point light. The comparison below is
    // exact, so even a small move of the camera would show.
    setup.getShadowCamera(sm, view, nullptr, lamp, texCam, 0);
    EXPECT_EQ(texCam->getDerivedPosition(), before);
    sm->destroyCamera(texCam);
}

TEST(GameSceneManager, OctreeWithItsOwnNodesSortingByHeight)
{
    RenderEnv& env = RenderEnv::Get();
    Ogre::SceneManager* sm = env.NewSceneManager("Sorting");
    // The type name proves that the game's own factory made this manager, not one of the engine's.
    EXPECT_EQ(sm->getTypeName(), "VXSceneManager");
    Ogre::SceneNode* near = sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(10, 50, 0));
    Ogre::SceneNode* far = sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(900, 50, -700));
    auto* vxNear = dynamic_cast<VX::SceneNode*>(near);
    auto* vxFar = dynamic_cast<VX::SceneNode*>(far);
    // Both casts must succeed before the depths are read: a plain engine node would give null
    // here.
    ASSERT_TRUE(vxNear && vxFar);
    env.Camera()->getParentSceneNode()->setPosition(0, 50, 0);
    // The camera is level with both nodes, so their depths are equal, although the squared
    // distances are 100 and 1,300,000.
    EXPECT_FLOAT_EQ(vxNear->getSquaredViewDepth(env.Camera()), vxFar->getSquaredViewDepth(env.Camera()));
    env.Camera()->getParentSceneNode()->setPosition(0, 80, 0);
    // The camera is now 30 above the node, and 30 squared is 900. The 10 units sideways add
    // nothing.
    EXPECT_FLOAT_EQ(vxNear->getSquaredViewDepth(env.Camera()), 900);
    env.DestroySceneManager(sm);
}

namespace
{
// Records the order in which the engine draws the transparent objects.
struct DrawOrder : Ogre::RenderObjectListener
{
    void notifyRenderSingleObject(Ogre::Renderable* rend, const Ogre::Pass*, const Ogre::AutoParamDataSource*,
                                  const Ogre::LightList*, bool) override
    {
        // Renderables that are not part of an entity are skipped. Repeats in a row count once, so
        // an object drawn in several passes gives one entry, while A, B, A would still give three
        // and reveal mixed drawing.
        if (auto* sub = dynamic_cast<Ogre::SubEntity*>(rend))
            if (order.empty() || order.back() != sub->getParent()->getName())
                order.push_back(sub->getParent()->getName());
    }
    std::vector<std::string> order;
};
} // namespace

// Through a real frame: the transparent objects come out by their height
// difference to the camera, the largest first, whatever their distance.
TEST(GameSceneManager, TheEnginesOwnSortDrawsTransparentObjectsByHeight)
{
    RenderEnv& env = RenderEnv::Get();
    Ogre::SceneManager* sm = env.NewSceneManager("HeightSort");
    Ogre::MaterialPtr glass = Ogre::MaterialManager::getSingleton().create("Test/Glass", "General");
    // Ogre puts a material in its sorted transparent queue when it blends and does not write depth
    // as well. With blending alone the objects would be drawn as solids and this test would not
    // reach the sort.
    glass->getTechnique(0)->getPass(0)->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    glass->getTechnique(0)->getPass(0)->setDepthWriteEnabled(false);
    glass->setLightingEnabled(false);
    Ogre::MeshPtr plane = Ogre::MeshManager::getSingleton().createPlane(
        "Test/GlassPlane", "General", Ogre::Plane(Ogre::Vector3::UNIT_Z, 0), 40, 40);
    // Far but level with the camera, near but well above it, and between.
    const struct
    {
        const char* name;
        Ogre::Vector3 at;
    } objects[] = {{"Level", {0, 50, -900}}, {"High", {0, 170, -200}}, {"Middle", {0, 110, -400}}};
    for (const auto& o : objects)
    {
        Ogre::Entity* e = sm->createEntity(o.name, plane);
        e->setMaterial(glass);
        sm->getRootSceneNode()->createChildSceneNode(o.at)->attachObject(e);
    }
    env.Camera()->getParentSceneNode()->setPosition(0, 50, 0);
    // The three planes have to be inside the view: a culled one is never drawn and would be
    // missing from the list.
    env.Camera()->getParentSceneNode()->lookAt(Ogre::Vector3(0, 90, -400), Ogre::Node::TS_WORLD);
    DrawOrder drawn;
    sm->addRenderObjectListener(&drawn);
    // Just one frame, since a second would append the same names again.
    env.RenderFrames(1);
    // The scene manager holds a bare pointer to this local object, so it is taken off before
    // either goes away.
    sm->removeRenderObjectListener(&drawn);
    // The height differences are 120, 60 and 0. The usual sort, farthest first, would give exactly
    // the reverse: Level, Middle, High.
    EXPECT_EQ(drawn.order, (std::vector<std::string>{"High", "Middle", "Level"}));
    env.DestroySceneManager(sm);
    // The mesh and the material belong to global managers and outlive the scene manager. They go
    // after the entities that use them, and their names become free again.
    Ogre::MeshManager::getSingleton().remove("Test/GlassPlane", "General");
    Ogre::MaterialManager::getSingleton().remove("Test/Glass", "General");
}

// With shadows on, the sun's map is the one the lit materials read: a car's
// shadow-casting spot lights beside it render no map of their own.
TEST_F(ShadowFixture, OnlyTheSunRendersAShadowMap)
{
    VX::ShadowSettings::EnableShadows(*settings, true);
    Ogre::Light* sun = sm->createLight("Sun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    Ogre::SceneNode* sunNode = sm->getRootSceneNode()->createChildSceneNode();
    sunNode->attachObject(sun);
    sunNode->setDirection(Ogre::Vector3(0.45f, -0.75f, 0.35f).normalisedCopy(), Ogre::Node::TS_WORLD);
    Ogre::SceneNode* car = sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 20, 0));
    for (int i = 0; i < 2; ++i)
    {
        Ogre::Light* headlight = sm->createLight("Headlight" + std::to_string(i));
        headlight->setType(Ogre::Light::LT_SPOTLIGHT);
        headlight->setDirection(Ogre::Vector3::UNIT_X);
        // One lamp on each side of the car: -20 for the first, 20 for the second.
        headlight->setPosition(40, 0, i ? 20 : -20);
        headlight->setCastShadows(true);
        car->attachObject(headlight);
    }
    car->attachObject(sm->createEntity("Box", Ogre::SceneManager::PT_CUBE));
    Ogre::Camera* view = env.Camera();
    view->getParentSceneNode()->setPosition(-300, 620, 0);
    view->getParentSceneNode()->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);

    // One counter listens to all three shadow textures, so updates is their total over the frames.
    struct Count : Ogre::RenderTargetListener
    {
        int updates = 0;
        void preRenderTargetUpdate(const Ogre::RenderTargetEvent&) override { ++updates; }
    } count;
    env.RenderFrames(1); // makes the shadow textures
    // The loops below index three textures, so a different number has to stop the test here.
    ASSERT_EQ(sm->getShadowTextureConfigList().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        sm->getShadowTexture(i)->getBuffer()->getRenderTarget()->addListener(&count);
    env.RenderFrames(2);
    // The counter is a local object, so the render targets must let go of it before the test
    // returns.
    for (size_t i = 0; i < 3; ++i)
        sm->getShadowTexture(i)->getBuffer()->getRenderTarget()->removeListener(&count);
    // One map in each of two frames makes 2. If both headlights rendered theirs as well, the total
    // would be 6.
    EXPECT_EQ(count.updates, 2);
}
