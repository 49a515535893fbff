/*
 * Runs the shared side of the sound layer: it opens the OpenAL device, lends a pool of sources to
 * named sound objects and keeps them fed from a refill thread. That thread, started by Init,
 * services the sounds under mMutex and notes their loop points in mPendingLoops. Update takes that
 * list, moves the listener and the sounds with their scene nodes, and runs the loop callbacks
 * after letting the mutex go. The mutex is recursive because sound objects lock it too and call
 * back into the manager while holding it.
 */
#include "Platform/Sound/SoundManager.h"

#include "Platform/Sound/OggDecoder.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <OgreLogManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <chrono>
#include <iostream>

namespace VX
{
namespace Sound
{
SoundManager& SoundManager::Get()
{
    static SoundManager instance;
    return instance;
}

SoundManager::~SoundManager() { Shutdown(); }

void SoundManager::Log(const std::string& line) const
{
    if (auto* lm = Ogre::LogManager::getSingletonPtr())
        lm->logMessage(line);
    else
        std::cerr << line << "\n";
}

// The lock is held throughout, so the refill thread started near the end waits until Init returns.
// A call while already open returns true and ignores its arguments.
bool SoundManager::Init(const std::string& deviceName, int maxSources, int queueSize)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (mOpen)
        return true;
    ALCdevice* dev = nullptr;
    if (!deviceName.empty())
        dev = alcOpenDevice(deviceName.c_str());
    if (!dev)
        dev = alcOpenDevice(nullptr);
    if (!dev)
    {
        // mLoggedClosed limits this to one line however often Init is tried again.
        if (!mLoggedClosed)
            Log("Sound: no sound device could be opened; the game runs without sound");
        mLoggedClosed = true;
        return false;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx))
    {
        if (ctx)
            alcDestroyContext(ctx);
        alcCloseDevice(dev);
        if (!mLoggedClosed)
            Log("Sound: the sound device has no usable context; the game runs without sound");
        mLoggedClosed = true;
        return false;
    }
    mDevice = dev;
    mContext = ctx;
    const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    mDeviceName = name ? name : "";
    // A stream needs one buffer to play while another is refilled, so a queueSize of 1 becomes 2.
    mQueueSize = queueSize < 2 ? 2 : queueSize;
    alGetError();
    // The device may grant fewer sources than asked for: with 100 wanted and the 65th refused, the
    // pool holds 64 and Init still succeeds.
    for (int i = 0; i < maxSources; ++i)
    {
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR)
            break;
        mSources.push_back(s);
    }
    // Gain falls with distance but stops falling at a source's maximum distance. With the default
    // rolloff of 1 and a reference distance of 10, a source 20 away plays at 10 / (10 + (20 - 10))
    // = 0.5.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alListenerf(AL_GAIN, mMasterVolume);
    mOpen = true;
    mStopThread = false;
    mRefill = std::thread([this] { RefillLoop(); });
    Log("Sound: opened \"" + mDeviceName + "\" with " + std::to_string(mSources.size()) + " sources");
    return true;
}

void SoundManager::Shutdown()
{
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        if (!mOpen)
            return;
        mStopThread = true;
    }
    // The lock has been let go by now: the refill thread must take it again to leave its wait, so
    // joining while holding it would hang.
    mWake.notify_all();
    if (mRefill.joinable())
        mRefill.join();
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // Sounds go while the context is still current, since they stop their sources and delete their
    // buffers through OpenAL. The static cache holds weak references, so clearing it frees no
    // buffer by itself.
    DestroyAllSounds();
    mGapless.clear();
    mStaticCache.clear();
    mPendingLoops.clear();
    if (!mSources.empty())
        alDeleteSources(ALsizei(mSources.size()), mSources.data());
    mSources.clear();
    mSourceOwner.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(mContext));
    alcCloseDevice(static_cast<ALCdevice*>(mDevice));
    mContext = nullptr;
    mDevice = nullptr;
    mOpen = false;
    mListenerNode = nullptr;
    mListenerCreator = nullptr;
}

