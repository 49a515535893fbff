/*
 * Turns the player's progress into a save of fixed size and back. Saving builds all bytes in
 * memory and then replaces the file in one go. Loading fills a separate record, checks its length
 * and ranges, and only then applies it, so a refused file leaves the player untouched. The file
 * holds no field names, so the Save and Load helpers must visit the same fields in the same order.
 * Hooks set during static initialisation let the player info code reach the loader without calling
 * it directly.
 */
#include "GameEngine/Save/GameDataSerializer.h"

#include "GameEngine/Application/AtomicFile.h"
#include "GameEngine/Application/Vorlanx.h"
#include "GameEngine/Mission/DataFileValues.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/CarTables.h"
#include "Platform/System/UserDataFolder.h"

#include <OgreException.h>
#include <OgreStringConverter.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace
{
// Not owned; while set, it takes precedence over the application's settings and must stay alive.
const VX::ISettingsAccess* gSaveSettings = nullptr;

constexpr int kCarKinds = 3;
constexpr int kFirstWeaponKind = kUpgradeMachineGun;
// Counts both ends, so the kinds from machine gun to turbo must stay consecutive. A kind added
// between them changes how many levels are written.
constexpr int kWeaponKinds = kUpgradeTurbo - kUpgradeMachineGun + 1;
constexpr int kLastMissionNumber = 18; // the story is finished
// Given to the exceptions as their line in place of __LINE__, so edits to this file don't change
// it.
constexpr long kSaveErrorLine = 65;
constexpr long kLoadErrorLine = 174;

[[noreturn]] void ThrowInvalidState(const std::string& description, const char* source, long line)
{
    throw Ogre::InvalidStateException(Ogre::Exception::ERR_INVALID_STATE, description, source, "GameDataSerializer",
                                      line);
}

// Writes the lowest byte first on every platform: 300 is 0x12C and becomes 2C 01 00 00. Going
// through unsigned keeps the shifts well defined for negative values.
void WriteInt(std::ostream& out, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(u & 0xff), static_cast<char>((u >> 8) & 0xff),
                           static_cast<char>((u >> 16) & 0xff), static_cast<char>((u >> 24) & 0xff)};
    out.write(bytes, 4);
}

void WriteByte(std::ostream& out, std::uint8_t value)
{
    out.put(static_cast<char>(value));
}

// A short read leaves the value as it was and reports nothing, which is why Parse checks the
// length beforehand. The bytes are unsigned so that one above 127 doesn't spread its sign over the
// higher bits.
void ReadInt(std::istream& in, std::int32_t& value)
{
    unsigned char bytes[4];
    if (!in.read(reinterpret_cast<char*>(bytes), 4))
        return;
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                      (static_cast<std::uint32_t>(bytes[2]) << 16) |
                                      (static_cast<std::uint32_t>(bytes[3]) << 24));
}

void ReadByte(std::istream& in, std::uint8_t& value)
{
    char c;
    if (in.get(c))
        value = static_cast<std::uint8_t>(c);
}

// Both bounds are allowed. The reason is written only on failure: mission 19 gives "mission number
// is 19, not within 1..18".
bool InRange(const char* field, long long value, long long low, long long high, std::string& reason)
{
    if (value >= low && value <= high)
        return true;
    reason = std::string(field) + " is " + std::to_string(value) + ", not within " + std::to_string(low) + ".." +
             std::to_string(high);
    return false;
}

const VX::ISettingsAccess* SaveSettings()
{
    // Null comes back when neither source exists, and callers must handle that.
    if (gSaveSettings)
        return gSaveSettings;
    return gApplication ? &gApplication->getSettings() : nullptr;
}

// The writers dereference these three pointers without a test, so this has to run before
// Serialize.
void CheckProgressExists(const PlayerInfo& player, const std::string& path)
{
    if (!player.upgradeLevels || !player.statistics || !player.unlockedItems)
        ThrowInvalidState("Unable to save " + path + ": the progress was already released",
                          "CGameDataSerializer::Save", kSaveErrorLine);
}

