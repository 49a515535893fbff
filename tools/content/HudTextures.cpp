// The HUD's pictures: info-panel messages in a blocky 5x7 type (legible at
// 1024x768 without a font library), objective icons, bars and panels, and
// the two DejaVu fonts the HUD's font definitions name.
#include "ContentTool.h"
#include "PixelImage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using pixel::Rgba;

// A pixel canvas stored row by row. The drawing methods replace pixels, alpha included, and do not
// blend: a translucent colour drawn over an opaque one leaves a translucent pixel, so shapes are
// painted from back to front.
struct Image
{
    int w, h;
    std::vector<Rgba> px;
    Image(int width, int height, Rgba fill = {0, 0, 0, 0}) : w(width), h(height), px(width * height, fill) {}
    // Pixels outside the canvas are dropped. Fill and Disc go through here, which lets callers
    // draw past the edges without checking.
    void Set(int x, int y, Rgba c)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            px[y * w + x] = c;
    }
    // The right and bottom ends are exclusive, so x1 - x0 is the width, and a range with x1 <= x0
    // draws nothing.
    void Fill(int x0, int y0, int x1, int y1, Rgba c)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(x, y, c);
    }
    // A pixel belongs to the disc when its centre lies within the radius. On a 64-pixel canvas,
    // centre 32 and radius 31 cover columns 1 to 62, leaving one free at each side.
    void Disc(float cx, float cy, float r, Rgba c)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy) <= r * r)
                    Set(x, y, c);
    }
};

void WritePng(const std::string& path, const Image& img) { pixel::WritePng(path, img.w, img.h, img.px); }

