/*
 * Checks the game's two archive types, "Multi" and "PatternFileSystem", and its resource loading
 * listener against a real engine root. The tests load archives through the engine's archive
 * manager by location string, then compare listed names and file contents with the small data
 * folders "a" and "b" and a zip file. Several files share the name shared.txt but differ in text,
 * so the text read tells which archive served it. The fixture records what it loads and unloads it
 * after each test.
 */
#include "GameEngine/Application/SubsystemHooks.h"
#include "GameEngine/VXMultiArchive.h"
#include "GameEngine/VXPatternFileSystemArchive.h"
#include "GameEngine/VXResourceLoadingListener.h"
#include "headless_root.h"

#include <OgreArchiveManager.h>
#include <OgreException.h>
#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The factories are registered after the base set-up because the archive manager they are added to
// exists only once the engine root has been made.
class ArchiveEnvironment : public HeadlessRoot
{
public:
    void SetUp() override
    {
        HeadlessRoot::SetUp();
        VX::RegisterArchiveFactories();
    }
};
// The test framework takes ownership of the environment, so nothing here deletes it. Registration
// happens during static initialisation, before any test runs.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new ArchiveEnvironment);

const std::string kData = VX_TEST_DATA_DIR;
const std::string kA = kData + "/a";
const std::string kB = kData + "/b";
const std::string kZip = kData + "/patch.zip";

std::string Text(const Ogre::DataStreamPtr& stream)
{
    return stream->getAsString();
}

// Copies the engine's list into a plain vector that can be compared with an expected one and
// printed on failure.
std::vector<std::string> Names(const Ogre::StringVectorPtr& names)
{
    return std::vector<std::string>(names->begin(), names->end());
}

// Archives are cached by the archive manager by location; each test uses
// its own locations and unloads them afterwards.
class ArchiveTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (Ogre::Archive* a : m_loaded)
            Ogre::ArchiveManager::getSingleton().unload(a);
    }
    Ogre::Archive* Load(const std::string& location, const std::string& type)
    {
        // The archive is recorded only when load returns, so a location that throws leaves nothing
        // for TearDown to unload.
        Ogre::Archive* a = Ogre::ArchiveManager::getSingleton().load(location, type, true);
        m_loaded.push_back(a);
        return a;
    }
    std::vector<Ogre::Archive*> m_loaded;
};

TEST_F(ArchiveTest, MultiOpensFromTheLastEntryThatHasTheFile)
{
    // The same two entries appear in both orders to show that position decides, not archive type:
    // with the zip last the text is "from zip", with folder a last it is "from a".
    const struct
    {
        std::string location;
        std::string shared;
    } cases[] = {{"Zip:" + kZip + ",FileSystem:" + kA, "from a\n"},
                 {"FileSystem:" + kA + ",Zip:" + kZip, "from zip\n"},
                 {"FileSystem:" + kA + ",FileSystem:" + kB, "from b\n"}};
    for (const auto& c : cases)
    {
        Ogre::Archive* multi = Load(c.location, "Multi");
        EXPECT_EQ(Text(multi->open("shared.txt")), c.shared) << c.location;
        EXPECT_TRUE(multi->exists("only_a.txt"));
        EXPECT_FALSE(multi->exists("nowhere.txt"));
        Ogre::ArchiveManager::getSingleton().unload(multi);
        // The archive has just been unloaded, so its pointer must leave the list; otherwise
        // TearDown would unload it a second time.
        m_loaded.clear();
    }
}

TEST_F(ArchiveTest, MultiLoadsFoldersBeforeOtherArchives)
{
    // A factory that notes, when its archive is made, whether the folder of
    // the later entry is already loaded.
    struct Probe : Ogre::ArchiveFactory
    {
        const Ogre::String& getType() const override
        {
            static const Ogre::String type = "Probe";
            return type;
        }
        Ogre::Archive* createInstance(const Ogre::String& name, bool readOnly) override
        {
            // Walks the archives the manager holds at this moment. Finding folder b among them
            // proves it was loaded before this one was requested.
            auto it = Ogre::ArchiveManager::getSingleton().getArchiveIterator();
            while (it.hasMoreElements())
                folderFirst |= it.getNext()->getName() == kB;
            return new VX::MultiArchive("", "Probe", true); // an empty archive
        }
        void destroyInstance(Ogre::Archive* a) override { delete a; }
        bool folderFirst = false;
    };
    // The archive manager keeps the plain pointer to the factory after the test ends, so the
    // factory must be static, and it is added only once.
    static Probe probe;
    static bool added = false;
    if (!added)
        Ogre::ArchiveManager::getSingleton().addArchiveFactory(&probe);
    added = true;

    // The probe entry comes first in the text, yet the folder after it must be loaded first. The
    // folder is named twice to check that repeats are dropped.
    auto* multi = static_cast<VX::MultiArchive*>(Load("Probe:p1,FileSystem:" + kB + ",FileSystem:" + kB, "Multi"));
    EXPECT_TRUE(probe.folderFirst);
    ASSERT_EQ(multi->getArchives().size(), 2u); // the repeated entry is used once
    // Loading folders first does not change the search order: the entries stay in the order in
    // which the location names them.
    EXPECT_EQ(multi->getArchives()[0]->getType(), "Probe");
    EXPECT_EQ(multi->getArchives()[1]->getName(), kB);
    // The fixture's list holds only the outer archive, so the probe's archive is unloaded here by
    // its own location.
    Ogre::ArchiveManager::getSingleton().unload("p1");
}

