#!/usr/bin/env python3
"""Writes the game's sounds to content/clips/ as 16-bit mono WAV files.

Every clip is synthesised here from tones and noise with envelopes, so the sounds are the
project's own and can be remade or retuned by editing this file:

    python3 scripts/make-sounds.py [OUT_DIR]

The output is the same on every run (the noise has a fixed seed).
"""

import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050


def frames(seconds):
    return int(seconds * RATE)


def envelope(i, n, attack, decay_power=1.0):
    """A fast rise over `attack` seconds, then a fall to silence at sample n."""
    t = i / RATE
    rise = min(1.0, t / attack) if attack > 0 else 1.0
    fall = (1.0 - i / n) ** decay_power
    return rise * fall


def tone(freq, seconds, attack=0.004, decay_power=2.0, harmonics=((1, 1.0),), glide=0.0):
    """A sum of sine harmonics; `glide` bends the pitch by that many octaves over the sound."""
    n = frames(seconds)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq * 2.0 ** (glide * i / n)
        phase += 2 * math.pi * f / RATE
        s = sum(a * math.sin(k * phase) for k, a in harmonics)
        out.append(s * envelope(i, n, attack, decay_power))
    return out


def noise(seconds, rng, attack=0.001, decay_power=3.0, smooth=0.0):
    """White noise, low-passed by `smooth` (0 = none, towards 1 = darker)."""
    n = frames(seconds)
    out = []
    last = 0.0
    for i in range(n):
        last = smooth * last + (1 - smooth) * rng.uniform(-1, 1)
        out.append(last * envelope(i, n, attack, decay_power))
    return out


def mix(*parts):
    """Adds (offset seconds, gain, samples) parts into one clip."""
    length = max(frames(offset) + len(samples) for offset, _, samples in parts)
    out = [0.0] * length
    for offset, gain, samples in parts:
        start = frames(offset)
        for i, s in enumerate(samples):
            out[start + i] += gain * s
    return out


def normalised(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def write(path, samples, peak=0.8):
    data = b"".join(struct.pack("<h", int(round(s * 32767))) for s in normalised(samples, peak))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def note(name):
    """Frequency of a note such as "C5" or "F#4" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]] + (1 if "#" in name else 0)
    octave = int(name[-1])
    return 440.0 * 2.0 ** ((semitone + 12 * (octave - 4)) / 12)


BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.06))
WARM = ((1, 1.0), (2, 0.25), (3, 0.08))


def make(rng):
    clips = {}
    # The claw closing: a low mechanical thunk with a short click on top.
    clips["grab.wav"] = mix(
        (0.0, 1.0, tone(180, 0.12, decay_power=3.0, harmonics=WARM, glide=-0.6)),
        (0.0, 0.45, noise(0.03, rng, smooth=0.3)),
    )
    # The claw opening: a soft rising pop.
    clips["release.wav"] = mix(
        (0.0, 1.0, tone(260, 0.14, decay_power=2.5, harmonics=WARM, glide=0.8)),
        (0.0, 0.2, noise(0.02, rng, smooth=0.6)),
    )
    # A stage done: a bright two-note chime.
    clips["stage_done.wav"] = mix(
        (0.0, 1.0, tone(note("E6"), 0.35, harmonics=BELL, decay_power=2.0)),
        (0.09, 1.0, tone(note("B6"), 0.5, harmonics=BELL, decay_power=2.0)),
    )
    # Coins: a quick jingle of three high notes with a little shimmer.
    clips["coins.wav"] = mix(
        (0.0, 1.0, tone(note("B5"), 0.12, harmonics=((1, 1.0), (3, 0.3)), decay_power=1.5)),
        (0.07, 1.0, tone(note("E6"), 0.18, harmonics=((1, 1.0), (3, 0.3)), decay_power=1.5)),
        (0.14, 0.9, tone(note("G#6"), 0.35, harmonics=((1, 1.0), (3, 0.3)), decay_power=2.0)),
        (0.14, 0.12, noise(0.25, rng, attack=0.02, decay_power=2.0, smooth=0.1)),
    )
    # The level done: a rising major arpeggio that lands on a held chord.
    arpeggio = ["C5", "E5", "G5", "C6"]
    parts = [(0.11 * i, 0.8, tone(note(n), 0.3, harmonics=WARM, decay_power=1.8)) for i, n in enumerate(arpeggio)]
    parts += [(0.44, 0.6, tone(note(n), 0.9, attack=0.02, harmonics=WARM, decay_power=1.6)) for n in ("C5", "E5", "G5", "C6")]
    clips["complete.wav"] = mix(*parts)
    # A button: a short, dry tick.
    clips["click.wav"] = mix(
        (0.0, 1.0, tone(1400, 0.035, attack=0.001, decay_power=4.0)),
        (0.0, 0.3, noise(0.012, rng, smooth=0.2)),
    )
    # Knife strokes: a blade hitting the board, two slightly different ones.
    for index, (pitch, smooth) in enumerate(((150, 0.55), (125, 0.65)), start=1):
        clips[f"knife_chop{index}.wav"] = mix(
            (0.0, 0.7, noise(0.08, rng, smooth=smooth, decay_power=4.0)),
            (0.0, 1.0, tone(pitch, 0.1, decay_power=4.0, glide=-0.5)),
        )
    # The burner: a steady gas roar that loops without a seam (its tail is faded into its head).
    clips["burner_loop.wav"] = seamless(
        mix((0.0, 1.0, noise(1.1, rng, attack=0.0, decay_power=0.0, smooth=0.82)),
            (0.0, 0.35, noise(1.1, rng, attack=0.0, decay_power=0.0, smooth=0.35))),
        0.1,
    )
    return clips


def seamless(samples, fade):
    """Folds the last `fade` seconds into the start, so the clip played in a loop has no click."""
    n = frames(fade)
    body = samples[:-n]
    for i in range(n):
        w = i / n
        body[i] = body[i] * w + samples[len(samples) - n + i] * (1 - w)
    return body


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content" / "clips"
    out.mkdir(parents=True, exist_ok=True)
    for name, samples in make(random.Random(17)).items():
        write(out / name, samples)
        print(f"{out / name}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
