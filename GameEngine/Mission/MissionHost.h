#pragma once
// The game's current mission: loads a mission into the game world, runs it
// each frame and binds its calls to the car, HUD, sounds, rewards, save file
// and application. The game world builds the mission (its mission factory);
// the HUD registers itself as the mission's HUD and the shop economy as its
// rewards payer.
#include <functional>

class CMission;
class IMissionHud;
class IMissionWorld;
class MissionServices;

namespace MissionHost
{
void SetHud(IMissionHud* hud);
// Pays the rewards of a completed mission (ApplyMissionRewards).
void SetRewardsPayer(std::function<void(CMission&)> payer);

// The services bound to the running game.
MissionServices& GetGameServices();

// Loads the mission of the number into the game world, with a fresh combo
// system; returns the loaded mission's number (the given number, also when
// there is no game world and nothing could be loaded).
int LoadMission(int missionNumber);
// The running mission, or null (also once the entity manager deleted it).
CMission* GetCurrentMission();
void UpdateCurrentMission(float dt);
} // namespace MissionHost
