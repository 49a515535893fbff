/*
 * Checks that checkSaveLocation sets the AppDataSaveLocation mark and saves the settings on a
 * first run, and writes nothing when the mark is already 1.
 */
#include "GameEngine/Application/Vorlanx.h"
#include "tests/common/FileBytes.h"
#include "user_folder_fixture.h"

#include <fstream>

using VX::Test::ReadBytes;

using SaveLocationTest = UserFolderTest;

TEST_F(SaveLocationTest, FirstCheckMarksThePerUserSaveLocationAndSavesTheSettings)
{
    {
        Vorlanx application;
        EXPECT_EQ(gApplication, &application);
        application.checkSaveLocation();
        EXPECT_EQ(application.getSettings().GetIntSetting("AppDataSaveLocation", 0), 1);
    }
    EXPECT_EQ(gApplication, nullptr);
    EXPECT_EQ(ReadBytes(UserFolder() / "Vorlanx.cfg"), "[General]\nAppDataSaveLocation=1\n");
}

TEST_F(SaveLocationTest, AnAlreadyMovedSaveIsLeftAlone)
{
    std::filesystem::create_directories(UserFolder());
    std::ofstream(UserFolder() / "Vorlanx.cfg") << "[General]\nAppDataSaveLocation=1\nBloom=On\n";
    Vorlanx application;
    // Restoring loads the mark from the file, and checkSaveLocation decides by that mark.
    application.getSettings().RestoreConfig();
    application.getSettings().SetSetting("Bloom", "Off"); // unsaved change stays unsaved
    application.checkSaveLocation();
    // Memory holds Bloom=Off at this point, so a save of any kind would show up as Off in the
    // file.
    EXPECT_EQ(ReadBytes(UserFolder() / "Vorlanx.cfg"), "[General]\nAppDataSaveLocation=1\nBloom=On\n");
}
