/*
 * Builds the player's car out of an Ogre node and mesh, a simulated body and a set of definition
 * values, and keeps them in step. The constructor takes the scene manager and physics scene from
 * the shared VehicleWorld, so both must be set there before a car is made. In each fixed step the
 * state machine, controller and bridge run and the kinematic hull follows the car body; the frame
 * update then draws the node towards that body. Damage lowers the health, which the global state
 * turns into materials and particles, and at zero the car wrecks once and sends blast damage
 * around it. Failed physics loading leaves the body pointers null, and the methods here check for
 * that.
 */
#include "GameEngine/Vehicle/Vehicle.h"

#include "GameEngine/CarPhysics/CarPhysics.h"
#include "GameEngine/CarPhysics/CarPhysicsBuilder.h"
#include "GameEngine/CarPhysics/CarPhysicsLoader.h"
#include "GameEngine/CarPhysics/ICarPhysicsController.h"
#include "GameEngine/Effects/CarEffectsAttacher.h"
#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/Physics/PhysicsSystemBridge_NxOgre.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/CarFileDocument.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/Vehicle/VehicleWorld.h"
#include "Platform/Physics/CookedMesh.h"
#include "Platform/Physics/RigidBody.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreParticleEmitter.h>
#include <OgreParticleSystem.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdlib>

// One instance for the whole program, made on the first call. The car copies the two scene
// pointers when it is constructed but looks up the sound, effect and decal hooks at each use, so
// hooks may be set later and may be empty.
VehicleWorld& GetVehicleWorld()
{
    static VehicleWorld world;
    return world;
}

// The order is the slot order of m_upgradeParts: 0 and 1 are the body parts, 2 to 5 the weapons.
// ApplyUpgrades relies on it, and the name goes into both the mesh look-up and the entity name.
const char* const CVehicle::kUpgradePartNames[6] = {"armour", "ramming", "miniguns", "rockets", "railgun",
                                                    "flamethrower"};

namespace
{
// Each number is the key under which ReadDefinition stores the node and GetMountNode finds it.
const std::pair<const char*, int> kMounts[CVehicle::kMountCount] = {
    {"machinegun1", 0}, {"machinegun2", 1}, {"rocket_launcher1", 2}, {"rocket_launcher2", 3}, {"mortar", 4},
    {"railgun1", 5},    {"railgun2", 6},    {"flame_thrower", 7},    {"turbo1", 8},           {"turbo2", 9},
};
// Used for lvl0 to lvl3 when the car file gives no value of its own.
const float kLevelDefaults[4] = {0.05f, 0.1f, 0.2f, 0.3f};

float Uniform(float a, float b)
{
    // rand() runs to RAND_MAX here, not 32767.
    return a + static_cast<float>(std::rand() / (RAND_MAX + 1.0)) * (b - a);
}

// The element may be null, because ReadDefinition passes on whatever the look-up found; CarFileInt
// has to cope with that. Coordinates are read as whole numbers.
Ogre::Vector3 IntPosition(const TiXmlElement* e)
{
    return Ogre::Vector3(static_cast<float>(CarFileInt(e, "x", 0)), static_cast<float>(CarFileInt(e, "y", 0)),
                         static_cast<float>(CarFileInt(e, "z", 0)));
}

float LevelValue(const TiXmlElement* e, int level)
{
    // Keeps the index inside kLevelDefaults: level 5 reads lvl3 and level -1 reads lvl0.
    level = std::max(0, std::min(3, level));
    const std::string attribute = "lvl" + std::to_string(level);
    return static_cast<float>(CarFileReal(e, attribute.c_str(), kLevelDefaults[level]));
}
} // namespace

void CVehicleStateGlobal::Execute(CVehicle* car, float dt)
{
    car->UpdateDamageVisuals();
    car->RamZombies(dt);
    car->PickUpPassengers();
}

