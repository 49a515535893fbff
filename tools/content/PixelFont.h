/*
 * Drawing goes through Canvas::Fill, which clips, so text and buildings may hang over the edge of
 * the canvas. DrawText looks up each character with Glyph and paints one scale x scale square per
 * set bit; DrawTextCentred only works out the left edge and hands over to it. DrawSkyline is
 * separate and repeats the same picture for the same seed and sizes. Pixels are overwritten, so
 * what is drawn later covers what was there.
 */
#pragma once
// Pictures for the menu textures and the videos: block text in a 5 x 7
// pixel font and a night skyline, drawn on a pixel::Canvas.
#include "PixelImage.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace pixel
{
// Rows of five bits, top first.
inline const uint8_t* Glyph(char ch)
{
    struct G
    {
        char c;
        // Bit 16 is the leftmost column and bit 1 the rightmost: 14 is 01110, the top of the A.
        uint8_t rows[7];
    };
    static const G kGlyphs[] = {
        {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
        {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
        {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
        {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
        {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
        {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
        {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
        {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
        {'Y', {17, 17, 17, 10, 4, 4, 4}},    {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
        {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {31, 2, 4, 2, 1, 17, 14}},
        {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
        {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
        {'.', {0, 0, 0, 0, 0, 12, 12}},      {',', {0, 0, 0, 0, 12, 4, 8}},       {'-', {0, 0, 0, 31, 0, 0, 0}},
        {':', {0, 12, 12, 0, 12, 12, 0}},    {'!', {4, 4, 4, 4, 4, 0, 4}},        {'/', {1, 1, 2, 4, 8, 16, 16}},
        {'&', {12, 18, 20, 8, 21, 18, 13}},  {'\'', {4, 4, 8, 0, 0, 0, 0}},      {' ', {0, 0, 0, 0, 0, 0, 0}}};
    const char up = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    for (const G& g : kGlyphs)
        if (g.c == up)
            return g.rows;
    // A character without a glyph falls back to the last entry, so the space must stay at the end
    // of the table.
    return kGlyphs[sizeof(kGlyphs) / sizeof(kGlyphs[0]) - 1].rows;
}

// Each cell is five columns plus one of gap, and the last gap is taken off: two letters at scale 3
// give 36 - 3 = 33.
inline int TextWidth(const std::string& s, int scale) { return static_cast<int>(s.size()) * 6 * scale - scale; }

// Block text with a drop shadow; x is the left edge.
inline void DrawText(Canvas& c, const std::string& s, int x, int y, int scale, Rgba colour, bool shadow = true)
{
    for (size_t i = 0; i < s.size(); ++i)
    {
        const uint8_t* rows = Glyph(s[i]);
        const int gx = x + static_cast<int>(i) * 6 * scale;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (rows[row] & (16 >> col))
                {
                    // The shadow falls right and down, onto squares this scan reaches later, so it
                    // never darkens a lit square of the text.
                    if (shadow)
                        c.Fill(gx + col * scale + std::max(1, scale / 3), y + row * scale + std::max(1, scale / 3),
                               scale, scale, {0, 0, 0, 255});
                    c.Fill(gx + col * scale, y + row * scale, scale, scale, colour);
                }
    }
}

inline void DrawTextCentred(Canvas& c, const std::string& s, int y, int scale, Rgba colour, bool shadow = true)
{
    DrawText(c, s, (c.width - TextWidth(s, scale)) / 2, y, scale, colour, shadow);
}

// A night skyline along the bottom of the canvas.
inline void DrawSkyline(Canvas& c, uint32_t seed, int maxHeight, Rgba building, Rgba window)
{
    for (int x = 0; x < c.width;)
    {
        // The step wraps modulo 2^32; width and height then come from different bits of the one
        // number.
        seed = seed * 1103515245u + 12345u;
        // With a canvas 1024 wide this gives 42 to 115 pixels, the last two left as a gap.
        const int bw = c.width / 24 + static_cast<int>(seed >> 16) % (c.width / 14 + 1);
        const int bh = maxHeight / 3 + static_cast<int>(seed >> 8) % (maxHeight * 2 / 3 + 1);
        c.Fill(x, c.height - bh, bw - 2, bh, building);
        // Windows sit on a 6 x 9 grid, and a hash of the position picks the lit ones without
        // touching seed.
        for (int wy = c.height - bh + 5; wy < c.height - 6; wy += 9)
            for (int wx = x + 3; wx < x + bw - 6; wx += 6)
                if (((wx * 31 + wy * 17) >> 3) % 3 == 0)
                    c.Fill(wx, wy, 2, 3, window);
        x += bw;
    }
}
} // namespace pixel
