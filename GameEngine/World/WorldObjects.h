#pragma once
// What the triggers, pickups, civilians and world objects need of the game
// around them. The game world fills in the scene manager, the physics scene,
// the cell space, the player's car and the mission's id when it exists; the
// HUD, the combo system and the mission install their operations. An
// operation left empty does nothing (queries answer their default), so the
// objects also run headless and in tests.
#include <OgreVector.h>

#include <functional>
#include <string>
#include <vector>

namespace Ogre
{
class SceneManager;
}
namespace VX
{
namespace Physics
{
class Scene;
}
} // namespace VX
class BodyLoader;
class CCellSpace;
class CWorldEntity;
class CBaseCivilian;
class CTriggerRescue;

// Icons the HUD keeps for triggers (rescue point, safe house, zombie zone,
// game finish).
enum EHudIcon
{
    HUD_ICON_RESCUE,
    HUD_ICON_SAFE_HOUSE,
    HUD_ICON_ZOMBIE_AREA,
    HUD_ICON_GAME_FINISH
};

struct WorldObjects
{
    Ogre::SceneManager* sceneManager = nullptr;
    VX::Physics::Scene* physicsScene = nullptr;
    CCellSpace* cellSpace = nullptr;
    BodyLoader* bodyLoader = nullptr; // debris collision meshes
    CWorldEntity* playerCar = nullptr;
    int missionId = -1;     // receiver of the mission's messages
    int missionNumber = 1;  // current mission (dialogue materials)

    // ---- the player's car (defaults: CVehicle's own accessors)
    std::function<int(CWorldEntity& car)> carSeats;
    std::function<int(CWorldEntity& car)> carPassengersAboard;
    std::function<void(CWorldEntity& car, bool held)> setCarHeld;
    // The car's passenger exit nearest to a ground point, in world space.
    std::function<Ogre::Vector3(CWorldEntity& car, double x, double z)> nearestPassengerExit;
    // Adds rounds of a weapon to the player's arsenal.
    std::function<void(int weaponId, int amount)> addWeapon;

    // ---- HUD
    std::function<void(int message, int variant, float seconds, bool noRepeat)> showInfoScreen;
    std::function<int()> currentInfoMessage; // -1 when none
    // Info message 4 ("HUD/stop_car_marker"), small, for the given seconds.
    std::function<void(float seconds)> showStopCarInfo;
    std::function<void(const std::string& material, float seconds)> setCustomInfoScreen;
    std::function<void()> resetHealthBar;
    std::function<void(int count)> showZombieCounter;
    std::function<void()> hideZombieCounter;
    std::function<void(EHudIcon icon, CWorldEntity& trigger)> addIcon;
    std::function<void(EHudIcon icon, CWorldEntity& trigger)> removeIcon;
    // A zombie's marker refreshed by a trigger that counts it.
    std::function<void(CWorldEntity& zombie)> refreshZombieMarker;

    // ---- combo system and mission
    std::function<void(int points)> addPoints;
    std::function<bool()> comboRunning;
    std::function<void(int cash)> addMissionCash;
    std::function<bool()> missionAllDeadHandled;
    std::function<bool()> missionObjectivesComplete;
    std::function<void()> setMissionObjectivesComplete;
    std::function<int()> civiliansEaten;
    std::function<int()> civiliansRescued;
    std::function<int()> civiliansToRescue;

    // ---- spawning (defaults: a civilian made here; no zombies)
    std::function<CBaseCivilian*(CTriggerRescue& trigger, double width, double depth, double destX, double destZ)>
        spawnCivilian;
    std::function<int(int count, int type, CWorldEntity* target, double x, double z, double width, double depth)>
        spawnZombies;

    // The zombies' material names, loaded with the effects at start.
    std::vector<std::string> zombieMaterials;

    // ---- camera: whether a sphere is in view (default: always)
    std::function<bool(const Ogre::Vector3& centre, float radius)> cameraSees;
};

WorldObjects& GetWorldObjects();

// Points for a boarding, a delivery or money: through the combo system, and
// straight to the mission's cash while a combo runs.
void AwardPoints(int points);

// Free seats of the car: seats minus passengers aboard.
int FreeSeats(CWorldEntity& car);
// The civilians riding in the car (the hook's answer, else the car's own).
int PassengersAboard(CWorldEntity& car);

// Adds the HUD's icon for a trigger, or removes it.
void ShowTriggerIcon(bool shown, EHudIcon icon, CWorldEntity& trigger);
