#pragma once
// Archive type "Multi": several archives under one resource location,
// written "Type:location,Type:location" (for example
// FileSystem:../media/Base,Zip:../media/Patch.zip). A file present in more
// than one comes from the entry searched first; the game's factory searches
// backward, so later entries override earlier ones.
#include <OgreArchive.h>
#include <OgreArchiveFactory.h>

#include <vector>

namespace VX
{
extern const Ogre::String MultiArchiveTypeName;

// Union of name lists, each name once, ascending.
Ogre::StringVectorPtr MergeNameLists(const std::vector<Ogre::StringVectorPtr>& lists);

class MultiArchive : public Ogre::Archive
{
public:
    MultiArchive(const Ogre::String& name, const Ogre::String& type, bool searchBackward);

    void addArchive(Ogre::Archive* archive);
    // The first sub-archive in search order that has the file; throws
    // item-not-found when none has it.
    Ogre::Archive* getArchiveForFilename(const Ogre::String& filename) const;
    const std::vector<Ogre::Archive*>& getArchives() const { return mArchives; }

    bool isCaseSensitive() const override { return true; }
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
    // Sub-archives in search order.
    std::vector<Ogre::Archive*> SearchOrder() const;
    Ogre::FileInfoListPtr MergeFileInfo(const std::vector<Ogre::FileInfoListPtr>& lists) const;

    struct Entry
    {
        std::string type;
        std::string location;
    };
    std::vector<Entry> mEntries;           // distinct, in location order
    std::vector<Ogre::Archive*> mArchives; // owned by the archive manager
    bool mSearchBackward;
};

class BackwardMultiArchiveFactory : public Ogre::ArchiveFactory
{
public:
    const Ogre::String& getType() const override { return MultiArchiveTypeName; }
    Ogre::Archive* createInstance(const Ogre::String& name, bool readOnly) override;
    void destroyInstance(Ogre::Archive* archive) override { delete archive; }
};
} // namespace VX
