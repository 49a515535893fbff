#pragma once
// Small lookups the shop screen shows beside the items.
#include <string>

// Seats of a car ("params"/"passengers_seets" "value" of its definition
// file, 3 when the attribute is missing, 0 when the element is missing).
// 0 with a log line when the car index is bad or the file cannot be read.
int GetCarPassengerSeats(int car);

// "Scripts/Missions/mission_<N>.mis".
std::string MissionFilePath(int missionNumber);

// Survivors to rescue in a mission: the "civiliansToRescue" of every
// objective of its file, never below 0. 0 in the final mission (the
// player's mission number is 17), for a number of 0 or less, and when the
// file cannot be read (logged).
int CountMissionCivilians(int missionNumber);
int CountMissionCivilians(int missionNumber, int playerMissionNumber);
// The same count for a mission file.
int CountObjectiveCivilians(const std::string& fileName);
