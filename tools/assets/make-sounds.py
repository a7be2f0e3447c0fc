#!/usr/bin/env python3
"""Makes the game's sound effects (content/sounds/se_*.wav) and one bank per sound
(content/sounds/banks/<name>.json), then measures every file with sox and writes the figures
into tools/assets/README.md.

Run from anywhere: python3 tools/assets/make-sounds.py
Synthesis is the standard library only; measuring needs Debian's `sox` (apt-get install sox).
Every random choice comes from a generator seeded per sound, so running the script again
writes the same bytes unless this file changed.

Each sound is built from a few layers (tones, bells, filtered noise), each with its own
envelope, then mastered: brought to one loudness (K-weighted, loudest 100 ms) and held below
a peak ceiling by a look-ahead limiter, so no file clips and none stands out of the mix.
"""
import json
import math
import pathlib
import random
import re
import shutil
import struct
import subprocess
import sys
import wave

RATE = 44100
TAU = 2 * math.pi
ROOT = pathlib.Path(__file__).resolve().parents[2]
SOUNDS = ROOT / "content" / "sounds"
README = pathlib.Path(__file__).resolve().parent / "README.md"

# Mastering. Loudness is measured as the K-weighted mean square over the loudest 100 ms window
# (a short sound has no "integrated" loudness worth the name); the ceiling is a sample peak.
TARGET_LOUDNESS = -16.0
PEAK_CEILING_DB = -1.0
LIMITER_LOOKAHEAD = 0.002
LIMITER_RELEASE = 0.04
LOUDNESS_WINDOW = 0.1
# Every sound ends on a short raised-cosine fade, so a ringing tail never stops with a click.
EDGE_FADE = 0.02
# Trailing sound this far below the peak is cut, so files end when the sound does.
TAIL_FLOOR_DB = -66.0


# --- Signals: lists of floats at RATE --------------------------------------------------------


def frames(seconds):
    return int(round(seconds * RATE))


def note(name):
    """Frequency of a note such as "C5" or "F#4" (A4 = 440 Hz)."""
    match = re.fullmatch(r"([A-G])(#|b)?(-?\d)", name)
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}[match.group(1)]
    steps += {"#": 1, "b": -1, None: 0}[match.group(2)]
    steps += 12 * (int(match.group(3)) - 4)
    return 440.0 * 2 ** (steps / 12)


def glide(start, end, seconds):
    """A frequency moving exponentially from start to end over `seconds`, then staying."""
    ratio = end / start

    def frequency(t):
        return end if t >= seconds else start * ratio ** (t / seconds)

    return frequency


def envelope(seconds, attack, decay, hold=0.0):
    """Rises over `attack` (a quarter sine, no click), holds, then falls away exponentially
    with time constant `decay`."""
    out = [0.0] * frames(seconds)
    for i in range(len(out)):
        t = i / RATE
        if t < attack:
            out[i] = math.sin(0.5 * math.pi * t / attack)
        elif t < attack + hold:
            out[i] = 1.0
        else:
            out[i] = math.exp(-(t - attack - hold) / decay)
    return out


def swell(seconds, attack, release):
    """Rises over `attack`, stays, and falls to zero over the last `release` seconds."""
    out = [0.0] * frames(seconds)
    for i in range(len(out)):
        t = i / RATE
        level = 1.0
        if t < attack:
            level = math.sin(0.5 * math.pi * t / attack)
        if t > seconds - release:
            level *= max(0.0, (seconds - t) / release) ** 1.5
        out[i] = level
    return out


def harmonics(frequency, seconds, partials, vibrato=None, brightness=None):
    """A tone of several partials. `partials` holds (ratio, amplitude, decay) rows; decay is a
    time constant in seconds or None for a partial that lasts. `vibrato` is (rate Hz, depth as
    a share of the frequency, onset s). `brightness(t)` in 0..1 dims the upper partials, the way
    a brass player's lips open and close."""
    n = frames(seconds)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = frequency(t) if callable(frequency) else frequency
        if vibrato:
            rate, depth, onset = vibrato
            f *= 1 + depth * min(1.0, max(0.0, (t - onset) / 0.15)) * math.sin(TAU * rate * t)
        open_share = brightness(t) if brightness else 1.0
        value = 0.0
        for index, (ratio, amplitude, decay) in enumerate(partials):
            if f * ratio >= RATE * 0.45:
                continue
            level = amplitude * (open_share**index if brightness else 1.0)
            if decay:
                level *= math.exp(-t / decay)
            value += level * math.sin(TAU * ratio * phase)
        out[i] = value
        phase += f / RATE
        if phase > 1e6:
            phase -= math.floor(phase)
    return out


