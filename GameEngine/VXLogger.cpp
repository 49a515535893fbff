/*
 * Copies Ogre log messages into its own file through a listener registered by Init. The log
 * pointer is borrowed, so Detach must run before the log is freed; the destructor calls it too,
 * and the null it leaves makes a repeat harmless. Without an open file, messages are dropped.
 */
#include "GameEngine/VXLogger.h"

#include "GameEngine/Application/Version.h"
#include "Platform/System/UserDataFolder.h"

#include <OgreException.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    // Cleared so that an older error is not reported as the reason.
    errno = 0;
    m_file.open(logPath, std::ios::out | std::ios::trunc);
    if (!m_file)
    {
        // A game that cannot keep its log still plays.
        const int error = errno;
        ReportUserFileProblem("cannot write the log file '" + logPath + "' ("
                              + (error ? std::strerror(error) : "it cannot be opened") + "): the log is not kept");
        return;
    }
    m_file << "Vorlanx v" << makeVersionString(".") << std::endl;
}

std::string Logger::FormatLine(const std::tm& t, const std::string& message)
{
    // The stamp takes ten characters plus the terminator, as in "09:05:07: ".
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
