/*
 * Drives one zombie from spawn to death, with two further kinds that differ in node prefix, type
 * number, mesh and material range. The constructor places a scene node and sets up steering and
 * states, but the mesh and physics body exist only while UpdateBody finds the zombie in view or is
 * told to keep it alive. UpdateMovement turns the steering force, or a push stored in
 * m_steeringForce, into a step over the ground, and sets the interest distance that
 * IsCarNearLongEnough later reads. Damage and burning both come in through HandleMessage; once
 * health reaches zero it reports the kill through the world hooks and breaks the mesh into parts.
 */
#include "GameEngine/World/Zombie.h"
#include "GameEngine/World/WorldRandom.h"

#include "GameEngine/Entities/CellSpace.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Entities/EntityTypes.h"
#include "GameEngine/Entities/MessageDispatcher.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Physics/PhysicsBodyLoader.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Vehicle/DamageInfo.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/SteeringBehavior.h"
#include "GameEngine/World/ZombieStates.h"
#include "GameEngine/World/ZombieWorldHooks.h"
#include "Platform/Physics/Scene.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreParticleSystem.h>
#include <OgreParticleSystemManager.h>
#include "GameEngine/Application/Profiling.h"
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <OgreSubEntity.h>
#include <OgreMaterial.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

// Indexed by EZombieAnimation, so the order here must follow that enum. The three walks sit side
// by side because callers pick one with ZANIM_WALK1 plus a random 0 to 2.
const std::string ZombieAnimationNames[ZANIM_COUNT] = {"idle",  "attack1", "attack2", "start_walk",
                                                       "walk1", "walk2",   "walk3",   "stop_walk"};

// The constructors choose from this table by index range: 0-5 and 8-12 for the base kind, 6-7 for
// the tough one, 15-17 for the dog. Inserting an entry in the middle shifts the later ranges and
// gives zombies the wrong skin.
const std::string ZombieMaterials[kZombieMaterialCount] = {
    "Zombies/zombie_normal_naked",           "Zombies/zombie_normal_green",
    "Zombies/zombie_normal_red",             "Zombies/zombie_normal_orange",
    "Zombies/zombie_normal_blue",            "Zombies/zombie_normal_white",
    "Zombies/zombie_tough_naked1",           "Zombies/zombie_tough_naked2",
    "Zombies/zombie_thrower_female_pink",    "Zombies/zombie_thrower_female_yellow",
    "Zombies/zombie_thrower_female_green",   "Zombies/zombie_thrower_female_blue",
    "Zombies/zombie_thrower_female_white",   "Zombies/zombie_exploding_naked1",
    "Zombies/zombie_exploding_naked2",       "Zombies/zombie_dog_black",
    "Zombies/zombie_dog_brown",              "Zombies/zombie_dog_naked",
    "Zombies/zombie_thrower_fat_female_black", "Zombies/zombie_thrower_fat_female_green",
    "Zombies/zombie_thrower_fat_female_white"};

namespace
{
// For a double, min() is the smallest positive normal value, not the most negative one.
// UpdateMovement compares a squared length with it, so practically any push that is not zero
// counts.
const double kSmallestNormal = std::numeric_limits<double>::min();
const char* const kNormalMesh = "Meshes/Zombies/zombie_normal.mesh";
const char* const kFemaleMesh = "Meshes/Zombies/zombie_thrower_female.mesh";

double RandomFraction() { return WorldRandomFraction(); }

Ogre::SceneManager* WorldSceneManager()
{
    return gGameWorld ? gGameWorld->GetSceneManager() : nullptr;
}

void SendDamage(int sender, int receiver, const DamageInfo& info)
{
    // The telegram gets the address of this local copy, which dies when the function returns, so
    // the pointer must not be used after the call.
    DamageInfo copy = info;
    GetMessageDispatcher().SendTelegram(sender, receiver, MSG_DAMAGE, &copy, 0.0);
}
} // namespace

