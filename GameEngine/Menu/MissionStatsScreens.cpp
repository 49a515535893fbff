/*
 * Fills and shows the two pages that follow a mission. Both take their values from a
 * MissionStatsView, read through the function that MissionStatsSource holds; that function may be
 * unset or may report that there is no mission. The completed page reads it in CreateItems, the
 * failure page on each Enter. Enter fits and shows the overlay, Exit hides it, and accepting
 * requests the next screen.
 */
#include "GameEngine/Menu/MissionStatsScreens.h"

#include "GameEngine/Menu/MenuOverlayStore.h"
#include "GameEngine/Menu/MenuServices.h"
#include "GameEngine/Mission/Mission.h"
#include "GameEngine/Mission/MissionHost.h"
#include "GameEngine/Mission/MissionRewards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using VX::Menu::GetChildElement;
using VX::Menu::GetOverlayStore;
using VX::Menu::IMenuElement;
using VX::Menu::PlayMenuMusic;
using VX::Menu::PlayMenuSound;

namespace
{
// Each string is both an overlay's name and the prefix of its elements' names, so the spelling
// must match the overlay definitions exactly.
const char* const kCompleted = "Menu/MissionStats_MissionComplited";
const char* const kFailed = "Menu/MissionStats_MissionFailed";

std::string Element(const char* suffix) { return std::string(kCompleted) + suffix; }

// Without the service the number is 1, which Enter turns into picture 1, since max(1, 1 - 1) is 1.
int MissionNumber()
{
    auto& services = VX::Menu::GetMenuServices();
    return services.missionNumber ? services.missionNumber() : 1;
}

// Authored children sit above their container; a z-order this far above it
// puts a mark over all of them, the container's own puts a picture below.
const int kAboveThePage = 50;
} // namespace

// The function-local static is built at first use, so a source can be installed at any point in
// start-up. The reference lets callers both test the source and assign a new one.
std::function<bool(MissionStatsView&)>& MissionStatsSource()
{
    static std::function<bool(MissionStatsView&)> source;
    return source;
}

// Copies plain values out of the mission, so the view stays usable after the mission itself is
// gone.
MissionStatsView MakeMissionStatsView(const CMission& mission)
{
    const MissionStats& counters = mission.GetStats();
    MissionStatsView view;
    view.civiliansRescued = mission.GetCiviliansRescued();
    view.civiliansEaten = mission.GetCiviliansEaten();
    // The kill counters are read as five consecutive ids from kNormalKills on, so their order must
    // match the order of the view's kills array.
    for (int i = 0; i < 5; ++i)
        view.kills[i] = counters.GetFloat(MissionStats::kNormalKills + i);
    view.elapsedSeconds = static_cast<float>(std::max(0, mission.GetElapsedSeconds()));
    view.highestComboMultiplier = static_cast<int>(counters.GetUInt(MissionStats::kHighestMultiplier));
    view.biggestComboPayment = static_cast<int>(counters.GetUInt(MissionStats::kHighestComboPayment));
    view.cashEarned = counters.GetCashEarned();
    view.subObjectiveCompleted = mission.IsSubObjectiveCompleted();
    // A reason without a case here leaves the text empty, just as kNotFailed does.
    switch (mission.GetFailureReason())
    {
    case CMission::kCarWrecked: view.failureReason = "Your car was wrecked"; break;
    case CMission::kSurvivorsEaten: view.failureReason = "Too many survivors were eaten"; break;
    case CMission::kTimeRanOut: view.failureReason = "Time ran out: the city blew up"; break;
    case CMission::kNotFailed: break;
    }
    return view;
}

void InstallMissionStatsSource()
{
    if (MissionStatsSource())
        return;
    // The mission is looked up at each call instead of being captured now, so a page reads
    // whichever mission is current when it asks. With no mission the view is left untouched.
    MissionStatsSource() = [](MissionStatsView& view) {
        const CMission* mission = MissionHost::GetCurrentMission();
        if (!mission)
            return false;
        view = MakeMissionStatsView(*mission);
        return true;
    };
}

CMenuScreen_MissionCompletedStats::CMenuScreen_MissionCompletedStats(CMenuStateMachine* machine)
    : CMenuScreen(machine, EMenuScreen_MissionCompletedStats)
{
}

