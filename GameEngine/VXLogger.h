#pragma once
// Writes the engine's log to "Ogre.log" itself: a version line first, then
// every message with a local-time stamp. The engine's own file output is off.
#include <OgreLog.h>

#include <ctime>
#include <fstream>
#include <string>

namespace VX
{
class Logger : public Ogre::LogListener
{
public:
    Logger() = default;
    ~Logger() override;

    // Listens to the log, opens (replaces) the file and writes the version
    // line. A file that cannot be opened is said once on stderr, and the
    // game goes on without it.
    void Init(const std::string& logPath, Ogre::Log* log);
    // Stops listening; the log may be freed after this (the file stays open).
    void Detach();

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel lml, bool maskDebug,
                       const Ogre::String& logName, bool& skipThisMessage) override;

    // "hh:mm:ss: message" for the given local time.
    static std::string FormatLine(const std::tm& localTime, const std::string& message);

private:
    std::ofstream m_file;
    std::string m_path;
    Ogre::Log* m_log = nullptr;
};
} // namespace VX
