#pragma once
// The developer console's command table: the application's own commands,
// and the rule every command with arguments follows (the exact word count,
// else the command name and its usage text are printed).
#include "GameEngine/Frontend/DevConsole.h"

#include <string>

namespace VX
{
// Any number of words (commands without arguments ignore them).
const int kAnyArguments = -1;

// The usage text printed after a command's name (empty when it has none).
std::string ConsoleUsage(const std::string& command);

// Registers a command that runs only with exactly argumentCount words after
// its name (or with any, kAnyArguments); otherwise prints name + usage.
void RegisterConsoleCommand(DevConsole& console, const std::string& name, int argumentCount,
                            DevConsole::Command handler);

// "close", "show_debug_overlay", "show_profiler", then those of the other
// subsystems (Hooks::RegisterSubsystemConsoleCommands).
void RegisterApplicationConsoleCommands(DevConsole& console);
} // namespace VX
