/*
 * Plays missions frame by frame and checks when they change state, what the HUD shows and how they
 * end. A test starts a mission with Init, changes the fakes as the game would, and runs a frame so
 * that the mission notices. Endings have two parts: the state and its message come in the frame of
 * the cause, while the completed or failed handler follows after a delay, which is why tests look
 * before and after it. The final mission and the secondary objectives have sections of their own,
 * followed by the links to scoring and the HUD.
 */
#include "mission_fakes.h"

#include <algorithm>

#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Frontend/HudGameLinks.h"
#include "GameEngine/Menu/MissionStatsScreens.h"

namespace
{

// Names the fakes by role and bundles the two set-ups that the tests share. The accessors use
// at(), so a file with fewer objects than expected throws instead of reading past the end.
class Rules : public MissionTest
{
protected:
    FakeRescue& Rescue(size_t i) { return *world.rescues.at(i); }
    FakeHideout& House(size_t i) { return *world.hideouts.at(i); }
    FakeSafeHouse& Base() { return *world.safeHouses.at(0); }
    // Past the start and the first blinking of the rescue icons.
    void PastStart()
    {
        // The first frame enters the start state, which lasts about 1 s; the blinking adds about 3
        // s, so 4.5 s is past both.
        Frame();
        Run(4.5);
        ASSERT_EQ(CurrentState(), kNoState);
    }
    // Everybody of the objective rescued, the car stopped at the base.
    void Deliver()
    {
        // Only the fakes change here; the mission finds out in its next Update, so a Frame has to
        // follow.
        for (auto& r : world.rescues)
            r->rescued = r->left = r->toRescue;
        Base().carInside = true;
    }
};

TEST_F(Rules, StartsOnTheFirstFrameThenBlinksTheRescueIcons)
{
    GetPlayerInfo().safeHouseTipShown = 0;
    Start("Tests/run_2.mis");
    EXPECT_EQ(CurrentState(), MISSION_STATE_DUMMY);
    // The clock stands at -1 until the first update, which brings it to 0.
    EXPECT_EQ(mission->GetElapsedSeconds(), -1);
    Frame();
    EXPECT_EQ(CurrentState(), MISSION_STATE_START);
    EXPECT_EQ(mission->GetElapsedSeconds(), 0);
    // Nine frames reach 0.9 s and the next call adds two more, 1.1 s in all, so the start state
    // must end between them.
    Run(0.9);
    EXPECT_EQ(CurrentState(), MISSION_STATE_START);
    Run(0.15);
    EXPECT_EQ(CurrentState(), MISSION_STATE_BLINK_OBJECTIVE_MARKERS);
    EXPECT_TRUE(services.hud.rescueBlinking);
    // The survivor tip once, big, for 10 s.
    ASSERT_EQ(services.hud.infos.size(), 1u);
    EXPECT_EQ(services.hud.infos[0].id, 0);
    EXPECT_EQ(services.hud.infos[0].variant, 1);
    EXPECT_EQ(services.hud.infos[0].seconds, 10);
    EXPECT_EQ(GetPlayerInfo().safeHouseTipShown, 1);
    Run(3.1);
    EXPECT_EQ(CurrentState(), kNoState);
    EXPECT_FALSE(services.hud.rescueBlinking);
    EXPECT_EQ(services.hud.infos.size(), 1u);
}

TEST_F(Rules, ClockAddsAtMostOneSecondAFrame)
{
    Start("Tests/run_2.mis");
    Frame();
    EXPECT_EQ(mission->GetElapsedSeconds(), 0);
    // 0.5 s is not yet a second, 0.5 + 0.6 = 1.1 s gives 1, and the frame of 5 s adds one second,
    // not five. A single long stall therefore cannot use up a countdown.
    Frame(0.5);
    EXPECT_EQ(mission->GetElapsedSeconds(), 0);
    Frame(0.6);
    EXPECT_EQ(mission->GetElapsedSeconds(), 1);
    Frame(5.0);
    EXPECT_EQ(mission->GetElapsedSeconds(), 2);
}

TEST_F(Rules, SuccessHoldsTheCarPaysSavesOnceAndHandsOver)
{
    Start("Tests/run_2.mis");
    PastStart();
    // These 250 join the 1000 in hand when the mission succeeds, which gives the 1250 checked at
    // the end.
    mission->GetStats().AddCashEarned(250);
    GetPlayerInfo().SetCash(1000);
    Deliver();
    Frame();
    EXPECT_TRUE(mission->AreObjectivesComplete());
    EXPECT_TRUE(services.car.held);
    EXPECT_EQ(CurrentState(), MISSION_STATE_COMPLETED);
    EXPECT_EQ(services.hud.Last()->id, 6);
    EXPECT_TRUE(services.Played("Ui/missionComplited"));
    // Brackets the closing delay of about 3 s. The further 10 s would show a handler, reward or
    // save that ran twice.
    Run(2.9);
    EXPECT_EQ(services.completed, 0);
    Run(10.0);
    EXPECT_EQ(services.completed, 1);
    EXPECT_EQ(services.rewards, 1);
    EXPECT_EQ(services.saves, 1);
    EXPECT_EQ(services.missionNumberAtSave, 3);
    EXPECT_EQ(services.failed, 0);
    EXPECT_GE(services.hud.resets, 1);
    EXPECT_EQ(GetPlayerInfo().GetCash(), 1250);
}

TEST_F(Rules, FailureShowsWhyThenCallsTheFailedHandler)
{
    struct Case
    {
        const char* name;
        bool wreck;
        int message, variant;
        double handlerAfter;
    };
    for (const Case& c : {Case{"car wrecked", true, 5, 0, 5.0}, Case{"survivors eaten", false, 13, 1, 5.0}})
    {
        SCOPED_TRACE(c.name);
        // Assigned in place, so the fixture's members keep their addresses and the state of the
        // last case is gone.
        world = FakeWorld();
        services = FakeServices();
        Start("Tests/run_2.mis");
        PastStart();
        if (c.wreck)
            services.car.health = 0;
        else
            House(0).health = 0; // 3 inside, none may die
        Frame();
        EXPECT_TRUE(mission->IsFailed());
        EXPECT_EQ(CurrentState(), MISSION_STATE_FAILED);
        EXPECT_EQ(services.hud.Last()->id, c.message);
        EXPECT_EQ(services.hud.Last()->variant, c.variant);
        EXPECT_EQ(MakeMissionStatsView(*mission).failureReason,
                  c.wreck ? "Your car was wrecked" : "Too many survivors were eaten");
        EXPECT_TRUE(services.Played("Ui/missionFailed"));
        // 4.8 s is still too early and 5.8 s is past the delay of 5 s.
        Run(c.handlerAfter - 0.2);
        EXPECT_EQ(services.failed, 0);
        Run(1.0);
        EXPECT_EQ(services.failed, 1);
        EXPECT_EQ(services.completed, 0);
        EXPECT_EQ(services.saves, 0);
        EXPECT_EQ(mission->GetFSM()->GetCurrentState()->GetStateId(), MISSION_STATE_FAILED);
    }
}

TEST_F(Rules, FailingTheFirstMissionShowsTheTipsAgain)
{
    GetPlayerInfo().missionNumber = 1;
    Start("Tests/run_1.mis");
    PastStart();
    services.car.health = -5;
    Run(6);
    EXPECT_EQ(services.failed, 1);
    // SetUp left both tip flags at 1, so the zeros here come from the failure.
    EXPECT_EQ(GetPlayerInfo().safeHouseTipShown, 0);
    EXPECT_EQ(GetPlayerInfo().baseDirectionTipShown, 0);
}

TEST_F(Rules, TooManyEatenFailsEvenWhileSuccessIsPending)
{
    Start("Tests/allow_2.mis");
    PastStart();
    // First house (2 inside) falls: within the 2 allowed.
    House(0).health = 0;
    Rescue(1).rescued = Rescue(1).left = 3;
    Base().carInside = true;
    // Two eaten equals the limit, which still passes: only a higher number fails.
    Frame();
    EXPECT_FALSE(mission->IsFailed());
    EXPECT_EQ(mission->GetCiviliansEaten(), 2);
    EXPECT_EQ(CurrentState(), MISSION_STATE_COMPLETED);
    // One more eaten before the closing delay ends.
    Rescue(1).rescued = 2;
    Rescue(1).left = 2;
    // Two of the second house's three are out when it falls, so one is lost: 2 + 1 = 3 eaten,
    // above the 2 allowed. This overrides the success that has not been handed over yet.
    House(1).health = 0;
    Frame();
    EXPECT_TRUE(mission->IsFailed());
    EXPECT_EQ(CurrentState(), MISSION_STATE_FAILED);
    Run(6);
    EXPECT_EQ(services.completed, 0);
    EXPECT_EQ(services.failed, 1);
}

TEST_F(Rules, WhenEveryoneLeftIsGoneThePlayerReturnsToBase)
{
    Start("Tests/allow_2.mis");
    PastStart();
    // 3 rescued from the second house; the first falls with its 2 inside.
    Rescue(1).rescued = Rescue(1).left = 3;
    // The car is not at the base, so the mission cannot finish here as it did in the previous
    // test; the player is sent home instead.
    House(0).health = 0;
    Frame();
    EXPECT_TRUE(mission->IsAllDeadHandled());
    EXPECT_FALSE(mission->AreObjectivesComplete());
    EXPECT_EQ(CurrentState(), MISSION_STATE_ALL_DEAD_BUT_SUCCESS);
    // Wakes the base's trigger once; the size check at the end makes sure that later frames did
    // not repeat it.
    EXPECT_EQ(Base().messages, (std::vector<int>{MSG_ACTIVATE_TRIGGER}));
    EXPECT_EQ(services.hud.Last()->id, 14);
    EXPECT_EQ(services.hud.Last()->variant, 1);
    EXPECT_TRUE(services.hud.safeVisible);
    Run(3.1);
    EXPECT_EQ(CurrentState(), kNoState);
    EXPECT_TRUE(services.hud.safeVisible);
    EXPECT_EQ(services.completed, 0);
    // The 3 rescued of 5 are enough, because 2 may die.
    Base().carInside = true;
    Frame();
    EXPECT_EQ(CurrentState(), MISSION_STATE_COMPLETED);
    Run(3.1);
    EXPECT_EQ(services.completed, 1);
    EXPECT_EQ(Base().messages.size(), 1u);
}

TEST_F(Rules, MessagesFromTheCarSafeHouseAndHideouts)
{
    Start("Tests/allow_2.mis");
    PastStart();

    Message(MSG_ALL_PASSENGERS_ABOARD); // 7
    EXPECT_EQ(CurrentState(), MISSION_STATE_TUTORIAL_DIALOGUE);
    EXPECT_TRUE(services.hud.safeVisible);
    Frame();
    // Tip already shown: straight on; 5 waiting, seats free -> rescue others.
    EXPECT_EQ(CurrentState(), MISSION_STATE_TUTORIAL_SAFE_HOUSE_MARKER);
    // The states follow one per frame: dialogue, marker, then the hint. The first two leave at
    // once here because no custom screen is available and the tip has been seen.
    Frame();
    EXPECT_EQ(CurrentState(), MISSION_STATE_RESCUE_OTHERS);
    EXPECT_EQ(services.hud.Last()->id, 8);
    EXPECT_TRUE(services.hud.safeBlinking);
    Run(3.1);
    // The blinking ends with the hint, but the icons stay visible until the passengers are
    // unloaded.
    EXPECT_FALSE(services.hud.safeBlinking);
    EXPECT_TRUE(services.hud.safeVisible);

    Message(MSG_UNLOAD_PASSENGERS); // 5
    EXPECT_EQ(CurrentState(), kNoState);
    EXPECT_FALSE(services.hud.safeVisible);

    Message(MSG_GET_OUT); // 6 with survivors to rescue
    EXPECT_EQ(services.hud.Last()->id, 9);
    EXPECT_EQ(CurrentState(), MISSION_STATE_BLINK_OBJECTIVE_MARKERS);

    Message(MSG_HIDEOUT_FELL); // 13
    EXPECT_EQ(CurrentState(), MISSION_STATE_ALL_DEAD_BUT_SUCCESS);
    EXPECT_FALSE(services.hud.rescueBlinking);

    EXPECT_TRUE(mission->HandleMessage(Telegram(0, -1, mission->GetID(), MSG_DAMAGE, nullptr)));
    EXPECT_EQ(CurrentState(), MISSION_STATE_ALL_DEAD_BUT_SUCCESS);
}

TEST_F(Rules, AfterTheDialogueTheHintFollowsTheCarAndTheHouses)
{
    struct Case
    {
        const char* name;
        int aboard;
        bool housesFell;
        int state, message;
    };
    // Four aboard fill the four seats. In the other case the car is empty but nobody is left in
    // the houses.
    for (const Case& c : {Case{"car full", 4, false, MISSION_STATE_CAR_IS_FULL, 7},
                          Case{"nobody waiting", 0, true, MISSION_STATE_NO_MORE_CIVILIANS, 10}})
    {
        SCOPED_TRACE(c.name);
        world = FakeWorld();
        services = FakeServices();
        GetPlayerInfo().baseDirectionTipShown = 0;
        Start("Tests/allow_2.mis");
        PastStart();
        services.car.aboard = c.aboard;
        if (c.housesFell)
            for (auto& r : world.rescues)
                r->left = r->toRescue; // everybody out of the houses
        // Now a custom screen is shown and the dialogue lasts its 4 s; after that comes the tip,
        // which stays for 10 s.
        services.hud.customOk = true;
        Message(MSG_ALL_PASSENGERS_ABOARD);
        Run(services.hud.customSeconds + 0.05, 0.05);
        EXPECT_EQ(CurrentState(), MISSION_STATE_TUTORIAL_SAFE_HOUSE_MARKER);
        EXPECT_EQ(services.hud.Last()->id, 1);
        EXPECT_EQ(GetPlayerInfo().baseDirectionTipShown, 1);
        Run(10.1);
        EXPECT_EQ(CurrentState(), c.state);
        ASSERT_EQ(services.hud.Last()->id, c.message);
        // 29.9 s must add nothing and 30.2 s exactly one more, which pins the repeat to 30 s.
        const size_t shown = services.hud.infos.size();
        Run(29.9);
        EXPECT_EQ(services.hud.infos.size(), shown);
        EXPECT_FALSE(services.hud.safeBlinking);
        Run(0.3);
        // Repeated every 30 s, even when it is still on screen.
        ASSERT_EQ(services.hud.infos.size(), shown + 1);
        EXPECT_EQ(services.hud.Last()->id, c.message);
        EXPECT_FALSE(services.hud.Last()->skipIfSame);
        EXPECT_TRUE(services.hud.safeBlinking);
    }
}

TEST_F(Rules, MessageSixWithNobodyToRescueReportsCompletion)
{
    Start("Tests/sub-survive_2.mis"); // a safe house and no objective
    LogCapture log;
    Message(MSG_GET_OUT);
    EXPECT_EQ(services.hud.Last()->id, 6);
    EXPECT_NE(log.Text().find("EGIT_MissionComplete"), std::string::npos);
}

TEST_F(Rules, KillsAreCountedPerKind)
{
    MissionStats stats;
    // Ten kills, eight counted: 7 and -1 belong to no kind and enter neither a counter nor the
    // total.
    for (int type : {0, 1, 1, 2, 3, 3, 3, 4, 7, -1})
        stats.AddKill(type);
    EXPECT_EQ(stats.GetFloat(MissionStats::kNormalKills), 1);
    EXPECT_EQ(stats.GetFloat(MissionStats::kToughKills), 2);
    EXPECT_EQ(stats.GetFloat(MissionStats::kExplodingKills), 1);
    EXPECT_EQ(stats.GetFloat(MissionStats::kDogKills), 3);
    EXPECT_EQ(stats.GetFloat(MissionStats::kThrowerKills), 1);
    EXPECT_EQ(stats.GetTotalKills(), 8);
}

// ---------------------------------------------------------------- final mission

TEST_F(Rules, FinalMissionCountdownRunsOut)
{
    Start("Tests/final_17.mis", true);
    auto& last = static_cast<CLastMission&>(*mission);
    Frame();
    // Elapsed time is 0 after the first frame, so the whole 110 s remain. The mission fails when
    // the remainder reaches 0, at 110 and not a second later.
    EXPECT_EQ(last.GetRemainingSeconds(), 110);
    RunUntilElapsed(109);
    EXPECT_EQ(last.GetRemainingSeconds(), 1);
    EXPECT_FALSE(last.IsFailed());
    RunUntilElapsed(110);
    EXPECT_TRUE(last.IsFailed());
    EXPECT_EQ(CurrentState(), MISSION_STATE_FAILED);
    EXPECT_EQ(MakeMissionStatsView(last).failureReason, "Time ran out: the city blew up");
    EXPECT_EQ(services.hud.flashes, 1);
    EXPECT_TRUE(services.Played("Ui/cityExplosion"));
    EXPECT_FALSE(services.hud.Showed(13));
    Run(2.5);
    EXPECT_EQ(services.failed, 0);
    // The white grows by 0.8 a second: 2.5 s make 2.0, so the value is not held at 1.
    EXPECT_NEAR(services.hud.whiteAlpha, 2.5 * 0.8, 0.1);
    // 3.1 s in all, where an ordinary failure waits 5 s.
    Run(0.6);
    EXPECT_EQ(services.failed, 1);
}

TEST_F(Rules, FinalMissionCompletesAtTheFinish)
{
    Start("Tests/final_17.mis", true);
    Run(5);
    world.finishes[0]->reached = true;
    Frame();
    EXPECT_TRUE(mission->AreObjectivesComplete());
    EXPECT_TRUE(services.car.held);
    EXPECT_EQ(CurrentState(), MISSION_STATE_COMPLETED);
    EXPECT_EQ(services.hud.flashes, 1);
    Run(3.1);
    EXPECT_EQ(services.completed, 1);
    EXPECT_EQ(GetPlayerInfo().missionNumber, 18);
}

TEST_F(Rules, FinalMissionEndsOnceOnItsFirstOutcome)
{
    struct Case
    {
        const char* name;
        bool completes; // the end it must keep
    };
    // An ordinary mission can still fail during its closing delay, as tested above; the final one
    // keeps whichever end came first. When both fall in the same frame, the countdown wins.
    for (const Case& c : {Case{"the held car wrecked at the finish", true},
                          Case{"the finish reached as the countdown runs out", false}})
    {
        SCOPED_TRACE(c.name);
        world = FakeWorld();
        services = FakeServices();
        Start("Tests/final_17.mis", true);
        if (c.completes)
        {
            Run(5);
            world.finishes[0]->reached = true;
            Frame();
            ASSERT_EQ(CurrentState(), MISSION_STATE_COMPLETED);
            Run(1);
            services.car.health = 0; // the zombies at the finish
        }
        else
        {
            // From 109, 0.9 s stays below the next second and 0.2 s more crosses it, so the finish
            // and second 110 fall in one update.
            RunUntilElapsed(109);
            Frame(0.9);
            world.finishes[0]->reached = true;
            Frame(0.2); // the clock's next second, and the finish
            ASSERT_EQ(mission->GetElapsedSeconds(), 110);
        }
        const int end = c.completes ? MISSION_STATE_COMPLETED : MISSION_STATE_FAILED;
        // Thirty frames are one second, checked one by one, so that even a brief change of state
        // is caught.
        for (int i = 0; i < 30; ++i)
        {
            Frame();
            ASSERT_EQ(CurrentState(), end) << "frame " << i;
        }
        EXPECT_EQ(services.hud.flashes, 1);
        EXPECT_EQ(std::count(services.sounds.begin(), services.sounds.end(), "Ui/cityExplosion"), 1);
        Run(3.1);
        EXPECT_EQ(services.completed, c.completes ? 1 : 0);
        EXPECT_EQ(services.failed, c.completes ? 0 : 1);
    }
}

// ---------------------------------------------------------------- secondary objectives

class Secondary : public Rules
{
};

TEST_F(Secondary, TimeLimitMetByDeliveringInTime)
{
    Start("Tests/timed_2.mis");
    RunUntilElapsed(59);
    Deliver();
    Frame();
    EXPECT_TRUE(mission->IsSubObjectiveCompleted());
    EXPECT_FALSE(mission->GetSubMission()->IsActive());
    EXPECT_TRUE(services.hud.Showed(11));
    EXPECT_TRUE(services.Played("Ui/submissionComplited"));
}

TEST_F(Secondary, TimeLimitFailsWhenTheTimeIsUp)
{
    Start("Tests/timed_2.mis");
    RunUntilElapsed(59);
    EXPECT_TRUE(mission->GetSubMission()->IsActive());
    // The limit is 60 s, and reaching it is already too late.
    RunUntilElapsed(60);
    EXPECT_FALSE(mission->GetSubMission()->IsActive());
    EXPECT_FALSE(mission->IsSubObjectiveCompleted());
    EXPECT_TRUE(services.hud.Showed(12));
    EXPECT_TRUE(services.Played("Ui/submissionFailed"));
    EXPECT_FALSE(mission->IsFailed()); // the mission itself goes on
    Deliver();
    Run(1.0);
    EXPECT_FALSE(mission->IsSubObjectiveCompleted());
    EXPECT_FALSE(services.hud.Showed(11));
}

TEST_F(Secondary, NobodyMayDieFailsWhenAHouseFalls)
{
    Start("Tests/survive_2.mis");
    PastStart();
    // Everybody is out of the second house, so only the first one's fall can cost lives.
    Rescue(1).rescued = Rescue(1).left = 3;
    Frame();
    EXPECT_TRUE(mission->GetSubMission()->IsActive());
    House(0).health = 0;
    Frame();
    EXPECT_FALSE(mission->GetSubMission()->IsActive());
    // Failure leaves the result at 0, as it was at load; IsActive tells a failed objective from an
    // open one.
    EXPECT_EQ(mission->GetSubMission()->GetResult(), 0);
    EXPECT_TRUE(services.hud.Showed(12));
}

TEST_F(Secondary, NobodyMayDieMetWhenAllAreRescued)
{
    Start("Tests/survive_2.mis");
    PastStart();
    Deliver();
    Frame();
    EXPECT_TRUE(mission->IsSubObjectiveCompleted());
    EXPECT_TRUE(mission->GetSubMission()->IsActive()); // recorded, not announced
    EXPECT_FALSE(services.hud.Showed(11));
}

TEST_F(Secondary, KillObjectives)
{
    struct Case
    {
        const char* file;
        std::vector<int> kills; // zombie types, one kill a frame
        size_t completesOnKill; // 1-based; 0 never
    };
    // The dog file needs three of type 3, and the third is kill 5. All types are covered once type
    // 4 falls as kill 7. Nine kills miss the default of ten. Kills beyond the goal check that
    // completion stays.
    const Case cases[] = {
        {"sub-dog_2", {3, 0, 1, 3, 3, 3}, 5},
        {"sub-alltypes_2", {0, 0, 1, 2, 3, 3, 4}, 7},
        {"sub-any_2", std::vector<int>(25, 1), 20},
        {"sub-typedefault_2", std::vector<int>(9, 0), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        world = FakeWorld();
        services = FakeServices();
        Start(std::string("Tests/") + c.file + ".mis");
        Frame();
        for (size_t i = 0; i < c.kills.size(); ++i)
        {
            mission->GetStats().AddKill(c.kills[i]);
            Frame();
            // i counts from 0 and completesOnKill from 1. Once reached, the goal has to stay
            // reached.
            const bool done = c.completesOnKill && i + 1 >= c.completesOnKill;
            ASSERT_EQ(mission->IsSubObjectiveCompleted(), done) << "kill " << i + 1;
        }
        EXPECT_EQ(services.hud.Showed(11), c.completesOnKill != 0);
        EXPECT_FALSE(services.hud.Showed(12));
        if (auto* any = dynamic_cast<CSubMissionZombieAnyTypeKills*>(mission->GetSubMission()))
        {
            // 25 kills against 20 leave 0, not -5.
            EXPECT_EQ(any->GetRemaining(), 0);
        }
        if (auto* type = dynamic_cast<CSubMissionZombieTypeKills*>(mission->GetSubMission()))
        {
            // Four dogs of three leave 0; nine kills of ten leave 1.
            EXPECT_EQ(type->GetRemaining(), c.completesOnKill ? 0 : 1);
        }
    }
}

TEST_F(Secondary, ZoneClearedWhenItsTriggerDeactivates)
{
    Start("Tests/sub-near_2.mis");
    Run(2);
    EXPECT_FALSE(mission->IsSubObjectiveCompleted());
    world.zones[0]->active = false;
    Frame();
    EXPECT_TRUE(mission->IsSubObjectiveCompleted());
    EXPECT_TRUE(services.hud.Showed(11));
}
} // namespace

// The combo system and the rewards pay into the mission initialised last,
// through its statistics 5 to 8.
TEST_F(Rules, TheInitialisedMissionIsScoredThroughItsStatistics)
{
    Start("Tests/run_2.mis");
    IMissionScoring* scoring = GetCurrentMissionScoring();
    ASSERT_EQ(scoring, mission.get());
    ComboBests bests;
    bests.mostKills = 12;
    bests.highestMultiplier = 4;
    bests.highestPayment = 3500;
    scoring->SetComboBests(bests);
    scoring->SetEarnedCash(75);
    EXPECT_EQ(mission->GetStats().GetUInt(MissionStats::kMostComboKills), 12u);
    EXPECT_EQ(mission->GetStats().GetUInt(MissionStats::kHighestMultiplier), 4u);
    EXPECT_EQ(mission->GetStats().GetUInt(MissionStats::kHighestComboPayment), 3500u);
    EXPECT_FLOAT_EQ(mission->GetStats().GetCashEarned(), 75);
    const ComboBests back = scoring->GetComboBests();
    EXPECT_EQ(back.mostKills, 12u);
    EXPECT_EQ(back.highestMultiplier, 4u);
    EXPECT_EQ(back.highestPayment, 3500u);

    // The old mission goes after the next one started: the next one stays.
    std::unique_ptr<CMission> old = std::move(mission);
    // mission is empty after the move, so both missions exist while the new one is initialised.
    // Destroying the older must leave the current pointer alone, as it belongs to the newer.
    Start("Tests/run_2.mis");
    old.reset();
    EXPECT_EQ(GetCurrentMissionScoring(), mission.get());
    mission.reset();
    EXPECT_EQ(GetCurrentMissionScoring(), nullptr);
}

// What the HUD reads of the running mission each frame.
TEST_F(Secondary, TheHudSeesTheCashTheClockAndTheSecondaryObjective)
{
    EXPECT_FALSE(VX::Hud::MissionView(nullptr).exists);
    Start("Tests/timed_2.mis");
    mission->GetStats().AddCashEarned(125);
    RunUntilElapsed(4);
    VX::Hud::HudMissionView view = VX::Hud::MissionView(mission.get());
    EXPECT_TRUE(view.exists);
    EXPECT_EQ(view.number, 2);
    EXPECT_FLOAT_EQ(view.cashEarned, 125);
    EXPECT_FLOAT_EQ(view.elapsedSeconds, 4);
    EXPECT_EQ(view.secondaryKind, 1);
    EXPECT_FLOAT_EQ(view.timeLimit, 60);

    // Released before the world is replaced, while the objects it was given still exist.
    mission.reset();
    world = FakeWorld();
    Start("Tests/sub-dog_2.mis");
    Frame();
    mission->GetStats().AddKill(3); // one of the three dogs
    Frame();
    view = VX::Hud::MissionView(mission.get());
    EXPECT_EQ(view.secondaryKind, 2);
    // Three dogs needed minus one killed: the view carries what remains, not the goal.
    EXPECT_EQ(view.killsNeeded, 2);
}
