/*
 * Joins the HUD to the running mission and the combo system in both directions. MissionView and
 * ComboView copy game state into plain view structs, which the HUD gets by calling its providers.
 * The other way, GameMissionHud and the combo links pass calls from the mission states and the
 * combo system on to the HUD. InstallGameHudLinks registers both sides. The installed functions
 * look up the mission, the combo system and the HUD when they are called, so none of them holds a
 * pointer to a mission that may since have ended.
 */
#include "GameEngine/Frontend/HudGameLinks.h"

#include "GameEngine/Frontend/Hud.h"
#include "GameEngine/Mission/ComboSystem.h"
#include "GameEngine/Mission/Mission.h"
#include "GameEngine/Mission/MissionHost.h"
#include "GameEngine/Mission/MissionServices.h"
#include "GameEngine/Mission/SubMission.h"
#include "GameEngine/World/GameWorld.h"

namespace VX
{
namespace Hud
{
namespace
{
// The mission states' HUD calls on the game's HUD.
class GameMissionHud : public IMissionHud
{
public:
    bool ShowInfoScreen(int messageId, int variant, float seconds, bool skipIfSame) override
    {
        return GetHud().ShowInfoScreen(messageId, variant, seconds, skipIfSame);
    }
    bool ShowCustomInfoScreen(float& seconds) override
    {
        // On false the caller's seconds stay as they were; they are written only once the custom
        // screen has been accepted.
        if (!GetHud().ShowCustomInfoScreen())
            return false;
        seconds = static_cast<float>(GetHud().GetCustomInfoSeconds());
        return true;
    }
    void SetRescueIconsBlinking(bool blinking) override { GetHud().SetRescueIconsBlinking(blinking); }
    void SetSafeHouseIconsBlinking(bool blinking) override { GetHud().SetSafeHouseIconsBlinking(blinking); }
    void SetSafeHouseIconsVisible(bool visible) override { GetHud().safeHouseIconsVisible = visible ? 1 : 0; }
    void FlashWhiteScreen() override { GetHud().FlashWhiteScreen(); }
    void SetWhiteScreenAlpha(float alpha) override { GetHud().SetWhiteScreenAlpha(alpha); }
    void ResetInfoScreenId() override { GetHud().ResetInfoScreenId(); }
};
} // namespace

HudMissionView MissionView(const CMission* mission)
{
    HudMissionView view;
    if (!mission)
        return view;
    view.exists = true;
    view.number = mission->GetMissionNumber();
    view.cashEarned = mission->GetStats().GetCashEarned();
    view.elapsedSeconds = static_cast<float>(mission->GetElapsedSeconds());
    const ISubMission* sub = mission->GetSubMission();
    // dynamic_cast on a null pointer gives null, so a mission without a sub mission falls through
    // all three tests and keeps the view's default secondary counter.
    if (auto* timed = dynamic_cast<const CSubMissionTimeLimit*>(sub))
    {
        view.secondaryKind = 1;
        view.timeLimit = static_cast<float>(timed->GetLimit());
    }
    else if (auto* ofType = dynamic_cast<const CSubMissionZombieTypeKills*>(sub))
    {
        view.secondaryKind = 2;
        view.killsNeeded = ofType->GetRemaining();
    }
    else if (auto* ofAny = dynamic_cast<const CSubMissionZombieAnyTypeKills*>(sub))
    {
        // Both kill goals share kind 2: the HUD gets just the number still needed, not whether the
        // zombie type matters.
        view.secondaryKind = 2;
        view.killsNeeded = ofAny->GetRemaining();
    }
    return view;
}

HudComboView ComboView(const ComboSystem& combo)
{
    HudComboView view;
    view.points = combo.GetComboPoints();
    view.multiplier = combo.GetMultiplier();
    view.lastAward = combo.GetSingleAward();
    view.totalKills = combo.GetTotalKills();
    for (int kind : combo.GetComboContainerCopy())
        view.kinds.emplace_back(ComboKindOverlayName(kind), combo.GetKillsOfKind(kind));
    return view;
}

void InstallGameHudLinks()
{
    HudProviders& providers = GetHudProviders();
    providers.mission = [] { return MissionView(MissionHost::GetCurrentMission()); };
    providers.combo = [] { return ComboView(GetComboSystem()); };

    ComboSystemLinks& links = GetComboSystemLinks();
    links.showComboMeter = [] { GetHud().ShowComboMeter(); };
    links.hideComboMeter = [] { GetHud().HideComboMeter(); };
    links.showCashGradient = [] { GetHud().ShowCashGradient(); };

    // MissionHost is given the address, so the object has to outlive this function; being static,
    // it is also the same object on a repeated call.
    static GameMissionHud missionHud;
    MissionHost::SetHud(&missionHud);

    // A new mission's car starts with its health bars at rest.
    GameWorldFactories& world = GetGameWorldFactories();
    // A reset handler that is already installed is kept, unlike the providers and combo links
    // above, which are overwritten.
    if (!world.resetHealthBar)
        world.resetHealthBar = [] { GetHud().ResetHealthBar(); };
}
} // namespace Hud
} // namespace VX
