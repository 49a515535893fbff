#pragma once
// Reads an Ogg Vorbis file, from the engine's resource groups or from a path
// on disk, as interleaved 16-bit PCM. Used only inside the sound layer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VX
{
namespace Sound
{
class OggDecoder
{
public:
    OggDecoder();
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    // A resource name known to the resource groups wins over a path.
    bool Open(const std::string& file, std::string* error);
    bool IsOpen() const;
    int GetChannels() const;
    int GetSampleRate() const;

    // Up to maxFrames frames (channels samples each); 0 at the end.
    size_t Read(int16_t* out, size_t maxFrames);
    bool Rewind();

    // The whole remaining file.
    std::vector<int16_t> ReadAll();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};
} // namespace Sound
} // namespace VX
