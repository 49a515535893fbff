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

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
int StartXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    int pid = fork();
    if (pid == 0)
    {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // The server writes its display number and a newline once it is ready.
    std::string number;
    char c = 0;
    while (true)
    {
        ssize_t n = read(fds[0], &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (!number.empty())
        setenv("DISPLAY", (":" + number).c_str(), 1);
    return pid;
}

std::shared_ptr<VX::ShaderConfiguratorCallback> gShaders;
} // namespace

RenderEnv& RenderEnv::Get()
{
    static RenderEnv env;
    return env;
}

RenderEnv::RenderEnv()
{
    if (!std::getenv("DISPLAY"))
        xvfbPid = StartXvfb();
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
    Ogre::ScriptCompilerManager::getSingleton().setListener(gShaders.get());

    auto& rgm = Ogre::ResourceGroupManager::getSingleton();
    rgm.addResourceLocation(VX_MEDIA_DIR, "FileSystem", "General", true);
    rgm.addResourceLocation(VX_CONTENT_DIR, "FileSystem", "General", true);
    rgm.addResourceLocation(VX_SOURCE_DIR "/tests/scene_render/data", "FileSystem", "General", true);
    rgm.initialiseAllResourceGroups();
}

RenderEnv::~RenderEnv()
{
    root.reset();
    if (xvfbPid > 0)
    {
        kill(xvfbPid, SIGTERM);
        waitpid(xvfbPid, nullptr, 0);
    }
}

Ogre::SceneManager* RenderEnv::NewSceneManager(const std::string& name)
{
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
