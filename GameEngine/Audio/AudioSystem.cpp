/*
 * Runs the application's sound from one object that publishes itself through a global pointer.
 * Init opens the device and teaches the script compiler the audio blocks, so it has to come before
 * the scripts are parsed; CreateSounds then builds the sounds. Until the created flag is set,
 * Update, RegisterMusic and SetMusicVolume return without effect. Update advances the sound
 * manager and, in the game, rolls for a distant moan and switches the skid loop when its smoothed
 * state flips.
 */
#include "GameEngine/Audio/AudioSystem.h"

#include "GameEngine/Audio/AudioHooks.h"
#include "GameEngine/Audio/AudioLog.h"
#include "GameEngine/Audio/AudioScriptTranslator.h"
#include "GameEngine/Audio/GameSounds.h"
#include "GameEngine/Audio/SoundLibrary.h"
#include "Platform/Sound/SoundManager.h"

#include <OgreCamera.h>
#include <OgreScriptCompiler.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>

#include <algorithm>
#include <cstdlib>

namespace
{
CAudioSystem* gAudioSystem = nullptr;

float ReadMusicVolume()
{
    auto& hooks = VX::Audio::GetAudioHooks();
    std::string text = hooks.getSetting ? hooks.getSetting("MusicVolume") : std::string();
    if (text.empty())
        return 0.5f;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    // The whole text has to be one number in range: "0.8" passes, "0.8x" stops at the x, and "nan"
    // fails because the range test is written negated.
    if (end == text.c_str() || *end != '\0' || !(v >= 0.0f && v <= 1.0f))
    {
        VX::Audio::Log("Settings: \"MusicVolume\" = \"" + text + "\" is not a volume of 0 to 1; using 0.5");
        return 0.5f;
    }
    return v;
}

// Looks the name up in the whole scene manager; the parent matters only for a new node. Ogre
// throws on a second node of the same name, hence the lookup first.
Ogre::SceneNode* FindOrCreateChild(Ogre::SceneManager* sm, Ogre::SceneNode* parent, const std::string& name)
{
    if (sm->hasSceneNode(name))
        return sm->getSceneNode(name);
    return parent->createChildSceneNode(name);
}
} // namespace

CAudioSystem::CAudioSystem() : mLibrary(new CSoundLibrary)
{
    gAudioSystem = this;
    mMusicVolume = ReadMusicVolume();
}

CAudioSystem::~CAudioSystem()
{
    // The compiler manager holds a plain pointer to the translators, so they are taken out before
    // they are freed.
    if (mTranslatorsRegistered)
        if (auto* scm = Ogre::ScriptCompilerManager::getSingletonPtr())
            scm->removeTranslatorManager(mTranslators.get());
    mLibrary.reset();
    mTranslators.reset();
    mMusicPlaying.clear();
    VX::Sound::SoundManager::Get().Shutdown();
    // A newer object may have taken the pointer over; then it stays.
    if (gAudioSystem == this)
        gAudioSystem = nullptr;
}

CAudioSystem* CAudioSystem::Get() { return gAudioSystem; }

bool CAudioSystem::Init()
{
    if (!mLibrary->InitDevice())
        return false;
    // Without a compiler manager the flag stays false, and a later Init tries the registration
    // again.
    if (!mTranslatorsRegistered)
    {
        if (auto* scm = Ogre::ScriptCompilerManager::getSingletonPtr())
        {
            mTranslators.reset(new CAudioScriptTranslatorManager);
            scm->addTranslatorManager(mTranslators.get());
            // Known type words keep the compiler from taking the blocks for a
            // legacy script.
            scm->registerCustomWordId("audio");
            scm->registerCustomWordId("gapless_audio");
            scm->registerCustomWordId("random_file");
            // The destructor leaves the pattern registered, so a second audio object in the same
            // run finds it here and must not add it twice.
            const auto& patterns = scm->getScriptPatterns();
            if (std::find(patterns.begin(), patterns.end(), CAudioScriptTranslatorManager::ScriptPattern()) ==
                patterns.end())
                scm->addScriptPattern(CAudioScriptTranslatorManager::ScriptPattern());
            mTranslatorsRegistered = true;
        }
    }
    return true;
}

