#pragma once
// The game's current mission: loads a mission into the game world, runs it
// each frame and binds its calls to the car, HUD, sounds, rewards, save file
// and application. The game world registers itself as the mission's world,
// the HUD as its HUD and the shop economy its rewards payer.
#include <functional>

class CMission;
class IMissionHud;
class IMissionWorld;
class MissionServices;

namespace MissionHost
{
void SetWorld(IMissionWorld* world);
IMissionWorld* GetWorld();
void SetHud(IMissionHud* hud);
// Pays the rewards of a completed mission (ApplyMissionRewards).
void SetRewardsPayer(std::function<void(CMission&)> payer);

// The services bound to the running game.
MissionServices& GetGameServices();

// Queues the running mission for clean-up and loads the mission of the
// number; returns the loaded mission's number (the given number, also when
// no world is registered and nothing could be loaded).
int LoadMission(int missionNumber);
// The running mission, or null (also once the entity manager deleted it).
CMission* GetCurrentMission();
void UpdateCurrentMission(float dt);
} // namespace MissionHost
