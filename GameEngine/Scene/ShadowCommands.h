#pragma once
// The four shadow console commands. Each takes the command line split into
// words (the first is the command name) and returns the console's reply.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VX
{
class ShadowSettings;

struct ShadowCommand
{
    std::string name;
    std::string usage;
    size_t words; // the command name included
};

const std::vector<ShadowCommand>& ShadowCommands();

// `settings` gives the game mode's shadow settings (null outside game mode).
std::string RunShadowCommand(const std::vector<std::string>& words,
                             const std::function<std::shared_ptr<ShadowSettings>()>& settings);
} // namespace VX