def sine(frequency, seconds):
    return harmonics(frequency, seconds, [(1, 1, None)])


def noise(seconds, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(frames(seconds))]


def biquad(signal, kind, cutoff, q=0.7071, gain_db=0.0):
    """One fixed second-order filter (the usual cookbook forms)."""
    w = TAU * cutoff / RATE
    cos_w, alpha = math.cos(w), math.sin(w) / (2 * q)
    a = 10 ** (gain_db / 40)
    if kind == "lowpass":
        b = [(1 - cos_w) / 2, 1 - cos_w, (1 - cos_w) / 2]
        den = [1 + alpha, -2 * cos_w, 1 - alpha]
    elif kind == "highpass":
        b = [(1 + cos_w) / 2, -(1 + cos_w), (1 + cos_w) / 2]
        den = [1 + alpha, -2 * cos_w, 1 - alpha]
    elif kind == "bandpass":
        b = [alpha, 0.0, -alpha]
        den = [1 + alpha, -2 * cos_w, 1 - alpha]
    elif kind == "highshelf":
        root = 2 * math.sqrt(a) * alpha
        b = [a * ((a + 1) + (a - 1) * cos_w + root), -2 * a * ((a - 1) + (a + 1) * cos_w),
             a * ((a + 1) + (a - 1) * cos_w - root)]
        den = [(a + 1) - (a - 1) * cos_w + root, 2 * ((a - 1) - (a + 1) * cos_w),
               (a + 1) - (a - 1) * cos_w - root]
    else:
        raise ValueError(kind)
    b0, b1, b2 = (x / den[0] for x in b)
    a1, a2 = den[1] / den[0], den[2] / den[0]
    out = [0.0] * len(signal)
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(signal):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def sweep_filter(signal, cutoff, q, kind="band"):
    """A state-variable filter whose cutoff(t) moves; stable at any cutoff."""
    k = 1 / q
    ic1 = ic2 = 0.0
    out = [0.0] * len(signal)
    for i, v0 in enumerate(signal):
        g = math.tan(math.pi * min(cutoff(i / RATE), RATE * 0.45) / RATE)
        a1 = 1 / (1 + g * (g + k))
        a2 = g * a1
        a3 = g * a2
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1, ic2 = 2 * v1 - ic1, 2 * v2 - ic2
        out[i] = {"band": v1, "low": v2, "high": v0 - k * v1 - v2}[kind]
    return out


def times(*signals):
    n = min(len(s) for s in signals)
    out = [1.0] * n
    for s in signals:
        for i in range(n):
            out[i] *= s[i]
    return out


def layer(seconds, *parts):
    """Mixes (signal, start s, gain) rows into one signal `seconds` long."""
    out = [0.0] * frames(seconds)
    for signal, start, gain in parts:
        offset = frames(start)
        for i, value in enumerate(signal[: max(0, len(out) - offset)]):
            out[offset + i] += gain * value
    return out


def normalised(signal):
    peak = max(abs(x) for x in signal) or 1.0
    return [x / peak for x in signal]


# --- Building blocks ---------------------------------------------------------------------------


def struck(frequency, seconds, partials, attack=0.001):
    """A struck tone: instant onset, partials dying away at their own rates."""
    return times(harmonics(frequency, seconds, partials), envelope(seconds, attack, 10.0))


# A small bell: slightly inharmonic upper partials that die faster than the fundamental.
def bell(frequency, seconds, decay):
    rows = [(1.0, 1.0, decay), (2.0, 0.35, decay * 0.5), (2.76, 0.22, decay * 0.3),
            (4.07, 0.1, decay * 0.2), (5.4, 0.05, decay * 0.12)]
    return struck(frequency, seconds, rows)


# A glockenspiel bar: clean, mostly fundamental, a faint shimmer above.
def glock(frequency, seconds, decay):
    rows = [(1.0, 1.0, decay), (2.0, 0.12, decay * 0.4), (3.0, 0.05, decay * 0.25)]
    return struck(frequency, seconds, rows)


def click(seconds, rng, centre, q, decay, attack=0.0004):
    """A short noise tick: a band of noise struck and damped."""
    burst = times(noise(seconds, rng), envelope(seconds, attack, decay))
    return normalised(biquad(burst, "bandpass", centre, q))