// 5x7 glyphs, one row per byte, bit 4 leftmost.
const std::uint8_t* Glyph(char c)
{
    struct G
    {
        char c;
        std::uint8_t rows[7];
    };
    // A row is read as five binary digits: 14 is 01110 and 17 is 10001, the top two rows of the A.
    // Apart from x the letters are capitals only, so text has to be upper case before it gets
    // here.
    static const G glyphs[] = {
        {'A', {14, 17, 17, 31, 17, 17, 17}}, {'B', {30, 17, 17, 30, 17, 17, 30}}, {'C', {14, 17, 16, 16, 16, 17, 14}},
        {'D', {30, 17, 17, 17, 17, 17, 30}}, {'E', {31, 16, 16, 30, 16, 16, 31}}, {'F', {31, 16, 16, 30, 16, 16, 16}},
        {'G', {14, 17, 16, 23, 17, 17, 15}}, {'H', {17, 17, 17, 31, 17, 17, 17}}, {'I', {14, 4, 4, 4, 4, 4, 14}},
        {'J', {7, 2, 2, 2, 2, 18, 12}},      {'K', {17, 18, 20, 24, 20, 18, 17}}, {'L', {16, 16, 16, 16, 16, 16, 31}},
        {'M', {17, 27, 21, 21, 17, 17, 17}}, {'N', {17, 17, 25, 21, 19, 17, 17}}, {'O', {14, 17, 17, 17, 17, 17, 14}},
        {'P', {30, 17, 17, 30, 16, 16, 16}}, {'Q', {14, 17, 17, 17, 21, 18, 13}}, {'R', {30, 17, 17, 30, 20, 18, 17}},
        {'S', {15, 16, 16, 14, 1, 1, 30}},   {'T', {31, 4, 4, 4, 4, 4, 4}},       {'U', {17, 17, 17, 17, 17, 17, 14}},
        {'V', {17, 17, 17, 17, 17, 10, 4}},  {'W', {17, 17, 17, 21, 21, 21, 10}}, {'X', {17, 17, 10, 4, 10, 17, 17}},
        {'Y', {17, 17, 10, 4, 4, 4, 4}},     {'Z', {31, 1, 2, 4, 8, 16, 31}},     {'0', {14, 17, 19, 21, 25, 17, 14}},
        {'1', {4, 12, 4, 4, 4, 4, 14}},      {'2', {14, 17, 1, 2, 4, 8, 31}},     {'3', {30, 1, 1, 14, 1, 1, 30}},
        {'4', {2, 6, 10, 18, 31, 2, 2}},     {'5', {31, 16, 30, 1, 1, 17, 14}},   {'6', {6, 8, 16, 30, 17, 17, 14}},
        {'7', {31, 1, 2, 4, 8, 8, 8}},       {'8', {14, 17, 17, 14, 17, 17, 14}}, {'9', {14, 17, 17, 15, 1, 2, 12}},
        {'!', {4, 4, 4, 4, 4, 0, 4}},        {'.', {0, 0, 0, 0, 0, 0, 4}},        {',', {0, 0, 0, 0, 4, 4, 8}},
        {'\'', {4, 4, 8, 0, 0, 0, 0}},       {'-', {0, 0, 0, 31, 0, 0, 0}},       {'?', {14, 17, 1, 2, 4, 0, 4}},
        {':', {0, 4, 0, 0, 0, 4, 0}},        {'+', {0, 4, 4, 31, 4, 4, 0}},       {'$', {4, 15, 20, 14, 5, 30, 4}},
        {'x', {0, 0, 17, 10, 4, 10, 17}},    {' ', {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const G& g : glyphs)
        if (g.c == c)
            return g.rows;
    // Characters without a glyph come out as the last entry. Keep the blank there when adding
    // glyphs, or unknown characters will show as something else.
    return glyphs[sizeof glyphs / sizeof glyphs[0] - 1].rows;
}

// A character takes five columns and one column of gap, and the gap after the last one is taken
// off again. FRONT at scale 1 is 5 * 6 - 1 = 29 pixels wide. The two-pixel outline of DrawText is
// not counted, and an empty string gives a negative width.
int TextWidth(const std::string& s, int scale) { return static_cast<int>(s.size()) * 6 * scale - scale; }

// Text with a dark outline so it reads over any background.
void DrawText(Image& img, const std::string& s, int x, int y, int scale, Rgba colour)
{
    // The outlines of the whole string go down before the first coloured pixel. At scale 1 the
    // letters are one pixel apart while the outline reaches two pixels out, so drawing letter by
    // letter would blacken the edge of the one before.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < s.size(); ++i)
        {
            const std::uint8_t* rows = Glyph(s[i]);
            for (int r = 0; r < 7; ++r)
                for (int c = 0; c < 5; ++c)
                    if (rows[r] & (16 >> c))
                    {
                        // x and y are the top-left corner of the first glyph cell, without the
                        // outline. At scale 4 the third character starts 2 * 6 * 4 = 48 pixels
                        // further right.
                        const int gx = x + static_cast<int>(i) * 6 * scale + c * scale;
                        const int gy = y + r * scale;
                        if (pass == 0)
                            img.Fill(gx - 2, gy - 2, gx + scale + 2, gy + scale + 2, {0, 0, 0, 255});
                        else
                            img.Fill(gx, gy, gx + scale, gy + scale, colour);
                    }
        }
}

// Centres the lines as a block vertically over the full image height, and each line by itself
// between left and right. It does not shrink text: a line wider than that span sticks out on both
// sides, so callers choose the scale first.
void DrawCentredLines(Image& img, const std::vector<std::string>& lines, int scale, Rgba colour, int left = 0,
                      int right = -1)
{
    // A negative right edge stands for the image width, which a default argument cannot refer to.
    if (right < 0)
        right = img.w;
    // Seven glyph rows plus three blank ones.
    const int lineHeight = 10 * scale;
    // The blank rows below the last line do not count towards the block. Three lines at scale 4 on
    // a 171-pixel panel start at (171 - 120 + 12) / 2 = 31 and end at 139, which leaves 32 pixels
    // below.
    int y = (img.h - static_cast<int>(lines.size()) * lineHeight + 3 * scale) / 2;
    for (const std::string& line : lines)
    {
        DrawText(img, line, left + (right - left - TextWidth(line, scale)) / 2, y, scale, colour);
        y += lineHeight;
    }
}

// A filled rectangle with a three-pixel border drawn inside its own size, so the usable area is
// six pixels smaller each way. The border replaces the fill beneath it and keeps its own alpha.
Image Panel(int w, int h, Rgba fill, Rgba border)
{
    Image img(w, h, fill);
    for (int k = 0; k < 3; ++k)
    {
        img.Fill(0, k, w, k + 1, border);
        img.Fill(0, h - 1 - k, w, h - k, border);
        img.Fill(k, 0, k + 1, h, border);
        img.Fill(w - 1 - k, 0, w - k, h, border);
    }
    return img;
}

// One info picture: file is the middle of its name, between "Hud/info_" and ".png", small picks
// the 460 x 80 panel over the 608 x 171 one, and colour serves both text and border.
struct Message
{
    const char* file;
    bool small;
    Rgba colour;
    std::vector<std::string> lines;
};

const Rgba kYellow{255, 220, 40, 255};
const Rgba kRed{255, 70, 50, 255};
const Rgba kGreen{90, 240, 90, 255};
const Rgba kWhite{255, 255, 255, 255};

void WriteMessages(ContentContext& ctx)
{
    const Message messages[] = {
        {"tip_survivor_safe_houses", false, kYellow, {"RESCUE THE SURVIVORS", "AND DRIVE THEM TO THE", "SAFE HOUSE"}},
        {"tip_base_direction", false, kYellow, {"FOLLOW THE HOUSE ICON", "AT THE SCREEN EDGE", "TO REACH THE BASE"}},
        {"kill_zombies_area", true, kRed, {"KILL THE ZOMBIES"}},
        // Shown both while survivors board at a hideout and while they get
        // out at the safe house: the text must hold for both.
        {"wait_for_survivors", false, kYellow, {"STAY WHERE YOU ARE", "SURVIVORS ARE", "GETTING IN OR OUT"}},
        {"stop_car_marker", true, kYellow, {"STOP THE CAR HERE"}},
        {"mission_failed", false, kRed, {"MISSION FAILED", "YOUR CAR IS WRECKED"}},
        {"mission_complete", false, kGreen, {"MISSION COMPLETE!"}},
        {"car_full_drive_base", false, kYellow, {"THE CAR IS FULL", "DRIVE TO THE BASE"}},
        {"drive_base_rescue_others", false, kYellow, {"DRIVE TO THE BASE,", "THEN RESCUE THE OTHERS"}},
        {"go_rescue_others", false, kYellow, {"SURVIVORS ARE SAFE", "GO RESCUE THE OTHERS"}},
        {"no_more_civils", false, kYellow, {"NOBODY LEFT", "TO PICK UP"}},
        {"secondary_objective_completed", false, kGreen, {"SECONDARY OBJECTIVE", "COMPLETED"}},
        {"secondary_objective_failed", false, kRed, {"SECONDARY OBJECTIVE", "FAILED"}},
        {"mission_failed_survivors_killed", false, kRed, {"MISSION FAILED", "TOO MANY SURVIVORS", "WERE EATEN"}},
        {"mission_completed_return_base", false, kGreen, {"NOBODY LEFT TO SAVE", "RETURN TO THE BASE"}},
        {"hurry_to_rescue_others", false, kYellow, {"A HIDEOUT HAS FALLEN!", "HURRY TO RESCUE", "THE OTHERS"}},
    };
    for (const Message& m : messages)
    {
        Image img = m.small ? Panel(460, 80, {20, 20, 24, 200}, m.colour) : Panel(608, 171, {20, 20, 24, 210}, m.colour);
        // The zombie-area panel keeps its right part free for the counter the
        // HUD writes there (its digits start 80 pixels and more from the
        // right edge); lines too wide at the usual size are drawn smaller.
        const bool counter = std::string(m.file) == "kill_zombies_area";
        // The six pixels at each side keep text off the three-pixel border.
        const int left = counter ? 12 : 6, right = counter ? 345 : img.w - 6;
        // The scale is shared by the lines of a message, so the widest one sets the size for all.
        // KILL THE ZOMBIES needs 380 pixels at scale 4 but has 333, so it drops to 3 and takes
        // 285. On the large panel, lines of up to 25 characters keep scale 4. The reduction stops
        // at 2 even if a line is still too wide.
        int scale = 4;
        for (const std::string& line : m.lines)
            while (scale > 2 && TextWidth(line, scale) > right - left)
                --scale;
        DrawCentredLines(img, m.lines, scale, m.colour, left, right);
        WritePng(ctx.Path(std::string("Hud/info_") + m.file + ".png"), img);
    }
}

// 64x64 icon: a round badge with a symbol.
Image Badge(Rgba ring, Rgba fill, const std::function<void(Image&)>& symbol)
{
    // Three discs from large to small leave a black rim of three pixels and a ring of five around
    // the fill. The symbol comes last, on top, and is not clipped to the badge, so it has to stay
    // inside the inner radius of 23 by itself.
    Image img(64, 64);
    img.Disc(32, 32, 31, {0, 0, 0, 255});
    img.Disc(32, 32, 28, ring);
    img.Disc(32, 32, 23, fill);
    symbol(img);
    return img;
}

void House(Image& img, Rgba c)
{
    // The roof grows by one pixel per side and row: nothing at row 14, 30 pixels wide at row 29.
    // It overhangs the 24-pixel body by three at each side.
    for (int y = 14; y < 30; ++y)
        img.Fill(32 - (y - 14), y, 32 + (y - 14), y + 1, c);
    img.Fill(20, 30, 44, 48, c);
    // The door shares the body's lower edge at 48 and must be drawn after it.
    img.Fill(29, 37, 35, 48, {40, 40, 40, 255});
}

// Head and body are centred on cx, and the body is 14 pixels wide. The badges place two figures at
// 24 and 40, which leaves a gap of two pixels between the bodies.
void Person(Image& img, int cx, Rgba c)
{
    img.Disc(static_cast<float>(cx), 22, 6, c);
    img.Fill(cx - 7, 30, cx + 7, 46, c);
}

void Skull(Image& img, Rgba c)
{
    img.Disc(32, 28, 13, c);
    img.Fill(25, 36, 39, 46, c);
    // Eyes and the gaps between the teeth are painted in black over the head and jaw, so they have
    // to follow both.
    img.Disc(27, 28, 4, {0, 0, 0, 255});
    img.Disc(37, 28, 4, {0, 0, 0, 255});
    img.Fill(29, 41, 31, 46, {0, 0, 0, 255});
    img.Fill(33, 41, 35, 46, {0, 0, 0, 255});
}

void WriteIcons(ContentContext& ctx)
{
    const Rgba white = kWhite, dark{40, 40, 40, 255};
    // The normal and the grey icon share this drawing and differ in colours alone. The inner
    // lambda refers to locals of this function, which is fine because Badge calls it before
    // returning.
    auto hideout = [&](Rgba ring, Rgba fill) {
        return Badge(ring, fill, [&](Image& i) {
            Person(i, 24, white);
            Person(i, 40, white);
        });
    };
    WritePng(ctx.Path("Hud/hideout_icon.png"), hideout({255, 200, 30, 255}, {200, 60, 30, 255}));
    WritePng(ctx.Path("Hud/hideout_icon_grey.png"), hideout({150, 150, 150, 255}, {90, 90, 90, 255}));
    WritePng(ctx.Path("Hud/safe_house_icon.png"),
             Badge({255, 255, 255, 255}, {40, 150, 60, 255}, [&](Image& i) { House(i, white); }));
    WritePng(ctx.Path("Hud/kill_zombies_icon.png"),
             Badge({255, 60, 40, 255}, {60, 20, 20, 255}, [&](Image& i) { Skull(i, {160, 230, 120, 255}); }));
    // The hideout's damage bar: a red fill the HUD scales vertically.
    WritePng(ctx.Path("Hud/red_circle.png"), Image(8, 8, {230, 30, 20, 200}));
    WritePng(ctx.Path("Hud/grey_circle.png"), Image(8, 8, {120, 120, 120, 200}));
    WritePng(ctx.Path("Hud/panel_dark.png"), Panel(64, 32, {10, 10, 14, 170}, {90, 90, 90, 220}));
    WritePng(ctx.Path("Hud/panel_red.png"), Panel(64, 32, {120, 10, 10, 200}, {255, 80, 60, 255}));
    // Behind the yellow combo cash: a dark red strip fading out to the right,
    // so the figures stand out from it.
    Image gradient(128, 16);
    // Red falls from 120 to 78 and alpha from 225 to 35 over the 128 columns, so neither reaches
    // zero. The narrowing casts depend on that width: from column 151 on, alpha would go below
    // zero and wrap round to nearly opaque.
    for (int x = 0; x < 128; ++x)
        gradient.Fill(x, 0, x + 1, 16,
                      {static_cast<std::uint8_t>(120 - x / 3), 18, 12, static_cast<std::uint8_t>(225 - x * 3 / 2)});
    WritePng(ctx.Path("Hud/cash_gradient.png"), gradient);
    // On a picture 8 pixels wide the border leaves a green core of 2 x 26.
    WritePng(ctx.Path("Hud/health_green.png"), Panel(8, 32, {40, 200, 60, 230}, {0, 0, 0, 255}));
    WritePng(ctx.Path("Hud/health_red.png"), Image(8, 8, {220, 30, 20, 240}));
    WritePng(ctx.Path("Hud/health_black.png"), Image(8, 8, {0, 0, 0, 230}));
    // Round icon with a single large character. At scale 5 it is 25 pixels wide and 35 high, so it
    // covers columns 20 to 44 and rows 15 to 49, about the middle of the disc.
    auto symbol = [&](const std::string& file, Rgba c, const std::string& letter) {
        Image img(64, 64);
        img.Disc(32, 32, 30, {0, 0, 0, 200});
        img.Disc(32, 32, 27, c);
        DrawText(img, letter, 32 - TextWidth(letter, 5) / 2, 15, 5, white);
        WritePng(ctx.Path("Hud/" + file), img);
    };
    symbol("cash_icon.png", {200, 160, 20, 255}, "$");
    symbol("timer_icon.png", {40, 90, 200, 255}, ":");
    symbol("multiplier_icon.png", {200, 120, 20, 255}, "x");
    WritePng(ctx.Path("Hud/skull_icon.png"), Badge({200, 200, 200, 255}, dark, [&](Image& i) { Skull(i, white); }));
    WritePng(ctx.Path("Hud/passengers_icon.png"), Badge({200, 200, 200, 255}, dark, [&](Image& i) {
                 Person(i, 24, white);
                 Person(i, 40, white);
             }));
    // Serves both tables below: for the weapons colour fills the panel, for the combos it makes
    // the border and the label block.
    struct Weapon
    {
        const char* file;
        const char* label;
        Rgba colour;
    };
    const Weapon weapons[] = {
        {"weapon_machinegun.png", "MG", {150, 150, 160, 255}}, {"weapon_rockets.png", "RKT", {200, 80, 40, 255}},
        {"weapon_railgun.png", "RAIL", {60, 140, 230, 255}},   {"weapon_flamethrower.png", "FIRE", {240, 120, 20, 255}},
        {"weapon_mortar.png", "MRT", {110, 130, 60, 255}},     {"weapon_nitro.png", "NOS", {60, 200, 230, 255}},
    };
    for (const Weapon& w : weapons)
    {
        // The table's alpha is replaced by 220. The label is drawn at a fixed scale of 4, where
        // four letters take 92 of the 112 pixels; a fifth would make it 116 and run over the
        // panel.
        Image img = Panel(112, 80, {w.colour.r, w.colour.g, w.colour.b, 220}, {0, 0, 0, 255});
        DrawCentredLines(img, {w.label}, 4, white);
        WritePng(ctx.Path(std::string("Hud/") + w.file), img);
    }
    const Weapon combos[] = {
        {"combo_rockets.png", "RKT", {200, 80, 40, 255}},     {"combo_railgun.png", "RAIL", {60, 140, 230, 255}},
        {"combo_flamethrower.png", "FIRE", {240, 120, 20, 255}}, {"combo_machinegun.png", "MG", {150, 150, 160, 255}},
        {"combo_side.png", "SIDE", {120, 60, 160, 255}},       {"combo_front.png", "FRONT", {160, 40, 40, 255}},
        {"combo_back.png", "BACK", {60, 120, 60, 255}},
    };
    for (const Weapon& w : combos)
    {
        // Left part carries the kind; the HUD writes the kill count to the right.
        Image img = Panel(160, 40, {10, 10, 14, 170}, w.colour);
        // The block begins right inside the border and ends at column 46. The label is centred in
        // the 40 pixels from column 6: FRONT, 29 wide, starts at 6 + 5 = 11.
        img.Fill(3, 3, 46, 37, w.colour);
        DrawText(img, w.label, 6 + (40 - TextWidth(w.label, 1)) / 2, 16, 1, white);
        WritePng(ctx.Path(std::string("Hud/") + w.file), img);
    }
}

void CopyFonts(ContentContext& ctx)
{
    // A missing font makes copy_file throw, which fails the generator. Overwriting is needed for a
    // second run into the same folder, since copy_file otherwise throws when the target exists.
    for (const char* font : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"})
        std::filesystem::copy_file(std::string("/usr/share/fonts/truetype/dejavu/") + font,
                                   ctx.Path(std::string("Hud/") + font),
                                   std::filesystem::copy_options::overwrite_existing);
}

// What the survivors of an emptied hideout say, in turn.
const char* const kSurvivorLines[] = {
    "THANK YOU! WE THOUGHT NOBODY WAS COMING.",
    "GET US OUT OF HERE BEFORE THEY BREAK IN!",
    "THE OTHERS ARE STILL OUT THERE. HURRY!",
    "WE HEARD YOUR ENGINE - WE KNEW IT WAS YOU.",
    "THE DOOR WILL NOT HOLD MUCH LONGER. GO!",
    "DRIVE FAST AND DO NOT STOP FOR ANYTHING.",
    "WE RAN OUT OF FOOD TWO DAYS AGO.",
    "THEY CAME AT NIGHT. WE ARE ALL THAT IS LEFT.",
};

// A mission's title, from the comment on its file's second line
// ("Mission 2: Old town - the streets fill up" gives "OLD TOWN").
std::string MissionTitle(const std::string& text)
{
    // The first match anywhere in the text counts. The capture ends before the first hyphen, with
    // trailing spaces left out, so a title that has a hyphen of its own is cut there. A comment
    // without a subtitle works too, because its closing marker begins with a hyphen. No match
    // gives an empty title, which WriteDialogues leaves out of the heading.
    std::smatch m;
    static const std::regex titleRe("<!-- *Mission [0-9]+: *([^-]+?) *(-|-->)");
    std::string title = std::regex_search(text, m, titleRe) ? m[1].str() : std::string();
    // Glyph has capitals only. The unsigned char parameter matters because toupper is undefined
    // for negative values, which bytes above 127 can be in a plain char.
    std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::toupper(c); });
    return title;
}

// The dialogue a rescue shows when it empties a hideout: one picture per
// objective of every mission file (their materials are in
// media/Hud/Dialogues.material).
void WriteDialogues(ContentContext& ctx)
{
    // Matches this exact spelling: id as the first attribute, in double quotes, digits only.
    // Objectives written otherwise get no picture.
    static const std::regex objectiveRe("<objective id=\"([0-9]+)\"");
    // Counts across all missions, not per file, so the eight survivor lines keep rotating: the
    // ninth dialogue starts again with the first line. It also tells at the end whether anything
    // was written.
    int said = 0;
    // Mission files are numbered from 1 without gaps; the first number that cannot be opened ends
    // the loop, and files after it are not seen.
    for (int n = 1;; ++n)
    {
        std::ifstream in(ctx.mediaDir + "/Scripts/Missions/mission_" + std::to_string(n) + ".mis");
        if (!in)
            break;
        std::stringstream buffer;
        buffer << in.rdbuf();
        // The regex iterator below points into this string, so it must be a named copy that
        // outlives the loop.
        const std::string text = buffer.str();
        const std::string title = MissionTitle(text);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), objectiveRe); it != std::sregex_iterator(); ++it)
        {
            const std::string id = (*it)[1].str();
            // Mission number and objective id make the file name, so an id used twice in one
            // mission would overwrite its first picture.
            const std::string name = "dialogue_" + std::to_string(n) + "_" + id;
            Image img = Panel(679, 154, {16, 18, 24, 225}, kWhite);
            const std::vector<std::string> lines = {
                "MISSION " + std::to_string(n) + (title.empty() ? "" : " - " + title),
                "HIDEOUT " + id + " IS EMPTY",
                kSurvivorLines[said++ % (sizeof kSurvivorLines / sizeof *kSurvivorLines)]};
            // The text has 679 - 16 = 663 pixels, enough for 37 characters at scale 3. A longer
            // line, such as the one of 44 characters that would need 789, brings all three lines
            // down to 2.
            int scale = 3;
            for (const std::string& line : lines)
                while (scale > 2 && TextWidth(line, scale) > img.w - 16)
                    --scale;
            DrawCentredLines(img, lines, scale, kYellow, 8, img.w - 8);
            WritePng(ctx.Path("Hud/" + name + ".png"), img);
        }
    }
    // Without this check, a wrong media folder would produce no dialogues and still be reported as
    // done.
    if (said == 0)
        throw std::runtime_error("no mission objective to write a dialogue for in " + ctx.mediaDir);
}

