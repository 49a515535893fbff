// The menus' pictures: the background, the maker's logo, the credits roll,
// one briefing map and one loading picture per mission, and the menu font.
#include "ContentTool.h"
#include "PixelFont.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace
{
using pixel::Canvas;
using pixel::Rgba;

// Lays an opaque vertical gradient, then a skyline on top. The colour runs from (10, 4, 16) in the
// top row to (69, 9, 8) in the bottom one, since t stops just short of 1.
Canvas MakeBackground()
{
    Canvas c(256, 192, {0, 0, 0, 255});
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
        {
            const float t = static_cast<float>(y) / c.height;
            c.at(x, y) = {static_cast<uint8_t>(10 + 60 * t), static_cast<uint8_t>(4 + 6 * t),
                          static_cast<uint8_t>(8 + 8 * (1 - t)), 255};
        }
    // Has to follow the loop, which sets every pixel and would wipe the skyline out.
    pixel::DrawSkyline(c, 11, 60, {6, 4, 6, 255}, {120, 90, 30, 255});
    return c;
}

Canvas MakeLogo()
{
    Canvas c(512, 256, {0, 0, 0, 0});
    // The smaller black disc over the red one leaves a ring 14 pixels wide. Its inside is opaque
    // black, while the canvas around it stays transparent.
    c.Disc(256, 92, 60, {150, 10, 10, 255});
    c.Disc(256, 92, 46, {0, 0, 0, 255});
    c.Fill(226, 62, 60, 12, {230, 230, 220, 255});
    c.Fill(250, 62, 12, 62, {230, 230, 220, 255});
    pixel::DrawTextCentred(c, "TALVOR", 170, 8, {235, 235, 220, 255});
    pixel::DrawTextCentred(c, "PRESENTS", 232, 3, {200, 40, 30, 255});
    return c;
}

Canvas MakeCredits()
{
    // Shown whole on a panel of about the same shape, scrolled and wrapped.
    Canvas c(512, 512, {0, 0, 0, 0});
    const char* const lines[] = {"VORLANX", "", "", "PROGRAMMING", "THE VORLANX TEAM", "", "CITY, CARS & ZOMBIES",
                                 "MADE BY OUR CONTENT TOOL", "", "MUSIC & SOUND", "SYNTHESISED IN HOUSE", "",
                                 "BUILT WITH", "OGRE, OIS, BULLET", "OPENAL SOFT, VORBIS", "THEORA, GTK",
                                 "DEJAVU FONTS", "", "", "THANK YOU FOR PLAYING!"};
    // Empty strings still move y on by 24, which makes the gaps. The twentieth line starts at 20 +
    // 19 * 24 = 476; one more would start at 500, with just 12 rows left.
    int y = 20;
    for (const char* line : lines)
    {
        const std::string s = line;
        // Headings are recognised by their exact text, so a heading reworded in the list must be
        // reworded here too or it loses its gold colour.
        const bool heading = s == "VORLANX" || s == "PROGRAMMING" || s == "MUSIC & SOUND" || s == "BUILT WITH" ||
                             s == "CITY, CARS & ZOMBIES";
        pixel::DrawTextCentred(c, s, y, 3, heading ? Rgba{255, 200, 40, 255} : Rgba{235, 235, 235, 255});
        y += 24;
    }
    return c;
}

// The six colours repeat: mission 1 takes the second entry, mission 6 the first, and mission 7
// looks like mission 1 again. n must not be negative.
Rgba MissionColour(int n)
{
    const Rgba palette[] = {{40, 70, 120, 255}, {90, 40, 100, 255}, {30, 90, 60, 255}, {110, 60, 20, 255},
                            {100, 20, 30, 255}, {30, 80, 100, 255}};
    return palette[n % 6];
}

// Where a mission's goals stand, read from its file ("x" and "y" of the
// safe house, the rescue points with their survivors, the final finish).
struct MissionGoals
{
    struct Point
    {
        int x = 0, y = 0, survivors = 0;
    };
    std::vector<Point> safeHouses, rescues, finishes;
};

// Accepts whole numbers only: x="-1200" gives -1200, but x="12.5" counts as missing and throws.
// The \b keeps "x" from matching the end of a longer word such as "index".
int Attribute(const std::string& tag, const char* name, const std::string& file)
{
    std::smatch m;
    if (!std::regex_search(tag, m, std::regex(std::string("\\b") + name + "=\"(-?[0-9]+)\"")))
        throw std::runtime_error(file + ": \"" + name + "\" missing in " + tag);
    return std::stoi(m[1]);
}

MissionGoals ReadMissionGoals(const std::string& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read the mission file " + file + " for its briefing map");
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    MissionGoals goals;
    // The \1 ties the closing tag to the opening name, and the lazy body ends at the first such
    // tag. [\s\S] is used because a dot would not cross line breaks.
    const std::regex element("<(triggerSaveHouse|triggerStopToRescue|triggerGameFinish)\\b([^>]*)>([\\s\\S]*?)</\\1>");
    // The iterator refers to both s and element without copying them, so they have to be named
    // locals that outlive the loop.
    for (auto it = std::sregex_iterator(s.begin(), s.end(), element); it != std::sregex_iterator(); ++it)
    {
        const std::string kind = (*it)[1], tag = (*it)[2], body = (*it)[3];
        MissionGoals::Point p;
        p.x = Attribute(tag, "x", file);
        p.y = Attribute(tag, "y", file);
        if (kind == "triggerSaveHouse")
            goals.safeHouses.push_back(p);
        else if (kind == "triggerGameFinish")
            goals.finishes.push_back(p);
        else
        {
            std::smatch c;
            // Unlike x and y, the count may be absent: survivors then stays 0, and MakeBriefing
            // draws the disc without a number.
            if (std::regex_search(body, c, std::regex("civiliansToRescue=\"([0-9]+)\"")))
                p.survivors = std::stoi(c[1]);
            goals.rescues.push_back(p);
        }
    }
    return goals;
}

const Rgba kSurvivorsColour{40, 200, 60, 255}, kSafeHouseColour{230, 40, 30, 255}, kFinishColour{60, 140, 250, 255};

// The city's 8 x 8 blocks with the mission's goals where they stand, north
// (the file's "y") up, and a legend for the marks below the map. The
// briefing panel is 16:9, and so is the picture, so the blocks stay square.
Canvas MakeBriefing(int n, const MissionGoals& goals)
{
    Canvas c(640, 360, {20, 22, 26, 255});
    const Rgba road{70, 72, 78, 255}, block = MissionColour(n);
    // 16800 units across the city (blocks of 1600, roads of 480), with a
    // margin for goals at its edge.
    const int mapTop = 74, mapSize = 240, mapLeft = (c.width - mapSize) / 2;
    // 240 pixels for 17400 units leaves 300 units of margin on each side of the city.
    const float scale = mapSize / 17400.0f;
    auto mapX = [&](int x) { return mapLeft + mapSize / 2 + static_cast<int>(x * scale); };
    // Subtracts because picture rows grow downwards: y = 8320 scales to 114 and lands on row 194 -
    // 114 = 80, near the top.
    auto mapY = [&](int y) { return mapTop + mapSize / 2 - static_cast<int>(y * scale); };
    c.Fill(mapX(-8320), mapY(8320), static_cast<int>(16640 * scale), static_cast<int>(16640 * scale), road);
    // Half a block is 11 pixels, so blocks are 22 wide. Their centres lie 2080 units or 28 to 29
    // pixels apart, which leaves 6 or 7 pixels of road showing between them.
    const int half = static_cast<int>(800 * scale);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            c.Fill(mapX(-7280 + 2080 * i) - half, mapY(-7280 + 2080 * j) - half, 2 * half, 2 * half,
                   {static_cast<uint8_t>(block.r / 2), static_cast<uint8_t>(block.g / 2),
                    static_cast<uint8_t>(block.b / 2), 255});
    for (const auto& p : goals.safeHouses)
        c.Fill(mapX(p.x) - 7, mapY(p.y) - 7, 14, 14, kSafeHouseColour);
    for (const auto& p : goals.finishes)
        c.Fill(mapX(p.x) - 7, mapY(p.y) - 7, 14, 14, kFinishColour);
    // Rescue points come last, so they cover a square mark at the same spot.
    for (const auto& p : goals.rescues)
    {
        c.Disc(mapX(p.x), mapY(p.y), 7, kSurvivorsColour);
        if (p.survivors > 0)
            pixel::DrawText(c, std::to_string(p.survivors), mapX(p.x) + 10, mapY(p.y) - 7, 2, {235, 235, 220, 255});
    }
    c.Fill(0, 0, c.width, 66, {0, 0, 0, 200});
    pixel::DrawTextCentred(c, "MISSION " + std::to_string(n), 12, 6, {255, 210, 60, 255});

    // The legend: one mark and its meaning per kind the map shows.
    struct Entry
    {
        bool disc;
        Rgba colour;
        const char* text;
    };
    std::vector<Entry> legend;
    if (!goals.rescues.empty())
        legend.push_back({true, kSurvivorsColour, "SURVIVORS"});
    // Added even when the file has no safe house, so the legend always has at least one entry.
    legend.push_back({false, kSafeHouseColour, goals.rescues.empty() ? "START" : "SAFE HOUSE, START"});
    if (!goals.finishes.empty())
        legend.push_back({false, kFinishColour, "FINISH"});
    const int legendTop = mapTop + mapSize + 12, gap = 24;
    int width = 0;
    for (const Entry& e : legend)
        width += 20 + pixel::TextWidth(e.text, 2) + gap;
    // The sum includes a gap after the last entry, which is taken off before centring. With texts
    // 100 and 60 wide, width is 144 + 104 = 248 and x becomes (640 - 224) / 2 = 208.
    int x = (c.width - (width - gap)) / 2;
    for (const Entry& e : legend)
    {
        // Disc takes a centre and Fill a top left corner; the 7 added here puts both marks in the
        // same 14-pixel box.
        if (e.disc)
            c.Disc(x + 7, legendTop + 7, 7, e.colour);
        else
            c.Fill(x, legendTop, 14, 14, e.colour);
        pixel::DrawText(c, e.text, x + 20, legendTop, 2, {235, 235, 220, 255});
        // Must advance by the same amount as the sum above, or the row drifts off centre.
        x += 20 + pixel::TextWidth(e.text, 2) + gap;
    }
    return c;
}

// Fades from black at the top to almost the full mission colour at the bottom, the same colour
// that MakeBriefing halves for its blocks.
Canvas MakeLoading(int n)
{
    Canvas c(512, 384, {0, 0, 0, 255});
    const Rgba tint = MissionColour(n);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
        {
            const float t = static_cast<float>(y) / c.height;
            c.at(x, y) = {static_cast<uint8_t>(tint.r * t), static_cast<uint8_t>(tint.g * t),
                          static_cast<uint8_t>(tint.b * t), 255};
        }
    pixel::DrawSkyline(c, 100 + static_cast<uint32_t>(n), 160, {10, 10, 14, 255}, {200, 170, 60, 255});
    pixel::DrawTextCentred(c, "MISSION " + std::to_string(n), 60, 7, {235, 235, 220, 255});
    return c;
}

ContentRegistrar gMenuTextures("menu-textures", 5, [](ContentContext& ctx) {
    pixel::WritePng(MakeBackground(), ctx.Path("Menu/menu_background.png"));
    pixel::WritePng(MakeLogo(), ctx.Path("Menu/splash_logo.png"));
    pixel::WritePng(MakeCredits(), ctx.Path("Menu/credits.png"));
    // Each of the 17 mission files must exist and give x and y for its goals. Otherwise
    // ReadMissionGoals throws, and the remaining pictures and the font copy are skipped.
    for (int n = 1; n <= 17; ++n)
    {
        const std::string missionFile = ctx.mediaDir + "/Scripts/Missions/mission_" + std::to_string(n) + ".mis";
        pixel::WritePng(MakeBriefing(n, ReadMissionGoals(missionFile)),
                        ctx.Path("Menu/briefing_mission" + std::to_string(n) + ".png"));
        pixel::WritePng(MakeLoading(n), ctx.Path("Menu/loading_mission" + std::to_string(n) + ".png"));
    }
    // The font must be installed at this exact path, or copy_file throws. Without
    // overwrite_existing a second run would throw as well, because the target is already there.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               ctx.Path("Menu/DejaVuSans-Bold.ttf"),
                               std::filesystem::copy_options::overwrite_existing);
});
} // namespace
