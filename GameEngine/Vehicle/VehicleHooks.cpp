/*
 * Connects the player's car to the camera, sound, weapon and console code by filling in function
 * objects that those systems call later. Callbacks that need the car ask GetPlayerInfo() when they
 * run, so they follow whichever car is current and report failure, return an empty result or do
 * nothing when there is none. The camera copies its settings access when it is first built, so
 * that access has to be installed before anything calls GetVehicleCamera(). Mission preparation
 * repeats the sound setup and fills in only those vehicle world entries that are still empty.
 */
#include "GameEngine/Vehicle/VehicleHooks.h"

#include "GameEngine/Application/CVorlanxGame.h"
#include "GameEngine/Audio/AudioHooks.h"
#include "GameEngine/Audio/AudioSystem.h"
#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/Effects/Skidmark.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/Application/ConsoleCommands.h"
#include "GameEngine/Application/Vorlanx.h"
#include "GameEngine/Application/TalvorOgreConfig.h"
#include "GameEngine/CarPhysics/ICarPhysics.h"
#include "GameEngine/CarPhysics/ICarPhysicsLogWriter.h"
#include "GameEngine/Frontend/DevConsole.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/VXJoyPad.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/VehicleCamera.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"
#include "GameEngine/Vehicle/WeaponWorld.h"
#include "Platform/Physics/World.h"

#include <OgreLogManager.h>

#include <OgreSceneNode.h>

#include <cmath>
#include <cstdlib>

namespace
{
class CarPhysicsConsoleLogWriter final : public ICarPhysicsLogWriter
{
public:
    void Write(const std::string& line) override
    {
        // The console is looked up for every line, so the writer may outlive it; lines written
        // while no console exists are dropped.
        if (DevConsole* console = DevConsole::getSingletonPtr())
            console->Print(line + "\n");
    }
};

// Returning false makes the camera skip its whole step and stay where it was.
bool CarView(CVehicleCamera::CarView& view)
{
    CVehicle* car = GetPlayerInfo().car;
    if (!car || !car->GetSceneNode())
        return false;
    view.position = car->GetSceneNode()->_getDerivedPosition();
    std::shared_ptr<ICarPhysics> physics = car->GetCarPhysics();
    if (physics)
    {
        view.velocity = physics->GetLinearVelocity();
        view.forwardAxis = physics->GetOrientation().xAxis();
        view.handbrake = physics->GetHandbrake() != 0;
        view.thrusters = physics->AreThrustersOn();
    }
    else
    {
        // Without physics the velocity stays zero and both flags stay false, so the camera's zooms
        // ease back while the view still follows the node.
        view.forwardAxis = car->GetSceneNode()->_getDerivedOrientation().xAxis();
    }
    return true;
}

// The camera has already stored the mouse movement in input, so only the pad fields are written
// here. If both actions are active, the camera's mouse mode uses the left one.
void PadTurn(CVehicleCamera::TurnInput& input)
{
    enum { kCameraLeft = 7, kCameraRight = 8 };
    input.padLeft = GetJoyPad().GetBinding(kCameraLeft).GetValue(input.padLeftValue);
    input.padRight = GetJoyPad().GetBinding(kCameraRight).GetValue(input.padRightValue);
}
} // namespace

// The lambdas keep the raw settings pointer, so it must outlive the camera's last setting change.
// With a null pointer the access stays as it was.
void InstallVehicleCameraSources(TalvorOgreConfig* settings)
{
    CameraSettingsAccess& access = GetCameraSettingsAccess();
    if (settings)
    {
        access.get = [settings](const std::string& key, const std::string& fallback) {
            return settings->GetSetting(key, fallback);
        };
        access.set = [settings](const std::string& key, const std::string& value) { settings->SetSetting(key, value); };
        access.save = [settings] { settings->SaveConfig(); };
    }
    // Unlike the settings access, the sources are looked up again in each camera update, so
    // installing them late still works.
    GetCameraSources().car = CarView;
    GetCameraSources().pad = PadTurn;
}

