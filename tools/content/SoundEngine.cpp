// The cars' engine recordings, one set per car: idle, three gears that climb
// higher with each gear, a top-speed loop, two throttle-off decays, reverse
// and the start. Steady recordings are seamless loops (whole cycles, noise
// cross-faded over the loop point); gear recordings sweep up and join the
// next one at their ends.
#include "ContentTool.h"
#include "SoundSynth.h"

#include <cmath>

using namespace Synth;

namespace
{
struct EngineVoice
{
    const char* car;
    double idle;      // firing frequency at idle, Hz
    double top;       // at top speed
    double weights[6];  // harmonics 1..6
    double rough;     // noise share
    double lope;      // idle unevenness
    uint32_t seed;
};

const EngineVoice kVoices[] = {
    {"taxi", 38, 150, {1.0, 0.55, 0.35, 0.2, 0.1, 0.05}, 0.25, 0.10, 801},
    {"sports", 48, 230, {0.8, 0.7, 0.55, 0.4, 0.3, 0.2}, 0.35, 0.12, 802},
    {"limo", 30, 120, {1.0, 0.4, 0.15, 0.08, 0.04, 0.02}, 0.12, 0.05, 803},
    {"bus", 22, 80, {1.0, 0.8, 0.6, 0.3, 0.2, 0.1}, 0.45, 0.18, 804},
    {"ambulance", 34, 140, {1.0, 0.6, 0.4, 0.25, 0.1, 0.05}, 0.3, 0.10, 805},
    {"police", 40, 175, {0.9, 0.75, 0.45, 0.3, 0.15, 0.08}, 0.3, 0.14, 806},
    {"supercar", 60, 300, {0.7, 0.6, 0.6, 0.5, 0.45, 0.35}, 0.3, 0.06, 807},
};

// The engine at firing frequency f(t) with loudness a(t).
Buffer Engine(const EngineVoice& v, double seconds, const Curve& f, const Curve& a, uint32_t seed)
{
    Buffer out = Mono(seconds);
    for (int h = 0; h < 6; ++h)
    {
        double w = v.weights[h];
        AddSine(out, [&f, h](double t) { return f(t) * (h + 1); }, w * 0.4);
    }
    // Combustion roughness: noise pulsed at the firing rate.
    Rng rng(seed);
    Buffer noise = Mono(seconds);
    AddNoise(noise, rng, v.rough);
    LowPass(noise, 1800, 2);
    double phase = 0;
    for (size_t i = 0; i < noise.s.size(); ++i)
    {
        double t = double(i) / noise.rate;
        noise.s[i] *= float(0.5 + 0.5 * std::sin(2 * kPi * phase));
        phase += f(t) / noise.rate;
    }
    Mix(out, noise);
    for (size_t i = 0; i < out.s.size(); ++i)
        out.s[i] *= float(a(double(i) / out.rate));
    SoftClip(out, 1.6);
    return out;
}

// A steady loop: a whole number of cycles of the firing frequency and of
// the idle lope, noise cross-faded across the loop point.
Buffer SteadyLoop(const EngineVoice& v, double seconds, double f, double lopeDepth, double level, uint32_t seed)
{
    const double xfade = 0.15;
    double fw = std::round(f * seconds) / seconds;
    double lopeRate = std::round(3.0 * seconds) / seconds;
    Curve freq = [=](double t) { return fw * (1.0 + lopeDepth * std::sin(2 * kPi * lopeRate * t)); };
    Buffer b = Engine(v, seconds + xfade, freq, Const(level), seed);
    MakeLoop(b, xfade);
    return b;
}

void WriteCar(ContentContext& ctx, const EngineVoice& v)
{
    const std::string base = std::string("Sounds/engine_") + v.car + "_";
    auto out = [&](const char* state, Buffer b) {
        for (float& x : b.s)
            x *= 0.8f;  // one scale for all states keeps idle quieter than full throttle
        WriteOgg(ctx.Path(base + state + ".ogg"), b, 0.3f);
    };
    const double i = v.idle, t = v.top;
    out("idle", SteadyLoop(v, 1.5, i, v.lope * 0.05, 0.7, v.seed));
    out("gear1", Engine(v, 1.6, ExpGlide(i * 1.3, t * 0.80, 1.6), Const(1.0), v.seed + 1));
    out("gear2", Engine(v, 2.2, ExpGlide(t * 0.55, t * 0.90, 2.2), Const(1.0), v.seed + 2));
    out("gear3", Engine(v, 2.8, ExpGlide(t * 0.65, t * 1.00, 2.8), Const(1.0), v.seed + 3));
    out("topspeed", SteadyLoop(v, 1.5, t * 1.02, 0.004, 1.0, v.seed + 4));
    out("offslow", Engine(v, 2.4, ExpGlide(t * 0.8, i * 1.05, 2.4), Lerp(0.8, 0.6, 2.4), v.seed + 5));
    out("offfast", Engine(v, 1.0, ExpGlide(t * 0.8, i * 1.05, 0.6), Lerp(0.8, 0.6, 1.0), v.seed + 6));
    {
        // Reverse: the engine plus the whine of the reverse gear.
        Buffer acc = Engine(v, 1.8, ExpGlide(i * 1.2, t * 0.5, 1.8), Const(0.9), v.seed + 7);
        AddSine(acc, ExpGlide(i * 18, t * 7, 1.8), 0.12);
        out("reverse_acc", acc);
        const double seconds = 1.5;
        Buffer loop = SteadyLoop(v, seconds, t * 0.5, 0.003, 0.9, v.seed + 8);
        AddSine(loop, Const(std::round(t * 7 * seconds) / seconds), 0.12);
        out("reverse_loop", loop);
    }
    {
        // Start: the starter motor cranks, then the engine catches.
        Buffer start = Mono(1.4);
        Buffer crank = Engine(v, 0.6, Const(i * 0.35), Const(0.5), v.seed + 9);
        Tremolo(crank, Const(9), 0.8);
        Mix(start, crank);
        Mix(start, Engine(v, 0.8, ExpGlide(i * 2.2, i, 0.5), Const(0.8), v.seed + 10), 1.0, 0.6);
        out("start", start);
    }
}

ContentRegistrar reg("sound_engines", 52, [](ContentContext& ctx) {
    for (const EngineVoice& v : kVoices)
        WriteCar(ctx, v);
});
} // namespace
