/*
 * Checks the log writer attached to an Ogre log: the time prefix, the lines that reach its file,
 * and what happens when that file cannot be opened. The file tests create an Ogre::LogManager,
 * make a log in it, pass that log to Init with a path, then log through Ogre. The logger is
 * declared after the manager, so it is destroyed first, while the log still exists.
 */
#include "GameEngine/VXLogger.h"
#include "user_folder_fixture.h"

#include <OgreException.h>
#include <OgreLogManager.h>

#include <fstream>
#include <regex>

using LoggerTest = UserFolderTest;

TEST_F(LoggerTest, FormatsTwoDigitLocalTime)
{
    std::tm t{};
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 3;
    EXPECT_EQ(VX::Logger::FormatLine(t, "hello"), "09:05:03: hello");
}

TEST_F(LoggerTest, WritesTheVersionLineThenStampedMessages)
{
    const std::string path = (m_root / "Ogre.log").string();
    {
        Ogre::LogManager logs;
        // The last argument turns off Ogre's own file output, so what is read back from path was
        // written by the logger.
        Ogre::Log* log = logs.createLog(path, true, false, true);
        VX::Logger logger;
        logger.Init(path, log);
        log->logMessage("first message");
        log->logMessage("dropped", Ogre::LML_TRIVIAL); // below the log's level
    }
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "Vorlanx v1.0.6");
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_TRUE(std::regex_match(line, std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]: first message"))) << line;
    EXPECT_FALSE(std::getline(in, line)) << line;
}

TEST_F(LoggerTest, AnUnopenableFileIsSaidOnStderrAndTheLogGoesOn)
{
    Ogre::LogManager logs;
    Ogre::Log* log = logs.createLog("unused.log", true, false, true);
    VX::Logger logger;
    // The parent folders do not exist, so the open fails with the reason expected below.
    const std::string path = (m_root / "no" / "such" / "Ogre.log").string();
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(logger.Init(path, log));
    log->logMessage("still logged");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot write the log file '" + path + "' (No such file or directory): the log is not kept"),
              std::string::npos)
        << said;
}
