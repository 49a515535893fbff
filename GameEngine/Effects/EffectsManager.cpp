/*
 * Serves a game's short-lived effects from a ring of ready-made particle systems per effect id, a
 * queue of one-off particle systems and a queue of ground decals. The constructor loads resources,
 * builds the rings from the table and pre-runs the tracer rings. A pooled spawn checks its id,
 * takes the ring's next system, hooks it to the caller's node or the pool's own and advances the
 * ring. One-offs and decals share one name counter and drop their oldest entry at the cap. Clear
 * has to run while the scene manager still lives.
 */
#include "GameEngine/Effects/EffectsManager.h"

#include "GameEngine/Vehicle/VehicleWorld.h"
#include "GameEngine/World/WorldObjects.h"

#include <Ogre.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
// The index is the effect id, and ids appear as bare numbers further down: 8 to 13 for blood
// bursts, 14 to 18 for car hits, 39 to 41 for tracers. Inserting or moving a row shifts them, so a
// new effect belongs at the end, with kEffectCount raised to match. Only rows 39 to 44 start with
// their emitters on.
const CEffectsManager::PoolSpec kPools[CEffectsManager::kEffectCount] = {
    {"talvor/mg_muzzle_lvl1", true, false, 50},
    {"talvor/mg_muzzle_lvl2", true, false, 50},
    {"talvor/mg_muzzle_lvl3", true, false, 50},
    {"talvor/flamethrower_fire_lvl1", false, false, 50},
    {"talvor/flamethrower_fire_lvl2", false, false, 50},
    {"talvor/flamethrower_fire_lvl3", false, false, 50},
    {"talvor/blood_trail", false, false, 100},
    {"talvor/blood_fire_trail", false, false, 100},
    {"talvor/zombiedeath_1", true, false, 5},
    {"talvor/zombiedeath_2", true, false, 5},
    {"talvor/zombiedeath_3", true, false, 5},
    {"talvor/zombiedeath_4", true, false, 5},
    {"talvor/zombiedeath_5", true, false, 5},
    {"talvor/zombiedeath_6", true, false, 5},
    {"talvor/car_zombie_hit_1", true, false, 5},
    {"talvor/car_zombie_hit_2", true, false, 5},
    {"talvor/car_zombie_hit_3", true, false, 5},
    {"talvor/car_zombie_hit_4", true, false, 5},
    {"talvor/car_zombie_hit_5", true, false, 5},
    {"talvor/rocket_explosion_smoke", true, false, 10},
    {"talvor/rocket_explosion_fire", true, false, 10},
    {"talvor/rocket_explosion_wave", true, false, 10},
    {"talvor/destructible/car_explosion_smoke", true, false, 10},
    {"talvor/destructible/car_explosion_fire", true, false, 10},
    {"talvor/destructible/car_explosion_wave", true, false, 10},
    {"talvor/mg_wall_hit", true, false, 50},
    {"talvor/rocket_explosion_fire_lvl1", true, false, 10},
    {"talvor/rocket_explosion_fire_lvl2", true, false, 10},
    {"talvor/rocket_explosion_fire_lvl3", true, false, 10},
    {"talvor/rocket_explosion_smoke_lvl1", true, false, 10},
    {"talvor/rocket_explosion_smoke_lvl2", true, false, 10},
    {"talvor/rocket_explosion_smoke_lvl3", true, false, 10},
    {"talvor/rocket_explosion_wave_lvl1", true, false, 10},
    {"talvor/rocket_explosion_wave_lvl2", true, false, 10},
    {"talvor/rocket_explosion_wave_lvl3", true, false, 10},
    {"talvor/death_exploding_1", true, false, 10},
    {"talvor/turbo_trail_lvl1", true, false, 50},
    {"talvor/turbo_trail_lvl2", true, false, 50},
    {"talvor/turbo_trail_lvl3", true, false, 50},
    {"talvor/mg_tracer_lvl1", true, true, 100},
    {"talvor/mg_tracer_lvl2", true, true, 100},
    {"talvor/mg_tracer_lvl3", true, true, 100},
    {"talvor/rocket_trail_lvl1", false, true, 20},
    {"talvor/rocket_trail_lvl2", false, true, 20},
    {"talvor/rocket_trail_lvl3", false, true, 20},
};

// Enabling an emitter also restarts its duration in Ogre, so passing true for a system whose
// emitters are already on plays a timed burst again.
void SetEmitters(Ogre::ParticleSystem* system, bool on)
{
    for (unsigned short i = 0; i < system->getNumEmitters(); ++i)
        system->getEmitter(i)->setEnabled(on);
}

