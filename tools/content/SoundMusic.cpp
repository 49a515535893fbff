// The game's music and the soundtracks of the intro and outro videos: small
// pieces built from chords, a bass line, a melody and drums. The menu is
// slow and brooding, the chapter music drives; each has two pieces so the
// chapter music can move on to the other one when a piece ends.
#include "ContentTool.h"
#include "SoundSynth.h"

#include <cmath>

using namespace Synth;

namespace
{
double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

struct Chord
{
    int root;  // semitones from A4
    bool minor;
};

struct Piece
{
    uint32_t seed;
    double bpm;
    int bars;                 // 4 beats each
    std::vector<Chord> chords;  // one per bar, repeated
    bool drive;               // rock drums and distorted chords
    double padLevel;
    std::vector<int> melody;  // scale steps per beat (-99 rest), repeated
};

void AddPadNote(Buffer& l, Buffer& r, double f, double at, double len, double amp)
{
    Buffer a = Mono(len + 0.5), b = Mono(len + 0.5);
    AddSaw(a, Const(f * 0.997), amp);
    AddSaw(b, Const(f * 1.003), amp);
    LowPass(a, 1200, 2);
    LowPass(b, 1200, 2);
    Fade(a, 0.25, 0.5);
    Fade(b, 0.25, 0.5);
    Mix(l, a, 1.0, at);
    Mix(r, b, 1.0, at);
}

void AddPluck(Buffer& l, Buffer& r, double f, double at, double len, double amp, double pan)
{
    Buffer a = Mono(len);
    AddSquare(a, Const(f), amp, 0.3);
    AddSine(a, Const(f * 2), amp * 0.3);
    LowPass(a, 2500);
    Fade(a, 0.005, 0.05);
    ExpDecay(a, 0.0, len * 0.6);
    Mix(l, a, 1.0 - pan, at);
    Mix(r, a, pan, at);
}

void AddDrum(Buffer& l, Buffer& r, Rng& rng, int kind, double at, double amp)
{
    Buffer d = Mono(0.4);
    if (kind == 0)  // kick
    {
        AddSine(d, ExpGlide(140, 45, 0.12), amp);
        ExpDecay(d, 0, 0.12);
    }
    else if (kind == 1)  // snare
    {
        AddNoise(d, rng, amp * 0.8);
        AddSine(d, Const(190), amp * 0.4);
        LowPass(d, 5000);
        ExpDecay(d, 0, 0.07);
    }
    else  // hi-hat
    {
        AddNoise(d, rng, amp * 0.4);
        HighPass(d, 6000);
        ExpDecay(d, 0, 0.02);
    }
    // The hi-hat sits to the right, kick and snare in the middle.
    Mix(l, d, kind == 2 ? 0.5 : 1.0, at);
    Mix(r, d, 1.0, at);
}

Buffer Render(const Piece& p)
{
    const double beat = 60.0 / p.bpm;
    const double length = beat * 4 * p.bars + 1.5;
    Buffer l = Mono(length), r = Mono(length);
    Rng rng(p.seed);
    for (int bar = 0; bar < p.bars; ++bar)
    {
        const Chord& c = p.chords[size_t(bar) % p.chords.size()];
        double t0 = bar * 4 * beat;
        int third = c.minor ? 3 : 4;
        // chord: pad or distorted power chord
        for (int iv : {0, third, 7})
            AddPadNote(l, r, Note(c.root - 12 + iv), t0, 4 * beat, p.padLevel);
        // bass on eighths (drive) or on the beat
        int steps = p.drive ? 8 : 4;
        for (int s = 0; s < steps; ++s)
        {
            double at = t0 + s * 4 * beat / steps;
            int oct = (p.drive && s % 2) ? -24 + 12 : -24;
            AddPluck(l, r, Note(c.root + oct), at, 4 * beat / steps, p.drive ? 0.35 : 0.3, 0.5);
        }
        // melody on the beat from the chord's scale
        const int minorScale[] = {0, 2, 3, 5, 7, 8, 10, 12, 14};
        const int majorScale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14};
        for (int b = 0; b < 4; ++b)
        {
            int m = p.melody[size_t(bar * 4 + b) % p.melody.size()];
            if (m < 0 || m > 8)
                continue;
            int st = (c.minor ? minorScale : majorScale)[m];
            AddPluck(l, r, Note(c.root + st), t0 + b * beat, beat * 0.9, 0.22, 0.35 + 0.3 * rng.Uniform());
        }
        // drums
        for (int e = 0; e < 8; ++e)
        {
            double at = t0 + e * beat / 2;
            if (p.drive)
            {
                if (e % 4 == 0 || e == 5)
                    AddDrum(l, r, rng, 0, at, 0.9);
                if (e % 4 == 2)
                    AddDrum(l, r, rng, 1, at, 0.7);
                AddDrum(l, r, rng, 2, at, 0.5);
            }
            else
            {
                if (e == 0)
                    AddDrum(l, r, rng, 0, at, 0.6);
                if (e == 4)
                    AddDrum(l, r, rng, 1, at, 0.25);
                if (e % 2 == 1)
                    AddDrum(l, r, rng, 2, at, 0.2);
            }
        }
    }
    if (p.drive)
    {
        SoftClip(l, 1.4);
        SoftClip(r, 1.4);
    }
    Buffer s = ToStereo(l, r);
    Fade(s, 0.05, 1.2);
    Normalise(s, 0.8);
    return s;
}