TEST_F(ArchiveTest, MultiListsEachNameOnceInOrder)
{
    Ogre::Archive* multi = Load("FileSystem:" + kB + ",Zip:" + kZip, "Multi");
    // Folder b and the zip both hold shared.txt, so their four files come down to three names.
    EXPECT_EQ(Names(multi->list()),
              (std::vector<std::string>{"only_b.txt", "only_zip.txt", "shared.txt"}));
    EXPECT_EQ(Names(multi->find("only*")), (std::vector<std::string>{"only_b.txt", "only_zip.txt"}));
    const Ogre::FileInfoListPtr infos = multi->listFileInfo();
    ASSERT_EQ(infos->size(), 3u);
    EXPECT_EQ((*infos)[2].filename, "shared.txt");
    EXPECT_EQ((*infos)[2].archive->getType(), "Zip"); // the entry searched first
}

TEST_F(ArchiveTest, MultiReportsAFileNoSubArchiveHolds)
{
    auto* multi = static_cast<VX::MultiArchive*>(Load("FileSystem:" + kB, "Multi"));
    try
    {
        multi->getArchiveForFilename("nowhere.txt");
        FAIL();
    }
    catch (const Ogre::ItemIdentityException& e)
    {
        EXPECT_EQ(e.getDescription(), "Unable to find nowhere.txt in any contained sub-archives");
        EXPECT_EQ(e.getSource(), "MultiArchive::getArchiveForFilename");
    }
    // Without the colon between type and folder the entry cannot be split, and the load itself
    // fails instead of giving an empty archive.
    EXPECT_THROW(Load("FileSystem" + kB, "Multi"), Ogre::InvalidParametersException);
}

TEST_F(ArchiveTest, PatternFileSystemListsOnlyMatchingNames)
{
    // The pattern has to match the whole name: ".*\.mesh" leaves out car.mesh.xml, and "mesh"
    // finds only the file with exactly that name.
    const struct
    {
        std::string pattern;
        std::vector<std::string> names;
    } cases[] = {{".*\\.mesh", {"model.mesh"}},
                 {"mesh", {"mesh"}},
                 {".*\\.mesh.*", {"car.mesh.xml", "model.mesh"}},
                 {"(only|shared)_?.*", {"only_a.txt", "shared.txt"}}};
    for (const auto& c : cases)
    {
        Ogre::Archive* archive = Load(kA + "/" + c.pattern, "PatternFileSystem");
        std::vector<std::string> listed = Names(archive->list(false));
        // A folder is not read in a guaranteed order, so the names are sorted before they are
        // compared.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, c.names) << c.pattern;
        Ogre::FileInfoListPtr infos = archive->listFileInfo(false);
        EXPECT_EQ(infos->size(), c.names.size()) << c.pattern;
    }
    Ogre::Archive* meshes = Load(kA + "/.*\\.mesh.*", "PatternFileSystem");
    // The wildcard narrows what the pattern already lets through: of car.mesh.xml and model.mesh
    // only the first ends in .xml.
    EXPECT_EQ(Names(meshes->find("*.xml", false)), (std::vector<std::string>{"car.mesh.xml"}));
    EXPECT_EQ(Text(meshes->open("model.mesh")), "mesh text\n");
    EXPECT_EQ(static_cast<VX::PatternFileSystemArchive*>(meshes)->GetFolder(), kA + "/");
}

