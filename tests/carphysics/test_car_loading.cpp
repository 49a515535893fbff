// The whole road from a car file name to a running model: the car file from
// the engine's resource group, the hull through the "ogre" protocol.
#include "GameEngine/CarPhysics/CarPhysicsLoader.h"
#include "GameEngine/Physics/PhysicsSceneSetup.h"
#include "Platform/Physics/PhysicsWorld.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

// One engine root for the test program, reading the game's media and the
// generated content like the installed game does.
void EnsureRoot()
{
    // Statics are destroyed in reverse order, so the root goes before the log manager it writes
    // to.
    static std::unique_ptr<Ogre::LogManager> logs;
    static std::unique_ptr<Ogre::Root> root;
    // Every test's SetUp comes through here, but Ogre allows only one Root at a time, so later
    // calls return early.
    if (root)
        return;
    // Made before the root, which would otherwise create a log manager of its own. The last
    // argument of createLog keeps the log from being written to disk.
    logs.reset(new Ogre::LogManager);
    logs->createLog("carphysics_test.log", true, false, true);
    root.reset(new Ogre::Root("", "", ""));
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(std::string(VX_MEDIA_DIR) + "/Scripts/Cars", "FileSystem", Ogre::RGN_DEFAULT);
    // Added recursively, because the hulls lie in subfolders of the content directory.
    groups.addResourceLocation(VX_CONTENT_DIR, "FileSystem", Ogre::RGN_DEFAULT, true);
    // A car whose hull was never made.
    const auto ghost = std::filesystem::temp_directory_path() / ("vx_carphysics_" + std::to_string(getpid()));
    std::filesystem::create_directories(ghost);
    // A valid car file under a new name, so the hull is the only thing that can be missing:
    // "ghost.car.xml" asks for ghost_c1.nxs.
    std::filesystem::copy_file(std::string(VX_MEDIA_DIR) + "/Scripts/Cars/taxi.xml", ghost / "ghost.car.xml",
                               std::filesystem::copy_options::overwrite_existing);
    groups.addResourceLocation(ghost.string(), "FileSystem", Ogre::RGN_DEFAULT);
    groups.initialiseAllResourceGroups();
}

class CarLoading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureRoot();
        scene = VX::CreatePhysicsScene(&world, nullptr, nullptr);
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override { VX::DestroyPhysicsWorld(); }

    VX::Physics::World* world = nullptr;
    VX::Physics::Scene* scene = nullptr;
};

} // namespace

TEST_F(CarLoading, EveryCarBuildsFromItsFileAndHull)
{
    for (const char* name : {"taxi", "sports", "limo", "bus_old", "ambulance", "police", "supercar"})
    {
        auto builder = std::make_shared<CarPhysicsBuilder>(scene, nullptr, nullptr);
        builder->position = Ogre::Vector3(0, 1, 0);
        const std::string path = std::string(name) + ".xml";
        std::shared_ptr<ICarPhysics> car = LoadCarPhysics(builder, path);
        ASSERT_TRUE(car) << name;
        ASSERT_NE(builder->carBody, nullptr) << name;
        EXPECT_FLOAT_EQ(builder->carBody->GetMass(), builder->mass) << name;
        // The controller is loaded separately from the same file. One update at full forward
        // throttle must reach 1 at once, with no ramp.
        auto controller = LoadCarPhysicsController(car, path);
        controller->SetThrottle(0, 1.0f);
        controller->Update(1.0f / 30.0f);
        EXPECT_FLOAT_EQ(controller->GetThrottle(), 1.0f) << name;
    }
}

TEST_F(CarLoading, MissingHullIsReportedWithItsName)
{
    CarPhysicsBuilder builder(scene, nullptr, nullptr);
    try
    {
        // Reaching FAIL means that no exception came.
        LoadCarPhysics(builder, "ghost.car.xml");
        FAIL() << "built a car without a hull";
    }
    catch (const Ogre::Exception& e)
    {
        EXPECT_NE(e.getDescription().find("Meshes/Cars/ghost_c1.nxs"), std::string::npos) << e.getDescription();
    }
    // The failed load must not leave a body behind in the scene.
    EXPECT_EQ(builder.carBody, nullptr);
}
