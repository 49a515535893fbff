#pragma once
// Every short-lived visual effect of a game: rings of ready-made particle
// systems per effect id, one-off particle systems and ground decals. Pooled
// effects never create or destroy anything during play; one-offs and decals
// are bounded by dropping the oldest.
#include <OgreVector.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Ogre
{
class Entity;
class ParticleSystem;
class SceneManager;
class SceneNode;
} // namespace Ogre

class ParticlePool
{
public:
    ParticlePool(Ogre::SceneManager* sceneManager, const std::string& templateName, bool keepLocal,
                 bool emittersOn, unsigned size);
    ~ParticlePool();
    // Forgets its systems and nodes, which the scene manager destroys itself.
    void Abandon();
    ParticlePool(const ParticlePool&) = delete;
    ParticlePool& operator=(const ParticlePool&) = delete;

    // Restarts the next system of the ring at the node, or at (x, 3, z).
    void SpawnAt(Ogre::SceneNode* node, const Ogre::Vector3& direction, double x, double z);
    // Places the next system like SpawnAt but leaves its emitters alone.
    Ogre::ParticleSystem* SpawnAttached(Ogre::SceneNode* node, const Ogre::Vector3& direction, double x, double z);

    const std::string& GetTemplateName() const { return m_templateName; }
    unsigned GetSize() const { return m_size; }
    unsigned GetNextIndex() const { return m_next; }
    Ogre::ParticleSystem* GetSystem(unsigned i) const { return m_systems[i]; }
    Ogre::SceneNode* GetNode(unsigned i) const { return m_nodes[i]; }

private:
    Ogre::ParticleSystem* Place(Ogre::SceneNode* node, const Ogre::Vector3& direction, double x, double z);

    Ogre::SceneManager* m_sceneManager;
    std::string m_templateName;
    std::vector<Ogre::ParticleSystem*> m_systems;
    std::vector<Ogre::SceneNode*> m_nodes;
    unsigned m_next = 0;
    unsigned m_size;
};

class CEffectsManager
{
public:
    static constexpr int kEffectCount = 45;
    static constexpr size_t kMaxOneOffParticles = 100;
    static constexpr size_t kMaxDecals = 250;

    struct PoolSpec
    {
        const char* templateName;
        bool keepLocal;
        bool emittersOn;
        unsigned size;
    };
    // The template, flags and ring size of an effect id (0..44).
    static const PoolSpec& GetPoolSpec(int id);

    // preload = false skips loading the meshes and materials of decals,
    // projectiles and zombies (a scene without the game's content).
    explicit CEffectsManager(Ogre::SceneManager* sceneManager, bool preload = true);
    ~CEffectsManager();
    CEffectsManager(const CEffectsManager&) = delete;
    CEffectsManager& operator=(const CEffectsManager&) = delete;

    void SpawnEffect(int id, Ogre::SceneNode* node, const Ogre::Vector3& direction, double x, double z);
    Ogre::ParticleSystem* SpawnAttachedEffect(int id, Ogre::SceneNode* node, const Ogre::Vector3& direction,
                                              double x, double z);
    void SpawnBloodEffect(const Ogre::Vector3& direction, double x, double z);
    void SpawnCarHitEffect(double x, double z);
    void AddBloodDecal(const Ogre::Vector3& direction, double x, double z);
    void AddExplosionDecal(double x, double z);
    void CreateParticle(const std::string& templateName, double x, double z);
    void ClearDecals();
    void Clear();
    void FastForwardPool(int id);

    ParticlePool* GetPool(int id) const;
    size_t GetOneOffCount() const { return m_oneOffs.size(); }
    size_t GetDecalCount() const { return m_decals.size(); }
    int GetNameCounter() const { return m_nameCounter; }
    // The names of the one-off systems and decal entities, oldest first.
    std::vector<std::string> GetOneOffNames() const;
    std::vector<std::string> GetDecalNames() const;
    Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }

private:
    struct Record
    {
        Ogre::MovableObject* object;
        Ogre::SceneNode* node;
    };
    void Preload();
    void BuildPools();
    void AddDecal(const std::string& name, const std::string& mesh, const Ogre::Vector3& direction, double x,
                  double z);
    void DestroyRecord(const Record& r, bool particle);
    void CheckId(int id) const;

    Ogre::SceneManager* m_sceneManager;
    std::deque<Record> m_oneOffs;
    std::deque<Record> m_decals;
    int m_nameCounter = 0;
    std::map<int, ParticlePool*> m_pools;
};

// The game's manager, built in the game world's scene manager on first use
// (VehicleWorld's scene manager, Ogre's first one otherwise).
CEffectsManager& GetEffectsManager();
// Lets a test or the game mode put its own manager in place (null resets).
void SetEffectsManager(CEffectsManager* manager);
