/*
 * Routes the pickups and particles that the scene loader finds in a city into the game world and
 * its factories. The installed object holds a raw world pointer, so it must be removed with null
 * before that world dies.
 */
#include "GameEngine/World/GameWorldSceneElements.h"

#include "GameEngine/Entities/WorldEntity.h"
#include "GameEngine/World/GameWorld.h"
#include "SceneLoader/SceneGameElements.h"

#include <memory>

namespace
{
class CitySceneElements : public VX::SceneGameElements
{
public:
    explicit CitySceneElements(CGameWorld* world) : m_world(world) {}

    void AddWeaponGiver(int weaponId, float x, float z, const PickupProperties& p) override
    {
        Keep(m_world->AddWeaponGiver(weaponId, x, z), p);
    }
    void AddMoneyGiver(const std::string& type, float x, float z, const PickupProperties& p) override
    {
        // Money found in the city is collected once per mission.
        if (CWorldEntity* giver = m_world->AddMoneyGiver(type, x, z))
            Configure(giver, p);
    }
    void AddTurboGiver(float x, float z, const PickupProperties& p) override
    {
        Keep(m_world->AddTurboGiver(x, z), p);
    }
    void AddHealthGiver(float x, float z, const PickupProperties& p) override
    {
        Keep(m_world->AddHealthGiver(x, z), p);
    }
    void AddWorldParticle(const std::string& particleName, const Ogre::Vector3& position,
                          const PickupProperties& p) override
    {
        if (const auto& particle = GetGameWorldFactories().worldParticle)
            particle(particleName, position, p);
    }

private:
    static void Configure(CWorldEntity* pickup, const PickupProperties& p)
    {
        if (const auto& configure = GetGameWorldFactories().configurePickup)
            configure(pickup, p);
    }
    // Raising the alive flag is what makes a placed pickup last, since the world's
    // RemoveInactiveTriggers drops triggers whose flag is clear. A null pickup, from a factory
    // that makes nothing, is skipped.
    static void Keep(CWorldEntity* pickup, const PickupProperties& p)
    {
        if (!pickup)
            return;
        Configure(pickup, p);
        pickup->SetAlive(true);
    }
    CGameWorld* m_world;
};

// Owns the installed object; the loader is handed only its raw pointer.
std::unique_ptr<CitySceneElements> gElements;
} // namespace

void InstallGameWorldSceneElements(CGameWorld* world)
{
    if (!world)
    {
        // The loader lets go first, so it is not left pointing at the object freed next.
        VX::SceneGameElements::Install(nullptr);
        gElements.reset();
        return;
    }
    gElements = std::make_unique<CitySceneElements>(world);
    VX::SceneGameElements::Install(gElements.get());
}
