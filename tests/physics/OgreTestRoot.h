/*
 * Builds the Ogre singletons once per process, on the first call to Get, and keeps them until the
 * process exits. Tests write files through it, and each write registers the folder anew so that
 * Ogre finds the file. The order of construction and teardown matters, as the managers rely on
 * each other.
 */
#pragma once
// A headless engine root with one file-system resource folder that the
// tests fill with the files they need.
#include <OgreDefaultHardwareBufferManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

class OgreTestRoot
{
public:
    static OgreTestRoot& Get()
    {
        static OgreTestRoot root;
        return root;
    }

    // Writes a file below the resource folder (parents created).
    void Write(const std::string& name, const std::string& bytes)
    {
        std::filesystem::path p = folder / name;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the folder is indexed.
        std::ofstream(p, std::ios::binary) << bytes;
        // The folder's index is taken when it is added: add it again.
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.removeResourceLocation(folder.string(), Ogre::RGN_DEFAULT);
        groups.addResourceLocation(folder.string(), "FileSystem", Ogre::RGN_DEFAULT, true);
    }
    void Write(const std::string& name, const std::vector<unsigned char>& bytes)
    {
        Write(name, std::string(bytes.begin(), bytes.end()));
    }
    const std::filesystem::path& Folder() const { return folder; }
    Ogre::Root& Root() { return *root; }

private:
    OgreTestRoot()
    {
        // The process id keeps test programs running side by side out of each other's folders.
        folder = std::filesystem::temp_directory_path() / ("vx_physics_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        logs.reset(new Ogre::LogManager);
        logs->createLog("physics_test.log", true, false, true);
        root.reset(new Ogre::Root("", "", ""));
        buffers.reset(new Ogre::DefaultHardwareBufferManager);
        Ogre::MaterialManager::getSingleton().initialise();
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(folder.string(), "FileSystem",
                                                                     Ogre::RGN_DEFAULT, true);
        Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    }
    ~OgreTestRoot()
    {
        // Root goes before the buffer manager because meshes it still holds own hardware buffers;
        // the log goes last as shutdown still writes to it. Left to the members' reverse order,
        // the buffers would go first.
        root.reset();
        buffers.reset();
        logs.reset();
        // The error code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::Root> root;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
};
