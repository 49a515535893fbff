/*
 * Maps resource names to sound objects that are created and destroyed through the sound manager; a
 * resource keeps only the objects' names, which are looked up again at each use. InitDevice must
 * open the device before resources can be added, and CreateSounds must then build their objects
 * before Play has anything to start. The engine stream works differently: one sound object
 * switches between gapless files, and its loop callback reports to the game through a hook.
 */
#include "GameEngine/Audio/SoundLibrary.h"

#include "GameEngine/Audio/AudioHooks.h"
#include "GameEngine/Audio/AudioLog.h"
#include "GameEngine/Audio/GameSounds.h"
#include "Platform/Sound/SoundManager.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

using VX::Audio::Log;
using VX::Audio::LogOnce;
using VX::Sound::SoundObject;

// Used both as a resource name, by Pause and Resume, and as an object name, by the loop callbacks.
// The two agree because CreateSounds gives a resource's first object the plain resource name while
// that is free.
const char* const kEngineStreamSound = "carengine_gapless";

namespace
{
CSoundLibrary* gSoundLibrary = nullptr;
}

// The library constructed last is the one Get returns.
CSoundLibrary::CSoundLibrary() : mManager(VX::Sound::SoundManager::Get()) { gSoundLibrary = this; }

CSoundLibrary::~CSoundLibrary()
{
    DestroyAll();
    mAudio.clear();
    mGapless.clear();
    // Another library may have registered itself since, and its pointer must survive this
    // destructor.
    if (gSoundLibrary == this)
        gSoundLibrary = nullptr;
}

CSoundLibrary* CSoundLibrary::Get() { return gSoundLibrary; }

bool CSoundLibrary::InitDevice()
{
    mDeviceOpen = mManager.Init("Generic Software", 100, 4);
    return mDeviceOpen;
}

AudioResource* CSoundLibrary::AddAudioResource(const std::string& name)
{
    if (!mDeviceOpen)
        return nullptr;
    auto& slot = mAudio[name];
    // Adding a name again replaces the old resource and frees it, so pointers to it from earlier
    // look-ups become invalid. The map owns the resource; callers only borrow the pointer.
    slot.reset(new AudioResource);
    slot->name = name;
    return slot.get();
}

AudioResource* CSoundLibrary::AddGaplessAudioResource(const std::string& name)
{
    if (!mDeviceOpen)
        return nullptr;
    auto& slot = mGapless[name];
    slot.reset(new AudioResource);
    slot->name = name;
    // PlayGaplessStream installs the engine loop callback only for a looping resource.
    slot->looping = true;
    return slot.get();
}

void CSoundLibrary::RemoveAudioResource(const std::string& name) { mAudio.erase(name); }
void CSoundLibrary::RemoveGaplessAudioResource(const std::string& name) { mGapless.erase(name); }

AudioResource* CSoundLibrary::FindAudioResourceByName(const std::string& name) const
{
    auto it = mAudio.find(name);
    return it == mAudio.end() ? nullptr : it->second.get();
}

AudioResource* CSoundLibrary::GetGaplessAudioResource(const std::string& name) const
{
    auto it = mGapless.find(name);
    return it == mGapless.end() ? nullptr : it->second.get();
}

// Stricter than FindAudioResourceByName: a resource without sound objects also yields null, and
// both failures are logged under a key of their own.
AudioResource* CSoundLibrary::GetAudioResource(const std::string& name)
{
    AudioResource* res = FindAudioResourceByName(name);
    if (!res)
    {
        if (mDeviceOpen)
            LogOnce("find:" + name,
                    "***--- CSoundLibrary::GetAudioResource(" + name + ") - Unable to find audio resource!");
        return nullptr;
    }
    if (res->sounds.empty())
    {
        LogOnce("init:" + name,
                "***--- CSoundLibrary::GetAudioResource(" + name + ") - audio resource not initialized!", true);
        return nullptr;
    }
    return res;
}

