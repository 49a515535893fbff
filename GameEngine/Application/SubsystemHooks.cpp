#include "GameEngine/Application/SubsystemHooks.h"

#include "GameEngine/ControlsState.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/VXJoyPad.h"
#include "Platform/System/UserDataFolder.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

namespace VX
{
namespace Hooks
{
namespace
{
// Stands in for the vehicle camera object until the player-car subsystem
// provides GetVehicleCamera: one engine camera at a time, made by the mode
// being activated.
Ogre::Camera* gEngineCamera = nullptr;
} // namespace

void InstallResourceLoadingListener() {}
void RemoveResourceLoadingListener() {}
void RegisterArchiveFactories() {}
void UnregisterArchiveFactories() {}
std::shared_ptr<Ogre::ScriptCompilerListener> CreateShaderConfigurator(TalvorOgreConfig&) { return nullptr; }

void CreateAudioSystem(TalvorOgreConfig&) {}
void InitAudioSystem() {}
void CreateSoundsOnce() {}
bool AudioSoundsCreated() { return false; }
void DestroyAudioSystem() {}
void AttachCameraAndListener(Ogre::SceneManager*, Ogre::Camera*, bool) {}
void ClearSkidThisFrame() {}
void UpdateSoundManager(float) {}
void UpdateAudioSystem(float, bool) {}
void StopSound(const std::string&) {}
void StopAllSounds() {}
void PauseEngineSound() {}
void ResumeEngineSound() {}

Ogre::Camera* CreateVehicleCamera(Ogre::SceneManager* sceneManager)
{
    if (gEngineCamera)
    {
        if (gEngineCamera->getParentSceneNode())
            gEngineCamera->getParentSceneNode()->detachObject(gEngineCamera);
        gEngineCamera->getSceneManager()->destroyCamera(gEngineCamera);
    }
    gEngineCamera = sceneManager->createCamera("VehicleCamera");
    gEngineCamera->setNearClipDistance(10.0f);
    gEngineCamera->setFarClipDistance(3000.0f);
    gEngineCamera->setAutoAspectRatio(true);
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode();
    node->setPosition(sceneManager->getSuggestedViewpoint().position);
    node->attachObject(gEngineCamera);
    return gEngineCamera;
}

Ogre::Camera* GetVehicleEngineCamera() { return gEngineCamera; }
void ClearVehicleEngineCamera() { gEngineCamera = nullptr; }
void UpdateVehicleCamera(float, const OIS::MouseState&) {}

Ogre::SceneManagerFactory* CreateSceneManagerFactory() { return nullptr; }
void DestroySceneManagerFactory(Ogre::SceneManagerFactory*) {}
Ogre::MovableObjectFactory* CreateSkidmarkFactory() { return nullptr; }
void DestroySkidmarkFactory(Ogre::MovableObjectFactory*) {}
void CreatePhysicsAndGameWorld(Ogre::SceneManager*) {}
void DestroyGameWorld() {}
void DestroyPhysicsWorld() {}
void LoadCityScene(Ogre::SceneManager*, TalvorOgreConfig&) {}
void RegisterShadowCommands(DevConsole&) {}
int LoadMission() { return PlayerMissionNumber(); }
bool HasPlayerCar() { return false; }

void SimulatePhysicsStep(float) {}
void PlayerCarFixedStep(float) {}
void PlayerCarUpdate(float) {}
void UpdateCellSpace(float) {}
void CleanUpEntities()
{
    CEntityManager::Instance()->CleanUp();
}
void UpdateTriggers(float) {}
void ApplyPlayerControls() {}
void DeliverDueTelegrams()
{
    GetMessageDispatcher().DeliverDueTelegrams();
}
std::string BuildGameDebugText() { return std::string(); }
void UpdateHud(float) {}
void UpdateComboSystem() {}
void UpdateCurrentMission(float) {}

void ShowHud() {}
void HideHud() {}

void CreateMenuStateMachine() {}
void DestroyMenuStateMachine() {}
void LoadUpgradePriceTable() {}
void DestroyUpgradePriceTable() {}
void ExitCurrentMenuScreen() {}
void UpdateMenuStateMachine(float) {}
void SetMenuMouseState(const OIS::MouseState*) {}
void RequestMenuScreen(int) {}
void MenuKeyPressed(const OIS::KeyEvent&) {}
void MenuMouseMoved(const OIS::MouseEvent&) {}
void MenuMousePressed(const OIS::MouseEvent&, OIS::MouseButtonID) {}
void MenuMouseReleased(const OIS::MouseEvent&, OIS::MouseButtonID) {}

void CreateControlsState()
{
    new ControlsState(); // sets gControlsState
}

void DestroyControlsState()
{
    delete gControlsState; // clears gControlsState
}

void UpdateControlsKeyboard(OIS::Keyboard* keyboard, OIS::Mouse* mouse)
{
    if (gControlsState)
        gControlsState->UpdateKeyboard(keyboard, mouse);
}

void SetJoyStick(OIS::JoyStick* joystick)
{
    VX::JoyPad::SetConfigFolder(GetUserDataFolder());
    GetJoyPad().SetJoyStick(joystick);
}

void ReleaseJoyStick()
{
    GetJoyPad().Shutdown();
}

bool IsPausePressed()
{
    return GetJoyPad().IsPausePressed();
}

int PlayerMissionNumber() { return 1; }
bool SaveFileExists() { return false; }
void LoadSaveFile() {}
void SaveSaveFile() {}

void RegisterSubsystemConsoleCommands(DevConsole&) {}
} // namespace Hooks
} // namespace VX
