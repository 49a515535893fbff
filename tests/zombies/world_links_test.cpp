// The zombies as the game's world objects see them: the marker a counting
// trigger refreshes and the materials preloaded with the effects.
#include "zombie_env.h"

#include "GameEngine/Entities/WorldEntity.h"
#include "GameEngine/Scene/CityPhysics.h"
#include "GameEngine/World/WorldObjects.h"
#include "GameEngine/World/WorldObjectsWiring.h"
#include "GameEngine/World/Zombie.h"
#include "GameEngine/World/ZombieSpawner.h"

#include <OgreMeshManager.h>
#include <OgreEntity.h>
#include <OgreSceneManager.h>
#include <OgreStringConverter.h>

class ZombieWorldLinksTest : public ZombieWorldTest
{
protected:
    void SetUp() override
    {
        ZombieWorldTest::SetUp();
        Ogre::MeshManager::getSingleton().createPlane(kMarker, Ogre::RGN_DEFAULT,
                                                          Ogre::Plane(Ogre::Vector3::UNIT_Y, 0), 10, 10, 1, 1, true, 1, 1, 1,
                                                          Ogre::Vector3::UNIT_Z);
        savedObjects = GetWorldObjects();
        savedHooks = GetZombieWorldHooks();
        InstallWorldObjects();
    }
    void TearDown() override
    {
        // The game's effects and HUD are not here: the world goes without.
        GetWorldObjects() = savedObjects;
        GetZombieWorldHooks() = savedHooks;
        CWorldEntity::SetPhysicsBodyFactory(nullptr);
        VX::CityPhysics::SetDestroyableFactory(nullptr);
        ZombieWorldTest::TearDown();
        // Meshes go before the engine root's buffer manager.
        Ogre::MeshManager::getSingleton().remove(kMarker);
    }
    static constexpr const char* kMarker = "Meshes/Misc/zombie_marker.mesh";
    WorldObjects savedObjects;
    ZombieWorldHooks savedHooks;
};

TEST_F(ZombieWorldLinksTest, ACountedZombieShowsItsMarkerOthersGetNone)
{
    CBaseZombie* zombie = CZombieSpawner::CreateZombie(ZOMBIE_BASE, ZombieParams(), 40, 60, 50);
    TestTarget& other = *new TestTarget(40, 60, 9); // the entity manager owns it
    const std::string name = "ZombieMarker_" + Ogre::StringConverter::toString(zombie->GetID());
    ASSERT_TRUE(GetWorldObjects().refreshZombieMarker);
    GetWorldObjects().refreshZombieMarker(other);
    EXPECT_FALSE(SceneManager()->hasEntity("ZombieMarker_" + Ogre::StringConverter::toString(other.GetID())));
    GetWorldObjects().refreshZombieMarker(*zombie);
    ASSERT_TRUE(SceneManager()->hasEntity(name));
    EXPECT_TRUE(SceneManager()->getEntity(name)->isVisible());
    // A second count keeps the one marker.
    GetWorldObjects().refreshZombieMarker(*zombie);
    EXPECT_TRUE(SceneManager()->hasEntity(name));
}

TEST_F(ZombieWorldLinksTest, TheEffectsPreloadTheZombiesMaterialTable)
{
    const std::vector<std::string>& m = GetWorldObjects().zombieMaterials;
    ASSERT_EQ(m.size(), size_t(kZombieMaterialCount));
    EXPECT_EQ(m.front(), "Zombies/zombie_normal_naked");
    EXPECT_EQ(m.back(), "Zombies/zombie_thrower_fat_female_white");
}

TEST_F(ZombieWorldLinksTest, AMissionLoadResetsTheHudHealthBar)
{
    // The game world's mission load ends by resetting the bar through this.
    EXPECT_TRUE(GetGameWorldFactories().resetHealthBar);
}
