/*
 * Keeps one Ogre root and one GL window for the whole test process and gives a test its scene
 * manager, camera and viewport on request. The first Get() does the whole setup, ending with the
 * parsing of the resource scripts, so VX_SHADOW_TYPE must be set before it. A test then calls
 * NewSceneManager, renders, and ends with DestroySceneManager. Window and camera are shared, so
 * only the newest scene manager is on show.
 */
#include "render_env.h"

#include "GameEngine/Scene/ShaderConfiguratorCallback.h"
#include "GameEngine/Scene/VXSceneManager.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreScriptCompiler.h>
#include <OgreViewport.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{
// The script compiler keeps just a raw pointer to its listener, so this reference keeps the object
// alive.
std::shared_ptr<VX::ShaderConfiguratorCallback> gShaders;
} // namespace

RenderEnv& RenderEnv::Get()
{
    static RenderEnv env;
    return env;
}

RenderEnv::RenderEnv()
{
    // Created before the root, which would otherwise make a log manager of its own.
    auto* log = new Ogre::LogManager();
    log->createLog("scene_render.log", true, false, false);
    root = std::make_unique<Ogre::Root>("", "", "");
    root->loadPlugin(std::string(VX_OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
    root->loadPlugin(std::string(VX_OGRE_PLUGIN_DIR) + "/Plugin_OctreeSceneManager");
    root->loadPlugin(std::string(VX_OGRE_PLUGIN_DIR) + "/Plugin_ParticleFX");
    root->loadPlugin(std::string(VX_OGRE_PLUGIN_DIR) + "/Codec_STBI");
    Ogre::RenderSystem* rs = root->getRenderSystemByName("OpenGL Rendering Subsystem");
    root->setRenderSystem(rs);
    root->initialise(false);
    Ogre::NameValuePairList params;
    window = root->createRenderWindow("scene tests", 1024, 768, false, &params);
    factory = std::make_unique<VX::SceneManagerFactory>();
    root->addSceneManagerFactory(factory.get());

    // The lighting programs take their defines from the "Shadow Type" the
    // test sets in VX_SHADOW_TYPE.
    gShaders = std::make_shared<VX::ShaderConfiguratorCallback>([](const std::string& key, const std::string& def) {
        const char* v = std::getenv("VX_SHADOW_TYPE");
        return key == "Shadow Type" && v ? std::string(v) : def;
    });
    // Must come before initialiseAllResourceGroups, which parses the scripts this listener has to
    // hear about.
    Ogre::ScriptCompilerManager::getSingleton().setListener(gShaders.get());

    auto& rgm = Ogre::ResourceGroupManager::getSingleton();
    rgm.addResourceLocation(VX_MEDIA_DIR, "FileSystem", "General", true);
    rgm.addResourceLocation(VX_CONTENT_DIR, "FileSystem", "General", true);
    rgm.addResourceLocation(VX_SOURCE_DIR "/tests/scene_render/data", "FileSystem", "General", true);
    rgm.initialiseAllResourceGroups();
}

RenderEnv::~RenderEnv()
{
    // Runs before the members are destroyed, so the root goes while the scene manager factory
    // registered with it still exists.
    root.reset();
}

Ogre::SceneManager* RenderEnv::NewSceneManager(const std::string& name)
{
    // The old viewport has to go first: a window refuses a second one at the same Z-order.
    window->removeAllViewports();
    Ogre::SceneManager* sm = root->createSceneManager(VX::SceneManagerTypeName(), name);
    camera = sm->createCamera(name + "/Camera");
    camera->setNearClipDistance(1);
    camera->setFarClipDistance(40000);
    camera->setAspectRatio(1024.0f / 768.0f);
    sm->getRootSceneNode()->createChildSceneNode(name + "/CameraNode")->attachObject(camera);
    window->addViewport(camera);
    return sm;
}

void RenderEnv::DestroySceneManager(Ogre::SceneManager* sm)
{
    window->removeAllViewports();
    root->destroySceneManager(sm);
    // The scene manager owned the camera and destroyed it, so the pointer must not be kept.
    camera = nullptr;
}

void RenderEnv::RenderFrames(int n)
{
    for (int i = 0; i < n; ++i)
        root->renderOneFrame();
}

void RenderEnv::Screenshot(const std::string& fileName)
{
    std::filesystem::path dir = std::getenv("VX_SCREENSHOT_DIR") ? std::getenv("VX_SCREENSHOT_DIR") : "screenshots";
    std::filesystem::create_directories(dir);
    window->writeContentsToFile((dir / fileName).string());
}
