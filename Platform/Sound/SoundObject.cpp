/*
 * Plays one sound in one of three ways: from a single decoded buffer, from a file decoded piece by
 * piece, or from gapless recordings in memory that can be swapped during playback. Play borrows a
 * source from the manager and, for the streamed ways, fills a queue of buffers. Service, run by
 * the refill thread, takes back played buffers and refills them through FillFreeBuffers and
 * FillChunk until the data ends. ReleaseSource returns the source and drops the queue. Helpers
 * that take no lock themselves rely on the caller holding the manager's mutex.
 */
#include "Platform/Sound/SoundObject.h"

#include "Platform/Sound/OggDecoder.h"
#include "Platform/Sound/SoundManager.h"

#include <AL/al.h>

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

namespace VX
{
namespace Sound
{
using Lock = std::lock_guard<std::recursive_mutex>;

SoundObject::SoundObject(SoundManager& mgr, std::string name, std::string file, bool streamed, bool looping)
    : mMgr(mgr), mName(std::move(name)), mFile(std::move(file)), mStreamed(streamed), mLooping(looping)
{
}

// The source lets go first, because OpenAL refuses to delete a buffer that is still attached. For
// a static sound mBuffers just repeats the shared id, so it must not be deleted from there.
SoundObject::~SoundObject()
{
    ReleaseSource();
    if (mSharedBuffer)
        mSharedBuffer.reset();  // the last object of the file frees it
    else if (!mBuffers.empty())
        alDeleteBuffers(ALsizei(mBuffers.size()), mBuffers.data());
}

bool SoundObject::LoadStatic(std::string* error)
{
    auto cached = mMgr.mStaticCache.find(mFile);
    if (cached != mMgr.mStaticCache.end())
    {
        // Sounds of one file share one OpenAL buffer. The cache refers to it weakly: once the last
        // such sound is gone the lock fails, and the file is decoded and cached afresh.
        if (auto shared = cached->second.buffer.lock())
        {
            mSharedBuffer = shared;
            mChannels = cached->second.channels;
            mSampleRate = cached->second.rate;
            mBuffers.push_back(*shared);
            return true;
        }
    }
    OggDecoder dec;
    if (!dec.Open(mFile, error))
        return false;
    std::vector<int16_t> pcm = dec.ReadAll();
    if (pcm.empty())
    {
        *error = mFile + " holds no audio";
        return false;
    }
    mChannels = dec.GetChannels();
    mSampleRate = dec.GetSampleRate();
    ALuint b = 0;
    alGetError();
    alGenBuffers(1, &b);
    alBufferData(b, mChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 ALsizei(pcm.size() * sizeof(int16_t)), mSampleRate);
    if (alGetError() != AL_NO_ERROR)
    {
        alDeleteBuffers(1, &b);
        *error = "the device refused the buffer of " + mFile;
        return false;
    }
    mSharedBuffer = std::shared_ptr<unsigned int>(new unsigned int(b), [](unsigned int* id) {
        alDeleteBuffers(1, id);
        delete id;
    });
    mMgr.mStaticCache[mFile] = {mSharedBuffer, mChannels, mSampleRate};
    mBuffers.push_back(b);
    return true;
}

bool SoundObject::OpenDecoder(std::string* error)
{
    mDecoder.reset(new OggDecoder);
    if (!mDecoder->Open(mFile, error))
        return false;
    mChannels = mDecoder->GetChannels();
    mSampleRate = mDecoder->GetSampleRate();
    return CreateAudioBuffer();
}

// A second call keeps the existing buffers. On failure the list is emptied, so neither Play nor
// the destructor works with ids that were not created.
bool SoundObject::CreateAudioBuffer()
{
    Lock lock(mMgr.mMutex);
    if (!mStreamed || !mMgr.IsOpen())
        return false;
    if (!mBuffers.empty())
        return true;
    mBuffers.resize(size_t(mMgr.mQueueSize));
    alGetError();
    alGenBuffers(ALsizei(mBuffers.size()), mBuffers.data());
    if (alGetError() != AL_NO_ERROR)
    {
        mBuffers.clear();
        return false;
    }
    return true;
}

// A pool source still carries its last user's settings, so Play has them all sent again. For a
// relative source the origin means the listener's own position.
void SoundObject::ApplySourceParams()
{
    if (!mSource)
        return;
    alSourcef(mSource, AL_GAIN, mVolume);
    alSourcef(mSource, AL_MAX_DISTANCE, mMaxDistance);
    alSourcef(mSource, AL_REFERENCE_DISTANCE, mReferenceDistance);
    alSourcei(mSource, AL_SOURCE_RELATIVE, mRelative ? AL_TRUE : AL_FALSE);
    if (mRelative)
        alSource3f(mSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
    UpdatePosition();
}

void SoundObject::UpdatePosition()
{
    if (!mNode)
        return;
    Ogre::SceneNode* n = SoundManager::ResolveNode(mNode, mNodeCreator, mNodeName);
    // The node was destroyed: the sound plays on from its last position.
    if (!n)
    {
        mNode = nullptr;
        mNodeCreator = nullptr;
        return;
    }
    if (mSource && !mRelative)
    {
        Ogre::Vector3 p = n->_getDerivedPosition();
        alSource3f(mSource, AL_POSITION, p.x, p.y, p.z);
    }
}

void SoundObject::ReleaseSource()
{
    if (!mSource)
        return;
    // The order matters: OpenAL rejects a change of buffer on a playing source, while on a stopped
    // one buffer 0 detaches the whole queue. The buffers stay in mBuffers for the next Play, and
    // mState is left to the caller.
    alSourceStop(mSource);
    alSourcei(mSource, AL_BUFFER, 0);
    mQueuedWraps.clear();
    mFreeBuffers.clear();
    mLoopHold = LoopHold::None;
    mMgr.ReleaseSource(mSource);
    mSource = 0;
}

// Returns the number of mono frames written. Fewer than asked for means that the recording ended
// or that feeding waits for the loop callback.
size_t SoundObject::FillFromGapless(int16_t* out, size_t frames, bool& looped, bool& ended)
{
    size_t i = 0;
    for (; i < frames; ++i)
    {
        if (!mActive)
        {
            out[i] = 0;
            continue;
        }
        const auto& a = mActive->GetFrames();
        if (mActivePos >= a.size())
        {
            if (!mLooping)
            {
                ended = true;
                break;
            }
            // With a callback set, feeding halts here while earlier buffers still play, which
            // gives the callback time to choose the next recording. Released means it has run
            // without switching, or was too late, so the old recording wraps.
            if (mLoopCallback && mLoopHold != LoopHold::Released)
            {
                mLoopHold = LoopHold::Waiting;
                break;
            }
            mActivePos = 0;
            // A loop point the callback has seen is not reported again.
            looped = mLoopHold != LoopHold::Released;
            // The release is good for one wrap; the next end asks the callback again.
            mLoopHold = LoopHold::None;
        }
        float s = a[mActivePos++];
        if (mFading)
        {
            const auto& f = mFading->GetFrames();
            // The outgoing recording may run out during the fade; it wraps without reporting a
            // loop.
            if (mFadingPos >= f.size())
                mFadingPos = 0;
            // The weights add up to 1. With mFadeTotal 4, t runs 0, 0.25, 0.5, 0.75; at the third
            // frame an old sample of 1000 and a new one of 2000 give 1500.
            float t = float(mFadeDone) / float(mFadeTotal);
            s = f[mFadingPos++] * (1.0f - t) + s * t;
            if (++mFadeDone >= mFadeTotal)
                mFading.reset();
        }
        out[i] = int16_t(std::max(-32768.0f, std::min(32767.0f, s)));
    }
    return i;
}

// A looping file wraps inside the chunk, so no gap is heard. With 3000 frames in the file and
// chunks of 2756, the second chunk takes the last 244 frames, rewinds and adds 2512 from the
// start, with looped set.
size_t SoundObject::FillChunk(int16_t* out, size_t frames, bool& looped, bool& ended)
{
    if (mStreamOpen)
        return FillFromGapless(out, frames, looped, ended);
    size_t got = 0;
    bool readSinceRewind = true;
    while (got < frames)
    {
        size_t n = mDecoder->Read(out + got * size_t(mChannels), frames - got);
        if (n > 0)
        {
            got += n;
            readSinceRewind = true;
            continue;
        }
        // A file that gives nothing right after a rewind would spin forever.
        if (!mLooping || !readSinceRewind || !mDecoder->Rewind())
        {
            ended = true;
            break;
        }
        readSinceRewind = false;
        looped = true;
    }
    return got;
}

// A buffer fed from a file holds an eighth of a second but at least 1024 frames: 44100 Hz gives
// 5512, 8000 Hz gives 1024.
static size_t ChunkFrames(bool gapless, int rate)
{
    // Gapless streams switch at buffer boundaries: keep their buffers short.
    return gapless ? SoundManager::kStreamFrames : size_t(std::max(rate / 8, 1024));
}

void SoundObject::QueueInitial()
{
    mQueuedWraps.clear();
    // Reversed because buffers are taken from the back, so mBuffers[0] is queued first.
    mFreeBuffers.assign(mBuffers.rbegin(), mBuffers.rend());
    mLoopHold = LoopHold::None;
    std::vector<SoundObject*> looped;
    FillFreeBuffers(looped);
    // A recording shorter than the queue can reach its end during this first fill, and its
    // callback is then due before playback has begun.
    for (SoundObject* s : looped)
        mMgr.mPendingLoops.emplace_back(s->mName, 1);
}

// Fills until no buffer is free, the data ends or a loop callback is awaited. mQueuedWraps keeps
// one entry per queued buffer in queue order, so a push here must match each alSourceQueueBuffers.
void SoundObject::FillFreeBuffers(std::vector<SoundObject*>& looped)
{
    size_t frames = ChunkFrames(mStreamOpen, mSampleRate);
    std::vector<int16_t> chunk(frames * size_t(mChannels));
    ALenum fmt = mChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    while (!mEndOfData && !mFreeBuffers.empty() && mLoopHold != LoopHold::Waiting)
    {
        bool wrapped = false, ended = false;
        size_t n = FillChunk(chunk.data(), frames, wrapped, ended);
        // The loop is not entered while waiting, so a hold seen here has just begun and is
        // reported once.
        if (mLoopHold == LoopHold::Waiting)
            looped.push_back(this);
        if (n > 0)
        {
            ALuint b = mFreeBuffers.back();
            mFreeBuffers.pop_back();
            alBufferData(b, fmt, chunk.data(), ALsizei(n * size_t(mChannels) * sizeof(int16_t)), mSampleRate);
            alSourceQueueBuffers(mSource, 1, &b);
            mQueuedWraps.push_back(wrapped);
        }
        // A last short chunk is queued above before the end is marked. An empty chunk without a
        // hold also counts as the end, or this loop would not finish.
        if (ended || (n == 0 && mLoopHold != LoopHold::Waiting))
            mEndOfData = true;
    }
}

// Does nothing unless the sound still waits: SetActiveStream or a late wrap may have cleared the
// hold already.
void SoundObject::ReleaseLoopHold()
{
    if (mLoopHold == LoopHold::Waiting)
        mLoopHold = LoopHold::Released;
}

void SoundObject::Service(std::vector<SoundObject*>& looped)
{
    if (!mSource || mState != State::Playing)
        return;
    if (!mStreamed)
    {
        if (!mLooping)
            return;
        ALint off = 0;
        alGetSourcei(mSource, AL_SAMPLE_OFFSET, &off);
        // An offset that went backwards means the source wrapped: 40000 last time and 1200 now is
        // one loop.
        if (off < mLastOffset)
            looped.push_back(this);
        mLastOffset = off;
        return;
    }
    ALint processed = 0;
    alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0)
    {
        ALuint b = 0;
        alSourceUnqueueBuffers(mSource, 1, &b);
        // Buffers come back oldest first, so the front flag belongs to the one just unqueued.
        if (!mQueuedWraps.empty())
            mQueuedWraps.pop_front();
        mFreeBuffers.push_back(b);
    }
    if (mLoopHold == LoopHold::Waiting)
    {
        // The callback is late (the render thread is busy): rather than
        // fall silent, the old recording starts over.
        ALint queued = 0;
        // Counted after the unqueueing above: with one buffer left there is no more time to wait.
        alGetSourcei(mSource, AL_BUFFERS_QUEUED, &queued);
        if (queued <= 1)
            mLoopHold = LoopHold::Released;
    }
    FillFreeBuffers(looped);
    // The front buffer is the one being played. A wrap is reported when its buffer gets there, not
    // when it was filled several buffers earlier, and clearing the flag prevents a second report.
    if (!mQueuedWraps.empty() && mQueuedWraps.front())
    {
        looped.push_back(this);
        mQueuedWraps.front() = false;
    }
    ALint state = 0, queued = 0;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    alGetSourcei(mSource, AL_BUFFERS_QUEUED, &queued);
    // A source that ran dry stops by itself, so a stop alone does not mean the sound is over; an
    // empty queue after refilling does.
    if (state != AL_PLAYING)
    {
        if (queued > 0)
            alSourcePlay(mSource);  // starved: carry on with what is queued
        else
        {
            mState = State::Stopped;
            ReleaseSource();
        }
    }
}

// Notices the end of a static sound and gives its source back. Streamed sounds are left to
// Service, since their source may have stopped merely for lack of data. The const queries call
// this, hence the cast below.
bool SoundObject::RefreshState() const
{
    if (mState != State::Playing || mStreamed || !mSource)
        return mState == State::Playing;
    ALint state = 0;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED)
    {
        auto* self = const_cast<SoundObject*>(this);
        self->mState = State::Stopped;
        self->ReleaseSource();
    }
    return mState == State::Playing;
}

// Resumes a paused sound where it was; otherwise it starts from the beginning. When no source can
// be had, the state stays as it was and nothing plays.
void SoundObject::Play()
{
    Lock lock(mMgr.mMutex);
    if (!mMgr.IsOpen())
        return;
    RefreshState();
    if (mState == State::Playing)
        return;
    if (mState == State::Paused && mSource)
    {
        alSourcePlay(mSource);
        mState = State::Playing;
        return;
    }
    if (mBuffers.empty())
        return;
    mSource = mMgr.AcquireSource(mPriority, this);
    if (!mSource)
        return;
    ApplySourceParams();
    mLastOffset = 0;
    if (!mStreamed)
    {
        alSourcei(mSource, AL_BUFFER, ALint(mBuffers[0]));
        alSourcei(mSource, AL_LOOPING, mLooping ? AL_TRUE : AL_FALSE);
    }
    else
    {
        // A looping source would replay its queue and report no buffer as processed, so Service
        // could not refill it. Looping is done while filling instead.
        alSourcei(mSource, AL_LOOPING, AL_FALSE);
        alSourcei(mSource, AL_BUFFER, 0);
        // Still set if the sound played to its end before; FillFreeBuffers would then queue
        // nothing.
        mEndOfData = false;
        if (mStreamOpen)
        {
            mActivePos = 0;
            mFading.reset();
        }
        else if (mDecoder)
            mDecoder->Rewind();
        QueueInitial();
    }
    alSourcePlay(mSource);
    mState = State::Playing;
}

// RefreshState comes first so that a sound that has just ended is not marked Paused. A paused
// sound keeps its source, and Service passes it over.
void SoundObject::Pause()
{
    Lock lock(mMgr.mMutex);
    if (!RefreshState() || !mSource)
        return;
    alSourcePause(mSource);
    mState = State::Paused;
}

void SoundObject::Stop()
{
    Lock lock(mMgr.mMutex);
    ReleaseSource();
    mState = State::Stopped;
}

bool SoundObject::IsPlaying() const
{
    Lock lock(mMgr.mMutex);
    return RefreshState();
}

bool SoundObject::IsPaused() const
{
    Lock lock(mMgr.mMutex);
    return mState == State::Paused;
}

bool SoundObject::IsStopped() const
{
    Lock lock(mMgr.mMutex);
    RefreshState();
    return mState == State::Stopped;
}

// The value is stored even without a source; ApplySourceParams sends it at the next Play.
void SoundObject::SetVolume(float volume)
{
    Lock lock(mMgr.mMutex);
    mVolume = std::max(0.0f, volume);
    if (mSource)
        alSourcef(mSource, AL_GAIN, mVolume);
}

void SoundObject::SetMaxDistance(float d)
{
    Lock lock(mMgr.mMutex);
    mMaxDistance = d;
    if (mSource)
        alSourcef(mSource, AL_MAX_DISTANCE, d);
}

void SoundObject::SetReferenceDistance(float d)
{
    Lock lock(mMgr.mMutex);
    mReferenceDistance = d;
    if (mSource)
        alSourcef(mSource, AL_REFERENCE_DISTANCE, d);
}

void SoundObject::SetRelativeToListener(bool relative)
{
    Lock lock(mMgr.mMutex);
    mRelative = relative;
    ApplySourceParams();
}

void SoundObject::AttachToNode(Ogre::SceneNode* node)
{
    Lock lock(mMgr.mMutex);
    mNode = node;
    mNodeCreator = node ? node->getCreator() : nullptr;
    mNodeName = node ? node->getName() : "";
    UpdatePosition();
}

void SoundObject::DetachFromNode()
{
    Lock lock(mMgr.mMutex);
    mNode = nullptr;
    mNodeCreator = nullptr;
    mNodeName.clear();
}

Ogre::SceneNode* SoundObject::GetAttachedNode() const
{
    Lock lock(mMgr.mMutex);
    return SoundManager::ResolveNode(mNode, mNodeCreator, mNodeName);
}

void SoundObject::SetLoopCallback(LoopCallback cb)
{
    Lock lock(mMgr.mMutex);
    mLoopCallback = std::move(cb);
}

// Moves a streamed sound from its file to gapless recordings, once; later changes go through
// SetActiveStream.
void SoundObject::OpenStream(const GaplessStreamPtr& stream)
{
    Lock lock(mMgr.mMutex);
    if (!mStreamed || !stream)
        return;
    if (mStreamOpen)
        return;
    // The stream's format replaces the file's: stop what the file queued.
    bool wasPlaying = RefreshState();
    // Buffers in one queue must share a format, so the old queue goes before the channel count and
    // rate change. The state must be Stopped as well, or the Play below would return at once.
    ReleaseSource();
    mState = State::Stopped;
    mStreamOpen = true;
    mChannels = 1;
    mSampleRate = stream->GetSampleRate();
    mActive = stream;
    mActivePos = 0;
    if (wasPlaying)
        Play();
}

// Buffers already queued still play the old recording, so the change is heard after them. Passing
// the active recording again changes nothing, and a waiting loop then goes on with it.
void SoundObject::SetActiveStream(const GaplessStreamPtr& stream, int crossFadeFrames)
{
    Lock lock(mMgr.mMutex);
    if (!mStreamOpen || !stream || stream == mActive)
        return;
    // Loop points already queued belong to the recording being replaced:
    // reported later they would count as the new one's.
    for (size_t i = 0; i < mQueuedWraps.size(); ++i)
        mQueuedWraps[i] = false;
    // The feed goes on with the new recording.
    mLoopHold = LoopHold::None;
    if (mActive && crossFadeFrames > 0 && mState == State::Playing)
    {
        mFading = mActive;
        // This may already be the recording's end, when the switch comes from the loop callback;
        // FillFromGapless then wraps it to 0.
        mFadingPos = mActivePos;
        mFadeTotal = crossFadeFrames;
        mFadeDone = 0;
        mActive = stream;
        mActivePos = 0;
        return;
    }
    // A cut right after the old recording wrapped continues the new one from
    // the same offset, as if it had begun at the loop point.
    size_t carry = mActivePos;
    mFading.reset();
    mActive = stream;
    // Just after means within a quarter of a second: at 44100 Hz the limit is 11025, so position
    // 3000 is kept while 20000 starts the new recording at 0. A position beyond the new
    // recording's length also becomes 0.
    mActivePos = carry < size_t(mSampleRate / 4) && carry < stream->GetFrameCount() ? carry : 0;
}

GaplessStreamPtr SoundObject::GetActiveStream() const
{
    Lock lock(mMgr.mMutex);
    return mActive;
}
} // namespace Sound
} // namespace VX
