// Every file that once broke a loader (tests/fuzz/regressions/<target>/),
// replayed through the same entry the fuzz targets use. A sanitizer build
// runs this too; the ordinary build catches crashes, hangs and aborts.
#include "FuzzEntries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// Turns each fuzz target into a gtest parameter and feeds files from disk through that target's
// entry. A file is read whole into a string and handed over once. Nothing is asserted about what
// an entry made of it, so coming back from the call is the result that counts. The kept findings
// may be absent, while the seeds must exist and match at least one file.
std::string Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    // A target without a regressions folder gives an empty list, and its replay passes with
    // nothing to do.
    if (std::filesystem::is_directory(folder))
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.is_regular_file())
                files.push_back(e.path());
    // Directory iteration has no set order; sorting keeps the replay order the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

class Replay : public ::testing::TestWithParam<VX::Fuzz::Target>
{
};

TEST_P(Replay, EveryKeptFindingLoadsOrIsRefused)
{
    const auto folder = std::filesystem::path(VX_SOURCE_DIR) / "tests/fuzz/regressions" / GetParam().name;
    const auto files = FilesOf(folder);
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.string());
        GetParam().entry(Bytes(file));
    }
}

// The shipped files themselves, the targets' seeds, go through too.
TEST_P(Replay, TheSeedsLoad)
{
    size_t count = 0;
    for (const VX::Fuzz::SeedFolder& seeds : GetParam().seeds)
    {
        const std::string base = std::string(seeds.base) == "media"     ? VX_MEDIA_DIR
                                 : std::string(seeds.base) == "content" ? VX_CONTENT_DIR
                                                                        : VX_SOURCE_DIR "/tests/fuzz/seeds";
        const auto folder = std::filesystem::path(base) / seeds.folder;
        // Stops here with the folder's name; the recursive iterator below would throw on a missing
        // folder.
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        {
            const std::string name = e.path().filename().string();
            const std::string ext = seeds.extension;
            // The size test comes first because the subtraction is unsigned and would wrap for a
            // name shorter than the extension. compare() gives 0 on a match, so any other result
            // skips the file.
            if (!e.is_regular_file() || name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext))
                continue;
            SCOPED_TRACE(e.path().string());
            GetParam().entry(Bytes(e.path()));
            ++count;
        }
    }
    // Without this, an extension that matches no file would pass silently.
    EXPECT_GT(count, 0u) << "no seeds";
}

// gtest builds test names from this string, so target names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Loaders, Replay, ::testing::ValuesIn(VX::Fuzz::Targets()),
                         [](const ::testing::TestParamInfo<VX::Fuzz::Target>& info) { return info.param.name; });
} // namespace
