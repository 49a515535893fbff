#pragma once
// The engine root with the game's own handling of the engine configuration
// file ("Ogre.cfg" in the per-user folder).
#include <OgreConfigOptionMap.h>
#include <OgreRoot.h>

#include <string>
#include <utility>
#include <vector>

namespace VX
{
class Root : public Ogre::Root
{
public:
    Root(const std::string& pluginFileName, const std::string& configFileName, const std::string& logFileName);

    // Writes the configuration; nothing when no path is set. A file that
    // cannot be written is said once (file and reason) and not kept.
    void saveConfig();
    // True when no path is set; false when the file is missing or names no
    // available render system; otherwise applies every section's options to
    // the render system of that name and makes "Render System" current.
    bool restoreConfig();

    // One render system's name and options.
    using RenderSystemOptions = std::pair<std::string, Ogre::ConfigOptionMap>;

    // "Render System=" + current, then per render system an empty line,
    // "[" + name + "]" and its "option=value" lines.
    static std::string FormatConfigText(const std::string& currentRenderSystem,
                                        const std::vector<RenderSystemOptions>& renderSystems);

    // The text saveConfig writes.
    std::string configText();
    // Applies configuration text; the result as restoreConfig.
    bool applyConfigText(const std::string& text);

    const std::string& getConfigPath() const { return m_configPath; }

private:
    std::string m_configPath;
};
} // namespace VX