// The initialiser exists for its side effect: it installs the hooks during static initialisation,
// so GetPlayerInfoHooks has to work that early.
const bool gLoaderInstalled = (InstallSaveFileLoader(), true);
} // namespace

void SetSaveFileSettings(const VX::ISettingsAccess* settings)
{
    gSaveSettings = settings;
}

std::string GetSaveFilePath()
{
    const VX::ISettingsAccess* settings = SaveSettings();
    // Missing settings and text that is no number both count as 0. Only exactly 1 picks the user's
    // folder; a 2 also ends at the path relative to the working directory.
    const int location =
        settings ? Ogre::StringConverter::parseInt(settings->GetSetting("AppDataSaveLocation", "0"), 0) : 0;
    if (location == 1)
        return GetUserDataFolder() + "/Save/PlayerInfo.sav";
    return "../Save/PlayerInfo.sav";
}

bool SaveFileExists()
{
    // Being able to open the file is the whole test. A damaged save still counts as existing, and
    // one that can't be opened counts as absent.
    std::ifstream in(GetSaveFilePath(), std::ios::binary);
    return in.is_open();
}

bool DeleteSaveFile(PlayerInfo& player)
{
    // The file goes first: if it is missing or locked, the call fails and the progress in memory
    // is not reset.
    if (std::remove(GetSaveFilePath().c_str()) != 0)
        return false;
    player.Reset();
    return true;
}

bool DeleteSaveFile()
{
    return DeleteSaveFile(GetPlayerInfo());
}

// ------------------------------------------------------------------ writing

// The writers keep every value within what the loader accepts, so a bad
// value in memory can never make the next start refuse the whole save.
void CGameDataSerializer::SaveProgress(std::ostream& out, const PlayerInfo& player)
{
    WriteInt(out, player.GetCash());
    WriteInt(out, player.GetCurrentCar());
    // Mission 0 is written as 1 and mission 25 as 18, the ends of the range that Check accepts.
    WriteInt(out, std::clamp(player.missionNumber, 1, kLastMissionNumber));
}

void CGameDataSerializer::SaveUpgradeLevels(std::ostream& out, const PlayerInfo& player)
{
    // Car by car, with all kinds of one car together, then the weapons; LoadUpgradeLevels relies
    // on this order.
    for (int car = 0; car < kCarCount; ++car)
        for (int kind = 0; kind < kCarKinds; ++kind)
            WriteInt(out, player.upgradeLevels->GetCarLevel(car, kind));
    for (int kind = kFirstWeaponKind; kind < kFirstWeaponKind + kWeaponKinds; ++kind)
        WriteInt(out, player.upgradeLevels->GetWeaponLevel(kind, false));
}

void CGameDataSerializer::SaveStatistics(std::ostream& out, const PlayerInfo& player)
{
    // Check refuses negative statistics, so they are stored as 0.
    for (std::int32_t value : *player.statistics)
        WriteInt(out, std::max(value, 0));
}

void CGameDataSerializer::SaveUnlockedItems(std::ostream& out, const PlayerInfo& player)
{
    // Any nonzero flag becomes 1, because Check refuses a 2.
    for (std::uint8_t flag : *player.unlockedItems)
        WriteByte(out, flag ? 1 : 0);
}

void CGameDataSerializer::SaveTipFlags(std::ostream& out, const PlayerInfo& player)
{
    WriteByte(out, player.safeHouseTipShown ? 1 : 0);
    WriteByte(out, player.baseDirectionTipShown ? 1 : 0);
}

std::string CGameDataSerializer::Serialize(const PlayerInfo& player)
{
    // The same order of sections as in Parse. Swapping two here would keep the size, so the length
    // check would not notice. The player's three progress pointers must be set.
    std::ostringstream out(std::ios::binary);
    SaveProgress(out, player);
    SaveUpgradeLevels(out, player);
    SaveStatistics(out, player);
    SaveUnlockedItems(out, player);
    SaveTipFlags(out, player);
    return out.str();
}

