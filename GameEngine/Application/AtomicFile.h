#pragma once
#include <string>

namespace VX
{
// Writes the text to a temporary file beside the target and renames it over
// the target, so readers see either the old file or the whole new one.
// False when the file cannot be written (nothing is left behind then, and
// errno tells why).
bool WriteFileAtomically(const std::string& path, const std::string& text);
// Removes the temporary file a write killed half-way left beside the path.
void RemoveStaleTemporary(const std::string& path);
} // namespace VX
