#pragma once
// Turns kills into money. A car kill starts a combo (or extends the running
// one); while it runs every kill, by car or by weapon, is counted by zombie
// type and kill kind and adds its points times the kind's multiplier. When
// no car kill comes within the combo time the combo pays its points times
// the combo multiplier into the mission's earned cash. Outside a combo,
// weapon kills and other awards are paid at once and flashed on the combo
// display. Updated once per game frame.
#include "GameEngine/CooldownTimer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

constexpr int kComboZombieTypes = 5; // 0 normal, 1 tough, 2 exploding, 3 dog, 4 thrower
constexpr int kComboKillKinds = 7;   // 0 machine gun, 1 rockets, 2 railgun, 3 flamethrower, 4 front, 5 back, 6 side
constexpr int kComboThresholds = 10;
constexpr int kFirstCarKillKind = 4;

// "Hud/ComboMachinegun" .. "Hud/ComboSide"; "" for any other kind.
std::string ComboKindOverlayName(int kind);

// Where the combo shows and sounds. The HUD fills the three display hooks
// (CHud::ShowComboMeter, CHud::HideComboMeter, CHud::ShowCashGradient);
// empty hooks do nothing. The sounds start as the game's sound operations.
struct ComboSystemLinks
{
    ComboSystemLinks();
    std::function<void()> showComboMeter;
    std::function<void()> hideComboMeter;
    std::function<void()> showCashGradient;
    std::function<void(int soundIndex)> playPaymentSound;
    std::function<void(int multiplier)> playMultiplierSound;
};
ComboSystemLinks& GetComboSystemLinks();

class ComboSystem
{
public:
    static const char* const kDefaultFile;
    static constexpr double kIdleEndTime = 999999.0;

    explicit ComboSystem(const std::string& fileName = kDefaultFile);

    // The combo file: multipliers, combo and display times, thresholds. A
    // missing element or value gives 1; a missing or broken file is logged
    // and gives 1 everywhere.
    void Load(const std::string& fileName = kDefaultFile);
    void Reset();
    // A new mission: nothing of the last one's combo or award is still to
    // pay or to show.
    void ResetForMission();

    // A zombie died of a blow of the kill kind (clamped to 0..6).
    void RegisterKill(int zombieType, int killKind, int points);
    // An award outside a combo: shown and paid at once. Does nothing while a
    // combo runs: the caller then pays the mission itself (AddMissionCash).
    void AddPoints(int points);
    void Update();

    int GetTotalKills() const;
    int GetMultiplier() const;
    int GetSoundIndex() const;
    std::vector<int> GetComboContainerCopy() const { return m_kindOrder; }

    // Read by the HUD.
    bool IsRunning() const { return m_running != 0; }
    bool IsIdle() const { return !m_endArmed; }
    double GetEndTime() const { return m_endArmed ? m_endTime : kIdleEndTime; }
    int GetComboPoints() const { return m_comboPoints; }
    int GetSingleAward() const { return m_singleAward; }
    int GetKills(int zombieType, int killKind) const;
    int GetKillsOfKind(int killKind) const;
    bool HasAfterComboTimer() const { return m_afterComboTimer != nullptr; }

    // The values read from the combo file.
    int GetComboTime() const { return m_comboTime; }
    int GetDisplayTime() const { return m_afterComboDisplayTime; }
    int GetKindMultiplier(int kind) const;
    int GetComboThreshold(int n) const { return m_comboThresholds.at(n); }
    int GetSoundThreshold(int n) const { return m_soundThresholds.at(n); }

private:
    void StartEnd(double now);
    void Idle();
    void Pay();

    double m_endTime = kIdleEndTime;
    // The end time is kept only while armed: an idle combo must never reach
    // its end, however long the game runs.
    bool m_endArmed = false;
    int m_comboPoints = 0;
    std::array<std::array<int, kComboKillKinds>, kComboZombieTypes> m_kills{};
    int m_comboTime = 2;
    std::array<int, kComboKillKinds> m_kindMultipliers{};
    int m_lastAnnouncedMultiplier = 1;
    std::array<int, kComboThresholds> m_comboThresholds{};
    std::array<int, kComboThresholds> m_soundThresholds{};
    std::array<std::uint8_t, kComboKillKinds> m_kindsUsed{};
    int m_singleAward = 0;
    std::uint8_t m_running = 0;
    std::vector<int> m_kindOrder;
    std::unique_ptr<CooldownTimer> m_afterComboTimer;
    int m_afterComboDisplayTime = 5;
};

ComboSystem& GetComboSystem();
