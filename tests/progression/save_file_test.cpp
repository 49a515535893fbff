/*
 * Checks how the player's progress is written to disk, read back, moved and deleted. Most tests
 * point the save location at the per-user folder, fill a profile with FillProgress, pass it
 * through the serializer and compare the result field by field with ExpectSameProgress. IntAt and
 * PutInt read and change single numbers in the raw bytes, so the file layout is checked apart from
 * the serializer's own reading. A PlayerInfo loads an existing save when it is constructed, so
 * tests that need a blank profile call Reset first.
 */
#include "progression_env.h"

#include "GameEngine/Application/Vorlanx.h"
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/Save/GameDataSerializer.h"
#include "GameEngine/Save/PlayerInfo.h"

#include <OgreException.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

namespace
{
// A profile with a distinct value in every field the file holds.
void FillProgress(PlayerInfo& p)
{
    // 1234567 is 0x12D687, so its three low bytes all differ and a wrong byte order shows up in
    // the file.
    p.SetCash(1234567);
    p.currentCar = 5;
    p.missionNumber = 12;
    // The remainder keeps each level between 0 and 3 while neighbouring cars and kinds differ: car
    // 3 kind 2 gets 5 % 4 = 1, car 4 kind 2 gets 2.
    for (int car = 0; car < 7; ++car)
        for (int kind = 0; kind < 3; ++kind)
            p.upgradeLevels->SetCarLevel(car, kind, (car + kind) % 4);
    for (int kind = kUpgradeMachineGun; kind <= kUpgradeTurbo; ++kind)
        p.upgradeLevels->SetWeaponLevel(kind, kind % 4);
    for (int i = 0; i < kStatisticsCount; ++i)
        (*p.statistics)[i] = 1000 * i + 7;
    for (int i = 0; i < kItemCount; ++i)
        (*p.unlockedItems)[i] = (i % 3 == 0) ? 1 : 0;
    // The two tip flags get opposite values, so swapping them in the file would be noticed.
    p.safeHouseTipShown = 1;
    p.baseDirectionTipShown = 0;
}

void ExpectSameProgress(const PlayerInfo& a, const PlayerInfo& b)
{
    EXPECT_EQ(a.GetCash(), b.GetCash());
    EXPECT_EQ(a.currentCar, b.currentCar);
    EXPECT_EQ(a.missionNumber, b.missionNumber);
    for (int car = 0; car < 7; ++car)
        for (int kind = 0; kind < 3; ++kind)
            EXPECT_EQ(a.upgradeLevels->GetCarLevel(car, kind), b.upgradeLevels->GetCarLevel(car, kind))
                << "car " << car << " kind " << kind;
    for (int kind = kUpgradeMachineGun; kind <= kUpgradeTurbo; ++kind)
        EXPECT_EQ(a.upgradeLevels->GetWeaponLevel(kind, false), b.upgradeLevels->GetWeaponLevel(kind, false));
    EXPECT_EQ(*a.statistics, *b.statistics);
    EXPECT_EQ(*a.unlockedItems, *b.unlockedItems);
    EXPECT_EQ(a.safeHouseTipShown, b.safeHouseTipShown);
    EXPECT_EQ(a.baseDirectionTipShown, b.baseDirectionTipShown);
}

std::int32_t IntAt(const std::string& bytes, std::size_t offset)
{
    // Works down from the highest byte: 87 D6 12 00 becomes 0x0012D687, which is 1234567. The cast
    // to unsigned char matters, because a plain char above 127 may be negative and would fill the
    // upper bits with ones.
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return static_cast<std::int32_t>(v);
}

void PutInt(std::string& bytes, std::size_t offset, std::int32_t value)
{
    // Shifting the unsigned value keeps the bit pattern of negative numbers: -1 is written as four
    // ff bytes. The four bytes must already exist, since the string is not grown here.
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((u >> (8 * i)) & 0xff);
}

// Runs f and hands back a copy of the engine exception it throws, so a test can look at
// description and source afterwards. When nothing is thrown the test is marked as failed and an
// empty exception is returned, which lets the caller's checks still run. Exceptions of other types
// pass through.
template <typename F>
Ogre::Exception Thrown(F&& f)
{
    try
    {
        f();
    }
    catch (const Ogre::Exception& e)
    {
        return e;
    }
    ADD_FAILURE() << "no engine exception";
    return Ogre::Exception(0, "", "");
}
} // namespace

using SaveFile = SaveFolderTest;

