/*
 * Plays Theora clips into dynamic textures and shows them through the first texture unit of a
 * material. CreateDefinedTexture opens the input file, makes the texture and a clip, and shows the
 * first picture; the clip stays paused until Play is called. While at least one clip exists, a
 * frame listener passes the frame time to Update, which advances the clips. A clip decodes forward
 * until its frame covers the current time and uploads the picture when the frame has changed.
 */
#include "Platform/Video/VideoManager.h"

#include "Platform/Video/TheoraStream.h"

#include <OgreFrameListener.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <stdexcept>

namespace VX
{
namespace Video
{
namespace
{
void Log(const std::string& line)
{
    if (Ogre::LogManager* log = Ogre::LogManager::getSingletonPtr())
        log->logMessage(line);
}

class ClipFrameListener final : public Ogre::FrameListener
{
public:
    // evt.timeSinceLastFrame is in seconds, the unit the clips count in. Returning true lets the
    // engine's render loop go on.
    bool frameStarted(const Ogre::FrameEvent& evt) override
    {
        VideoManager::Get().Update(evt.timeSinceLastFrame);
        return true;
    }
};
} // namespace

// ---------------------------------------------------------------- clip

VideoClip::VideoClip(const std::string& name, std::unique_ptr<TheoraStream> stream, const std::string& textureName)
    : m_name(name), m_stream(std::move(stream)), m_textureName(textureName)
{
}

// Defined here because the header only declares TheoraStream, and unique_ptr needs the whole type
// to delete it.
VideoClip::~VideoClip() = default;

double VideoClip::GetDuration() const { return m_stream->GetDuration(); }

void VideoClip::Seek(double seconds)
{
    m_stream->Rewind();
    m_time = std::max(0.0, seconds);
    // An end time of -1 lies before any allowed position, so DecodeUntil fetches at least one
    // frame, even for second 0. Whether the clip plays is left as it was.
    m_frameEnd = -1.0;
    m_ended = false;
    DecodeUntil(m_time);
    Upload();
}

void VideoClip::DecodeUntil(double t)
{
    // A frame is due until its end time, so frames that end at or before t are passed. At 25
    // frames a second they end at 0.04, 0.08 and so on: for t = 0.05 two are decoded and the
    // second stays. Frames in between are decoded too, since later ones build on them.
    while (!m_ended && m_frameEnd <= t)
    {
        double end = 0.0;
        if (!m_stream->NextFrame(end))
            m_ended = true;
        else
            m_frameEnd = end;
    }
}

void VideoClip::Advance(double dt)
{
    if (!m_playing)
        return;
    // The time stops at the end: the last picture stays and the clip's end
    // can be seen by its time position.
    m_time = std::min(m_time + dt, GetDuration());
    // An unchanged end time means the same frame is still due, so the upload is saved when the
    // game draws faster than the clip runs.
    const double before = m_frameEnd;
    DecodeUntil(m_time);
    if (m_frameEnd != before)
        Upload();
}

void VideoClip::Upload()
{
    // The texture is looked up by name each time, so one that has been removed from the manager
    // simply ends the upload.
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().getByName(m_textureName);
    if (!texture)
        return;
    Ogre::HardwarePixelBufferSharedPtr buffer = texture->getBuffer();
    // Discard gives up the old contents, so the whole picture has to be written; CopyPicture fills
    // every pixel.
    buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD);
    const Ogre::PixelBox& box = buffer->getCurrentLock();
    // rowPitch counts pixels while CopyPicture wants bytes: 320 pixels of 4 bytes make 1280. The
    // pitch can be larger than the picture's width.
    m_stream->CopyPicture(static_cast<std::uint8_t*>(box.data),
                          box.rowPitch * Ogre::PixelUtil::getNumElemBytes(box.format));
    buffer->unlock();
}

// ---------------------------------------------------------------- manager

VideoManager& VideoManager::Get()
{
    static VideoManager manager;
    return manager;
}

VideoManager::VideoManager() : m_listener(std::make_unique<ClipFrameListener>()) {}

VideoManager::~VideoManager() = default;

void VideoManager::Listen(bool on)
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    // m_listening keeps the listener from being added or removed twice. Without an engine root
    // nothing changes, and a later call can still register it.
    if (!root || on == m_listening)
        return;
    if (on)
        root->addFrameListener(m_listener.get());
    else
        root->removeFrameListener(m_listener.get());
    m_listening = on;
}

