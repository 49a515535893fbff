/*
 * Turns a car file into an XML document and its attributes into numbers. LoadCarFileDocument
 * fetches the text from the resource group manager and ParseCarFileText parses it; failures to
 * open, read or parse are logged and return false.
 */
#include "GameEngine/Vehicle/CarFileDocument.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <tinyxml.h>

#include <cstdlib>

void LogCarFileMessage(const std::string& message)
{
    // Without a log manager the message is dropped, so parsing also works before the engine is up.
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(message);
}

bool ParseCarFileText(const std::string& text, const std::string& name, TiXmlDocument& document)
{
    // Clears out earlier content, so a document can be reused.
    document.Clear();
    OgreMaxUtilities::ParseXmlText(document, text);
    if (document.Error())
    {
        LogCarFileMessage("Car file " + name + ": " + document.ErrorDesc() + " at line " +
                          std::to_string(document.ErrorRow()));
        return false;
    }
    return true;
}

bool LoadCarFileDocument(const std::string& resourceName, TiXmlDocument& document)
{
    Ogre::ResourceGroupManager* rgm = Ogre::ResourceGroupManager::getSingletonPtr();
    if (!rgm || resourceName.empty())
        return false;
    std::string text;
    try
    {
        // The last argument makes a missing file come back as a null stream; other engine errors
        // still arrive as exceptions.
        Ogre::DataStreamPtr stream =
            rgm->openResource(resourceName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME,
                              static_cast<Ogre::Resource*>(nullptr), false);
        if (!stream)
        {
            LogCarFileMessage("Car file " + resourceName + " not found, using defaults");
            return false;
        }
        text = stream->getAsString();
    }
    catch (const Ogre::Exception& e)
    {
        LogCarFileMessage("Car file " + resourceName + " cannot be read: " + e.getDescription());
        return false;
    }
    return ParseCarFileText(text, resourceName, document);
}

double CarFileReal(const TiXmlElement* element, const char* attribute, double fallback)
{
    const char* v = element ? element->Attribute(attribute) : nullptr;
    if (!v || !*v)
        return fallback;
    char* end = nullptr;
    double d = std::strtod(v, &end);
    // Text after the number is ignored: "12.5kg" gives 12.5, while "abc" gives the fallback.
    return end == v ? fallback : d;
}

int CarFileInt(const TiXmlElement* element, const char* attribute, int fallback)
{
    const char* v = element ? element->Attribute(attribute) : nullptr;
    if (!v || !*v)
        return fallback;
    char* end = nullptr;
    long l = std::strtol(v, &end, 10);
    if (end == v)
        return fallback;
    // Limited before the cast, as long may be wider than int: "5000000" gives 1000000.
    return static_cast<int>(std::max(-1000000L, std::min(1000000L, l)));
}
