/*
 * Keeps one Ogre engine running for the whole test program and hands out scene managers and parsed
 * XML. googletest runs SetUp before the first test and TearDown after the last. In between,
 * FreshSceneManager replaces the current manager and Parse refills one shared document, so a
 * pointer from either is dead after the next call to the same function.
 */
#include "scene_env.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace scene_test
{
namespace
{
class Env : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Made before Root, which otherwise creates a log manager of its own.
        log = std::make_unique<Ogre::LogManager>();
        log->createLog("scene_test.log", true, false, true);
        root = std::make_unique<Ogre::Root>("", "", "");
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        Ogre::MaterialManager::getSingleton().initialise();
        auto& rgm = Ogre::ResourceGroupManager::getSingleton();
        rgm.addResourceLocation(VX_CONTENT_DIR, "FileSystem", "General", true);
        rgm.addResourceLocation(VX_TEST_DATA_DIR, "FileSystem", "General", true);
        rgm.initialiseAllResourceGroups();
    }
    void TearDown() override
    {
        // Undoes SetUp backwards: the scene manager needs its root, and the meshes must release
        // their buffers while the buffer manager still exists.
        if (current)
            root->destroySceneManager(current);
        Ogre::MeshManager::getSingleton().removeAll();
        buffers.reset();
        root.reset();
        log.reset();
    }
    std::unique_ptr<Ogre::LogManager> log;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    Ogre::SceneManager* current = nullptr;
};

// googletest owns the Env and deletes it, so gEnv only borrows it.
Env* gEnv = static_cast<Env*>(::testing::AddGlobalTestEnvironment(new Env));
TiXmlDocument gDocument;
} // namespace

Ogre::SceneManager* FreshSceneManager()
{
    if (gEnv->current)
        gEnv->root->destroySceneManager(gEnv->current);
    gEnv->current = gEnv->root->createSceneManager();
    return gEnv->current;
}

const TiXmlElement* Parse(const std::string& xml)
{
    gDocument.Clear();
    gDocument.Parse(xml.c_str());
    return gDocument.RootElement();
}
} // namespace scene_test
