#pragma once
// The game's library of named sounds over the sound layer: the resources of
// the audio scripts, their sound objects, play modes, copies of busy sounds,
// volumes, priorities, node attachment and the gapless engine stream.
// Every call does nothing while the sound device is closed.
#include "GameEngine/Audio/AudioResource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VX
{
namespace Sound
{
class SoundObject;
class SoundManager;
}
}

class CSoundLibrary
{
public:
    CSoundLibrary();
    ~CSoundLibrary();
    CSoundLibrary(const CSoundLibrary&) = delete;
    CSoundLibrary& operator=(const CSoundLibrary&) = delete;

    static CSoundLibrary* Get();

    bool InitDevice();
    bool IsDeviceOpen() const { return mDeviceOpen; }

    AudioResource* AddAudioResource(const std::string& name);
    AudioResource* AddGaplessAudioResource(const std::string& name);
    void RemoveAudioResource(const std::string& name);
    void RemoveGaplessAudioResource(const std::string& name);

    AudioResource* GetAudioResource(const std::string& name);
    // Quiet look-ups, for callers that only ask whether a resource exists.
    AudioResource* FindAudioResourceByName(const std::string& name) const;
    AudioResource* GetGaplessAudioResource(const std::string& name) const;
    AudioResource* FindAudioResource(const VX::Sound::SoundObject& sound);

    void CreateSounds();

    // Play modes: 0 any (overlapping copies), 1 restart, 2 only if silent.
    void Play(const std::string& name, int mode, const std::string& nodeName);
    void Stop(const std::string& name);
    void Pause(const std::string& name);
    void Resume(const std::string& name);
    void PlayGaplessStream(const std::string& name, const std::string& gaplessName, const std::string& nodeName,
                           bool crossFade);
    void ApplyVolume(AudioResource* res);
    void SetPriority(AudioResource* res, uint8_t priority);
    void AttachToNode(const std::string& nodeName, VX::Sound::SoundObject* sound);
    void DestroyAll();

    std::string MakeUniqueSoundName(const std::string& base) const;
    int CountSoundCopies(const std::string& base) const;

    void CommonLoopCallback(VX::Sound::SoundObject& sound);
    void EngineStreamLoopCallback(VX::Sound::SoundObject& sound);

    int GetFilterFrames() const { return mFilterFrames; }
    void SetFilterFrames(int frames) { mFilterFrames = frames; }

    const std::map<std::string, std::unique_ptr<AudioResource>>& GetAudioResources() const { return mAudio; }
    const std::map<std::string, std::unique_ptr<AudioResource>>& GetGaplessResources() const { return mGapless; }

private:
    VX::Sound::SoundObject* CreateObject(AudioResource& res, const std::string& name, const std::string& file);

    std::map<std::string, std::unique_ptr<AudioResource>> mAudio;
    std::map<std::string, std::unique_ptr<AudioResource>> mGapless;
    int mFilterFrames = 64;
    VX::Sound::SoundManager& mManager;
    bool mDeviceOpen = false;
};

// Console command "cfilter" / "cf": the arguments after the command word;
// returns the line to print.
std::string CarEngineSoundFilterCommand(const std::vector<std::string>& args);

// The name of the engine stream's sound object.
extern const char* const kEngineStreamSound;
