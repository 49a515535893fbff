/*
 * Implements what the car can collect, plus the finish and the zombie zone. Constructors set up
 * node, mesh and volume; OnVehicleNear then checks CarTakes, hands out the reward and plays the
 * effects. Respawning pickups hide and return by the clock, while money marks itself for removal
 * from the list. The zombie zone ignores the offered car and does its work in Update, counting
 * zombies until none is left. Rewards and HUD changes go through optional callbacks in the world
 * objects, so each one is tested before it is called.
 */
#include "GameEngine/World/TriggerPickups.h"

#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/Effects/EffectsManager.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"
#include "GameEngine/World/WorldObjects.h"

#include <Ogre.h>

#include <algorithm>
#include <cstdlib>

const char* const MoneyPickupParticles[3] = {"talvor/pickup_money_small", "talvor/pickup_money_medium",
                                             "talvor/pickup_money_big"};

namespace
{
// One row ties together the id, which serves as entity type and as the argument of AddWeapon, the
// name used for parsing, and the looks.
struct WeaponPickup
{
    int id;
    const char* name;
    const char* mesh;
    const char* particle;
};
const WeaponPickup kWeapons[] = {
    {12, "railgun", "Meshes/Pickups/vx_pickup_railgun.mesh", "talvor/pickup_weapon_railgun"},
    {13, "rocket", "Meshes/Pickups/vx_pickup_rockets.mesh", "talvor/pickup_weapon_rocket"},
    {14, "flameThrower", "Meshes/Pickups/vx_pickup_flamer.mesh", "talvor/pickup_weapon_flamethrower"},
    {15, "mortar", "Meshes/Pickups/vx_pickup_mortar.mesh", "talvor/pickup_weapon_mortar"},
    {17, "machinegun", "Meshes/Pickups/vx_pickup_minigun.mesh", "talvor/pickup_weapon_machinegun"},
};

const WeaponPickup* FindWeapon(int id)
{
    for (const WeaponPickup& w : kWeapons)
        if (w.id == id)
            return &w;
    return nullptr;
}

void Spin(Ogre::SceneNode* node, float& angle, float dt)
{
    if (!node)
        return;
    angle += 150.0f * dt;
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(angle), Ogre::Vector3::UNIT_Y));
}

void PickupParticle(const CWorldEntity& pickup, const std::string& templateName)
{
    const Vector2D p = pickup.GetPosition2D();
    GetEffectsManager().CreateParticle(templateName, p.x, p.y);
}

void GiveWeapon(int weaponId, int amount)
{
    // The callback wins over the player's arsenal, so the rounds are never added twice. With
    // neither set, nothing is given.
    WorldObjects& w = GetWorldObjects();
    if (w.addWeapon)
        w.addWeapon(weaponId, amount);
    else if (GetPlayerInfo().arsenal)
        GetPlayerInfo().arsenal->AddWeapon(weaponId, amount);
}
} // namespace

// Names must match exactly, including case. No row uses id 0, so it can stand for "not a weapon".
int ParseWeaponPickupName(const std::string& name)
{
    for (const WeaponPickup& w : kWeapons)
        if (name == w.name)
            return w.id;
    return 0;
}

// ---------------------------------------------------------------- blocks

CTriggerCollision::CTriggerCollision(double x, double z)
{
    // Makes the node only; the box has to be added by whoever creates the block.
    CreateNode("TriggerCollision_" + std::to_string(GetID()), x, z);
}

CTriggerGameFinish::CTriggerGameFinish(double x, double z)
{
    CreateNode("TriggerGameFinish" + std::to_string(GetID()), x, z);
    ShowTriggerIcon(true, HUD_ICON_GAME_FINISH, *this);
}

CTriggerGameFinish::~CTriggerGameFinish()
{
    // Pairs with the call in the constructor: the icon was registered with this object, so it is
    // taken off before the object goes.
    ShowTriggerIcon(false, HUD_ICON_GAME_FINISH, *this);
}

void CTriggerGameFinish::OnVehicleNear(CWorldEntity* car)
{
    if (!CarTakes(car))
        return;
    // Hide clears m_active, so CarTakes fails from here on, while m_reached stays set for the
    // mission to read.
    m_reached = true;
    Hide();
}

// ---------------------------------------------------------------- respawning givers