void PreloadMesh(const std::string& name)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceExistsInAnyGroup(name))
    {
        Ogre::LogManager::getSingleton().logWarning("Effects: no mesh " + name + " to preload");
        return;
    }
    Ogre::MeshManager::getSingleton().load(name, Ogre::RGN_DEFAULT, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
                                           Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true, true);
}

void PreloadMaterial(const std::string& name)
{
    Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName(name, Ogre::RGN_DEFAULT);
    if (!m)
    {
        Ogre::LogManager::getSingleton().logWarning("Effects: no material " + name + " to preload");
        return;
    }
    m->load();
}

// Holds just the manager built by GetEffectsManager, while Current may also point to one passed in
// from outside. The split tells SetEffectsManager which manager it may destroy.
std::unique_ptr<CEffectsManager>& Owned()
{
    static std::unique_ptr<CEffectsManager> manager;
    return manager;
}
CEffectsManager*& Current()
{
    static CEffectsManager* manager = nullptr;
    return manager;
}
} // namespace

// ---------------------------------------------------------------- pool

ParticlePool::ParticlePool(Ogre::SceneManager* sceneManager, const std::string& templateName, bool keepLocal,
                           bool emittersOn, unsigned size)
    : m_sceneManager(sceneManager), m_templateName(templateName), m_size(size)
{
    for (unsigned i = 0; i < size; ++i)
    {
        // Names are template plus index, such as talvor/mg_wall_hit0 to talvor/mg_wall_hit49. Ogre
        // rejects duplicates, so a scene manager can hold just one live pool per template.
        Ogre::ParticleSystem* s = sceneManager->createParticleSystem(templateName + std::to_string(i), templateName);
        s->setKeepParticlesInLocalSpace(keepLocal);
        m_systems.push_back(s);
        m_nodes.push_back(sceneManager->getRootSceneNode()->createChildSceneNode());
        SetEmitters(s, emittersOn);
    }
}

// Emptying the lists leaves the destructor's loop nothing to do, so the pool can be deleted after
// its scene manager is gone.
void ParticlePool::Abandon()
{
    m_systems.clear();
    m_nodes.clear();
}

ParticlePool::~ParticlePool()
{
    for (unsigned i = 0; i < m_systems.size(); ++i)
    {
        m_systems[i]->detachFromParent();
        m_sceneManager->destroyParticleSystem(m_systems[i]);
        m_sceneManager->destroySceneNode(m_nodes[i]);
    }
}

// Takes the system at m_next without moving the ring on; SpawnAt and SpawnAttached do that
// afterwards. The system may still be playing from its last use and is then pulled away from
// there. With a node given, direction, x and z are ignored.
Ogre::ParticleSystem* ParticlePool::Place(Ogre::SceneNode* node, const Ogre::Vector3& direction, double x, double z)
{
    Ogre::ParticleSystem* s = m_systems[m_next];
    if (s->isAttached())
        s->detachFromParent();
    if (node)
        node->attachObject(s);
    else
    {
        Ogre::SceneNode* own = m_nodes[m_next];
        own->setPosition(float(x), 3.0f, float(z));
        own->attachObject(s);
        if (direction != Ogre::Vector3::ZERO)
        {
            // The one vector is carried from emitter to emitter, so each
            // normalises what the previous one left.
            Ogre::Vector3 d = direction;
            for (unsigned short i = 0; i < s->getNumEmitters(); ++i)
            {
                d.normalise();
                // With direction (3, 0, 4) the first emitter gets (0.6, 1, 0.8), 45 degrees
                // upward. The second normalises that to about (0.42, 0.71, 0.57) and gets (0.42,
                // 1, 0.57), so each further emitter points more steeply.
                d.y = 1.0f;
                s->getEmitter(i)->setDirection(d);
            }
        }
    }
    return s;
}

void ParticlePool::SpawnAt(Ogre::SceneNode* node, const Ogre::Vector3& direction, double x, double z)
{
    Ogre::ParticleSystem* s = Place(node, direction, x, z);
    SetEmitters(s, true);
    // In a ring of 5 the sixth spawn reuses the first system, even if its effect is still running.
    // The modulo needs a size of at least 1.
    m_next = (m_next + 1) % m_size;
}

// The pool still owns the returned system: the caller must not destroy it, and the m_size-th spawn
// after this one takes it back. Its emitters stay as they were last left, so the caller switches
// them as needed.
Ogre::ParticleSystem* ParticlePool::SpawnAttached(Ogre::SceneNode* node, const Ogre::Vector3& direction, double x,
                                                  double z)
{
    Ogre::ParticleSystem* s = Place(node, direction, x, z);
    m_next = (m_next + 1) % m_size;
    return s;
}

