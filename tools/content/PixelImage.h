/*
 * Drawing changes a Canvas in memory, and WritePng turns its pixels into a complete file image
 * before it opens the output. The rows, each led by a filter byte, become one zlib stream, which
 * goes into a single IDAT chunk between IHDR and IEND. Put32 and Crc supply the big-endian numbers
 * and checksums that PNG asks for.
 */
#pragma once
// Pictures of the content tool: an RGBA pixel, a canvas of them, and a small
// PNG writer (stored, uncompressed deflate blocks), so the tool needs no
// image library.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pixel
{
struct Rgba
{
    std::uint8_t r, g, b, a;
};

struct Canvas
{
    int width, height;
    // Row by row from the top, width * height entries; width and height must keep matching its
    // size.
    std::vector<Rgba> pixels;
    Canvas(int w, int h, Rgba fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    // There is no range check here, so callers clip first, as Fill and Disc do.
    Rgba& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    // A w x h rectangle from (x0, y0), clipped to the canvas.
    void Fill(int x0, int y0, int w, int h, Rgba c)
    {
        for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x)
                at(x, y) = c;
    }
    // Clipping is tested per pixel. A radius of 0 paints one pixel, and a negative one paints
    // nothing.
    void Disc(int cx, int cy, int r, Rgba c)
    {
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && x >= 0 && y >= 0 && x < width &&
                    y < height)
                    at(x, y) = c;
    }
};

// CRC-32 one bit at a time: 0u - (crc & 1u) is all ones when the low bit is set, which applies the
// polynomial without a branch.
inline std::uint32_t Crc(const std::uint8_t* data, size_t n)
{
    std::uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < n; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

// An 8-bit RGBA PNG of width x height pixels, row by row from the top.
inline void WritePng(const std::string& path, int width, int height, const std::vector<Rgba>& pixels)
{
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 4 + 1));
    for (int y = 0; y < height; ++y)
    {
        raw.push_back(0); // no filter
        for (int x = 0; x < width; ++x)
        {
            const Rgba& c = pixels[static_cast<size_t>(y) * width + x];
            raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
        }
    }
    std::vector<std::uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    // Testing at the end writes one final block even when raw is empty, as the stream needs a last
    // block.
    do
    {
        // A stored block has a 16-bit length, hence the limit of 65535 bytes.
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        // The length goes low byte first, followed by its complement: 18 bytes give 12 00 ED FF in
        // hex.
        z.push_back(static_cast<std::uint8_t>(n));
        z.push_back(static_cast<std::uint8_t>(n >> 8));
        z.push_back(static_cast<std::uint8_t>(~n));
        z.push_back(static_cast<std::uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 covers the raw rows, not the block headers, and closes the zlib stream with its
    // high byte first.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw)
    {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length counts the data alone, while the CRC also covers the four type letters.
    auto chunk = [&png](const char* type, const std::vector<std::uint8_t>& data) {
        Put32(png, static_cast<std::uint32_t>(data.size()));
        std::vector<std::uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        Put32(png, Crc(body.data(), body.size()));
    };
    std::vector<std::uint8_t> ihdr;
    Put32(ihdr, static_cast<std::uint32_t>(width));
    Put32(ihdr, static_cast<std::uint32_t>(height));
    // Eight bits per channel, colour type 6 for RGBA, then standard compression, standard
    // filtering and no interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    chunk("IDAT", z);
    chunk("IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open leaves the stream in a failed state, so this one test catches it as well as a
    // failed write.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

inline void WritePng(const Canvas& c, const std::string& path) { WritePng(path, c.width, c.height, c.pixels); }
} // namespace pixel
