#pragma once
// The player's progress between runs: "PlayerInfo.sav", 183 bytes,
// little-endian, no header:
//   0  int32 cash, 4 int32 car (0..6), 8 int32 mission number (1..18),
//   12 21 x int32 car upgrade levels (car 0..6, kinds armour, ramming, speed),
//   96 5 x int32 weapon upgrade levels (kinds 3..7),
//   116 8 x int32 statistics, 148 33 unlocked-item bytes, 181 and 182 the tip flags.
// The file is written whole under a temporary name and renamed over the old
// one, so a crash mid-save leaves the last good save. A file of another size
// or with any value out of its range is refused as a whole: the progress
// stays as it was and the reason is logged.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>

class PlayerInfo;

namespace VX
{
class ISettingsAccess;
}

constexpr std::size_t kSaveFileSize = 183;

// Where the game keeps the save: "AppDataSaveLocation" = 1 puts it in the
// per-user folder's "Save" subfolder, any other value at the old place
// "../Save/PlayerInfo.sav" (relative to the working folder). Read fresh at
// every call from the application's settings.
std::string GetSaveFilePath();
// True when the file at the path can be opened for reading.
bool SaveFileExists();
// Removes the file; on success resets the progress to a new game and
// returns true, otherwise leaves it untouched and returns false.
bool DeleteSaveFile();
bool DeleteSaveFile(PlayerInfo& player);

// The settings the path is read from; null (the default) means the running
// application's settings store, and without one the old location.
void SetSaveFileSettings(const VX::ISettingsAccess* settings);

// Everything the file holds, as read, before it is checked.
struct SaveFileRecord
{
    std::int32_t cash = 0;
    std::int32_t currentCar = 0;
    std::int32_t missionNumber = 1;
    std::array<std::array<std::int32_t, 3>, 7> carLevels{};
    std::array<std::int32_t, 5> weaponLevels{};
    std::array<std::int32_t, 8> statistics{};
    std::array<std::uint8_t, 33> unlockedItems{};
    std::uint8_t safeHouseTipShown = 0;
    std::uint8_t baseDirectionTipShown = 0;
};

class CGameDataSerializer
{
public:
    // Writes the progress of GetPlayerInfo() (or the given player). Throws
    // the engine's invalid-state exception "Unable to save <path>" when the
    // file cannot be written; an older save is then left as it was.
    void Save();
    void Save(const PlayerInfo& player);
    void Save(const PlayerInfo& player, const std::string& path);

    // Reads the file into GetPlayerInfo() (or the given player). Throws
    // invalid-state "Unable to load <path>" when it cannot be opened
    // (callers test SaveFileExists first). Returns false, with a log line
    // and the progress unchanged, when the file is refused.
    bool Load();
    bool Load(PlayerInfo& player);
    bool Load(PlayerInfo& player, const std::string& path);

    // The 183 bytes of a player's progress, and back. Parse gives false and
    // the reason for a refused file.
    static std::string Serialize(const PlayerInfo& player);
    static bool Parse(const std::string& bytes, SaveFileRecord& record, std::string& reason);
    static bool Check(const SaveFileRecord& record, std::string& reason);
    static void Apply(const SaveFileRecord& record, PlayerInfo& player);

private:
    static void SaveProgress(std::ostream& out, const PlayerInfo& player);
    static void SaveUpgradeLevels(std::ostream& out, const PlayerInfo& player);
    static void SaveStatistics(std::ostream& out, const PlayerInfo& player);
    static void SaveUnlockedItems(std::ostream& out, const PlayerInfo& player);
    static void SaveTipFlags(std::ostream& out, const PlayerInfo& player);
    static void LoadProgress(std::istream& in, SaveFileRecord& record);
    static void LoadUpgradeLevels(std::istream& in, SaveFileRecord& record);
    static void LoadStatistics(std::istream& in, SaveFileRecord& record);
    static void LoadUnlockedItems(std::istream& in, SaveFileRecord& record);
    static void LoadTipFlags(std::istream& in, SaveFileRecord& record);
};

CGameDataSerializer& GetGameDataSerializer();

// Installs the save file as PlayerInfo's loader (its constructor loads an
// existing save). Done once at program start; calling it again is harmless.
void InstallSaveFileLoader();
