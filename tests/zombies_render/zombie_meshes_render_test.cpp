// The generated zombies on screen: every kind loads with its skeleton and
// the animations the game plays, its body parts exist, and a lit frame of
// all six mid-walk is written to "zombies.png" for a person to look at.
#include "tests/common/Xvfb.h"

#include <OgreAnimationState.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreLogManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSkeleton.h>
#include <OgreViewport.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{
// Each name serves as entity name, mesh file name and prefix of the body part files, so a new kind
// needs all of these under the same name.
const char* const kKinds[] = {"zombie_normal", "zombie_thrower_female", "zombie_tough",
                              "zombie_exploding", "zombie_thrower_fat_female", "zombie_dog"};
const char* const kAnimations[] = {"idle", "attack1", "attack2", "start_walk", "walk1", "walk2", "walk3", "stop_walk"};

class ZombieRender : public ::testing::Test
{
protected:
    // Runs once for the whole suite. The virtual display must exist before the window is created,
    // and the plugins must be loaded before the render system can be looked up by name.
    static void SetUpTestSuite()
    {
        xvfb = std::make_unique<VX::Test::Xvfb>();
        logs = new Ogre::LogManager();
        logs->createLog("zombies_render.log", true, false, false);
        root = new Ogre::Root("", "", "");
        root->loadPlugin(std::string(VX_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
        root->loadPlugin(std::string(VX_OGRE_PLUGIN_DIR) + "/Codec_STBI");
        root->setRenderSystem(root->getRenderSystemByName("OpenGL Rendering Subsystem"));
        // Passing false stops Ogre from opening a window of its own; the next lines create one
        // with a known size.
        root->initialise(false);
        Ogre::NameValuePairList params;
        window = root->createRenderWindow("zombies", 1024, 768, false, &params);
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(VX_CONTENT_DIR, "FileSystem", "General", true);
        // Meshes name their skeleton beside them, as the game's path fixer reads it.
        groups.addResourceLocation(std::string(VX_CONTENT_DIR) + "/Meshes/Zombies", "FileSystem", "Skeletons", false);
        // Resource groups are initialised after the window, because parsing material scripts needs
        // a working render system.
        groups.initialiseAllResourceGroups();
    }
    static void TearDownTestSuite()
    {
        // Teardown reverses the setup: the root closes its window while the display is still
        // there, and logs until it is gone.
        delete root;
        delete logs;
        xvfb.reset();
    }
    static inline std::unique_ptr<VX::Test::Xvfb> xvfb;
    static inline Ogre::LogManager* logs = nullptr;
    static inline Ogre::Root* root = nullptr;
    static inline Ogre::RenderWindow* window = nullptr;
};

TEST_F(ZombieRender, EveryKindHasItsAnimationsPartsAndLooks)
{
    Ogre::SceneManager* sm = root->createSceneManager();
    sm->setAmbientLight(Ogre::ColourValue(0.45f, 0.45f, 0.45f));
    Ogre::Light* sun = sm->createLight("sun");
    sun->setType(Ogre::Light::LT_DIRECTIONAL);
    sm->getRootSceneNode()->createChildSceneNode()->attachObject(sun);
    sun->getParentSceneNode()->setDirection(Ogre::Vector3(-0.4f, -1, -0.6f).normalisedCopy(), Ogre::Node::TS_WORLD);
    Ogre::Camera* camera = sm->createCamera("camera");
    camera->setNearClipDistance(1);
    // Matches the window's 1024 by 768, so the figures are not stretched.
    camera->setAspectRatio(1024.0f / 768.0f);
    Ogre::SceneNode* eye = sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(0, 70, 200));
    eye->attachObject(camera);
    eye->lookAt(Ogre::Vector3(0, 18, 0), Ogre::Node::TS_WORLD);
    Ogre::Viewport* vp = window->addViewport(camera);
    vp->setBackgroundColour(Ogre::ColourValue(0.3f, 0.3f, 0.35f));

    // Six figures at steps of 30 run from -75 to 75, which centres the row on the point the camera
    // looks at.
    float x = -75;
    for (const char* kind : kKinds)
    {
        Ogre::Entity* e = sm->createEntity(kind, std::string("Meshes/Zombies/") + kind + ".mesh", "General");
        // Stops the test here, because without a skeleton there may be no animation states to ask
        // for below.
        ASSERT_TRUE(e->hasSkeleton()) << kind;
        for (const char* name : kAnimations)
            ASSERT_TRUE(e->getAllAnimationStates()->hasAnimationState(name)) << kind << " lacks " << name;
        const Ogre::AxisAlignedBox box = e->getMesh()->getBounds();
        EXPECT_GT(box.getSize().y, 15) << kind;
        Ogre::AnimationState* walk = e->getAnimationState("walk1");
        walk->setEnabled(true);
        // Time is set by hand, so every run shows the same pose, 0.3 seconds into the walk.
        walk->setTimePosition(0.3f);
        Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(x, 0, 0));
        node->yaw(Ogre::Degree(30));
        node->attachObject(e);
        x += 30;
        // Loading throws when a file is missing. For the dog the names are "zombie_dog_head.mesh"
        // and "zombie_dog_leg.mesh" in the Parts folder.
        for (const char* part : {"head", "leg"})
            EXPECT_NO_THROW(Ogre::MeshManager::getSingleton().load(
                std::string("Meshes/Zombies/Parts/") + kind + "_" + part + ".mesh", "General"))
                << kind << " " << part;
    }
    for (int i = 0; i < 3; ++i)
        root->renderOneFrame();
    // Without the environment variable the picture goes to "screenshots" under the working
    // directory. The folder is created if needed, and an existing one is no error.
    const std::filesystem::path dir = std::getenv("VX_SCREENSHOT_DIR") ? std::getenv("VX_SCREENSHOT_DIR") : "screenshots";
    std::filesystem::create_directories(dir);
    window->writeContentsToFile((dir / "zombies.png").string());
    // The viewport points at a camera owned by the scene manager, so it has to go first.
    window->removeAllViewports();
    root->destroySceneManager(sm);
}
} // namespace