// The zombies' part lists ship in a description file of their own.
const EntityDescription* CBaseZombie::FindPartsDescription(BodyLoader& loader, const std::string& key)
{
    if (const EntityDescription* d = loader.FindDescription(key))
        return d;
    // Some zombie key already there: the file was read and lacks this one.
    const std::string prefix = "Meshes/Zombies/";
    // The descriptions are sorted by key, so lower_bound lands on the first key that is not before
    // the prefix. If that one does not start with the prefix, no key does, and a single comparison
    // settles whether the file was read.
    auto it = loader.GetDescriptions().lower_bound(prefix);
    if (it != loader.GetDescriptions().end() && it->first.compare(0, prefix.size(), prefix) == 0)
        return nullptr;
    const char* const file = "Meshes/Zombies/zombies_description.xml";
    if (!Ogre::ResourceGroupManager::getSingleton().resourceExistsInAnyGroup(file))
        return nullptr;
    loader.LoadDescriptionFile(file);
    return loader.FindDescription(key);
}

void CBaseZombie::PrecacheColMeshes(BodyLoader& loader)
{
    // Kills look the parts up by the key of the zombie's mesh, so the
    // precache uses that same key.
    static const char* const kinds[] = {"zombie_dog",          "zombie_exploding",          "zombie_normal",
                                        "zombie_thrower_female", "zombie_thrower_fat_female", "zombie_tough"};
    // A kind without a part list is skipped, whereas a listed part whose collision mesh does not
    // load stops the precache with an exception. The file names are built as in BreakIntoParts:
    // part "X" gives "X.mesh" and "X_c1.nxs".
    for (const char* kind : kinds)
    {
        const EntityDescription* d = FindPartsDescription(loader, std::string("Meshes/Zombies/") + kind);
        if (!d)
            continue;
        for (const std::string& part : d->parts)
        {
            Ogre::MeshManager::getSingleton().load(part + ".mesh", Ogre::RGN_DEFAULT,
                                                   Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
                                                   Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
            if (!loader.LoadCollisionMesh(part + "_c1.nxs"))
                OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Precaching of  " + part + "_c1.nxs" + " failed.",
                            "CBaseZombie::PrecacheColMeshes");
        }
    }
}

// Null and entities of another type give null. The cheap type check comes first, so the
// dynamic_cast runs only for entities that call themselves zombies.
CBaseZombie* AsZombie(CBaseEntity* entity)
{
    if (!entity || entity->GetEntityType() != ENTITY_ZOMBIE)
        return nullptr;
    return dynamic_cast<CBaseZombie*>(entity);
}

CBaseZombie::CBaseZombie(float health, float damage, float attackFrequency, double x, double z, float physicMass,
                         double maxSpeed, double maxTurnRate)
    : CBaseZombie("Zombie_", 0, health, damage, attackFrequency, x, z, physicMass, maxSpeed, maxTurnRate)
{
}

// Shared by all kinds. Type 0 draws its mesh and material here; other types leave m_meshName empty
// and must override GetMeshName and pick a material in their own constructor. That is early
// enough, because the mesh is not created until CreateEntity runs.
CBaseZombie::CBaseZombie(const char* prefix, int zombieType, float health, float damage, float attackFrequency,
                         double x, double z, float physicMass, double maxSpeed, double maxTurnRate)
    : CMovingEntity(maxSpeed, Vector2D(0, 0), 3.0, maxTurnRate), m_zombieType(zombieType), m_damage(damage),
      m_physicMass(physicMass), m_attackFrequency(attackFrequency), m_spawnPosition(x, z)
{
    SetSteering(std::make_unique<CSteeringBehavior>(this));
    m_stateMachine = std::make_unique<CStateMachine<CBaseZombie>>(this);

    if (Ogre::SceneManager* sm = WorldSceneManager())
    {
        // The ID keeps the node name unique within the scene manager, as Ogre requires.
        // CreateEntity reuses this name for the mesh entity.
        Ogre::SceneNode* node = sm->getRootSceneNode()->createChildSceneNode(
            prefix + Ogre::StringConverter::toString(GetID()), Ogre::Vector3(float(x), 0.0f, float(z)));
        SetSceneNode(node);
    }
    if (gGameWorld && gGameWorld->GetCellSpace())
        gGameWorld->GetCellSpace()->AddEntity(this, false);
    SetEntityType(ENTITY_ZOMBIE);
    m_health = m_maxHealth = health;

    m_stateMachine->SetCurrentState(new CWalk());
    m_stateMachine->SetGlobalState(new CZombieStateGlobal());
    // The global state is entered by hand, after type and health have been set, so its Enter sees
    // a zombie with those values in place.
    m_stateMachine->GetGlobalState()->Enter(this);

    PlayAnimation(ZANIM_WALK1 + std::rand() % 3, true);
    if (zombieType == 0)
    {
        if (std::rand() % 2 == 0)
        {
            m_meshName = kFemaleMesh;
            PickRandomMaterial(8, 12);
        }
        else
        {
            m_meshName = kNormalMesh;
            PickRandomMaterial(0, 5);
        }
    }

    // Both components are 1 to 100, never zero, so the vector can be normalised. A draw of 3 and 4
    // gives the heading (0.6, 0.8).
    m_velocity = Vector2D(1 + std::rand() % 100, 1 + std::rand() % 100);
    m_heading = Vec2DNormalize(m_velocity);
    m_side = m_heading.Perp();
}

