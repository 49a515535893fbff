#include "GameEngine/VXLogger.h"

#include "GameEngine/Application/Version.h"

#include <OgreException.h>

#include <cstdio>

namespace VX
{
Logger::~Logger()
{
    Detach();
    m_file.close();
}

void Logger::Detach()
{
    if (m_log)
        m_log->removeListener(this);
    m_log = nullptr;
}

void Logger::Init(const std::string& logPath, Ogre::Log* log)
{
    m_log = log;
    if (log)
        log->addListener(this);
    m_path = logPath;
    m_file.open(logPath, std::ios::out | std::ios::trunc);
    if (!m_file)
        OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, "Can't open log file.", "Logger::Init");
    m_file << "Vorlanx v" << makeVersionString(".") << std::endl;
}

std::string Logger::FormatLine(const std::tm& t, const std::string& message)
{
    char stamp[16];
    std::snprintf(stamp, sizeof(stamp), "%02d:%02d:%02d: ", t.tm_hour, t.tm_min, t.tm_sec);
    return stamp + message;
}

void Logger::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&, bool&)
{
    if (!m_file.is_open())
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Flushed at once: the last lines before a crash are the ones that matter.
    m_file << FormatLine(local, message) << std::endl;
}
} // namespace VX
