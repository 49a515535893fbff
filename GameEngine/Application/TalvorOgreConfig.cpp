/*
 * Keeps settings as text in one sorted map and turns them into numbers on reading. RestoreConfig
 * fills the map from the per-user file through ParseText, and SaveConfig writes it back through
 * ToText. A key read from the file replaces one set earlier, so values set before RestoreConfig
 * act as defaults, while SetSetting after it wins until the next restore.
 */
#include "GameEngine/Application/TalvorOgreConfig.h"

#include "GameEngine/Application/AtomicFile.h"
#include "GameEngine/Application/ConfigText.h"
#include "Platform/System/UserDataFolder.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreStringConverter.h>

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

TalvorOgreConfig::TalvorOgreConfig(const std::string& fileName) : m_fileName(fileName) {}

void TalvorOgreConfig::SetSetting(const std::string& key, const std::string& value)
{
    m_settings[key] = value;
}

std::string TalvorOgreConfig::GetSetting(const std::string& key, const std::string& defaultValue) const
{
    auto it = m_settings.find(key);
    return it == m_settings.end() ? defaultValue : it->second;
}

int TalvorOgreConfig::GetIntSetting(const std::string& key, int defaultValue) const
{
    // The default travels as text too, so a missing key returns it. A key that is present but does
    // not parse gives 0, not defaultValue.
    return Ogre::StringConverter::parseInt(GetSetting(key, Ogre::StringConverter::toString(defaultValue)), 0);
}

float TalvorOgreConfig::GetRealSetting(const std::string& key, float defaultValue) const
{
    // The default is printed with six significant digits before it is parsed again: with the key
    // missing, 0.1234567 comes back as 0.123457.
    const float value =
        Ogre::StringConverter::parseReal(GetSetting(key, Ogre::StringConverter::toString(defaultValue, 6)), 0.0f);
    if (std::isfinite(value))
        return value;
    // "nan" or "inf" would pass every clamp after it.
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logWarning(GetPath() + ": \"" + key + "\" value \"" + GetSetting(key, "") +
                        "\" is not a finite number; " + Ogre::StringConverter::toString(defaultValue, 6) + " is used");
    return defaultValue;
}

std::string TalvorOgreConfig::GetPath() const
{
    return GetUserDataFolder() + "/" + m_fileName;
}

void TalvorOgreConfig::ParseText(const std::string& text)
{
    // Sections all feed the one map.
    VX::ReadConfigText(
        text, [](const std::string&) {},
        [this](const std::string& key, const std::string& value) { m_settings[key] = value; });
}

std::string TalvorOgreConfig::ToText() const
{
    std::string text = "[General]\n";
    for (const auto& kv : m_settings)
        text += kv.first + "=" + kv.second + "\n";
    return text;
}

bool TalvorOgreConfig::RestoreConfig()
{
    // Without a name GetPath would yield the folder itself.
    if (m_fileName.empty())
        return false;
    const std::string path = GetPath();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false; // first start: the readers' defaults apply
    std::ifstream in(path, std::ios::binary);
    // Kept at once, before later calls can overwrite errno; it has meaning only if the open
    // failed.
    const int openError = errno;
    // Opening a directory for reading can succeed, so the stream's state alone does not prove that
    // this is a file.
    if (!S_ISREG(st.st_mode) || !in)
    {
        ReportUserFileProblem("cannot read the settings file '" + path + "' ("
                              + (S_ISREG(st.st_mode) ? std::strerror(openError) : "it is not a file")
                              + "): the default settings are used");
        return false;
    }
    // An empty file is an empty settings file.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ParseText(text);
    return true;
}

void TalvorOgreConfig::SaveConfig()
{
    // Returning here leaves a file already on disk as it is, instead of replacing it with a bare
    // "[General]" line.
    if (m_settings.empty())
        return;
    const std::string path = GetPath();
    if (!VX::WriteFileAtomically(path, ToText()))
        ReportUserFileProblem("cannot write the settings file '" + path + "' (" + std::strerror(errno)
                              + "): the settings are not kept");
}