CBaseZombie::~CBaseZombie()
{
    // The states go first, while the node and mesh they may work on still exist. The marker, the
    // fire effect and the mesh follow, each through the scene manager that made the node.
    m_stateMachine.reset();
    Ogre::SceneManager* sm = m_node ? m_node->getCreator() : nullptr;
    if (m_markerNode && sm)
    {
        const std::string name = "ZombieMarker_" + Ogre::StringConverter::toString(GetID());
        // CreateMarker can leave the node without an entity when the marker mesh fails to load, so
        // the entity is looked up before it is destroyed.
        if (sm->hasEntity(name))
            sm->destroyEntity(name);
        sm->destroySceneNode(m_markerNode);
        m_markerNode = nullptr;
    }
    if (m_fireEffect && sm)
    {
        sm->destroyParticleSystem(m_fireEffect);
        m_fireEffect = nullptr;
    }
    m_carNearTimer.reset();
    // Inside a destructor this virtual call runs the CBaseZombie version, even for a derived kind
    // that overrides it.
    DestroyEntity();
}

CSteeringBehavior* CBaseZombie::GetSteeringBehavior() const
{
    // An unchecked cast: it holds because the constructor installs a CSteeringBehavior. Setting
    // another steering class on a zombie would make it undefined behaviour.
    return static_cast<CSteeringBehavior*>(GetSteering());
}

std::string CBaseZombie::GetMeshName() const { return m_meshName; }

bool CBaseZombie::IsPursuing() const
{
    const CSteeringBehavior* s = GetSteeringBehavior();
    CMovingEntity* car = ZombiePlayerCar();
    return s && s->On(STEER_PURSUIT) && car && s->GetTargetEntity1() == car;
}

// Switches to one animation and turns the previous one off, since enabled states would otherwise
// blend. If the mesh lacks the animation, m_animState stays null and nothing plays. The id is not
// range-checked, so it must be a valid EZombieAnimation below ZANIM_COUNT.
void CBaseZombie::PlayAnimation(int id, bool randomStart)
{
    if (!m_meshEntity)
        return;
    if (m_animState)
        m_animState->setEnabled(false);
    m_animState = nullptr;
    Ogre::AnimationStateSet* states = m_meshEntity->getAllAnimationStates();
    if (!states || !states->hasAnimationState(ZombieAnimationNames[id]))
        return;
    m_animState = states->getAnimationState(ZombieAnimationNames[id]);
    m_animState->setEnabled(true);
    m_animState->setTimePosition(0);
    // A looping state wraps the time into its own length, so a large offset lands somewhere within
    // the cycle: 100 s in a walk of 1.5 s becomes 1.0 s. This keeps a crowd from walking in step.
    if (randomStart)
        m_animState->setTimePosition(float(RandomFraction() * 200));
}

float CBaseZombie::GetAnimationLength(int id) const
{
    if (m_meshEntity)
        if (Ogre::AnimationStateSet* states = m_meshEntity->getAllAnimationStates())
            if (states->hasAnimationState(ZombieAnimationNames[id]))
                return states->getAnimationState(ZombieAnimationNames[id])->getLength();
    return kDefaultAnimationLength;
}

float CBaseZombie::GetAnimationTime() const
{
    return m_animState ? m_animState->getTimePosition() : 0.0f;
}

// Both ends are included: 8 and 12 give rand() % 5, so 8 to 12. The range must not be empty, as
// last == first - 1 would divide by zero. Only the index is stored; SetMaterial puts it on the
// mesh.
void CBaseZombie::PickRandomMaterial(int first, int last)
{
    m_materialId = first + std::rand() % (last - first + 1);
}

void CBaseZombie::SetMaterial()
{
    // Without a mesh nothing happens, and an index outside the table leaves the mesh with its own
    // material.
    if (m_meshEntity && m_materialId >= 0 && m_materialId < kZombieMaterialCount)
        m_meshEntity->setMaterialName(ZombieMaterials[m_materialId]);
}