// Sets up a car that can be shown and driven but has not read its definition: until LoadDefinition
// or ReadDefinition runs it has 500 health, 3 seats, no armour and no mount or exit nodes. The
// node and mesh come before the physics model, which is built around them.
CVehicle::CVehicle(PlayerInfo* owner, const std::string& meshName, const Ogre::Vector3& position,
                   const Ogre::Quaternion& orientation)
    : CMovingEntity(0, Vector2D(0, 0), 0, 0), m_owner(owner), m_meshName(meshName)
{
    VehicleWorld& w = GetVehicleWorld();
    m_sceneManager = w.sceneManager;
    m_physicsScene = w.physicsScene;
    // Thrown before any node or entity is made. A missing physics scene is tolerated instead, see
    // CreatePhysicsModel.
    if (!m_sceneManager)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "The player's car needs the game world's scene manager",
                    "CVehicle::CVehicle");
    m_health = m_maxHealth = kDefaultHealth;

    const std::string name = "Vehicle_" + std::to_string(GetID());
    Ogre::Entity* entity = nullptr;
    try
    {
        entity = m_sceneManager->createEntity(name, meshName);
    }
    catch (const Ogre::Exception& e)
    {
        LogCarFileMessage("Car mesh " + meshName + " cannot be loaded (" + e.getDescription() +
                          "), showing the taxi");
        // The stored name changes too, so that ApplyUpgrades looks for parts that belong to the
        // mesh really shown. This second attempt is not guarded: if it fails as well, the
        // exception leaves the constructor.
        m_meshName = CarMeshName(0);
        entity = m_sceneManager->createEntity(name, m_meshName);
    }
    Ogre::SceneNode* node = m_sceneManager->getRootSceneNode()->createChildSceneNode(name);
    node->attachObject(entity);
    node->setOrientation(orientation);
    node->setPosition(position);
    SetSceneNode(node);
    SetMeshEntity(entity);

    // The body starts 2.5 above the node, and Update then draws the node to it.
    CreatePhysicsModel(m_sceneManager, position + Ogre::Vector3(0, 2.5f, 0), orientation);

    SetEntityType(kEntityType);
    m_stateMachine = std::make_unique<CStateMachine<CVehicle>>(this);
    auto* global = new CVehicleStateGlobal();
    m_stateMachine->SetGlobalState(global);
    global->Enter(this);
    m_engineSound = std::make_unique<CCarEngineSound>(this, CarAudioScript(m_owner ? m_owner->GetCurrentCar() : 0));
    SetAlive(true);
    ApplyUpgrades();
}

CVehicle::~CVehicle()
{
    m_stateMachine.reset();
    for (int i = 0; i < 3; ++i)
        DestroyDamageParticle(i);
    // Must come before the node's children are destroyed, because it still uses the part nodes,
    // which are among those children.
    RemoveUpgradeParts();
    if (m_node)
        m_node->removeAndDestroyAllChildren();
    // These maps hold bare pointers to the child nodes just destroyed.
    m_mountNodes.clear();
    m_exitNodes.clear();
    m_engineSound.reset();
    DestroyCarPhysics();
}

// Takes the physics model apart and leaves every pointer null, so it can be called again at once.
// CreatePhysicsModel uses it both to clear the old model and to clean up after a failed load.
void CVehicle::DestroyCarPhysics()
{
    // The attacher goes first: it holds the tyres only weakly.
    m_effects.reset();
    m_controller.reset();
    m_carPhysics.reset();
    m_bridge.reset();
    if (m_physicsScene)
    {
        // The joint goes while the bodies still exist.
        if (m_joint)
            m_physicsScene->DestroyJoint(m_joint);
        if (m_carBody)
        {
            m_carBody->SetOwner(nullptr);
            VX::Physics::DestroyRigidBody(m_carBody, m_physicsScene);
        }
        if (m_collisionBody)
            VX::Physics::DestroyRigidBody(m_collisionBody, m_physicsScene);
    }
    m_joint = nullptr;
    m_carBody = nullptr;
    m_collisionBody = nullptr;
    // m_body is only a second pointer to the car body, so it has to be cleared with it.
    m_body = nullptr;
}

