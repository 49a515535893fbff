#pragma once
// A settings store in memory, for tests that need the save path's settings
// without the game's settings file.
#include "Platform/System/SettingsAccess.h"

#include <map>
#include <string>

class MapSettings : public VX::ISettingsAccess
{
public:
    std::string GetSetting(const std::string& key, const std::string& defaultValue) const override
    {
        auto it = m_values.find(key);
        return it == m_values.end() ? defaultValue : it->second;
    }
    void SetSetting(const std::string& key, const std::string& value) override { m_values[key] = value; }

private:
    std::map<std::string, std::string> m_values;
};