void CBaseZombie::CreateEntity()
{
    // UpdateBody calls this on each update in view, so an existing mesh ends it here.
    if (m_meshEntity || !m_node)
        return;
    Ogre::SceneManager* sm = m_node->getCreator();
    Ogre::Entity* entity = sm->createEntity(m_node->getName(), GetMeshName());
    m_node->attachObject(entity);
    // The mesh must be registered before the calls below, because PlayAnimation and SetMaterial do
    // nothing without it.
    SetMeshEntity(entity);
    PlayAnimation(ZANIM_WALK1 + std::rand() % 3, true);
    // A zombie that comes back into view starts walking again, whatever state it was in when its
    // mesh was removed.
    m_stateMachine->ChangeState(new CWalk());
    SetMaterial();
    // Settling comes before the body is made, since CreateCollisionBody places the body at the
    // current position.
    SettleOnGround();
    CreateCollisionBody();
}

// Takes away what is costly to keep out of view, namely the physics body and the mesh. The node,
// health and position stay, so CreateEntity can bring the zombie back.
void CBaseZombie::DestroyEntity()
{
    if (!m_meshEntity)
        return;
    DestroyPhysicsBody();
    Ogre::Entity* entity = m_meshEntity;
    m_meshEntity = nullptr;
    // The animation state belongs to the entity, so the pointer would dangle once the entity is
    // destroyed.
    m_animState = nullptr;
    if (entity->getParentSceneNode())
        entity->getParentSceneNode()->detachObject(entity);
    entity->_getManager()->destroyEntity(entity);
}

void CBaseZombie::CreateCollisionBody()
{
    if (m_body || !gGameWorld || !gGameWorld->GetPhysicsScene())
        return;
    auto* sphere = new VX::Physics::Sphere(10.0f);
    sphere->SetGroup(VX::CG_Zombie);
    VX::Physics::RigidBodyDescription d;
    // A mass of zero or less is replaced by 1, so the body gets a positive mass.
    d.mass = m_physicMass > 0 ? m_physicMass : 1.0f;
    d.actorGroup = VX::CG_Zombie;
    // A kinematic body is not moved by forces or gravity; UpdateBody carries it along with the
    // zombie.
    d.bodyFlags = VX::Physics::BF_Kinematic;
    d.actorFlags = VX::Physics::AF_DisableResponse;
    VX::Physics::Body* body =
        gGameWorld->GetPhysicsScene()->CreateBody(GetPosition(), sphere, GetNodeOrientation(), d);
    SetPhysicsBody(body);
}

void CBaseZombie::CreateMarker()
{
    if (!m_node)
        return;
    // There is one marker per zombie: a repeated call shows the existing node again and sets its
    // hide time to one second from now. After a failed mesh load the empty node remains, so later
    // calls do not try the load again.
    if (m_markerNode)
    {
        m_markerNode->setVisible(true, true);
        m_markerHideTime = VX::NowSeconds() + 1.0;
        return;
    }
    Ogre::SceneManager* sm = m_node->getCreator();
    m_markerNode = m_node->createChildSceneNode(Ogre::Vector3(0, 6, 0));
    try
    {
        Ogre::Entity* marker = sm->createEntity("ZombieMarker_" + Ogre::StringConverter::toString(GetID()),
                                                "Meshes/Misc/zombie_marker.mesh");
        m_markerNode->attachObject(marker);
    }
    catch (const Ogre::Exception& e)
    {
        Ogre::LogManager::getSingleton().logMessage("Zombie marker: " + e.getDescription());
    }
}

void CBaseZombie::SettleOnGround()
{
    if (!m_node)
        return;
    Ogre::Vector3 p = GetPosition();
    p.y = ::GroundHeightAt(p.x, p.z, p.y);
    SetPosition(p);
}

// Starts a timer when the car comes within the interest distance and reports whether it is ready.
// Leaving the range drops the timer, so the wait begins anew next time. Squared lengths are
// compared: a distance of 400 means below 160000. UpdateMovement sets the distance to 0 when the
// view is blocked, which no squared length can be below, so a hidden car also resets the wait.
bool CBaseZombie::IsCarNearLongEnough()
{
    CMovingEntity* car = ZombiePlayerCar();
    if (car && car->GetPosition2D().DistanceSq(GetPosition2D())
                   < double(m_carInterestDistance) * double(m_carInterestDistance))
    {
        if (!m_carNearTimer)
            m_carNearTimer = std::make_unique<CooldownTimer>(m_idleTimeBeforeAttack);
        return m_carNearTimer->IsReady();
    }
    m_carNearTimer.reset();
    return false;
}

