/*
 * Runs the menu screens on OGRE's default scene manager and leaves camera and viewport handling to
 * the base. The state machine lives as long as this object, while the price table arrives with
 * load. shutdown leaves the open screen first, while its viewport and camera still exist.
 */
#include "GameEngine/Application/CVorlanxMenu.h"

#include "GameEngine/Application/SubsystemHooks.h"

#include <OgreRoot.h>

CVorlanxMenu::CVorlanxMenu()
{
    VX::Hooks::CreateMenuStateMachine();
}

CVorlanxMenu::~CVorlanxMenu()
{
    VX::Hooks::DestroyUpgradePriceTable();
    VX::Hooks::DestroyMenuStateMachine();
}

void CVorlanxMenu::init(Ogre::Root* root, Ogre::RenderWindow* window)
{
    CVorlanxSubsystem::init(root, window);
    m_sceneManager = root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME,
                                              "MenuGenericSceneManager");
}

void CVorlanxMenu::createCamera()
{
    CVorlanxSubsystem::createCamera();
    VX::Hooks::AttachCameraAndListener(m_sceneManager, VX::Hooks::GetVehicleEngineCamera(), false);
}

void CVorlanxMenu::shutdown()
{
    VX::Hooks::ExitCurrentMenuScreen();
    CVorlanxSubsystem::shutdown();
}

bool CVorlanxMenu::load()
{
    VX::Hooks::LoadUpgradePriceTable();
    m_loaded = true;
    return true;
}