// The fonts come last, so an exception while writing the dialogues also leaves them uncopied. The
// statistics and shop pictures have registrations of their own: they still run if this one fails,
// and --only hud does not include them.
ContentRegistrar reg("hud", 60, [](ContentContext& ctx) {
    WriteMessages(ctx);
    WriteIcons(ctx);
    WriteDialogues(ctx);
    CopyFonts(ctx);
});
} // namespace

namespace
{
// The completed page's mission pictures and the failure page's backdrop.
void WriteStatsPictures(ContentContext& ctx)
{
    // The count is fixed here and does not follow the mission files. The sky's red reaches 60 + 95
    // + 85 = 240 in the bottom row of mission 17; past mission 20 it would exceed 255 and wrap in
    // the cast.
    for (int n = 1; n <= 17; ++n)
    {
        Image img(256, 192, {0, 0, 0, 255});
        // A dusk sky over a row of city blocks, tinted per mission.
        for (int y = 0; y < 192; ++y)
            img.Fill(0, y, 256, y + 1,
                     {static_cast<std::uint8_t>(60 + y / 2 + n * 5), static_cast<std::uint8_t>(30 + y / 4),
                      static_cast<std::uint8_t>(90 - y / 4 + n * 3), 255});
        for (int b = 0; b < 8; ++b)
        {
            // Heights look random but depend on b and n alone, so each run gives the same skyline.
            // They range from 40 to 109: the first block of mission 1 gets 40 + 23 = 63. The
            // tallest possible top is row 83, well below the label, which ends at row 50.
            const int h = 40 + ((b * 37 + n * 23) % 70);
            img.Fill(b * 32 + 2, 192 - h, b * 32 + 30, 192, {20, 20, 28, 255});
        }
        const std::string label = "MISSION " + std::to_string(n);
        DrawText(img, label, (256 - TextWidth(label, 3)) / 2, 30, 3, kYellow);
        WritePng(ctx.Path("Menu/mission" + std::to_string(n) + "_stats.png"), img);
    }
    // Starts out transparent, but the loop paints every row opaque, with red rising from 40 to
    // 103.
    Image failed(256, 192);
    for (int y = 0; y < 192; ++y)
        failed.Fill(0, y, 256, y + 1, {static_cast<std::uint8_t>(40 + y / 3), 0, 0, 255});
    WritePng(ctx.Path("Menu/mission_failed.png"), failed);
}

ContentRegistrar statsReg("mission stats pictures", 61, WriteStatsPictures);
} // namespace

