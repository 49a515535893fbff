/*
 * Forwards each line to Ogre's default log, or drops it when no LogManager exists.
 */
#include "GameEngine/CarPhysics/CarPhysicsOgreLogWriter.h"

#include <OgreLogManager.h>

void CarPhysicsOgreLogWriter::Write(const std::string& line)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(line);
}
