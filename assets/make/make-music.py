#!/usr/bin/python3
# Composes and renders theme.ogg (mono 22050 Hz, 16 bars) with sox and oggenc; run: assets/make/make-music.py
"""A small chiptune in A minor: pulse-wave lead with echo, triangle bass, pulse arpeggio, drums.

The loop is the tune's verse and its bridge with a harmony line, 16 bars: the bridge ends on E
and leads back into the verse's A minor. It loops seamlessly: it lasts an exact number of bars,
and every sound that rings past the last sample is mixed back onto the first ones, just as it
would sound when the loop restarts. It is rendered at 44100 Hz, mixed to mono and halved to
22050 Hz (sox, over three copies of the loop so that the filter sees the loop's own neighbours at
both ends): the game decodes it when the player first switches the music on, and a short,
light track decodes quickly. Plain Python (wave, array, random with a fixed seed) besides sox
and oggenc.
"""
import array
import math
import os
import random
import subprocess
import sys
import tempfile
import wave

RATE = 44100  # rendering; the file has half of it
OUT_RATE = RATE // 2
STEP = 5110  # samples per sixteenth note: about 129.5 beats per minute
BAR = 16 * STEP
OUT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "theme.ogg")

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORDS = {  # pitch classes, root first
    "Am": (9, 0, 4), "F": (5, 9, 0), "C": (0, 4, 7), "G": (7, 11, 2),
    "E": (4, 8, 11), "Em": (4, 7, 11), "Dm": (2, 5, 9),
}


def midi(name):
    """'G#4' -> 68; octave 4 starts at middle C (60)."""
    pc = NAMES[name[0]] + (1 if "#" in name else 0)
    return 12 * (int(name[-1]) + 1) + pc


def freq(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def phrase(text):
    """'E5:2 A4:2 -:4' -> [(note or None, sixteenths)]; '-' is a rest."""
    out = []
    for word in text.split():
        name, length = word.split(":")
        out.append((None if name == "-" else midi(name), int(length)))
    return out


VERSE = ["Am", "F", "C", "G", "Am", "F", "G", "E"]
BRIDGE = ["F", "G", "Em", "Am", "Dm", "G", "C", "E"]

VERSE_MEL = phrase("""E5:2 A4:2 C5:2 E5:2 D5:4 C5:2 B4:2   C5:6 A4:2 F4:4 A4:2 C5:2
                       G4:2 C5:2 E5:2 G5:2 F5:2 E5:2 D5:4   D5:6 B4:2 G4:8
                       E5:2 A5:2 G5:2 E5:2 C5:4 D5:2 E5:2   F5:6 E5:2 D5:2 C5:2 A4:4
                       B4:2 D5:2 G5:4 F5:2 D5:2 B4:4   B4:6 G#4:2 E4:4 -:4""")
BRIDGE_MEL = phrase("""A5:4 G5:2 F5:2 C5:4 F5:4   G5:6 F5:2 D5:4 B4:4
                       E5:2 G5:2 B5:4 A5:2 G5:2 E5:4   A5:12 -:4
                       F5:2 E5:2 D5:2 A4:2 D5:4 F5:4   G5:2 F5:2 D5:2 B4:2 D5:4 G5:4
                       E5:6 D5:2 C5:4 E5:4   B4:4 G#4:4 E4:4 B4:4""")

# (chords, melody, harmony under the melody)
SECTIONS = [
    (VERSE, VERSE_MEL, False),
    (BRIDGE, BRIDGE_MEL, True),
]
BARS = sum(len(chords) for chords, _, _ in SECTIONS)
LENGTH = BARS * BAR

# ---- instruments: each returns a list of float samples, cached by its arguments ----

_cache = {}


def cached(fn):
    def wrapper(*args):
        key = (fn.__name__,) + args
        if key not in _cache:
            _cache[key] = fn(*args)
        return _cache[key]
    return wrapper


def polyblep(t, dt):
    if t < dt:
        x = t / dt
        return x + x - x * x - 1.0
    if t > 1.0 - dt:
        x = (t - 1.0) / dt
        return x * x + x + x + 1.0
    return 0.0


def envelope(n, attack, decay, sustain, release):
    """Per-sample gain: linear attack, exponential fall to sustain, linear release to zero."""
    out = []
    for i in range(n):
        g = sustain + (1.0 - sustain) * math.exp(-i / decay)
        if i < attack:
            g *= i / attack
        if i >= n - release:
            g *= (n - i) / release
        out.append(g)
    return out


@cached
def pulse(note, n, duty, decay, sustain, vibrato):
    """Band-limited pulse wave without DC; a slow vibrato sets in on long notes."""
    f0 = freq(note)
    dc = 2.0 * duty - 1.0
    env = envelope(n, 60, decay, sustain, 400)
    out, t = [], 0.0
    for i in range(n):
        f = f0
        if vibrato and i > 6000:
            depth = min(1.0, (i - 6000) / 8000.0) * 0.004
            f *= 1.0 + depth * math.sin(2 * math.pi * 5.5 * i / RATE)
        dt = f / RATE
        v = 1.0 if t < duty else -1.0
        v += polyblep(t, dt) - polyblep((t - duty) % 1.0, dt)
        out.append((v - dc) * env[i])
        t += dt
        if t >= 1.0:
            t -= 1.0
    return out


@cached
def triangle(note, n):
    dt = freq(note) / RATE
    env = envelope(n, 40, 4000.0, 0.7, 300)
    return [(4.0 * abs((i * dt) % 1.0 - 0.5) - 1.0) * env[i] for i in range(n)]


def noise(seed, n):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def highpass(x, a):
    out, prev_x, prev_y = [], 0.0, 0.0
    for v in x:
        prev_y = a * (prev_y + v - prev_x)
        prev_x = v
        out.append(prev_y)
    return out


@cached
def kick():
    n, out, phase = 7000, [], 0.0
    for i in range(n):
        f = 45.0 + 115.0 * math.exp(-i / 1800.0)
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) * math.exp(-i / 2600.0) * min(1.0, i / 30.0))
    return out


