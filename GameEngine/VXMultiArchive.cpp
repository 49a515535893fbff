/*
 * Presents several Ogre archives as one: listings are merged, and a request for a single file goes
 * to the first sub-archive that has it. The constructor parses the location into entries, load()
 * turns them into archives through the archive manager, and unload() only forgets them. Before
 * load() the listings are empty and opening a file throws. The search direction decides which copy
 * of a duplicate file wins.
 */
#include "GameEngine/VXMultiArchive.h"

#include <OgreArchiveManager.h>
#include <OgreException.h>
#include <OgreStringConverter.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace VX
{
const Ogre::String MultiArchiveTypeName = "Multi";

namespace
{
// Keeps empty pieces, so "a,,b" gives three; the constructor skips the blank ones.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true)
    {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            break;
        start = at + 1;
    }
    return pieces;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
} // namespace

Ogre::StringVectorPtr MergeNameLists(const std::vector<Ogre::StringVectorPtr>& lists)
{
    // The set both removes duplicates and sorts, so the order of the lists does not matter.
    std::set<std::string> names;
    for (const Ogre::StringVectorPtr& list : lists)
        if (list)
            names.insert(list->begin(), list->end());
    Ogre::StringVectorPtr merged(new Ogre::StringVector(names.begin(), names.end()));
    return merged;
}

MultiArchive::MultiArchive(const Ogre::String& name, const Ogre::String& type, bool searchBackward)
    : Ogre::Archive(name, type), mSearchBackward(searchBackward)
{
    // Parsed here rather than in load(): the archive manager drops an
    // archive whose load throws without deleting it.
    for (const std::string& raw : Split(mName, ','))
    {
        // A comma always separates entries, so a location cannot contain one itself.
        const std::string text = Trim(raw);
        if (text.empty())
            continue;
        // Only the first colon splits, so "Zip:C:/data.zip" gives the type "Zip" and the location
        // "C:/data.zip".
        const size_t colon = text.find(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
            OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                        "Entry '" + text + "' of the Multi location '" + mName + "' is not Type:location",
                        "MultiArchive");
        Entry e{Trim(text.substr(0, colon)), Trim(text.substr(colon + 1))};
        // A repeat is dropped and the first one keeps its place: A,B,A becomes A,B, and a backward
        // search then tries B before A.
        const bool repeated = std::any_of(mEntries.begin(), mEntries.end(), [&](const Entry& o) {
            return o.type == e.type && o.location == e.location;
        });
        if (!repeated)
            mEntries.push_back(e);
    }
}

void MultiArchive::addArchive(Ogre::Archive* archive)
{
    // Appended last, so a backward search looks here first. The pointer is not owned.
    mArchives.push_back(archive);
}

void MultiArchive::load()
{
    // Folders first, then the others (zips may be slower to open), each
    // group in entry order; the search order still follows the entries.
    Ogre::ArchiveManager& manager = Ogre::ArchiveManager::getSingleton();
    // One slot per entry keeps entry order whatever the loading order. For Zip, FileSystem,
    // PatternFileSystem the second loads first, then the first and third, as only the exact type
    // "FileSystem" belongs to the first pass.
    std::vector<Ogre::Archive*> loaded(mEntries.size(), nullptr);
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < mEntries.size(); ++i)
            if ((mEntries[i].type == "FileSystem") == (pass == 0))
                loaded[i] = manager.load(mEntries[i].location, mEntries[i].type, isReadOnly());
    // Replaced only after every load has succeeded: an exception above leaves the old list intact,
    // and calling load() again does not add archives twice.
    mArchives.clear();
    for (Ogre::Archive* archive : loaded)
        addArchive(archive);
}

void MultiArchive::unload()
{
    // The sub-archives stay loaded: the archive manager hands the same
    // object to everyone who names that location, and an archive unloaded
    // in place would be handed out again empty. The manager frees them at
    // shutdown.
    mArchives.clear();
}