void VideoManager::CreateDefinedTexture(const std::string& material, const std::string& group)
{
    // A material has at most one clip. The old one goes first because the new texture gets the
    // same name, and createManual refuses a name in use.
    DestroyAdvancedTexture(material, group);
    std::unique_ptr<TheoraStream> stream;
    try
    {
        Ogre::DataStreamPtr file = Ogre::ResourceGroupManager::getSingleton().openResource(m_inputName, group);
        std::vector<unsigned char> data(file->size());
        // read may deliver less than size() promised, so the buffer is cut to the bytes that
        // really arrived.
        if (!data.empty())
            data.resize(file->read(data.data(), data.size()));
        stream = std::make_unique<TheoraStream>(std::move(data), m_inputName);
    }
    catch (const Ogre::Exception& e)
    {
        Log("Video " + m_inputName + " cannot be opened: " + e.getDescription());
        return;
    }
    catch (const std::exception& e)
    {
        Log(e.what());
        return;
    }

    // Looked up before the texture is made, so a missing material leaves no unused texture behind.
    Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName(material, group);
    if (!m)
    {
        Log("Video " + m_inputName + ": no material " + material);
        return;
    }
    const std::string textureName = "VideoTexture/" + material;
    Ogre::TextureManager::getSingleton().createManual(
        textureName, group, Ogre::TEX_TYPE_2D, static_cast<Ogre::uint>(stream->GetPictureWidth()),
        static_cast<Ogre::uint>(stream->GetPictureHeight()), 0, Ogre::PF_BYTE_BGRA,
        Ogre::TU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
    m->load();
    Ogre::Pass* pass = m->getTechnique(0)->getPass(0);
    Ogre::TextureUnitState* unit =
        pass->getNumTextureUnitStates() ? pass->getTextureUnitState(0) : pass->createTextureUnitState();
    unit->setTextureName(textureName);

    auto clip = std::make_unique<VideoClip>(m_inputName, std::move(stream), textureName);
    // Decodes and uploads the first picture, which needs the texture created above.
    clip->Seek(0);
    m_clips[material] = std::move(clip);
    m_lastMaterial = material;
    Listen(true);
}

void VideoManager::DestroyAdvancedTexture(const std::string& material, const std::string& group)
{
    auto it = m_clips.find(material);
    if (it == m_clips.end())
        return;
    // A copy, because erasing the entry destroys the clip that owns the string.
    const std::string textureName = it->second->GetTextureName();
    m_clips.erase(it);
    // The material keeps its own reference to the texture until the next
    // clip replaces it.
    Ogre::TextureManager::getSingleton().remove(textureName, group);
    if (m_clips.empty())
        Listen(false);
}

VideoClip* VideoManager::GetClipByName(const std::string& name) const
{
    // Several materials can play the same file; the one whose material name sorts first is then
    // returned.
    for (const auto& c : m_clips)
        if (c.second->GetName() == name)
            return c.second.get();
    return nullptr;
}

VideoClip* VideoManager::GetClipOfMaterial(const std::string& material) const
{
    auto it = m_clips.find(material);
    return it == m_clips.end() ? nullptr : it->second.get();
}

VideoClip* VideoManager::GetCurrentClip() const { return GetClipOfMaterial(m_lastMaterial); }

void VideoManager::Update(double dt)
{
    for (auto& c : m_clips)
        c.second->Advance(dt);
}
} // namespace Video
} // namespace VX
