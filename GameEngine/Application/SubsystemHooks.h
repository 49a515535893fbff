#pragma once
// The application frame's calls into the game's other subsystems (physics,
// player car and camera, scene, game world, missions, HUD, menus, audio,
// input bindings, save file), named after the operation each stands for.
// They are plain functions defined in SubsystemHooks.cpp, always there:
// the application and its frame listener include this one header instead
// of every subsystem's. The start-up order fills the subsystems' own seams
// (the audio hooks, the camera's settings, the world's and the mission's
// links) before the first mission runs; the test of the started game
// checks that none is left empty.
#include <memory>
#include <string>

namespace Ogre
{
class Camera;
class MovableObjectFactory;
class Root;
class SceneManager;
class SceneManagerFactory;
class ScriptCompilerListener;
} // namespace Ogre

#include <OIS/OISKeyboard.h>
#include <OIS/OISMouse.h>

namespace OIS
{
class JoyStick;
} // namespace OIS

class DevConsole;
class TalvorOgreConfig;

namespace VX
{
namespace Physics
{
class ContactModify;
class ContactReport;
} // namespace Physics
namespace Hooks
{
// ------------------------------------------------ engine set-up (Vorlanx::initialiseEngine)
// VX::ResourceLoadingListener as the resource group manager's loading listener.
void InstallResourceLoadingListener();
void RemoveResourceLoadingListener();
// VX::BackwardMultiArchiveFactory ("Multi"), VX::PatternFileSystemArchiveFactory ("PatternFileSystem").
void RegisterArchiveFactories();
void UnregisterArchiveFactories();
// VX::ShaderConfiguratorCallback: the script compiler's listener.
std::shared_ptr<Ogre::ScriptCompilerListener> CreateShaderConfigurator(TalvorOgreConfig& settings);

// ------------------------------------------------ audio (CAudioSystem)
void CreateAudioSystem(TalvorOgreConfig& settings); // new CAudioSystem
void InitAudioSystem();                              // CAudioSystem::Init: device + script translators
void CreateSoundsOnce();                             // CSoundLibrary::CreateSounds when the device is open
bool AudioSoundsCreated();
void DestroyAudioSystem();
void AttachCameraAndListener(Ogre::SceneManager* sceneManager, Ogre::Camera* camera, bool withCarNode);
void ClearSkidThisFrame();               // start of every frame
void UpdateSoundManager(float dt);       // menu frame, once sounds exist
void UpdateAudioSystem(float dt, bool inGame); // CAudioSystem::Update
void StopSound(const std::string& name);
void StopAllSounds();
void PauseEngineSound();
void ResumeEngineSound();

// ------------------------------------------------ vehicle camera (GetVehicleCamera)
// The camera's settings, car and pad sources; before the camera is first built.
void InstallVehicleCameraSettings(TalvorOgreConfig& settings);
// CVehicleCamera::CreateCamera in this scene manager; returns the engine camera.
Ogre::Camera* CreateVehicleCamera(Ogre::SceneManager* sceneManager);
Ogre::Camera* GetVehicleEngineCamera();
void ClearVehicleEngineCamera(); // the mode destroyed the engine camera
void UpdateVehicleCamera(float dt, const OIS::MouseState& mouse);

// ------------------------------------------------ game mode (CVorlanxGame)
Ogre::SceneManagerFactory* CreateSceneManagerFactory(); // VX::SceneManagerFactory, "VXSceneManager"
void DestroySceneManagerFactory(Ogre::SceneManagerFactory* factory);
Ogre::MovableObjectFactory* CreateSkidmarkFactory(); // SkidmarkFactory
void DestroySkidmarkFactory(Ogre::MovableObjectFactory* factory);
// CreatePhysicsScene with the game mode's contact hooks + CGameWorld(physics
// scene, scene manager).
void CreatePhysicsAndGameWorld(Ogre::SceneManager* sceneManager, VX::Physics::ContactReport* report,
                               VX::Physics::ContactModify* modify);
void DestroyGameWorld();   // CGameWorld::Destroy, delete
void DestroyPhysicsWorld();
void LoadCityScene(Ogre::SceneManager* sceneManager, TalvorOgreConfig& settings);
void RegisterShadowCommands(DevConsole& console); // "show_shadows", "shadow_*" (ShadowSettings)
int LoadMission();          // CGameWorld::LoadMission; the loaded mission's number
bool HasPlayerCar();

// ------------------------------------------------ fixed step and game frame (VXFrameListener::updateGame)
void SimulatePhysicsStep(float step);   // main scene simulate + flush + fetch
void PlayerCarFixedStep(float step);    // CVehicle::UpdateFixedStep
void PlayerCarUpdate(float dt);         // CVehicle::Update
void UpdateCellSpace(float dt);         // CCellSpace::Update around the player car
void CleanUpEntities();                 // CEntityManager::CleanUp
void UpdateTriggers(float dt);          // UpdateTriggers + NotifyTriggersNearVehicle
void ApplyPlayerControls();             // PlayerInfo::ApplyControls, when the player has a car
void DeliverDueTelegrams();             // CMessageDispatcher
std::string BuildGameDebugText();       // car position and cell-space counts
void UpdateHud(float dt);               // CHud::Update
void UpdateComboSystem();               // ComboSystem::Update
void UpdateCurrentMission(float dt);    // the game world's current mission

// ------------------------------------------------ HUD (CHud)
void ShowHud();
void HideHud();

// ------------------------------------------------ menus (CMenuStateMachine, UpgradePriceTable)
void CreateMenuStateMachine();  // with CMenuStateGlobal entered at once
void DestroyMenuStateMachine();
void LoadUpgradePriceTable();
void DestroyUpgradePriceTable();
void ExitCurrentMenuScreen();   // current screen's Exit, deleted
void UpdateMenuStateMachine(float dt);
void SetMenuMouseState(const OIS::MouseState* state);
void RequestMenuScreen(int screen); // CMenuStateMachine::SetNextState(EMenuScreen)
void MenuKeyPressed(const OIS::KeyEvent& event);
void MenuMouseMoved(const OIS::MouseEvent& event);
void MenuMousePressed(const OIS::MouseEvent& event, OIS::MouseButtonID button);
void MenuMouseReleased(const OIS::MouseEvent& event, OIS::MouseButtonID button);

// Screen ids used by the application (EMenuScreen).
enum MenuScreen
{
    EMenuScreen_MissionFailedStats = 4,
    EMenuScreen_MissionCompletedStats = 5,
    EMenuScreen_Outro = 6,
    EMenuScreen_Pause = 14
};

// ------------------------------------------------ input (ControlsState, VX::JoyPad)
void CreateControlsState();
void DestroyControlsState(); // clears the global pointer
// ControlsState::UpdateKeyboard; a null keyboard reads every key up.
void UpdateControlsKeyboard(OIS::Keyboard* keyboard, OIS::Mouse* mouse);
void SetJoyStick(OIS::JoyStick* joystick); // VX::JoyPad::SetJoyStick
void ReleaseJoyStick();                    // clear the joystick, delete the pause timer
bool IsPausePressed();                     // VX::JoyPad::IsPausePressed

// ------------------------------------------------ player progress and save file
int PlayerMissionNumber();        // PlayerInfo's mission number
bool SaveFileExists();            // SaveFileExists
void LoadSaveFile();              // CGameDataSerializer::Load
void SaveSaveFile();              // CGameDataSerializer::Save

// ------------------------------------------------ console commands of other subsystems
// "cfilter"/"cf", "show_car_debug", "show_hud", "stop_music",
// "reload_car_physics", "set_camera": each subsystem adds its own with
// RegisterConsoleCommand (ConsoleCommands.h).
void RegisterSubsystemConsoleCommands(DevConsole& console);
} // namespace Hooks
} // namespace VX
