/*
 * Connects the application to its one audio object. CreateApplicationAudio fills the hooks before
 * it constructs the object, because the constructor already reads the music volume through
 * getSetting. The calls for start-up, camera and frame forward to the owned object and do nothing
 * while there is none. UpdateSoundLayer and StopAllSounds go straight to the sound manager
 * instead.
 */
#include "GameEngine/Audio/AudioWiring.h"

#include "GameEngine/Application/ConsoleCommands.h"
#include "GameEngine/Application/TalvorOgreConfig.h"
#include "GameEngine/Application/Vorlanx.h"
#include "GameEngine/Audio/AudioHooks.h"
#include "GameEngine/Audio/AudioSystem.h"
#include "GameEngine/Audio/EngineSoundRegistry.h"
#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/Audio/SoundLibrary.h"
#include "GameEngine/ControlsState.h"
#include "GameEngine/Frontend/DevConsole.h"
#include "GameEngine/VXJoyPad.h"
#include "Platform/Sound/SoundManager.h"

namespace VX
{
namespace Audio
{
namespace
{
CAudioSystem* gOwned = nullptr;

bool FireJustPressed()
{
    if (!gControlsState)
        return false;
    const ControlsState& c = *gControlsState;
    // Each device is compared with its own previous state, so pad fire pressed while the key is
    // held still counts as a new press.
    return (c.IsKeyboardActionDown(KEY_FIRE) && !c.WasKeyboardActionDown(KEY_FIRE)) ||
           (c.IsJoyPadActionDown(JOYPAD_FIRE) && !c.WasJoyPadActionDown(JOYPAD_FIRE));
}
} // namespace

void CreateApplicationAudio(TalvorOgreConfig& settings)
{
    AudioHooks& h = GetAudioHooks();
    // The lambdas keep this pointer, so the settings must outlive the hooks, which
    // DestroyApplicationAudio empties.
    TalvorOgreConfig* s = &settings;
    h.getSetting = [s](const std::string& key) { return s->GetSetting(key, ""); };
    h.setSetting = [s](const std::string& key, const std::string& value) { s->SetSetting(key, value); };
    h.saveSettings = [s] { s->SaveConfig(); };
    h.currentSceneManager = []() -> Ogre::SceneManager* {
        return gApplication ? gApplication->getCurrentSceneManager() : nullptr;
    };
    h.consolePrint = [](const std::string& line) {
        if (gApplication && gApplication->getConsole())
            gApplication->getConsole()->Print(line);
    };
    h.fireJustPressed = FireJustPressed;
    // Until the player car installs its own (CVehicle::OnEngineSoundLoop).
    h.onEngineSoundLoop = EngineSoundsLooped;
    // The old object has to go first: its destructor shuts down the sound manager that the new one
    // shares.
    delete gOwned;
    gOwned = new CAudioSystem;
}

void InitApplicationAudio()
{
    if (gOwned)
        gOwned->Init();
}

void CreateApplicationSounds()
{
    if (gOwned)
        gOwned->CreateSounds();
}

bool ApplicationSoundsCreated() { return gOwned && gOwned->AreSoundsCreated(); }

void DestroyApplicationAudio()
{
    delete gOwned;
    gOwned = nullptr;
    GetAudioHooks() = AudioHooks();
}

void AttachApplicationCamera(Ogre::SceneManager* sceneManager, Ogre::Camera* camera, bool withCarNode)
{
    if (gOwned)
        gOwned->AttachCameraAndListener(sceneManager, camera, withCarNode);
}

void ClearSkidThisFrame()
{
    if (gOwned)
        gOwned->SetSkidThisFrame(false);
}

// CAudioSystem::Update makes the same call once the sounds exist, so a frame that used both would
// advance the sound manager by dt twice.
void UpdateSoundLayer(float dt) { VX::Sound::SoundManager::Get().Update(dt); }

void UpdateApplicationAudio(float dt, bool inGame)
{
    if (gOwned)
        gOwned->Update(dt, inGame);
}

void StopAllSounds() { VX::Sound::SoundManager::Get().StopAllSounds(); }

void RegisterAudioConsoleCommands(DevConsole& console)
{
    VX::RegisterConsoleCommand(console, "stop_music", VX::kAnyArguments,
                               [](const std::vector<std::string>&) { StopSound("Music/chapter1"); });
    auto filter = [&console](const std::vector<std::string>& words) {
        // Drops the first word, the command itself: "cf a b" passes on a and b. The list must hold
        // at least that word.
        std::string line = CarEngineSoundFilterCommand(std::vector<std::string>(words.begin() + 1, words.end()));
        if (!line.empty())
            console.Print(line);
    };
    VX::RegisterConsoleCommand(console, "cfilter", VX::kAnyArguments, filter);
    VX::RegisterConsoleCommand(console, "cf", VX::kAnyArguments, filter);
}
} // namespace Audio
} // namespace VX