// Replaces any earlier model with one built from the current car's file; without an owner that is
// car 0. Order matters inside: the effects attacher must exist before loading, as the builder
// calls back into it.
void CVehicle::CreatePhysicsModel(Ogre::SceneManager* sceneManager, const Ogre::Vector3& position,
                                  const Ogre::Quaternion& orientation)
{
    DestroyCarPhysics();
    if (!m_physicsScene)
    {
        LogCarFileMessage("No physics scene: the player's car stands still");
        return;
    }
    const std::string path = GetCarDefinitionPath(m_owner ? m_owner->GetCurrentCar() : 0);
    CarPhysicsBuilder builder(m_physicsScene, sceneManager, m_node);
    builder.position = position;
    builder.orientation = orientation;
    try
    {
        m_effects = std::make_shared<CarEffectsAttacher>(sceneManager, m_node, m_meshEntity, path);
        builder.SetCallback(m_effects);
        m_carPhysics = LoadCarPhysics(builder, path);
        m_controller = LoadCarPhysicsController(m_carPhysics, path);
        m_carBody = builder.carBody;
        m_joint = builder.joint;
        // A model of another class leaves the bridge null, and UpdateFixedStep then skips it.
        if (auto model = std::dynamic_pointer_cast<CarPhysics>(m_carPhysics))
            m_bridge = std::dynamic_pointer_cast<PhysicsSystemBridge_NxOgre>(model->GetPhysicsSystemBridge());
        if (m_carBody)
        {
            m_carBody->SetContactReportFlags(2);
            m_carBody->SetOwner(this);
            m_body = m_carBody;
        }

        VX::Physics::Mesh* hull =
            VX::Physics::MeshManager::Get().Load("ogre:Meshes/Cars/" + CarFileBaseName(path) + "_c1.nxs");
        auto* shape = new VX::Physics::Convex(hull);
        shape->SetGroup(7);
        VX::Physics::RigidBodyDescription description;
        description.actorGroup = 7;
        // Kinematic, so forces and collisions do not move this hull; it goes where UpdateFixedStep
        // sends it.
        description.bodyFlags = VX::Physics::BF_Kinematic;
        m_collisionBody = m_physicsScene->CreateBody(position, shape, orientation, description);
        m_collisionBody->RaiseBodyFlag(VX::Physics::BF_Kinematic);
    }
    catch (const Ogre::Exception& e)
    {
        // A car file or hull that cannot be used leaves a car that stands
        // still rather than no game.
        LogCarFileMessage("The player's car has no physics model: " + e.getDescription());
        // If loading threw, the members were not yet filled, and what the builder had already made
        // is known only to the builder. Taking it over here lets DestroyCarPhysics free it. If the
        // hull failed later, the members are already set and stay as they are.
        if (!m_carBody)
            m_carBody = builder.carBody;
        if (!m_joint)
            m_joint = builder.joint;
        DestroyCarPhysics();
    }
}

// Starts the new body at the node's present pose, so the car stays where it is seen. Unlike the
// constructor it adds no height.
void CVehicle::RebuildPhysicsModel()
{
    if (!m_node)
        return;
    CreatePhysicsModel(m_sceneManager, m_node->getPosition(), m_node->getOrientation());
}

// The gap to the body shrinks to 60 % with each call: 10 units become 6, then 3.6. Without a body
// the node stays where it was put.
void CVehicle::Update(float)
{
    if (!m_carBody || !m_node)
        return;
    // 40 % of the way towards the body each frame: smooth at any frame rate
    // the fixed step leaves between bodies' poses.
    m_node->setPosition(m_node->getPosition() * 0.6f + m_carBody->GetGlobalPosition() * 0.4f);
    // The last argument makes the turn take the shorter way round.
    m_node->setOrientation(
        Ogre::Quaternion::Slerp(0.4f, m_node->getOrientation(), m_carBody->GetGlobalOrientation(), true));
}

// The order carries the data: game state first, then the controller, then the bridge, and last the
// hull, which copies the car body's pose.
void CVehicle::UpdateFixedStep(float dt)
{
    // Set again in each step, so SetHeld(false) does not free a car without health.
    if (GetHealth() <= 0)
        m_held = true;
    m_stateMachine->Update(dt);
    if (m_engineSound)
        m_engineSound->Update(dt);
    if (m_controller)
        m_controller->Update(dt);
    if (m_bridge)
        m_bridge->Update(dt);
    if (m_collisionBody && m_carBody)
        m_collisionBody->MoveGlobalPose(m_carBody->GetGlobalPose());
    if (m_carBody && m_physicsScene)
        m_physicsScene->ResetUserActorPairFiltering(m_carBody);
}

// The result is a ground-plane vector: its y is the world's z, and vertical speed is dropped.
Vector2D CVehicle::GetVelocity() const
{
    if (!m_carPhysics)
        return Vector2D(0, 0);
    const Ogre::Vector3 v = m_carPhysics->GetLinearVelocity();
    return Vector2D(v.x, v.z);
}

