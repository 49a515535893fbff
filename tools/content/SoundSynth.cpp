/*
 * Builds sounds in float sample buffers and writes them as Ogg Vorbis. Work starts from a buffer
 * of zeros; oscillators and noise add to it, while filters and envelopes rewrite it in place, so
 * the order of calls decides which layers an effect touches. Oscillators, noise, filters and
 * Tremolo treat each float as one frame and so belong before ToStereo, whereas Fade, ExpDecay and
 * Gate step by frame and channel and fit either side of it. Samples may go beyond 1 between steps,
 * since WriteOgg clamps them at the end.
 */
#include "SoundSynth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace Synth
{
// At least one sample is allocated, so a zero length still gives a usable buffer. Fractions are
// dropped: 0.5 s at 22050 Hz gives 11025 frames.
Buffer Mono(double seconds, int rate)
{
    Buffer b;
    b.rate = rate;
    b.s.assign(size_t(std::max(1.0, seconds * rate)), 0.0f);
    return b;
}

Curve Const(double v)
{
    return [v](double) { return v; };
}

// Holds a before the sweep and b after it. Lerp(100, 300, 2) gives 200 at 1 s and 300 from 2 s on.
Curve Lerp(double a, double b, double seconds)
{
    return [=](double t) { return a + (b - a) * std::min(1.0, std::max(0.0, t / seconds)); };
}

// Equal times give equal ratios, which the ear hears as an even glide: 100 to 400 passes 200
// halfway, where Lerp gives 250. Both ends must be non-zero and of the same sign, as b / a is
// raised to a fraction.
Curve ExpGlide(double a, double b, double seconds)
{
    return [=](double t) { return a * std::pow(b / a, std::min(1.0, std::max(0.0, t / seconds))); };
}

namespace
{
// The loop shared by the pitched generators. Phase is counted in cycles, so osc gets a value from
// 0 up to 1, not radians.
template <typename Osc>
void AddOsc(Buffer& b, const Curve& freq, double amp, double start, double seconds, Osc osc)
{
    size_t n = b.Frames();
    size_t i0 = size_t(std::max(0.0, start * b.rate));
    // A negative length means up to the end of the buffer. Otherwise the range is cut there: start
    // 0.5 and length 0.25 at 22050 Hz cover samples 11025 to 16536.
    size_t i1 = seconds < 0 ? n : std::min(n, size_t((start + seconds) * b.rate));
    double phase = 0.0;
    for (size_t i = i0; i < i1; ++i)
    {
        // The curve's clock starts with the note, not with the buffer, so one sweep can be reused
        // at any start.
        double t = double(i - i0) / b.rate;
        b.s[i] += float(amp * osc(phase));
        // Adding up small steps keeps the phase continuous when the frequency changes. 441 Hz at
        // 22050 Hz moves 0.02 of a cycle per sample, so a cycle takes 50 samples.
        phase += freq(t) / b.rate;
        // The saw and square shapes rely on this wrap, as they read the phase as a position within
        // one cycle.
        phase -= std::floor(phase);
    }
}
} // namespace

void AddSine(Buffer& b, const Curve& f, double amp, double start, double seconds)
{
    AddOsc(b, f, amp, start, seconds, [](double p) { return std::sin(2 * kPi * p); });
}

void AddSaw(Buffer& b, const Curve& f, double amp, double start, double seconds)
{
    AddOsc(b, f, amp, start, seconds, [](double p) { return 2.0 * p - 1.0; });
}

// duty is the part of the cycle spent at +1. Away from 0.5 the wave has an offset: 0.25 averages
// -0.5 times amp, which HighPass can take out.
void AddSquare(Buffer& b, const Curve& f, double amp, double duty, double start, double seconds)
{
    AddOsc(b, f, amp, start, seconds, [duty](double p) { return p < duty ? 1.0 : -1.0; });
}

// Takes one random number per sample written, so a change of length also changes whatever is drawn
// later from the same rng.
void AddNoise(Buffer& b, Rng& rng, double amp, double start, double seconds)
{
    size_t n = b.Frames();
    size_t i0 = size_t(std::max(0.0, start * b.rate));
    size_t i1 = seconds < 0 ? n : std::min(n, size_t((start + seconds) * b.rate));
    for (size_t i = i0; i < i1; ++i)
        b.s[i] += float(amp * rng.Bipolar());
}

// Each output moves a fraction a of the way to the input; 1000 Hz at 22050 Hz gives a of about
// 0.25. Further passes filter the result again from a zero state, for a steeper slope and a duller
// sound.
void LowPass(Buffer& b, double cutoff, int passes)
{
    double a = 1.0 - std::exp(-2.0 * kPi * cutoff / b.rate);
    for (int p = 0; p < passes; ++p)
    {
        double y = 0;
        for (float& x : b.s)
        {
            y += a * (x - y);
            x = float(y);
        }
    }
}

// Tracks the slow part of the signal as LowPass does and keeps what is left over, so a constant
// offset dies away.
void HighPass(Buffer& b, double cutoff)
{
    double a = 1.0 - std::exp(-2.0 * kPi * cutoff / b.rate);
    double y = 0;
    for (float& x : b.s)
    {
        y += a * (x - y);
        x = float(x - y);
    }
}

void BandPass(Buffer& b, const Curve& centre, double q)
{
    double low = 0, band = 0;
    for (size_t i = 0; i < b.s.size(); ++i)
    {
        // This kind of filter turns unstable when tuned too high, so the centre is capped at a
        // sixth of the rate, where f reaches 1. At 22050 Hz the cap is 3675 Hz.
        double f = 2.0 * std::sin(kPi * std::min(centre(double(i) / b.rate), b.rate / 6.0) / b.rate);
        // band / q is the damping: a large q rings in a narrow band, and q must not be zero.
        double high = b.s[i] - low - band / q;
        band += f * high;
        low += f * band;
        b.s[i] = float(band);
    }
}

// Frame 0 gets gain 0, but the last frame keeps 1 / nr: with nr = 4 the last three frames get 3/4,
// 2/4 and 1/4. Where the ramps overlap in a short buffer, the smaller gain wins.
void Fade(Buffer& b, double attack, double release)
{
    size_t n = b.Frames();
    size_t na = size_t(attack * b.rate), nr = size_t(release * b.rate);
    for (size_t i = 0; i < n; ++i)
    {
        double g = 1.0;
        if (na && i < na)
            g = double(i) / na;
        if (nr && i + nr > n)
            g = std::min(g, double(n - i) / nr);
        for (int c = 0; c < b.channels; ++c)
            b.s[i * size_t(b.channels) + size_t(c)] *= float(g);
    }
}

// Full level up to start, then down to about 37% after each further tau, so about 5% is left after
// three.
void ExpDecay(Buffer& b, double start, double tau)
{
    for (size_t i = 0; i < b.Frames(); ++i)
    {
        double t = double(i) / b.rate - start;
        double g = t < 0 ? 1.0 : std::exp(-t / tau);
        for (int c = 0; c < b.channels; ++c)
            b.s[i * size_t(b.channels) + size_t(c)] *= float(g);
    }
}

void Gate(Buffer& b, double start, double seconds)
{
    for (size_t i = 0; i < b.Frames(); ++i)
    {
        double t = double(i) / b.rate;
        if (t < start || t >= start + seconds)
            for (int c = 0; c < b.channels; ++c)
                b.s[i * size_t(b.channels) + size_t(c)] = 0;
    }
}

void Tremolo(Buffer& b, const Curve& rate, double depth)
{
    double phase = 0;
    for (size_t i = 0; i < b.Frames(); ++i)
    {
        double g = 1.0 - depth * 0.5 * (1.0 + std::sin(2 * kPi * phase));
        b.s[i] *= float(g);
        phase += rate(double(i) / b.rate) / b.rate;
    }
}

// Samples are added one for one, so both buffers need the same rate and channel count, and at must
// not be negative. What runs past the end of dst is dropped; dst does not grow.
void Mix(Buffer& dst, const Buffer& src, double gain, double at)
{
    // Rounded to whole frames before the channel count is applied, so left stays on left.
    size_t off = size_t(at * dst.rate) * size_t(dst.channels);
    for (size_t i = 0; i < src.s.size() && off + i < dst.s.size(); ++i)
        dst.s[off + i] += float(gain * src.s[i]);
}

// One gain for all channels keeps the stereo balance. Quiet buffers are raised as well; a silent
// one is left as it is, which avoids a division by zero.
void Normalise(Buffer& b, double peak)
{
    float m = 0;
    for (float x : b.s)
        m = std::max(m, std::fabs(x));
    if (m > 0)
        for (float& x : b.s)
            x *= float(peak / m);
}

void SoftClip(Buffer& b, double drive)
{
    for (float& x : b.s)
        x = float(std::tanh(drive * x));
}

// Both inputs must be mono and of one rate, as only l's rate is kept. The longer one is cut to the
// shorter.
Buffer ToStereo(const Buffer& l, const Buffer& r)
{
    Buffer out;
    out.rate = l.rate;
    out.channels = 2;
    size_t n = std::min(l.Frames(), r.Frames());
    out.s.resize(n * 2);
    for (size_t i = 0; i < n; ++i)
    {
        out.s[2 * i] = l.s[i];
        out.s[2 * i + 1] = r.s[i];
    }
    return out;
}

void MakeLoop(Buffer& b, double seconds)
{
    size_t n = b.Frames();
    // At most half the buffer, so the head and the tail being blended never overlap.
    size_t x = std::min(n / 2, size_t(seconds * b.rate));
    if (x == 0 || b.channels != 1)
        return;
    // The tail fades out over the head as the head fades in: the sample
    // after the new last one is the old first one.
    for (size_t i = 0; i < x; ++i)
    {
        double t = double(i) / x;
        b.s[i] = float(b.s[i] * t + b.s[n - x + i] * (1.0 - t));
    }
    // With n = 10 and x = 4, sample 0 now holds old sample 6 and the last one kept is old sample
    // 5, so the wrap plays 5 then 6 as before.
    b.s.resize(n - x);
}

void WriteOgg(const std::string& path, const Buffer& b, float quality)
{
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, b.channels, b.rate, quality) != 0)
        throw std::runtime_error("vorbis encoder refused " + path);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "vxcontent");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // A fixed serial keeps the files identical from build to build.
    ogg_stream_init(&os, int(std::hash<std::string>()(path) & 0x7fffffff));

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        throw std::runtime_error("cannot write " + path);
    ogg_packet h, hc, hcode;
    // A decoder needs these three packets before any audio. The flush below closes their pages so
    // that audio starts on a new one.
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0)
    {
        std::fwrite(og.header, 1, size_t(og.header_len), f);
        std::fwrite(og.body, 1, size_t(og.body_len), f);
    }

    const size_t frames = b.Frames();
    const size_t chunk = 1024;
    size_t pos = 0;
    bool eos = false;
    while (!eos)
    {
        size_t n = std::min(chunk, frames - pos);
        // A write of zero samples tells the encoder that the input is over. It then releases its
        // last blocks and marks the final packet, which ends the outer loop through eos.
        if (n == 0)
            vorbis_analysis_wrote(&vd, 0);
        else
        {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            // Vorbis wants one array per channel, so the interleaved frames are split here and
            // clamped.
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < b.channels; ++c)
                    buf[c][i] = std::max(-1.0f, std::min(1.0f, b.s[(pos + i) * size_t(b.channels) + size_t(c)]));
            vorbis_analysis_wrote(&vd, int(n));
            pos += n;
        }
        // One chunk may complete no block or several, so everything ready is drained before more
        // input goes in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1)
        {
            // No packet is asked for here because the bitrate manager takes the block and hands
            // out packets below.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op))
            {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0)
                {
                    std::fwrite(og.header, 1, size_t(og.header_len), f);
                    std::fwrite(og.body, 1, size_t(og.body_len), f);
                    if (ogg_page_eos(&og))
                        eos = true;
                }
            }
        }
    }
    std::fclose(f);
    // The block goes before the encoder state it belongs to, and vi last, since that state refers
    // to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
}
} // namespace Synth
