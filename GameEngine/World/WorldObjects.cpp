/*
 * Keeps the single shared record of the surrounding game and wraps its optional hooks. The helpers
 * fetch that record through GetWorldObjects, which also refreshes it, and test a hook before
 * calling it, because calling an empty std::function throws. The seat queries fall back to
 * CVehicle's own numbers.
 */
#include "GameEngine/World/WorldObjects.h"

#include "GameEngine/Mission/Mission.h"
#include "GameEngine/Mission/MissionHost.h"
#include "GameEngine/Physics/PhysicsBodyLoader.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/ZombieWorldHooks.h"

WorldObjects& GetWorldObjects()
{
    static WorldObjects world;
    // While a game world lives, its level is the one the objects work in.
    if (gGameWorld)
    {
        world.sceneManager = gGameWorld->GetSceneManager();
        world.physicsScene = gGameWorld->GetPhysicsScene();
        world.cellSpace = gGameWorld->GetCellSpace();
        CBaseEntity* mission = gGameWorld->GetMission();
        if (!mission)
            mission = MissionHost::GetCurrentMission();
        // Looked up afresh on each call, so the id follows a change of mission.
        world.missionId = mission ? mission->GetID() : -1;
        world.playerCar = ZombiePlayerCar();
        // Filled only while empty, so a loader set beforehand stays, unlike the fields above,
        // which are overwritten.
        if (!world.bodyLoader)
            world.bodyLoader = gBodyLoader;
    }
    return world;
}

void AwardPoints(int points)
{
    WorldObjects& w = GetWorldObjects();
    if (w.comboRunning && w.comboRunning())
    {
        if (w.addMissionCash)
            w.addMissionCash(points);
    }
    else if (w.addPoints)
        w.addPoints(points);
}

int FreeSeats(CWorldEntity& car)
{
    WorldObjects& w = GetWorldObjects();
    int seats = 0;
    if (w.carSeats)
        seats = w.carSeats(car);
    else if (auto* v = dynamic_cast<CVehicle*>(&car))
        seats = v->GetSeats();
    // With 4 seats and 1 passenger this gives 3. Without hooks, a car that is not a CVehicle gives
    // 0 - 0 = 0.
    return seats - PassengersAboard(car);
}

int PassengersAboard(CWorldEntity& car)
{
    WorldObjects& w = GetWorldObjects();
    if (w.carPassengersAboard)
        return w.carPassengersAboard(car);
    if (auto* v = dynamic_cast<CVehicle*>(&car))
        return v->GetPassengersAboard();
    return 0;
}

void ShowTriggerIcon(bool shown, EHudIcon icon, CWorldEntity& trigger)
{
    WorldObjects& w = GetWorldObjects();
    if (shown && w.addIcon)
        w.addIcon(icon, trigger);
    if (!shown && w.removeIcon)
        w.removeIcon(icon, trigger);
}
