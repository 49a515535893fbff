/*
 * Splits an Ogg file held in memory into pages and packets, decodes the first Theora stream in it
 * and converts frames to BGRA. Open reads the three headers and makes the decoder; NextFrame then
 * continues from the same read position, and CopyPicture converts the frame NextFrame decoded
 * last. All decoding state sits in one State object, so going back to the start means throwing it
 * away and opening again.
 */
#include "Platform/Video/TheoraStream.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace VX
{
namespace Video
{
struct TheoraStream::State
{
    ogg_sync_state sync;
    ogg_stream_state stream;
    // Guards ogg_stream_clear in the destructor: stream is uninitialised until Open has met a
    // stream's first page.
    bool streamInit = false;
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    std::size_t readPos = 0;
    // Three planes, Y, Cb and Cr. Their data pointers lead into memory of the decoder, so they are
    // good only while it lives.
    th_ycbcr_buffer frame;
    bool haveFrame = false;

    State()
    {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
        std::memset(frame, 0, sizeof(frame));
    }
    ~State()
    {
        if (decoder)
            th_decode_free(decoder);
        if (setup)
            th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (streamInit)
            ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }

    // The next page of the file; false at its end.
    bool ReadPage(const std::vector<unsigned char>& data, ogg_page& page)
    {
        // Any result but 1 means that libogg has no whole page yet or skipped bytes to find one,
        // so more data is fed. The page handed out points into sync's buffer and must be used
        // before the next call.
        while (ogg_sync_pageout(&sync, &page) != 1)
        {
            if (readPos >= data.size())
                return false;
            // Feeds at most 4096 bytes at a time: a file of 10000 bytes goes in as 4096, 4096 and
            // 1808.
            const std::size_t n = std::min<std::size_t>(4096, data.size() - readPos);
            char* buffer = ogg_sync_buffer(&sync, static_cast<long>(n));
            std::memcpy(buffer, data.data() + readPos, n);
            ogg_sync_wrote(&sync, static_cast<long>(n));
            readPos += n;
        }
        return true;
    }
};

TheoraStream::TheoraStream(std::vector<unsigned char> data, const std::string& name)
    : m_data(std::move(data)), m_name(name)
{
    Open();
    // The duration: the end time of the stream's last granule position.
    State scan;
    // The scan has its own State and read position, so m_state stays right behind the headers,
    // ready for the first NextFrame.
    ogg_page page;
    ogg_int64_t last = -1;
    const int serial = m_state->stream.serialno;
    // Pages of other streams are passed over, and so are pages with granule position -1, on which
    // no packet ends.
    while (scan.ReadPage(m_data, page))
        if (ogg_page_serialno(&page) == serial && ogg_page_granulepos(&page) >= 0)
            last = std::max<ogg_int64_t>(last, ogg_page_granulepos(&page));
    // th_granule_time needs a decoder with the headers read, hence Open first. It gives -1 on
    // failure, which max turns into 0.
    m_duration = last >= 0 ? std::max(0.0, th_granule_time(m_state->decoder, last)) : 0.0;
}

TheoraStream::~TheoraStream() { Close(); }

void TheoraStream::Close() { m_state.reset(); }

// Reads pages until three headers are decoded. Data packets that share a page with the last header
// stay queued in stream, where NextFrame finds them. If it throws out of the constructor, m_state
// is still destroyed and frees what was allocated so far.
void TheoraStream::Open()
{
    m_state = std::make_unique<State>();
    State& s = *m_state;
    ogg_page page;
    ogg_packet packet;
    int headers = 0;
    while (headers < 3)
    {
        if (!s.ReadPage(m_data, page))
            throw std::runtime_error("Video " + m_name + ": no complete Theora stream headers");
        if (!s.streamInit)
        {
            // A stream can only be recognised by its first page, so until one is accepted all
            // other pages are skipped.
            if (!ogg_page_bos(&page))
                continue;
            ogg_stream_init(&s.stream, ogg_page_serialno(&page));
            s.streamInit = true;
            ogg_stream_pagein(&s.stream, &page);
            if (ogg_stream_packetout(&s.stream, &packet) != 1 ||
                th_decode_headerin(&s.info, &s.comment, &s.setup, &packet) <= 0)
            {
                // Another kind of stream: look for the next one.
                ogg_stream_clear(&s.stream);
                // Cleared here already, so the flag must drop too or the destructor would clear
                // the stream a second time.
                s.streamInit = false;
                continue;
            }
            headers = 1;
        }
        else if (ogg_page_serialno(&page) == s.stream.serialno)
            ogg_stream_pagein(&s.stream, &page);
        // One page can carry several headers, so packets are drained until the third is in or the
        // page runs out.
        while (headers < 3 && ogg_stream_packetout(&s.stream, &packet) == 1)
        {
            const int r = th_decode_headerin(&s.info, &s.comment, &s.setup, &packet);
            if (r <= 0)
                throw std::runtime_error("Video " + m_name + ": bad Theora header");
            ++headers;
        }
    }
    if (s.info.pic_width == 0 || s.info.pic_height == 0)
        throw std::runtime_error("Video " + m_name + ": empty picture");
    s.decoder = th_decode_alloc(&s.info, s.setup);
    if (!s.decoder)
        throw std::runtime_error("Video " + m_name + ": the Theora decoder refused the stream");
}

void TheoraStream::Rewind()
{
    // The new State has no frame yet, so CopyPicture gives zeros until NextFrame has run once.
    Close();
    Open();
}

int TheoraStream::GetPictureWidth() const { return static_cast<int>(m_state->info.pic_width); }
int TheoraStream::GetPictureHeight() const { return static_cast<int>(m_state->info.pic_height); }
int TheoraStream::GetPictureX() const { return static_cast<int>(m_state->info.pic_x); }
int TheoraStream::GetPictureY() const { return static_cast<int>(m_state->info.pic_y); }
int TheoraStream::GetFrameWidth() const { return static_cast<int>(m_state->info.frame_width); }
int TheoraStream::GetFrameHeight() const { return static_cast<int>(m_state->info.frame_height); }

double TheoraStream::GetFrameRate() const
{
    const th_info& i = m_state->info;
    // The cast comes before the division to keep the fraction: 30000 / 1001 gives about 29.97. A
    // zero denominator gives 0.
    return i.fps_denominator ? static_cast<double>(i.fps_numerator) / i.fps_denominator : 0.0;
}

bool TheoraStream::NextFrame(double& frameEnd)
{
    State& s = *m_state;
    ogg_packet packet;
    ogg_page page;
    for (;;)
    {
        // Queued packets are used up before another page is read; a page may hold many frames, or
        // just a part of one.
        if (ogg_stream_packetout(&s.stream, &packet) == 1)
        {
            ogg_int64_t granule = 0;
            const int r = th_decode_packetin(s.decoder, &packet, &granule);
            // TH_DUPFRAME means that the previous picture is shown again. It counts as a frame
            // with its own end time, but there is no new picture to fetch.
            if (r != 0 && r != TH_DUPFRAME)
                continue; // a damaged packet: skip it
            if (r == 0)
            {
                th_decode_ycbcr_out(s.decoder, s.frame);
                s.haveFrame = true;
            }
            frameEnd = th_granule_time(s.decoder, granule);
            return true;
        }
        if (!s.ReadPage(m_data, page))
            return false;
        if (ogg_page_serialno(&page) == s.stream.serialno)
            ogg_stream_pagein(&s.stream, &page);
    }
}

namespace
{
std::uint8_t Clamp8(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }
} // namespace

void TheoraStream::CopyPicture(std::uint8_t* out, std::size_t pitch) const
{
    const State& s = *m_state;
    const int w = GetPictureWidth(), h = GetPictureHeight();
    // Before the first decoded frame the plane pointers are null, so the picture is filled with
    // zeros, alpha included.
    if (!s.haveFrame)
    {
        for (int y = 0; y < h; ++y)
            std::memset(out + y * pitch, 0, static_cast<std::size_t>(w) * 4);
        return;
    }
    // Chroma planes may be smaller: 4:2:0 halves both directions, 4:2:2 the width alone, 4:4:4
    // neither. In 4:2:0, the pixel at column 5, row 3 takes its chroma from column 2, row 1.
    const int xShift = s.info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int yShift = s.info.pixel_fmt == TH_PF_420 ? 1 : 0;
    const int x0 = GetPictureX(), y0 = GetPictureY();
    for (int y = 0; y < h; ++y)
    {
        // Luma and chroma are addressed by the position in the coded frame; the picture offset has
        // to be added before the shift, or an odd offset would pick the wrong chroma sample.
        const int fy = y0 + y;
        const unsigned char* yRow = s.frame[0].data + fy * s.frame[0].stride;
        const unsigned char* uRow = s.frame[1].data + (fy >> yShift) * s.frame[1].stride;
        const unsigned char* vRow = s.frame[2].data + (fy >> yShift) * s.frame[2].stride;
        std::uint8_t* o = out + y * pitch;
        for (int x = 0; x < w; ++x)
        {
            const int fx = x0 + x;
            // Integer arithmetic scaled by 256, where the 128 added below rounds. Luma 16 with
            // neutral chroma 128 gives 128 >> 8 = 0, luma 235 gives (298 * 219 + 128) >> 8 = 255.
            // Strong chroma can leave 0..255, hence the clamp.
            const int c = 298 * (yRow[fx] - 16);
            const int d = uRow[fx >> xShift] - 128;
            const int e = vRow[fx >> xShift] - 128;
            o[4 * x + 0] = Clamp8((c + 516 * d + 128) >> 8);           // B
            o[4 * x + 1] = Clamp8((c - 100 * d - 208 * e + 128) >> 8); // G
            o[4 * x + 2] = Clamp8((c + 409 * e + 128) >> 8);           // R
            o[4 * x + 3] = 255;
        }
    }
}
} // namespace Video
} // namespace VX
