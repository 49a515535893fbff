/*
 * Connects the application and its two modes to the audio, vehicle, physics, world, mission, menu,
 * input and save code, so that those callers need only this one set of functions. Most hooks
 * forward a single call, while a few create objects in a needed order or cope with a missing car
 * or world. The city and its physics are owned here: LoadCityScene fills them after the physics
 * scene exists, and they are released together with the scene manager factory. Shadow commands
 * reach the city's settings through the same globals.
 */
#include "GameEngine/Application/SubsystemHooks.h"

#include "GameEngine/Application/ConsoleCommands.h"
#include "GameEngine/Application/TalvorOgreConfig.h"
#include "GameEngine/Application/Vorlanx.h"
#include "GameEngine/Audio/AudioWiring.h"
#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/ControlsState.h"
#include "GameEngine/Effects/EffectsManager.h"
#include "GameEngine/Effects/Skidmark.h"
#include "GameEngine/Mission/MissionHost.h"
#include "GameEngine/Mission/ComboSystem.h"
#include "GameEngine/Physics/PhysicsBodyLoader.h"
#include "GameEngine/World/WorldObjectsWiring.h"
#include "GameEngine/Scene/CityPhysics.h"
#include "GameEngine/Scene/CityScene.h"
#include "GameEngine/Scene/ShaderConfiguratorCallback.h"
#include "GameEngine/Scene/ShadowCommands.h"
#include "GameEngine/Scene/VXSceneManager.h"
#include "Platform/Physics/World.h"
#include "SceneLoader/OgreMaxScene.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Frontend/Hud.h"
#include "GameEngine/Frontend/HudGameLinks.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/Menu/MenuWiring.h"
#include "GameEngine/Mission/UpgradePriceTable.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Save/GameDataSerializer.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/VXJoyPad.h"
#include "GameEngine/VXResourceLoadingListener.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/VehicleCamera.h"
#include "GameEngine/Vehicle/VehicleHooks.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/GameWorldServices.h"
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
// The VX:: qualifier is needed: an unqualified call would find this function in Hooks and recurse
// without end. The same holds for the other hooks that share a name with their target, including
// those written with a leading "::".
void InstallResourceLoadingListener() { VX::InstallResourceLoadingListener(); }
void RemoveResourceLoadingListener() { VX::RemoveResourceLoadingListener(); }
void RegisterArchiveFactories() { VX::RegisterArchiveFactories(); }
void UnregisterArchiveFactories() { VX::UnregisterArchiveFactories(); }
std::shared_ptr<Ogre::ScriptCompilerListener> CreateShaderConfigurator(TalvorOgreConfig& settings)
{
    // The callback keeps this pointer and reads settings later, so the settings object must
    // outlive the listener.
    TalvorOgreConfig* store = &settings;
    return std::make_shared<VX::ShaderConfiguratorCallback>(
        [store](const std::string& key, const std::string& def) { return store->GetSetting(key, def); });
}

void CreateAudioSystem(TalvorOgreConfig& settings) { VX::Audio::CreateApplicationAudio(settings); }
void InitAudioSystem() { VX::Audio::InitApplicationAudio(); }
void CreateSoundsOnce() { VX::Audio::CreateApplicationSounds(); }
bool AudioSoundsCreated() { return VX::Audio::ApplicationSoundsCreated(); }
void DestroyAudioSystem() { VX::Audio::DestroyApplicationAudio(); }
// The game mode passes true for withCarNode and the menu false.
void AttachCameraAndListener(Ogre::SceneManager* sceneManager, Ogre::Camera* camera, bool withCarNode)
{
    VX::Audio::AttachApplicationCamera(sceneManager, camera, withCarNode);
}
void ClearSkidThisFrame() { VX::Audio::ClearSkidThisFrame(); }
void UpdateSoundManager(float dt) { VX::Audio::UpdateSoundLayer(dt); }
void UpdateAudioSystem(float dt, bool inGame) { VX::Audio::UpdateApplicationAudio(dt, inGame); }
void StopSound(const std::string& name) { ::StopSound(name); }
void StopAllSounds() { VX::Audio::StopAllSounds(); }
void PauseEngineSound() { ::PauseEngineSound(); }
void ResumeEngineSound() { ::ResumeEngineSound(); }

void InstallVehicleCameraSettings(TalvorOgreConfig& settings) { InstallVehicleCameraSources(&settings); }

Ogre::Camera* CreateVehicleCamera(Ogre::SceneManager* sceneManager)
{
    // The camera is kept by the one global vehicle camera, so both modes see the latest one made
    // through GetVehicleEngineCamera.
    GetVehicleCamera().CreateCamera(sceneManager);
    return GetVehicleCamera().GetCamera();
}

Ogre::Camera* GetVehicleEngineCamera() { return GetVehicleCamera().GetCamera(); }
// Drops the pointer only. CVorlanxSubsystem::releaseCamera destroys the OGRE camera through its
// scene manager just before calling this.
void ClearVehicleEngineCamera() { GetVehicleCamera().ForgetCamera(); }
void UpdateVehicleCamera(float dt, const OIS::MouseState& mouse) { GetVehicleCamera().Update(dt, mouse); }

