/*
 * Checks that XML documents are loaded through Ogre's resource groups, and that two scene helpers
 * leave lights and nodes in the right state. A global environment brings up a headless Ogre root
 * and registers the test data before the first test runs. The error tests pass a failing call to a
 * helper that catches the expected exception and hands back its text, so message and source can be
 * compared word for word.
 */
#include "GameEngine/VXFileLoader.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include "../resources/headless_root.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <gtest/gtest.h>

namespace
{
class XmlResources : public HeadlessRoot
{
public:
    void SetUp() override
    {
        HeadlessRoot::SetUp();
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(VX_TEST_DATA_DIR, "FileSystem", "General");
        // A FileSystem location does not look into subfolders by default, so files under other are
        // found only through the group Other.
        groups.addResourceLocation(std::string(VX_TEST_DATA_DIR) + "/other", "FileSystem", "Other");
        groups.initialiseAllResourceGroups();
    }
};
// Registered while statics are initialised, before the tests run. GoogleTest takes ownership of
// the object and deletes it.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new XmlResources);

// What is kept of a caught exception, copied because the exception itself ends with its handler.
struct Caught
{
    std::string description;
    std::string source;
};

// The description and source of the exception of kind E that f throws.
template <typename E, typename F>
Caught Thrown(F&& f)
{
    // The handler for E has to come first, since Ogre's exceptions derive from std::exception. On
    // a wrong or missing exception the failure is recorded and empty strings are returned, so the
    // caller's comparisons fail too instead of crashing.
    try
    {
        f();
    }
    catch (const E& e)
    {
        return {e.getDescription(), e.getSource()};
    }
    catch (const std::exception& e)
    {
        ADD_FAILURE() << "other exception: " << e.what();
        return {};
    }
    ADD_FAILURE() << "no exception";
    return {};
}

TEST(LoadXmlDocumentTest, FindsTheFileInItsGroupOrAnother)
{
    TiXmlDocument doc;
    OgreMaxUtilities::LoadXmlDocument("good.xml", doc, "General");
    EXPECT_STREQ(doc.RootElement()->Attribute("name"), "good");
    TiXmlDocument other;
    // Asked for in General but present only in the other group, so the loader has to widen its
    // search.
    OgreMaxUtilities::LoadXmlDocument("elsewhere.xml", other, "General");
    EXPECT_STREQ(other.RootElement()->Attribute("value"), "7");
}

TEST(LoadXmlDocumentTest, ErrorsNameTheFile)
{
    TiXmlDocument doc;
    const Caught missing = Thrown<Ogre::FileNotFoundException>(
        [&] { OgreMaxUtilities::LoadXmlDocument("nowhere.xml", doc, "General"); });
    EXPECT_EQ(missing.description, "Could not open XML file: nowhere.xml");
    EXPECT_EQ(missing.source, "OgreMaxUtilities::LoadXmlDocument");

    // Capturing starts after the missing-file case, so the text can only come from the malformed
    // file.
    LogCapture log;
    const Caught bad = Thrown<Ogre::InvalidStateException>(
        [&] { OgreMaxUtilities::LoadXmlDocument("bad.xml", doc, "General"); });
    EXPECT_EQ(bad.description, "There was an error with the XML file: bad.xml");
    // The document keeps its parse error after the throw, so a caller can still ask it for
    // details.
    EXPECT_TRUE(doc.Error());
    EXPECT_NE(log.Text().find("bad.xml line "), std::string::npos) << log.Text();
}

TEST(FileLoaderTest, LoadXmlAndItsErrors)
{
    TiXmlDocument doc;
    FileLoader::LoadXml(doc, "elsewhere.xml");
    EXPECT_STREQ(doc.RootElement()->Value(), "other");
    // The root tag starts at offset 39, so the text before it must come through unchanged; a lost
    // character or a widened line ending would shift it.
    EXPECT_EQ(VX::ReadResourceText("good.xml").find("<root name=\"good\">"), 39u);

    TiXmlDocument bad;
    const Caught e = Thrown<Ogre::InvalidStateException>([&] { FileLoader::LoadXml(bad, "bad.xml"); });
    EXPECT_EQ(e.description, "There was an error with the XML file: bad.xml");
    // The source tells the two loaders apart, as their descriptions are the same.
    EXPECT_EQ(e.source, "FileLoader::LoadXml");

    EXPECT_THROW(FileLoader::LoadXml(doc, "nowhere.xml"), Ogre::FileNotFoundException);
}

TEST(SceneFunctionsTest, DefaultLightIsCreatedOnce)
{
    Ogre::SceneManager* scene = Ogre::Root::getSingleton().createSceneManager();
    EXPECT_TRUE(OgreMaxUtilities::CreateDefaultDirectionalLight(scene, OgreMax::Types::UP_AXIS_Z));
    Ogre::Light* light = scene->getLight(OgreMaxUtilities::DefaultLightName());
    EXPECT_EQ(light->getType(), Ogre::Light::LT_DIRECTIONAL);
    // With z up the light slants down along -z. Both vectors are normalised because only the
    // direction matters.
    EXPECT_TRUE(light->getDirection().normalisedCopy().positionEquals(Ogre::Vector3(1, 0, -1).normalisedCopy(), 1e-4f))
        << light->getDirection();
    EXPECT_EQ(scene->getAmbientLight(), Ogre::ColourValue(0.2f, 0.2f, 0.2f, 1));

    // Black differs from the 0.2 grey of the first call, so a second call that set the ambient
    // light again would show. The light already exists, so the other up axis changes nothing.
    scene->setAmbientLight(Ogre::ColourValue::Black);
    EXPECT_FALSE(OgreMaxUtilities::CreateDefaultDirectionalLight(scene, OgreMax::Types::UP_AXIS_Y));
    EXPECT_EQ(scene->getAmbientLight(), Ogre::ColourValue::Black);
    Ogre::Root::getSingleton().destroySceneManager(scene);
}

TEST(SceneFunctionsTest, NodeVisibilityAndIdentityInitialState)
{
    Ogre::SceneManager* scene = Ogre::Root::getSingleton().createSceneManager();
    Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode(Ogre::Vector3(5, 6, 7));
    node->setScale(2, 2, 2);
    OgreMaxUtilities::SetIdentityInitialState(node);
    EXPECT_EQ(node->getPosition(), Ogre::Vector3(5, 6, 7));
    // The node keeps its place at (5, 6, 7), but its initial state is the identity. Storing the
    // current transform instead would give (5, 6, 7) and a scale of 2 here.
    EXPECT_EQ(node->getInitialPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(node->getInitialScale(), Ogre::Vector3::UNIT_SCALE);
    Ogre::Root::getSingleton().destroySceneManager(scene);
}
} // namespace