Buffer Drone(uint32_t seed, double seconds, bool hopeful)
{
    Rng rng(seed);
    Buffer l = Mono(seconds), r = Mono(seconds);
    const std::vector<int> chord = hopeful ? std::vector<int>{0, 4, 7, 12} : std::vector<int>{0, 3, 6, 10};
    for (int iv : chord)
        AddPadNote(l, r, Note(-21 + iv), 0.0, seconds - 0.5, 0.18);
    if (!hopeful)  // heartbeat
        for (double t = 0.5; t < seconds - 1; t += 0.9)
        {
            AddDrum(l, r, rng, 0, t, 0.8);
            AddDrum(l, r, rng, 0, t + 0.22, 0.5);
        }
    else  // bells
        for (int i = 0; i < 8; ++i)
            AddPluck(l, r, Note(3 + chord[size_t(i) % 4] + (i / 4) * 12), 1.0 + i * 1.2, 1.4, 0.2, 0.3 + 0.05 * i);
    Buffer s = ToStereo(l, r);
    Fade(s, 1.5, 2.0);
    Normalise(s, 0.8);
    return s;
}

ContentRegistrar reg("sound_music", 51, [](ContentContext& ctx) {
    const Piece pieces[] = {
        {71, 72, 8, {{-12, true}, {-16, false}, {-19, false}, {-14, true}}, false, 0.16, {4, -99, 3, 2, 4, -99, -99, 0}},
        {72, 66, 8, {{-10, true}, {-7, true}, {-14, false}, {-12, false}}, false, 0.16, {0, 2, 4, -99, 7, 6, 4, -99}},
        {73, 132, 12, {{-17, true}, {-17, true}, {-21, false}, {-19, false}}, true, 0.12, {0, -99, 0, 3, 4, -99, 3, 0}},
        {74, 140, 12, {{-14, true}, {-9, false}, {-12, false}, {-14, true}}, true, 0.12, {7, 6, 4, 3, 4, -99, 0, -99}},
    };
    WriteOgg(ctx.Path("Sounds/music_menu_1.ogg"), Render(pieces[0]), 0.3f);
    WriteOgg(ctx.Path("Sounds/music_menu_2.ogg"), Render(pieces[1]), 0.3f);
    WriteOgg(ctx.Path("Sounds/music_chapter1_1.ogg"), Render(pieces[2]), 0.3f);
    WriteOgg(ctx.Path("Sounds/music_chapter1_2.ogg"), Render(pieces[3]), 0.3f);
    WriteOgg(ctx.Path("Sounds/intro_audio.ogg"), Drone(75, 14.0, false), 0.3f);
    WriteOgg(ctx.Path("Sounds/outro_audio.ogg"), Drone(76, 14.0, true), 0.3f);
});
} // namespace