// The car's nose points along its local x axis. The sign is kept: a car facing +x with velocity
// (-5, 0, 0) gives -5.
float CVehicle::GetForwardSpeed() const
{
    if (!m_carPhysics)
        return 0;
    return m_carPhysics->GetLinearVelocity().dotProduct(m_carPhysics->GetOrientation().xAxis());
}

float CVehicle::GetThrottle() const
{
    return m_controller ? m_controller->GetThrottle() : 0.0f;
}

bool CVehicle::IsMovingForward() const
{
    if (!m_node)
        return false;
    const Vector2D v = GetVelocity();
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    // A standing car counts as not moving forward, and the division below never sees a zero
    // length.
    if (length <= 0)
        return false;
    const Ogre::Vector3 x = m_node->getOrientation().xAxis();
    // The cosine between heading and motion. Facing +x with velocity (3, 4), the length is 5 and
    // the result 0.6, so forward; exactly sideways gives 0 and is not.
    return (x.x * v.x + x.z * v.y) / length > 0;
}

Ogre::Vector3 CVehicle::GetGroundPosition() const
{
    Ogre::Vector3 p = GetPosition();
    p.y = 0;
    return p;
}

// Always throws. The pose is given when the model is built, so a new one goes through
// CreatePhysicsModel.
void CVehicle::SetOrigin(const Ogre::Vector3&)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_NOT_IMPLEMENTED, "Car pose cannot be set after phys model creation",
                "CVehicle::SetOrigin");
}

void CVehicle::SetOrientation(const Ogre::Quaternion&)
{
    OGRE_EXCEPT(Ogre::Exception::ERR_NOT_IMPLEMENTED, "Car pose cannot be set after phys model creation",
                "CVehicle::SetOrientation");
}

void CVehicle::OnEngineSoundLoop()
{
    if (m_engineSound)
        m_engineSound->OnEngineSoundLoop();
}

Ogre::SceneNode* CVehicle::MakeChildNode(std::map<int, Ogre::SceneNode*>& nodes, int index,
                                         const Ogre::Vector3& position)
{
    // A reference into the map, so a new node is stored by the assignment below. Reading the
    // definition again moves existing nodes, and pointers handed out earlier stay valid.
    Ogre::SceneNode*& node = nodes[index];
    if (!node)
        node = m_node->createChildSceneNode(position);
    else
        node->setPosition(position);
    return node;
}

Ogre::SceneNode* CVehicle::GetMountNode(int index) const
{
    auto it = m_mountNodes.find(index);
    return it == m_mountNodes.end() ? nullptr : it->second;
}

Ogre::SceneNode* CVehicle::GetExitNode(int index) const
{
    auto it = m_exitNodes.find(index);
    return it == m_exitNodes.end() ? nullptr : it->second;
}

// Follows the owner's current car, for the sound as well as the values. If the file cannot be
// loaded, null is passed on and the defaults apply.
void CVehicle::LoadDefinition()
{
    if (m_engineSound)
        m_engineSound->Reload();
    TiXmlDocument document;
    const std::string path = GetCarDefinitionPath(m_owner ? m_owner->GetCurrentCar() : 0);
    ReadDefinition(LoadCarFileDocument(path, document) ? &document : nullptr);
}

// Also refills the health to the new maximum, so reading a definition in mid-game repairs the
// car's health value. Each missing block falls back by itself.
void CVehicle::ReadDefinition(const TiXmlDocument* document)
{
    const TiXmlElement* root = document ? document->RootElement() : nullptr;
    const TiXmlElement* mounts = root ? root->FirstChildElement("weapon_attachments") : nullptr;
    // A mount the file lacks still gets a node, so every index in kMounts can be found afterwards.
    for (const auto& [element, index] : kMounts)
        MakeChildNode(m_mountNodes, index, IntPosition(mounts ? mounts->FirstChildElement(element) : nullptr));

    const TiXmlElement* params = root ? root->FirstChildElement("params") : nullptr;
    auto child = [params](const char* name) { return params ? params->FirstChildElement(name) : nullptr; };
    MakeChildNode(m_exitNodes, kExitFirst, IntPosition(child("passenger_exit1")));
    MakeChildNode(m_exitNodes, kExitSecond, IntPosition(child("passenger_exit2")));

    float health = static_cast<float>(CarFileReal(child("health"), "value", kDefaultHealth));
    // Written as a negation so that NaN is rejected along with zero and negative values.
    if (!(health > 0))
    {
        LogCarFileMessage("Car file: params/health value " + std::to_string(health) +
                          " is not a health, using " + std::to_string(kDefaultHealth));
        health = kDefaultHealth;
    }
    m_maxHealth = health;
    m_health = health;
    m_seats = std::max(0, CarFileInt(child("passengers_seets"), "value", 3));

    const int car = m_owner ? m_owner->GetCurrentCar() : 0;
    const int armourLevel = m_owner ? m_owner->upgradeLevels->GetCarLevel(car, kUpgradeArmour) : 0;
    const int rammingLevel = m_owner ? m_owner->upgradeLevels->GetCarLevel(car, kUpgradeRamming) : 0;
    m_armour = LevelValue(child("armour"), armourLevel);
    m_ramming = LevelValue(child("ramming"), rammingLevel);
    // Turbo ramming has no upgrade of its own here, so it reads lvl0, or 0.05 without one.
    m_turboRamming = LevelValue(child("turbo_ramming"), 0);
}

