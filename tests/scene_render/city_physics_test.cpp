// The real city over the real body loader and physics scene: every
// destroyable prop gets its kinematic body, the ground plane and the city's
// collision mesh stand, the zombies' parts are precached; a mission's
// hideout house stands in the car's way.
#include "render_env.h"

#include "GameEngine/Physics/PhysicsBodyLoader.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "GameEngine/Scene/CityPhysics.h"
#include "GameEngine/Scene/CityScene.h"
#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Environment/HideOutHouse.h"
#include "GameEngine/World/WorldObjects.h"
#include "GameEngine/World/WorldObjectsWiring.h"
#include "Platform/Physics/CookedMesh.h"
#include "Platform/Physics/RigidBody.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/Shape.h"
#include "SceneLoader/OgreMaxScene.h"

#include <OgreMeshManager.h>

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreSceneManager.h>

#include <gtest/gtest.h>

#include <cmath>

TEST(CityPhysics, PropsGroundAndCityCollisionStand)
{
    RenderEnv& env = RenderEnv::Get();
    Ogre::SceneManager* sm = env.NewSceneManager("CityPhysics");
    VX::Physics::World* world = nullptr;
    VX::Physics::Scene* scene = VX::CreatePhysicsScene(&world, nullptr, nullptr);
    BodyLoader loader;
    VX::CityPhysics physics(&loader, scene);
    int made = 0;
    VX::CityPhysics::SetDestroyableFactory(
        [&](Ogre::Entity*, VX::Physics::RigidBody* body, const VX::CityEntityDescription& d) {
            EXPECT_TRUE(d.destroyable && d.collidable);
            EXPECT_FALSE(d.parts.empty());
            auto* dynamic = dynamic_cast<VX::Physics::Body*>(body);
            EXPECT_TRUE(dynamic && dynamic->IsKinematic());
            ++made;
        });
    VX::CityLoad load;
    load.sceneManager = sm;
    load.window = env.Window();
    load.world = &physics;
    ASSERT_NO_THROW(VX::LoadCityScene(load));
    VX::CityPhysics::SetDestroyableFactory(nullptr);

    int props = 0;
    for (auto it = sm->getMovableObjectIterator("Entity"); it.hasMoreElements();)
    {
        std::string mesh = static_cast<Ogre::Entity*>(it.getNext())->getMesh()->getName();
        for (const char* kind : {"barrel", "crate", "bench", "fence", "trash_bin"})
            if (mesh == std::string("Meshes/Props/") + kind + ".mesh")
                ++props;
    }
    EXPECT_GT(props, 50);
    EXPECT_EQ(made, props);
    EXPECT_EQ(int(scene->GetBodies().size()), props);
    EXPECT_EQ(scene->GetSceneGeometries().size(), 2u); // the ground plane and the city

    // Every zombie kind's parts, under the key its kills look them up by.
    int parts = 0;
    for (const char* kind : {"zombie_dog", "zombie_exploding", "zombie_normal", "zombie_thrower_female",
                             "zombie_thrower_fat_female", "zombie_tough"})
    {
        const EntityDescription* d = loader.FindDescription(std::string("Meshes/Zombies/") + kind);
        ASSERT_NE(d, nullptr) << kind;
        for (const std::string& part : d->parts)
        {
            Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName(part + ".mesh");
            EXPECT_TRUE(mesh && mesh->isLoaded()) << part;
            EXPECT_NE(VX::Physics::MeshManager::Get().GetByName("ogre:" + part + "_c1.nxs"), nullptr) << part;
            ++parts;
        }
    }
    EXPECT_GE(parts, 6);
    load.scene.reset();
    env.DestroySceneManager(sm);
    VX::DestroyPhysicsWorld();
}

TEST(CityPhysics, AFailedLoadStillLeavesGroundAndCityCollision)
{
    RenderEnv& env = RenderEnv::Get();
    Ogre::SceneManager* sm = env.NewSceneManager("CityFails");
    VX::Physics::World* world = nullptr;
    VX::Physics::Scene* scene = VX::CreatePhysicsScene(&world, nullptr, nullptr);
    BodyLoader loader;
    VX::CityPhysics physics(&loader, scene);
    physics.LoadDescriptions();
    VX::SceneLoaderCallback callback(&physics, nullptr);
    {
        OgreMax::OgreMaxScene broken;
        EXPECT_THROW(broken.Load(R"(<scene><nodes><node><light type="laser"/></node></nodes></scene>)", "General",
                                 &callback, nullptr, sm, sm->getRootSceneNode()),
                     Ogre::InvalidParametersException);
    }
    EXPECT_EQ(scene->GetSceneGeometries().size(), 2u);
    env.DestroySceneManager(sm);
    VX::DestroyPhysicsWorld();
}