// The caller owns the result and must hand it back to DestroySceneManagerFactory, because that
// function frees the city as well.
Ogre::SceneManagerFactory* CreateSceneManagerFactory() { return new VX::SceneManagerFactory; }
// Declared early because the globals it resets are defined further down.
void ReleaseCity();
void DestroySceneManagerFactory(Ogre::SceneManagerFactory* factory)
{
    // The city goes with the game mode, while the engine still stands.
    ReleaseCity();
    delete factory;
}
// The caller owns this factory too. CVorlanxGame::load may destroy it at once when OGRE already
// has one of the same type.
Ogre::MovableObjectFactory* CreateSkidmarkFactory() { return new SkidmarkFactory(); }
void DestroySkidmarkFactory(Ogre::MovableObjectFactory* factory) { delete factory; }
void CreatePhysicsAndGameWorld(Ogre::SceneManager* sceneManager, VX::Physics::ContactReport* report,
                               VX::Physics::ContactModify* modify)
{
    // World objects and HUD links are installed before the game world is created. The physics
    // scene is made as an argument of that creation, so it exists before the world that receives
    // it, and LoadCityScene fetches it later with GetMainPhysicsScene.
    InstallWorldObjects();
    VX::Hud::InstallGameHudLinks();
    ::CreateGameWorld(VX::CreateMainPhysicsScene(report, modify), sceneManager);
    // The effects pools preload their meshes now, while the game mode's mesh
    // listener finds each skeleton beside its mesh (not first at teardown).
    GetEffectsManager();
}
void DestroyGameWorld() { ::DestroyGameWorld(); }
void DestroyPhysicsWorld()
{
    VX::DestroyPhysicsWorld();
}
namespace
{
// The city stays loaded for the rest of the run (its scene object listens
// to the render targets it made); the shadow commands reach its settings.
std::unique_ptr<VX::CityLoad> gCity;
// The city refers to this object through a raw pointer in its world field, so it has to outlive
// gCity.
std::unique_ptr<VX::CityPhysics> gCityPhysics;
// Filled only when no body loader exists by the time the city is loaded.
std::unique_ptr<BodyLoader> gOwnBodyLoader;

Ogre::RenderWindow* GameWindow()
{
    // Null when there is no application object, in which case the city is given no window.
    return gApplication ? gApplication->getRenderWindow() : nullptr;
}
} // namespace

void ReleaseCity()
{
    // The city goes first because it points at the physics object released next.
    gCity.reset();
    gCityPhysics.reset();
}

void LoadCityScene(Ogre::SceneManager* sceneManager, TalvorOgreConfig& settings)
{
    // CityPhysics is handed gBodyLoader, not the new object directly, so this relies on the
    // BodyLoader constructor setting that global.
    if (!gBodyLoader)
        gOwnBodyLoader = std::make_unique<BodyLoader>();
    // Needs the main physics scene, so CreatePhysicsAndGameWorld must have run before.
    gCityPhysics = std::make_unique<VX::CityPhysics>(gBodyLoader, VX::GetMainPhysicsScene());
    auto city = std::make_unique<VX::CityLoad>();
    city->sceneManager = sceneManager;
    city->window = GameWindow();
    TalvorOgreConfig* store = &settings;
    // Captures a pointer to the settings, which must therefore live as long as the city.
    city->settings = [store](const std::string& key, const std::string& def) { return store->GetSetting(key, def); };
    city->world = gCityPhysics.get();
    // The city moves into the global before loading, so the loader works on the kept object, whose
    // shadowSettings the console commands read afterwards.
    gCity = std::move(city);
    VX::LoadCityScene(*gCity);
}

void RegisterShadowCommands(DevConsole& console)
{
    for (const auto& command : VX::ShadowCommands())
    {
        std::string name = command.name;
        // command.words counts the command name while RegisterConsoleCommand expects only the
        // arguments: 2 words become 1 argument, which its check turns back into 2.
        RegisterConsoleCommand(console, name, int(command.words) - 1, [name, &console](const std::vector<std::string>& args) {
            std::vector<std::string> words = args;
            // RunShadowCommand is given the name as its first word; it is added only if the
            // console did not pass it along.
            if (words.empty() || words[0] != name)
                words.insert(words.begin(), name);
            // The settings are looked up when a command runs, not when it is registered. The
            // lookup yields null outside mode 2 or while no city is loaded, so commands may be
            // registered early and stay registered after the city is released.
            console.Print(VX::RunShadowCommand(words, []() -> std::shared_ptr<VX::ShadowSettings> {
                if (!gApplication || gApplication->getApplicationMode() != 2 || !gCity)
                    return nullptr;
                return gCity->shadowSettings;
            }));
        });
    }
}
int LoadMission()
{
    // The vehicle side is prepared before the mission is loaded, and the result is the one
    // MissionHost returns.
    PrepareVehicleWorldForMission();
    return MissionHost::LoadMission(PlayerMissionNumber());
}
// The two car update hooks below test this same pointer, so without a car they do nothing.
bool HasPlayerCar() { return GetPlayerInfo().car != nullptr; }

