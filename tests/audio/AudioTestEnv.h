#pragma once
// Shared set-up of the audio tests: a headless engine root, the game's audio
// scripts and generated sounds in one resource group, and an audio system on
// OpenAL Soft's null (or wave) backend. Also a log capture.
#include "GameEngine/Audio/AudioHooks.h"
#include "GameEngine/Audio/AudioSystem.h"
#include "GameEngine/Audio/SoundLibrary.h"
#include "Platform/Sound/SoundManager.h"

#include <OgreLog.h>
#include <OgreRoot.h>

#include <memory>
#include <string>
#include <vector>

namespace AudioTest
{
// Every line the engine log receives while it lives.
class LogCapture : public Ogre::LogListener
{
public:
    LogCapture();
    ~LogCapture() override;
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                       bool&) override
    {
        lines.push_back(message);
    }
    int Count(const std::string& line) const;
    int CountContaining(const std::string& part) const;
    std::vector<std::string> lines;
};

// The engine root (no render system) with a resource group holding the
// given locations; created once per process.
void EnsureRoot();

// A game audio set-up: root, audio system, device open, translators
// registered, scripts parsed and sounds created. The scene manager is the
// one the library attaches sounds in.
struct GameAudio
{
    explicit GameAudio(bool withMedia = true);
    ~GameAudio();
    std::unique_ptr<CAudioSystem> audio;
    Ogre::SceneManager* scene = nullptr;
    CSoundLibrary& Lib() { return *audio->GetLibrary(); }
    VX::Sound::SoundObject* Object(const std::string& name);
    bool AnyPlaying(const std::string& resource);
};

// A fresh resource group of scripts compiled from text.
void CompileAudioScript(const std::string& text, std::vector<std::pair<int, int>>* errors = nullptr);
} // namespace AudioTest
