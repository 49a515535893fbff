// The intro and outro clips ("Video/intro.ogv", "Video/outro.ogv"): short
// Ogg Theora films drawn frame by frame. The coded frame is larger than the
// picture (the picture sits at an offset inside it), as encoders make it
// for sizes that are not multiples of 16; the border is magenta so a player
// that ignores the offset shows it.
#include "ContentTool.h"
#include "PixelFont.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace
{
using pixel::Canvas;
using pixel::Rgba;

// The margins are equal on both sides: 8 + 320 + 8 = 336 and 6 + 180 + 6 = 192, both multiples of
// 16. The offsets are even, so no 2x2 chroma block mixes border and picture.
constexpr int kPicW = 320, kPicH = 180, kPicX = 8, kPicY = 6;
constexpr int kFrameW = 336, kFrameH = 192;
constexpr int kFps = 24;

// With flush, part-filled pages go out too; without it, packets stay in the stream until a page is
// worth writing.
void WritePages(ogg_stream_state& os, std::FILE* f, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&os, &page) : ogg_stream_pageout(&os, &page))
    {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f);
    }
}

// Draws each frame at time i / kFps, places it inside the border, converts it to YCbCr and feeds
// the encoder. One picture canvas serves all frames, so draw must repaint every pixel or the last
// frame shows through. frames must be at least 1, as the last frame carries the end mark.
void Encode(const std::string& path, int frames, const std::function<void(Canvas&, double)>& draw)
{
    th_info info;
    th_info_init(&info);
    info.frame_width = kFrameW;
    info.frame_height = kFrameH;
    info.pic_width = kPicW;
    info.pic_height = kPicH;
    info.pic_x = kPicX;
    info.pic_y = kPicY;
    info.colorspace = TH_CS_ITU_REC_470BG;
    info.pixel_fmt = TH_PF_420;
    // With no target bitrate the quality value rules, on Theora's scale of 0 to 63.
    info.target_bitrate = 0;
    info.quality = 40;
    info.fps_numerator = kFps;
    info.fps_denominator = 1;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    // Leaves 6 bits of the granule position for counting frames since the last keyframe, which
    // bounds the keyframe distance to 64.
    info.keyframe_granule_shift = 6;
    th_enc_ctx* enc = th_encode_alloc(&info);
    // The encoder has its own copy by now, so info is released before the check, on success and
    // failure alike.
    th_info_clear(&info);
    if (!enc)
        throw std::runtime_error("theora encoder refused the settings for " + path);

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    ogg_stream_state os;
    // Each file holds a single stream, so both clips can share one serial number.
    ogg_stream_init(&os, 0x5678);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    while (th_encode_flushheader(enc, &comment, &packet) > 0)
    {
        ogg_stream_packetin(&os, &packet);
        if (first)
            WritePages(os, f, true); // the first header alone on its page
        first = false;
    }
    // Pushes out the remaining headers so that the first video packet begins on a fresh page, as
    // Theora in Ogg requires.
    WritePages(os, f, true);
    th_comment_clear(&comment);

    // 4:2:0 halves the chroma in both directions: 64512 luma bytes, but 16128 for each chroma
    // plane.
    std::vector<unsigned char> yPlane(kFrameW * kFrameH), uPlane(kFrameW * kFrameH / 4),
        vPlane(kFrameW * kFrameH / 4);
    // The border is painted once here; the loop copies only the picture area, so it lasts for the
    // whole film.
    Canvas frame(kFrameW, kFrameH, {255, 0, 255, 255});
    Canvas picture(kPicW, kPicH, {0, 0, 0, 255});
    for (int i = 0; i < frames; ++i)
    {
        draw(picture, static_cast<double>(i) / kFps);
        for (int y = 0; y < kPicH; ++y)
            for (int x = 0; x < kPicW; ++x)
                frame.at(x + kPicX, y + kPicY) = picture.at(x, y);
        for (int y = 0; y < kFrameH; ++y)
            for (int x = 0; x < kFrameW; ++x)
            {
                const Rgba c = frame.at(x, y);
                // Video range, not full range: black gives 16 and white gives 235.
                yPlane[y * kFrameW + x] =
                    static_cast<unsigned char>(std::lround(16 + (65.738 * c.r + 129.057 * c.g + 25.064 * c.b) / 256));
            }
        for (int y = 0; y < kFrameH / 2; ++y)
            for (int x = 0; x < kFrameW / 2; ++x)
            {
                double r = 0, g = 0, b = 0;
                // Averages the 2x2 pixels that share one chroma sample; bit 0 of k picks the
                // column and bit 1 the row, so k = 2 is the lower left.
                for (int k = 0; k < 4; ++k)
                {
                    const Rgba c = frame.at(2 * x + (k & 1), 2 * y + (k >> 1));
                    r += c.r / 4.0;
                    g += c.g / 4.0;
                    b += c.b / 4.0;
                }
                // The weights add up to zero, so any grey gives 128. Pure blue gives 240.
                uPlane[y * kFrameW / 2 + x] =
                    static_cast<unsigned char>(std::lround(128 + (-37.945 * r - 74.494 * g + 112.439 * b) / 256));
                vPlane[y * kFrameW / 2 + x] =
                    static_cast<unsigned char>(std::lround(128 + (112.439 * r - 94.154 * g - 18.285 * b) / 256));
            }
        th_ycbcr_buffer buffer;
        // Planes go in the order Y, Cb, Cr. The rows are packed without padding, so the stride
        // equals the width.
        buffer[0] = {kFrameW, kFrameH, kFrameW, yPlane.data()};
        buffer[1] = {kFrameW / 2, kFrameH / 2, kFrameW / 2, uPlane.data()};
        buffer[2] = {kFrameW / 2, kFrameH / 2, kFrameW / 2, vPlane.data()};
        if (th_encode_ycbcr_in(enc, buffer) != 0)
            throw std::runtime_error("theora encoder refused a frame of " + path);
        // The flag on the last frame makes the encoder mark its final packet as the end of the
        // stream.
        while (th_encode_packetout(enc, i == frames - 1, &packet) > 0)
            ogg_stream_packetin(&os, &packet);
        WritePages(os, f, false);
    }
    WritePages(os, f, true);
    ogg_stream_clear(&os);
    th_encode_free(enc);
    // Buffered data may reach the disk only on closing, so a full disk can show up first here.
    if (std::fclose(f) != 0)
        throw std::runtime_error("cannot write " + path);
}

