/*
 * Reads settings text line by line and reports what it finds through two callbacks. It keeps no
 * current section, so the caller must remember the last one reported.
 */
#include "GameEngine/Application/ConfigText.h"

#include <sstream>

namespace VX
{
void ReadConfigText(const std::string& text, const std::function<void(const std::string& section)>& onSection,
                    const std::function<void(const std::string& key, const std::string& value)>& onSetting)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#' || line[0] == '@')
            continue;
        // Passing both tests takes at least two characters, so size() - 2 cannot wrap; "[]"
        // reports an empty name.
        if (line.front() == '[' && line.back() == ']')
        {
            onSection(line.substr(1, line.size() - 2));
            continue;
        }
        const std::string::size_type sep = line.find_first_of("\t:=");
        if (sep == std::string::npos)
            continue;
        const std::string::size_type value = line.find_first_not_of("\t:=", sep);
        // Only the first run separates: "a:=b=c" gives key "a" and value "b=c".
        onSetting(line.substr(0, sep), value == std::string::npos ? std::string() : line.substr(value));
    }
}
} // namespace VX