TEST_F(SaveFile, RoundTripRestoresEveryFieldFromExactly183LittleEndianBytes)
{
    m_settings.SetSetting("AppDataSaveLocation", "1");
    PlayerInfo saved;
    FillProgress(saved);
    GetGameDataSerializer().Save(saved);

    const std::string bytes = ReadBytes(UserSaveFile());
    ASSERT_EQ(bytes.size(), 183u);
    EXPECT_EQ(IntAt(bytes, 0), 1234567);
    EXPECT_EQ(IntAt(bytes, 4), 5);
    EXPECT_EQ(IntAt(bytes, 8), 12);
    // Seven cars with three levels of four bytes fill offsets 12 to 95, so one car takes 12 bytes.
    // Car 6, kind 2 lies at 12 + 72 + 8 = 92, the last number before the weapon levels at 96.
    EXPECT_EQ(IntAt(bytes, 12 + 12 * 6 + 4 * 2), (6 + 2) % 4); // car 6, speed
    EXPECT_EQ(IntAt(bytes, 96 + 4 * 4), kUpgradeTurbo % 4);
    // Statistic 7 lies at 116 + 28 = 144, right before the unlocked flags, which take one byte
    // each from 148 on.
    EXPECT_EQ(IntAt(bytes, 116 + 4 * 7), 7007);
    // Item 3 is unlocked because 3 % 3 is 0; its flag is byte 151.
    EXPECT_EQ(bytes[148 + 3], 1);
    EXPECT_EQ(bytes[181], 1);
    EXPECT_EQ(bytes[182], 0);
    EXPECT_FALSE(std::filesystem::exists(UserSaveFile().string() + ".tmp"));

    PlayerInfo loaded; // the constructor already loads an existing save
    ExpectSameProgress(loaded, saved);
    PlayerInfo fresh;
    // Reset drops what the constructor has just loaded, so the match below can only come from the
    // explicit Load.
    fresh.Reset();
    EXPECT_TRUE(GetGameDataSerializer().Load(fresh));
    ExpectSameProgress(fresh, saved);
}

TEST_F(SaveFile, ValuesOutOfRangeInMemoryAreSavedAsALoadableFile)
{
    m_settings.SetSetting("AppDataSaveLocation", "1");
    PlayerInfo p;
    // The fields are set directly to values that Load would refuse in a file, so Save has to bring
    // them into range.
    p.currentCar = 9;
    p.missionNumber = 40;
    (*p.unlockedItems)[2] = 7;
    (*p.statistics)[1] = -3;
    GetGameDataSerializer().Save(p);
    PlayerInfo loaded;
    loaded.Reset();
    ASSERT_TRUE(GetGameDataSerializer().Load(loaded));
    // The corrections differ by field: car 9 falls back to 0, mission 40 is lowered to the last
    // one, 18, flag 7 becomes 1 and statistic -3 becomes 0.
    EXPECT_EQ(loaded.currentCar, 0);
    EXPECT_EQ(loaded.missionNumber, 18);
    EXPECT_EQ((*loaded.unlockedItems)[2], 1);
    EXPECT_EQ((*loaded.statistics)[1], 0);
}

TEST_F(SaveFile, PathFollowsTheSaveLocationSetting)
{
    EXPECT_EQ(GetSaveFilePath(), "../Save/PlayerInfo.sav"); // setting missing
    m_settings.SetSetting("AppDataSaveLocation", "0");
    EXPECT_EQ(GetSaveFilePath(), "../Save/PlayerInfo.sav");
    m_settings.SetSetting("AppDataSaveLocation", "1");
    // The path follows the setting on each call, so a change takes effect without any further
    // set-up.
    EXPECT_EQ(GetSaveFilePath(), UserSaveFile().string());
    EXPECT_FALSE(SaveFileExists());
    PlayerInfo p;
    GetGameDataSerializer().Save(p);
    EXPECT_TRUE(SaveFileExists());
}

TEST_F(SaveFile, DeleteResetsTheProgressOnlyWhenAFileWasRemoved)
{
    m_settings.SetSetting("AppDataSaveLocation", "1");
    PlayerInfo p;
    FillProgress(p);
    // With no file on disk the call returns false and leaves the profile alone. The menu's
    // deletion, tested next, resets the player in that case too.
    EXPECT_FALSE(DeleteSaveFile(p));
    EXPECT_EQ(p.GetCash(), 1234567);

    GetGameDataSerializer().Save(p);
    EXPECT_TRUE(DeleteSaveFile(p));
    EXPECT_FALSE(SaveFileExists());
    EXPECT_EQ(p.GetCash(), 0);
    EXPECT_EQ(p.missionNumber, 1);
    // A reset profile is not empty: the taxi is unlocked and the story starts at mission 1, not 0.
    EXPECT_EQ((*p.unlockedItems)[kTaxiItem], 1);
}

