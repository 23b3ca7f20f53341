#!/usr/bin/env python3
"""Writes bell.wav, Brixo's beep: a short two-partial bell tone with a fast decay.

RIFF/WAVE, PCM, 1 channel, 11025 samples per second, 8 bits per sample (unsigned),
1551 samples (about 141 ms): 1595 bytes in all. Our own sound, free to use.
Run from anywhere: python3 resources/sound/make-bell.py
"""
import math
import os
import struct

RATE = 11025
SAMPLES = 1551


def sample(i):
    t = i / RATE
    attack = min(1.0, i / 40.0)            # 3.6 ms attack avoids a click
    release = min(1.0, (SAMPLES - i) / 60.0)  # and so does the tail
    decay = math.exp(-t * 18.0)
    tone = 0.75 * math.sin(2 * math.pi * 880.0 * t) + 0.25 * math.sin(2 * math.pi * 1760.0 * t)
    v = 128 + 110 * tone * decay * attack * release
    return max(0, min(255, int(round(v))))


def main():
    data = bytes(sample(i) for i in range(SAMPLES))
    fmt = struct.pack("<4sIHHIIHH", b"fmt ", 16, 1, 1, RATE, RATE, 1, 8)
    body = b"WAVE" + fmt + struct.pack("<4sI", b"data", len(data)) + data
    wav = struct.pack("<4sI", b"RIFF", len(body)) + body
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bell.wav")
    with open(out, "wb") as f:
        f.write(wav)
    print(f"{out}: {len(wav)} bytes")


if __name__ == "__main__":
    main()
