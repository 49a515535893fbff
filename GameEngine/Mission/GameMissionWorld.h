#pragma once
// The mission's world in the game: CGameWorld's factories and the real
// triggers, hideouts, props and particles. Each view looks its entity up by
// id, so a view outliving its entity reads as empty instead of dangling.
#include "GameEngine/Mission/MissionWorld.h"

#include <memory>
#include <vector>

class GameMissionWorld : public IMissionWorld
{
public:
    GameMissionWorld();
    ~GameMissionWorld() override;

    // Drops the views of the previous mission's objects.
    void Clear();

    IMissionSafeHouse* AddSafeHouse(int x, int z, const Ogre::Quaternion& orientation, int civilianX, int civilianZ,
                                    const MissionShapes& shapes) override;
    IMissionRescuePoint* AddRescueTrigger(int civiliansToRescue, int x, int z) override;
    IMissionHideout* AddHideout(const std::string& meshFile, int x, int z, const Ogre::Quaternion& orientation,
                                const Ogre::Vector3& scale, float health) override;
    void SpawnZombies(int count, int zombieType, IMissionHideout* hideout, const MissionRect& area) override;
    void AddHealthGiver(int x, int z, int respawnSeconds, int amount) override;
    void AddTurboGiver(int x, int z, int respawnSeconds, int amount) override;
    void AddWeaponGiver(int weaponId, int x, int z, const PickupProperties& properties) override;
    void AddMoneyGiver(const std::string& size, int x, int z, int amount) override;
    void AddCollisionTrigger(int x, int z, const MissionShapes& shapes) override;
    void AddPropMesh(const std::string& meshFile, const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                     const Ogre::Vector3& scale) override;
    void AddWorldParticle(const std::string& particleName, const Ogre::Vector3& position) override;
    IMissionZombieArea* AddZombieArea(int radius, int x, int z) override;
    IMissionFinishTrigger* AddGameFinishTrigger(int x, int z) override;
    void LoadHideoutsFromOtherMissions(int missionNumber) override;
    void SpawnPlayerCar(const Ogre::Vector3& position, const Ogre::Quaternion& orientation) override;

    struct View;

private:
    std::vector<std::unique_ptr<View>> m_views;
};
