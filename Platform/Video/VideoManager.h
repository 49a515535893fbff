#pragma once
// Video clips on materials: a clip named by its resource file is decoded
// into a dynamic texture that replaces the first texture of a material's
// first pass. Clips advance with the engine's frames.
#include <map>
#include <memory>
#include <string>

namespace Ogre
{
class FrameListener;
}

namespace VX
{
namespace Video
{
class TheoraStream;

class VideoClip
{
public:
    VideoClip(const std::string& name, std::unique_ptr<TheoraStream> stream, const std::string& textureName);
    ~VideoClip();

    const std::string& GetName() const { return m_name; }
    const std::string& GetTextureName() const { return m_textureName; }
    void Play() { m_playing = true; }
    void Stop() { m_playing = false; }
    bool IsPlaying() const { return m_playing; }
    // Only a seek to a time at or after the start is meaningful; the clip
    // decodes forward from its first frame.
    void Seek(double seconds);
    double GetTimePosition() const { return m_time; }
    double GetDuration() const;

    // Advances a playing clip and shows the frame due at its new time.
    void Advance(double dt);

private:
    void DecodeUntil(double t);
    void Upload();

    std::string m_name;
    std::unique_ptr<TheoraStream> m_stream;
    std::string m_textureName;
    bool m_playing = false;
    double m_time = 0.0;
    double m_frameEnd = -1.0; // end time of the frame shown
    bool m_ended = false;
};

class VideoManager
{
public:
    static VideoManager& Get();
    ~VideoManager();

    // The clip file the next texture is created for.
    void SetInputName(const std::string& name) { m_inputName = name; }
    const std::string& GetInputName() const { return m_inputName; }
    // Opens the input clip from the resource group and puts its texture on
    // the material. A clip that cannot be read is logged and leaves the
    // material as it was.
    void CreateDefinedTexture(const std::string& material, const std::string& group);
    void DestroyAdvancedTexture(const std::string& material, const std::string& group);

    VideoClip* GetClipByName(const std::string& name) const;
    VideoClip* GetClipOfMaterial(const std::string& material) const;
    // The clip created last that still exists.
    VideoClip* GetCurrentClip() const;

    void Update(double dt);

private:
    VideoManager();
    void Listen(bool on);

    std::string m_inputName;
    std::map<std::string, std::unique_ptr<VideoClip>> m_clips; // by material
    std::string m_lastMaterial;
    std::unique_ptr<Ogre::FrameListener> m_listener;
    bool m_listening = false;
};
} // namespace Video
} // namespace VX
