#pragma once
// An Ogg Theora clip decoded from memory, one frame after another. Frames
// come out as 32-bit BGRA pixels of the picture region (the encoder's
// picture offset and size inside the coded frame).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VX
{
namespace Video
{
class TheoraStream
{
public:
    // Throws std::runtime_error naming the clip when it holds no readable
    // Theora stream.
    TheoraStream(std::vector<unsigned char> data, const std::string& name);
    ~TheoraStream();
    TheoraStream(const TheoraStream&) = delete;
    TheoraStream& operator=(const TheoraStream&) = delete;

    int GetPictureWidth() const;
    int GetPictureHeight() const;
    int GetPictureX() const;
    int GetPictureY() const;
    int GetFrameWidth() const;
    int GetFrameHeight() const;
    double GetFrameRate() const;
    // End time of the last frame, in seconds.
    double GetDuration() const { return m_duration; }

    // Back to the first frame.
    void Rewind();
    // Decodes the next frame; false after the last one. frameEnd: the time
    // until which the frame is shown.
    bool NextFrame(double& frameEnd);
    // The last decoded frame's picture as BGRA rows of pitch bytes.
    void CopyPicture(std::uint8_t* out, std::size_t pitch) const;

private:
    struct State;
    void Open();
    void Close();

    std::vector<unsigned char> m_data;
    std::string m_name;
    std::unique_ptr<State> m_state;
    double m_duration = 0.0;
};
} // namespace Video
} // namespace VX
