#pragma once
// What the menus call in the rest of the game: sounds, the save file, the
// player's mission number, the application's mode changes, the camera and
// volume settings, the joypad. Filled with the game's own operations by
// default; tests replace single entries.
#include <functional>
#include <string>

namespace VX
{
namespace Menu
{
struct MenuServices
{
    std::function<void(const std::string&, int mode, bool music, int priority)> playSound;
    std::function<void(const std::string&)> stopSound;
    std::function<void()> stopAllSounds;

    std::function<bool()> saveFileExists;
    // True when a file was deleted (the player's progress is then reset).
    std::function<bool()> deleteSaveFile;
    std::function<int()> missionNumber;

    std::function<void()> loadNextMission; // Vorlanx::LoadNextMission
    std::function<void()> resumeGame;      // Vorlanx::resumeGame
    std::function<void()> quit;            // the application's quit flag
    std::function<int()> reloadMission;    // CGameWorld::LoadMission; the loaded number

    std::function<float()> getMasterVolume;
    std::function<void(float)> setMasterVolume;
    std::function<float()> getMusicVolume;
    std::function<void(float)> setMusicVolume;
    std::function<int()> getCameraType;
    std::function<void(int)> setCameraType;
    std::function<float()> getCameraSensitivity;
    std::function<void(float)> setCameraSensitivity;

    // Material effects: the credits' texture scroll, the splash's black
    // overlay opacity ("Effects/black_unlit").
    std::function<void(const std::string& material, float u, float v)> setTextureScroll;
    std::function<void(float alpha)> setBlackScreenAlpha;

    // The video screens' clip on "Video/common_material".
    std::function<void(const std::string& clip, const std::string& material)> startVideo;
    std::function<void(const std::string& material)> stopVideo;
    std::function<double()> videoTimePosition;
    std::function<double()> videoDuration;

    std::function<void(const std::string&)> log;
};

MenuServices& GetMenuServices();
// Puts the game's own operations back (tests call it in their tear-down).
void ResetMenuServices();

// The menus' sound conventions: interface sounds play once at priority
// 100, music only when silent at priority 200.
void PlayMenuSound(const std::string& name);
void PlayMenuMusic(const std::string& name);
void MenuLog(const std::string& line);
} // namespace Menu
} // namespace VX
