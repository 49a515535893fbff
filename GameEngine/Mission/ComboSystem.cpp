/*
 * Keeps the state of one combo or single award, changed by RegisterKill and AddPoints as events
 * arrive and by Update as time passes. A car kill sets the running flag and arms an end time; once
 * Update sees that time pass, it pays and goes idle. Kills and points survive the payment so that
 * they can still be displayed, and are cleared by the Reset that comes before the next kill or
 * award. Display and sound go through the hooks of ComboSystemLinks, and money goes to the
 * mission.
 */
#include "GameEngine/Mission/ComboSystem.h"

#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/GameClock.h"
#include "GameEngine/Mission/DataFileValues.h"
#include "GameEngine/Mission/MissionScoring.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "SceneLoader/OgreMaxUtilities.h"

#include <OgreException.h>

#include <algorithm>

namespace
{
const char* const kMultiplierElements[kComboKillKinds] = {
    "mulMachinegun", "mulRockets", "mulRailgun", "mulFlameThrower", "mulCarFront", "mulCarRear", "mulCarSide",
};

constexpr double kMaxSeconds = 3600;
constexpr double kMaxKindMultiplier = 1000;
constexpr double kMaxThreshold = 1e9;

// Calling an empty std::function throws, so hooks that nobody has filled are skipped here.
void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void Call(const std::function<void(int)>& hook, int value)
{
    if (hook)
        hook(value);
}

// Leading thresholds (in order, up to the first that is not) below the value.
int LeadingThresholdsBelow(const std::array<int, kComboThresholds>& thresholds, long long value)
{
    // The comparison is strict: with thresholds 5, 10, 20 a value of 10 passes one and 11 passes
    // two.
    int n = 0;
    while (n < kComboThresholds && thresholds[n] < value)
        ++n;
    return n;
}

// Takes a long long so that callers can multiply first and clamp afterwards without overflowing
// int; negative amounts become 0.
int ClampMoney(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, 0, kMaxCash));
}
} // namespace

std::string ComboKindOverlayName(int kind)
{
    static const char* const names[kComboKillKinds] = {
        "Hud/ComboMachinegun", "Hud/ComboRockets", "Hud/ComboRailgun", "Hud/ComboFlameThrower",
        "Hud/ComboFront",      "Hud/ComboBack",    "Hud/ComboSide",
    };
    return kind >= 0 && kind < kComboKillKinds ? names[kind] : "";
}

ComboSystemLinks::ComboSystemLinks()
    : playPaymentSound(&PlayComboPaymentSound), playMultiplierSound(&PlayComboMultiplierSound)
{
}

ComboSystemLinks& GetComboSystemLinks()
{
    // Created on first use, because the ComboSystem constructor already needs the links when its
    // Reset hides the meter.
    static ComboSystemLinks links;
    return links;
}

const char* const ComboSystem::kDefaultFile = "Scripts/ComboSystem/combo_system.des";

ComboSystem::ComboSystem(const std::string& fileName)
{
    m_kindMultipliers.fill(1);
    m_comboThresholds.fill(1);
    m_soundThresholds.fill(1);
    Load(fileName);
    Reset();
}

void ComboSystem::Load(const std::string& fileName)
{
    TiXmlDocument document;
    const TiXmlElement* root = nullptr;
    try
    {
        OgreMaxUtilities::LoadXmlDocument(fileName, document);
        root = document.RootElement();
    }
    catch (const Ogre::Exception& e)
    {
        VX::DataFile::LogError("Combo values all 1: " + e.getDescription());
    }
    // Reads one value in 0..maxValue and drops its fraction, so 2.7 becomes 2. Without a root the
    // element is null and ReadReal returns 1 without logging, so a file that fails to load leaves
    // a single message.
    auto value = [&](const std::string& element, double maxValue) {
        const TiXmlElement* e = root ? root->FirstChildElement(element.c_str()) : nullptr;
        return static_cast<int>(VX::DataFile::ReadReal(fileName, e, "value", 1, 0, maxValue));
    };
    for (int kind = 0; kind < kComboKillKinds; ++kind)
        m_kindMultipliers[kind] = value(kMultiplierElements[kind], kMaxKindMultiplier);
    m_comboTime = value("comboTime", kMaxSeconds);
    m_afterComboDisplayTime = value("showTimeAfterCombo", kMaxSeconds);
    for (int n = 0; n < kComboThresholds; ++n)
    {
        // Element names count from 1 and the arrays from 0: comboThreshold1 fills index 0.
        m_comboThresholds[n] = value("comboThreshold" + std::to_string(n + 1), kMaxThreshold);
        m_soundThresholds[n] = value("soundAfterThreshold" + std::to_string(n + 1), kMaxThreshold);
    }
}

// Leaves the running flag and the end time alone; callers set those through StartEnd or Idle.
// Dropping the display timer keeps an old combo's timer from hiding the meter of a newer one.
void ComboSystem::Reset()
{
    for (auto& row : m_kills)
        row.fill(0);
    m_kindsUsed.fill(0);
    m_comboPoints = 0;
    m_lastAnnouncedMultiplier = 1;
    m_singleAward = 0;
    m_kindOrder.clear();
    Call(GetComboSystemLinks().hideComboMeter);
    m_afterComboTimer.reset();
}

void ComboSystem::ResetForMission()
{
    Reset();
    Idle();
}

// Each call replaces the end time. With a combo time of 2, car kills at 10 and 11.5 move the end
// from 12 to 13.5; weapon kills during a combo don't extend it.
void ComboSystem::StartEnd(double now)
{
    m_endTime = now + m_comboTime;
    m_endArmed = true;
}

void ComboSystem::Idle()
{
    m_running = 0;
    m_endTime = kIdleEndTime;
    m_endArmed = false;
}

