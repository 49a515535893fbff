/*
 * Guards values taken from data files by throwing before they are used: counts must fit a range,
 * and names must not point outside the resource folders.
 */
#include "SceneLoader/SceneLimits.h"

#include <OgreException.h>
#include <OgreStringConverter.h>

namespace OgreMax
{
int CheckedCount(long long value, int limit, const std::string& field)
{
    if (value < 0 || value > limit)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "Value " + Ogre::StringConverter::toString(int(value)) + " of \"" + field +
                        "\" is out of range (0 to " + Ogre::StringConverter::toString(limit) + ")",
                    "OgreMax::CheckedCount");
    // The value lies within 0 to limit here, so narrowing to int loses nothing.
    return int(value);
}

namespace
{
bool LeavesResourceFolders(const std::string& name)
{
    if (name.empty())
        return false;
    if (name[0] == '/' || name[0] == '\\' || name[0] == '~')
        return true;
    if (name.size() >= 2 && name[1] == ':')
        return true;
    // Any ".." component, with either separator.
    size_t start = 0;
    // Walks the components between separators: "a/../b" yields "a", then "..", and is caught,
    // while "a..b" is one component and passes.
    while (start <= name.size())
    {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2)
            return true;
        start = end + 1;
    }
    return false;
}
} // namespace

// Hands back the caller's own string by reference, so a temporary passed in must not be kept
// through the result.
const std::string& CheckResourceName(const std::string& name, const std::string& field)
{
    if (LeavesResourceFolders(name))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "The name \"" + name + "\" of \"" + field +
                        "\" leaves the game's resource folders (\"..\" or an absolute path); refused",
                    "OgreMax::CheckResourceName");
    return name;
}
} // namespace OgreMax
