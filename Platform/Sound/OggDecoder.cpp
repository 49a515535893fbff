#include "Platform/Sound/OggDecoder.h"

#include <OgreDataStream.h>
#include <OgreResourceGroupManager.h>

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <fstream>

namespace VX
{
namespace Sound
{
namespace
{
size_t ReadCb(void* ptr, size_t size, size_t nmemb, void* src)
{
    auto* s = static_cast<Ogre::DataStream*>(src);
    if (size == 0)
        return 0;
    return s->read(ptr, size * nmemb) / size;
}

int SeekCb(void* src, ogg_int64_t offset, int whence)
{
    auto* s = static_cast<Ogre::DataStream*>(src);
    switch (whence)
    {
    case SEEK_SET: s->seek(size_t(offset)); break;
    case SEEK_CUR: s->skip(long(offset)); break;
    case SEEK_END: s->seek(size_t(ogg_int64_t(s->size()) + offset)); break;
    default: return -1;
    }
    return 0;
}

long TellCb(void* src) { return long(static_cast<Ogre::DataStream*>(src)->tell()); }

// A resource name known to the resource groups first, else a path on disk.
Ogre::DataStreamPtr OpenSource(const std::string& file)
{
    if (auto* rgm = Ogre::ResourceGroupManager::getSingletonPtr())
    {
        try
        {
            if (rgm->resourceExistsInAnyGroup(file))
                return rgm->openResource(file, Ogre::RGN_AUTODETECT, nullptr, false);
        }
        catch (const Ogre::Exception&)
        {
        }
    }
    auto* in = new std::ifstream(file, std::ios::binary);
    if (!*in)
    {
        delete in;
        return Ogre::DataStreamPtr();
    }
    return std::make_shared<Ogre::FileStreamDataStream>(file, in, true);
}
} // namespace

struct OggDecoder::Impl
{
    Ogre::DataStreamPtr source;
    OggVorbis_File vf;
    bool open = false;
    int channels = 0;
    int rate = 0;
};

OggDecoder::OggDecoder() : mImpl(new Impl) {}

OggDecoder::~OggDecoder()
{
    if (mImpl->open)
        ov_clear(&mImpl->vf);
}

bool OggDecoder::Open(const std::string& file, std::string* error)
{
    mImpl->source = OpenSource(file);
    if (!mImpl->source)
    {
        if (error)
            *error = "cannot open " + file;
        return false;
    }
    ov_callbacks cb;
    cb.read_func = ReadCb;
    cb.seek_func = SeekCb;
    cb.tell_func = TellCb;
    cb.close_func = nullptr;
    if (ov_open_callbacks(mImpl->source.get(), &mImpl->vf, nullptr, 0, cb) != 0)
    {
        if (error)
            *error = file + " is not an Ogg Vorbis file";
        mImpl->source.reset();
        return false;
    }
    vorbis_info* info = ov_info(&mImpl->vf, -1);
    mImpl->channels = info->channels;
    mImpl->rate = int(info->rate);
    mImpl->open = true;
    if (mImpl->channels < 1 || mImpl->channels > 2)
    {
        if (error)
            *error = file + " has " + std::to_string(mImpl->channels) + " channels (1 or 2 expected)";
        ov_clear(&mImpl->vf);
        mImpl->open = false;
        return false;
    }
    return true;
}

bool OggDecoder::IsOpen() const { return mImpl->open; }
int OggDecoder::GetChannels() const { return mImpl->channels; }
int OggDecoder::GetSampleRate() const { return mImpl->rate; }

size_t OggDecoder::Read(int16_t* out, size_t maxFrames)
{
    if (!mImpl->open)
        return 0;
    const size_t frameBytes = size_t(mImpl->channels) * 2;
    size_t wanted = maxFrames * frameBytes;
    size_t got = 0;
    char* dst = reinterpret_cast<char*>(out);
    while (got < wanted)
    {
        int section = 0;
        long n = ov_read(&mImpl->vf, dst + got, int(wanted - got), 0, 2, 1, &section);
        if (n == OV_HOLE)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    return got / frameBytes;
}

bool OggDecoder::Rewind()
{
    return mImpl->open && ov_raw_seek(&mImpl->vf, 0) == 0;
}

std::vector<int16_t> OggDecoder::ReadAll()
{
    std::vector<int16_t> all;
    if (!mImpl->open)
        return all;
    std::vector<int16_t> chunk(4096 * size_t(mImpl->channels));
    for (;;)
    {
        size_t frames = Read(chunk.data(), 4096);
        if (frames == 0)
            break;
        all.insert(all.end(), chunk.begin(), chunk.begin() + long(frames * size_t(mImpl->channels)));
    }
    return all;
}
} // namespace Sound
} // namespace VX