void InstallVehicleAudio()
{
    VehicleWorld& w = GetVehicleWorld();
    // A sound function that is already set is kept.
    if (!w.playSound)
        w.playSound = [](const std::string& name, int mode, bool music, int priority) {
            PlaySound(name, mode, music, priority);
        };
    if (!w.stopWeaponLoopSound)
        w.stopWeaponLoopSound = [] { StopWeaponLoopSound(); };
    SkidmarkSkidNotifier() = [] {
        if (CAudioSystem* audio = CAudioSystem::Get())
            audio->SetSkidThisFrame(true);
    };
    VX::Audio::GetAudioHooks().playerCarForwardSpeed = [](float& speed) {
        CVehicle* car = GetPlayerInfo().car;
        if (!car)
            return false;
        speed = car->GetForwardSpeed();
        return true;
    };
    // The distant moan picks its zombie among those around the car.
    VX::Audio::GetAudioHooks().entitiesNearPlayerCar = [](float radius) {
        std::vector<VX::Audio::NearbyEntity> near;
        CVehicle* car = GetPlayerInfo().car;
        CCellSpace* cells = gGameWorld ? gGameWorld->GetCellSpace() : nullptr;
        if (!car || !cells)
            return near;
        const Vector2D p = car->GetCellPosition();
        // Rounded up so that partly covered cells are searched too: a radius of 2.5 cell widths
        // gives 3 rings.
        const int rings = static_cast<int>(std::ceil(radius / CCellSpace::kCellWidth));
        for (CWorldEntity* e : cells->FindNeighbours(rings, p.x, p.y, radius))
            near.push_back({e->GetEntityType(), e->GetSceneNode()});
        return near;
    };
    // The engine stream plays the player's car: its loop point moves that
    // car's engine sound on (up a gear while the throttle is held).
    VX::Audio::GetAudioHooks().onEngineSoundLoop = [] {
        if (CVehicle* car = GetPlayerInfo().car)
            car->OnEngineSoundLoop();
    };
}

// Must run before the mission spawns the car, because the weapon chosen below is read from the
// player's data.
void PrepareVehicleWorldForMission()
{
    InstallVehicleAudio();
    InstallGameWeaponWorld();
    // A mission does not start with a broken weapon file.
    CWeaponArsenal::CheckWeaponFiles();
    // Tests and developers: VORLANX_DEV_WEAPON=<weapon id> mounts that
    // weapon on the car the mission spawns, as if it had been bought.
    if (const char* weapon = std::getenv("VORLANX_DEV_WEAPON"))
    {
        PlayerInfo& player = GetPlayerInfo();
        player.currentWeaponType = std::atoi(weapon);
        // Levels are touched only if another weapon is mounted, so one that is already mounted
        // keeps its level. An id that matches no upgrade kind changes nothing but
        // currentWeaponType.
        if (player.upgradeLevels && player.MountedWeapon() != player.currentWeaponType)
            for (int kind = kUpgradeMachineGun; kind <= kUpgradeTurbo; ++kind)
                if (WeaponTypeForUpgradeKind(kind) == player.currentWeaponType)
                    player.upgradeLevels->SetWeaponLevel(kind, 1);
    }
    VehicleWorld& w = GetVehicleWorld();
    if (!w.sceneManager && gApplication && gApplication->getGame())
        w.sceneManager = gApplication->getGame()->getSceneManager();
    // The first scene counts as the main one; with no physics world or no scenes the pointer stays
    // null.
    if (!w.physicsScene)
        if (VX::Physics::World* world = VX::Physics::World::GetSingleton())
            if (!world->GetScenes().empty())
                w.physicsScene = world->GetScenes().front();
}

void RegisterVehicleConsoleCommands(DevConsole& console)
{
    VX::RegisterConsoleCommand(console, "reload_car_physics", VX::kAnyArguments, [](const std::vector<std::string>&) {
        if (CVehicle* car = GetPlayerInfo().car)
            car->RebuildPhysicsModel();
    });
    VX::RegisterConsoleCommand(console, "show_car_debug", 1, [](const std::vector<std::string>& words) {
        // Any word other than "1" switches the log off.
        if (words[1] == "1")
            SetCarPhysicsLogWriter(std::make_shared<CarPhysicsConsoleLogWriter>());
        else
            SetCarPhysicsLogWriter(nullptr);
    });
    VX::RegisterConsoleCommand(console, "set_camera", 1, [](const std::vector<std::string>& words) {
        // Text that is no number becomes 0, the smart mode. SetCameraType clamps and saves the
        // value, so 7 is stored as 2.
        GetVehicleCamera().SetCameraType(std::atoi(words[1].c_str()));
    });
}