// Night: the car drives through the city while zombies shamble towards it.
void DrawIntro(Canvas& c, double t)
{
    // The sky covers the whole canvas and so wipes the previous frame. Later shapes paint over
    // earlier ones, which makes the order below the depth order.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.at(x, y) = {static_cast<uint8_t>(20 + y / 6), 6, static_cast<uint8_t>(24 + y / 10), 255};
    c.Disc(292, 54, 14, {230, 230, 200, 255}); // the moon, clear of the titles
    pixel::DrawSkyline(c, 5, 90, {10, 8, 12, 255}, {190, 160, 60, 255});
    c.Fill(0, 150, c.width, 30, {40, 40, 46, 255}); // the road
    for (int x = static_cast<int>(-t * 160) % 40; x < c.width; x += 40)
        c.Fill(x + 40, 163, 20, 3, {220, 220, 200, 255});
    // Starts left of the picture and moves 90 pixels a second: at 4.5 s it is at 325, past the
    // right edge at 320.
    const int carX = static_cast<int>(-80 + t * 90);
    c.Fill(carX, 140, 60, 16, {240, 200, 30, 255});
    c.Fill(carX + 12, 130, 32, 12, {220, 180, 20, 255});
    c.Disc(carX + 12, 157, 6, {20, 20, 20, 255});
    c.Disc(carX + 48, 157, 6, {20, 20, 20, 255});
    c.Fill(carX + 60, 143, 30, 6, {255, 255, 180, 255}); // head lights
    for (int z = 0; z < 4; ++z)
    {
        // Four figures 45 pixels apart, starting at 300, 255, 210 and 165, drift left by 12 pixels
        // a second. Adding z to the phase keeps them from bobbing in step.
        const int zx = 300 - z * 45 - static_cast<int>(t * 12);
        const int bob = static_cast<int>(2 * std::sin(t * 6 + z));
        c.Fill(zx, 128 + bob, 8, 20, {60, 150, 50, 255});
        c.Disc(zx + 4, 124 + bob, 5, {90, 180, 70, 255});
    }
    if (t < 2.0)
        pixel::DrawTextCentred(c, "THE CITY HAS FALLEN", 20, 2, {255, 60, 40, 255});
    else
        pixel::DrawTextCentred(c, "SAVE WHO YOU CAN", 20, 2, {255, 220, 60, 255});
}

// Dawn over the freed city.
void DrawOutro(Canvas& c, double t)
{
    // Goes from 0 to 1 over four seconds and then holds, so the last second of the clip shows full
    // daylight.
    const double dawn = std::min(1.0, t / 4.0);
    // Red fades towards the bottom. At t = 0 the lowest row would be 40 - 44 = -4, so it is held
    // at 0 before the cast to a byte.
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.at(x, y) = {static_cast<uint8_t>(std::max(0.0, 40 + 200 * dawn - y / 4)), static_cast<uint8_t>(20 + 110 * dawn),
                          static_cast<uint8_t>(60 + 60 * dawn), 255};
    // Rises from y = 170 to 80. It is drawn before the skyline so that the buildings stand in
    // front of it.
    c.Disc(160, static_cast<int>(170 - 90 * dawn), 26, {255, 210, 80, 255});
    pixel::DrawSkyline(c, 9, 90, {30, 20, 30, 255}, {255, 230, 140, 255});
    pixel::DrawTextCentred(c, "THE CITY IS SAFE", 24, 2, {255, 255, 240, 255});
    if (t > 2.5)
        pixel::DrawTextCentred(c, "FOR NOW", 44, 2, {255, 90, 60, 255});
}

// Constructing this global registers the step. Each clip has 120 frames, with times from 0 to just
// under 5 s.
ContentRegistrar gVideoClips("video-clips", 30, [](ContentContext& ctx) {
    Encode(ctx.Path("Video/intro.ogv"), 5 * kFps, DrawIntro);
    Encode(ctx.Path("Video/outro.ogv"), 5 * kFps, DrawOutro);
});
} // namespace