void SimulatePhysicsStep(float step) { VX::StepMainPhysicsScene(step); }
void PlayerCarFixedStep(float step)
{
    if (CVehicle* car = GetPlayerInfo().car)
        car->UpdateFixedStep(step);
}
void PlayerCarUpdate(float dt)
{
    if (CVehicle* car = GetPlayerInfo().car)
        car->Update(dt);
}
void UpdateCellSpace(float dt)
{
    // Without a game world, before the game mode is loaded for example, the cell space has nothing
    // to update.
    if (gGameWorld)
        gGameWorld->UpdateCellSpace(dt);
}
void CleanUpEntities()
{
    CEntityManager::Instance()->CleanUp();
}
void UpdateTriggers(float dt)
{
    if (gGameWorld)
        gGameWorld->UpdateTriggers(dt);
}
void ApplyPlayerControls() { GetPlayerInfo().ApplyControls(); }
void DeliverDueTelegrams()
{
    GetMessageDispatcher().DeliverDueTelegrams();
}
std::string BuildGameDebugText()
{
    CVehicle* car = GetPlayerInfo().car;
    // No car means no position to show, so the text is empty.
    if (!car)
        return std::string();
    const Ogre::Vector3 p = car->GetPosition();
    CCellSpace* cells = gGameWorld ? gGameWorld->GetCellSpace() : nullptr;
    // x and z are cut to whole numbers and z changes sign: -120.7 is cut to -120 and shown as 120.
    // Only the height keeps its decimals, and both counts fall back to 0 without a cell space.
    return "pos: " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(-static_cast<int>(p.z))
           + " Zombies" + std::to_string(cells ? cells->GetUpdatedZombieCount() : 0) + "  AllEntities "
           + std::to_string(cells ? cells->GetUpdatedCount() : 0) + "  car y = " + std::to_string(p.y);
}
void UpdateHud(float dt) { GetHud().Update(dt); }
void UpdateComboSystem() { GetComboSystem().Update(); }
void UpdateCurrentMission(float dt) { MissionHost::UpdateCurrentMission(dt); }

void ShowHud() { GetHud().Show(); }
void HideHud() { GetHud().Hide(); }

void CreateMenuStateMachine() { VX::Menu::CreateApplicationMenu(); }
void DestroyMenuStateMachine() { VX::Menu::DestroyApplicationMenu(); }
void LoadUpgradePriceTable() { ::CreateUpgradePriceTable(); }
void DestroyUpgradePriceTable() { ::DestroyUpgradePriceTable(); }
void ExitCurrentMenuScreen() { VX::Menu::ExitCurrentScreen(); }
void UpdateMenuStateMachine(float dt) { VX::Menu::UpdateMenu(dt); }
void SetMenuMouseState(const OIS::MouseState* state) { VX::Menu::SetMouseState(state); }
void RequestMenuScreen(int screen) { VX::Menu::RequestScreen(screen); }
void MenuKeyPressed(const OIS::KeyEvent& event) { VX::Menu::KeyPressed(event); }
void MenuMouseMoved(const OIS::MouseEvent& event) { VX::Menu::MouseMoved(event); }
void MenuMousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    VX::Menu::MousePressed(event, button);
}
void MenuMouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button)
{
    VX::Menu::MouseReleased(event, button);
}


void CreateControlsState()
{
    new ControlsState(); // sets gControlsState
}

void DestroyControlsState()
{
    // Deleting a null pointer does nothing, so a call with no controls state has no effect.
    delete gControlsState; // clears gControlsState
}

void UpdateControlsKeyboard(OIS::Keyboard* keyboard, OIS::Mouse* mouse)
{
    if (!gControlsState)
        return;
    // Without a keyboard the mouse is still passed on, so its state keeps being updated.
    if (keyboard)
        gControlsState->UpdateKeyboard(keyboard, mouse);
    else
        gControlsState->UpdateWithoutKeyboard(mouse);
}

void SetJoyStick(OIS::JoyStick* joystick)
{
    // The folder is set first, so it is already in place when the joystick is handed over.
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

// LoadMission uses this number to choose the mission.
int PlayerMissionNumber() { return GetPlayerInfo().missionNumber; }
bool SaveFileExists() { return ::SaveFileExists(); }
void LoadSaveFile() { GetGameDataSerializer().Load(); }
void SaveSaveFile() { GetGameDataSerializer().Save(); }

void RegisterSubsystemConsoleCommands(DevConsole& console)
{
    VX::Audio::RegisterAudioConsoleCommands(console);
    RegisterVehicleConsoleCommands(console);
    // The argument count of 1 makes words[1] valid here. Only "1" shows the HUD, and another word
    // hides it.
    RegisterConsoleCommand(console, "show_hud", 1, [](const std::vector<std::string>& words) {
        if (words[1] == "1")
            GetHud().Show();
        else
            GetHud().Hide();
    });
}
} // namespace Hooks
} // namespace VX
