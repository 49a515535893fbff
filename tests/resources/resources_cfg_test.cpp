// The game's "resources.cfg" must offer exactly the files of media/, under
// the same names as one FileSystem location over it, whichever archive
// types it uses: a gap hides content, an overlap defines scripts twice.
#include "GameEngine/VXResourceLoadingListener.h"

#include <OgreArchive.h>
#include <OgreArchiveManager.h>

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace
{
std::string Trim(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The installed "../media" is the source tree's media folder.
std::string InSourceTree(std::string location)
{
    const std::string installed = "../media";
    for (size_t at = location.find(installed); at != std::string::npos; at = location.find(installed, at))
    {
        location.replace(at, installed.size(), VX_MEDIA_DIR);
        at += std::string(VX_MEDIA_DIR).size();
    }
    return location;
}

TEST(ResourcesCfgTest, LocationsCoverMediaOnceUnderItsOwnNames)
{
    std::ifstream cfg(std::string(VX_SOURCE_DIR) + "/config/resources.cfg");
    ASSERT_TRUE(cfg);
    Ogre::ArchiveManager& archives = Ogre::ArchiveManager::getSingleton();
    std::multiset<std::string> offered;
    std::string line;
    while (std::getline(cfg, line))
    {
        line = Trim(line);
        if (line.empty() || line[0] == '#' || line[0] == '[')
            continue;
        const size_t eq = line.find('=');
        ASSERT_NE(eq, std::string::npos) << line;
        Ogre::Archive* a = archives.load(InSourceTree(Trim(line.substr(eq + 1))), Trim(line.substr(0, eq)), true);
        const Ogre::StringVectorPtr names = a->find("*", true, false);
        offered.insert(names->begin(), names->end());
    }
    Ogre::Archive* media = archives.load(VX_MEDIA_DIR, "FileSystem", true);
    const Ogre::StringVectorPtr all = media->find("*", true, false);
    EXPECT_EQ(offered, std::multiset<std::string>(all->begin(), all->end()));
}
} // namespace