// Fractions are cut off and negative times count as zero: 125.9 becomes 125 and gives "2:05",
// while -3 gives "0:00". Minutes do not roll over into hours, so 3600 gives "60:00".
std::string CMenuScreen_MissionCompletedStats::FormatPlayTime(float seconds)
{
    const int s = std::max(0, static_cast<int>(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
    return text;
}

void CMenuScreen_MissionCompletedStats::CreateItems()
{
    AddItem(std::make_shared<CMenuItem_TextArea>(Element("_TextContinue"), false));
    MissionStatsView stats;
    // The source is tested before the call because calling an empty std::function throws. Without
    // results the secondary objective is shown as not completed.
    if (MissionStatsSource() && MissionStatsSource()(stats))
    {
        FillValues(stats);
        SetSecondaryMark(stats.subObjectiveCompleted);
    }
    else
        SetSecondaryMark(false);
    SelectFirstItem();
}

// The total adds the mission's cash and the money rewards, each cut to a whole number first:
// 150.75 earned with rewards of 200 shows 350. Adding as long long keeps large sums from
// overflowing an int.
void CMenuScreen_MissionCompletedStats::FillValues(const MissionStatsView& stats)
{
    auto set = [](const char* suffix, const std::string& value) {
        GetOverlayStore().GetElement(Element(suffix)).SetCaption(value);
    };
    // Each type's count is cut to a whole number before it is added, so 1.5 and 2.5 give 3, not 4.
    int kills = 0;
    for (float k : stats.kills)
        kills += static_cast<int>(k);
    set("_TextSurvivorsRescued", std::to_string(stats.civiliansRescued));
    set("_TextSurvivorsEaten", std::to_string(stats.civiliansEaten));
    set("_TextZombiesKilled", std::to_string(kills));
    set("_TextTimePlayed", FormatPlayTime(stats.elapsedSeconds));
    set("_TextHighestCombo", std::to_string(stats.highestComboMultiplier));
    set("_TextBiggestCombo", std::to_string(stats.biggestComboPayment));
    set("_TextTotalCashEarned",
        std::to_string(static_cast<long long>(stats.cashEarned) + static_cast<long long>(SumMissionMoneyRewards())));
}

// The element is the "failed" mark, so it is hidden on success. When shown it is placed relative
// to its container, which keeps it on top wherever the container lies: a container at 100 puts the
// mark at 150.
void CMenuScreen_MissionCompletedStats::SetSecondaryMark(bool completed)
{
    IMenuElement& mark = GetOverlayStore().GetElement(Element("_SecondaryFailed"));
    if (completed)
    {
        mark.Hide();
        VX::Menu::MenuLog("SecondaryObjectiveCompleted: true");
    }
    else
    {
        mark.Show();
        mark.SetZOrder(mark.GetParentZOrder() + kAboveThePage);
        VX::Menu::MenuLog("SecondaryObjectiveCompleted: false");
    }
}

void CMenuScreen_MissionCompletedStats::Enter(Vorlanx* owner)
{
    CMenuScreen::Enter(owner);
    // The mission number has already moved on to the next mission.
    const int finished = std::max(1, MissionNumber() - 1);
    IMenuElement& picture = GetChildElement(Element("_Container"), Element("_Background"));
    // The material is chosen by number: when the mission number reads 5, mission 4 has just ended
    // and the picture is "Menu/mission4_stats".
    picture.SetMaterialName("Menu/mission" + std::to_string(finished) + "_stats");
    picture.SetZOrder(picture.GetParentZOrder());
    FitAndShow(kCompleted, FittedAspect());
    PlayMenuMusic("Music/menu");
}

void CMenuScreen_MissionCompletedStats::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    HideOverlay(kCompleted);
}

void CMenuScreen_MissionCompletedStats::OnAccept()
{
    PlayMenuSound("Ui/menu_accept");
    // The number already points at the next mission, so 18 means mission 17 was just finished and
    // the outro follows; at 17 there is still a briefing to show.
    Goto(MissionNumber() > 17 ? EMenuScreen_Outro : EMenuScreen_BriefingScreen);
}

CMenuScreen_MissionFailedStats::CMenuScreen_MissionFailedStats(CMenuStateMachine* machine)
    : CMenuScreen(machine, EMenuScreen_MissionFailedStats)
{
}

void CMenuScreen_MissionFailedStats::CreateItems()
{
    AddItem(std::make_shared<CMenuItem_TextArea>(std::string(kFailed) + "_Continue", false));
    IMenuElement& bg = GetChildElement(std::string(kFailed) + "_Container", std::string(kFailed) + "_Bg");
    // Lowered to the container's own z-order, so the background stays beneath the page's text.
    bg.SetZOrder(bg.GetParentZOrder());
    SelectFirstItem();
}

void CMenuScreen_MissionFailedStats::Enter(Vorlanx* owner)
{
    CMenuScreen::Enter(owner);
    // The page says why: in the last mission the end is a white flash that
    // covers the HUD, whatever the cause.
    MissionStatsView stats;
    // When no mission can be read the caption is set to an empty string, so a reason from an
    // earlier failure does not linger on the page.
    const bool known = MissionStatsSource() && MissionStatsSource()(stats);
    GetOverlayStore()
        .GetElement(std::string(kFailed) + "_TextReason")
        .SetCaption(known ? stats.failureReason : std::string());
    FitAndShow(kFailed, FittedAspect());
}

void CMenuScreen_MissionFailedStats::Exit(Vorlanx* owner)
{
    CMenuScreen::Exit(owner);
    HideOverlay(kFailed);
}

void CMenuScreen_MissionFailedStats::OnAccept()
{
    PlayMenuSound("Ui/menu_accept");
    Goto(EMenuScreen_BriefingScreen);
}