// Judges only the speed of the car and ignores its argument; distance is for the caller to check.
// The limit itself is excluded: with the default of 30, a car at 29.9 can be attacked and one at
// 30 cannot.
bool CBaseZombie::CanAttack(CBaseEntity*)
{
    CMovingEntity* car = ZombiePlayerCar();
    return car && car->GetVelocity().Length() < m_carSpeedToAttack;
}

void CBaseZombie::UpdateBody(float dt, bool keepAlive)
{
    // Zombies only ever pursue the player's car; a car replaced since the
    // last update (a new mission, a new car) is the one to follow now.
    if (CSteeringBehavior* steering = GetSteeringBehavior())
        if (steering->On(STEER_PURSUIT) && steering->GetTargetEntity1() != ZombiePlayerCar())
            steering->SetTargetEntity1(ZombiePlayerCar());
    // Out of view, the zombie neither thinks nor animates, and loses its mesh and body. With
    // keepAlive set, the camera is not asked at all.
    if (keepAlive || ZombieCameraSees(GetPosition(), 50.0f))
    {
        CreateEntity();
        m_stateMachine->Update(dt);
        if (m_animState)
            m_animState->addTime(dt);
        if (auto* body = dynamic_cast<VX::Physics::Body*>(m_body))
        {
            const Ogre::Vector3 p = GetPosition();
            // The node stands at the feet, so the sphere is held 6 units higher to cover the body.
            body->MoveGlobalPosition(Ogre::Vector3(p.x, p.y + 6.0f, p.z));
        }
    }
    else
    {
        DestroyEntity();
    }
}

void CBaseZombie::Update(float dt)
{
    VX_PROFILE("Pure AI");
    UpdateBody(dt, false);
}

void CBaseZombie::TakeHit(const DamageInfo& info)
{
    // Health stays between 0 and the maximum: 20 health less 50 damage gives 0, and negative
    // damage cannot heal above m_maxHealth.
    m_health = std::clamp(m_health - info.damage, 0.0f, m_maxHealth);
    // The m_burning check matters because each SetOnFire call starts its own chain of burn ticks;
    // a second chain would double the burn damage.
    if (!m_burning && info.damageKind == 1)
        SetOnFire();
    const double now = VX::NowSeconds();
    if (now > m_nextBloodTime)
    {
        if (const auto& blood = GetZombieWorldHooks().spawnBloodEffect)
            blood(GetPosition(), info.forceDirection);
        // Blood is held back for 0.1 s plus a random part of 0.6 s, so a burst of hits does not
        // spawn an effect for each one.
        m_nextBloodTime = now + 0.1 + RandomFraction() * 0.6;
    }
}

// Keeps the fire going by sending itself the next tick one second ahead, then takes a fifth of the
// maximum health. With 100 health a tick costs 20, so a zombie set alight at full health dies on
// about the fifth tick. The tick still pending at death is dropped by the IsDead check in
// HandleMessage.
void CBaseZombie::BurnTick()
{
    GetMessageDispatcher().SendTelegram(GetID(), GetID(), MSG_BURN_TICK, nullptr, 1.0);
    DamageInfo burn;
    burn.damage = m_maxHealth * 0.2f;
    burn.comboKind = 3;
    SendDamage(GetID(), GetID(), burn);
}

