#pragma once
// One recording opened for gapless playback: the whole file decoded to mono
// 16-bit PCM once, so switching between recordings on the render thread or
// the refill thread never waits for the decoder. Engine loops are short.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VX
{
namespace Sound
{
class GaplessStream
{
public:
    GaplessStream(std::string file, std::vector<int16_t> frames, int sampleRate)
        : mFile(std::move(file)), mFrames(std::move(frames)), mSampleRate(sampleRate)
    {
    }

    const std::string& GetFile() const { return mFile; }
    const std::vector<int16_t>& GetFrames() const { return mFrames; }
    size_t GetFrameCount() const { return mFrames.size(); }
    int GetSampleRate() const { return mSampleRate; }

private:
    std::string mFile;
    std::vector<int16_t> mFrames;
    int mSampleRate;
};

using GaplessStreamPtr = std::shared_ptr<const GaplessStream>;
} // namespace Sound
} // namespace VX