void CAudioSystem::CreateSounds()
{
    if (!mLibrary->IsDeviceOpen() || mSoundsCreated)
        return;
    mLibrary->CreateSounds();
    mSoundsCreated = true;
}

void CAudioSystem::Update(float dt, bool inGame)
{
    if (!mSoundsCreated)
        return;
    VX::Sound::SoundManager::Get().Update(dt);
    if (!inGame)
        return;
    // RAND_MAX is far above 32767 here: scale by it, not by 32768.
    if (double(std::rand()) / (double(RAND_MAX) + 1.0) <= kMoanChance)
        PlayDistantZombieMoan();
    // Compared across the update so that the loop is started or stopped on a flip and not anew
    // each frame.
    bool wasOn = mSkidSoundOn;
    UpdateSkidState();
    if (wasOn != mSkidSoundOn)
    {
        if (mSkidSoundOn)
            PlaySound("Car/tire_skid", 2, false, 100);
        else
            StopSound("Car/tire_skid");
    }
}

void CAudioSystem::UpdateSkidState()
{
    auto& hooks = VX::Audio::GetAudioHooks();
    float speed = 0.0f;
    // The speed is valid only when the hook answers true. It is the forward speed, so a skid in
    // reverse does not count.
    bool car = hooks.playerCarForwardSpeed && hooks.playerCarForwardSpeed(speed);
    if (mSkidThisFrame && car && speed > 50.0f)
        ++mSkidCounter;
    else
        --mSkidCounter;
    // The counter stays within 0 to 4 and smooths the skid flag. From 0, skidding frames give 1,
    // 2, 3 and the sound turns on at 4; from 4, frames without a skid give 3, 2, 1 and it turns
    // off at 0. In between the flag keeps its value, so a short gap does not cut the loop.
    if (mSkidCounter <= 0)
    {
        mSkidSoundOn = false;
        mSkidCounter = 0;
    }
    else if (mSkidCounter > 3)
    {
        mSkidSoundOn = true;
        mSkidCounter = 4;
    }
}

void CAudioSystem::AttachCameraAndListener(Ogre::SceneManager* sm, Ogre::Camera* camera, bool)
{
    if (!sm)
        return;
    Ogre::SceneNode* root = sm->getRootSceneNode();
    Ogre::SceneNode* camRoot = FindOrCreateChild(sm, root, "camRootNode");
    Ogre::SceneNode* camNode = FindOrCreateChild(sm, camRoot, "camNode");
    if (camera)
    {
        // Ogre throws when an object that already has a parent is attached.
        if (camera->isAttached())
            camera->detachFromParent();
        camNode->attachObject(camera);
    }
    // The camera is placed even without a sound device; only the listener needs one.
    if (!mLibrary->IsDeviceOpen())
        return;
    auto& mgr = VX::Sound::SoundManager::Get();
    mgr.DetachListener();
    Ogre::SceneNode* ears = FindOrCreateChild(sm, camNode, "earsNode");
    mgr.AttachListener(ears);
}

void CAudioSystem::RegisterMusic(const std::string& name)
{
    if (mSoundsCreated)
        mMusicPlaying.insert(name);
}

void CAudioSystem::UnregisterMusic(const std::string& name) { mMusicPlaying.erase(name); }

bool CAudioSystem::IsMusicRegistered(const std::string& name) const { return mMusicPlaying.count(name) != 0; }

void CAudioSystem::SetMusicVolume(float v)
{
    if (!mSoundsCreated || v == mMusicVolume)
        return;
    v = std::max(0.0f, std::min(1.0f, v));
    mMusicVolume = v;
    auto& hooks = VX::Audio::GetAudioHooks();
    if (hooks.setSetting)
        hooks.setSetting("MusicVolume", Ogre::StringConverter::toString(v));
    if (hooks.saveSettings)
        hooks.saveSettings();
    for (const std::string& name : mMusicPlaying)
    {
        if (AudioResource* res = mLibrary->FindAudioResourceByName(name))
        {
            // ApplyVolume gets nothing but the resource, so the new value has to be stored in it
            // first.
            res->volume = v;
            mLibrary->ApplyVolume(res);
        }
    }
}
