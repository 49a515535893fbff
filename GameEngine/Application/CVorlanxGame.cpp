/*
 * Builds and tears down everything the driving mode needs. init picks a scene manager and installs
 * the mesh listener, load adds the skid marks, physics, game world and city, and activate makes a
 * camera and viewport each time the mode is entered. shutdown undoes only what activate did, so
 * the loaded world survives a stay in the menu. Objects are handed to OGRE and the physics scene
 * as raw pointers, which makes the order of destruction matter.
 */
#include "GameEngine/Application/CVorlanxGame.h"

#include "GameEngine/Application/MeshSkeletalPathFixer.h"
#include "GameEngine/Application/SubsystemHooks.h"
#include "GameEngine/Application/TalvorOgreConfig.h"
#include "GameEngine/Frontend/DevConsole.h"

#include <OgreCompositorManager.h>
#include <OgreLogManager.h>
#include <OgreMeshManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

CVorlanxGame::CVorlanxGame(TalvorOgreConfig* settings) : m_settings(settings) {}

CVorlanxGame::~CVorlanxGame()
{
    // The mesh manager holds only a raw pointer to the listener, so it must let go before
    // m_meshListener is reset below.
    if (Ogre::MeshManager* meshes = Ogre::MeshManager::getSingletonPtr())
        meshes->setListener(nullptr);
    if (m_skidmarkFactory)
    {
        // Skid marks still in the scene would need their factory when the
        // scene manager goes; OGRE throws from that destructor otherwise.
        if (m_sceneManager)
            m_sceneManager->destroyAllMovableObjectsByType(m_skidmarkFactory->getType());
        m_root->removeMovableObjectFactory(m_skidmarkFactory);
        VX::Hooks::DestroySkidmarkFactory(m_skidmarkFactory);
        m_skidmarkFactory = nullptr;
    }
    // The game world was created from both the scene manager and the physics scene, so it goes
    // before either of them.
    VX::Hooks::DestroyGameWorld();
    if (m_sceneManagerFactory)
    {
        // The scene manager must go before the factory that made it.
        releaseCamera();
        if (m_sceneManager)
            m_root->destroySceneManager(m_sceneManager);
        m_sceneManager = nullptr;
        m_root->removeSceneManagerFactory(m_sceneManagerFactory);
        // This hook also releases the city, whose physics part uses the main physics scene, so it
        // has to run before DestroyPhysicsWorld.
        VX::Hooks::DestroySceneManagerFactory(m_sceneManagerFactory);
        m_sceneManagerFactory = nullptr;
    }
    VX::Hooks::DestroyPhysicsWorld();
    m_meshListener.reset();
}

void CVorlanxGame::init(Ogre::Root* root, Ogre::RenderWindow* window)
{
    CVorlanxSubsystem::init(root, window);
    m_sceneManagerFactory = VX::Hooks::CreateSceneManagerFactory();
    if (m_sceneManagerFactory)
    {
        // OGRE can create a scene manager only of a registered type, so the factory is added
        // first.
        root->addSceneManagerFactory(m_sceneManagerFactory);
        m_sceneManager = root->createSceneManager("VXSceneManager", "VXSceneManager_Instance");
    }
    else
    {
        // Until the game's own scene manager exists the octree one serves
        // (the generic one when the octree plug-in is missing).
        try
        {
            m_sceneManager = root->createSceneManager("OctreeSceneManager", "VXSceneManager_Instance");
        }
        catch (const Ogre::Exception&)
        {
            m_sceneManager = root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME,
                                                      "VXSceneManager_Instance");
        }
    }
    Ogre::LogManager::getSingleton().logMessage("Game scene manager: " + m_sceneManager->getTypeName());
    m_meshListener = std::make_shared<VX::MeshSkeletalPathFixer>();
    // Installed before load, so the meshes read there already get their skeleton names corrected.
    Ogre::MeshManager::getSingleton().setListener(m_meshListener.get());
}

const std::string& CVorlanxGame::getSceneManagerType() const
{
    return m_sceneManager->getTypeName();
}

void CVorlanxGame::createCamera()
{
    CVorlanxSubsystem::createCamera();
    VX::Hooks::AttachCameraAndListener(m_sceneManager, VX::Hooks::GetVehicleEngineCamera(), true);
}

void CVorlanxGame::createViewport(int zOrder)
{
    // The base call comes first because it sets m_viewport, to which the compositor is attached.
    CVorlanxSubsystem::createViewport(zOrder);
    if (m_settings && m_settings->GetSetting("Bloom", "Off") == "On")
    {
        Ogre::CompositorManager& compositors = Ogre::CompositorManager::getSingleton();
        if (compositors.addCompositor(m_viewport, "Bloom"))
            compositors.setCompositorEnabled(m_viewport, "Bloom", true);
        else
            Ogre::LogManager::getSingleton().logWarning("The \"Bloom\" compositor could not be added.");
    }
}

void CVorlanxGame::shutdown()
{
    CVorlanxSubsystem::shutdown();
    if (m_loaded)
        VX::Hooks::PauseEngineSound();
}

void CVorlanxGame::activate()
{
    // The camera must exist before the viewport, which fetches it through GetVehicleEngineCamera.
    createCamera();
    createViewport(0);
    VX::Hooks::ResumeEngineSound();
}

bool CVorlanxGame::load()
{
    // The factory is created before the check because its type name is needed to ask OGRE about an
    // existing one.
    m_skidmarkFactory = VX::Hooks::CreateSkidmarkFactory();
    if (m_skidmarkFactory && m_root->hasMovableObjectFactory(m_skidmarkFactory->getType()))
    {
        // One is registered already: keep it, and never remove it later.
        VX::Hooks::DestroySkidmarkFactory(m_skidmarkFactory);
        m_skidmarkFactory = nullptr;
    }
    if (m_skidmarkFactory)
        m_root->addMovableObjectFactory(m_skidmarkFactory, false);
    m_contactModify = std::make_shared<VX::Physics::ContactModify>();
    // Both callback objects must outlive the physics world; as members they are destroyed only
    // after the destructor body has removed that world.
    VX::Hooks::CreatePhysicsAndGameWorld(m_sceneManager, &m_contactReport, m_contactModify.get());
    // The city takes the main physics scene made by the call above, so these two cannot be
    // swapped.
    VX::Hooks::LoadCityScene(m_sceneManager, *m_settings);
    m_loaded = true;
    if (DevConsole* console = DevConsole::getSingletonPtr())
        VX::Hooks::RegisterShadowCommands(*console);
    return true;
}