AudioResource* CSoundLibrary::FindAudioResource(const SoundObject& sound)
{
    const std::string& objName = sound.GetName();
    for (auto& kv : mAudio)
    {
        AudioResource& res = *kv.second;
        if (res.sounds.empty())
        {
            LogOnce("init:" + res.name,
                    "***--- CSoundLibrary::FindAudioResource(" + objName + ") - audio resource not initialized!",
                    true);
            continue;
        }
        // Only names listed by CreateSounds can match. A temporary copy made by Play is not
        // listed, so no resource is found for it.
        if (res.sounds.count(objName))
            return &res;
    }
    LogOnce("findobj:" + objName, "***--- Looking for: " + objName);
    LogOnce("findobj2:" + objName, "***--- CSoundLibrary::FindAudioResource() - Unable to find audio resource!");
    return nullptr;
}

SoundObject* CSoundLibrary::CreateObject(AudioResource& res, const std::string& name, const std::string& file)
{
    return mManager.CreateSound(name, file, res.streaming, res.looping, false);
}

void CSoundLibrary::CreateSounds()
{
    if (!mDeviceOpen)
        return;
    for (auto& kv : mAudio)
    {
        AudioResource& res = *kv.second;
        for (const std::string& file : res.files)
        {
            // Each new object takes its name before the next is asked for, so three files under
            // "hit" become "hit", "hit_2" and "hit_3".
            std::string name = MakeUniqueSoundName(res.name);
            if (SoundObject* obj = CreateObject(res, name, file))
            {
                // Only an object that was really created is listed, so a file that fails to load
                // is never picked.
                res.sounds[name] = file;
                obj->SetVolume(res.volume * res.gain);
            }
        }
    }
    // Gapless files are opened but get no sound objects of their own; the engine stream's object
    // plays them.
    for (auto& kv : mGapless)
        for (const std::string& file : kv.second->files)
            mManager.OpenGaplessFile(file);
}

void CSoundLibrary::Play(const std::string& name, int mode, const std::string& nodeName)
{
    if (!mDeviceOpen)
        return;
    AudioResource* res = FindAudioResourceByName(name);
    if (!res)
    {
        LogOnce("missing:" + name, "Missing audio resource: " + name);
        return;
    }
    if (res->sounds.empty())
    {
        LogOnce("uninit:" + name, "Audio resource not initialized: " + name, true);
        return;
    }
    // Restart stops the sounds listed in the resource; temporary copies are not listed and keep
    // playing.
    if (mode == 1)
        Stop(name);
    else if (mode == 2)
    {
        for (auto& kv : res->sounds)
        {
            SoundObject* s = mManager.GetSound(kv.first);
            if (s && s->IsPlaying())
                return;
        }
    }
    std::string picked = res->PickSound();
    SoundObject* obj = mManager.GetSound(picked);
    // The count includes the sound itself. With "hit", "hit_2" and "hit_3" present it is 3, so
    // "hit_4" may still be made; at 4 no copy is made and the busy sound is refused below.
    if (obj && obj->IsPlaying() && CountSoundCopies(picked) <= 3)
    {
        // A busy sound gets a short-lived copy so overlapping hits all sound;
        // the copy is not one of the resource's sounds.
        if (SoundObject* copy = CreateObject(*res, MakeUniqueSoundName(picked), obj->GetFile()))
        {
            copy->MarkTemporary();
            obj = copy;
        }
    }
    if (!obj || obj->IsPlaying())
    {
        Log("Audio resource can not be played (or is already playing): " + name);
        return;
    }
    // The distances are set on each play because the same object may have been given others, as
    // PlayDistantZombieMoan does with 150 and 40.
    obj->SetMaxDistance(130.0f);
    obj->SetReferenceDistance(50.0f);
    if (res->looping)
        obj->SetLoopCallback([this](SoundObject& s) { CommonLoopCallback(s); });
    AttachToNode(nodeName, obj);
    // At the listener's own node the sound is played relative to the listener; at other nodes it
    // is heard from its place in the world.
    obj->SetRelativeToListener(nodeName == "earsNode");
    obj->SetVolume(res->volume * res->gain);
    obj->Play();
}

void CSoundLibrary::Stop(const std::string& name)
{
    if (!mDeviceOpen)
        return;
    AudioResource* res = FindAudioResourceByName(name);
    if (!res)
        return;
    // Temporary copies are not in this list, so they are not stopped here.
    for (auto& kv : res->sounds)
        if (SoundObject* s = mManager.GetSound(kv.first))
            if (!s->IsStopped())
                s->Stop();
}

