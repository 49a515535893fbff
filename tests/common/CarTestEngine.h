#pragma once
// A headless engine for tests that spawn the player's car: meshes and
// skeletons from the generated content, the game's data scripts, the body
// materials by name (their scripts would need a render system), the skid
// mark factory and one scene manager. OGRE allows a single root per
// process, so a test file keeps one of these for its whole run.
#include "GameEngine/Application/MeshSkeletalPathFixer.h"
#include "GameEngine/Effects/Skidmark.h"
#include "GameEngine/Vehicle/CarTables.h"

#include <Ogre.h>
#include <OgreBillboardParticleRenderer.h>
#include <OgreDefaultHardwareBufferManager.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace VX
{
namespace Test
{
struct CarTestEngine
{
    // name: the log's and the data folder's name; prepare lays out further
    // files in the data folder before the resource group is initialised;
    // particles loads the particle plug-in and its billboard renderer.
    explicit CarTestEngine(const std::string& name,
                           const std::function<void(const std::filesystem::path&)>& prepare = {},
                           bool particles = false)
    {
        namespace fs = std::filesystem;
        log = new Ogre::LogManager();
        log->createLog("test_" + name + ".log", true, false, true);
        root = new Ogre::Root("", "", "");
        if (particles)
        {
            root->loadPlugin("/usr/lib/x86_64-linux-gnu/OGRE/Plugin_ParticleFX");
            Ogre::ParticleSystemManager::getSingleton().addRendererFactory(
                new Ogre::BillboardParticleRendererFactory());
        }
        // Skeleton links are relative to the mesh, as in the game.
        static VX::MeshSkeletalPathFixer skeletonPaths;
        Ogre::MeshManager::getSingleton().setListener(&skeletonPaths);
        new Ogre::DefaultHardwareBufferManager();
        Ogre::MaterialManager::getSingleton().initialise();
        if (!Ogre::ControllerManager::getSingletonPtr())
            new Ogre::ControllerManager();
        root->addMovableObjectFactory(&skidmarks);

        data = fs::temp_directory_path() / ("vx_" + name + "_" + std::to_string(::getpid()));
        fs::create_directories(data);
        fs::create_directory_symlink(fs::path(VX_MEDIA_DIR) / "Scripts", data / "Scripts");
        if (prepare)
            prepare(data);
        auto& rgm = Ogre::ResourceGroupManager::getSingleton();
        rgm.addResourceLocation(data.string(), "FileSystem", "General", true);
        rgm.addResourceLocation(VX_CONTENT_DIR, "FileSystem", "General", true);
        rgm.initialiseResourceGroup("General");
        for (int car = 0; car < kCarCount; ++car)
            for (int stage = 0; stage < 5; ++stage)
                Ogre::MaterialManager::getSingleton().create(CarMaterial(car, static_cast<CarDamageStage>(stage)),
                                                             "General");
        sm = root->createSceneManager();
    }
    ~CarTestEngine() { std::filesystem::remove_all(data); }
    CarTestEngine(const CarTestEngine&) = delete;
    CarTestEngine& operator=(const CarTestEngine&) = delete;

    Ogre::LogManager* log = nullptr;
    Ogre::Root* root = nullptr;
    SkidmarkFactory skidmarks;
    Ogre::SceneManager* sm = nullptr;
    std::filesystem::path data;
};
} // namespace Test
} // namespace VX