bool CBaseZombie::HandleMessage(const Telegram& msg)
{
    // A dead zombie refuses all messages, so late hits and burn ticks cannot run the death steps
    // again.
    if (IsDead())
        return false;
    if (msg.msg == MSG_BURN_TICK)
    {
        BurnTick();
        return true;
    }
    if (msg.msg != MSG_DAMAGE || !msg.extraInfo)
        return true;

    const DamageInfo& info = *static_cast<const DamageInfo*>(msg.extraInfo);
    TakeHit(info);
    if (m_health > 0)
        return true;

    const ZombieWorldHooks& hooks = GetZombieWorldHooks();
    if (hooks.playSound)
        hooks.playSound("zombie_normal_male_death", 0, false, 100);
    if (hooks.detachMoan)
        hooks.detachMoan(m_node);
    // Set before the kill is reported, so a damage message that arrives during the steps below is
    // refused and the kill counts once.
    SetDead(true);
    // A comboKind of -1 keeps the kill out of the combo count, yet the mission count below still
    // gets it.
    if (info.comboKind != -1 && hooks.registerKill)
        hooks.registerKill(info.comboKind, m_zombieType, int(m_points));
    if (hooks.addMissionKill)
        hooks.addMissionKill(m_zombieType);
    // The zombie is marked rather than deleted, because this method still needs its mesh, position
    // and target.
    if (CEntityManager* manager = CEntityManager::Instance())
        manager->MarkForCleanUp(GetID());
    if (hooks.addBloodDecal)
        hooks.addBloodDecal(GetPosition(), info.forceDirection);
    BreakIntoParts(info.forceDirection.x, info.forceDirection.y, info.forceDirection.z, info.explosive);
    if (m_targetObject)
        GetMessageDispatcher().SendTelegram(GetID(), m_targetObject->GetID(), MSG_ATTACKER_GONE, nullptr, 0.0);
    return true;
}

void CBaseZombie::SetOnFire()
{
    m_burning = true;
    if (m_node)
    {
        Ogre::SceneManager* sm = m_node->getCreator();
        const std::string name = "ZombieOnFire_" + Ogre::StringConverter::toString(GetID());
        // Without the particle template the zombie burns unseen: the flag is set and the ticks run
        // all the same.
        if (!m_fireEffect && Ogre::ParticleSystemManager::getSingleton().getTemplate("talvor/zombie_fire"))
        {
            m_fireEffect = sm->createParticleSystem(name, "talvor/zombie_fire");
            // Flames already emitted stay where they are in the world and trail behind the walking
            // zombie.
            m_fireEffect->setKeepParticlesInLocalSpace(false);
            m_node->attachObject(m_fireEffect);
        }
    }
    GetMessageDispatcher().SendTelegram(GetID(), GetID(), MSG_BURN_TICK, nullptr, 1.0);
}

void CBaseZombie::BreakIntoParts(float fx, float fy, float fz, bool scatter)
{
    if (!m_meshEntity || !gBodyLoader)
        return;
    const std::string& file = m_meshEntity->getMesh()->getName();
    std::string baseName, extension, path;
    Ogre::StringUtil::splitFullFilename(file, baseName, extension, path);
    // The mesh file name leads to the part list: "zombie_dog.mesh" gives the key
    // "Meshes/Zombies/zombie_dog". A mesh without a list leaves no parts.
    const EntityDescription* description = FindPartsDescription(*gBodyLoader, "Meshes/Zombies/" + baseName);
    if (!description)
        return;
    const ZombieWorldHooks& hooks = GetZombieWorldHooks();
    std::string material;
    if (m_meshEntity->getNumSubEntities() > 0)
        material = m_meshEntity->getSubEntity(0)->getMaterialName();
    for (const std::string& part : description->parts)
    {
        // The force carries over from part to part and fades: a push of 100 gives 80, 64, then
        // 51.2. With scatter, each part also adds a random sideways kick of up to 80 and an upward
        // one of 40 to 80, and these carry over too.
        fx *= 0.8f;
        fy *= 0.8f;
        fz *= 0.8f;
        if (scatter)
        {
            fx += float(RandomFraction() * 160 - 80);
            fy += float((RandomFraction() + 1) * 40);
            fz += float(RandomFraction() * 160 - 80);
        }
        BodyPartLaunch launch;
        launch.meshName = part + ".mesh";
        launch.collisionName = part + "_c1.nxs";
        launch.impulse = Ogre::Vector3(fx, fy, fz);
        launch.position = GetPosition();
        launch.scale = m_node->getScale();
        launch.orientation = GetNodeOrientation();
        launch.material = material;
        // About half of the parts get a trail, and a burning zombie's parts get a different one.
        if (RandomFraction() > 0.5)
            launch.trailEffect = m_burning ? 7 : 6;
        if (hooks.spawnBodyPart)
            hooks.spawnBodyPart(launch);
    }
}

