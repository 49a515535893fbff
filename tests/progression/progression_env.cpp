/*
 * Gives the test program its one engine root and each save-file test a private folder tree to work
 * in. SetUp records the working folder and XDG_DATA_HOME before it changes them, and TearDown puts
 * both back before it deletes the tree.
 */
#include "progression_env.h"

#include "GameEngine/Save/GameDataSerializer.h"

#include <OgreResourceGroupManager.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
class ProgressionResources : public HeadlessRoot
{
public:
    void SetUp() override
    {
        HeadlessRoot::SetUp();
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(VX_MEDIA_DIR, "FileSystem", Ogre::RGN_DEFAULT, true);
        groups.addResourceLocation(VX_TEST_DATA_DIR, "FileSystem", Ogre::RGN_DEFAULT);
    }
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new ProgressionResources);
} // namespace

void SaveFolderTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_root = std::filesystem::temp_directory_path() /
             ("vx-progression-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_root);
    std::filesystem::create_directories(m_root / "work");
    std::filesystem::create_directories(m_root / "xdg");
    m_oldWorkingFolder = std::filesystem::current_path();
    std::filesystem::current_path(m_root / "work");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset variable is told apart from an empty one, so that TearDown can unset it again
    // instead of leaving it set to "".
    m_hadXdg = xdg != nullptr;
    m_oldXdg = xdg ? xdg : "";
    ::setenv("XDG_DATA_HOME", (m_root / "xdg").c_str(), 1);
    SetSaveFileSettings(&m_settings);
}

void SaveFolderTest::TearDown()
{
    SetSaveFileSettings(nullptr);
    std::filesystem::current_path(m_oldWorkingFolder);
    if (m_hadXdg)
        ::setenv("XDG_DATA_HOME", m_oldXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    // With ec, remove_all reports a failure by value instead of throwing out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
}
