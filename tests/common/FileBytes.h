#pragma once
// Whole files as byte strings, for tests that lay out a data file or check
// the one the game wrote.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace VX
{
namespace Test
{
// Empty when the file cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the parent folders first.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
} // namespace Test
} // namespace VX
