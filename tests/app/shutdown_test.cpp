// The application's teardown after a start that got as far as the log: the
// log writer must let go of the log before the log manager frees it. The
// test "valgrind.app_shutdown" runs this under valgrind, which reports the
// read of a freed log.
#include "GameEngine/Application/Vorlanx.h"
#include "user_folder_fixture.h"

#include <OgreException.h>
#include <OgreLogManager.h>

#include <fstream>

using AppShutdown = UserFolderTest;

TEST_F(AppShutdown, TheLogWriterLetsGoOfTheLogBeforeItIsFreed)
{
    {
        Vorlanx application;
        // No display here: the start ends after the log is set up.
        EXPECT_THROW(application.initialiseEngine(), Ogre::Exception);
        ASSERT_NE(Ogre::LogManager::getSingletonPtr(), nullptr);
    }
    EXPECT_EQ(Ogre::LogManager::getSingletonPtr(), nullptr);
    std::ifstream log(UserFolder() / "Ogre.log");
    std::string first;
    std::getline(log, first);
    EXPECT_EQ(first, "Vorlanx v1.0.6");
}
