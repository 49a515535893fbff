// The core pictures and the console font: the menu pointer, the start-up
// banner (also the logo), the console backdrop, and DejaVu Sans Mono.
#include "ContentTool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
struct Rgba
{
    uint8_t r, g, b, a;
};

struct Picture
{
    int width, height;
    std::vector<Rgba> pixels;
    Picture(int w, int h, Rgba fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    Rgba& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    void Fill(int x0, int y0, int w, int h, Rgba c)
    {
        for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x)
                at(x, y) = c;
    }
};

uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xffffffffu)
{
    for (size_t i = 0; i < n; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc;
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    Put32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32(out, Crc(body.data(), body.size()) ^ 0xffffffffu);
}

// An RGBA PNG with stored (uncompressed) deflate blocks: small pictures,
// no compression library needed.
void WritePng(const Picture& p, const std::string& path)
{
    std::vector<uint8_t> raw;
    for (int y = 0; y < p.height; ++y)
    {
        raw.push_back(0);
        for (int x = 0; x < p.width; ++x)
        {
            const Rgba& c = p.pixels[static_cast<size_t>(y) * p.width + x];
            raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
        }
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t pos = 0;
    do
    {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw)
    {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    Put32(ihdr, static_cast<uint32_t>(p.width));
    Put32(ihdr, static_cast<uint32_t>(p.height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// An arrow pointer, hotspot at the top-left corner: yellow with a black rim.
Picture MakeCursor()
{
    const int size = 32;
    Picture p(size, size, {0, 0, 0, 0});
    auto inside = [](int x, int y) {
        // The arrow: a triangle from the tip plus a short tail.
        if (y < 0 || x < 0)
            return false;
        if (y <= 20 && x <= y * 0.72)
            return true;
        return y > 14 && y <= 28 && x >= (y - 14) * 0.45 + 3 && x <= (y - 14) * 0.45 + 8;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            if (!inside(x, y))
                continue;
            const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            p.at(x, y) = rim ? Rgba{0, 0, 0, 255} : Rgba{255, 214, 0, 255};
        }
    return p;
}

const char* const kGlyphs[] = {
    // V, O, R, L, A, N, X in a 5 x 7 grid
    "10001100011000110001100010101000100", "01110100011000110001100011000101110",
    "11110100011000111110101001001010001", "10000100001000010000100001000011111",
    "01110100011000111111100011000110001", "10001110011010110011100011000110001",
    "10001100010101000100010101000110001"};

Picture MakeBanner()
{
    const int w = 494, h = 211;
    Picture p(w, h, {0, 0, 0, 255});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float t = static_cast<float>(y) / h;
            p.at(x, y) = {static_cast<uint8_t>(120 * (1 - t) + 10), static_cast<uint8_t>(10 + 20 * t),
                          static_cast<uint8_t>(15 + 30 * t), 255};
        }
    // A city skyline along the bottom.
    uint32_t seed = 7;
    for (int x = 0; x < w;)
    {
        seed = seed * 1103515245u + 12345u;
        const int bw = 18 + static_cast<int>(seed >> 16) % 30;
        const int bh = 30 + static_cast<int>(seed >> 8) % 70;
        p.Fill(x, h - bh, bw - 3, bh, {18, 18, 24, 255});
        for (int wy = h - bh + 6; wy < h - 8; wy += 12)
            for (int wx = x + 4; wx < x + bw - 8; wx += 8)
                if (((wx * 31 + wy * 17) >> 3) % 3 == 0)
                    p.Fill(wx, wy, 3, 4, {230, 200, 90, 255});
        x += bw;
    }
    // The name in block letters.
    const int scale = 9, gap = 3;
    const int textW = 7 * 5 * scale + 6 * gap * scale / 3;
    int x0 = (w - textW) / 2;
    const int y0 = 30;
    for (const char* glyph : kGlyphs)
    {
        for (int gy = 0; gy < 7; ++gy)
            for (int gx = 0; gx < 5; ++gx)
                if (glyph[gy * 5 + gx] == '1')
                {
                    p.Fill(x0 + gx * scale + 3, y0 + gy * scale + 3, scale, scale, {0, 0, 0, 255});
                    p.Fill(x0 + gx * scale, y0 + gy * scale, scale, scale, {235, 235, 220, 255});
                }
        x0 += 5 * scale + gap * scale / 3;
    }
    return p;
}

Picture MakeConsoleBackground()
{
    Picture p(8, 8, {12, 16, 34, 215});
    return p;
}

ContentRegistrar gCoreMedia("core-media", 0, [](ContentContext& ctx) {
    WritePng(MakeCursor(), ctx.Path("Materials/Textures/Menu/vx_mouse_cursor.png"));
    WritePng(MakeBanner(), ctx.Path("Core/vx_banner.png"));
    WritePng(MakeConsoleBackground(), ctx.Path("Core/console_background.png"));
    const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
    std::filesystem::copy_file(font, ctx.Path("Core/DejaVuSansMono.ttf"),
                               std::filesystem::copy_options::overwrite_existing);
});
} // namespace
