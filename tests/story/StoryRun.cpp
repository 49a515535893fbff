/*
 * Plays missions with an automatic driver and carries a player's progress from one to the next.
 * Each frame the world is condensed into a Sight, the driver turns that into control input, and
 * the story world advances one step with it, until the mission number moves on, the mission fails
 * or the time limit passes. A completed mission is then checked against its stats page and its
 * save. The shop spends the earnings by a fixed policy, and the same shop builds the progress for
 * starting at a later mission. Everything works on the one global player info and the one story
 * world, so the world has to exist before progress is prepared or a mission is played.
 */
#include "StoryRun.h"

#include "Driver.h"
#include "RoadGrid.h"
#include "StoryWorld.h"

#include "GameEngine/Entities/EntityManager.h"
#include "GameEngine/Menu/MissionStatsScreens.h"
#include "GameEngine/Menu/ShopItems.h"
#include "GameEngine/Mission/Mission.h"
#include "GameEngine/Mission/MissionRewards.h"
#include "GameEngine/Mission/MissionStates.h"
#include "GameEngine/Mission/ShopItems.h"
#include "GameEngine/Mission/ShopLookups.h"
#include "GameEngine/Mission/UpgradePriceTable.h"
#include "GameEngine/Save/GameDataSerializer.h"
#include "GameEngine/Save/PlayerInfo.h"
#include "GameEngine/Vehicle/CarTables.h"
#include "GameEngine/Vehicle/Vehicle.h"
#include "GameEngine/Vehicle/WeaponArsenal.h"
#include "GameEngine/World/Civilian.h"
#include "GameEngine/World/GameWorld.h"
#include "GameEngine/World/TriggerPickups.h"
#include "GameEngine/World/TriggerRescue.h"
#include "GameEngine/World/Zombie.h"
#include "Platform/Physics/RigidBody.h"