// The object is registered after its audio has loaded, so a failed load leaves the name free. The
// manager keeps ownership: the returned pointer dies with DestroySound, DestroyAllSounds or, for a
// temporary sound that has stopped, Update.
SoundObject* SoundManager::CreateSound(const std::string& name, const std::string& file, bool streamed,
                                       bool looping, bool prebuffer)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mOpen || name.empty() || mSounds.count(name))
        return nullptr;
    std::unique_ptr<SoundObject> obj(new SoundObject(*this, name, file, streamed, looping));
    std::string error;
    bool ok = streamed ? obj->OpenDecoder(&error) : obj->LoadStatic(&error);
    if (!ok)
    {
        Log("Sound: cannot create \"" + name + "\": " + error);
        return nullptr;
    }
    SoundObject* raw = obj.get();
    mSounds[name] = std::move(obj);
    return raw;
}

SoundObject* SoundManager::GetSound(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto it = mSounds.find(name);
    return it == mSounds.end() ? nullptr : it->second.get();
}

bool SoundManager::HasSound(const std::string& name) const { return GetSound(name) != nullptr; }

void SoundManager::DestroySound(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto it = mSounds.find(name);
    if (it == mSounds.end())
        return;
    it->second->Stop();
    mSounds.erase(it);
}

std::vector<std::string> SoundManager::GetSoundNames() const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    std::vector<std::string> names;
    for (auto& kv : mSounds)
        names.push_back(kv.first);
    return names;
}

void SoundManager::PauseAllSounds()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (auto& kv : mSounds)
        kv.second->Pause();
}

void SoundManager::StopAllSounds()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (auto& kv : mSounds)
        kv.second->Stop();
}

void SoundManager::DestroyAllSounds()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    for (auto& kv : mSounds)
        kv.second->Stop();
    mSounds.clear();
    // Otherwise a loop point noted for a destroyed sound could reach a later one of the same name.
    mPendingLoops.clear();
}

Ogre::SceneNode* SoundManager::ResolveNode(Ogre::SceneNode* node, Ogre::SceneManager* creator,
                                           const std::string& name)
{
    // A node destroyed behind our back must not be touched: look it up again
    // by name through its scene manager.
    if (!node || !creator || !creator->hasSceneNode(name))
        return nullptr;
    // The stored pointer is compared, not followed. A new node that took over the name at another
    // address counts as gone.
    return creator->getSceneNode(name) == node ? node : nullptr;
}

void SoundManager::Update(float)
{
    std::vector<std::pair<std::string, int>> loops;
    {
        std::lock_guard<std::recursive_mutex> lock(mMutex);
        if (!mOpen)
            return;
        if (mListenerNode)
        {
            Ogre::SceneNode* n = ResolveNode(mListenerNode, mListenerCreator, mListenerName);
            if (!n)
                mListenerNode = nullptr;
            else
            {
                Ogre::Vector3 p = n->_getDerivedPosition();
                Ogre::Quaternion q = n->_getDerivedOrientation();
                // A node looks along its negative Z axis with Y up; OpenAL wants both vectors in
                // one array, so an unrotated node gives (0, 0, -1, 0, 1, 0).
                Ogre::Vector3 at = q * Ogre::Vector3::NEGATIVE_UNIT_Z;
                Ogre::Vector3 up = q * Ogre::Vector3::UNIT_Y;
                ALfloat ori[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
                alListener3f(AL_POSITION, p.x, p.y, p.z);
                alListenerfv(AL_ORIENTATION, ori);
            }
        }
        for (auto it = mSounds.begin(); it != mSounds.end();)
        {
            SoundObject& s = *it->second;
            s.RefreshState();
            s.UpdatePosition();
            // Streamed sounds are marked Stopped by Service on the refill thread, the others by
            // the RefreshState above. A paused temporary sound stays.
            if (s.mTemporary && s.mState == SoundObject::State::Stopped)
                it = mSounds.erase(it);
            else
                ++it;
        }
        // Swapped out whole, so the refill thread can note new loop points while the callbacks
        // run.
        loops.swap(mPendingLoops);
    }
    for (auto& ev : loops)
    {
        for (int i = 0; i < ev.second; ++i)
        {
            // Looked up by name for each call, because a callback may destroy the sound; the rest
            // of its count is then dropped.
            SoundObject* s = GetSound(ev.first);
            if (!s)
                break;
            SoundObject::LoopCallback cb;
            {
                std::lock_guard<std::recursive_mutex> lock(mMutex);
                // Calling a copy lets the callback replace itself, and calling it outside this
                // lock keeps a slow one from stalling the refill thread.
                cb = s->mLoopCallback;
            }
            if (cb)
                cb(*s);
            std::lock_guard<std::recursive_mutex> lock(mMutex);
            // Needed even without a callback: a gapless sound waiting at its end now goes on with
            // the old recording. If the callback switched recordings, the hold is already gone and
            // this does nothing.
            if (SoundObject* after = GetSound(ev.first))
                after->ReleaseLoopHold();
            mWake.notify_all();
        }
    }
}

// The value is kept while the device is closed, and Init applies it on opening.
void SoundManager::SetMasterVolume(float volume)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mMasterVolume = volume < 0.0f ? 0.0f : volume;
    if (mOpen)
        alListenerf(AL_GAIN, mMasterVolume);
}