TEST_F(ArchiveTest, ALaterPatternEntryOfMultiOverridesOnlyTheFilesItsPatternKeeps)
{
    // Folder b holds a shared.txt too, but the pattern hides it. The later entry therefore wins
    // for only_b.txt, while shared.txt still comes from folder a.
    Ogre::Archive* multi = Load("FileSystem:" + kA + ",PatternFileSystem:" + kB + "/only_.*", "Multi");
    EXPECT_EQ(Text(multi->open("only_b.txt")), Text(Ogre::ArchiveManager::getSingleton()
                                                        .load(kB, "FileSystem", true)
                                                        ->open("only_b.txt")));
    EXPECT_EQ(Text(multi->open("shared.txt")), "from a\n") << "served by the entry whose pattern excludes it";

    Ogre::Archive* pattern = Load(kB + "/only_.*", "PatternFileSystem");
    EXPECT_TRUE(pattern->exists("only_b.txt"));
    EXPECT_FALSE(pattern->exists("shared.txt"));
    // The file exists on disk, but opening obeys the pattern just as listing does, so a hidden
    // name fails like a missing file.
    EXPECT_THROW(pattern->open("shared.txt"), Ogre::FileNotFoundException);
}

TEST_F(ArchiveTest, PatternMayHoldSlashesAndNamesStayRelativeToTheFolder)
{
    // The slash inside the brackets belongs to the pattern, so the folder ends before "(?!a/)".
    // The pattern is matched against the path below that folder: a/shared.txt is rejected by its
    // start, b/shared.txt is kept.
    Ogre::Archive* outside = Load(kData + "/(?!a/).*\\.txt", "PatternFileSystem");
    std::vector<std::string> listed = Names(outside->list(true));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"b/only_b.txt", "b/shared.txt"}));
    auto* typed = static_cast<VX::PatternFileSystemArchive*>(outside);
    EXPECT_EQ(typed->GetFolder(), kData + "/");
    EXPECT_EQ(typed->GetPattern(), "(?!a/).*\\.txt");
}

TEST_F(ArchiveTest, MissingPatternFolderIsReported)
{
    // The error comes when the archive is loaded, not at the first attempt to open a file in it.
    EXPECT_THROW(Load(kData + "/missing/.*", "PatternFileSystem"), Ogre::FileNotFoundException);
}

TEST_F(ArchiveTest, BadPatternIsReportedWithItsLocation)
{
    // "([" is not a valid regular expression. The message must quote the full location, folder
    // included, so the faulty entry can be found.
    const std::string location = kA + "/([";
    try
    {
        Load(location, "PatternFileSystem");
        FAIL() << "no error";
    }
    catch (const Ogre::InvalidParametersException& e)
    {
        EXPECT_NE(e.getDescription().find("'" + location + "'"), std::string::npos) << e.getDescription();
    }
}

TEST_F(ArchiveTest, ResourceGroupsSeeOnlyWhatTheArchivesOffer)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.createResourceGroup("PatternTest");
    // This first location offers nothing but .material files, so shared.txt can only come from the
    // Multi location below, where folder b is the last entry and wins.
    groups.addResourceLocation(kA + "/.*\\.material", "PatternFileSystem", "PatternTest");
    groups.addResourceLocation("FileSystem:" + kA + ",FileSystem:" + kB, "Multi", "PatternTest");
    EXPECT_TRUE(groups.resourceExists("PatternTest", "other.material"));
    EXPECT_EQ(Text(groups.openResource("shared.txt", "PatternTest")), "from b\n");
    groups.destroyResourceGroup("PatternTest");
}

TEST(ResourceLoadingListenerTest, DuplicateResourceIsAnErrorNamingItNeverANullResource)
{
    VX::Hooks::InstallResourceLoadingListener(); // as the game's start-up installs it
    Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
    // Holding the first material lets the test check at the end that the failed second creation
    // did not replace it.
    Ogre::MaterialPtr first = materials.create("Duplicate/Material", "General");
    try
    {
        Ogre::MaterialPtr second = materials.create("Duplicate/Material", "General");
        ADD_FAILURE() << "a duplicate gave " << (second ? "a resource" : "a null resource");
    }
    catch (const Ogre::ItemIdentityException& e) // the engine's duplicate-item error
    {
        EXPECT_NE(e.getDescription().find("Duplicate/Material"), std::string::npos) << e.getDescription();
    }
    EXPECT_EQ(materials.getByName("Duplicate/Material", "General"), first);
    VX::Hooks::RemoveResourceLoadingListener();
    // Removing the listener must clear the engine's pointer to it, as the engine would otherwise
    // go on calling it.
    EXPECT_EQ(Ogre::ResourceGroupManager::getSingleton().getLoadingListener(), nullptr);
    // The duplicate is refused without the listener as well; the engine then raises its own error.
    EXPECT_THROW(materials.create("Duplicate/Material", "General"), Ogre::Exception);

    VX::ResourceLoadingListener listener;
    // A null stream tells the engine to open the resource in its usual way, so the listener does
    // not replace any file.
    EXPECT_FALSE(listener.resourceLoading("x", "General", nullptr));
}
} // namespace