// Lands the blow at once, without testing distance, car speed or m_nextAttackTime; the caller must
// have decided that the attack is due.
void CBaseZombie::Attack()
{
    CMovingEntity* car = ZombiePlayerCar();
    if (!car)
        return;
    DamageInfo hit;
    hit.damage = m_damage;
    SendDamage(GetID(), car->GetID(), hit);
    const ZombieWorldHooks& hooks = GetZombieWorldHooks();
    if (hooks.spawnCarHitEffect)
    {
        const Vector2D p = GetObstacleHitPoint();
        hooks.spawnCarHitEffect(Ogre::Vector3(float(p.x), 0.0f, float(p.y)));
    }
    if (hooks.playAt && m_node)
        hooks.playAt("Zombie/attack", 0, m_node->getName());
    const Vector2D target = car->GetPosition2D();
    TurnTowards(target.x, target.y);
    // The frequency is in attacks per second: 2 means the next one in 0.5 s, and 0.5 means in 2 s.
    m_nextAttackTime = VX::NowSeconds() + 1.0 / m_attackFrequency;
}

void CBaseZombie::UpdateMovement(float dt)
{
    m_lastFrameTime = dt;
    const bool pushed = m_steeringForce.LengthSq() >= kSmallestNormal;
    if (!pushed)
    {
        const Vector2D force = GetSteering() ? GetSteering()->Calculate() : Vector2D();
        m_velocity += force / m_mass * dt;
        // Walking is capped at half of m_maxSpeed, so 20 allows 10. A push replaces the velocity
        // outright and is not capped.
        m_velocity.Truncate(m_maxSpeed * 0.5);
    }
    else
    {
        m_velocity = m_steeringForce;
    }
    // A zombie that is almost still keeps its last heading, as a vector near zero has no usable
    // direction.
    if (m_velocity.Length() > Vector2D::kEpsilon)
    {
        m_heading = Vec2DNormalize(m_velocity);
        m_side = m_heading.Perp();
    }
    const Ogre::Vector3 position = GetPosition();
    // The zombie walks on the ground it meets: up onto a pavement, down onto
    // the road.
    const double nextX = position.x + m_velocity.x * dt, nextZ = position.z + m_velocity.y * dt;
    const Ogre::Vector3 next(float(nextX), ::GroundHeightAt(nextX, nextZ, position.y), float(nextZ));

    // A zombie that cannot see the car has no interest in it. It looks from
    // its eyes, above the slab it may stand on.
    m_carInterestDistance = m_carInterestBase;
    CMovingEntity* car = ZombiePlayerCar();
    const VX::Physics::Scene* scene = gGameWorld ? gGameWorld->GetPhysicsScene() : nullptr;
    if (car && scene)
    {
        const Ogre::Vector3 eye = position + Ogre::Vector3(0, kEyeHeight, 0);
        Ogre::Vector3 toCar = car->GetPosition() - eye;
        const float distance = toCar.length();
        // Guards the division that makes the direction a unit vector. The ray ends at the car's
        // distance, so shapes behind the car do not block the view.
        if (distance > 0)
        {
            toCar /= distance;
            if (scene->RaycastAnyShape(eye, toCar, VX::Physics::ST_All, 3u, distance))
                m_carInterestDistance = 0;
        }
    }

    TurnAndMove(next, pushed);
    // A push lasts one update; whoever pushes the zombie has to set the force again for the next.
    m_steeringForce = Vector2D(0, 0);
}

// Type 1 skips the random mesh choice of the base constructor, so the material picked here is the
// one CreateEntity will apply.
CToughZombie::CToughZombie(float health, float damage, float attackFrequency, double x, double z, float physicMass,
                           double maxSpeed, double maxTurnRate)
    : CBaseZombie("ZombieTough_", 1, health, damage, attackFrequency, x, z, physicMass, maxSpeed, maxTurnRate)
{
    PickRandomMaterial(6, 7);
}

// The base name must match a key in the part descriptions and the list in PrecacheColMeshes, or
// the kill leaves no parts or has to load them on the spot.
std::string CToughZombie::GetMeshName() const { return "Meshes/Zombies/zombie_tough.mesh"; }

// Type 3, with nodes named "ZombieExploding_" plus the ID; code that looks a dog up by node name
// has to use that prefix.
CDogZombie::CDogZombie(float health, float damage, float attackFrequency, double x, double z, float physicMass,
                       double maxSpeed, double maxTurnRate)
    : CBaseZombie("ZombieExploding_", 3, health, damage, attackFrequency, x, z, physicMass, maxSpeed, maxTurnRate)
{
    PickRandomMaterial(15, 17);
}

std::string CDogZombie::GetMeshName() const { return "Meshes/Zombies/zombie_dog.mesh"; }