@cached
def snare():
    n = 7000
    body = [math.sin(2 * math.pi * 185.0 * i / RATE) * math.exp(-i / 1300.0) for i in range(n)]
    hiss = highpass(noise(7, n), 0.8)
    return [(0.5 * b + 0.8 * h * math.exp(-i / 2200.0)) * min(1.0, i / 20.0)
            for i, (b, h) in enumerate(zip(body, hiss))]


@cached
def hat(open_):
    n = 6000 if open_ else 2200
    tau = 1800.0 if open_ else 450.0
    hiss = highpass(highpass(noise(11, n), 0.6), 0.6)
    return [h * math.exp(-i / tau) * min(1.0, (n - i) / 100.0) for i, h in enumerate(hiss)]


# ---- score ----

class Track:
    """A voice on the loop with its share of the mix; sound past the end wraps onto the start."""

    def __init__(self, gain):
        self.buf = array.array("d", bytes(8 * LENGTH))
        self.gain = gain

    def add(self, start, samples, gain):
        buf = self.buf
        for i, v in enumerate(samples):
            buf[(start + i) % LENGTH] += v * gain


def diatonic_third_below(note):
    scale = [0, 2, 4, 5, 7, 9, 11]  # A minor's notes as pitch classes of C major
    octave, pc = divmod(note, 12)
    pc = pc - 1 if pc not in scale else pc  # G# counts as G
    i = scale.index(pc) - 2
    return 12 * (octave - 1 if i < 0 else octave) + scale[i % 7]


def play_melody(lead, harmony, start, melody, with_harmony):
    pos = start
    for note, length in melody:
        if note is not None:
            n = length * STEP
            lead.add(pos, pulse(note, n, 0.25, 9000.0, 0.55, length >= 6), 0.30)
            if with_harmony:
                low = diatonic_third_below(note)
                harmony.add(pos, pulse(low, n, 0.5, 6000.0, 0.5, False), 0.13)
        pos += length * STEP