void CGameDataSerializer::Save(const PlayerInfo& player, const std::string& path)
{
    CheckProgressExists(player, path);
    // The bytes are complete before the file is touched, so a failure while building them can't
    // harm the existing save.
    if (!VX::WriteFileAtomically(path, Serialize(player)))
        ThrowInvalidState("Unable to save " + path, "CGameDataSerializer::Save", kSaveErrorLine);
}

void CGameDataSerializer::Save(const PlayerInfo& player)
{
    Save(player, GetSaveFilePath());
}

void CGameDataSerializer::Save()
{
    Save(GetPlayerInfo());
}

// ------------------------------------------------------------------ reading

void CGameDataSerializer::LoadProgress(std::istream& in, SaveFileRecord& record)
{
    ReadInt(in, record.cash);
    ReadInt(in, record.currentCar);
    ReadInt(in, record.missionNumber);
}

void CGameDataSerializer::LoadUpgradeLevels(std::istream& in, SaveFileRecord& record)
{
    for (auto& car : record.carLevels)
        for (std::int32_t& level : car)
            ReadInt(in, level);
    for (std::int32_t& level : record.weaponLevels)
        ReadInt(in, level);
}

void CGameDataSerializer::LoadStatistics(std::istream& in, SaveFileRecord& record)
{
    for (std::int32_t& value : record.statistics)
        ReadInt(in, value);
}

void CGameDataSerializer::LoadUnlockedItems(std::istream& in, SaveFileRecord& record)
{
    for (std::uint8_t& flag : record.unlockedItems)
        ReadByte(in, flag);
}

void CGameDataSerializer::LoadTipFlags(std::istream& in, SaveFileRecord& record)
{
    ReadByte(in, record.safeHouseTipShown);
    ReadByte(in, record.baseDirectionTipShown);
}

// Stops at the first value out of range, so the reason names one field even if several are wrong.
// It looks at the record alone and changes nothing in it.
bool CGameDataSerializer::Check(const SaveFileRecord& r, std::string& reason)
{
    if (!InRange("cash", r.cash, 0, kMaxCash, reason) || !InRange("car", r.currentCar, 0, kCarCount - 1, reason) ||
        !InRange("mission number", r.missionNumber, 1, kLastMissionNumber, reason))
        return false;
    for (int car = 0; car < kCarCount; ++car)
        for (int kind = 0; kind < kCarKinds; ++kind)
            if (!InRange(("car " + std::to_string(car) + " upgrade level " + std::to_string(kind)).c_str(),
                         r.carLevels[car][kind], 0, kMaxUpgradeLevel, reason))
                return false;
    for (int i = 0; i < kWeaponKinds; ++i)
        if (!InRange(("weapon upgrade level " + std::to_string(kFirstWeaponKind + i)).c_str(), r.weaponLevels[i], 0,
                     kMaxUpgradeLevel, reason))
            return false;
    // The upper bound is the type's own maximum, so in effect only negative values are refused.
    for (int i = 0; i < kStatisticsCount; ++i)
        if (!InRange(("statistic " + std::to_string(i)).c_str(), r.statistics[i], 0, INT32_MAX, reason))
            return false;
    for (int i = 0; i < kItemCount; ++i)
        if (!InRange(("unlocked flag " + std::to_string(i)).c_str(), r.unlockedItems[i], 0, 1, reason))
            return false;
    return InRange("safe-house tip flag", r.safeHouseTipShown, 0, 1, reason) &&
           InRange("base-direction tip flag", r.baseDirectionTipShown, 0, 1, reason);
}

bool CGameDataSerializer::Parse(const std::string& bytes, SaveFileRecord& record, std::string& reason)
{
    // Checked first because the readers skip silently over missing bytes: a cut file would leave
    // default values in the record, and those might pass Check.
    if (bytes.size() != kSaveFileSize)
    {
        reason = "it is " + std::to_string(bytes.size()) + " bytes long, not " + std::to_string(kSaveFileSize);
        return false;
    }
    std::istringstream in(bytes, std::ios::binary);
    LoadProgress(in, record);
    LoadUpgradeLevels(in, record);
    LoadStatistics(in, record);
    LoadUnlockedItems(in, record);
    LoadTipFlags(in, record);
    // On failure the record already holds the values read, so a caller must drop it.
    return Check(record, reason);
}

