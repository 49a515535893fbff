// The menus' pictures: the background, the maker's logo, the credits roll,
// one briefing and one loading picture per mission, and the menu font.
#include "ContentTool.h"
#include "PixelFont.h"

#include <filesystem>

namespace
{
using pixel::Canvas;
using pixel::Rgba;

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
    pixel::DrawSkyline(c, 11, 60, {6, 4, 6, 255}, {120, 90, 30, 255});
    return c;
}

Canvas MakeLogo()
{
    Canvas c(512, 256, {0, 0, 0, 0});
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
    int y = 20;
    for (const char* line : lines)
    {
        const std::string s = line;
        const bool heading = s == "VORLANX" || s == "PROGRAMMING" || s == "MUSIC & SOUND" || s == "BUILT WITH" ||
                             s == "CITY, CARS & ZOMBIES";
        pixel::DrawTextCentred(c, s, y, 3, heading ? Rgba{255, 200, 40, 255} : Rgba{235, 235, 235, 255});
        y += 24;
    }
    return c;
}

Rgba MissionColour(int n)
{
    const Rgba palette[] = {{40, 70, 120, 255}, {90, 40, 100, 255}, {30, 90, 60, 255}, {110, 60, 20, 255},
                            {100, 20, 30, 255}, {30, 80, 100, 255}};
    return palette[n % 6];
}

// A city map with the mission's streets, the car's start and the goals.
Canvas MakeBriefing(int n)
{
    Canvas c(512, 384, {20, 22, 26, 255});
    const Rgba road{70, 72, 78, 255}, block = MissionColour(n);
    for (int y = 0; y < c.height; y += 64)
        c.Fill(0, y + 40, c.width, 12, road);
    for (int x = 0; x < c.width; x += 80)
        c.Fill(x + 30, 0, 12, c.height, road);
    for (int y = 0; y < c.height; y += 64)
        for (int x = 0; x < c.width; x += 80)
            c.Fill(x + 46, y + 4, 30, 32, {static_cast<uint8_t>(block.r / 2), static_cast<uint8_t>(block.g / 2),
                                           static_cast<uint8_t>(block.b / 2), 255});
    uint32_t seed = static_cast<uint32_t>(n) * 2654435761u;
    for (int i = 0; i < 3 + n % 4; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        c.Disc(40 + static_cast<int>(seed >> 8) % 430, 120 + static_cast<int>(seed >> 18) % 240, 9,
               {40, 200, 60, 255}); // survivors
    }
    c.Disc(60, 340, 12, {250, 220, 40, 255}); // the car
    c.Fill(440, 320, 40, 40, {230, 40, 30, 255}); // the safe house
    c.Fill(0, 0, c.width, 70, {0, 0, 0, 200});
    pixel::DrawTextCentred(c, "MISSION " + std::to_string(n), 14, 6, {255, 210, 60, 255});
    return c;
}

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
    for (int n = 1; n <= 17; ++n)
    {
        pixel::WritePng(MakeBriefing(n), ctx.Path("Menu/briefing_mission" + std::to_string(n) + ".png"));
        pixel::WritePng(MakeLoading(n), ctx.Path("Menu/loading_mission" + std::to_string(n) + ".png"));
    }
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               ctx.Path("Menu/DejaVuSans-Bold.ttf"),
                               std::filesystem::copy_options::overwrite_existing);
});
} // namespace