def play_bar(tracks, start, chord):
    pcs = CHORDS[chord]
    root = 36 + pcs[0] if 36 + pcs[0] >= 40 else 48 + pcs[0]
    for k, step in enumerate((0, 12, 0, 12, 0, 12, 7, 12)):
        tracks["bass"].add(start + 2 * k * STEP, triangle(root + step, 2 * STEP - 500), 0.42)
    tones = [57 + (pc - 9) % 12 for pc in pcs]
    tones = sorted(tones) + [t + 12 for t in sorted(tones)][:2]
    for k, idx in enumerate((0, 1, 2, 3, 4, 3, 2, 1) * 2):
        tracks["arp"].add(start + k * STEP, pulse(tones[idx], STEP - 300, 0.125, 1500.0, 0.1, False),
                          0.06)
    for k in range(16):
        at = start + k * STEP
        if k % 2 == 0:
            tracks["hat"].add(at, hat(k % 8 == 6), 0.10 if k % 4 == 2 else 0.06)
        if k in (0, 8, 10):
            tracks["kick"].add(at, kick(), 0.55)
        if k in (4, 12):
            tracks["snare"].add(at, snare(), 0.30)


def echo(track, delay, gains):
    """Adds delayed copies around the loop (a dotted eighth apart)."""
    dry = array.array("d", track.buf)
    for j, g in enumerate(gains, start=1):
        shift = j * delay
        for i, v in enumerate(dry):
            track.buf[(i + shift) % LENGTH] += v * g


def render():
    tracks = {
        "lead": Track(0.8), "harmony": Track(0.75), "bass": Track(1.0), "arp": Track(0.8),
        "kick": Track(1.0), "snare": Track(0.95), "hat": Track(0.8),
    }
    pos = 0
    for chords, melody, with_harmony in SECTIONS:
        assert sum(length for _, length in melody) == 16 * len(chords), "melody must fill its bars"
        play_melody(tracks["lead"], tracks["harmony"], pos, melody, with_harmony)
        for chord in chords:
            play_bar(tracks, pos, chord)
            pos += BAR
    echo(tracks["lead"], 6 * STEP, (0.28, 0.1))
    mix = array.array("d", bytes(8 * LENGTH))
    for t in tracks.values():
        for i, v in enumerate(t.buf):
            mix[i] += v * t.gain
    return mix


def write_wav(path, frames, rate):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(frames.tobytes())


def halve_rate(mix, tmp):
    """The loop at OUT_RATE: three copies in a row are resampled and the middle one is kept, so
    that the filter at each end of the loop reads the loop's own other end."""
    scale = 0.7 * 32767 / max(map(abs, mix))  # about -3 dBFS, headroom for the encoder
    frames = array.array("h", (int(round(v * scale)) for v in mix))
    tripled, halved = os.path.join(tmp, "tripled.wav"), os.path.join(tmp, "halved.wav")
    write_wav(tripled, frames * 3, RATE)
    subprocess.run(["sox", "-D", tripled, halved, "rate", str(OUT_RATE)], check=True)
    with wave.open(halved, "rb") as w:
        out = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        out.byteswap()
    n = LENGTH * OUT_RATE // RATE
    assert len(out) == 3 * n, "the rate must divide the loop exactly"
    return out[n:2 * n]


def main():
    mix = render()
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "theme.wav")
        write_wav(wav, halve_rate(mix, tmp), OUT_RATE)
        subprocess.run(["oggenc", "-Q", "-q", "1", "-s", "1004", "-o", OUT, wav], check=True)
    print(f"{OUT}: {os.path.getsize(OUT)} bytes, {BARS} bars, {LENGTH / RATE:.3f} s")


if __name__ == "__main__":
    main()
