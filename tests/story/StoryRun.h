#pragma once
// The story as a player goes through it: a mission played by the driver
// until its end state hands over, then the flow to the next one (rewards
// paid, the save written and read back, the shop, the next mission loaded
// from its own file), and the outro after the last.
#include <array>
#include <string>
#include <vector>

namespace story
{
struct MissionResult
{
    int mission = 0;
    bool completed = false;
    bool failed = false;
    std::string why; // how it ended, or why it did not
    double simSeconds = 0, wallSeconds = 0;
    std::array<int, 5> kills{}; // normal, tough, exploding, dog, thrower
    int rescued = 0, eaten = 0, toRescue = 0;
    float damage = 0; // share of the car's health lost, 0..1
    bool secondary = false;
    int cashAfterMission = 0, cashAfterShop = 0;
    std::string bought; // what the shop sold
    int saveBytes = 0;
    bool saveReadBack = false;
    std::string file;     // the mission file it was loaded from
    bool pageAgrees = false; // the mission-complete page shows these results
};

// Plays the player's next mission (already loaded or not) to its end.
MissionResult PlayMission(double simSecondsLimit = 1500);

// The shop between missions with the fixed buying policy; returns what was
// bought.
std::string Shop();

// A player's progress on reaching a mission: the rewards of every mission
// before it, the survivors' pay, the shop after each; a new story for 1.
void ProgressFor(int mission);

// The README table row of a result, and the table's header.
std::string TableHeader();
std::string TableRow(const MissionResult& r);
// Appends the row to the report folder's file for this test.
void Report(const std::string& file, const std::vector<MissionResult>& results, double wallSeconds);
} // namespace story
