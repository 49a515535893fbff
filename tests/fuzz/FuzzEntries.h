#pragma once
// One entry per loader of the game: the bytes of a file go in through the
// loader the game uses for that file, and whatever the file holds the entry
// returns (a refused file is an engine exception, caught here). The
// libFuzzer targets and the regression replay of the ordinary test build
// call the same entries.
#include <ostream>
#include <string>
#include <vector>

namespace VX
{
namespace Fuzz
{
using Entry = void (*)(const std::string& bytes);

// Where a target's seeds come from: every file below a folder of media/
// ("media"), of the content tool's output ("content") or of tests/fuzz/seeds
// ("seeds"), whose name ends with the extension.
struct SeedFolder
{
    const char* base;
    const char* folder;
    const char* extension;
};

struct Target
{
    const char* name; // the target's name and its folders' names
    Entry entry;
    std::vector<SeedFolder> seeds;
};

inline void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

// Every loader, in a fixed order.
const std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);
} // namespace Fuzz
} // namespace VX
