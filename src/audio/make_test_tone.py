#!/usr/bin/env python3
"""Writes the speaker test tone as raw PCM for lame: 0.4 s of 880 Hz,
16-bit little-endian stereo at 48000 Hz, half scale, with short fades."""
import math
import struct
import sys

rate, seconds, freq = 48000, 0.4, 880.0
frames = int(rate * seconds)
fade = rate // 100
with open(sys.argv[1], "wb") as out:
    for i in range(frames):
        gain = min(1.0, i / fade, (frames - 1 - i) / fade)
        v = int(16383 * gain * math.sin(2 * math.pi * freq * i / rate))
        out.write(struct.pack("<hh", v, v))
