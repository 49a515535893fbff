/*
 * Collects the registered generators and runs them one by one. Registrars fill the shared list
 * before main starts; main then reads the options, brings up the Ogre managers, sorts the list and
 * calls the entries with one common context, whose Path turns a relative name into a file
 * location. The managers are torn down by hand at the end, and the exit code tells whether a
 * generator threw.
 */
#include "ContentTool.h"

#include <Ogre.h>

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreLodStrategyManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreSkeletonManager.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

std::vector<ContentEntry>& ContentRegistry()
{
    // A local static is built on the first call, so registrars in other files can add entries
    // whatever order static initialisation takes.
    static std::vector<ContentEntry> entries;
    return entries;
}

std::string ContentContext::Path(const std::string& relative) const
{
    std::filesystem::path p = std::filesystem::path(outDir) / relative;
    std::filesystem::create_directories(p.parent_path());
    return p.string();
}

int main(int argc, char** argv)
{
    ContentContext ctx;
    std::string only;
    for (int i = 1; i < argc; ++i)
    {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            ctx.outDir = argv[++i];
        else if (a == "--media" && i + 1 < argc)
            ctx.mediaDir = argv[++i];
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else
        {
            std::cerr << "usage: vxcontent --out DIR --media DIR [--only NAME]\n";
            return 2;
        }
    }
    if (ctx.outDir.empty())
    {
        std::cerr << "vxcontent: --out is required\n";
        return 2;
    }
    std::filesystem::create_directories(ctx.outDir);

    // Headless OGRE: enough managers to build and serialise meshes.
    auto logMgr = std::make_unique<Ogre::LogManager>();
    logMgr->createLog("vxcontent.log", true, false, true);
    auto rgm = std::make_unique<Ogre::ResourceGroupManager>();
    auto lod = std::make_unique<Ogre::LodStrategyManager>();
    auto hbm = std::make_unique<Ogre::DefaultHardwareBufferManager>();
    auto matMgr = std::make_unique<Ogre::MaterialManager>();
    matMgr->initialise();
    auto meshMgr = std::make_unique<Ogre::MeshManager>();
    auto skelMgr = std::make_unique<Ogre::SkeletonManager>();

    auto& entries = ContentRegistry();
    std::sort(entries.begin(), entries.end(), [](const ContentEntry& a, const ContentEntry& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.name < b.name;
    });

    int failures = 0;
    for (auto& e : entries)
    {
        if (!only.empty() && e.name != only)
            continue;
        // A generator that throws loses its own remaining output but does not stop the run: later
        // ones still execute, and the exit code becomes 1.
        try
        {
            e.run(ctx);
            std::cout << "vxcontent: " << e.name << " done\n";
        }
        catch (const std::exception& ex)
        {
            std::cerr << "vxcontent: " << e.name << " failed: " << ex.what() << "\n";
            ++failures;
        }
    }

    // Meshes must go before the buffer manager does.
    meshMgr->removeAll();
    skelMgr->removeAll();
    // Reverse order of creation; the log manager stays until main returns, so the others can still
    // log while they close.
    skelMgr.reset();
    meshMgr.reset();
    matMgr.reset();
    hbm.reset();
    lod.reset();
    rgm.reset();
    return failures == 0 ? 0 : 1;
}
