/*
 * Gives both modes their window, viewport and camera handling around one shared vehicle camera. A
 * mode creates the camera in its own scene manager, then a viewport showing it, and shutdown
 * removes them in reverse so the other mode can do the same.
 */
#include "GameEngine/Application/CVorlanxSubsystem.h"

#include "GameEngine/Application/SubsystemHooks.h"

#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreViewport.h>

CVorlanxSubsystem::~CVorlanxSubsystem()
{
    releaseCamera();
}

void CVorlanxSubsystem::createCamera()
{
    VX::Hooks::CreateVehicleCamera(m_sceneManager);
}

void CVorlanxSubsystem::createViewport(int zOrder)
{
    m_viewport = m_window->addViewport(VX::Hooks::GetVehicleEngineCamera(), zOrder, 0.0f, 0.0f, 1.0f, 1.0f);
    m_viewport->setBackgroundColour(Ogre::ColourValue(0.0f, 0.0f, 0.0f, 1.0f));
}

void CVorlanxSubsystem::releaseCamera()
{
    Ogre::Camera* camera = VX::Hooks::GetVehicleEngineCamera();
    // Only the mode whose scene manager made the camera may destroy it, so a call from the other
    // mode, or a repeated one, ends here.
    if (!camera || !m_sceneManager || camera->getSceneManager() != m_sceneManager)
        return;
    if (Ogre::SceneNode* node = camera->getParentSceneNode())
        node->detachObject(camera);
    m_sceneManager->destroyCamera(camera);
    // Without this the shared vehicle camera would keep a pointer to a destroyed object.
    VX::Hooks::ClearVehicleEngineCamera();
}

void CVorlanxSubsystem::shutdown()
{
    if (m_window)
        m_window->removeAllViewports();
    m_viewport = nullptr;
    releaseCamera();
}

void CVorlanxSubsystem::init(Ogre::Root* root, Ogre::RenderWindow* window)
{
    m_root = root;
    m_window = window;
}

bool CVorlanxSubsystem::load()
{
    m_loaded = true;
    return true;
}

bool CVorlanxSubsystem::isLoaded()
{
    return m_loaded;
}
