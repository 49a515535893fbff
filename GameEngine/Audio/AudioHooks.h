#pragma once
// What the audio code needs from the rest of the game, as plain functions the
// game fills in: the application's start-up the settings store, the current
// scene manager, the console and the controls; the first mission's load the
// player car, its weapons and the zombies around it. The game leaves none
// empty; the audio tests leave out what they do not need, and the audio code
// then behaves as if that part of the game were absent.
#include <functional>
#include <string>
#include <vector>

namespace Ogre
{
class SceneManager;
class SceneNode;
}

namespace VX
{
namespace Audio
{
struct NearbyEntity
{
    int entityType = 0;              // 4: zombie
    Ogre::SceneNode* node = nullptr;  // may be null
};

struct AudioHooks
{
    // Settings store: the value of a key, or "" when it is not set.
    std::function<std::string(const std::string& key)> getSetting;
    std::function<void(const std::string& key, const std::string& value)> setSetting;
    std::function<void()> saveSettings;

    // The scene manager of the current application mode.
    std::function<Ogre::SceneManager*()> currentSceneManager;

    std::function<void(const std::string& line)> consolePrint;

    // The player's car: false when there is none; else its forward speed.
    std::function<bool(float& forwardSpeed)> playerCarForwardSpeed;
    // Entities within the radius of the player's car, in cell-space order
    // (empty without a car).
    std::function<std::vector<NearbyEntity>(float radius)> entitiesNearPlayerCar;

    // Weapons: the current weapon id and whether fire was pressed this
    // frame and not in the previous one.
    std::function<int()> currentWeaponId;
    std::function<bool()> fireJustPressed;

    // The engine stream looped: CVehicle::OnEngineSoundLoop of the player car.
    std::function<void()> onEngineSoundLoop;
};

AudioHooks& GetAudioHooks();
} // namespace Audio
} // namespace VX