namespace
{
// The shop's marks, bars, selector and car pictures.
void WriteShopPictures(ContentContext& ctx)
{
    auto out = [&](const std::string& name, const Image& img) { WritePng(ctx.Path("Menu/" + name + ".png"), img); };
    // Tests each pixel against a radius that depends on its angle, and leaves the rest
    // transparent.
    auto star = [](Rgba c) {
        Image img(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
            {
                // Offsets from the centre in units of 15 pixels, so a radius of 1 stays just
                // inside the 32-pixel picture.
                const float dx = (x + 0.5f - 16) / 15, dy = (y + 0.5f - 16) / 15;
                const float r = std::sqrt(dx * dx + dy * dy);
                // With the angle multiplied by 2.5, the absolute cosine repeats every 72 degrees,
                // which makes five points in a full turn. Cubing it narrows them, and the added
                // quarter turn only rotates the star.
                const float a = std::atan2(dy, dx);
                // Five points: the radius limit swings between 0.45 and 1.
                const float limit = 0.45f + 0.55f * std::pow(std::fabs(std::cos(a * 2.5f + 1.5708f)), 3.0f);
                if (r <= limit)
                    img.Set(x, y, c);
            }
        return img;
    };
    out("shop_itemstargrey", star({150, 150, 150, 255}));
    out("shop_itemstargreen", star({40, 230, 40, 255}));
    Image locked = Panel(96, 28, {60, 60, 60, 200}, {30, 30, 30, 255});
    DrawText(locked, "LOCKED", (96 - TextWidth("LOCKED", 2)) / 2, 7, 2, {170, 170, 170, 255});
    out("shop_itemlocked", locked);
    out("shop_itembuy", Panel(96, 28, {200, 120, 0, 110}, {255, 220, 40, 255}));
    out("shop_upgradebargray", Image(4, 4, {90, 90, 90, 255}));
    out("shop_upgradebarowned", Image(4, 4, {40, 210, 40, 255}));
    out("shop_upgradebaractive", Image(4, 4, {255, 200, 30, 255}));
    out("shop_selectorframe", Panel(192, 48, {0, 0, 0, 120}, {120, 120, 120, 255}));
    out("shop_selectorframeactive", Panel(192, 48, {60, 30, 0, 160}, {255, 200, 40, 255}));
    Image left(32, 32), right(32, 32);
    for (int y = 0; y < 32; ++y)
    {
        // Half the arrow's height at this row: 14 in the middle row 16, falling by one per row to
        // 1 at rows 3 and 29. Rows beyond that are skipped, as the fixed part of the widths below
        // would still draw a stub there.
        const int half = 14 - std::abs(y - 16);
        if (half > 0)
        {
            // The two arrows are exact mirror images: in the middle row the left one covers
            // columns 10 to 25 and the right one 6 to 21. A change to one needs the matching
            // change in the other.
            left.Fill(24 - half, y, 26, y + 1, kYellow);
            right.Fill(6, y, 8 + half, y + 1, kYellow);
        }
    }
    out("shop_arrowleft", left);
    out("shop_arrowright", right);
    // length and height measure the body in pixels without cabin and wheels; file completes the
    // name "shop_car_".
    struct Car
    {
        const char* file;
        const char* label;
        Rgba body;
        int length, height;
    };
    const Car cars[] = {
        {"ambulance", "AMBULANCE", {235, 235, 235, 255}, 200, 70}, {"armouredlimo", "LIMO", {70, 72, 82, 255}, 220, 44},
        {"bus", "BUS", {230, 180, 30, 255}, 230, 80},               {"policecar", "POLICE", {40, 60, 160, 255}, 180, 48},
        {"sportscar", "SPORTS", {210, 30, 30, 255}, 170, 36},       {"superkaldurcar", "SUPERCAR", {120, 200, 40, 255}, 180, 34},
        {"taxi", "TAXI", {250, 210, 20, 255}, 180, 50},
    };
    for (const Car& c : cars)
    {
        Image img(256, 120, {0, 0, 0, 0});
        // base is the lower edge of the body and the height of the wheel centres, so the lower
        // half of each wheel shows beneath it.
        const int x0 = (256 - c.length) / 2, base = 92;
        img.Fill(x0, base - c.height, x0 + c.length, base, c.body);
        // The cabin covers the middle three fifths of the length, 16 pixels above the body. For
        // the taxi that is columns 74 to 181 and rows 26 to 41. The bus is so tall that its cabin
        // starts at row -4, and the canvas cuts off the part above the edge.
        img.Fill(x0 + c.length / 5, base - c.height - 16, x0 + c.length * 4 / 5, base - c.height, c.body);
        img.Fill(x0 + c.length / 5 + 6, base - c.height - 12, x0 + c.length * 4 / 5 - 6, base - c.height - 2,
                 {120, 170, 220, 255});
        // The wheels sit 30 pixels in from either end whatever the length, and are drawn after the
        // body so that they cover it.
        img.Disc(static_cast<float>(x0 + 30), static_cast<float>(base), 14, {20, 20, 20, 255});
        img.Disc(static_cast<float>(x0 + c.length - 30), static_cast<float>(base), 14, {20, 20, 20, 255});
        DrawText(img, c.label, (256 - TextWidth(c.label, 2)) / 2, 104, 2, kWhite);
        out(std::string("shop_car_") + c.file, img);
    }
    // Row frames: the three level strips fill the frame; the row's name is
    // an overlay text above it.
    const char* rows[] = {"Armour", "Ramming", "Speed", "Machinegun", "Nitro", "Flamethrower", "Rockets", "Railgun"};
    // Two pictures per row name, a plain one and one with the suffix "_active". The name is not
    // drawn; it only goes into the file name in lower case, as in "shop_row_armour_active".
    for (const char* row : rows)
        for (bool active : {false, true})
        {
            Image img = Panel(96, 92, active ? Rgba{70, 40, 0, 200} : Rgba{0, 0, 0, 150},
                              active ? kYellow : Rgba{110, 110, 110, 255});
            std::string file = row;
            for (char& ch : file)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            out("shop_row_" + file + (active ? "_active" : ""), img);
        }
}

ContentRegistrar shopReg("shop pictures", 62, WriteShopPictures);
} // namespace
