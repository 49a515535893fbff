/*
 * Holds the table of shadow console commands and runs one line against it: find the command by its
 * first word, check the word count, fetch the settings, then apply the values. An unknown command
 * gives an empty reply.
 */
#include "GameEngine/Scene/ShadowCommands.h"

#include "GameEngine/Scene/ShadowSettings.h"

#include <OgreStringConverter.h>

namespace VX
{
const std::vector<ShadowCommand>& ShadowCommands()
{
    static const std::vector<ShadowCommand> commands = {
        {"show_shadows", " <0|1> - Show/Hide shadows <0|1>", 2},
        {"shadow_extension_distance", " - Set shadow extension distance  <value>", 2},
        {"shadow_lookat_distance", " - Set shadow 'look at' distance  <value>", 2},
        {"shadow_plane_distances", " - Set shadow plane min and max distance <min> <max>", 3}};
    return commands;
}

std::string RunShadowCommand(const std::vector<std::string>& words,
                             const std::function<std::shared_ptr<ShadowSettings>()>& settings)
{
    if (words.empty())
        return std::string();
    const ShadowCommand* command = nullptr;
    for (const auto& c : ShadowCommands())
        if (c.name == words[0])
            command = &c;
    if (!command)
        return std::string();
    // Checked before any argument is read, so the indexes below stay in range.
    // "shadow_plane_distances 0" has two words, not three, and returns the usage text, even
    // outside game mode.
    if (words.size() != command->words)
        return command->name + command->usage;
    std::shared_ptr<ShadowSettings> s = settings ? settings() : nullptr;
    if (!s)
        return "Command is valid only in game mode";
    // Text that is not a number parses as 0.
    auto number = [&](size_t i) { return float(Ogre::StringConverter::parseReal(words[i])); };
    // Any word other than "1" turns shadows off. The last branch takes whatever the table holds
    // beyond the first three names, so a new command needs its own branch.
    if (command->name == "show_shadows")
        ShadowSettings::EnableShadows(*s, words[1] == "1");
    else if (command->name == "shadow_extension_distance")
        s->SetExtensionDistance(number(1));
    else if (command->name == "shadow_lookat_distance")
        s->SetLookAtDistance(number(1));
    else
        ShadowSettings::SetPlaneDistances(*s, number(1), number(2));
    return "Done!";
}
} // namespace VX