// A new story over a save (main menu, end of the outro) goes through the
// game's menu services: the save goes and the player starts afresh.
TEST_F(SaveFile, MenuDeletionRemovesTheSaveAndResetsThePlayer)
{
    m_settings.SetSetting("AppDataSaveLocation", "1");
    VX::Menu::ResetMenuServices();
    // This is the game's shared player, not a local profile. The deletion must change it in place,
    // because the checks below read through the same reference.
    PlayerInfo& player = GetPlayerInfo();
    player.SetCash(4321);
    player.missionNumber = 6;
    GetGameDataSerializer().Save(player);
    ASSERT_TRUE(SaveFileExists());

    EXPECT_TRUE(VX::Menu::GetMenuServices().deleteSaveFile());
    EXPECT_FALSE(SaveFileExists());
    EXPECT_EQ(player.GetCash(), 0);
    EXPECT_EQ(player.missionNumber, 1);

    // No file left to delete: the new story still starts from a fresh
    // profile (progress that never reached a save file is not carried on).
    player.SetCash(99);
    player.missionNumber = 18;
    EXPECT_FALSE(VX::Menu::GetMenuServices().deleteSaveFile());
    EXPECT_EQ(player.GetCash(), 0);
    EXPECT_EQ(player.missionNumber, 1);
}

TEST_F(SaveFile, StartUpCheckMovesAnOldSaveIntoThePerUserFolder)
{
    PlayerInfo old;
    FillProgress(old);
    // The fixture makes only "work" and "xdg", and Save does not create the old folder, so it has
    // to be made before saving there.
    std::filesystem::create_directories(OldSaveFile().parent_path());
    GetGameDataSerializer().Save(old, OldSaveFile().string());
    const std::string oldBytes = ReadBytes(OldSaveFile());

    SetSaveFileSettings(nullptr); // the application's own settings from here on
    {
        // The inner block destroys the application before the moved file and the shared player are
        // checked, so both results must outlast it.
        Vorlanx application;
        application.checkSaveLocation();
        EXPECT_EQ(application.getSettings().GetIntSetting("AppDataSaveLocation", 0), 1);
        EXPECT_EQ(GetSaveFilePath(), UserSaveFile().string());
    }
    EXPECT_EQ(ReadBytes(UserSaveFile()), oldBytes);
    ExpectSameProgress(GetPlayerInfo(), old);
    // The shared player outlives this test, so the loaded progress is cleared for the tests that
    // follow.
    GetPlayerInfo().Reset();
}

TEST_F(SaveFile, BadFilesAreRefusedWholeAndTheProgressKept)
{
    m_settings.SetSetting("AppDataSaveLocation", "1");
    PlayerInfo good;
    FillProgress(good);
    // Serialize gives the file's bytes without touching the disk; every case below spoils its own
    // copy of them.
    const std::string valid = CGameDataSerializer::Serialize(good);
    ASSERT_EQ(valid.size(), kSaveFileSize);

    struct Case
    {
        const char* name;
        std::function<void(std::string&)> spoil;
        const char* logged;
    };
    // Each case breaks one thing, and its last text must appear in the log. Offsets follow the
    // file layout: 12 + 12 * 3 + 4 = 52 is level 1 of car 3. Several cases sit just past a limit,
    // such as 182 and 184 bytes around the valid 183, or mission 19 after the last mission, 18.
    const std::vector<Case> cases = {
        {"empty", [](std::string& b) { b.clear(); }, "0 bytes"},
        {"truncated", [](std::string& b) { b.resize(12); }, "12 bytes"},
        {"one byte short", [](std::string& b) { b.pop_back(); }, "182 bytes"},
        {"one byte long", [](std::string& b) { b.push_back('\0'); }, "184 bytes"},
        {"negative cash", [](std::string& b) { PutInt(b, 0, -1); }, "cash"},
        {"too much cash", [](std::string& b) { PutInt(b, 0, 10000000); }, "cash"},
        {"car 9", [](std::string& b) { PutInt(b, 4, 9); }, "car is 9"},
        {"mission 0", [](std::string& b) { PutInt(b, 8, 0); }, "mission number"},
        {"mission 19", [](std::string& b) { PutInt(b, 8, 19); }, "mission number"},
        {"car level 7", [](std::string& b) { PutInt(b, 12 + 12 * 3 + 4, 7); }, "car 3 upgrade level 1"},
        {"weapon level -2", [](std::string& b) { PutInt(b, 96 + 8, -2); }, "weapon upgrade level 5"},
        {"negative statistic", [](std::string& b) { PutInt(b, 116 + 4 * 2, -5); }, "statistic 2"},
        {"unlocked flag 2", [](std::string& b) { b[148 + 30] = 2; }, "unlocked flag 30"},
        {"tip flag 255", [](std::string& b) { b[182] = '\xff'; }, "base-direction tip flag"},
    };
    for (const Case& c : cases)
    {
        std::string bytes = valid;
        c.spoil(bytes);
        WriteBytes(UserSaveFile(), bytes);
        PlayerInfo p;
        p.Reset();
        // 42 is neither the reset value 0 nor the file's 1234567, so it shows whether Load touched
        // the profile. The bad tip flag is the last byte of the file, so a loader that filled in
        // fields as it read would already have replaced the cash by then.
        p.SetCash(42);
        // The capture starts after the constructor has met the same bad file, so the text found
        // below comes from the explicit Load alone.
        LogCapture log;
        EXPECT_FALSE(GetGameDataSerializer().Load(p)) << c.name;
        EXPECT_EQ(p.GetCash(), 42) << c.name;
        EXPECT_EQ(p.missionNumber, 1) << c.name;
        EXPECT_EQ(p.upgradeLevels->GetCarLevel(3, 1), 0) << c.name;
        EXPECT_NE(log.Text().find("refused"), std::string::npos) << c.name;
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << c.name << ": " << log.Text();
    }
    // A fresh profile is kept when the constructor meets a bad file.
    PlayerInfo fresh;
    EXPECT_EQ(fresh.missionNumber, 1);
    EXPECT_EQ(fresh.GetCash(), 0);
}