TEST(CityPhysics, AMissionHideoutHouseStandsInTheCarsWay)
{
    RenderEnv& env = RenderEnv::Get();
    Ogre::SceneManager* sm = env.NewSceneManager("Hideout");
    VX::Physics::World* world = nullptr;
    VX::Physics::Scene* scene = VX::CreatePhysicsScene(&world, nullptr, nullptr);
    BodyLoader loader;
    loader.LoadDescriptions();
    InstallWorldObjects();
    WorldObjects& w = GetWorldObjects();
    w.sceneManager = sm;
    w.physicsScene = scene;
    w.bodyLoader = &loader;

    auto* house = new CHideOutHouse("Meshes/City/house_01.mesh", Ogre::Vector3::UNIT_SCALE, true, 500, 300,
                                    Ogre::Quaternion::IDENTITY);
    ASSERT_NE(house->GetPhysicsBody(), nullptr);
    EXPECT_EQ(scene->GetSceneGeometries().size(), 1u);
    // The car's hull meets group 0: a ray along the street at bonnet height
    // stops at the house's wall, between its outline and its middle.
    const float outline = 500 + house->GetMeshEntity()->getBoundingBox().getMinimum().x;
    const VX::Physics::RaycastHit hit = scene->RaycastClosestShape(
        Ogre::Vector3(outline - 300, 20, 300), Ogre::Vector3::UNIT_X, VX::Physics::ST_All, 1u << VX::CG_Static, 1000);
    ASSERT_TRUE(hit.hit);
    EXPECT_GE(hit.point.x, outline);
    EXPECT_LT(hit.point.x, 500);

    GetEntityManager().MarkForCleanUp(house->GetID());
    GetEntityManager().CleanUp();
    w = WorldObjects();
    CWorldEntity::SetPhysicsBodyFactory(nullptr);
    VX::CityPhysics::SetDestroyableFactory(nullptr);
    env.DestroySceneManager(sm);
    VX::DestroyPhysicsWorld();
}

// The city's edge through the real collision mesh: a car-wide ball (it rolls
// over kerbs as wheels do) at full speed on the outer ring road, driven at
// the barrier in each direction, stays inside; one dropped far past the city's ground lands on the ground
// plane instead of falling out of the world.
TEST(CityPhysics, NothingLeavesTheCity)
{
    RenderEnv& env = RenderEnv::Get();
    Ogre::SceneManager* sm = env.NewSceneManager("CityEdge");
    VX::Physics::World* world = nullptr;
    VX::Physics::Scene* scene = VX::CreatePhysicsScene(&world, nullptr, nullptr);
    BodyLoader loader;
    VX::CityPhysics physics(&loader, scene);
    VX::CityPhysics::SetDestroyableFactory(
        [](Ogre::Entity*, VX::Physics::RigidBody*, const VX::CityEntityDescription&) {});
    VX::CityLoad load;
    load.sceneManager = sm;
    load.window = env.Window();
    load.world = &physics;
    ASSERT_NO_THROW(VX::LoadCityScene(load));
    VX::CityPhysics::SetDestroyableFactory(nullptr);

    struct Run
    {
        Ogre::Vector3 from, velocity;
    };
    // 2800 units a second is the fastest car's top speed.
    const Run runs[] = {{{8320, 40, 300}, {2800, 0, 0}},   {{-8320, 40, -700}, {-2800, 0, 300}},
                        {{500, 40, 8320}, {200, 0, 2800}}, {{-2600, 40, -8320}, {0, 0, -2800}},
                        {{8320, 40, 8320}, {2000, 0, 2000}}};
    std::vector<VX::Physics::Body*> cars;
    for (const Run& r : runs)
    {
        auto* hull = new VX::Physics::Sphere(45);
        hull->SetGroup(VX::CG_Car);
        VX::Physics::RigidBodyDescription d;
        d.mass = 1500;
        d.actorGroup = VX::CG_Car;
        d.linearVelocity = r.velocity;
        cars.push_back(scene->CreateBody(r.from + Ogre::Vector3(0, 10, 0), hull, Ogre::Quaternion::IDENTITY, d));
    }
    auto* crate = new VX::Physics::Box(30, 30, 30);
    crate->SetGroup(VX::CG_Debris);
    VX::Physics::RigidBodyDescription crateDescription;
    crateDescription.mass = 40;
    crateDescription.actorGroup = VX::CG_Debris;
    VX::Physics::Body* fallen = scene->CreateBody({15000, 300, -15000}, crate, Ogre::Quaternion::IDENTITY,
                                                  crateDescription);
    for (int step = 0; step < 120; ++step)
        scene->Simulate(1.0f / 30.0f);

    for (size_t i = 0; i < cars.size(); ++i)
    {
        const Ogre::Vector3 p = cars[i]->GetGlobalPosition();
        // The barrier's inner face stands at 8720 on every side.
        EXPECT_LT(std::abs(p.x), 8720) << "run " << i << " at " << p;
        EXPECT_LT(std::abs(p.z), 8720) << "run " << i << " at " << p;
        EXPECT_GT(p.y, 0) << "run " << i << " at " << p;
    }
    EXPECT_GT(fallen->GetGlobalPosition().y, 0) << fallen->GetGlobalPosition();
    EXPECT_LT(fallen->GetGlobalPosition().y, 40) << fallen->GetGlobalPosition();
    load.scene.reset();
    env.DestroySceneManager(sm);
    VX::DestroyPhysicsWorld();
}
