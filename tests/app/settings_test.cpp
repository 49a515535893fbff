/*
 * Exercises the settings store through text parsing, typed reads and the Vorlanx.cfg file in the
 * per-user folder. Values go in by SetSetting or ParseText and come out as text or numbers, with a
 * default supplied by the caller. SaveConfig and RestoreConfig move the whole set to and from
 * disk. File problems show up as a false return or a line on stderr, not as an exception.
 */
#include "GameEngine/Application/VorlanxConfig.h"
#include "tests/common/FileBytes.h"
#include "user_folder_fixture.h"

#include <OgreException.h>

using VX::Test::ReadBytes;
using VX::Test::WriteBytes;

using SettingsTest = UserFolderTest;

TEST_F(SettingsTest, SavesGeneralSectionWithAscendingKeysAndRestoresThem)
{
    VorlanxConfig config;
    // The keys go in unsorted, so the order in the file text below comes from the store and not
    // from the order of the calls.
    config.SetSetting("Shadow Type", "Soft");
    config.SetSetting("Bloom", "On");
    config.SetSetting("AppDataSaveLocation", "1");
    config.SaveConfig();
    EXPECT_EQ(ReadBytes(UserFolder() / "Vorlanx.cfg"), "[General]\nAppDataSaveLocation=1\nBloom=On\nShadow Type=Soft\n");

    VorlanxConfig restored;
    ASSERT_TRUE(restored.RestoreConfig());
    EXPECT_EQ(restored.GetSettings(), config.GetSettings());
    EXPECT_EQ(restored.GetIntSetting("AppDataSaveLocation", 0), 1);
}

TEST_F(SettingsTest, TypedReadsUseDefaultsAndTextThatIsNotANumberIsZero)
{
    VorlanxConfig config;
    config.SetSetting("Camera type", "abc");
    // The default stands in for a missing key only: "abc" is present, so it reads as 0 and not as
    // 2.
    EXPECT_EQ(config.GetIntSetting("Camera type", 2), 0);
    EXPECT_EQ(config.GetIntSetting("missing", 7), 7);
    EXPECT_FLOAT_EQ(config.GetRealSetting("MusicVolume", 0.5f), 0.5f);
    config.SetSetting("MusicVolume", "0.25");
    EXPECT_FLOAT_EQ(config.GetRealSetting("MusicVolume", 0.5f), 0.25f);
    EXPECT_EQ(config.GetSetting("Bloom", "Off"), "Off");
}

TEST_F(SettingsTest, ReadingKeepsSpacesSplitsAtAnySeparatorAndMergesSections)
{
    VorlanxConfig config;
    // Spaces around a separator are part of the text: " Bloom = On" gives the key " Bloom " and
    // the value " On". Tab, colon and equals sign each split a line. Sections share one set of
    // keys, so Clouds is On from the first section and then Off from [Other].
    config.ParseText("[General]\n Bloom = On\nClouds\tOn\nShadow Type:Soft\n[Other]\nClouds=Off\n# comment\n");
    EXPECT_EQ(config.GetSetting("Bloom", "none"), "none");
    EXPECT_EQ(config.GetSetting(" Bloom ", "none"), " On");
    EXPECT_EQ(config.GetSetting("Clouds", ""), "Off");
    EXPECT_EQ(config.GetSetting("Shadow Type", ""), "Soft");
}

TEST_F(SettingsTest, EmptySaveLeavesAnExistingFileUntouched)
{
    WriteBytes(UserFolder() / "Vorlanx.cfg", "[General]\nBloom=Off\n");
    VorlanxConfig config;
    // With no settings held, saving must not replace the user's file with an empty one.
    config.SaveConfig();
    EXPECT_EQ(ReadBytes(UserFolder() / "Vorlanx.cfg"), "[General]\nBloom=Off\n");
}

TEST_F(SettingsTest, MissingOrUnreadableFileKeepsTheDefaults)
{
    VorlanxConfig config;
    config.SetSetting("Bloom", "On");
    EXPECT_FALSE(config.RestoreConfig());
    std::filesystem::create_directories(UserFolder() / "Vorlanx.cfg"); // not a file
    EXPECT_FALSE(config.RestoreConfig());
    EXPECT_EQ(config.GetSettings().size(), 1u);
    EXPECT_FALSE(TalvorOgreConfig("").RestoreConfig());
}

TEST_F(SettingsTest, GarbageFileRestoresWithoutCrashing)
{
    // The length of 18 is needed because a plain C string would end at the first NUL: 6 bytes come
    // before the two NULs and 10 after them.
    WriteBytes(UserFolder() / "Vorlanx.cfg", std::string("\x01\x02\xff\n=\n\0\0Bloom=On\r\n", 18));
    VorlanxConfig config;
    EXPECT_TRUE(config.RestoreConfig());
    EXPECT_EQ(config.GetSetting("Bloom", "Off"), "Off"); // the NUL bytes belong to the key
    // The line with just "=" is stored as an empty key with an empty value, so the default "x" is
    // not used.
    EXPECT_EQ(config.GetSetting("", "x"), "");
}

TEST_F(SettingsTest, FailedSaveIsSaidOnceWithFileAndReasonAndLeavesTheOldFileWhole)
{
    WriteBytes(UserFolder() / "Vorlanx.cfg", "[General]\nBloom=Off\n");
    std::filesystem::create_directories(UserFolder() / "Vorlanx.cfg.tmp"); // blocks the write
    VorlanxConfig config;
    config.SetSetting("Bloom", "On");
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(config.SaveConfig());
    // The second save fails for the same reason but must add no second report.
    EXPECT_NO_THROW(config.SaveConfig());
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string line = "cannot write the settings file '" + (UserFolder() / "Vorlanx.cfg").string() +
                             "' (Is a directory): the settings are not kept";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    // The first and the last match being at the same position means the line occurs once.
    EXPECT_EQ(said.find(line), said.rfind(line)) << "said twice: " << said;
    EXPECT_EQ(ReadBytes(UserFolder() / "Vorlanx.cfg"), "[General]\nBloom=Off\n");
}

TEST_F(SettingsTest, AnEmptyFileIsAnEmptySettingsFile)
{
    WriteBytes(UserFolder() / "Vorlanx.cfg", "");
    VorlanxConfig config;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(config.RestoreConfig());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(config.GetSettings().empty());
}

TEST_F(SettingsTest, NumbersThatAreNotFiniteReadAsTheDefault)
{
    VorlanxConfig config;
    // 1e999 is beyond the range of a float or a double, so it belongs with the infinities.
    for (const char* text : {"nan", "inf", "-inf", "NaN", "1e999"})
    {
        config.SetSetting("Camera sensitivity", text);
        EXPECT_FLOAT_EQ(config.GetRealSetting("Camera sensitivity", 0.5f), 0.5f) << text;
    }
}
