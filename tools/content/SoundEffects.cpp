// The game's sound effects: car, weapons, zombies, pickups, destructibles and
// the interface. Short, readable shapes: each sound is a few oscillators and
// filtered noise under an envelope, chosen to sound like its name.
#include "ContentTool.h"
#include "SoundSynth.h"

#include <cmath>
#include <map>

using namespace Synth;

namespace
{
// One sine gliding from f0 to f1 over the whole length. With a tau much shorter than that, most of
// what is heard lies near f0.
Buffer Thump(double seconds, double f0, double f1, double tau)
{
    Buffer b = Mono(seconds);
    AddSine(b, ExpGlide(f0, f1, seconds), 1.0);
    ExpDecay(b, 0, tau);
    return b;
}

// Each burst makes its own generator from the seed, so adding or removing one effect leaves the
// noise of the others unchanged.
Buffer NoiseBurst(uint32_t seed, double seconds, double cutoff, double tau)
{
    Rng r(seed);
    Buffer b = Mono(seconds);
    AddNoise(b, r, 1.0);
    LowPass(b, cutoff, 2);
    ExpDecay(b, 0, tau);
    return b;
}

// Inharmonic partials that ring like struck metal.
Buffer MetalRing(double seconds, double base, double tau)
{
    Buffer b = Mono(seconds);
    // The ratios are not whole numbers, so the partials do not fuse into one note: a base of 420
    // gives 420, 1159, 2268 and 3751 Hz, each weaker than the one before.
    const double ratios[] = {1.0, 2.76, 5.40, 8.93};
    for (int i = 0; i < 4; ++i)
        AddSine(b, Const(base * ratios[i]), 0.5 / (i + 1));
    ExpDecay(b, 0, tau);
    return b;
}

// One size factor drives the whole sound: a bigger one lengthens the decays, lowers thump and
// ring, and adds debris. At 1.4 the ring's base is 300 Hz with 8 pieces of debris; at 0.7 it is
// 600 Hz with 4.
Buffer Crash(uint32_t seed, double seconds, double size)
{
    Buffer b = NoiseBurst(seed, seconds, 2500 * size, 0.25 * size);
    Mix(b, Thump(seconds, 120 / size, 40, 0.2 * size), 1.2);
    Mix(b, MetalRing(seconds, 420 / size, 0.35 * size), 0.5, 0.02);
    Rng r(seed + 1);
    for (int i = 0; i < int(6 * size); ++i)  // debris
        Mix(b, MetalRing(0.3, 900 + 1400 * r.Uniform(), 0.05), 0.25, 0.08 + r.Uniform() * seconds * 0.6);
    // The fade follows the clipping, so the drive cannot lift the softened ends again.
    SoftClip(b, 1.5);
    Fade(b, 0.002, 0.05);
    return b;
}

Buffer Scrape(uint32_t seed, double seconds, double centre)
{
    Rng r(seed);
    Buffer b = Mono(seconds);
    AddNoise(b, r, 1.0);
    // The band's centre swings by 30 per cent seven times a second, between 1610 and 2990 Hz for a
    // centre of 2300.
    BandPass(b, [=](double t) { return centre * (1.0 + 0.3 * std::sin(2 * kPi * 7 * t)); }, 6.0);
    Tremolo(b, Const(23), 0.6);
    Fade(b, 0.02, 0.15);
    return b;
}

// A loop of n equal pulses per second over a period that holds whole pulses.
Buffer PulseLoop(double seconds, double rate, const std::function<Buffer()>& pulse)
{
    Buffer b = Mono(seconds);
    // Rounding to whole pulses keeps the gap across the loop point equal to the others, so the
    // real rate may differ slightly from the one asked for.
    int n = int(std::round(seconds * rate));
    for (int i = 0; i < n; ++i)
        Mix(b, pulse(), 1.0, i * seconds / n);
    return b;
}

// The overtones add 0.3 and 0.12 of amp, so the three sines together can reach 1.42 times amp.
Buffer Tone(double seconds, double f, double amp = 1.0, double tau = 0.25)
{
    Buffer b = Mono(seconds);
    AddSine(b, Const(f), amp);
    AddSine(b, Const(2 * f), amp * 0.3);
    AddSine(b, Const(3 * f), amp * 0.12);
    Fade(b, 0.004, 0.02);
    ExpDecay(b, 0.0, tau);
    return b;
}

// Notes in semitones above a base, one after the other.
Buffer Arpeggio(double base, const std::vector<int>& steps, double step, double tail, double tau = 0.3)
{
    // Each note lasts step + tail and overlaps the next. Four notes at 0.08 with a tail of 0.4
    // need 0.72 seconds: the last starts at 0.24 and ends exactly there.
    Buffer b = Mono(step * double(steps.size()) + tail);
    for (size_t i = 0; i < steps.size(); ++i)
        Mix(b, Tone(step + tail, base * std::pow(2.0, steps[i] / 12.0), 0.5, tau), 1.0, double(i) * step);
    return b;
}

// Both f0 and f1 must be above zero, since the pitch moves by their ratio: from 150 to 70 Hz it
// passes about 102 Hz halfway, before the vibrato of 4 per cent.
Buffer Groan(uint32_t seed, double seconds, double f0, double f1, double vowel)
{
    Rng r(seed);
    Buffer voice = Mono(seconds);
    // A vibrato-laden saw through two vowel formants, with breath.
    double vib = 4.5 + r.Uniform() * 2;
    Curve pitch = [=](double t) {
        double base = f0 * std::pow(f1 / f0, t / seconds);
        return base * (1.0 + 0.04 * std::sin(2 * kPi * vib * t));
    };
    AddSaw(voice, pitch, 0.6);
    AddNoise(voice, r, 0.15);
    // The filters work in place, so each formant needs its own copy of the unfiltered voice.
    Buffer a = voice, c = voice;
    BandPass(a, Const(vowel), 5);
    BandPass(c, Const(vowel * 2.6), 7);
    Buffer out = Mono(seconds);
    Mix(out, a, 1.0);
    Mix(out, c, 0.5);
    LowPass(out, 2500);
    // The fade-out grows with the length, taking the last 40 per cent of a groan, or 0.56 of 1.4
    // seconds.
    Fade(out, 0.12, seconds * 0.4);
    return out;
}

// Each key also becomes the file name under Sounds, so changing its spelling renames the
// recording. A key used twice would keep only the later sound.
std::map<std::string, Buffer> MakeEffects()
{
    std::map<std::string, Buffer> fx;

    // ---- car
    {
        Buffer b = Thump(0.6, 180, 60, 0.12);
        Mix(b, MetalRing(0.6, 310, 0.18), 0.6);
        Mix(b, NoiseBurst(11, 0.6, 1800, 0.08), 0.7);
        SoftClip(b, 2.0);
        fx["car_damage"] = b;
    }
    {
        Rng r(12);
        Buffer b = Mono(2.0);
        AddNoise(b, r, 1.0);
        BandPass(b, [](double t) { return 1350 + 180 * std::sin(2 * kPi * 1.5 * t); }, 14);
        AddSine(b, [](double t) { return 1400 + 60 * std::sin(2 * kPi * 3 * t); }, 0.25);
        Tremolo(b, Const(9), 0.3);
        // Noise does not meet itself at the ends, so the loop point needs this cross-fade; it
        // comes last, once filter and tremolo have shaped the sound.
        MakeLoop(b, 0.25);
        fx["car_tire_skid"] = b;
    }
    fx["car_crash"] = Crash(13, 1.6, 1.4);
    fx["car_crash_small"] = Crash(14, 0.7, 0.7);
    fx["car_scratch"] = Scrape(15, 1.0, 2300);
    fx["car_scratch_small"] = Scrape(16, 0.45, 3200);
    {
        Rng r(17);
        Buffer b = Mono(2.0);
        AddNoise(b, r, 1.0);
        // The centre drifts between 600 and 1200 Hz, one swing in two seconds, over a steady 55 Hz
        // saw.
        BandPass(b, [](double t) { return 900 + 300 * std::sin(2 * kPi * 0.5 * t); }, 2);
        AddSaw(b, Const(55), 0.3);
        LowPass(b, 3000);
        MakeLoop(b, 0.3);
        fx["car_nitro_loop"] = b;
    }

    // ---- weapons: loops and shots
    fx["weapon_machinegun"] = PulseLoop(1.0, 14, [] {
        // A pulse fills its slot of 1/14 second, about 0.071, and decays with 0.012, so it has
        // nearly died away when the next begins. The fixed seed makes all shots alike.
        Buffer s = NoiseBurst(21, 1.0 / 14, 5000, 0.012);
        Mix(s, Thump(1.0 / 14, 240, 90, 0.015), 0.9);
        Mix(s, MetalRing(1.0 / 14, 2100, 0.01), 0.2);
        return s;
    });
    {
        Buffer b = NoiseBurst(22, 1.2, 1600, 0.5);
        Rng r(23);
        Buffer hiss = Mono(1.2);
        AddNoise(hiss, r, 0.5);
        BandPass(hiss, ExpGlide(3000, 700, 1.2), 3);
        Mix(b, hiss);
        Mix(b, Thump(1.2, 90, 45, 0.15), 0.8);
        Fade(b, 0.003, 0.2);
        fx["weapon_rocket_lancher"] = b;
    }
    {
        Buffer b = Mono(0.9);
        // Both glides finish before the 0.9 seconds are over, the higher one first, so the zap
        // drops quickly.
        AddSaw(b, ExpGlide(2400, 160, 0.5), 0.5);
        AddSine(b, ExpGlide(5200, 900, 0.3), 0.4);
        Rng r(24);
        AddNoise(b, r, 0.2);
        ExpDecay(b, 0.02, 0.22);
        Fade(b, 0.002, 0.1);
        fx["weapon_railgun"] = b;
    }
    {
        Rng r(25);
        Buffer b = Mono(2.0);
        AddNoise(b, r, 1.0);
        LowPass(b, 900, 2);
        Buffer crackle = Mono(2.0);
        // Sixty pops of 0.02 seconds, each with its own seed, start no later than about 1.95 and
        // so end inside the two seconds.
        for (int i = 0; i < 60; ++i)
            Mix(crackle, NoiseBurst(100 + uint32_t(i), 0.02, 6000, 0.004), 0.6, r.Uniform() * 1.95);
        Mix(b, crackle);
        Tremolo(b, Const(6), 0.25);
        MakeLoop(b, 0.3);
        fx["weapon_flamethrower"] = b;
    }
    {
        Buffer b = Thump(1.0, 110, 35, 0.2);
        Mix(b, NoiseBurst(26, 1.0, 700, 0.15), 0.8);
        Rng r(27);
        Buffer whistle = Mono(1.0);
        AddSine(whistle, ExpGlide(1800, 900, 0.8), 0.15, 0.15, 0.8);
        Fade(whistle, 0.2, 0.1);
        Mix(b, whistle);
        fx["weapon_mortar"] = b;
    }
    {
        Buffer b = Mono(0.12);
        Mix(b, MetalRing(0.12, 2800, 0.01), 0.8);
        // A second, duller click 30 ms after the metallic one.
        Mix(b, NoiseBurst(28, 0.12, 8000, 0.004), 0.6, 0.03);
        fx["weapon_empty"] = b;
    }
    {
        Buffer b = Crash(29, 1.5, 1.2);
        Mix(b, Thump(1.5, 70, 25, 0.5), 1.0);
        SoftClip(b, 1.2);
        fx["weapon_rocket_hit"] = b;
    }

    // ---- zombies
    {
        Buffer b = Groan(31, 1.4, 150, 70, 600);
        Mix(b, NoiseBurst(32, 1.4, 600, 0.4), 0.2, 0.6);  // gurgle
        fx["zombie_normal_male_death"] = b;
    }
    {
        Buffer b = Crash(33, 1.3, 1.0);
        Buffer splat = NoiseBurst(34, 1.3, 400, 0.3);
        Tremolo(splat, Const(30), 0.7);
        Mix(b, splat, 1.0);
        fx["zombie_explode"] = b;
    }
    {
        Buffer b = Groan(35, 0.7, 210, 160, 800);
        // Clipping before the thump is mixed in roughens the voice alone and leaves the blow
        // undistorted.
        SoftClip(b, 3.0);
        Mix(b, Thump(0.7, 160, 70, 0.06), 0.6, 0.35);
        fx["zombie_attack"] = b;
    }
    fx["zombie_moan_1"] = Groan(36, 2.4, 105, 85, 500);
    fx["zombie_moan_2"] = Groan(37, 2.8, 90, 120, 420);
    fx["zombie_moan_3"] = Groan(38, 2.2, 125, 75, 560);

    // ---- pickups
    {
        Rng r(41);
        Buffer b = Mono(0.8);
        AddNoise(b, r, 0.7);
        BandPass(b, ExpGlide(400, 4000, 0.7), 4);
        AddSine(b, ExpGlide(200, 900, 0.7), 0.3);
        Fade(b, 0.05, 0.15);
        fx["pickup_turbo"] = b;
    }
    fx["pickup_money"] = Arpeggio(1318.5, {0, 7}, 0.07, 0.35, 0.15);
    fx["pickup_health"] = Arpeggio(523.25, {0, 4, 7, 12}, 0.08, 0.4);
    // The weapons share the same two clacks; only the pitch of the closing two-note figure tells
    // them apart.
    auto weaponPickup = [](uint32_t seed, double pitch) {
        Buffer b = Mono(0.55);
        Mix(b, MetalRing(0.2, 1500, 0.02), 0.6);          // clack
        Mix(b, MetalRing(0.2, 1100, 0.02), 0.6, 0.09);    // clack-clack
        Mix(b, Arpeggio(pitch, {0, 5}, 0.08, 0.25, 0.12), 0.7, 0.18);
        (void)seed;
        return b;
    };
    fx["pickup_railgun"] = weaponPickup(42, 880);
    fx["pickup_rockets"] = weaponPickup(43, 587);
    fx["pickup_flamer"] = weaponPickup(44, 440);
    fx["pickup_machinegun"] = weaponPickup(45, 698);
    fx["pickup_mortar"] = weaponPickup(46, 349);
    fx["pickup_default"] = Arpeggio(987.8, {0, 12}, 0.05, 0.15, 0.08);

    // ---- destructibles, by material
    fx["destruct_metal"] = Crash(51, 0.9, 0.9);
    {
        Buffer b = NoiseBurst(52, 0.8, 1200, 0.12);
        Mix(b, Thump(0.8, 260, 120, 0.05), 0.8);
        // The splinters start at 500, 650, 800 and 950 Hz, spaced 0.12 seconds apart; the last
        // ends at 0.66, inside the 0.8.
        for (int i = 0; i < 4; ++i)
            Mix(b, Thump(0.2, 500 + 150 * i, 200, 0.02), 0.4, 0.1 + 0.12 * i);  // splinters
        fx["destruct_wood"] = b;
    }
    {
        Buffer b = NoiseBurst(53, 1.0, 9000, 0.2);
        // Together with the burst's own low-pass at 9000 this leaves a bright band from 2000 Hz
        // up, with no body beneath the shards.
        HighPass(b, 2000);
        Rng r(54);
        for (int i = 0; i < 14; ++i)
            Mix(b, MetalRing(0.25, 2500 + 3000 * r.Uniform(), 0.04), 0.3, r.Uniform() * 0.6);
        fx["destruct_glass"] = b;
    }
    {
        Buffer b = NoiseBurst(55, 0.6, 3000, 0.06);
        Mix(b, Thump(0.6, 400, 180, 0.04), 0.6);
        fx["destruct_plastic"] = b;
    }
    {
        Buffer b = NoiseBurst(56, 1.2, 500, 0.35);
        Mix(b, Thump(1.2, 80, 40, 0.3), 1.0);
        fx["destruct_concrete"] = b;
    }

    // ---- interface
    fx["ui_menu_accept"] = Arpeggio(660, {0, 7}, 0.05, 0.12, 0.08);
    fx["ui_menu_highlight"] = Tone(0.08, 1760, 0.4, 0.02);
    {
        Buffer b = Mono(0.45);
        // Two squares 6 Hz apart beat against each other six times a second, which gives the
        // buzzer its rough sound.
        AddSquare(b, Const(110), 0.4);
        AddSquare(b, Const(116), 0.4);
        LowPass(b, 1500);
        Fade(b, 0.005, 0.05);
        fx["ui_menu_not_enough_money"] = b;
    }
    {
        Buffer b = Mono(0.7);
        Mix(b, MetalRing(0.3, 1900, 0.03), 0.5);               // drawer
        Mix(b, Arpeggio(2093, {0}, 0.1, 0.5, 0.2), 0.8, 0.12);   // bell
        fx["ui_shop_buy"] = b;
    }
    for (int n = 1; n <= 10; ++n)
    {
        // More coins for a bigger payment.
        std::vector<int> steps;
        // Major chord notes over three octaves, one entry for each possible payment. The outer
        // loop must not run past these ten; payment 3 plays 0, 4 and 7.
        const int scale[] = {0, 4, 7, 12, 16, 19, 24, 28, 31, 36};
        for (int i = 0; i < n; ++i)
            steps.push_back(scale[i]);
        fx["ui_combo_payment_" + std::to_string(n)] = Arpeggio(523.25, steps, 0.06, 0.35, 0.15);
    }
    // A higher multiplier plays more notes and starts higher: x2 has two notes from 4 semitones
    // above 440 Hz, x7 has seven from 14 above, each a semitone over the last.
    for (int x = 2; x <= 7; ++x)
    {
        Buffer b = Mono(0.3 + 0.09 * x);
        for (int i = 0; i < x; ++i)
            Mix(b, Tone(0.2, 440 * std::pow(2.0, (2 * x + i) / 12.0), 0.5, 0.05), 1.0, 0.09 * i);
        fx["ui_combo_x" + std::to_string(x)] = b;
    }
    // Negative steps fall below the base: -9 takes 392 Hz down to about 233.
    fx["ui_mission_failed"] = Arpeggio(392, {0, -2, -5, -9}, 0.28, 0.9, 0.5);
    fx["ui_mission_complited"] = Arpeggio(523.25, {0, 4, 7, 12, 7, 12}, 0.14, 0.9, 0.5);
    fx["ui_submission_failed"] = Arpeggio(330, {0, -6}, 0.18, 0.4, 0.25);
    fx["ui_submission_complited"] = Arpeggio(660, {0, 4, 7}, 0.1, 0.4, 0.25);
    {
        // At size 2.5 the thump starts at 48 Hz, the ring at 168 Hz, and 15 pieces of debris fall.
        Buffer b = Crash(61, 3.5, 2.5);
        Mix(b, Thump(3.5, 45, 20, 1.5), 1.2);
        Mix(b, NoiseBurst(62, 3.5, 250, 1.2), 1.0, 0.2);
        SoftClip(b, 1.3);
        fx["ui_city_explosion"] = b;
    }
    {
        Buffer b = Crash(63, 1.8, 1.6);
        Buffer horn = Mono(1.8);
        AddSaw(horn, Lerp(98, 82, 1.5), 0.4);
        LowPass(horn, 800);
        Fade(horn, 0.1, 0.5);
        // The horn is filtered and faded by itself, then enters 0.3 seconds after the crash.
        Mix(b, horn, 1.0, 0.3);
        fx["ui_hideout_destroyed"] = b;
    }
    {
        Buffer b = Mono(0.8);
        Mix(b, MetalRing(0.2, 700, 0.03), 0.5);  // handle
        Mix(b, Thump(0.4, 150, 70, 0.06), 1.0, 0.45);  // door shut
        Mix(b, NoiseBurst(64, 0.4, 1200, 0.04), 0.5, 0.45);
        fx["ui_get_out_the_car"] = b;
    }
    return fx;
}

ContentRegistrar reg("sound_effects", 50, [](ContentContext& ctx) {
    for (auto& kv : MakeEffects())
    {
        // Levels are evened out here, so the gains in the recipes matter as ratios within one
        // effect, and as drive where SoftClip follows.
        Normalise(kv.second, 0.85);
        WriteOgg(ctx.Path("Sounds/" + kv.first + ".ogg"), kv.second, 0.3f);
    }
});
} // namespace
