#pragma once
// The start-up configuration dialog: the render system's options and the
// game's three graphics options, shown as a GTK 3 dialog at every start.
#include "Platform/System/SettingsAccess.h"

#include <OgreConfigOptionMap.h>

#include <functional>
#include <string>
#include <vector>

namespace Ogre
{
class RenderSystem;
}

namespace VX
{
struct DialogOption
{
    std::string name;
    std::string currentValue;
    std::vector<std::string> possibleValues;
    bool immutable = false;
};

// The render system's options in ascending name order, without the ones the
// game does not offer, then "Bloom", "Clouds" and "Shadow Type" with their
// values from the settings store (defaults "On", "On", "Soft").
std::vector<DialogOption> BuildDialogOptions(const Ogre::ConfigOptionMap& renderOptions,
                                             const ISettingsAccess& settings);

// One line of the option list: name + ": " + current value.
std::string DialogOptionLine(const DialogOption& option);

// Gives the pair to the render system; a name the render system rejects
// (it throws an engine exception) is kept in the settings store instead.
using RenderOptionSetter = std::function<void(const std::string&, const std::string&)>;
void ApplyDialogOption(const RenderOptionSetter& setRenderOption, ISettingsAccess& settings,
                       const std::string& name, const std::string& value);

class ConfigDialog
{
public:
    // Uses the current render system, else the OpenGL one; throws when
    // neither exists.
    explicit ConfigDialog(ISettingsAccess& settings);

    // Runs the modal dialog; true for OK (options applied and valid, the
    // render system made current), false for Cancel or closing the window.
    bool display();

    void SetOption(const std::string& name, const std::string& value);

    // The option table, refreshed from the render system and the settings.
    const std::vector<DialogOption>& RefreshOptions();

    Ogre::RenderSystem* GetRenderSystem() const { return m_renderSystem; }

private:
    ISettingsAccess& m_settings;
    Ogre::RenderSystem* m_renderSystem = nullptr;
    std::vector<DialogOption> m_options;
};
} // namespace VX
