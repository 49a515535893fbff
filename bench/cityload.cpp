// The city: how long "Meshes/City/City.scene" takes to load (meshes and
// textures from disk each time) and what it costs in memory, and one
// rendered frame at 1024 x 768 from the car's view with shadows off and on.
// Runs on the GL render system; without a display it starts its own Xvfb.
#include "GameEngine/Scene/CityScene.h"
#include "GameEngine/Scene/ShaderConfiguratorCallback.h"
#include "GameEngine/Scene/VXSceneManager.h"
#include "SceneLoader/OgreMaxScene.h"
#include "tests/common/Xvfb.h"

#include <OgreCamera.h>
#include <OgreLogManager.h>
#include <OgreMeshManager.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreScriptCompiler.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace
{
const char* gShadowType = "Soft";

// The process-wide OGRE set-up. Member order matters, since members are destroyed in reverse order
// of declaration.
struct Engine
{
    VX::Test::Xvfb xvfb; // first up, last down
    std::unique_ptr<Ogre::Root> root;
    Ogre::RenderWindow* window = nullptr;
    VX::SceneManagerFactory factory;
    std::unique_ptr<VX::ShaderConfiguratorCallback> shaders;

    Engine()
    {
        (new Ogre::LogManager())->createLog("bench_cityload.log", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        // Plugins come first: the render system can be looked up by name only once its plugin has
        // registered it.
        for (const char* plugin : {"RenderSystem_GL", "Plugin_OctreeSceneManager", "Plugin_ParticleFX", "Codec_STBI"})
            root->loadPlugin(std::string(VX_OGRE_PLUGIN_DIR) + "/" + plugin);
        root->setRenderSystem(root->getRenderSystemByName("OpenGL Rendering Subsystem"));
        root->initialise(false);
        // initialise(false) opens no window, so this one is created by hand. It gives the GL
        // context that resource loading further down relies on.
        window = root->createRenderWindow("bench", 1024, 768, false);
        root->addSceneManagerFactory(&factory);
        shaders = std::make_unique<VX::ShaderConfiguratorCallback>(
            [](const std::string& key, const std::string& def) { return key == "Shadow Type" ? gShadowType : def; });
        // Must be set before initialiseAllResourceGroups, which parses the scripts; a listener set
        // later would miss them.
        Ogre::ScriptCompilerManager::getSingleton().setListener(shaders.get());
        auto& rgm = Ogre::ResourceGroupManager::getSingleton();
        rgm.addResourceLocation(VX_MEDIA_DIR, "FileSystem", "General", true);
        rgm.addResourceLocation(VX_CONTENT_DIR, "FileSystem", "General", true);
        rgm.initialiseAllResourceGroups();
    }
    // Root goes first, by hand. Left to member order, the factory and the listener would be
    // destroyed while Root still existed and could refer to them.
    ~Engine() { root.reset(); }
};

Engine& TheEngine()
{
    static Engine engine;
    return engine;
}

// The second field of statm is the resident set in pages. With 4096-byte pages, 25,600 pages give
// 100 MB. If the file can't be opened, the result is 0.
double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One loaded city with its own scene manager and camera, shown in the shared window.
struct City
{
    Ogre::SceneManager* sm = nullptr;
    Ogre::Camera* camera = nullptr;
    std::unique_ptr<VX::CityLoad> load;

    explicit City(const char* shadowType)
    {
        Engine& e = TheEngine();
        sm = e.root->createSceneManager(VX::SceneManagerTypeName());
        camera = sm->createCamera("Car");
        camera->setNearClipDistance(10);
        camera->setFarClipDistance(3000);
        camera->setAspectRatio(1024.0f / 768.0f);
        Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode();
        node->attachObject(camera);
        node->setPosition(-1560 * 4, 110, 900 * 4);
        // Called after the position is set, because the direction is worked out from where the
        // node stands. The view runs mainly along negative z and slightly down, from height 110 to
        // 40.
        node->lookAt(Ogre::Vector3(-1540 * 4, 40, 0), Ogre::Node::TS_WORLD);
        e.window->removeAllViewports();
        e.window->addViewport(camera);
        load = std::make_unique<VX::CityLoad>();
        load->sceneManager = sm;
        load->window = e.window;
        // Copied into a string that the lambda captures by value, so the setting doesn't depend on
        // the constructor's argument staying alive.
        std::string type = shadowType;
        load->settings = [type](const std::string& key, const std::string& def) {
            return key == "Shadow Type" ? type : def;
        };
        VX::LoadCityScene(*load);
    }
    // Tears down in order of dependence: the viewport refers to the camera and the load holds the
    // scene manager's pointer, so both go before the scene manager.
    ~City()
    {
        Engine& e = TheEngine();
        e.window->removeAllViewports();
        load.reset();
        e.root->destroySceneManager(sm);
    }
};

void BM_CityLoad(benchmark::State& state)
{
    // Starts the engine here so that its start-up counts neither in the first load's time nor in
    // the memory baseline.
    TheEngine();
    double before = ResidentMegabytes(), added = 0;
    for (auto _ : state)
    {
        {
            City city("None");
            state.PauseTiming();
            // Overwritten on each pass, so the counter reports the last load. The baseline is
            // taken once, so memory kept from earlier passes is included.
            added = ResidentMegabytes() - before;
        } // torn down untimed
        // The next load reads its meshes from disk again.
        Ogre::MeshManager::getSingleton().unloadAll();
        state.ResumeTiming();
    }
    state.counters["resident_MB_added"] = added;
}

void BM_Frame(benchmark::State& state)
{
    City city(state.range(0) ? gShadowType : "None");
    // An untimed first frame takes the one-time costs of first use out of the measurement.
    TheEngine().root->renderOneFrame();
    for (auto _ : state)
        TheEngine().root->renderOneFrame();
    // kIsRate divides by the elapsed time, which is wall-clock time here: 300 frames in 3 seconds
    // show as 100.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
} // namespace

// Wall-clock time makes waiting for the disk count, which CPU time would leave out.
BENCHMARK(BM_CityLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->ArgName("shadows")->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
