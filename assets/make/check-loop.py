#!/usr/bin/python3
# Checks that theme.ogg loops without a click; run: assets/make/check-loop.py [file.ogg]
"""Decodes the track with sox, then compares the step from its last sample to its first with
the steps inside the track: the seam must be no bigger than an ordinary step between two
neighbouring samples. Also reports the length in bars and the peak and DC level."""
import array
import os
import subprocess
import sys

BAR_SECONDS = 16 * 5110 / 44100  # the same tempo as make-music.py
DEFAULT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "theme.ogg")


def info(path, option):
    return int(subprocess.run(["sox", "--i", option, path], check=True, capture_output=True,
                              text=True).stdout)


def decode(path, channels):
    """Each channel's samples, at the file's own rate."""
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-L", "-"],
                         check=True, capture_output=True).stdout
    pcm = array.array("h", raw)
    if sys.byteorder != "little":
        pcm.byteswap()
    return [pcm[c::channels] for c in range(channels)]


def percentile(values, q):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(q * len(ordered)))]


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT
    ok = True
    rate, count = info(path, "-r"), info(path, "-c")
    bar = BAR_SECONDS * rate
    channels = decode(path, count)
    frames = len(channels[0])
    print(f"{rate} Hz, {count} channel(s): {frames} frames = {frames / rate:.3f} s = {frames / bar:.4f} bars")
    ok &= bar.is_integer() and frames % int(bar) == 0
    names = ("mono",) if count == 1 else ("left", "right")
    for name, x in zip(names, channels):
        steps = [abs(x[i + 1] - x[i]) for i in range(len(x) - 1)]
        seam = abs(x[0] - x[-1])
        typical, high = percentile(steps, 0.5), percentile(steps, 0.999)
        peak = max(abs(v) for v in x) / 32768
        dc = sum(x) / len(x) / 32768
        print(f"{name}: seam step {seam}, median step {typical}, 99.9% step {high}, "
              f"peak {peak:.3f}, dc {dc:+.5f}")
        ok &= seam <= high and peak < 0.99 and abs(dc) < 0.001
    print("loop OK" if ok else "loop FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
