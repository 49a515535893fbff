#include "GameEngine/VXPatternFileSystemArchive.h"

#include <OgreException.h>
#include <OgreFileSystem.h>

#include <filesystem>

namespace VX
{
const Ogre::String PatternFileSystemArchiveTypeName = "PatternFileSystem";

namespace
{
Ogre::FileSystemArchiveFactory& FolderFactory()
{
    static Ogre::FileSystemArchiveFactory factory;
    return factory;
}

// Folder (with its trailing slash) and pattern of a location. The folder
// ends at the last slash before the pattern's first special character, so
// both nested folders ("../media/Meshes/.*\.mesh") and patterns holding a
// slash ("../media/(?!Scripts/).*") work.
void SplitLocation(const std::string& location, std::string& folder, std::string& pattern)
{
    const size_t special = location.find_first_of("*+?()[]{}|^$\\");
    const size_t slash = location.rfind('/', special == std::string::npos ? std::string::npos : special);
    if (slash == std::string::npos)
    {
        folder.clear();
        pattern = ".*";
        return;
    }
    folder = location.substr(0, slash + 1);
    pattern = location.substr(slash + 1);
}

boost::regex Compile(const std::string& pattern, const std::string& location)
{
    try
    {
        return boost::regex(pattern, boost::regex::perl);
    }
    catch (const boost::regex_error& e)
    {
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Bad pattern '" + pattern + "' in the PatternFileSystem location '" + location + "': " + e.what(),
                    "PatternFileSystemArchive");
    }
}
} // namespace

PatternFileSystemArchive::PatternFileSystemArchive(const Ogre::String& location, const Ogre::String& type)
    : Ogre::Archive(location, type), mFolder(nullptr)
{
    std::string folder;
    SplitLocation(location, folder, mPatternText);
    mPattern = Compile(mPatternText, location);
    // The engine takes a missing folder silently; the game would only fail
    // later, on the first resource it cannot find. Checked here rather than
    // in load(): the archive manager drops an archive whose load throws
    // without deleting it.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder.empty() ? "." : folder, ec))
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND,
                    "The folder '" + folder + "' of the PatternFileSystem location '" + location + "' does not exist",
                    "PatternFileSystemArchive");
    mName = folder;
    mFolder = FolderFactory().createInstance(folder.empty() ? "." : folder, true);
}

PatternFileSystemArchive::~PatternFileSystemArchive()
{
    FolderFactory().destroyInstance(mFolder);
}

bool PatternFileSystemArchive::Matches(const std::string& name) const
{
    return boost::regex_match(name, mPattern);
}

Ogre::StringVectorPtr PatternFileSystemArchive::Filter(const Ogre::StringVectorPtr& names) const
{
    Ogre::StringVectorPtr kept(new Ogre::StringVector);
    for (const std::string& name : *names)
        if (Matches(name))
            kept->push_back(name);
    return kept;
}

Ogre::FileInfoListPtr PatternFileSystemArchive::Filter(const Ogre::FileInfoListPtr& infos) const
{
    Ogre::FileInfoListPtr kept(new Ogre::FileInfoList);
    for (Ogre::FileInfo info : *infos)
    {
        if (!Matches(info.filename))
            continue;
        info.archive = this;
        kept->push_back(info);
    }
    return kept;
}

bool PatternFileSystemArchive::isCaseSensitive() const { return mFolder->isCaseSensitive(); }
void PatternFileSystemArchive::load() { mFolder->load(); }
void PatternFileSystemArchive::unload() { mFolder->unload(); }

// A name the pattern leaves out is not in this archive for any operation:
// inside a "Multi" location an earlier entry then serves it.
Ogre::DataStreamPtr PatternFileSystemArchive::open(const Ogre::String& filename, bool readOnly) const
{
    if (!Matches(filename))
        OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND,
                    "'" + filename + "' is not in the PatternFileSystem location '" + mName + mPatternText + "'",
                    "PatternFileSystemArchive::open");
    return mFolder->open(filename, readOnly);
}

Ogre::StringVectorPtr PatternFileSystemArchive::list(bool recursive, bool dirs) const
{
    return Filter(mFolder->find("*", recursive, dirs));
}

Ogre::FileInfoListPtr PatternFileSystemArchive::listFileInfo(bool recursive, bool dirs) const
{
    return Filter(mFolder->findFileInfo("*", recursive, dirs));
}

Ogre::StringVectorPtr PatternFileSystemArchive::find(const Ogre::String& pattern, bool recursive, bool dirs) const
{
    return Filter(mFolder->find(pattern, recursive, dirs));
}

Ogre::FileInfoListPtr PatternFileSystemArchive::findFileInfo(const Ogre::String& pattern, bool recursive,
                                                             bool dirs) const
{
    return Filter(mFolder->findFileInfo(pattern, recursive, dirs));
}

bool PatternFileSystemArchive::exists(const Ogre::String& filename) const
{
    return Matches(filename) && mFolder->exists(filename);
}

time_t PatternFileSystemArchive::getModifiedTime(const Ogre::String& filename) const
{
    return Matches(filename) ? mFolder->getModifiedTime(filename) : 0;
}

Ogre::Archive* PatternFileSystemArchiveFactory::createInstance(const Ogre::String& name, bool readOnly)
{
    return new PatternFileSystemArchive(name, PatternFileSystemArchiveTypeName);
}
} // namespace VX