std::vector<Ogre::Archive*> MultiArchive::SearchOrder() const
{
    // Reverses a copy, so mArchives stays in entry order. Base,Patch searched backward gives
    // Patch, Base.
    std::vector<Ogre::Archive*> order = mArchives;
    if (mSearchBackward)
        std::reverse(order.begin(), order.end());
    return order;
}

Ogre::Archive* MultiArchive::getArchiveForFilename(const Ogre::String& filename) const
{
    for (Ogre::Archive* archive : SearchOrder())
        if (archive->exists(filename))
            return archive;
    // Callers use the result without a null check, so a missing file has to throw.
    OGRE_EXCEPT(Ogre::Exception::ERR_ITEM_NOT_FOUND, "Unable to find " + filename + " in any contained sub-archives",
                "MultiArchive::getArchiveForFilename");
}

Ogre::DataStreamPtr MultiArchive::open(const Ogre::String& filename, bool readOnly) const
{
    return getArchiveForFilename(filename)->open(filename, readOnly);
}

time_t MultiArchive::getModifiedTime(const Ogre::String& filename) const
{
    return getArchiveForFilename(filename)->getModifiedTime(filename);
}

bool MultiArchive::exists(const Ogre::String& filename) const
{
    // Any match will do, so the search order is not needed.
    return std::any_of(mArchives.begin(), mArchives.end(),
                       [&](const Ogre::Archive* a) { return a->exists(filename); });
}

Ogre::StringVectorPtr MultiArchive::list(bool recursive, bool dirs) const
{
    std::vector<Ogre::StringVectorPtr> lists;
    for (Ogre::Archive* archive : mArchives)
        lists.push_back(archive->list(recursive, dirs));
    return MergeNameLists(lists);
}

Ogre::StringVectorPtr MultiArchive::find(const Ogre::String& pattern, bool recursive, bool dirs) const
{
    std::vector<Ogre::StringVectorPtr> lists;
    for (Ogre::Archive* archive : mArchives)
        lists.push_back(archive->find(pattern, recursive, dirs));
    return MergeNameLists(lists);
}

Ogre::FileInfoListPtr MultiArchive::MergeFileInfo(const std::vector<Ogre::FileInfoListPtr>& lists) const
{
    // lists are in search order: the first entry for a name wins.
    std::map<std::string, Ogre::FileInfo> byName;
    for (const Ogre::FileInfoListPtr& list : lists)
        if (list)
            for (const Ogre::FileInfo& info : *list)
                byName.emplace(info.filename, info);
    // The result is sorted by file name, not grouped by archive. Each record is copied whole from
    // the winning list, so its size and archive fields describe the copy that wins.
    Ogre::FileInfoListPtr merged(new Ogre::FileInfoList);
    for (auto& entry : byName)
        merged->push_back(entry.second);
    return merged;
}

Ogre::FileInfoListPtr MultiArchive::listFileInfo(bool recursive, bool dirs) const
{
    std::vector<Ogre::FileInfoListPtr> lists;
    // Unlike list(), order matters here: records with the same name can differ between archives,
    // and MergeFileInfo keeps the first.
    for (Ogre::Archive* archive : SearchOrder())
        lists.push_back(archive->listFileInfo(recursive, dirs));
    return MergeFileInfo(lists);
}

Ogre::FileInfoListPtr MultiArchive::findFileInfo(const Ogre::String& pattern, bool recursive, bool dirs) const
{
    std::vector<Ogre::FileInfoListPtr> lists;
    // Must use the same order as getArchiveForFilename, or the record could describe a different
    // copy from the one open() returns.
    for (Ogre::Archive* archive : SearchOrder())
        lists.push_back(archive->findFileInfo(pattern, recursive, dirs));
    return MergeFileInfo(lists);
}

Ogre::Archive* BackwardMultiArchiveFactory::createInstance(const Ogre::String& name, bool readOnly)
{
    // True selects the backward search, so with Base,Patch a file in both comes from Patch. The
    // object is freed by destroyInstance.
    return new MultiArchive(name, MultiArchiveTypeName, true);
}
} // namespace VX
