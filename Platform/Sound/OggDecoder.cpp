#include "Platform/Sound/OggDecoder.h"

#include <OgreDataStream.h>
#include <OgreResourceGroupManager.h>

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <memory>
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

// One link of a chained Ogg stream: its serial number and how many of its
// three Vorbis headers decoded so far.
class LinkHeaders
{
public:
    explicit LinkHeaders(int serial)
    {
        ogg_stream_init(&m_packets, serial);
        vorbis_info_init(&m_info);
        vorbis_comment_init(&m_comment);
    }
    ~LinkHeaders()
    {
        ogg_stream_clear(&m_packets);
        vorbis_comment_clear(&m_comment);
        vorbis_info_clear(&m_info);
    }
    LinkHeaders(const LinkHeaders&) = delete;
    LinkHeaders& operator=(const LinkHeaders&) = delete;

    // False once a header of the link does not decode.
    bool Add(ogg_page& page)
    {
        if (Complete() || ogg_page_serialno(&page) != m_packets.serialno)
            return true;
        if (ogg_stream_pagein(&m_packets, &page) != 0)
            return false;
        ogg_packet packet;
        while (!Complete() && ogg_stream_packetout(&m_packets, &packet) == 1)
        {
            if (vorbis_synthesis_headerin(&m_info, &m_comment, &packet) != 0)
                return false;
            ++m_headers;
        }
        return true;
    }
    bool Complete() const { return m_headers == 3; }
    int Serial() const { return m_packets.serialno; }

private:
    ogg_stream_state m_packets;
    vorbis_info m_info;
    vorbis_comment m_comment;
    int m_headers = 0;
};

// True when the stream is one Vorbis stream that starts with its three
// whole headers: a single link, every page of one serial number. On a
// failed header fetch libvorbisfile loses the serial numbers it collected,
// and while it walks the links of a chained file it loses the headers of
// the links before a bad one; the game's sounds are single streams, so
// anything else is refused before it gets there. Reads the whole stream
// and leaves it at its start again.
bool IsOneVorbisStream(Ogre::DataStream& stream)
{
    constexpr size_t kChunk = 65536;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::unique_ptr<LinkHeaders> link;
    int links = 0;
    bool good = true;
    stream.seek(0);
    while (good)
    {
        ogg_page page;
        const int found = ogg_sync_pageout(&sync, &page);
        if (found == 0)
        {
            char* buffer = ogg_sync_buffer(&sync, long(kChunk));
            const size_t n = buffer ? stream.read(buffer, kChunk) : 0;
            if (n == 0)
                break;
            ogg_sync_wrote(&sync, long(n));
            continue;
        }
        if (found < 0)
            continue; // bytes skipped to the next page
        if (ogg_page_bos(&page))
        {
            good = !link;
            link.reset(new LinkHeaders(ogg_page_serialno(&page)));
            ++links;
        }
        good = good && link && ogg_page_serialno(&page) == link->Serial() && link->Add(page);
    }
    good = good && links == 1 && link->Complete();
    link.reset();
    ogg_sync_clear(&sync);
    stream.seek(0);
    return good;
}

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
    if (!IsOneVorbisStream(*mImpl->source))
    {
        if (error)
            *error = file + " is not an Ogg Vorbis file";
        mImpl->source.reset();
        return false;
    }
    if (ov_open_callbacks(mImpl->source.get(), &mImpl->vf, nullptr, 0, cb) != 0)
    {
        // A failed open can keep what it read of the headers; clearing an
        // already cleared file is harmless (no close callback is set).
        ov_clear(&mImpl->vf);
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
