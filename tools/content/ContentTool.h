#pragma once
// The content tool's plumbing. A generator is a function that writes some of
// the game's binary assets below the output folder; each lives in its own
// file and registers itself at static-initialisation time:
//
//   static ContentRegistrar reg("cars", 20, [](ContentContext& ctx) { ... });
//
// Generators run in ascending order of their rank (ties by name), after the
// OGRE services they need (mesh, material, skeleton managers, a headless
// hardware buffer manager) are up.
#include <functional>
#include <string>
#include <vector>

struct ContentContext
{
    std::string outDir;    // root of the generated media tree (like media/)
    std::string mediaDir;  // the committed text assets, read-only

    // Full path below outDir; creates the parent folders.
    std::string Path(const std::string& relative) const;
};

using ContentGenerator = std::function<void(ContentContext&)>;

struct ContentEntry
{
    std::string name;
    int rank;
    ContentGenerator run;
};

std::vector<ContentEntry>& ContentRegistry();

struct ContentRegistrar
{
    ContentRegistrar(const std::string& name, int rank, ContentGenerator run)
    {
        ContentRegistry().push_back({name, rank, std::move(run)});
    }
};