// A wrecked car loses no more health, but the hit is still heard.
void CVehicle::TakeDamage(float damage)
{
    if (!IsWrecked())
        m_health = HealthAfterHit(m_health, m_maxHealth, damage, m_armour);
    if (m_health <= 0 && !IsWrecked())
        Wreck();
    if (GetVehicleWorld().playSound)
        GetVehicleWorld().playSound("Car/damage", 2, false, 100);
}

void CVehicle::Wreck()
{
    // Marked dead before anything else: should the blast lead to damage coming back to this car,
    // TakeDamage finds it wrecked and does not start a second blast.
    SetDead(true);
    m_held = true;
    VehicleWorld& w = GetVehicleWorld();
    const Ogre::Vector3 ground = GetGroundPosition();
    if (w.spawnEffect)
        for (int effect : {19, 20, 21})
            w.spawnEffect(effect, ground);
    if (w.addExplosionDecal)
        w.addExplosionDecal(ground);
    SetBodyMaterial(CarDamageStage::Dest0);
    if (!w.cellSpace)
        return;
    // The cell space works in cell coordinates (the world shifted by half).
    const Vector2D me = GetCellPosition();
    CNeighbourList near = w.cellSpace->FindNeighbours(1, me.x, me.y, 100);
    for (CWorldEntity* e : near)
    {
        if (!e || e == this)
            continue;
        const Vector2D p = e->GetCellPosition();
        const double d = std::sqrt((p.x - me.x) * (p.x - me.x) + (p.y - me.y) * (p.y - me.y));
        // The distance is measured exactly here; an entity at 100 or beyond gets no message.
        if (d >= 100)
            continue;
        DamageInfo info;
        info.damage = WreckBlastDamage(d);
        info.explosive = true;
        info.damageKind = 0;
        info.comboKind = -1;
        // The telegram carries the address of a local that lasts for this pass only, hence the
        // delay of 0.
        GetMessageDispatcher().SendTelegram(GetID(), e->GetID(), MSG_DAMAGE, &info, 0.0);
    }
}

void CVehicle::UpdateDamageVisuals()
{
    if (!(m_maxHealth > 0))
        return;
    // m_looks remembers between calls what is shown, and the health goes in as a share: 250 of 500
    // is 0.5.
    for (const DamageLookChange& c : UpdateDamageLooks(m_health / m_maxHealth, m_looks))
    {
        switch (c.kind)
        {
        case DamageLookChange::SetMaterial: SetBodyMaterial(c.stage); break;
        case DamageLookChange::CreateParticle: CreateDamageParticle(c.particle); break;
        case DamageLookChange::DestroyParticle: DestroyDamageParticle(c.particle); break;
        }
    }
}

void CVehicle::SetBodyMaterial(CarDamageStage stage)
{
    if (!m_meshEntity || m_meshEntity->getNumSubEntities() == 0)
        return;
    // Only the first sub-entity is the painted body; the others keep their materials.
    m_meshEntity->getSubEntity(0)->setMaterialName(CarMaterial(m_owner ? m_owner->GetCurrentCar() : 0, stage));
}