def thump(start, end, sweep, seconds, decay):
    """A low drum-like body: a sine falling in pitch."""
    return times(sine(glide(start, end, sweep), seconds), envelope(seconds, 0.001, decay))


def brass(frequency, seconds, attack, release, vibrato=None, brightness=None):
    """A soft horn: harmonics falling off with their number, upper ones opening with the
    breath."""
    rows = [(k, 1.0 / k**1.2, None) for k in range(1, 11)]
    tone = harmonics(frequency, seconds, rows, vibrato=vibrato, brightness=brightness)
    return times(tone, swell(seconds, attack, release))


def sparkles(seconds, rng, count, low, high, start=0.0, fade=1.0):
    """Tiny high blips scattered over time, thinning out and fading: glitter."""
    parts = []
    for _ in range(count):
        at = start + (seconds - start) * rng.random() ** 1.6
        level = 0.25 + 0.75 * (1 - (at - start) / max(seconds - start, 1e-6)) ** fade
        pitch = rng.uniform(low, high)
        parts.append((glock(pitch, 0.09, 0.025), at, level))
    return layer(seconds + 0.1, *parts)


# --- The sounds --------------------------------------------------------------------------------
# Each returns a signal; scale does not matter (mastering sets the level). Comments say what the
# player should hear and where.


def pop(rng, seconds, start, end, sweep, decay, overtone, click_centre, click_gain):
    """A bubble pop: a sine falling from `start` to `end` Hz, its octave flicking on top
    (`overtone` is that layer's gain) and a tick of noise at the onset."""
    body = times(sine(glide(start, end, sweep), seconds), envelope(seconds, 0.002, decay))
    octave = times(sine(glide(2 * start, 2 * end, sweep), seconds),
                   envelope(seconds, 0.001, decay / 3))
    return layer(seconds, (body, 0, 1.0), (octave, 0, overtone),
                 (click(0.02, rng, click_centre, 1.2, 0.004), 0, click_gain))


def se_tap_button(rng):
    # Any forward button: a soft bubble pop, bright but round.
    return pop(rng, 0.14, 1150, 640, 0.025, 0.035, 0.15, 3200, 0.25)


def se_tap_revert_button(rng):
    # Back, close and restart buttons: the same pop turned downward and duller, so going back
    # sounds like undoing.
    return pop(rng, 0.17, 820, 400, 0.07, 0.045, 0.07, 1800, 0.2)


def se_button(rng):
    # The start-up cue and a goal pressed while more are needed: a wooden "tok".
    seconds = 0.22
    rows = [(1.0, 1.0, 0.06), (3.93, 0.25, 0.012), (9.8, 0.06, 0.004)]
    tok = struck(glide(note("D5") * 1.06, note("D5"), 0.012), seconds, rows)
    return layer(seconds, (tok, 0, 1.0), (click(0.02, rng, 2500, 1.5, 0.003), 0, 0.3))


def se_po(rng):
    # The spring shoots a ball: a cork "po", pitch leaping up, with a puff of air.
    seconds = 0.2
    pop = times(sine(glide(380, 900, 0.045), seconds), envelope(seconds, 0.002, 0.045))
    body = thump(150, 90, 0.03, seconds, 0.025)
    air = times(noise(seconds, rng), envelope(seconds, 0.001, 0.012))
    return layer(seconds, (pop, 0, 1.0), (body, 0, 0.5),
                 (normalised(biquad(air, "lowpass", 2500)), 0, 0.25))


def se_hit(rng):
    # A ball knocking against something: a short rubbery "tock" with a faint ring.
    seconds = 0.2
    body = thump(240, 120, 0.03, seconds, 0.03)
    knock = click(0.04, rng, 1500, 2.0, 0.008)
    ring = struck(1100, seconds, [(1.0, 1.0, 0.03)])
    return layer(seconds, (body, 0, 0.9), (knock, 0, 0.5), (ring, 0, 0.2))


def se_bishi(rng):
    # The boss takes a hit and stands: a sharp cartoon smack.
    seconds = 0.22
    crack = normalised(biquad(times(noise(seconds, rng), envelope(seconds, 0.0003, 0.01)),
                              "highpass", 2000))
    slap = click(seconds, rng, 700, 1.5, 0.03)
    body = thump(230, 110, 0.04, seconds, 0.04)
    zing = times(sine(1800, seconds), envelope(seconds, 0.001, 0.02))
    return layer(seconds, (crack, 0, 0.8), (slap, 0, 0.6), (body, 0, 0.6), (zing, 0, 0.1))