void ComboSystem::RegisterKill(int zombieType, int killKind, int points)
{
    const IMissionScoring* mission = GetCurrentMissionScoring();
    if (mission && mission->IsDoublePoints())
        points = ClampMoney(2LL * points);
    const int kind = std::clamp(killKind, 0, kComboKillKinds - 1);
    // Clears what the last finished combo or award left behind for display, so that its points
    // can't be paid again.
    if (!m_running)
        Reset();
    // Must come before AddPoints: once the flag is set, AddPoints returns at once and a car kill's
    // points go into the combo instead of being paid directly.
    if (kind >= kFirstCarKillKind)
    {
        StartEnd(VX::NowSeconds());
        m_running = 1;
    }
    AddPoints(points);
    if (!m_running)
        return;
    // A kill of an unknown zombie type still earns points, but is missing from the total that the
    // thresholds are compared with.
    if (zombieType >= 0 && zombieType < kComboZombieTypes)
        ++m_kills[zombieType][kind];
    // A kind multiplier of 3 and 50 points add 150. The product is formed in long long and the sum
    // is kept within 0..kMaxCash.
    m_comboPoints = ClampMoney(m_comboPoints + static_cast<long long>(m_kindMultipliers[kind]) * points);
    Call(GetComboSystemLinks().showComboMeter);
    // Each kind enters the list once, in the order of first use within the combo.
    if (!m_kindsUsed[kind])
    {
        m_kindsUsed[kind] = 1;
        m_kindOrder.push_back(kind);
    }
}

void ComboSystem::AddPoints(int points)
{
    if (m_running)
        return;
    Reset();
    m_singleAward = points;
    // Arms the end time without setting the running flag. Combo points are 0 after Reset, so when
    // the time passes Update only hides the meter and pays nothing more.
    StartEnd(VX::NowSeconds());
    Call(GetComboSystemLinks().showComboMeter);
    AddMissionCash(points);
}

// The kind multipliers are already in the combo points, so 500 points at multiplier 4 pay 2000. A
// combo at multiplier 1 is paid too, but without gradient, sound or an entry in the bests.
void ComboSystem::Pay()
{
    const int multiplier = GetMultiplier();
    const long long payment = static_cast<long long>(multiplier) * m_comboPoints;
    AddMissionCash(static_cast<double>(payment));
    if (multiplier >= 2)
    {
        ComboSystemLinks& links = GetComboSystemLinks();
        Call(links.showCashGradient);
        Call(links.playPaymentSound, GetSoundIndex());
        ComboBests bests;
        bests.mostKills = static_cast<std::uint32_t>(GetTotalKills());
        bests.highestMultiplier = static_cast<std::uint32_t>(multiplier);
        bests.highestPayment = static_cast<std::uint32_t>(ClampMoney(payment));
        RaiseMissionComboBests(bests);
    }
    m_afterComboTimer = std::make_unique<CooldownTimer>(static_cast<float>(m_afterComboDisplayTime));
}

void ComboSystem::Update()
{
    if (m_endArmed && VX::NowSeconds() > m_endTime)
    {
        if (m_comboPoints != 0)
            Pay();
        else
            Call(GetComboSystemLinks().hideComboMeter);
        // Disarms the end time; otherwise the same combo would be paid again on the next update.
        Idle();
    }
    if (m_afterComboTimer && m_afterComboTimer->IsReady())
    {
        m_afterComboTimer.reset();
        Call(GetComboSystemLinks().hideComboMeter);
    }
    const int multiplier = GetMultiplier();
    // Sounds only when the multiplier rises. A jump of several steps between two updates gives one
    // sound, for the highest value.
    if (multiplier > m_lastAnnouncedMultiplier)
    {
        if (multiplier >= 2)
            Call(GetComboSystemLinks().playMultiplierSound, multiplier);
        m_lastAnnouncedMultiplier = multiplier;
    }
}

int ComboSystem::GetTotalKills() const
{
    int total = 0;
    for (const auto& row : m_kills)
        for (int n : row)
            total += n;
    return total;
}

// For 12 kills of 3 kinds with thresholds 5, 10, 20 the result is 1 + 2 + 2 = 5. The first kind
// adds nothing, and all seven kinds with all ten thresholds passed give 17.
int ComboSystem::GetMultiplier() const
{
    const int thresholds = LeadingThresholdsBelow(m_comboThresholds, GetTotalKills());
    const int kinds = static_cast<int>(std::count(m_kindsUsed.begin(), m_kindsUsed.end(), 1));
    const int kindPart = kinds == 0 ? 0 : std::min(kinds - 1, 7);
    return 1 + thresholds + kindPart;
}

// Ranges from 1 to 11 and is chosen by the amount to be paid, not by the number of kills.
int ComboSystem::GetSoundIndex() const
{
    return 1 + LeadingThresholdsBelow(m_soundThresholds, static_cast<long long>(m_comboPoints) * GetMultiplier());
}

int ComboSystem::GetKills(int zombieType, int killKind) const
{
    if (zombieType < 0 || zombieType >= kComboZombieTypes || killKind < 0 || killKind >= kComboKillKinds)
        return 0;
    return m_kills[zombieType][killKind];
}

int ComboSystem::GetKillsOfKind(int killKind) const
{
    int total = 0;
    for (int type = 0; type < kComboZombieTypes; ++type)
        total += GetKills(type, killKind);
    return total;
}

int ComboSystem::GetKindMultiplier(int kind) const
{
    return kind >= 0 && kind < kComboKillKinds ? m_kindMultipliers[kind] : 0;
}

ComboSystem& GetComboSystem()
{
    // The first call constructs the system and thereby reads the combo file.
    static ComboSystem combo;
    return combo;
}