// ---------------------------------------------------------------- manager

const CEffectsManager::PoolSpec& CEffectsManager::GetPoolSpec(int id)
{
    if (id < 0 || id >= kEffectCount)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "No effect id " + std::to_string(id),
                    "CEffectsManager::GetPoolSpec");
    return kPools[id];
}

CEffectsManager::CEffectsManager(Ogre::SceneManager* sceneManager, bool preload) : m_sceneManager(sceneManager)
{
    if (preload)
        Preload();
    BuildPools();
    // These are the tracer rows of kPools. FastForwardPool checks its id against m_pools, so the
    // pools have to be built first.
    for (int id = 39; id <= 41; ++id)
        FastForwardPool(id);
}

CEffectsManager::~CEffectsManager()
{
    // At exit the scene manager may already be gone, and it takes the
    // particle systems and their nodes with it: only our own records go
    // here (the game mode's teardown calls Clear while the scene lives).
    for (auto& p : m_pools)
    {
        p.second->Abandon();
        delete p.second;
    }
}

// Loads ahead what would otherwise be loaded in the middle of play. The 9 blood splats and 7 burns
// match the random picks in AddBloodDecal and AddExplosionDecal, so a new variant has to be added
// in both places.
void CEffectsManager::Preload()
{
    for (int k = 1; k <= 9; ++k)
        PreloadMesh("Meshes/Props/Decals/decal_blood_splat_" + std::to_string(k) + ".mesh");
    for (int k = 1; k <= 7; ++k)
        PreloadMesh("Meshes/Props/Decals/decal_burn0" + std::to_string(k) + ".mesh");
    for (const char* m : {"Meshes/Projectiles/projectile_rocket.mesh", "Meshes/Projectiles/projectile_railgun_01.mesh",
                          "Meshes/Projectiles/projectile_railgun_02.mesh", "Meshes/Zombies/zombie_normal.mesh",
                          "Meshes/Zombies/zombie_thrower_female.mesh", "Meshes/Zombies/zombie_thrower_fat_female.mesh",
                          "Meshes/Zombies/zombie_tough.mesh", "Meshes/Zombies/zombie_exploding.mesh",
                          "Meshes/Zombies/zombie_dog.mesh"})
        PreloadMesh(m);
    for (const std::string& m : GetWorldObjects().zombieMaterials)
        PreloadMaterial(m);
    std::vector<std::string> materials = {"Effects/rocket_light", "Effects/rocket_fire", "Particles/Blood_splat",
                                          "Particles/Blood", "Particles/Blood4", "Particles/explosion"};
    for (int k = 2; k <= 6; ++k)
        materials.push_back("Particles/explosion" + std::to_string(k));
    for (int k = 1; k <= 9; ++k)
        materials.push_back("Particles/decal_blood_splat_" + std::to_string(k));
    for (int k = 1; k <= 9; ++k)
        materials.push_back("Decals/decal_blood_splat_" + std::to_string(k));
    for (const char* m : {"Decals/concrete_splinter_big03", "Particles/weapon_logo", "Particles/TurboParticle3",
                          "Particles/SmokeParticle01", "Particles/TurboParticle1", "Particles/tracer2",
                          "Particles/TurboParticle2", "Particles/TurboParticle1", "HUD/turbo_icon", "HUD/rockets_icon",
                          "HUD/railgun_icon", "HUD/flamethrower_icon"})
        materials.push_back(m);
    for (const std::string& m : materials)
        PreloadMaterial(m);
    std::vector<std::string> meshes = {"Meshes/Projectiles/projectile_rocket.mesh",
                                       "Meshes/Projectiles/projectile_bottle_01.mesh"};
    for (int k = 1; k <= 3; ++k)
        meshes.push_back("Meshes/Projectiles/projectile_brick_0" + std::to_string(k) + ".mesh");
    for (int k = 1; k <= 4; ++k)
        meshes.push_back("Meshes/Projectiles/projectile_can_0" + std::to_string(k) + ".mesh");
    for (const char* m : {"Meshes/Projectiles/projectile_hammer.mesh", "Meshes/Projectiles/projectile_rock_01.mesh",
                          "Meshes/Projectiles/projectile_rock_02.mesh", "Meshes/Projectiles/projectile_wrench.mesh"})
        meshes.push_back(m);
    for (const std::string& m : meshes)
        PreloadMesh(m);
}