#include <Ogre.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace story
{
namespace
{
// Both overloads give ground points as (x, z), the form RoadGrid and the driver work in. A
// Vector2D already holds the ground z in its y, so only the 3D overload has a height to drop.
Ogre::Vector2 Ground(const Ogre::Vector3& p) { return Ogre::Vector2(p.x, p.z); }
Ogre::Vector2 Ground(const Vector2D& p) { return Ogre::Vector2(float(p.x), float(p.y)); }

bool Verbose()
{
    // The environment is read once, on the first call; a variable set later in the process has no
    // effect.
    static const bool v = std::getenv("VX_STORY_VERBOSE") != nullptr;
    return v;
}

// What the screen shows: the car and its dashboard, the zombies in view,
// the objectives the markers point to.
Sight Look(StoryWorld& w)
{
    // Fields the loops below do not reach keep Sight's defaults, so a mission without a finish or
    // a safe house leaves those as Sight declares them.
    Sight s;
    s.now = w.Now();
    CVehicle* car = w.Car();
    VX::Physics::Body* body = car->GetCarBody();
    s.car = Ground(body->GetGlobalPosition());
    Ogre::Vector3 x = body->GetGlobalOrientation().xAxis();
    // The car's forward direction is the body's local x axis, flattened onto the ground. A car
    // standing nearly on its nose or tail leaves almost no length, and then the vector stays as it
    // is rather than being divided by a value close to zero.
    s.heading = Ogre::Vector2(x.x, x.z);
    if (s.heading.length() > 1e-3f)
        s.heading.normalise();
    s.speed = car->GetForwardSpeed();
    s.health = car->GetHealth();
    s.maxHealth = car->GetMaxHealth();
    s.passengers = car->GetPassengersAboard();
    s.seats = car->GetSeats();
    s.held = car->IsHeld();
    // Barricades are noted at any distance, since a route has to plan around them early. Zombies
    // count only while alive with health left, and within 2500 units of the car, which stands in
    // for what the screen would show.
    for (auto& [id, e] : GetEntityManager().GetEntities())
        if (auto* block = dynamic_cast<CTriggerCollision*>(e))
            s.barricades.push_back(Ground(block->GetPosition2D()));
        else if (CBaseZombie* z = AsZombie(e))
            if (!z->IsDead() && z->GetHealth() > 0)
            {
                const Ogre::Vector2 p = Ground(z->GetPosition2D());
                if (p.distance(s.car) < 2500)
                    s.zombies.push_back({p, z->GetZombieType()});
            }
    for (CWorldEntity* e : *gGameWorld->GetTriggers())
    {
        // The casts form one chain, so a trigger is taken as the first type that matches; a new
        // trigger type that derives from one listed here must be tested before it.
        if (auto* r = dynamic_cast<CTriggerRescue*>(e))
        {
            SeenRescuePoint seen;
            seen.position = Ground(r->GetPosition2D());
            // Survivors who have already come out are taken off: with 5 to rescue and 2 spawned, 3
            // are still waiting.
            seen.waiting = r->GetCiviliansToRescue() - r->GetSpawned();
            seen.open = r->IsActive();
            seen.standing = r->GetHideoutHealth() > 0;
            seen.health = r->GetHideoutHealth();
            s.rescues.push_back(seen);
        }
        else if (auto* giver = dynamic_cast<CTriggerWeaponGiver*>(e))
        {
            // A weapon pickup is listed only while a mounted gun has ammunition and the pickup
            // holds a different weapon. With no gun, or an empty one, no pickup is listed here at
            // all.
            const CBaseWeapon* gun = GetPlayerInfo().arsenal ? GetPlayerInfo().arsenal->GetCurrentWeapon() : nullptr;
            if (giver->IsActive() && gun && gun->GetAmmunition() > 0 && giver->GetEntityType() != gun->GetId())
                s.otherWeapons.push_back(Ground(giver->GetPosition2D()));
        }
        else if (auto* repair = dynamic_cast<CTriggerHealthGiver*>(e))
        {
            if (repair->IsActive())
                s.repairs.push_back(Ground(repair->GetPosition2D()));
        }
        else if (auto* h = dynamic_cast<CTriggerSafeHouse*>(e))
        {
            // The position is recorded even while the house is closed; safeHouseOpen tells the two
            // apart. There is one slot, so with several safe houses the last in the list would
            // win.
            s.safeHouse = Ground(h->GetPosition2D());
            s.safeHouseOpen = h->IsActive();
            s.safeHouseHalf = Ogre::Vector2(260, 210);
        }
        else if (auto* f = dynamic_cast<CTriggerGameFinish*>(e))
        {
            // As with the safe house, the position is filled in whether or not the finish is
            // active, so hasFinish must be read first. The half sizes are fixed numbers, not read
            // from the trigger.
            s.hasFinish = f->IsActive();
            s.finish = Ground(f->GetPosition2D());
            s.finishHalf = Ogre::Vector2(240, 200);
        }
    }
    return s;
}

// Built from the scene on the first call and kept for the whole process. That works because the
// world's constructor loads the city once, so every mission shares the same streets.
const RoadGrid& Grid()
{
    static RoadGrid grid(*StoryWorld::Get().SceneManager());
    return grid;
}
} // namespace

// Runs the mission frame by frame and returns how it ended. The limit is in simulated seconds, so
// a slow machine does not shorten the play; wall time is only measured.
MissionResult PlayMission(double limit)
{
    StoryWorld& w = StoryWorld::Get();
    PlayerInfo& player = GetPlayerInfo();
    MissionResult r;
    const auto wallStart = std::chrono::steady_clock::now();
    r.mission = w.LoadNextMission();
    CMission* mission = w.Mission();
    if (!mission || !w.Car())
    {
        // Nothing has been played at this point, so the counters and times stay at zero and
        // neither completed nor failed is set.
        r.why = "the mission did not load";
        return r;
    }
    r.toRescue = mission->GetCiviliansToRescue();
    r.file = mission->GetFileName();
    Driver driver(Grid());
    // Taken after loading, and the clock runs on from mission to mission, so every time in the
    // result is a difference from this value.
    const double start = w.Now();
    std::string lastDoing;
    int frame = 0;
    while (true)
    {
        // Fetched anew on each turn, because the frame just run may have replaced or removed the
        // mission.
        mission = w.Mission();
        if (!mission)
        {
            r.why = "the mission went away";
            break;
        }
        // Completion is recognised by the player's mission number, not by the mission's state:
        // after loading mission 4 the loop waits for the number to become 5. This test comes
        // before the one for failure, so a mission handed over counts as completed.
        if (player.missionNumber == r.mission + 1)
        {
            r.completed = true;
            r.why = "completed";
            break;
        }
        if (mission->GetFSM()->IsInState(MISSION_STATE_FAILED))
        {
            r.failed = true;
            // The reason is chosen from weakest to strongest: eaten survivors are the first guess,
            // the last mission's countdown replaces that, and a wrecked car beats both.
            r.why = mission->GetCiviliansEaten() > 0 ? "failed: survivors eaten" : "failed";
            if (w.Car()->GetHealth() <= 0)
                r.why = "failed: the car was wrecked";
            else if (r.mission == 17)
                r.why = "failed: the countdown ran out";
            break;
        }
        // Keeps a driver that is stuck from playing forever. Neither completed nor failed is set,
        // so the reason alone tells what happened.
        if (w.Now() - start > limit)
        {
            r.why = "not finished in " + std::to_string(int(limit)) + " s of play";
            break;
        }
        const Sight s = Look(w);
        const PlayerControlInput in = driver.Decide(s);
        // A line is printed when the driver changes its mind and otherwise every 150 frames, which
        // is 5 seconds of play at 30 frames a second.
        if (Verbose() && (driver.Doing() != lastDoing || frame % 150 == 0))
        {
            const CBaseWeapon* gun = player.arsenal ? player.arsenal->GetCurrentWeapon() : nullptr;
            std::printf("[m%d %7.1f] %-40s car (%6.0f %6.0f) v %5.0f hp %4.0f seats %d/%d zombies %zu rescued %d blocks %zu "
                        "weapon %d ammo %d\n",
                        r.mission, s.now - start, driver.Doing().c_str(), s.car.x, s.car.y, s.speed, s.health,
                        s.passengers, s.seats, s.zombies.size(), r.rescued, s.barricades.size(), gun ? gun->GetId() : -1,
                        gun ? gun->GetAmmunition() : 0);
            lastDoing = driver.Doing();
            for (CWorldEntity* e : *gGameWorld->GetTriggers())
                if (auto* rp = dynamic_cast<CTriggerRescue*>(e))
                    std::printf("   rescue point at (%.0f %.0f): %d waiting, hideout %.0f\n", rp->GetPosition2D().x,
                                rp->GetPosition2D().y, rp->GetCiviliansToRescue() - rp->GetSpawned(),
                                rp->GetHideoutHealth());
            // The zombie listing needs both variables, since this branch sits inside the verbose
            // one.
            if (std::getenv("VX_STORY_TRACE"))
                for (auto& [zid, ze] : GetEntityManager().GetEntities())
                    if (CBaseZombie* z = AsZombie(ze))
                        if (Ground(z->GetPosition2D()).distance(s.car) < 800)
                            std::printf("   zombie %d type %d at (%.0f %.0f %.0f) hp %.0f body %d, %.0f away\n", zid,
                                        z->GetZombieType(), z->GetPosition().x, z->GetPosition().y,
                                        z->GetPosition().z, z->GetHealth(), z->GetPhysicsBody() != nullptr,
                                        Ground(z->GetPosition2D()).distance(s.car));
            for (auto& [id, e] : GetEntityManager().GetEntities())
                if (auto* c = dynamic_cast<CBaseCivilian*>(e))
                    std::printf("   civilian %d at (%.0f %.0f) dest (%.0f %.0f)\n", id, c->GetPosition().x,
                                c->GetPosition().z, c->GetDestination().x, c->GetDestination().y);
        }
        // The input was decided from the sight taken before this step, so the driver acts on the
        // world as the previous frame left it.
        w.Frame(in);
        ++frame;
        // The mission stays the current one after its hand-over, until the
        // next is loaded: its counters are read after every frame.
        mission = w.Mission();
        // Goes back to the top of the loop, which reports the missing mission; the counters keep
        // the values of the frame before.
        if (!mission)
            continue;
        const MissionStats& stats = mission->GetStats();
        // Totals are assigned, not added, so reading them every frame cannot count a kill twice.
        for (int t = 0; t < 5; ++t)
            r.kills[t] = stats.GetKills(t);
        r.rescued = mission->GetCiviliansRescued();
        r.eaten = mission->GetCiviliansEaten();
        r.secondary = mission->IsSubObjectiveCompleted();
        // The share lost, at this frame's end: 300 of 400 health left gives 1 - 0.75 = 0.25. A
        // repair brings it down again, so it is not the sum of all hits.
        r.damage = 1.0f - w.Car()->GetHealth() / w.Car()->GetMaxHealth();
        r.simSeconds = w.Now() - start;
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Read before the save check below resets the player.
    r.cashAfterMission = player.GetCash();
    if (r.completed)
    {
        // The mission-complete page reads the mission that has just ended.
        MissionStatsView view;
        // The source may not be set, and it may have no stats to give; in both cases pageAgrees
        // stays false.
        if (MissionStatsSource() && MissionStatsSource()(view))
        {
            float kills = 0;
            for (float k : view.kills)
                kills += k;
            int counted = 0;
            for (int k : r.kills)
                counted += k;
            // Kills are compared as sums, not type by type: the page holds them as floats, so the
            // total is cast to int before it meets the counted one. The elapsed time only has to
            // be positive.
            r.pageAgrees = view.civiliansRescued == r.rescued && view.civiliansEaten == r.eaten
                           && int(kills) == counted && view.subObjectiveCompleted == r.secondary
                           && view.elapsedSeconds > 0;
        }
        // What the end state wrote, read back as the next start does.
        r.saveBytes = fs::exists(w.SaveFile()) ? int(fs::file_size(w.SaveFile())) : -1;
        // The game plays on with the progress in memory; the save is what
        // the next start reads. Read it back and compare. The mounted weapon
        // is not in the save: the session keeps its own.
        const int cash = player.GetCash(), next = player.missionNumber, car = player.currentCar;
        // Kept aside because the reset clears it and the save cannot bring it back.
        const int weapon = player.currentWeaponType;
        // Copies, not references: the reset and the load write into the objects the player points
        // to, and a reference would end up compared with itself.
        const auto unlocked = *player.unlockedItems;
        const auto statistics = *player.statistics;
        const UpgradeLevels levels = *player.upgradeLevels;
        // Empties the progress in memory first, so that any value that matches afterwards must
        // have come out of the file.
        player.Reset();
        // Load runs first in the chain; if it fails, the comparisons are skipped and the result is
        // false. After a good load the player goes on with what was read.
        r.saveReadBack = GetGameDataSerializer().Load() && player.missionNumber == next && player.GetCash() == cash
                         && player.currentCar == car && *player.unlockedItems == unlocked
                         && *player.statistics == statistics
                         && player.upgradeLevels->CarLevels() == levels.CarLevels()
                         && player.upgradeLevels->WeaponLevels() == const_cast<UpgradeLevels&>(levels).WeaponLevels();
        player.currentWeaponType = weapon;
    }
    return r;
}

namespace
{
// The shop's rows: car upgrades for the chosen car, the machine gun for the
// player. Only the machine gun among the weapons: buying another weapon's
// level would mount that weapon instead.
struct Row
{
    int kind;
    const char* name;
};
// The order settles ties: Shop replaces its choice only for a strictly lower level, so of two rows
// at the same level the earlier one is bought.
constexpr Row kPolicy[] = {
    {kUpgradeArmour, "armour"}, {kUpgradeMachineGun, "machine gun"}, {kUpgradeSpeed, "speed"},
    {kUpgradeRamming, "ramming"}};

// The "health" of a car's definition file, as the shop's stat bars show it.
float CarHealth(int car)
{
    // The handle passes a missing element along as null, and a query that fails leaves its
    // argument alone, so a file without the value gives 500.
    TiXmlDocument doc;
    Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(GetCarDefinitionPath(car));
    doc.Parse(stream->getAsString().c_str());
    TiXmlHandle h(doc.RootElement());
    double health = 500;
    if (TiXmlElement* e = h.FirstChild("params").FirstChild("health").ToElement())
        e->QueryDoubleAttribute("value", &health);
    return float(health);
}

// The speed bar the shop shows for a car.
float CarTopSpeed(int car) { return CarStatFill(ShopPreviewOfCar(car), kUpgradeSpeed, 0); }

// How many survivors a mission lets die, as its briefing says.
int CiviliansCanDie(int mission)
{
    TiXmlDocument doc;
    Ogre::DataStreamPtr stream = Ogre::ResourceGroupManager::getSingleton().openResource(MissionFilePath(mission));
    doc.Parse(stream->getAsString().c_str());
    // A mission file without this element lets nobody die, which makes Shop ask for more seats.
    int canDie = 0;
    if (TiXmlElement* e = TiXmlHandle(doc.RootElement()).FirstChild("objectives").FirstChild("civiliansCanDieInMission").ToElement())
        e->QueryIntAttribute("value", &canDie);
    return canDie;
}

// The names follow the car index that Shop loops over, 0 to 6; any other index gives a question
// mark.
std::string CarName(int car)
{
    static const char* names[] = {"taxi", "sports car", "limousine", "bus", "ambulance", "police car", "supercar"};
    return car >= 0 && car < 7 ? names[car] : "?";
}

// Kinds up to kUpgradeSpeed are stored per car, so the answer depends on the current car; later
// kinds belong to the player's weapons. Shop splits its purchases at the same kind, and the two
// must stay in step.
int OwnedLevel(const PlayerInfo& p, int kind)
{
    return kind <= kUpgradeSpeed ? p.upgradeLevels->GetCarLevel(p.GetCurrentCar(), kind)
                                 : p.upgradeLevels->GetWeaponLevel(kind, false);
}
} // namespace

// Picks the car first and then spends on upgrades, in that order because car levels are bought for
// the car in use. Choosing a car costs nothing here.
std::string Shop()
{
    PlayerInfo& p = GetPlayerInfo();
    if (!GetUpgradePriceTable())
        CreateUpgradePriceTable();
    const UpgradePriceTable& table = *GetUpgradePriceTable();
    std::string bought;
    // The car: seats for the mission's survivors (the shop shows how many),
    // five at most - a bus is slow and clumsy among zombies - then the
    // quickest; without survivors, the quickest. Where nobody may die, seats
    // to fetch them all in two trips: a third comes too late for the last
    // hideout.
    const int survivors = CountMissionCivilians(p.missionNumber);
    // For 14 survivors this gives 5 seats; if none may die, (14 + 1) / 2 raises it to 7. The
    // rounding up matters for odd numbers: 11 survivors need 6 seats, since two trips with 5 would
    // leave one behind.
    int needed = std::min(survivors, 5);
    if (CiviliansCanDie(p.missionNumber) == 0)
        needed = std::max(needed, (survivors + 1) / 2);
    // Compares in steps: enough seats, then more seats if neither has enough, then speed, then
    // health. Equal cars give false, so the loop below keeps the one it already holds. With no
    // survivors every car has enough seats and speed decides.
    auto better = [&](int car, int than) {
        const bool fits = GetCarPassengerSeats(car) >= needed, fitted = GetCarPassengerSeats(than) >= needed;
        if (fits != fitted)
            return fits;
        if (!fits)
            return GetCarPassengerSeats(car) > GetCarPassengerSeats(than);
        if (CarTopSpeed(car) != CarTopSpeed(than))
            return CarTopSpeed(car) > CarTopSpeed(than);
        return CarHealth(car) > CarHealth(than);
    };
    // Starting from the current car means it is replaced only by one that is strictly better and
    // unlocked.
    int best = p.GetCurrentCar();
    for (int car = 0; car < 7; ++car)
        if ((*p.unlockedItems)[CarItemFromIndex(car)] && better(car, best))
            best = car;
    if (best != p.GetCurrentCar())
        bought = CarName(best);
    p.SetCurrentCar(best);
    // The lowest level first, in the policy's order: a little of everything
    // before the top of anything.
    while (true)
    {
        const Row* best = nullptr;
        // One above the top level of 3, so the first row that can be bought is taken.
        int bestLevel = 4, bestPrice = 0;
        for (const Row& row : kPolicy)
        {
            // With armour at 1 and both machine gun and speed at 0, the next levels are 2, 1 and
            // 1: armour is taken first, the machine gun replaces it, and speed does not because 1
            // is not below 1.
            const int next = OwnedLevel(p, row.kind) + 1;
            if (next > 3 || !(*p.unlockedItems)[ItemIndexFromLevel(next, row.kind)])
                continue;
            const int price = GetUpgradePrice(table, next, row.kind, *p.unlockedItems);
            if (price == kNotForSale || price > p.GetCash())
                continue;
            // With nothing mounted (the HUD shows no weapon) the machine gun
            // comes first: buying a level mounts it.
            const bool unarmed = p.currentWeaponType < 0 && row.kind == kUpgradeMachineGun;
            // An unarmed player's machine gun replaces any other row, and its level is recorded as
            // 0 so that no later row can be lower. The real next level is still what was priced.
            if (next < bestLevel || (unarmed && (!best || best->kind != kUpgradeMachineGun)))
                best = &row, bestLevel = unarmed ? 0 : next, bestPrice = price;
        }
        // The loop ends here, when no row is unlocked, below the top level and affordable. Each
        // turn raises one level, so it cannot go on forever.
        if (!best)
            break;
        p.SetCash(p.GetCash() - bestPrice);
        if (best->kind <= kUpgradeSpeed)
            RaiseUpgradeLevel(p.upgradeLevels->CarLevels()[p.GetCurrentCar()], best->kind);
        else
            p.UpgradeWeapon(best->kind);
        // The level is read after the purchase, so the text shows the one now owned, as in "bus,
        // armour 1, machine gun 1".
        bought += (bought.empty() ? "" : ", ") + std::string(best->name) + " "
                  + std::to_string(OwnedLevel(p, best->kind));
    }
    return bought.empty() ? "nothing" : bought;
}

// Replays only the bookkeeping of the earlier missions, without playing them. For mission 3 it
// rewards mission 1, shops, rewards mission 2, reloads and shops once more. For mission 1 the loop
// does not run and no save is left.
void ProgressFor(int mission)
{
    PlayerInfo& p = GetPlayerInfo();
    DeleteSaveFile(p);
    p.Reset();
    for (int m = 1; m < mission; ++m)
    {
        // The shop before each mission from the second on.
        if (m > 1)
            Shop();
        // The completed mission's hand-over, as its end state does it, with
        // the secondary objective left out and the survivors' fares (100 as
        // each boards, 100 as each arrives) as the only earnings; then the
        // save it writes.
        p.missionNumber = m + 1;
        // The mission number is already advanced here, so the save below holds the next mission to
        // play, as it does after a real hand-over.
        ApplyMissionRewards(m, false, *p.unlockedItems, p);
        p.AddCash(200LL * CountObjectiveCivilians(MissionFilePath(m)));
        GetGameDataSerializer().Save();
    }
    // The game started again on that save, then the shop before the mission.
    p.Reset();
    // For mission 1 there is no file, and the values set by the reset are the new story.
    if (SaveFileExists())
        GetGameDataSerializer().Load();
    if (mission > 1)
        Shop();
}

// The columns must keep the order of the values in TableRow.
std::string TableHeader()
{
    return "| Mission | Result | Simulated time | Wall time | Kills (normal/tough/exploding/dog/thrower) | Rescued | "
           "Eaten | Car damage | Secondary objective | Cash after the shop | Bought |\n"
           "|---|---|---|---|---|---|---|---|---|---|---|\n";
}

std::string TableRow(const MissionResult& r)
{
    char line[512];
    // The result column shows the reason when the mission was not completed. Damage is stored as a
    // share, so 0.25 is printed as 25 %.
    std::snprintf(line, sizeof line, "| %d | %s | %.0f s | %.1f s | %d/%d/%d/%d/%d | %d of %d | %d | %.0f %% | %s | %d | %s |\n",
                  r.mission, r.completed ? "completed" : r.why.c_str(), r.simSeconds, r.wallSeconds, r.kills[0],
                  r.kills[1], r.kills[2], r.kills[3], r.kills[4], r.rescued, r.toRescue, r.eaten, r.damage * 100,
                  r.secondary ? "met" : "not met", r.cashAfterShop, r.bought.c_str());
    return line;
}

// The table goes to standard output in any case; the file is written only when the folder variable
// is set. Opening the stream replaces an earlier file of the same name.
void Report(const std::string& file, const std::vector<MissionResult>& results, double wallSeconds)
{
    const char* dir = std::getenv("VX_STORY_REPORT_DIR");
    std::ostringstream text;
    text << TableHeader();
    for (const MissionResult& r : results)
        text << TableRow(r);
    char total[128];
    std::snprintf(total, sizeof total, "\nWall time of the run: %.1f s\n", wallSeconds);
    text << total;
    std::printf("%s", text.str().c_str());
    if (!dir)
        return;
    fs::create_directories(dir);
    std::ofstream(fs::path(dir) / file) << text.str();
}
} // namespace story
