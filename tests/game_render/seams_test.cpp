// After the game has loaded a mission through its own start-up, every
// connection its subsystems reach each other through is made: none is left
// for a test or a benchmark to fill.
#include "game_start.h"

#include "GameEngine/Audio/AudioHooks.h"
#include "GameEngine/Effects/Skidmark.h"
#include "GameEngine/Frontend/HudSources.h"
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/Menu/MissionStatsScreens.h"
#include "GameEngine/Mission/ComboSystem.h"
#include "GameEngine/Mission/MissionHost.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/VehicleCamera.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "GameEngine/Vehicle/WeaponWorld.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/WorldObjects.h"
#include "GameEngine/World/ZombieWorldHooks.h"

#include <vector>

namespace
{
using VX::Test::GameStart;

// Lists the hooks, sources and factories that the subsystems call each other through, and checks
// that each listed one is set after a real mission load. Seams() reads the tables and turns every
// entry into a name and a yes or no; the test then reports the empty ones by name. The answers are
// taken at the moment Seams() runs, so it has to be called after the mission has loaded and run.
struct Seam
{
    // Points at a string literal, so it stays valid after the tables are out of scope.
    const char* name;
    // A copy of the state at the time of the call; filling the member later does not change it.
    bool filled;
};
// SEAM(audio, getSetting) becomes the name "audio.getSetting" and a test of audio.getSetting. The
// first argument is both the variable and the text of the message, so renaming a local in Seams()
// renames its entries too. The cast is written out because a callable wrapper such as
// std::function converts to bool only explicitly.
#define SEAM(table, member) Seam{#table "." #member, static_cast<bool>(table.member)}

// Left out: the car's seats, passengers, hold, exits and weapons in
// WorldObjects, and the player car and camera test of ZombieWorldHooks. The
// game answers those itself from the player's car and the vehicle camera;
// the members only let a test put its own car in their place.
std::vector<Seam> Seams()
{
    // The lists below name members one by one, so a member added to one of these tables is not
    // checked until it gets its own entry.
    const VX::Audio::AudioHooks& audio = VX::Audio::GetAudioHooks();
    const CameraSettingsAccess& cameraSettings = GetCameraSettingsAccess();
    const CameraSources& camera = GetCameraSources();
    const VehicleWorld& vehicle = GetVehicleWorld();
    // Some member names occur in several tables: spawnEffect is in the vehicle, weapon and zombie
    // ones. These are separate objects, so filling one leaves the others empty, and the prefix in
    // the message tells which it was.
    const WeaponWorld& weapons = GetWeaponWorld();
    const PlayerInfoHooks& player = GetPlayerInfoHooks();
    const ComboSystemLinks& combo = GetComboSystemLinks();
    const VX::Menu::MenuServices& menu = VX::Menu::GetMenuServices();
    const WorldObjects& world = GetWorldObjects();
    const GameWorldFactories& factories = GetGameWorldFactories();
    const ZombieWorldHooks& zombies = GetZombieWorldHooks();
    const VX::Hud::HudProviders& hud = VX::Hud::GetHudProviders();
    // Entries written out without the macro do not fit its table-and-member form. The zombie
    // materials are a container, which counts as filled when it is not empty; the others go
    // through a function call. The current mission is compared with null, so this entry needs a
    // mission to be loaded and not just the menu.
    return {
        SEAM(audio, getSetting), SEAM(audio, setSetting), SEAM(audio, saveSettings),
        SEAM(audio, currentSceneManager), SEAM(audio, consolePrint), SEAM(audio, playerCarForwardSpeed),
        SEAM(audio, entitiesNearPlayerCar), SEAM(audio, currentWeaponId), SEAM(audio, fireJustPressed),
        SEAM(audio, onEngineSoundLoop),
        SEAM(cameraSettings, get), SEAM(cameraSettings, set), SEAM(cameraSettings, save),
        SEAM(camera, car), SEAM(camera, pad),
        SEAM(vehicle, sceneManager), SEAM(vehicle, physicsScene), SEAM(vehicle, cellSpace),
        SEAM(vehicle, spawnEffect), SEAM(vehicle, addExplosionDecal), SEAM(vehicle, playSound),
        SEAM(vehicle, stopWeaponLoopSound),
        SEAM(weapons, spawnEffect), SEAM(weapons, attachEffect), SEAM(weapons, addExplosionDecal),
        SEAM(weapons, playSound), SEAM(weapons, updateWeaponLoopSound), SEAM(weapons, stopWeaponLoopSound),
        SEAM(weapons, fireJustPressed),
        SEAM(player, saveFileExists), SEAM(player, loadSaveFile),
        SEAM(combo, showComboMeter), SEAM(combo, hideComboMeter), SEAM(combo, showCashGradient),
        SEAM(combo, playPaymentSound), SEAM(combo, playMultiplierSound),
        SEAM(menu, playSound), SEAM(menu, stopSound), SEAM(menu, stopAllSounds), SEAM(menu, saveFileExists),
        SEAM(menu, deleteSaveFile), SEAM(menu, missionNumber), SEAM(menu, loadNextMission),
        SEAM(menu, resumeGame), SEAM(menu, quit), SEAM(menu, reloadMission), SEAM(menu, getMasterVolume),
        SEAM(menu, setMasterVolume), SEAM(menu, getMusicVolume), SEAM(menu, setMusicVolume),
        SEAM(menu, getCameraType), SEAM(menu, setCameraType), SEAM(menu, getCameraSensitivity),
        SEAM(menu, setCameraSensitivity), SEAM(menu, setTextureScroll), SEAM(menu, setBlackScreenAlpha),
        SEAM(menu, startVideo), SEAM(menu, stopVideo), SEAM(menu, videoTimePosition),
        SEAM(menu, videoDuration), SEAM(menu, log),
        SEAM(world, sceneManager), SEAM(world, physicsScene), SEAM(world, cellSpace), SEAM(world, bodyLoader),
        SEAM(world, playerCar), SEAM(world, showInfoScreen),
        SEAM(world, currentInfoMessage), SEAM(world, showStopCarInfo), SEAM(world, setCustomInfoScreen),
        SEAM(world, resetHealthBar), SEAM(world, showZombieCounter), SEAM(world, hideZombieCounter),
        SEAM(world, addIcon), SEAM(world, removeIcon), SEAM(world, refreshZombieMarker), SEAM(world, addPoints),
        SEAM(world, comboRunning), SEAM(world, addMissionCash), SEAM(world, missionAllDeadHandled),
        SEAM(world, missionObjectivesComplete), SEAM(world, setMissionObjectivesComplete),
        SEAM(world, civiliansEaten), SEAM(world, civiliansRescued), SEAM(world, civiliansToRescue),
        SEAM(world, spawnCivilian), SEAM(world, spawnZombies), SEAM(world, cameraSees),
        Seam{"world.zombieMaterials", !world.zombieMaterials.empty()},
        SEAM(factories, collisionTrigger), SEAM(factories, weaponGiver), SEAM(factories, rescueTrigger),
        SEAM(factories, zombieArea), SEAM(factories, safeHouse), SEAM(factories, gameFinishTrigger),
        SEAM(factories, moneyGiver), SEAM(factories, healthGiver), SEAM(factories, turboGiver),
        SEAM(factories, configurePickup), SEAM(factories, worldParticle), SEAM(factories, civilian),
        SEAM(factories, civilianSpawnPoint), SEAM(factories, updateTriggers),
        SEAM(factories, notifyTriggersNearVehicle), SEAM(factories, createMission), SEAM(factories, initMission),
        SEAM(factories, resetHealthBar), SEAM(factories, releasePlayer), SEAM(factories, resetArsenal),
        SEAM(factories, missionNumber),
        SEAM(zombies, spawnBloodEffect),
        SEAM(zombies, addBloodDecal), SEAM(zombies, spawnCarHitEffect), SEAM(zombies, spawnEffect),
        SEAM(zombies, clearEffects), SEAM(zombies, clearDecals), SEAM(zombies, spawnBodyPart),
        SEAM(zombies, registerKill), SEAM(zombies, addMissionKill), SEAM(zombies, playSound),
        SEAM(zombies, playAt), SEAM(zombies, detachMoan),
        SEAM(hud, mission), SEAM(hud, combo),
        Seam{"MissionStatsSource", static_cast<bool>(MissionStatsSource())},
        Seam{"SkidmarkSkidNotifier", static_cast<bool>(SkidmarkSkidNotifier())},
        Seam{"MissionHost current mission", MissionHost::GetCurrentMission() != nullptr},
    };
}
#undef SEAM

TEST_F(GameStart, EverySeamIsFilledOnceAMissionIsLoaded)
{
    // Goes through the game's own start-up and load, so nothing here sets a hook itself; an entry
    // that only a test would fill is found empty.
    StartMission();
    ASSERT_FALSE(HasFatalFailure());
    // Has to come before Seams(), which does not look again: a hook set during these frames would
    // otherwise be reported as empty.
    Run(1.0f); // the mission's first frames and the HUD's
    // Uses an expectation that does not stop the test, so one run names every empty entry. The
    // loop keeps the returned vector alive until it ends.
    for (const Seam& s : Seams())
        EXPECT_TRUE(s.filled) << s.name << " is empty on the game's path";
}
} // namespace
