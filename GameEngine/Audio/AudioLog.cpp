/*
 * Sends audio messages to the engine log, or to standard error while no log manager exists, and
 * remembers which keys were already reported.
 */
#include "GameEngine/Audio/AudioLog.h"

#include <OgreLogManager.h>

#include <iostream>
#include <mutex>
#include <set>

namespace VX
{
namespace Audio
{
namespace
{
std::mutex gOnceMutex;
std::set<std::string> gOnce;
} // namespace

void Log(const std::string& line, bool critical)
{
    if (auto* lm = Ogre::LogManager::getSingletonPtr())
        lm->logMessage(line, critical ? Ogre::LML_CRITICAL : Ogre::LML_NORMAL);
    else
        std::cerr << line << "\n";
}

void LogOnce(const std::string& key, const std::string& line, bool critical)
{
    {
        // Inserting tests and marks the key in one step under the lock, which is released before
        // the slower logging.
        std::lock_guard<std::mutex> lock(gOnceMutex);
        if (!gOnce.insert(key).second)
            return;
    }
    Log(line, critical);
}

void ResetLogOnce()
{
    std::lock_guard<std::mutex> lock(gOnceMutex);
    gOnce.clear();
}
} // namespace Audio
} // namespace VX
