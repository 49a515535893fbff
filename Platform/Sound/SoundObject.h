#pragma once
// One named sound of the sound layer: a recording held in one buffer
// (static) or fed buffer by buffer from the refill thread (streamed), played
// on a source borrowed from the manager's pool while it sounds.
//
// A streamed object can also play gapless streams: once a stream is opened on
// it, the refill thread feeds it from the active stream instead of its file,
// and switching the active stream joins the new recording to the old one
// sample by sample (optionally cross-faded over a number of frames). With a
// loop callback, the feed stops at the active recording's loop point until
// the callback has run, so a recording it switches to joins right there (or
// until the queue runs low, when the old recording starts over).
//
// Every call is safe from the render thread while the refill thread runs;
// loop callbacks are delivered on the thread that calls
// SoundManager::Update.
#include "Platform/Sound/GaplessStream.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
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
class SoundManager;
class OggDecoder;

class SoundObject
{
public:
    using LoopCallback = std::function<void(SoundObject&)>;

    const std::string& GetName() const { return mName; }
    const std::string& GetFile() const { return mFile; }
    bool IsStreamed() const { return mStreamed; }
    bool IsLooping() const { return mLooping; }
    bool IsTemporary() const { return mTemporary; }

    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const;
    bool IsStopped() const;

    void SetVolume(float volume);
    float GetVolume() const { return mVolume; }
    void SetMaxDistance(float d);
    float GetMaxDistance() const { return mMaxDistance; }
    void SetReferenceDistance(float d);
    float GetReferenceDistance() const { return mReferenceDistance; }
    // 3-D off: heard at the listener, wherever the object hangs.
    void SetRelativeToListener(bool relative);
    bool IsRelativeToListener() const { return mRelative; }
    // A busy pool takes sources from lower priorities first.
    void SetPriority(uint8_t priority) { mPriority = priority; }
    uint8_t GetPriority() const { return mPriority; }
    // Released by the manager once it has finished playing.
    void MarkTemporary() { mTemporary = true; }

    // The object follows the node's world position each update.
    void AttachToNode(Ogre::SceneNode* node);
    void DetachFromNode();
    Ogre::SceneNode* GetAttachedNode() const;
    bool IsAttached() const { return GetAttachedNode() != nullptr; }

    // Called each time a looping object wraps to its start.
    void SetLoopCallback(LoopCallback cb);

    // Gapless playback (streamed objects only).
    bool HasAudioBuffer() const { return !mBuffers.empty(); }
    bool CreateAudioBuffer();
    bool IsStreamOpen() const { return mStreamOpen; }
    void OpenStream(const GaplessStreamPtr& stream);
    // 0 frames cuts over at the next buffer boundary; n > 0 fades the old
    // recording out and the new one in over n frames.
    void SetActiveStream(const GaplessStreamPtr& stream, int crossFadeFrames);
    GaplessStreamPtr GetActiveStream() const;

    ~SoundObject();

private:
    friend class SoundManager;
    SoundObject(SoundManager& mgr, std::string name, std::string file, bool streamed, bool looping);

    enum class State { Stopped, Playing, Paused };

    bool LoadStatic(std::string* error);
    bool OpenDecoder(std::string* error);
    // Refill thread side (manager lock held).
    void Service(std::vector<SoundObject*>& looped);
    size_t FillChunk(int16_t* out, size_t frames, bool& looped, bool& ended);
    size_t FillFromGapless(int16_t* out, size_t frames, bool& looped, bool& ended);
    void QueueInitial();
    // Fills and queues the free buffers; a loop point that stops the feed is
    // reported at once.
    void FillFreeBuffers(std::vector<SoundObject*>& looped);
    // The loop callback has run: the feed goes on.
    void ReleaseLoopHold();
    void ApplySourceParams();
    void UpdatePosition();
    void ReleaseSource();
    bool RefreshState() const;

    SoundManager& mMgr;
    std::string mName;
    std::string mFile;
    bool mStreamed;
    bool mLooping;
    bool mTemporary = false;
    mutable State mState = State::Stopped;
    float mVolume = 1.0f;
    float mMaxDistance = 1000000.0f;
    float mReferenceDistance = 1.0f;
    bool mRelative = false;
    uint8_t mPriority = 0;
    LoopCallback mLoopCallback;

    Ogre::SceneNode* mNode = nullptr;
    Ogre::SceneManager* mNodeCreator = nullptr;
    std::string mNodeName;

    unsigned int mSource = 0;  // 0: none borrowed
    std::vector<unsigned int> mBuffers;  // static: one; streamed: a ring
    int mChannels = 1;
    int mSampleRate = 22050;
    bool mEndOfData = false;
    int mLastOffset = 0;  // static loops: wrap detection
    // One flag per queued buffer: the recording wrapped inside it. The loop
    // is reported when that buffer is the one being heard.
    std::deque<bool> mQueuedWraps;
    std::vector<unsigned int> mFreeBuffers;  // streamed: not queued
    // Gapless feed at the loop point: waiting for the callback, or let on.
    enum class LoopHold { None, Waiting, Released };
    LoopHold mLoopHold = LoopHold::None;

    std::unique_ptr<OggDecoder> mDecoder;
    // Static objects of one file share its decoded buffer (copies of busy
    // sounds are then cheap to make).
    std::shared_ptr<unsigned int> mSharedBuffer;

    bool mStreamOpen = false;
    GaplessStreamPtr mActive;
    size_t mActivePos = 0;
    GaplessStreamPtr mFading;
    size_t mFadingPos = 0;
    int mFadeTotal = 0;
    int mFadeDone = 0;
};
} // namespace Sound
} // namespace VX