void CEffectsManager::BuildPools()
{
    for (int id = 0; id < kEffectCount; ++id)
    {
        const PoolSpec& p = kPools[id];
        m_pools[id] = new ParticlePool(m_sceneManager, p.templateName, p.keepLocal, p.emittersOn, p.size);
    }
}

// Tests the map rather than the id's range, so after Clear every id throws. It has to come before
// m_pools[id], where operator[] would insert a null pointer for an unknown id.
void CEffectsManager::CheckId(int id) const
{
    if (!m_pools.count(id))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "No effect id " + std::to_string(id), "CEffectsManager");
}

ParticlePool* CEffectsManager::GetPool(int id) const
{
    auto it = m_pools.find(id);
    return it == m_pools.end() ? nullptr : it->second;
}

void CEffectsManager::SpawnEffect(int id, Ogre::SceneNode* node, const Ogre::Vector3& direction, double x, double z)
{
    CheckId(id);
    m_pools[id]->SpawnAt(node, direction, x, z);
}

Ogre::ParticleSystem* CEffectsManager::SpawnAttachedEffect(int id, Ogre::SceneNode* node,
                                                           const Ogre::Vector3& direction, double x, double z)
{
    CheckId(id);
    return m_pools[id]->SpawnAttached(node, direction, x, z);
}

void CEffectsManager::SpawnBloodEffect(const Ogre::Vector3& direction, double x, double z)
{
    // rand() % 6 gives 0 to 5, so this picks ids 8 to 13, the six zombiedeath rows.
    SpawnEffect(8 + rand() % 6, nullptr, direction, x, z);
}

void CEffectsManager::SpawnCarHitEffect(double x, double z)
{
    SpawnEffect(14 + rand() % 5, nullptr, Ogre::Vector3::ZERO, x, z);
}

// The node goes first: Ogre detaches a scene node's objects when it is destroyed, which leaves the
// object free to be destroyed next. The flag picks the cast and the destroy call, so it must be
// true for records of m_oneOffs and false for those of m_decals.
void CEffectsManager::DestroyRecord(const Record& r, bool particle)
{
    if (r.node)
    {
        m_sceneManager->getRootSceneNode()->removeChild(r.node);
        m_sceneManager->destroySceneNode(r.node);
    }
    if (r.object)
    {
        if (particle)
            m_sceneManager->destroyParticleSystem(static_cast<Ogre::ParticleSystem*>(r.object));
        else
            m_sceneManager->destroyEntity(static_cast<Ogre::Entity*>(r.object));
    }
}

void CEffectsManager::AddDecal(const std::string& name, const std::string& mesh, const Ogre::Vector3& direction,
                               double x, double z)
{
    if (m_decals.size() >= kMaxDecals)
    {
        DestroyRecord(m_decals.front(), false);
        m_decals.pop_front();
    }
    Ogre::Entity* e = m_sceneManager->createEntity(name, mesh);
    Ogre::SceneNode* n = m_sceneManager->getRootSceneNode()->createChildSceneNode();
    n->setPosition(float(x), -0.1f, float(z));
    n->attachObject(e);
    n->setOrientation(Ogre::Quaternion::IDENTITY);
    if (direction != Ogre::Vector3::ZERO)
    {
        Ogre::Vector3 d = direction.normalisedCopy();
        // Turns the mesh's local z axis towards the direction on the ground: (1, 0, 0) gives
        // atan2(1, 0), a quarter turn.
        n->yaw(Ogre::Radian(std::atan2(d.x, d.z)));
    }
    m_decals.push_back({e, n});
    // Never reset, so a dropped decal's name is not used again; Ogre throws on a duplicate entity
    // name. One-off particles draw from the same counter.
    ++m_nameCounter;
}

void CEffectsManager::AddBloodDecal(const Ogre::Vector3& direction, double x, double z)
{
    int k = rand() % 9 + 1;
    AddDecal("DecalBlood_" + std::to_string(m_nameCounter),
             "Meshes/Props/Decals/decal_blood_splat_" + std::to_string(k) + ".mesh", direction, x, z);
}

void CEffectsManager::AddExplosionDecal(double x, double z)
{
    int k = rand() % 7 + 1;
    AddDecal("DecalExplosion_" + std::to_string(m_nameCounter),
             "Meshes/Props/Decals/decal_burn0" + std::to_string(k) + ".mesh", Ogre::Vector3::ZERO, x, z);
}