def se_push(rng):
    # A ball strikes the goal and pushes its button: a click, a soft thud and a clear ping.
    # The goal plays it at a pitch rising with every hit (0.6 at the first, 3.5 at the 30th),
    # so the ping sits mid-range and the whole stays short at either end.
    seconds = 0.32
    thud = thump(190, 80, 0.04, seconds, 0.04)
    ping = struck(note("G5"), seconds, [(1.0, 1.0, 0.09), (2.0, 0.25, 0.045), (3.0, 0.08, 0.025)])
    press = click(0.02, rng, 2200, 1.5, 0.003)
    return layer(seconds, (press, 0, 0.35), (thud, 0, 0.8), (ping, 0.004, 0.65))


def se_draw(rng):
    # A pen stroke: a short whoosh of scratchy noise whose band rises as the line is pulled.
    seconds = 0.3
    grain = [0.7 + 0.3 * abs(math.sin(TAU * 37 * i / RATE + rng.uniform(-0.3, 0.3)))
             for i in range(frames(seconds))]
    # The band filter's skirts let hiss through up high; a gentle low-pass keeps it papery.
    band = sweep_filter(noise(seconds, rng), glide(700, 2600, seconds), 2.5)
    scratch = biquad(band, "lowpass", 6000)
    air = normalised(biquad(noise(seconds, rng), "lowpass", 1500))
    shape = swell(seconds, 0.04, 0.18)
    return layer(seconds, (times(normalised(scratch), grain, shape), 0, 1.0),
                 (times(air, shape), 0, 0.25))


def se_charin(rng):
    # A coin or key picked up: two quick bright bell strikes, the second higher and ringing.
    seconds = 0.65
    first = bell(note("B6"), seconds, 0.1)
    second = bell(note("E7"), seconds, 0.22)
    shimmer = bell(note("E7") + 3.0, seconds, 0.22)  # a slight beat, like a real coin's ring
    ting = normalised(biquad(times(noise(0.03, rng), envelope(0.03, 0.0003, 0.004)),
                             "highpass", 6000))
    return layer(seconds, (first, 0, 0.7), (ting, 0, 0.15), (second, 0.07, 1.0),
                 (shimmer, 0.07, 0.3), (ting, 0.07, 0.2))


def se_gacha(rng):
    # The roulette's hop (and a cleared stage): a capsule rattle, three plastic clicks and a
    # small ring. Hops come as often as every 0.05 s, so it is over quickly.
    seconds = 0.16
    parts = []
    for at, level in ((0.0, 0.7), (0.022, 0.5), (0.041, 0.85)):
        parts.append((click(0.03, rng, rng.uniform(2600, 3600), 3.0, 0.003), at, level))
        parts.append((struck(rng.uniform(1700, 1900), 0.05, [(1.0, 1.0, 0.012)]), at, level * 0.4))
    ring = glock(note("A6"), 0.12, 0.03)
    return layer(seconds, *parts, (ring, 0.041, 0.35))


def se_cracker(rng):
    # A party popper for the stage-clear confetti: a bang, a low thump, a popping tone, then
    # paper flakes crackling away.
    seconds = 0.6
    bang = normalised(biquad(times(noise(seconds, rng), envelope(seconds, 0.0005, 0.018)),
                             "lowpass", 4500))
    body = thump(120, 55, 0.05, seconds, 0.035)
    pop = times(sine(glide(900, 300, 0.03), seconds), envelope(seconds, 0.001, 0.015))
    flakes = []
    for _ in range(28):
        at = 0.03 + 0.5 * rng.random() ** 1.8
        level = 0.15 + 0.35 * (1 - (at - 0.03) / 0.5)
        flakes.append((click(0.02, rng, rng.uniform(3000, 7000), 2.0, rng.uniform(0.002, 0.004)),
                       at, level))
    glitter = sparkles(0.5, rng, 6, 3000, 6000, start=0.05)
    return layer(seconds, (bang, 0, 1.0), (body, 0, 0.8), (pop, 0, 0.3), *flakes,
                 (glitter, 0.0, 0.15))


