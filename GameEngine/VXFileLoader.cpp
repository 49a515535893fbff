/*
 * Finds a resource by name, reads it as text and parses it as XML, each step built on the one
 * before. Failures leave as engine exceptions.
 */
#include "GameEngine/VXFileLoader.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <tinyxml.h>

namespace VX
{
Ogre::DataStreamPtr OpenResourceStream(const std::string& resourceName)
{
    Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
    const std::string& defaultGroup = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    // When the same name exists in several groups, the default group's copy wins.
    if (groups.resourceExists(defaultGroup, resourceName))
        return groups.openResource(resourceName, defaultGroup);
    return groups.openResource(resourceName, Ogre::ResourceGroupManager::AUTODETECT_RESOURCE_GROUP_NAME);
}

std::string ReadResourceText(const std::string& resourceName)
{
    // The temporary stream pointer lives until the whole text has been copied out.
    return OpenResourceStream(resourceName)->getAsString();
}

namespace FileLoader
{
void LoadXml(TiXmlDocument& document, const std::string& resourceName)
{
    const std::string text = ReadResourceText(resourceName);
    OgreMaxUtilities::ParseXmlText(document, text);
    if (!document.Error())
        return;
    // The log may not exist yet, so it is optional; the exception below is thrown either way. The
    // position is logged here because the exception carries only the resource name.
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(resourceName + " line " + std::to_string(document.ErrorRow()) + ", column "
                        + std::to_string(document.ErrorCol()) + ": " + document.ErrorDesc());
    OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, "There was an error with the XML file: " + resourceName,
                "FileLoader::LoadXml");
}
} // namespace FileLoader
} // namespace VX
