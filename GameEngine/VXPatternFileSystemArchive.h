#pragma once
// Archive type "PatternFileSystem": a folder whose listings keep only the
// names a regular expression matches completely. The location is the
// folder, a slash and the pattern: "../media/Meshes/.*\.mesh"; the folder
// ends at the last slash before the pattern's first special character, so
// "../media/(?!Scripts/).*" is everything in ../media outside Scripts.
// Without a slash it is the working folder and every name.
#include <OgreArchive.h>
#include <OgreArchiveFactory.h>

#include <boost/regex.hpp>

#include <memory>

namespace VX
{
extern const Ogre::String PatternFileSystemArchiveTypeName;

class PatternFileSystemArchive : public Ogre::Archive
{
public:
    // Throws invalid-parameters naming the location for a bad pattern and
    // file-not-found for a missing folder.
    PatternFileSystemArchive(const Ogre::String& location, const Ogre::String& type);
    ~PatternFileSystemArchive() override;

    const std::string& GetFolder() const { return mName; }
    const std::string& GetPattern() const { return mPatternText; }

    bool isCaseSensitive() const override;
    void load() override;
    void unload() override;
    Ogre::DataStreamPtr open(const Ogre::String& filename, bool readOnly = true) const override;
    Ogre::StringVectorPtr list(bool recursive = true, bool dirs = false) const override;
    Ogre::FileInfoListPtr listFileInfo(bool recursive = true, bool dirs = false) const override;
    Ogre::StringVectorPtr find(const Ogre::String& pattern, bool recursive = true, bool dirs = false) const override;
    Ogre::FileInfoListPtr findFileInfo(const Ogre::String& pattern, bool recursive = true,
                                       bool dirs = false) const override;
    bool exists(const Ogre::String& filename) const override;
    time_t getModifiedTime(const Ogre::String& filename) const override;

private:
    bool Matches(const std::string& name) const;
    Ogre::StringVectorPtr Filter(const Ogre::StringVectorPtr& names) const;
    Ogre::FileInfoListPtr Filter(const Ogre::FileInfoListPtr& infos) const;

    std::string mPatternText;
    boost::regex mPattern;
    Ogre::Archive* mFolder; // a plain file-system archive of the folder
};

class PatternFileSystemArchiveFactory : public Ogre::ArchiveFactory
{
public:
    const Ogre::String& getType() const override { return PatternFileSystemArchiveTypeName; }
    Ogre::Archive* createInstance(const Ogre::String& name, bool readOnly) override;
    void destroyInstance(Ogre::Archive* archive) override { delete archive; }
};
} // namespace VX