void CSoundLibrary::Pause(const std::string& name)
{
    if (!mDeviceOpen)
        return;
    AudioResource* res = GetAudioResource(name);
    if (!res)
        return;
    // Acts on the one sound that PickSound names, not on all the resource's sounds as Stop does.
    if (SoundObject* s = mManager.GetSound(res->PickSound()))
        s->Pause();
}

void CSoundLibrary::Resume(const std::string& name)
{
    if (!mDeviceOpen)
        return;
    AudioResource* res = GetAudioResource(name);
    if (!res)
        return;
    SoundObject* s = mManager.GetSound(res->PickSound());
    // Only a paused sound is continued, so Resume cannot start one that was stopped or never
    // played.
    if (s && s->IsPaused())
        s->Play();
}

void CSoundLibrary::PlayGaplessStream(const std::string& name, const std::string& gaplessName,
                                      const std::string& nodeName, bool crossFade)
{
    if (!mDeviceOpen)
        return;
    AudioResource* res = GetAudioResource(name);
    if (!res)
        return;
    SoundObject* obj = mManager.GetSound(res->PickSound());
    if (!obj)
        return;
    // Only the engine stream's object switches files. For other names gaplessName is ignored and
    // the sound is simply started below.
    if (obj->GetName() == kEngineStreamSound)
    {
        AudioResource* g = GetGaplessAudioResource(gaplessName);
        if (!g || g->files.empty())
        {
            // The stream keeps what it plays.
            LogOnce("gapless:" + gaplessName, "Missing gapless audio resource: " + gaplessName);
            return;
        }
        const std::string& file = g->files.front();
        VX::Sound::GaplessStreamPtr stream = mManager.GetGaplessStream(file);
        if (!stream)
        {
            LogOnce("gaplessfile:" + file, "ERROR opening " + file);
            return;
        }
        if (!obj->HasAudioBuffer())
        {
            Log("genALBuffer() late call");
            Log(obj->CreateAudioBuffer() ? "genALBuffer: ok" : "genALBuffer: failed");
        }
        // The stream is opened only once; later changes of file go through SetActiveStream alone,
        // so the sound need not stop between them.
        if (!obj->IsStreamOpen())
            obj->OpenStream(stream);
        // A cross-fade uses the length set by the console command, 64 frames by default; 0 asks
        // for none.
        obj->SetActiveStream(stream, crossFade ? mFilterFrames : 0);
        if (g->looping)
            obj->SetLoopCallback([this](SoundObject& s) { EngineStreamLoopCallback(s); });
    }
    // A paused stream takes the new file but stays paused until Resume, so changing the engine
    // state during a pause makes no noise.
    if (!obj->IsPlaying() && !obj->IsPaused())
    {
        if (!obj->IsAttached())
            AttachToNode(nodeName, obj);
        obj->SetRelativeToListener(nodeName == "earsNode");
        obj->Play();
    }
}

// Called for a change to res->volume or res->gain to reach objects that already exist. Temporary
// copies keep the volume they started with.
void CSoundLibrary::ApplyVolume(AudioResource* res)
{
    if (!mDeviceOpen || !res)
        return;
    for (auto& kv : res->sounds)
        if (SoundObject* s = mManager.GetSound(kv.first))
            s->SetVolume(res->volume * res->gain);
}

void CSoundLibrary::SetPriority(AudioResource* res, uint8_t priority)
{
    // A null resource is accepted, which lets PlaySound pass on a failed look-up without testing
    // it.
    if (!mDeviceOpen || !res)
        return;
    for (auto& kv : res->sounds)
        if (SoundObject* s = mManager.GetSound(kv.first))
            s->SetPriority(priority);
}

void CSoundLibrary::AttachToNode(const std::string& nodeName, SoundObject* sound)
{
    if (!mDeviceOpen || !sound)
        return;
    auto& hooks = VX::Audio::GetAudioHooks();
    Ogre::SceneManager* sm = hooks.currentSceneManager ? hooks.currentSceneManager() : nullptr;
    // Without a scene manager or a node of that name the sound keeps whatever attachment it had.
    if (!sm || !sm->hasSceneNode(nodeName))
        return;
    Ogre::SceneNode* node = sm->getSceneNode(nodeName);
    if (sound->GetAttachedNode() != node)
    {
        // The old node is released first, and a sound already on the right node is left untouched.
        sound->DetachFromNode();
        sound->AttachToNode(node);
    }
}

