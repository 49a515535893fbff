#include "GameEngine/Application/SubsystemHooks.h"

#include "GameEngine/Application/ConsoleCommands.h"
#include "GameEngine/Application/TalvorOgreConfig.h"
#include "GameEngine/Application/Vorlanx.h"
#include "GameEngine/ControlsState.h"
#include "GameEngine/Physics/PhysicsBodyLoader.h"
#include "GameEngine/Scene/CityPhysics.h"
#include "GameEngine/Scene/CityScene.h"
#include "SceneLoader/OgreMaxScene.h"
#include "GameEngine/Scene/ShaderConfiguratorCallback.h"
#include "GameEngine/Scene/ShadowCommands.h"
#include "GameEngine/Scene/VXSceneManager.h"
#include "Platform/Physics/World.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/VXJoyPad.h"
#include "Platform/System/UserDataFolder.h"

#include <OgreCamera.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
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
std::shared_ptr<Ogre::ScriptCompilerListener> CreateShaderConfigurator(TalvorOgreConfig& settings)
{
    TalvorOgreConfig* store = &settings;
    return std::make_shared<VX::ShaderConfiguratorCallback>(
        [store](const std::string& key, const std::string& def) { return store->GetSetting(key, def); });
}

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

Ogre::SceneManagerFactory* CreateSceneManagerFactory() { return new VX::SceneManagerFactory; }
void ReleaseCity();
void DestroySceneManagerFactory(Ogre::SceneManagerFactory* factory)
{
    // The city goes with the game mode, while the engine still stands.
    ReleaseCity();
    delete factory;
}
Ogre::MovableObjectFactory* CreateSkidmarkFactory() { return nullptr; }
void DestroySkidmarkFactory(Ogre::MovableObjectFactory*) {}
void CreatePhysicsAndGameWorld(Ogre::SceneManager*)
{
    VX::CreateMainPhysicsScene(nullptr, nullptr);
}
void DestroyGameWorld() {}
void DestroyPhysicsWorld()
{
    VX::DestroyPhysicsWorld();
}
namespace
{
// The city stays loaded for the rest of the run (its scene object listens
// to the render targets it made); the shadow commands reach its settings.
std::unique_ptr<VX::CityLoad> gCity;
std::unique_ptr<VX::CityPhysics> gCityPhysics;
std::unique_ptr<BodyLoader> gOwnBodyLoader;

Ogre::RenderWindow* GameWindow()
{
    return gApplication ? gApplication->getRenderWindow() : nullptr;
}
} // namespace

void ReleaseCity()
{
    gCity.reset();
    gCityPhysics.reset();
}

void LoadCityScene(Ogre::SceneManager* sceneManager, TalvorOgreConfig& settings)
{
    if (!gBodyLoader)
        gOwnBodyLoader = std::make_unique<BodyLoader>();
    gCityPhysics = std::make_unique<VX::CityPhysics>(gBodyLoader, VX::GetMainPhysicsScene());
    auto city = std::make_unique<VX::CityLoad>();
    city->sceneManager = sceneManager;
    city->window = GameWindow();
    TalvorOgreConfig* store = &settings;
    city->settings = [store](const std::string& key, const std::string& def) { return store->GetSetting(key, def); };
    city->world = gCityPhysics.get();
    gCity = std::move(city);
    VX::LoadCityScene(*gCity);
}

void RegisterShadowCommands(DevConsole& console)
{
    for (const auto& command : VX::ShadowCommands())
    {
        std::string name = command.name;
        RegisterConsoleCommand(console, name, int(command.words) - 1, [name, &console](const std::vector<std::string>& args) {
            std::vector<std::string> words = args;
            if (words.empty() || words[0] != name)
                words.insert(words.begin(), name);
            console.Print(VX::RunShadowCommand(words, []() -> std::shared_ptr<VX::ShadowSettings> {
                if (!gApplication || gApplication->getApplicationMode() != 2 || !gCity)
                    return nullptr;
                return gCity->shadowSettings;
            }));
        });
    }
}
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
