/*
 * Saves the render options as text and reads them back. Saving gathers the options through
 * configText, lays them out with FormatConfigText and writes the file in one go. Loading reads the
 * whole file and hands it to applyConfigText, which sets options while the parser walks the text
 * and picks the render system last. Both directions share the path in m_configPath; an empty path
 * turns them off.
 */
#include "GameEngine/VXRoot.h"

#include "GameEngine/Application/AtomicFile.h"
#include "GameEngine/Application/ConfigText.h"
#include "Platform/System/UserDataFolder.h"

#include <OgreLogManager.h>
#include <OgreRenderSystem.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace VX
{
Root::Root(const std::string& pluginFileName, const std::string& configFileName, const std::string& logFileName)
    : Ogre::Root(pluginFileName, configFileName, logFileName), m_configPath(configFileName)
{
}

// With current "A" and one system "A" holding Video Mode 800 x 600, the text is "Render System=A",
// an empty line, "[A]" and "Video Mode=800 x 600". The first line must stay ahead of the sections,
// because applyConfigText looks for that key only before the first one.
std::string Root::FormatConfigText(const std::string& currentRenderSystem,
                                   const std::vector<RenderSystemOptions>& renderSystems)
{
    std::string text = "Render System=" + currentRenderSystem + "\n";
    for (const RenderSystemOptions& rs : renderSystems)
    {
        text += "\n[" + rs.first + "]\n";
        for (const auto& option : rs.second)
            text += option.first + "=" + option.second.currentValue + "\n";
    }
    return text;
}

std::string Root::configText()
{
    // Null until a render system has been chosen; the name is then written empty.
    Ogre::RenderSystem* current = getRenderSystem();
    std::vector<RenderSystemOptions> systems;
    for (Ogre::RenderSystem* rs : getAvailableRenderers())
        systems.emplace_back(rs->getName(), rs->getConfigOptions());
    return FormatConfigText(current ? current->getName() : std::string(), systems);
}

void Root::saveConfig()
{
    if (m_configPath.empty())
        return;
    // errno is read right after the failed write; a call put in between could change the reported
    // reason.
    if (!WriteFileAtomically(m_configPath, configText()))
        ReportUserFileProblem("cannot write the engine configuration file '" + m_configPath + "' ("
                              + std::strerror(errno) + "): the video options are not kept");
}

bool Root::applyConfigText(const std::string& text)
{
    std::string renderSystemName;
    // Null while the section names a render system that is not available; its settings are then
    // skipped.
    Ogre::RenderSystem* section = nullptr;
    bool inSection = false;
    auto onSection = [&](const std::string& name) {
        inSection = true;
        section = getRenderSystemByName(name);
    };
    auto onSetting = [&](const std::string& key, const std::string& value) {
        if (!inSection)
        {
            if (key == "Render System")
                renderSystemName = value;
            return;
        }
        if (!section)
            return;
        // One try per setting: a refused value is logged and the next setting is still read.
        try
        {
            // The engine takes any text for an option that has a list of
            // values and would keep a stale one in every later Ogre.cfg. A
            // mode the display does not offer ("99999 x 99999", "0 x 0",
            // "-5 x 20") makes a window the engine cannot render to.
            const Ogre::ConfigOptionMap& options = section->getConfigOptions();
            // Options that are unknown or have no value list skip this check and go straight to
            // the render system.
            const auto option = options.find(key);
            if (option != options.end() && !option->second.possibleValues.empty() &&
                std::find(option->second.possibleValues.begin(), option->second.possibleValues.end(), value) ==
                    option->second.possibleValues.end())
                OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                            "'" + value + "' is not " +
                                (key == "Video Mode" ? "a mode of this display" : "one of its values") +
                                "; keeping '" + option->second.currentValue + "'",
                            "VX::Root::restoreConfig");
            section->setConfigOption(key, value);
        }
        catch (const Ogre::Exception& e)
        {
            // A stale or hand-edited entry must not stop the game from starting.
            Ogre::LogManager::getSingleton().logWarning("Ogre.cfg: ignoring option '" + key + "': " +
                                                        e.getDescription());
        }
    };
    ReadConfigText(text, onSection, onSetting);
    // The options are already set by now, even if this lookup fails and the result is false.
    Ogre::RenderSystem* rs = getRenderSystemByName(renderSystemName);
    if (!rs)
        return false;
    setRenderSystem(rs);
    return true;
}

bool Root::restoreConfig()
{
    if (m_configPath.empty())
        return true;
    struct stat st;
    std::ifstream in(m_configPath, std::ios::binary);
    if (::stat(m_configPath.c_str(), &st) != 0 || !in)
    {
        Ogre::LogManager::getSingleton().logMessage("'" + m_configPath + "' file not found!");
        return false;
    }
    std::ostringstream text;
    // An empty file gives empty text, which names no render system, so the result is false.
    text << in.rdbuf();
    return applyConfigText(text.str());
}
} // namespace VX
