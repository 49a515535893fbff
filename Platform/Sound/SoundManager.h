#pragma once
// The game's sound layer over OpenAL Soft and libvorbisfile: one device, a
// pool of sources, named sound objects, the listener, and a refill thread
// that keeps every streamed object fed even while the render thread is busy
// (a loading hold blocks it for seconds).
//
// Without a sound device every call does nothing (one log line at Init), and
// no call throws.
#include "Platform/Sound/GaplessStream.h"
#include "Platform/Sound/SoundObject.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Ogre
{
class SceneNode;
class SceneManager;
}

namespace VX
{
namespace Sound
{
class SoundManager
{
public:
    static SoundManager& Get();

    // Opens the named device (the default one when that name is unknown)
    // with up to maxSources sources; queueSize is the number of buffers each
    // stream keeps queued.
    bool Init(const std::string& deviceName = "", int maxSources = 100, int queueSize = 4);
    void Shutdown();
    bool IsOpen() const { return mOpen; }
    const std::string& GetDeviceName() const { return mDeviceName; }
    int GetSourceCount() const { return int(mSources.size()); }

    // Null when the device is closed, the name is taken or the file cannot
    // be read (logged).
    SoundObject* CreateSound(const std::string& name, const std::string& file, bool streamed, bool looping,
                             bool prebuffer = false);
    SoundObject* GetSound(const std::string& name) const;
    bool HasSound(const std::string& name) const;
    void DestroySound(const std::string& name);
    std::vector<std::string> GetSoundNames() const;

    void PauseAllSounds();
    void StopAllSounds();
    void DestroyAllSounds();

    // Positions follow their nodes, finished temporary objects go, and loop
    // callbacks run here.
    void Update(float dt);

    void SetMasterVolume(float volume);
    float GetMasterVolume() const { return mMasterVolume; }

    void AttachListener(Ogre::SceneNode* node);
    void DetachListener();
    Ogre::SceneNode* GetListenerNode() const;

    // Gapless playback: decode once, then hand out the stream.
    bool OpenGaplessFile(const std::string& file);
    GaplessStreamPtr GetGaplessStream(const std::string& file) const;

    // Frames each streamed buffer holds.
    static constexpr size_t kStreamFrames = 1024;

private:
    friend class SoundObject;
    SoundManager() = default;
    ~SoundManager();

    unsigned int AcquireSource(uint8_t priority, SoundObject* owner);
    void ReleaseSource(unsigned int source);
    void RefillLoop();
    void Log(const std::string& line) const;
    static Ogre::SceneNode* ResolveNode(Ogre::SceneNode* node, Ogre::SceneManager* creator, const std::string& name);

    mutable std::recursive_mutex mMutex;
    bool mOpen = false;
    bool mLoggedClosed = false;
    std::string mDeviceName;
    void* mDevice = nullptr;
    void* mContext = nullptr;
    int mQueueSize = 4;
    float mMasterVolume = 1.0f;

    std::vector<unsigned int> mSources;
    std::map<unsigned int, SoundObject*> mSourceOwner;
    std::map<std::string, std::unique_ptr<SoundObject>> mSounds;
    std::map<std::string, GaplessStreamPtr> mGapless;
    struct StaticAudio
    {
        std::weak_ptr<unsigned int> buffer;
        int channels = 1;
        int rate = 22050;
    };
    std::map<std::string, StaticAudio> mStaticCache;
    std::vector<std::pair<std::string, int>> mPendingLoops;  // name, count

    Ogre::SceneNode* mListenerNode = nullptr;
    Ogre::SceneManager* mListenerCreator = nullptr;
    std::string mListenerName;

    std::thread mRefill;
    std::condition_variable_any mWake;
    bool mStopThread = false;
};
} // namespace Sound
} // namespace VX