void CSoundLibrary::DestroyAll()
{
    // The resources go even when the device is closed, and pointers to them are invalid
    // afterwards. The sound objects are then paused and stopped before they are destroyed.
    mAudio.clear();
    mGapless.clear();
    if (!mDeviceOpen)
        return;
    mManager.PauseAllSounds();
    mManager.StopAllSounds();
    mManager.DestroyAllSounds();
}

std::string CSoundLibrary::MakeUniqueSoundName(const std::string& base) const
{
    if (!mManager.HasSound(base))
        return base;
    // Numbers start at 2 because the plain name counts as the first. With "hit" and "hit_2" taken
    // the result is "hit_3", and a number whose sound has gone is used again.
    for (int i = 2;; ++i)
    {
        std::string n = base + "_" + std::to_string(i);
        if (!mManager.HasSound(n))
            return n;
    }
}

int CSoundLibrary::CountSoundCopies(const std::string& base) const
{
    if (!mManager.HasSound(base))
        return 0;
    int n = 1;
    // Counts an unbroken run of names, so "hit", "hit_2" and "hit_4" give 2. It goes by names
    // alone, so the further files of a resource, named the same way by CreateSounds, count as
    // copies too.
    while (mManager.HasSound(base + "_" + std::to_string(n + 1)))
        ++n;
    return n;
}

void CSoundLibrary::CommonLoopCallback(SoundObject& sound)
{
    Log("CommonLoopCallback(" + sound.GetName() + ")");
    // The engine stream is handed on before the resource look-up, so both loop callbacks treat it
    // alike.
    if (sound.GetName() == kEngineStreamSound)
    {
        EngineStreamLoopCallback(sound);
        return;
    }
    AudioResource* res = FindAudioResource(sound);
    // Only chapter music with several files is restarted, so that a file is picked anew for the
    // next round; other sounds just go on looping.
    if (res && res->files.size() > 1 && res->name == "Music/chapter1")
    {
        auto& hooks = VX::Audio::GetAudioHooks();
        if (hooks.consolePrint)
            hooks.consolePrint("Restarting chapter music...");
        // Stopping also unregisters the music. Without that, PlaySound would find it registered
        // and not start it again.
        StopSound("Music/chapter1");
        PlaySound("Music/chapter1", 1, true, 200);
    }
}

void CSoundLibrary::EngineStreamLoopCallback(SoundObject& sound)
{
    // Play and PlayGaplessStream can both install a loop callback, so the name is checked before
    // the game is told that the engine sound looped.
    if (sound.GetName() != kEngineStreamSound)
        return;
    auto& hooks = VX::Audio::GetAudioHooks();
    if (hooks.onEngineSoundLoop)
        hooks.onEngineSoundLoop();
}

// One whole number sets the cross-fade length used by PlayGaplessStream; no argument, several, or
// one that is not a number only report the current length.
std::string CarEngineSoundFilterCommand(const std::vector<std::string>& args)
{
    CSoundLibrary* lib = CSoundLibrary::Get();
    if (!lib)
        return std::string();
    if (args.size() == 1)
    {
        int n = 0;
        try
        {
            size_t used = 0;
            n = std::stoi(args[0], &used);
            // stoi stops at the first character that is not a digit. For "12abc" it uses 2 of 5
            // characters, and the throw sends such input to the same report as "abc" or a number
            // too large for an int.
            if (used != args[0].size())
                throw std::invalid_argument(args[0]);
        }
        catch (const std::exception&)
        {
            return "Car engine sound filtering: " + std::to_string(lib->GetFilterFrames()) + " frames";
        }
        // Setting the length already in force returns an empty line.
        if (n == lib->GetFilterFrames())
            return std::string();
        lib->SetFilterFrames(n < 0 ? 0 : n);
        return n != 0 ? "Car engine sound filtering is enabled." : "Car engine sound filtering is disabled.";
    }
    return "Car engine sound filtering: " + std::to_string(lib->GetFilterFrames()) + " frames";
}
