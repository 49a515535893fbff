#pragma once
// What the system layer needs of the game's settings store: the start-up
// dialog reads the game's graphics options from it and stores them there.
#include <string>

namespace VX
{
class ISettingsAccess
{
public:
    virtual ~ISettingsAccess() = default;
    virtual std::string GetSetting(const std::string& key, const std::string& defaultValue) const = 0;
    virtual void SetSetting(const std::string& key, const std::string& value) = 0;
};
} // namespace VX
