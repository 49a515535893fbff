#pragma once
// The settings-file form the engine and the game both write: "[section]"
// headers and "key=value" lines, where a run of tabs, ':' and '=' separates
// key and value; lines starting with '#' or '@' are comments and CR-LF line
// ends are accepted. Spaces belong to the key and the value as they stand.
#include <functional>
#include <string>

namespace VX
{
// Calls onSection with the name inside the brackets of each header and
// onSetting for each setting, in file order. Lines with no separator are
// skipped; a setting with nothing after its separator has an empty value.
void ReadConfigText(const std::string& text, const std::function<void(const std::string& section)>& onSection,
                    const std::function<void(const std::string& key, const std::string& value)>& onSetting);
} // namespace VX
