#pragma once
// A small synthesiser for the game's sounds and music: mono or stereo float
// buffers, a few oscillators, noise, filters and envelopes, and an Ogg
// Vorbis writer over libvorbisenc. Every generator seeds its own random
// source, so the content is the same on every build.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace Synth
{
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Buffer
{
    int rate = kRate;
    int channels = 1;
    std::vector<float> s;  // interleaved

    size_t Frames() const { return s.size() / size_t(channels); }
};

Buffer Mono(double seconds, int rate = kRate);

class Rng
{
public:
    explicit Rng(uint32_t seed) : mGen(seed) {}
    double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(mGen); }
    double Bipolar() { return Uniform() * 2.0 - 1.0; }

private:
    std::mt19937 mGen;
};

// Frequency (Hz) as a function of time (s); the phase is integrated so
// sweeps are click-free.
using Curve = std::function<double(double t)>;
Curve Const(double v);
Curve Lerp(double a, double b, double seconds);   // linear a -> b
Curve ExpGlide(double a, double b, double seconds);

// Adds amp * osc(phase) over [start, start + seconds).
void AddSine(Buffer& b, const Curve& freq, double amp, double start = 0, double seconds = -1);
void AddSaw(Buffer& b, const Curve& freq, double amp, double start = 0, double seconds = -1);
void AddSquare(Buffer& b, const Curve& freq, double amp, double duty = 0.5, double start = 0, double seconds = -1);
void AddNoise(Buffer& b, Rng& rng, double amp, double start = 0, double seconds = -1);

// One-pole filters over [start, end) of a mono buffer (cut-off in Hz).
void LowPass(Buffer& b, double cutoff, int passes = 1);
void HighPass(Buffer& b, double cutoff);
// A resonant band-pass (state-variable), centre may move with time.
void BandPass(Buffer& b, const Curve& centre, double q);

// Envelopes (multiply).
void Fade(Buffer& b, double attack, double release);
void ExpDecay(Buffer& b, double start, double tau);
void Gate(Buffer& b, double start, double seconds);  // zero outside
void Tremolo(Buffer& b, const Curve& rate, double depth);

void Mix(Buffer& dst, const Buffer& src, double gain = 1.0, double at = 0.0);
void Normalise(Buffer& b, double peak = 0.9);
void SoftClip(Buffer& b, double drive);
Buffer ToStereo(const Buffer& left, const Buffer& right);

// Makes a buffer loop seamlessly: the last `seconds` are cross-faded into
// the start, and the buffer is shortened by that much.
void MakeLoop(Buffer& b, double seconds);

// Writes Ogg Vorbis (quality -0.1 .. 1). Throws std::runtime_error.
void WriteOgg(const std::string& path, const Buffer& b, float quality = 0.4f);
} // namespace Synth