def se_get(rng):
    # Something earned (a present, a skin, a mission): a quick rising sparkle arpeggio over a
    # warm chord, ending on a ringing top note.
    seconds = 1.0
    steps = ["C6", "E6", "G6"]
    parts = [(glock(note(name), seconds, 0.25), 0.065 * index, 0.7)
             for index, name in enumerate(steps)]
    parts.append((glock(note("C7"), seconds, 0.3), 0.195, 1.0))
    parts.append((glock(note("C7") + 2.5, seconds, 0.3), 0.195, 0.25))
    pad = layer(seconds, *((times(sine(note(name), seconds), envelope(seconds, 0.03, 0.3)), 0, 1)
                           for name in ("C5", "G5")))
    parts.append((pad, 0, 0.25))
    parts.append((sparkles(0.8, rng, 9, 2500, 5000, start=0.2), 0, 0.25))
    return layer(seconds, *parts)


def se_goal(rng):
    # The goal reached: a warm two-bell "ding-dong", upward.
    seconds = 0.9
    return layer(seconds, (bell(note("G5"), seconds, 0.25), 0, 0.8),
                 (bell(note("C6"), seconds, 0.3), 0.12, 1.0),
                 (click(0.02, rng, 5000, 1.5, 0.003), 0, 0.1))


def se_result_clear(rng):
    # The result screen's clear: a short horn fanfare, "ta-da-da-daaa", C major rising to a held
    # top C with a chord below, glockenspiel and a little cymbal shimmer on the last note.
    seconds = 1.5
    beat = 0.1
    parts = []
    for index, name in enumerate(("C5", "E5", "G5")):
        breath = lambda t: min(1.0, 0.35 + t / 0.03) * 0.75  # noqa: E731 (a short curve)
        parts.append((brass(note(name), beat * 1.2, 0.008, 0.04, brightness=breath),
                      beat * index, 0.8))
    held = seconds - 3 * beat
    opening = lambda t: min(0.85, 0.4 + t / 0.08) * (1 - 0.3 * min(1.0, t))  # noqa: E731
    top = brass(note("C6"), held, 0.012, 0.5, vibrato=(5.5, 0.004, 0.2), brightness=opening)
    parts.append((top, 3 * beat, 1.0))
    for name in ("C5", "E5", "G5"):
        parts.append((brass(note(name), held, 0.03, 0.5, brightness=lambda t: 0.45), 3 * beat, 0.3))
    for index, name in enumerate(("C7", "E7", "G7", "C8")):
        parts.append((glock(note(name), 0.6, 0.2), 3 * beat + 0.04 * index, 0.18))
    cymbal = normalised(biquad(times(noise(held, rng), envelope(held, 0.005, 0.35)),
                               "highpass", 7000))
    parts.append((cymbal, 3 * beat, 0.12))
    return layer(seconds, *parts)


def se_result_lose(rng):
    # A lost level: a muted horn sighing down by half steps, "wah wah wah waaah", the last
    # note wobbling and dying out. Gentle: losing should not sting.
    seconds = 1.45
    parts = []
    for index, name in enumerate(("G4", "F#4", "F4")):
        wah = lambda t: 0.15 + 0.5 * math.sin(math.pi * min(1.0, t / 0.24))  # noqa: E731
        parts.append((brass(note(name), 0.26, 0.02, 0.06, brightness=wah), 0.25 * index, 1.0))
    last = 0.7
    def falling(t):
        return 0.15 + 0.5 * math.sin(math.pi * min(1.0, t / 0.3)) * math.exp(-t / 0.6)

    tail = brass(glide(note("E4"), note("E4") * 0.985, last), last, 0.025, 0.45,
                 vibrato=(5.0, 0.012, 0.15), brightness=falling)
    parts.append((tail, 0.75, 1.0))
    del rng  # a sequence of tones, nothing random
    return layer(seconds, *parts)


SOUND_MAKERS = [se_bishi, se_button, se_charin, se_cracker, se_draw, se_gacha, se_get, se_goal,
                se_hit, se_po, se_push, se_result_clear, se_result_lose, se_tap_button,
                se_tap_revert_button]


# --- Mastering -----------------------------------------------------------------------------------


def k_weighted(signal):
    """The two-stage weighting of broadcast loudness meters: a high shelf near 1.5 kHz (how a
    head hears) and a high-pass near 40 Hz."""
    shelved = biquad(signal, "highshelf", 1500, q=0.7071, gain_db=4.0)
    return biquad(shelved, "highpass", 38, q=0.5)


def loudness(signal):
    """K-weighted loudness of the loudest LOUDNESS_WINDOW, in dB (an LUFS-like scale)."""
    weighted = k_weighted(signal)
    window = frames(LOUDNESS_WINDOW)
    squares = [x * x for x in weighted] + [0.0] * window
    total = sum(squares[:window])
    loudest = total
    for i in range(window, len(squares)):
        total += squares[i] - squares[i - window]
        loudest = max(loudest, total)
    return -0.691 + 10 * math.log10(max(loudest / window, 1e-12))