void SoundManager::AttachListener(Ogre::SceneNode* node)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mOpen)
        return;
    mListenerNode = node;
    mListenerCreator = node ? node->getCreator() : nullptr;
    mListenerName = node ? node->getName() : "";
}

void SoundManager::DetachListener()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mListenerNode = nullptr;
    mListenerCreator = nullptr;
    mListenerName.clear();
}

Ogre::SceneNode* SoundManager::GetListenerNode() const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    return ResolveNode(mListenerNode, mListenerCreator, mListenerName);
}

bool SoundManager::OpenGaplessFile(const std::string& file)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    if (!mOpen)
        return false;
    if (mGapless.count(file))
        return true;
    OggDecoder dec;
    std::string error;
    if (!dec.Open(file, &error))
    {
        Log("Sound: cannot open gapless stream: " + error);
        return false;
    }
    std::vector<int16_t> pcm = dec.ReadAll();
    if (dec.GetChannels() == 2)
    {
        std::vector<int16_t> mono(pcm.size() / 2);
        // The sum is taken as int, since two samples of 30000 would overflow 16 bits. Samples 1000
        // and -400 mix to 300.
        for (size_t i = 0; i < mono.size(); ++i)
            mono[i] = int16_t((int(pcm[2 * i]) + int(pcm[2 * i + 1])) / 2);
        pcm.swap(mono);
    }
    // FillFromGapless reads frame 0 straight after a wrap, so an empty recording must not get in.
    if (pcm.empty())
    {
        Log("Sound: gapless stream " + file + " holds no audio");
        return false;
    }
    mGapless[file] = std::make_shared<GaplessStream>(file, std::move(pcm), dec.GetSampleRate());
    return true;
}

// Holders share ownership, so a recording outlives the clearing of mGapless in Shutdown.
GaplessStreamPtr SoundManager::GetGaplessStream(const std::string& file) const
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    auto it = mGapless.find(file);
    return it == mGapless.end() ? GaplessStreamPtr() : it->second;
}

// The caller holds mMutex. Just sounds of strictly lower priority can be robbed: with owners at 1,
// 2 and 3, a newcomer at 2 takes the source of the one at 1, while a newcomer at 1 gets 0 and
// stays silent.
unsigned int SoundManager::AcquireSource(uint8_t priority, SoundObject* owner)
{
    for (ALuint s : mSources)
    {
        if (!mSourceOwner.count(s))
        {
            mSourceOwner[s] = owner;
            return s;
        }
    }
    // Pool exhausted: the quietest-ranked sound below this one gives way.
    SoundObject* victim = nullptr;
    for (auto& kv : mSourceOwner)
        if (kv.second->mPriority < priority && (!victim || kv.second->mPriority < victim->mPriority))
            victim = kv.second;
    if (!victim)
        return 0;
    // Read before Stop, which zeroes the victim's mSource and erases its owner entry.
    ALuint s = victim->mSource;
    victim->Stop();
    mSourceOwner[s] = owner;
    return s;
}

void SoundManager::ReleaseSource(unsigned int source) { mSourceOwner.erase(source); }

void SoundManager::RefillLoop()
{
    std::unique_lock<std::recursive_mutex> lock(mMutex);
    while (!mStopThread)
    {
        std::vector<SoundObject*> looped;
        for (auto& kv : mSounds)
            kv.second->Service(looped);
        for (SoundObject* s : looped)
        {
            // Just neighbouring entries merge, which keeps the order of the loop points: A, A, B
            // becomes (A, 2), (B, 1).
            if (!mPendingLoops.empty() && mPendingLoops.back().first == s->mName)
                ++mPendingLoops.back().second;
            else
                mPendingLoops.emplace_back(s->mName, 1);
        }
        // The wait releases the mutex, which is the other threads' chance to use the sounds. A
        // notify cuts the 5 ms short.
        mWake.wait_for(lock, std::chrono::milliseconds(5));
    }
}
} // namespace Sound
} // namespace VX
