#pragma once
// The game's own settings: string keys and values, typed on access, kept in
// a small file in the per-user folder.
#include "Platform/System/SettingsAccess.h"

#include <map>
#include <string>

class TalvorOgreConfig : public VX::ISettingsAccess
{
public:
    explicit TalvorOgreConfig(const std::string& fileName);
    ~TalvorOgreConfig() override = default;

    void SetSetting(const std::string& key, const std::string& value) override;
    std::string GetSetting(const std::string& key, const std::string& defaultValue) const override;
    int GetIntSetting(const std::string& key, int defaultValue) const;
    float GetRealSetting(const std::string& key, float defaultValue) const;

    // False (map unchanged) when there is no file name or no file; an
    // unreadable file is reported and also leaves the map unchanged.
    bool RestoreConfig();

    // Writes "[General]" and the keys in ascending order; an empty map
    // writes nothing. The file is replaced atomically, so a failed write
    // never leaves half a settings file behind.
    void SaveConfig();

    // Parses settings text (any engine configuration file: separators tab,
    // colon, equals; nothing trimmed; sections ignored) into the map.
    void ParseText(const std::string& text);
    // The text SaveConfig writes.
    std::string ToText() const;

    std::string GetPath() const;
    const std::map<std::string, std::string>& GetSettings() const { return m_settings; }

private:
    std::string m_fileName;
    std::map<std::string, std::string> m_settings;
};