void CVehicle::CreateDamageParticle(int i)
{
    if (m_damageParticles[i] || !m_sceneManager || !m_node)
        return;
    // The car's id in the name: the old car may still be in the scene,
    // waiting for the frame's clean-up, when the next one is damaged.
    const std::string name = "VehicleDamage_" + std::to_string(i) + "_" + std::to_string(GetID());
    try
    {
        Ogre::ParticleSystem* ps = m_sceneManager->createParticleSystem(
            name, i == 2 ? "talvor/car_damage_fire" : "talvor/car_damage_smoke");
        m_node->attachObject(ps);
        const Ogre::Vector3 size = m_meshEntity ? m_meshEntity->getBoundingBox().getSize() : Ogre::Vector3(40);
        // Spreads the emitters over the mesh, 5 units in from its edges: a size of 60 gives -25 to
        // 25. The floor of 0 keeps a mesh narrower than 10 from turning the range round.
        const float hx = std::max(0.0f, size.x / 2 - 5), hz = std::max(0.0f, size.z / 2 - 5);
        for (unsigned short e = 0; e < ps->getNumEmitters(); ++e)
            ps->getEmitter(e)->setPosition(Ogre::Vector3(Uniform(-hx, hx), 20, Uniform(-hz, hz)));
        // Stored last, so after a failure the slot is still empty.
        m_damageParticles[i] = ps;
    }
    catch (const Ogre::Exception& e)
    {
        LogCarFileMessage("Car damage particle " + name + ": " + e.getDescription());
    }
}

void CVehicle::DestroyDamageParticle(int i)
{
    if (!m_damageParticles[i])
        return;
    if (m_damageParticles[i]->getParentSceneNode())
        m_damageParticles[i]->getParentSceneNode()->detachObject(m_damageParticles[i]);
    m_sceneManager->destroyParticleSystem(m_damageParticles[i]);
    // An empty slot is what allows CreateDamageParticle to fill it again.
    m_damageParticles[i] = nullptr;
}

// Starts from bare slots, so calling it after a purchase replaces the parts instead of doubling
// them. Armour and ramming parts show at once; weapons are attached hidden.
void CVehicle::ApplyUpgrades()
{
    RemoveUpgradeParts();
    if (!m_owner || !m_owner->upgradeLevels)
        return;
    const UpgradeLevels& levels = *m_owner->upgradeLevels;
    const int car = m_owner->GetCurrentCar();
    AttachUpgradePart(0, levels.GetCarLevel(car, kUpgradeArmour), true);
    AttachUpgradePart(1, levels.GetCarLevel(car, kUpgradeRamming), true);
    // Same order as kUpgradePartNames from index 2 on: i = 1 puts the rockets in slot 3.
    const int weaponKinds[4] = {kUpgradeMachineGun, kUpgradeRockets, kUpgradeRailgun, kUpgradeFlamethrower};
    for (int i = 0; i < 4; ++i)
        AttachUpgradePart(2 + i, levels.GetWeaponLevel(weaponKinds[i], false), false);
}

// Leaves the slot empty for level 0 or when no mesh is found. The callback lets UpgradePartMesh
// test which mesh names exist as resources.
void CVehicle::AttachUpgradePart(int slot, int level, bool visible)
{
    if (level <= 0 || !m_node)
        return;
    const std::string mesh = UpgradePartMesh(m_meshName, kUpgradePartNames[slot], level, [](const std::string& m) {
        return Ogre::ResourceGroupManager::getSingleton().resourceExists(
            Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, m);
    });
    if (mesh.empty())
        return;
    Ogre::SceneNode* node = m_node->createChildSceneNode();
    // Car 12's railgun is named "railgun12". Entity names must be unique in a scene manager, so
    // the old part has to be gone before a new one is attached.
    Ogre::Entity* entity =
        m_sceneManager->createEntity(std::string(kUpgradePartNames[slot]) + std::to_string(GetID()), mesh);
    node->attachObject(entity);
    if (!visible)
        node->setVisible(false, true);
    m_upgradeParts[slot] = node;
}

void CVehicle::RemoveUpgradeParts()
{
    for (Ogre::SceneNode*& node : m_upgradeParts)
    {
        if (!node)
            continue;
        if (node->numAttachedObjects() > 0)
        {
            Ogre::MovableObject* entity = node->getAttachedObject(0);
            node->detachObject(entity);
            // Destroying a node only detaches what hangs on it, so the entity is destroyed
            // separately, which also frees its name.
            m_sceneManager->destroyMovableObject(entity);
        }
        m_node->removeAndDestroyChild(node);
        node = nullptr;
    }
}