TEST_F(SaveFile, AFailedWriteLeavesTheLastGoodSaveAndSaysWhere)
{
    m_settings.SetSetting("AppDataSaveLocation", "1");
    PlayerInfo p;
    FillProgress(p);
    GetGameDataSerializer().Save(p);
    const std::string before = ReadBytes(UserSaveFile());

    // The temporary file cannot be made: the save fails before touching the old one.
    std::filesystem::create_directories(UserSaveFile().string() + ".tmp");
    // The changed cash makes the new contents differ from the old file, so the byte comparison
    // would notice a write that went through.
    p.SetCash(5);
    const Ogre::Exception e = Thrown([&] { GetGameDataSerializer().Save(p); });
    // The message names the save file itself, not the temporary file that could not be made.
    EXPECT_EQ(e.getDescription(), "Unable to save " + UserSaveFile().string());
    EXPECT_EQ(e.getSource(), "CGameDataSerializer::Save");
    EXPECT_EQ(ReadBytes(UserSaveFile()), before);
}

TEST_F(SaveFile, MissingFoldersAndFilesAreEngineErrors)
{
    PlayerInfo p; // old location, and no "../Save" folder: nothing is made
    const Ogre::Exception save = Thrown([&] { GetGameDataSerializer().Save(p); });
    EXPECT_EQ(save.getDescription(), "Unable to save ../Save/PlayerInfo.sav");
    EXPECT_FALSE(std::filesystem::exists(m_root / "Save"));
    // A missing file is an exception, while a file with bad contents makes Load return false;
    // callers have to handle both.
    const Ogre::Exception load = Thrown([&] { GetGameDataSerializer().Load(p); });
    EXPECT_EQ(load.getDescription(), "Unable to load ../Save/PlayerInfo.sav");
    EXPECT_EQ(load.getSource(), "CGameDataSerializer::Load");
}

TEST_F(SaveFile, ASaveKilledBeforeItsRenameLeavesNoTemporaryAfterTheNextLoad)
{
    m_settings.SetSetting("AppDataSaveLocation", "1");
    PlayerInfo p;
    FillProgress(p);
    GetGameDataSerializer().Save(p);
    const std::string temporary = UserSaveFile().string() + ".tmp";
    {
        // Leaves behind what an interrupted save would: a complete save file with an unfinished
        // temporary next to it.
        std::ofstream half(temporary, std::ios::binary);
        half << "half a save";
    }
    // The constructor loads the save and the next line loads it again; the temporary must be gone
    // after both, and its contents must not reach the profile.
    PlayerInfo loaded;
    EXPECT_TRUE(GetGameDataSerializer().Load(loaded));
    ExpectSameProgress(p, loaded);
    EXPECT_FALSE(std::filesystem::exists(temporary));
}
