// The progress record's dealings with the car in the world: spawning it,
// driving it from the controls, and letting go of it at teardown.
#include "GameEngine/ControlsState.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Save/ControlMapping.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/VXJoyPad.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"
#include "GameEngine/CarPhysics/ICarPhysicsController.h"

namespace
{
void QueueCleanUp(CVehicle* car)
{
    if (car)
        if (CEntityManager* manager = CEntityManager::Instance())
            manager->MarkForCleanUp(car->GetID());
}

void StopWeaponLoop()
{
    if (GetVehicleWorld().stopWeaponLoopSound)
        GetVehicleWorld().stopWeaponLoopSound();
}
} // namespace

void PlayerInfo::SpawnCar(const Ogre::Vector3& position, const Ogre::Quaternion& orientation)
{
    // The old car stays in the world until the end of the frame.
    QueueCleanUp(car);
    car = nullptr;
    car = new CVehicle(this, CarMeshName(currentCar), position, orientation);
    car->LoadDefinition();
    currentWeaponType = MountedWeapon();
    if (arsenal)
        arsenal->AddWeapon(currentWeaponType, 9999);
}

void PlayerInfo::ApplyControls()
{
    if (!car)
        return;
    PlayerControlInput input;
    if (ControlsState* controls = GetControlsState())
        for (int a = 0; a < 6; ++a)
            input.key[a] = controls->IsKeyboardActionDown(a);
    for (int a = 0; a < 6; ++a)
    {
        float value = 0;
        input.pad[a] = GetJoyPad().GetBinding(a).GetValue(value);
        input.padValue[a] = value;
    }
    ApplyControlInput(input);
}

void PlayerInfo::ApplyControlInput(const PlayerControlInput& input)
{
    if (!car)
        return;
    std::shared_ptr<ICarPhysicsController> controller = car->GetPhysicsController();
    if (!controller)
        return;
    if (MapPlayerControls(input, car->IsHeld(), *controller) == FireOutcome::Fire)
    {
        if (arsenal)
            arsenal->FireCurrentWeapon();
        return;
    }
    // The turbo is a weapon: it boosts only while fire is held.
    StopWeaponLoop();
    controller->SetTurbo(0);
}

void PlayerInfo::Release()
{
    QueueCleanUp(car);
    car = nullptr;
    arsenal.reset();
    unlockedItems.reset();
    statistics.reset();
    upgradeLevels.reset();
}
