/*
 * Wraps console commands in a check of their word count and registers the application's own.
 * RegisterConsoleCommand puts the check in front of each handler, so a handler runs only with the
 * number of words it asked for. Handlers look up the application, frame listener and profiler when
 * they run, so commands can be registered before those exist.
 */
#include "GameEngine/Application/ConsoleCommands.h"

#include "GameEngine/Application/SubsystemHooks.h"
#include "GameEngine/Application/VXFrameListener.h"
#include "GameEngine/Application/Vorlanx.h"

#include <OgreProfiler.h>

#include <map>

namespace VX
{
std::string ConsoleUsage(const std::string& command)
{
    static const std::map<std::string, std::string> usage = {
        {"set_camera", " <0|1|2> - Change camera : smart/static/mouse"},
        {"show_debug_overlay", " <0|1> - Disable/enable debug overlay"},
        {"show_hud", " <0|1> - Hide/show hud"},
        {"show_profiler", " <0|1> - Hide/show profiler"},
        {"show_car_debug", " <0|1> - Show car physics info"},
        {"show_shadows", " <0|1> - Show/Hide shadows <0|1>"},
        {"shadow_extension_distance", " - Set shadow extension distance  <value>"},
        {"shadow_lookat_distance", " - Set shadow 'look at' distance  <value>"},
        {"shadow_plane_distances", " - Set shadow plane min and max distance <min> <max>"},
    };
    auto it = usage.find(command);
    // A command missing from the table has no usage text, so a wrong word count prints just its
    // name.
    return it == usage.end() ? std::string() : it->second;
}

void RegisterConsoleCommand(DevConsole& console, const std::string& name, int argumentCount,
                            DevConsole::Command handler)
{
    console.AddCommand(name, [&console, name, argumentCount, handler](const std::vector<std::string>& words) {
        // The words include the command name, hence the + 1: "show_profiler 1" is two words for
        // one argument. Handlers rely on this when they read words[1] without a check of their
        // own.
        if (argumentCount != kAnyArguments && static_cast<int>(words.size()) != argumentCount + 1)
        {
            console.Print(name + ConsoleUsage(name));
            return;
        }
        handler(words);
    });
}

void RegisterApplicationConsoleCommands(DevConsole& console)
{
    RegisterConsoleCommand(console, "close", kAnyArguments, [&console](const std::vector<std::string>&) {
        // Outside the game mode the command does nothing and the console stays visible.
        if (!gApplication || gApplication->getApplicationMode() != Vorlanx::GAME)
            return;
        if (VXFrameListener* listener = gApplication->getFrameListener())
            listener->setInputMode(false, false, false);
        console.SetVisible(false);
    });
    RegisterConsoleCommand(console, "show_debug_overlay", 1, [](const std::vector<std::string>& words) {
        // Only "1" turns the overlay on; another word, such as "yes", turns it off.
        if (gApplication && gApplication->getFrameListener())
            gApplication->getFrameListener()->showDebugOverlay(words[1] == "1");
    });
    RegisterConsoleCommand(console, "show_profiler", 1, [](const std::vector<std::string>& words) {
        if (Ogre::Profiler* profiler = Ogre::Profiler::getSingletonPtr())
            profiler->setEnabled(words[1] == "1");
    });
    Hooks::RegisterSubsystemConsoleCommands(console);
}
} // namespace VX