CTriggerRespawning::CTriggerRespawning() : m_spinAngle(float(rand() % 201)) {}

void CTriggerRespawning::Update(float dt)
{
    Spin(m_node, m_spinAngle, dt);
    // A pickup taken at 20 seconds with a delay of 5 returns on the first update after 25. The
    // respawn time starts at 0, so one hidden by Hide alone comes back on its next update;
    // StartRespawnTimer is what keeps it away.
    if (VX::NowSeconds() > m_respawnTime && !m_active)
        Show();
}

void CTriggerRespawning::StartRespawnTimer()
{
    Hide();
    m_respawnTime = VX::NowSeconds() + m_respawnDelay;
}

CTriggerHealthGiver::CTriggerHealthGiver(double x, double z)
{
    SetEntityType(10);
    CreateNode("Trigger_" + std::to_string(GetID()), x, z);
    AttachMesh("Meshes/Pickups/vx_pickup_repair.mesh");
    // A fixed box, whatever the size of the mesh.
    CreateBoxShape(100, 100, false);
}

void CTriggerHealthGiver::OnVehicleNear(CWorldEntity* car)
{
    if (!CarTakes(car))
        return;
    PickupParticle(*this, "talvor/pickup_repair");
    const float maxHealth = car->GetMaxHealth();
    // The amount is a percentage of maximum health. With 25, a maximum of 400 and health at 350,
    // the sum is 450 and the clamp leaves 400.
    car->SetHealth(std::clamp(car->GetHealth() + m_amount * 0.01f * maxHealth, 0.0f, maxHealth));
    StartRespawnTimer();
    PlayPickupSound(m_entityType);
    if (GetWorldObjects().resetHealthBar)
        GetWorldObjects().resetHealthBar();
}

CTriggerTurboGiver::CTriggerTurboGiver(double x, double z)
{
    SetEntityType(7);
    CreateNode("Trigger_" + std::to_string(GetID()), x, z);
    AttachMesh("Meshes/Pickups/vx_pickup_turbo.mesh");
    CreateBoxShape(100, 100, false);
}

void CTriggerTurboGiver::OnVehicleNear(CWorldEntity* car)
{
    if (!CarTakes(car))
        return;
    PickupParticle(*this, "talvor/pickup_weapon_turbo");
    // The turbo goes through the arsenal like a weapon, under id 7, which is also this pickup's
    // entity type.
    GiveWeapon(7, m_amount);
    StartRespawnTimer();
    PlayPickupSound(m_entityType);
}

const char* CTriggerWeaponGiver::MeshOf(int weaponId)
{
    const WeaponPickup* w = FindWeapon(weaponId);
    // An id without a row gets the placeholder cube, so the pickup still has a mesh to show and to
    // fit its box to.
    return w ? w->mesh : "cube.mesh";
}

const char* CTriggerWeaponGiver::ParticleOf(int weaponId)
{
    const WeaponPickup* w = FindWeapon(weaponId);
    return w ? w->particle : "talvor/pickup_weapon_machinegun";
}

CTriggerWeaponGiver::CTriggerWeaponGiver(int weaponId, double x, double z)
{
    // The entity type doubles as the weapon id: OnVehicleNear reads it back to choose particle,
    // weapon and sound.
    SetEntityType(weaponId);
    CreateNode("Trigger_" + std::to_string(GetID()), x, z);
    AttachMesh(MeshOf(weaponId));
    // Has to follow AttachMesh: without a mesh no volume is made, and the car could never be seen
    // inside.
    FitBoxShapeToMesh();
}

void CTriggerWeaponGiver::OnVehicleNear(CWorldEntity* car)
{
    if (!CarTakes(car))
        return;
    PickupParticle(*this, ParticleOf(m_entityType));
    GiveWeapon(m_entityType, m_amount);
    PlayPickupSound(m_entityType);
    StartRespawnTimer();
}

// ---------------------------------------------------------------- money

const char* CTriggerMoneyGiver::MeshOf(const std::string& sizeName)
{
    if (sizeName == "small")
        return "Meshes/Pickups/vx_pickup_money_small.mesh";
    if (sizeName == "medium")
        return "Meshes/Pickups/vx_pickup_money_medium.mesh";
    if (sizeName == "big")
        return "Meshes/Pickups/vx_pickup_money_big.mesh";
    return "cube.mesh";
}

