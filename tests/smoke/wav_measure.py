#!/usr/bin/env python3
"""Measures windows of a WAV recording (16-bit PCM, any channel count).

  wav_measure.py FILE WINDOW...

A window is NAME:START:END with START and END either seconds ("3.5") or byte
positions in the file ("b123456"), as the smoke tests note the size of a
recording that is still being written at the moment of a key press. The
header's sizes are not trusted (a recording cut short has none): the data
run to the end of the file.

For each window one line: NAME, the RMS level, the RMS level in a narrow
band around 1400 Hz (where the tyre skid sits and the engine has little),
the RMS frequency of the part below 1000 Hz (the engine's firing frequency
and its first harmonics, but also what leaks in from a skid), and the
fundamental pitch between 30 and 400 Hz (the engine's firing frequency: it
rises and falls with the revs; 0 when nothing repeats). Levels are
fractions of full scale.
"""
import math
import struct
import sys


def read_wav(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise SystemExit(f"{path}: not a WAV file")
    pos, channels, rate, bits, start = 12, 1, 0, 16, None
    while pos + 8 <= len(data):
        cid = data[pos:pos + 4]
        size = struct.unpack_from("<I", data, pos + 4)[0]
        if cid == b"fmt ":
            channels, rate = struct.unpack_from("<HI", data, pos + 10)
            bits = struct.unpack_from("<H", data, pos + 22)[0]
        elif cid == b"data":
            start = pos + 8
            break
        pos += 8 + size + (size & 1)
    if start is None or rate == 0:
        raise SystemExit(f"{path}: no fmt or data chunk")
    if bits != 16:
        raise SystemExit(f"{path}: {bits}-bit samples; record with sample-type=int16")
    return data, start, channels, rate


def position(mark, start, frame_bytes, rate):
    if mark.startswith("b"):
        return max(0, (int(mark[1:]) - start) // frame_bytes)
    return int(float(mark) * rate)


def biquad(x, b0, b1, b2, a1, a2):
    y = []
    x1 = x2 = y1 = y2 = 0.0
    for v in x:
        o = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, o
        y.append(o)
    return y


def bandpass(x, rate, f0, q):
    w = 2 * math.pi * f0 / rate
    alpha = math.sin(w) / (2 * q)
    a0 = 1 + alpha
    return biquad(x, alpha / a0, 0.0, -alpha / a0, -2 * math.cos(w) / a0, (1 - alpha) / a0)


def lowpass(x, rate, f0):
    w = 2 * math.pi * f0 / rate
    alpha = math.sin(w) / (2 * 0.7071)
    a0 = 1 + alpha
    c = math.cos(w)
    return biquad(x, (1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0)


def pitch(x, rate, lo=30.0, hi=400.0):
    """The fundamental of a window in Hz (0 when nothing repeats): the
    shortest period whose autocorrelation comes near the best one, so a
    multiple of the period does not pass for it."""
    low = lowpass(lowpass(x, rate, 500.0), rate, 500.0)
    step = max(1, int(rate // 4000))
    y = low[::step]
    r = rate / step
    mean = sum(y) / len(y) if y else 0.0
    y = [v - mean for v in y]
    lags = range(max(1, int(r / hi)), int(r / lo) + 1)
    if len(y) <= lags[-1] * 2:
        return 0.0
    scores = []
    for lag in lags:
        a, b = y[:-lag], y[lag:]
        num = sum(p * q for p, q in zip(a, b))
        den = math.sqrt(sum(p * p for p in a) * sum(q * q for q in b))
        scores.append(num / den if den > 0 else 0.0)
    best = max(scores)
    if best < 0.3:
        return 0.0
    for k in range(1, len(scores) - 1):
        if scores[k] >= 0.85 * best and scores[k] >= scores[k - 1] and scores[k] >= scores[k + 1]:
            return r / lags[k]
    return r / lags[scores.index(best)]


def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x)) if x else 0.0


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    data, start, channels, rate = read_wav(sys.argv[1])
    frame_bytes = 2 * channels
    frames = (len(data) - start) // frame_bytes
    pcm = struct.unpack_from(f"<{frames * channels}h", data, start)
    for window in sys.argv[2:]:
        name, a, b = window.split(":")
        i, j = position(a, start, frame_bytes, rate), position(b, start, frame_bytes, rate)
        i, j = min(i, frames), min(j, frames)
        if j - i < rate // 10:
            raise SystemExit(f"window {name}: {j - i} frames, too short (recording has {frames})")
        mono = [sum(pcm[k * channels:(k + 1) * channels]) / (32768.0 * channels) for k in range(i, j)]
        level = rms(mono)
        band = rms(bandpass(mono, rate, 1400.0, 8.0))
        low = lowpass(lowpass(mono, rate, 1000.0), rate, 1000.0)
        diff = [low[k] - low[k - 1] for k in range(1, len(low))]
        low_level = rms(low)
        freq = rate / (2 * math.pi) * rms(diff) / low_level if low_level > 1e-6 else 0.0
        print(f"{name} {level:.5f} {band:.5f} {freq:.1f} {pitch(mono, rate):.1f}")


if __name__ == "__main__":
    main()