// Expects a record that has passed Check, as nothing is tested here.
void CGameDataSerializer::Apply(const SaveFileRecord& r, PlayerInfo& player)
{
    // Progress that was released is allocated again, so loading also works in a state where saving
    // throws.
    if (!player.upgradeLevels)
        player.upgradeLevels = std::make_unique<UpgradeLevels>();
    if (!player.statistics)
        player.statistics = std::make_unique<std::array<std::int32_t, kStatisticsCount>>();
    if (!player.unlockedItems)
        player.unlockedItems = std::make_unique<std::array<std::uint8_t, kItemCount>>();
    player.SetCash(r.cash);
    player.currentCar = r.currentCar;
    player.missionNumber = r.missionNumber;
    for (int car = 0; car < kCarCount; ++car)
        for (int kind = 0; kind < kCarKinds; ++kind)
            player.upgradeLevels->SetCarLevel(car, kind, r.carLevels[car][kind]);
    for (int i = 0; i < kWeaponKinds; ++i)
        player.upgradeLevels->SetWeaponLevel(kFirstWeaponKind + i, r.weaponLevels[i]);
    for (int i = 0; i < kStatisticsCount; ++i)
        (*player.statistics)[i] = r.statistics[i];
    *player.unlockedItems = r.unlockedItems;
    player.safeHouseTipShown = r.safeHouseTipShown;
    player.baseDirectionTipShown = r.baseDirectionTipShown;
}

// Fails in two ways: a file that can't be opened throws, while a damaged one is logged and returns
// false. Callers need to handle both.
bool CGameDataSerializer::Load(PlayerInfo& player, const std::string& path)
{
    // A save killed before its rename left only its temporary file: the
    // save itself is the last whole one.
    VX::RemoveStaleTemporary(path);
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        ThrowInvalidState("Unable to load " + path, "CGameDataSerializer::Load", kLoadErrorLine);
    // One byte more than a save holds tells a long file from a good one.
    std::string bytes(kSaveFileSize + 1, '\0');
    // A good save is one byte shorter than the buffer, so this read hits the end and sets the fail
    // bit. That is why only bad() counts as a read error below, and gcount gives the real length.
    in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    SaveFileRecord record;
    std::string reason;
    if (in.bad())
        reason = "it could not be read";
    else if (Parse(bytes, record, reason))
    {
        // The first change to the player, made once nothing in the file can be refused any more.
        Apply(record, player);
        return true;
    }
    VX::DataFile::LogError("Save file " + path + " refused: " + reason + "; the progress is kept as it was");
    return false;
}

bool CGameDataSerializer::Load(PlayerInfo& player)
{
    return Load(player, GetSaveFilePath());
}

bool CGameDataSerializer::Load()
{
    return Load(GetPlayerInfo());
}

CGameDataSerializer& GetGameDataSerializer()
{
    // Built on the first call, so it is ready whenever a hook runs, whatever the order of static
    // initialisation.
    static CGameDataSerializer serializer;
    return serializer;
}

// Calling it again only sets the same two hooks once more.
void InstallSaveFileLoader()
{
    PlayerInfoHooks& hooks = GetPlayerInfoHooks();
    hooks.saveFileExists = [] { return SaveFileExists(); };
    // The hook returns nothing, so a failed load shows only in the log. The catch turns the
    // exception for an unopened file into a log entry, and the caller carries on with the progress
    // it had.
    hooks.loadSaveFile = [](PlayerInfo& player) {
        try
        {
            GetGameDataSerializer().Load(player);
        }
        catch (const Ogre::Exception& e)
        {
            VX::DataFile::LogError(e.getDescription());
        }
    };
    (void)gLoaderInstalled;
}
