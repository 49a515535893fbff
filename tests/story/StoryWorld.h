#pragma once
// The game mode without a window: the city scene loaded with its props,
// ground plane and collision mesh into the main physics scene, the game
// world and its wiring, the vehicle camera, the missions loaded from their
// files, and the game frame run in the frame listener's order at fixed
// 1/30 s steps on a manual clock. No HUD overlays: what the HUD would show
// is read from the objects it shows (the triggers its markers point to, the
// car, the mission's counters).
#include "GameEngine/GameClock.h"
#include "GameEngine/Physics/ContactCallbacks.h"

#include "common/CarTestEngine.h"
#include "common/MapSettings.h"

#include <filesystem>
#include <memory>
#include <string>

class CMission;
class CVehicle;
class BodyLoader;
class ControlsState;
struct PlayerControlInput;

namespace VX
{
struct CityLoad;
class CityPhysics;
namespace Physics
{
class Scene;
}
} // namespace VX

namespace story
{
constexpr float kStep = 1.0f / 30.0f;

class StoryWorld
{
public:
    // One per process: OGRE allows one root and the game's singletons one
    // game world.
    static StoryWorld& Get();

    // The per-user folder of this run (the save file lives below it).
    const std::filesystem::path& Home() const { return home; }
    std::filesystem::path SaveFile() const;

    // Loads the player's next mission as the loading screen does; returns
    // the loaded mission's number.
    int LoadNextMission();
    CMission* Mission() const;
    CVehicle* Car() const;

    // One game frame with the player's input of this frame.
    void Frame(const PlayerControlInput& input);
    double Now() const { return clock.now; }
    Ogre::SceneManager* SceneManager() const { return engine->sm; }

private:
    StoryWorld();
    std::unique_ptr<VX::Test::CarTestEngine> engine;
    std::filesystem::path home;
    MapSettings settings;
    VX::ManualClock clock;
    VX::Physics::ContactReport report;
    VX::Physics::ContactModify modify;
    VX::Physics::Scene* scene = nullptr;
    std::unique_ptr<BodyLoader> bodies;
    std::unique_ptr<VX::CityPhysics> cityPhysics;
    std::unique_ptr<VX::CityLoad> city;
};
} // namespace story
