// Textures of the car effects: the four damage overlays of the car bodies,
// the skid-mark strip and the smoke and fire particles. Written as PNG by a
// small stored-deflate encoder, so the tool needs no image library.
#include "ContentTool.h"
#include "PixelImage.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace
{
using pixel::Rgba;
using pixel::WritePng;

std::uint8_t Byte(float v)
{
    return static_cast<std::uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255));
}

std::vector<Rgba> Make(int w, int h, const std::function<Rgba(float, float)>& f)
{
    std::vector<Rgba> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[y * w + x] = f((x + 0.5f) / w, (y + 0.5f) / h);
    return px;
}

// Tileable value noise from a few octaves of a wrapped grid.
struct Noise
{
    explicit Noise(unsigned seed)
    {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> d(0, 1);
        for (float& v : grid)
            v = d(rng);
    }
    float At(int x, int y) const { return grid[(y & 31) * 32 + (x & 31)]; }
    float Smooth(float u, float v, int cells) const
    {
        const float x = u * cells, y = v * cells;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - x0, fy = y - y0;
        const int m = cells;
        auto g = [&](int i, int j) { return At(((i % m) + m) % m, ((j % m) + m) % m); };
        const float a = g(x0, y0) + (g(x0 + 1, y0) - g(x0, y0)) * fx;
        const float b = g(x0, y0 + 1) + (g(x0 + 1, y0 + 1) - g(x0, y0 + 1)) * fx;
        return a + (b - a) * fy;
    }
    float Fractal(float u, float v) const
    {
        return 0.5f * Smooth(u, v, 4) + 0.3f * Smooth(u, v, 8) + 0.2f * Smooth(u, v, 16);
    }
    float grid[32 * 32];
};

// Damage overlay multiplied over the paint: grime and scorch patches that
// spread with the damage (amount 0.25 light scuffs .. 1 burnt out).
void DamageTexture(ContentContext& ctx, const std::string& name, float amount, unsigned seed)
{
    Noise n(seed);
    auto px = Make(128, 128, [&](float u, float v) {
        const float f = n.Fractal(u, v);
        const float scorch = std::fmax(0.0f, (f - (1.0f - amount)) / std::fmax(0.05f, amount));
        float shade = 1.0f - 0.35f * amount - 0.65f * std::fmin(1.0f, scorch * 1.6f);
        if (amount >= 1.0f)
            shade = 0.12f + 0.18f * f;
        const float rust = 0.1f * amount * scorch;
        return Rgba{Byte(shade + rust), Byte(shade), Byte(shade - rust), 255};
    });
    WritePng(ctx.Path("Textures/Cars/" + name), 128, 128, px);
}

ContentRegistrar reg("car_textures", 20, [](ContentContext& ctx) {
    DamageTexture(ctx, "car_damage_75.png", 0.25f, 11);
    DamageTexture(ctx, "car_damage_50.png", 0.5f, 12);
    DamageTexture(ctx, "car_damage_25.png", 0.75f, 13);
    DamageTexture(ctx, "car_damage_0.png", 1.0f, 14);

    // Skid strip: the texture runs across the mark's width (v); the tread
    // blocks show as darker bands with soft edges.
    Noise grit(21);
    auto skid = Make(32, 64, [&](float u, float v) {
        const float edge = std::fmin(1.0f, std::fmin(u, 1 - u) * 6);
        const float tread = (static_cast<int>(u * 6) % 2) ? 0.85f : 0.6f;
        const float a = edge * tread * (0.75f + 0.25f * grit.Smooth(u, v, 8));
        return Rgba{12, 12, 12, Byte(a)};
    });
    WritePng(ctx.Path("Textures/Decals/skidmarks01.png"), 32, 64, skid);

    Noise puff(31);
    auto smoke = Make(64, 64, [&](float u, float v) {
        const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
        const float a = std::fmax(0.0f, 1 - d) * (0.6f + 0.4f * puff.Fractal(u, v));
        return Rgba{200, 200, 200, Byte(a)};
    });
    WritePng(ctx.Path("Textures/Particles/car_smoke.png"), 64, 64, smoke);

    // The fire is added to the scene, which ignores alpha: its colour fades
    // to black with the alpha, or the corners would show as a lit square.
    auto fire = Make(64, 64, [&](float u, float v) {
        const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
        const float core = std::fmax(0.0f, 1 - d);
        const float a = core * (0.7f + 0.3f * puff.Fractal(u, v));
        return Rgba{Byte(a), Byte(a * (0.35f + 0.6f * core)), Byte(a * 0.1f * core), Byte(a)};
    });
    WritePng(ctx.Path("Textures/Particles/car_fire.png"), 64, 64, fire);

    // An explosion's shock wave: a bright ring with a soft inner glow and a
    // frayed rim, black (nothing added) outside the ring.
    Noise fray(41);
    auto wave = Make(128, 128, [&](float u, float v) {
        const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
        const float t = std::fmax(0.0f, 1 - std::fabs(d - 0.74f) / 0.22f);
        const float ring = t * t * (3 - 2 * t);
        const float glow = d < 0.74f ? 0.3f * d / 0.74f : 0.0f;
        const float a = std::fmin(1.0f, (ring + glow) * (0.7f + 0.3f * fray.Fractal(u, v)));
        return Rgba{Byte(a), Byte(a * 0.82f), Byte(a * 0.45f), Byte(a)};
    });
    WritePng(ctx.Path("Textures/Particles/explosion_wave.png"), 128, 128, wave);
});
} // namespace