// Nothing notices when such a system has finished playing: it stays until 100 newer one-offs push
// it out or ClearDecals runs.
void CEffectsManager::CreateParticle(const std::string& templateName, double x, double z)
{
    if (m_oneOffs.size() >= kMaxOneOffParticles)
    {
        DestroyRecord(m_oneOffs.front(), true);
        m_oneOffs.pop_front();
    }
    Ogre::ParticleSystem* s =
        m_sceneManager->createParticleSystem("Particle_" + std::to_string(m_nameCounter), templateName);
    Ogre::SceneNode* n = m_sceneManager->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(float(x), 3, float(z)));
    n->attachObject(s);
    m_oneOffs.push_back({s, n});
    ++m_nameCounter;
}

// Removes the one-off particle systems as well as the decals. Pools and name counter are
// untouched, so spawning can go on straight away.
void CEffectsManager::ClearDecals()
{
    for (const Record& r : m_oneOffs)
        DestroyRecord(r, true);
    m_oneOffs.clear();
    for (const Record& r : m_decals)
        DestroyRecord(r, false);
    m_decals.clear();
}

// Deleting a pool destroys its systems and nodes through the scene manager, which must still be
// alive. Emptying the map keeps the destructor from deleting the pools twice, and makes pooled
// spawns throw from here on. Decals and one-offs are left to ClearDecals.
void CEffectsManager::Clear()
{
    for (auto& p : m_pools)
        delete p.second;
    m_pools.clear();
}

// Fills the systems with particles in advance, so a tracer has its streak as soon as it is
// attached. This relies on the tracer rows having emitters on, or nothing would be emitted, and
// particles in local space, so that they follow whichever node the system is hooked to later.
void CEffectsManager::FastForwardPool(int id)
{
    CheckId(id);
    ParticlePool* pool = m_pools[id];
    // 100 is the ring size of the tracer pools, so each system is handled once and m_next ends
    // where it began.
    for (int i = 0; i < 100; ++i)
    {
        // Ogre skips the update of a particle system without a parent node, hence this temporary
        // one. Its name is fixed, so it is destroyed before the next pass.
        Ogre::SceneNode* node = m_sceneManager->getRootSceneNode()->createChildSceneNode("BulletFastForward_");
        Ogre::ParticleSystem* s = pool->SpawnAttached(node, Ogre::Vector3::ZERO, 0, 0);
        for (unsigned short e = 0; e < s->getNumEmitters(); ++e)
        {
            Ogre::ParticleEmitter* emitter = s->getEmitter(e);
            emitter->setPosition(Ogre::Vector3(30, 0, 0));
            // At this speed a particle drifts just 0.003 units in the 30 seconds simulated below,
            // and its long lifetime keeps it there afterwards.
            emitter->setParticleVelocity(0.0001f);
            emitter->setTimeToLive(999999.0f);
            // The tracer's streak length.
            s->setDefaultHeight(51.0f);
        }
        s->fastForward(30.0f, 0.1f);
        m_sceneManager->getRootSceneNode()->removeChild("BulletFastForward_");
        node->detachAllObjects();
        m_sceneManager->destroySceneNode(node);
    }
}

std::vector<std::string> CEffectsManager::GetOneOffNames() const
{
    std::vector<std::string> names;
    for (const Record& r : m_oneOffs)
        names.push_back(r.object->getName());
    return names;
}

std::vector<std::string> CEffectsManager::GetDecalNames() const
{
    std::vector<std::string> names;
    for (const Record& r : m_decals)
        names.push_back(r.object->getName());
    return names;
}

CEffectsManager& GetEffectsManager()
{
    if (!Current())
    {
        // The scene manager of WorldObjects comes first and that of VehicleWorld is the fallback;
        // with neither set the call throws.
        Ogre::SceneManager* sm = GetWorldObjects().sceneManager;
        if (!sm)
            sm = GetVehicleWorld().sceneManager;
        if (!sm)
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "The effects need the game world's scene manager",
                        "GetEffectsManager");
        Owned() = std::make_unique<CEffectsManager>(sm);
        Current() = Owned().get();
    }
    return *Current();
}

void SetEffectsManager(CEffectsManager* manager)
{
    // The manager made here is replaced while its scene still stands: its
    // pools go with it.
    if (Owned() && manager != Owned().get())
    {
        // The destructor merely abandons the pools, so without this call their systems and nodes
        // would stay in the scene and their names would block a later manager's pools.
        Owned()->Clear();
        Owned().reset();
    }
    // A manager passed in stays the caller's, who must replace it here before destroying it. After
    // null, the next GetEffectsManager builds a new one.
    Current() = manager;
}