def limited(signal, ceiling):
    """Look-ahead peak limiter: the gain falls along a short ramp ahead of each peak that would
    pass the ceiling and recovers slowly afterwards, so transients are tamed without a clip."""
    needed = [min(1.0, ceiling / abs(x)) if x else 1.0 for x in signal]
    if min(needed) >= 1.0:
        return list(signal)
    span = frames(LIMITER_LOOKAHEAD)
    n = len(signal)
    # The smallest gain needed over the next `span` samples, then averaged over the last
    # `span`: every average that covers a peak is at most the gain that peak needs.
    ahead = [min(needed[i: i + span + 1]) for i in range(n)]
    padded = [1.0] * span + ahead
    total = sum(padded[: span + 1])
    release = math.exp(-1 / (LIMITER_RELEASE * RATE))
    previous = 1.0
    out = [0.0] * n
    for i in range(n):
        if i:
            total += padded[i + span] - padded[i - 1]
        average = total / (span + 1)
        previous = average if average < previous else average - (average - previous) * release
        out[i] = signal[i] * min(previous, needed[i])
    return out


def trimmed(signal):
    peak = max(abs(x) for x in signal)
    floor = peak * 10 ** (TAIL_FLOOR_DB / 20)
    end = len(signal)
    while end > 1 and abs(signal[end - 1]) < floor:
        end -= 1
    return signal[:end]


def master(signal):
    """Brings a sound to TARGET_LOUDNESS under the peak ceiling, with clean edges."""
    ceiling = 10 ** (PEAK_CEILING_DB / 20)
    signal = trimmed(normalised(signal))
    fade = min(frames(EDGE_FADE), len(signal) // 4)
    for i in range(fade):
        signal[-1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fade)
    raw_level = loudness(signal)
    gain_db = TARGET_LOUDNESS - raw_level
    # The limiter takes a little loudness from transient sounds; make it up in a few rounds.
    for _ in range(6):
        out = limited([x * 10 ** (gain_db / 20) for x in signal], ceiling)
        error = TARGET_LOUDNESS - loudness(out)
        if abs(error) < 0.05:
            break
        gain_db += error
    return out


# --- Files -----------------------------------------------------------------------------------


def write_wav(path, signal):
    data = struct.pack("<%dh" % len(signal), *(int(round(x * 32767)) for x in signal))
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(data)


def sox_stats(path):
    result = subprocess.run(["sox", str(path), "-n", "stats"], capture_output=True, text=True,
                            check=True)
    figures = {}
    for line in result.stderr.splitlines():
        match = re.match(r"(.+?)\s{2,}(\S+)$", line.strip())
        if match:
            figures[match.group(1)] = match.group(2)
    return figures


def write_readme_table(rows):
    start, end = "<!-- sound figures: start -->", "<!-- sound figures: end -->"
    lines = [start, "",
             "| sound | length s | bytes | peak dBFS | RMS dB"
             " | loudness (K-weighted, loudest 100 ms) dB |",
             "|---|---:|---:|---:|---:|---:|"]
    lines += ["| %s | %s | %d | %s | %s | %.1f |" % row for row in rows]
    lines += ["", end]
    text = README.read_text()
    before, rest = text.split(start, 1)
    after = rest.split(end, 1)[1]
    README.write_text(before + "\n".join(lines) + after)


def main():
    if shutil.which("sox") is None:
        sys.exit("make-sounds: the figures are measured with sox: apt-get install sox")
    (SOUNDS / "banks").mkdir(parents=True, exist_ok=True)
    rows = []
    for maker in SOUND_MAKERS:
        name = maker.__name__
        signal = master(maker(random.Random(name)))
        path = SOUNDS / (name + ".wav")
        write_wav(path, signal)
        bank = {"m_AudioClip": "sounds/%s.wav" % name, "m_Volume": 1, "m_Pitch": 1}
        (SOUNDS / "banks" / (name + ".json")).write_text(json.dumps(bank) + "\n")
        stats = sox_stats(path)
        rows.append((name, stats["Length s"], path.stat().st_size, stats["Pk lev dB"],
                     stats["RMS lev dB"], loudness(signal)))
        print("%-22s %s s  peak %s dBFS  loudness %.1f" % (name, stats["Length s"],
                                                          stats["Pk lev dB"], loudness(signal)))
    write_readme_table(rows)


if __name__ == "__main__":
    main()
