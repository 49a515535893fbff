#include "Platform/System/UserDataFolder.h"

#include <OgreLogManager.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <mutex>
#include <set>

namespace
{
std::string BaseFolder()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return std::string(home) + "/.local/share";
    return std::string();
}

bool MakeFolders(const std::string& path)
{
    // Create every missing parent: ~/.local/share may not exist yet.
    for (std::string::size_type pos = path.find('/', 1); pos != std::string::npos;
         pos = path.find('/', pos + 1))
    {
        const std::string parent = path.substr(0, pos);
        if (!parent.empty())
            MakeFolder(parent);
    }
    return MakeFolder(path);
}
} // namespace

void ReportUserFileProblem(const std::string& message)
{
    static std::mutex lock;
    static std::set<std::string> said;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!said.insert(message).second)
            return;
    }
    std::cerr << "Vorlanx: " << message << std::endl;
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logWarning(message);
}

bool MakeFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0755) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string GetUserDataFolder()
{
    const std::string base = BaseFolder();
    if (base.empty())
        return ".";
    const std::string folder = base + "/Vorlanx";
    if (!MakeFolders(folder))
    {
        ReportUserFileProblem("cannot make the per-user folder '" + folder + "' (" + std::strerror(errno)
                              + "): the game keeps its files in the working folder");
        return ".";
    }
    // The settings and the log still belong here when only the save folder
    // is blocked; the save itself then fails with its own message.
    if (!MakeFolder(folder + "/Save"))
        ReportUserFileProblem("'" + folder + "/Save' is not a folder: the progress cannot be saved or loaded");
    return folder;
}

std::string GetUserDataPath(const std::string& fileName)
{
    return GetUserDataFolder() + "/" + fileName;
}
