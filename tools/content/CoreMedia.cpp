// The core pictures and the console font: the menu pointer, the start-up
// banner (also the logo), the console backdrop, and DejaVu Sans Mono.
#include "ContentTool.h"
#include "PixelImage.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace
{
using pixel::Canvas;
using pixel::Rgba;
using pixel::WritePng;

// An arrow pointer, hotspot at the top-left corner: yellow with a black rim.
Canvas MakeCursor()
{
    const int size = 32;
    Canvas p(size, size, {0, 0, 0, 0});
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

Canvas MakeBanner()
{
    const int w = 494, h = 211;
    Canvas p(w, h, {0, 0, 0, 255});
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

Canvas MakeConsoleBackground()
{
    Canvas p(8, 8, {12, 16, 34, 215});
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