CTriggerMoneyGiver::CTriggerMoneyGiver(const std::string& sizeName, double x, double z)
    : m_spinAngle(float(rand() % 201))
{
    SetEntityType(8);
    // Index into MoneyPickupParticles: "medium" gives 1, "big" gives 2. An unknown name falls to
    // 0, the small particle, although its mesh is the cube.
    m_sizeIndex = sizeName == "medium" ? 1 : sizeName == "big" ? 2 : 0;
    CreateNode("Trigger_" + std::to_string(GetID()), x, z);
    AttachMesh(MeshOf(sizeName));
    CreateBoxShape(100, 100, false);
}

void CTriggerMoneyGiver::Update(float dt)
{
    Spin(m_node, m_spinAngle, dt);
}

void CTriggerMoneyGiver::OnVehicleNear(CWorldEntity* car)
{
    if (!CarTakes(car))
        return;
    PickupParticle(*this, MoneyPickupParticles[m_sizeIndex]);
    WorldObjects& w = GetWorldObjects();
    if (w.addPoints)
        w.addPoints(m_amount);
    // Mission cash comes on top of the points, not in their place: 50 taken during a combo is
    // added to both.
    if (w.comboRunning && w.comboRunning() && w.addMissionCash)
        w.addMissionCash(m_amount);
    // Only a flag, because the caller is still walking the trigger list; UpdateTriggers erases the
    // entry.
    m_removeMe = true;
    // Taken for good: nothing more until the list drops it next frame.
    m_active = false;
    PlayPickupSound(m_entityType);
}

// ---------------------------------------------------------------- zombie zone

CTriggerZombieArea::CTriggerZombieArea(int radius, double x, double z) : m_radius(radius)
{
    SetEntityType(19);
    CreateNode("TriggerZombieArea_" + std::to_string(GetID()), x, z);
    AttachMesh("Meshes/Misc/marker_subobjective.mesh");
    // The marker grows with the zone's diameter: a radius of 450 gives a scale of about 5.
    m_node->setScale(Ogre::Vector3(float(radius * 2 * 0.0055555557)));
    ShowTriggerIcon(true, HUD_ICON_ZOMBIE_AREA, *this);
    m_iconShown = true;
}

CTriggerZombieArea::~CTriggerZombieArea()
{
    // The flag makes sure the icon is taken off once, either here or when the zone was cleared.
    if (m_iconShown)
        ShowTriggerIcon(false, HUD_ICON_ZOMBIE_AREA, *this);
}

void CTriggerZombieArea::Update(float)
{
    if (!m_active)
        return;
    WorldObjects& w = GetWorldObjects();
    const Vector2D c = GetPosition2D();
    // Recounted from nothing on each update, so zombies that die or wander out drop off without
    // any bookkeeping.
    m_count = 0;
    if (w.cellSpace)
    {
        const Vector2D cell = GetCellPosition();
        for (CWorldEntity* e : w.cellSpace->FindNeighbours(4, cell.x, cell.y, m_radius))
        {
            if (e->GetEntityType() != 4)
                continue;
            // The cell search only proposes candidates; the exact distance decides, and one right
            // on the radius is not counted.
            const Vector2D p = e->GetPosition2D();
            if ((p - c).Length() < m_radius)
            {
                ++m_count;
                if (w.refreshZombieMarker)
                    w.refreshZombieMarker(*e);
            }
        }
    }
    // Also reached when there is no cell space. Hide clears m_active, so later updates return at
    // the top and the mission sees the zone as inactive.
    if (m_count == 0)
    {
        Hide();
        if (m_iconShown)
            ShowTriggerIcon(false, HUD_ICON_ZOMBIE_AREA, *this);
        m_iconShown = false;
        if (w.hideZombieCounter)
            w.hideZombieCounter();
        // A cleared zone shows nothing more, counter included.
        return;
    }
    if (!w.playerCar)
        return;
    const Vector2D car = w.playerCar->GetPosition2D();
    const double dx = car.x - c.x, dz = car.y - c.y;
    // The cast comes before the product, so a large radius cannot overflow int.
    if (dx * dx + dz * dz < double(m_radius) * m_radius)
    {
        if (w.showZombieCounter)
            w.showZombieCounter(m_count);
    }
    else if (w.hideZombieCounter)
        w.hideZombieCounter();
}
