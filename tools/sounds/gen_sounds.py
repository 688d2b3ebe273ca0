#!/usr/bin/env python3
"""Writes the placeholder sound set under assets/sounds/ (committed; rerun after changing this).

Everything is synthesised from tones, noise and envelopes with fixed seeds, so a rerun gives the
same files byte for byte. All files are 22050 Hz mono 16-bit PCM: effects stay under 3 s, music
under 30 s, and loops (names ending in "_loop", the music and the radio tracks) join seamlessly.

    python3 tools/sounds/gen_sounds.py [--out DIR] [--only SUBSTRING]
"""

import argparse
import math
import os
import random
import struct
import sys
import zlib

RATE = 22050
TAU = 2.0 * math.pi


# --- buffers -------------------------------------------------------------------------------

class Buf:
    """A mono float buffer; `loop` makes writes past the end wrap to the start, so that tails of
    notes near the end sound at the beginning when the file loops."""

    def __init__(self, seconds, loop=False):
        self.n = int(round(seconds * RATE))
        self.s = [0.0] * self.n
        self.loop = loop

    def add(self, start, samples, gain=1.0):
        n, s = self.n, self.s
        i = int(start)
        for v in samples:
            if i >= n:
                if not self.loop:
                    break
                i -= n
            if i >= 0:
                s[i] += v * gain
            i += 1

    def normalize(self, peak=0.85):
        m = max(1e-9, max(abs(v) for v in self.s))
        k = peak / m
        self.s = [v * k for v in self.s]
        return self

    def fade(self, fade_in=0.004, fade_out=0.02):
        """Short edges so that one-shots start and end without a click."""
        a = int(fade_in * RATE)
        b = int(fade_out * RATE)
        for i in range(min(a, self.n)):
            self.s[i] *= i / a
        for i in range(min(b, self.n)):
            self.s[self.n - 1 - i] *= i / b
        return self


def seconds(n):
    return n / RATE


# --- oscillators, noise, filters -----------------------------------------------------------

def osc(kind, freq, dur, phase=0.0, rng=None):
    """freq may be a number or a function of time in seconds (for sweeps)."""
    n = int(dur * RATE)
    out = [0.0] * n
    ph = phase
    f = freq if callable(freq) else (lambda t, v=freq: v)
    for i in range(n):
        x = ph % 1.0
        if kind == "sine":
            v = math.sin(TAU * x)
        elif kind == "square":
            v = 1.0 if x < 0.5 else -1.0
        elif kind == "saw":
            v = 2.0 * x - 1.0
        elif kind == "tri":
            v = 4.0 * x - 1.0 if x < 0.5 else 3.0 - 4.0 * x
        elif kind == "pulse25":
            v = 1.0 if x < 0.25 else -1.0
        else:
            raise ValueError(kind)
        out[i] = v
        ph += f(i / RATE) / RATE
    return out


def noise(dur, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(dur * RATE))]


def lowpass(x, cutoff, periodic=False):
    """One pole; cutoff may be a function of seconds. `periodic` starts the filter in the state the
    signal leaves it in, so that a loop has no start-up transient at its seam."""
    out = [0.0] * len(x)
    y = 0.0
    c = cutoff if callable(cutoff) else (lambda t, v=cutoff: v)
    for _ in range(2 if periodic else 1):
        for i, v in enumerate(x):
            a = 1.0 - math.exp(-TAU * max(10.0, c(i / RATE)) / RATE)
            y += a * (v - y)
            out[i] = y
    return out


def highpass(x, cutoff, periodic=False):
    low = lowpass(x, cutoff, periodic)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, lo, hi):
    return lowpass(highpass(x, lo), hi)


def env(x, attack=0.005, decay=None, hold=0.0, curve=6.0):
    """Linear attack, then an exponential decay over `decay` seconds (to about -50 dB)."""
    n = len(x)
    out = [0.0] * n
    a = max(1, int(attack * RATE))
    h = int(hold * RATE)
    d = decay if decay else seconds(n)
    for i in range(n):
        if i < a:
            g = i / a
        elif i < a + h:
            g = 1.0
        else:
            g = math.exp(-curve * (i - a - h) / (d * RATE))
        out[i] = x[i] * g
    return out


def adsr(x, a, d, s, r):
    n = len(x)
    A, D, R = int(a * RATE), int(d * RATE), int(r * RATE)
    out = [0.0] * n
    for i in range(n):
        if i < A:
            g = i / max(1, A)
        elif i < A + D:
            g = 1.0 - (1.0 - s) * (i - A) / max(1, D)
        elif i < n - R:
            g = s
        else:
            g = s * (n - i) / max(1, R)
        out[i] = x[i] * g
    return out


def mix(*parts):
    n = max(len(p) for p, _ in parts)
    out = [0.0] * n
    for p, g in parts:
        for i, v in enumerate(p):
            out[i] += v * g
    return out


def drive(x, amount):
    """Soft clipping for grit (engines, explosions)."""
    k = math.tanh(amount)
    return [math.tanh(v * amount) / k for v in x]


def tremolo(x, rate, depth, shape="sine"):
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        ph = (i * rate / RATE) % 1.0
        w = 0.5 + 0.5 * math.sin(TAU * ph) if shape == "sine" else (1.0 if ph < 0.3 else 0.0)
        out[i] = v * (1.0 - depth + depth * w)
    return out


def seamless(x, overlap):
    """Crossfades the tail of `x` into its head and drops the tail: the result loops cleanly."""
    o = int(overlap * RATE)
    body = x[: len(x) - o]
    for i in range(o):
        t = i / o
        body[i] = body[i] * t + x[len(x) - o + i] * (1.0 - t)
    return body


def to_buf(samples, loop=False):
    b = Buf(seconds(len(samples)), loop)
    b.s = list(samples)
    return b


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


# --- effect recipes ------------------------------------------------------------------------

def click(freq=2200, dur=0.03, rng=None):
    return to_buf(env(mix((osc("sine", freq, dur), 1.0), (noise(dur, rng), 0.15)), 0.001, dur / 2)).fade(0.0005)


def blip(freqs, step, kind="square", gain_decay=0.12, cutoff=5000):
    total = step * len(freqs) + gain_decay
    b = Buf(total)
    for k, f in enumerate(freqs):
        tone = lowpass(osc(kind, f, step + gain_decay), cutoff)
        b.add(k * step * RATE, env(tone, 0.003, gain_decay))
    return b.fade()


def gunshot(rng, body_hz, crack_cut, tail, thump=0.6, dur=None):
    dur = dur or tail * 1.3
    crack = env(highpass(noise(dur, rng), crack_cut), 0.0005, tail * 0.25)
    body = env(lowpass(noise(dur, rng), body_hz * 4), 0.001, tail)
    kick = env(osc("sine", lambda t: body_hz * (1 + 3 * math.exp(-t * 60)), dur), 0.0005, tail * 0.4)
    return to_buf(drive(mix((crack, 0.9), (body, 0.8), (kick, thump)), 2.0)).normalize().fade(0.0005)


def explosion(rng, dur, size):
    rumble = env(lowpass(noise(dur, rng), lambda t: 2500 * math.exp(-t * 3 / size) + 80), 0.004, dur * 0.8)
    boom = env(osc("sine", lambda t: 30 + 90 * math.exp(-t * 8 / size), dur), 0.002, dur * 0.5)
    crackle = env(highpass(noise(dur, rng), 3000), 0.001, dur * 0.15)
    return to_buf(drive(mix((rumble, 1.0), (boom, 0.9 * size), (crackle, 0.4)), 2.5)).normalize(0.9).fade(0.001, 0.1)


def impact(rng, dur, lo, hi, ring_hz=0, ring_decay=0.0, thud_hz=0):
    parts = [(env(bandpass(noise(dur, rng), lo, hi), 0.0005, dur * 0.25), 1.0)]
    if ring_hz:
        ring = mix((osc("sine", ring_hz, dur), 1.0), (osc("sine", ring_hz * 2.76, dur), 0.5),
                   (osc("sine", ring_hz * 5.4, dur), 0.25))
        parts.append((env(ring, 0.0005, ring_decay), 0.5))
    if thud_hz:
        parts.append((env(osc("sine", lambda t: thud_hz * (1 + math.exp(-t * 40)), dur), 0.001, dur * 0.3), 0.9))
    return to_buf(mix(*parts)).normalize().fade(0.0005)


def swoosh(rng, dur, lo, hi):
    n = noise(dur, rng)
    sweep = bandpass(n, 300, lambda t: lo + (hi - lo) * math.sin(math.pi * min(1.0, t / dur)))
    shaped = [v * math.sin(math.pi * i / len(sweep)) ** 2 for i, v in enumerate(sweep)]
    return to_buf(shaped).normalize(0.7).fade()


def footstep(rng, dur, cut, thud):
    scuff = env(bandpass(noise(dur, rng), cut * 0.3, cut), 0.002, dur * 0.3)
    knock = env(osc("sine", lambda t: thud * (1 + 2 * math.exp(-t * 50)), dur), 0.001, dur * 0.25)
    return to_buf(mix((scuff, 0.8), (knock, 0.7))).normalize(0.6).fade(0.001)


def splash(rng, dur, size):
    hiss = env(bandpass(noise(dur, rng), 400, lambda t: 6000 * math.exp(-t * 4) + 500), 0.01, dur * 0.6)
    plop = env(osc("sine", lambda t: 200 * size + 600 * math.exp(-t * 25), dur), 0.002, 0.08)
    drops = Buf(dur)
    for _ in range(int(12 * size)):
        at = rng.uniform(0.05, dur * 0.8)
        f = rng.uniform(800, 2400)
        drops.add(at * RATE, env(osc("sine", lambda t, f=f: f * (1 + 2 * t), 0.05), 0.001, 0.03), 0.15)
    return to_buf(mix((hiss, 0.8), (plop, 0.6), (drops.s, 1.0))).normalize(0.75).fade(0.002, 0.1)


def voice(rng, syllables, base, rise):
    """A mumbled phrase: formant-ish buzz on a pitch contour, one syllable per step."""
    step = 0.16
    b = Buf(step * syllables + 0.15)
    for k in range(syllables):
        f0 = base * (1 + rise * k / max(1, syllables - 1)) * rng.uniform(0.93, 1.07)
        buzz = osc("saw", lambda t, f0=f0: f0 * (1 + 0.04 * math.sin(TAU * 5 * t)), step + 0.05)
        formant = bandpass(buzz, rng.uniform(400, 800), rng.uniform(1400, 2600))
        b.add(k * step * RATE, adsr(formant, 0.02, 0.05, 0.7, 0.06))
    return b.normalize(0.7).fade()


def engine_loop(base_hz, loop_s, harmonics, grit, rng, rumble=0.2, wobble=0.0, cut=1800):
    """A periodic engine tone: the fundamental fits the loop a whole number of times."""
    cycles = max(1, round(base_hz * loop_s))
    f = cycles / loop_s
    n = int(loop_s * RATE)
    out = [0.0] * n
    for i in range(n):
        t = i / RATE
        v = 0.0
        for h, g in harmonics:
            v += g * math.sin(TAU * f * h * t + h * 0.7)
        if wobble:
            v *= 1.0 + wobble * math.sin(TAU * round(loop_s * 4) / loop_s * t)
        out[i] = v
    body = lowpass(drive(out, grit), cut, periodic=True)
    hiss = seamless(lowpass(noise(loop_s + 0.2, rng), 600), 0.2)
    return to_buf(mix((body, 1.0), (hiss, rumble)), loop=True).normalize(0.7)


def rotor_loop(rng, loop_s, blade_hz):
    beats = max(1, round(blade_hz * loop_s))
    rate = beats / loop_s
    wash = seamless(lowpass(noise(loop_s + 0.25, rng), 900), 0.25)
    chop = tremolo(wash, rate, 0.85, "pulse")
    whine = osc("sine", round(420 * loop_s) / loop_s, loop_s)
    thump = [0.0] * len(chop)
    period = int(RATE / rate)
    for k in range(beats):
        seg = env(osc("sine", 55, 0.06), 0.001, 0.05)
        for j, v in enumerate(seg):
            if k * period + j < len(thump):
                thump[k * period + j] += v
    return to_buf(mix((chop, 1.0), (whine, 0.08), (thump, 0.8)), loop=True).normalize(0.75)


def ambience_loop(rng, loop_s, layers):
    """Seamless noise beds plus scattered events wrapped around the loop."""
    n = int(loop_s * RATE)
    b = Buf(loop_s, loop=True)
    for lo, hi, gain in layers.get("beds", []):
        bed = seamless(bandpass(noise(loop_s + 0.5, rng), lo, hi), 0.5)
        b.add(0, bed[:n], gain)
    for make, count, gain in layers.get("events", []):
        for _ in range(count):
            b.add(rng.uniform(0, loop_s) * RATE, make(rng), gain)
    return b.normalize(0.6)


def chirp(rng):
    f = rng.uniform(2500, 4200)
    d = rng.uniform(0.05, 0.12)
    return env(osc("sine", lambda t: f * (1 + 0.3 * math.sin(TAU * 30 * t)), d), 0.005, d * 0.5)


def distant_horn(rng):
    f = rng.choice([330, 370, 415])
    return lowpass(adsr(mix((osc("square", f, 0.35), 0.6), (osc("square", f * 1.26, 0.35), 0.4)), 0.02, 0.1, 0.6, 0.1), 900)


def car_pass(rng):
    d = rng.uniform(1.5, 2.5)
    n = lowpass(noise(d, rng), 700)
    return [v * math.sin(math.pi * i / len(n)) ** 2 for i, v in enumerate(n)]


def drip(rng):
    f = rng.uniform(900, 1800)
    return env(osc("sine", lambda t: f * (1 + 3 * t), 0.06), 0.001, 0.04)


def siren_loop(loop_s):
    n = int(loop_s * RATE)
    out = [0.0] * n
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = 700 + 450 * (0.5 - 0.5 * math.cos(TAU * t / loop_s * 2))  # two wails per loop
        ph += f / RATE
        x = ph % 1.0
        out[i] = (4 * x - 1 if x < 0.5 else 3 - 4 * x) * 0.7 + math.sin(TAU * ph * 2) * 0.3
    # The sweep averages 925 Hz, a whole number of cycles per loop, so the phase meets itself.
    return to_buf(out, loop=True).normalize(0.7)


# --- music ---------------------------------------------------------------------------------

SCALES = {"minor": [0, 2, 3, 5, 7, 8, 10], "major": [0, 2, 4, 5, 7, 9, 11], "dorian": [0, 2, 3, 5, 7, 9, 10]}


def kick(dur=0.3):
    return env(osc("sine", lambda t: 45 + 110 * math.exp(-t * 35), dur), 0.001, dur * 0.5)


def snare(rng, dur=0.2):
    return mix((env(bandpass(noise(dur, rng), 1200, 7000), 0.001, dur * 0.4), 0.8),
               (env(osc("tri", 190, dur), 0.001, 0.05), 0.4))


def hat(rng, dur=0.05):
    return env(highpass(noise(dur, rng), 7000), 0.0005, dur * 0.4)


def song(seed, bpm, bars, key, scale, progression, style):
    """A looping track: drums, bass, pad chords and a seeded melody over a chord progression."""
    rng = random.Random(seed)
    beat = 60.0 / bpm
    bar = beat * 4
    b = Buf(bar * bars, loop=True)
    notes = SCALES[scale]
    lead_kind = style.get("lead", "square")
    melody_last = 7
    for k in range(bars):
        root = key + progression[k % len(progression)]
        t0 = k * bar
        # Pad: the triad held for the bar.
        if style.get("pad", 0):
            for interval in (0, 3 if scale != "major" else 4, 7):
                tone = osc(style.get("pad_kind", "saw"), midi(root + 12 + interval), bar + 0.3)
                b.add(t0 * RATE, adsr(lowpass(tone, style.get("pad_cut", 1200)), 0.15, 0.2, 0.7, 0.3),
                      style["pad"])
        # Bass: roots and fifths on the beat pattern.
        for step, offset in enumerate(style.get("bass_pattern", [0, 0, 7, 0])):
            length = beat * 4 / len(style.get("bass_pattern", [0, 0, 7, 0]))
            tone = lowpass(osc(style.get("bass_kind", "saw"), midi(root - 12 + offset), length), 500)
            b.add((t0 + step * length) * RATE, adsr(tone, 0.005, 0.05, 0.6, 0.03), style.get("bass", 0.5))
        # Drums.
        for i in range(4):
            tb = t0 + i * beat
            if style.get("kick", True) and (i % 2 == 0 or style.get("four_floor")):
                b.add(tb * RATE, kick(), style.get("kick_gain", 0.9))
            if style.get("snare", True) and i % 2 == 1:
                b.add(tb * RATE, snare(rng), 0.5)
            if style.get("hats", True):
                for h in range(2):
                    b.add((tb + h * beat / 2) * RATE, hat(rng), 0.25 if h else 0.35)
        # Lead: a random walk on the scale, eighth or quarter notes, rests now and then.
        per_bar = style.get("lead_notes", 8)
        length = bar / per_bar
        for i in range(per_bar):
            if rng.random() < style.get("rest", 0.25):
                continue
            melody_last = max(0, min(14, melody_last + rng.choice([-2, -1, -1, 0, 1, 1, 2])))
            octave, degree = divmod(melody_last, 7)
            note = key + 12 * (octave + style.get("lead_octave", 1)) + notes[degree]
            tone = lowpass(osc(lead_kind, midi(note), length * 1.5), style.get("lead_cut", 3000))
            b.add((t0 + i * length) * RATE, adsr(tone, 0.01, 0.08, 0.5, length * 0.5), style.get("lead_gain", 0.35))
        if style.get("arp"):
            arp_len = beat / 4
            chord = [0, 3 if scale != "major" else 4, 7, 12]
            for i in range(16):
                tone = osc("saw", midi(root + 12 + chord[i % 4]), arp_len * 1.2)
                b.add((t0 + i * arp_len) * RATE, env(lowpass(tone, 2500), 0.002, arp_len), style["arp"])
    return b.normalize(0.8)


STYLES = {
    "menu_pad": dict(pad=0.35, pad_kind="tri", pad_cut=900, bass=0.4, bass_kind="tri", bass_pattern=[0, 7],
                     kick_gain=0.6, snare=False, lead="tri", lead_notes=4, rest=0.35, lead_gain=0.4),
    "menu_drive": dict(pad=0.2, bass=0.5, bass_pattern=[0, 0, 12, 0, 0, 12, 7, 0], four_floor=True, arp=0.12,
                       lead="square", lead_cut=2200, lead_gain=0.25),
    "menu_bright": dict(pad=0.25, pad_kind="square", pad_cut=1500, bass=0.45, lead="pulse25", lead_notes=8,
                        lead_gain=0.3),
    "quest": dict(pad=0.2, bass=0.55, bass_kind="square", bass_pattern=[0, 0, 0, 0, 0, 0, 1, 0], four_floor=True,
                  arp=0.15, lead="saw", lead_cut=1800, lead_notes=16, rest=0.4, lead_gain=0.2),
    "rock": dict(pad=0.0, bass=0.6, bass_kind="square", bass_pattern=[0, 0, 0, 0, 7, 7, 5, 5], lead="saw",
                 lead_cut=2500, lead_notes=8, rest=0.2, lead_gain=0.3, kick_gain=1.0),
    "electro": dict(pad=0.15, pad_kind="saw", bass=0.55, bass_pattern=[0, 12, 0, 12, 0, 12, 0, 12], four_floor=True,
                    arp=0.18, lead="square", lead_cut=2000, lead_notes=16, rest=0.5, lead_gain=0.2),
    "lounge": dict(pad=0.3, pad_kind="tri", pad_cut=1000, bass=0.45, bass_kind="tri", bass_pattern=[0, 4, 7, 9],
                   kick_gain=0.5, lead="sine", lead_notes=6, rest=0.3, lead_gain=0.45, lead_octave=1),
}

# name, seed, bpm, bars, key (midi), scale, progression, style
MUSIC = [
    ("music/menu_city_lights", 11, 96, 4, 57, "minor", [0, -4, -2, -5], "menu_pad"),
    ("music/menu_night_drive", 12, 120, 4, 52, "minor", [0, 0, -4, -2], "menu_drive"),
    ("music/menu_rooftops", 13, 112, 4, 60, "major", [0, 5, 7, 5], "menu_bright"),
    ("music/time_quest", 14, 140, 4, 50, "minor", [0, 0, 1, -1], "quest"),
    ("radio/rock/rock_steel_bridge", 21, 132, 4, 52, "minor", [0, 5, 3, -2], "rock"),
    ("radio/rock/rock_last_exit", 22, 144, 4, 57, "dorian", [0, 0, 5, 7], "rock"),
    ("radio/rock/rock_harbour_lights", 23, 124, 4, 55, "minor", [0, -4, -2, 0], "rock"),
    ("radio/electro/electro_neon_grid", 31, 128, 4, 53, "minor", [0, -4, -7, -2], "electro"),
    ("radio/electro/electro_subway_pulse", 32, 124, 4, 58, "minor", [0, 3, -2, 5], "electro"),
    ("radio/lounge/lounge_sunset_pier", 41, 90, 3, 62, "major", [0, 5, 9, 7], "lounge"),
    ("radio/lounge/lounge_park_bench", 42, 84, 3, 60, "dorian", [0, 2, 5, 0], "lounge"),
]


# --- the catalogue -------------------------------------------------------------------------

def effects():
    """(path, maker) for every effect and loop; makers take a seeded generator."""
    E = {}

    # UI
    E["ui/click"] = lambda r: click(2400, 0.03, r)
    E["ui/button"] = lambda r: blip([880, 1320], 0.05, "tri", 0.08)
    E["ui/toggle"] = lambda r: blip([660, 990], 0.04, "square", 0.05, 3000)
    E["ui/error"] = lambda r: blip([220, 185], 0.12, "square", 0.1, 1500)
    E["ui/panel_switch"] = lambda r: swoosh(r, 0.25, 800, 4000)
    E["ui/message"] = lambda r: blip([1047, 1319, 1568], 0.06, "tri", 0.12)
    E["ui/purchase"] = lambda r: blip([1568, 2093, 2637], 0.05, "sine", 0.2)
    E["ui/level_up"] = lambda r: blip([523, 659, 784, 1047, 1319], 0.09, "square", 0.25, 4000)
    E["ui/win"] = lambda r: blip([523, 659, 784, 1047, 784, 1047], 0.13, "tri", 0.4)
    E["ui/lose"] = lambda r: blip([392, 370, 349, 262], 0.2, "square", 0.35, 1200)
    E["ui/quest_start"] = lambda r: blip([392, 523, 659], 0.1, "tri", 0.3)
    E["ui/quest_complete"] = lambda r: blip([659, 784, 1047, 1319], 0.1, "square", 0.4, 3000)
    E["ui/quest_failed"] = lambda r: blip([330, 311, 294, 277], 0.16, "saw", 0.3, 1000)
    E["ui/countdown_tick"] = lambda r: click(1500, 0.05, r)
    E["ui/radio_switch"] = lambda r: to_buf(env(bandpass(noise(0.3, r), 500, 5000), 0.005, 0.25)).normalize(0.5).fade()

    # Weapons
    E["weapons/shot_pistol"] = lambda r: gunshot(r, 180, 2500, 0.18)
    E["weapons/shot_rifle"] = lambda r: gunshot(r, 140, 3000, 0.25, 0.7)
    E["weapons/shot_shotgun"] = lambda r: gunshot(r, 90, 1500, 0.45, 0.9)
    E["weapons/shot_minigun"] = lambda r: gunshot(r, 200, 3500, 0.08, 0.5, 0.1)
    E["weapons/shot_cannon"] = lambda r: explosion(r, 1.2, 0.8)
    E["weapons/shot_laser"] = lambda r: to_buf(env(osc("saw", lambda t: 2400 * math.exp(-t * 12) + 200, 0.3), 0.002, 0.2)).normalize(0.6).fade()
    E["weapons/rpg_launch"] = lambda r: to_buf(mix((env(bandpass(noise(1.0, r), 200, lambda t: 800 + 3000 * t), 0.02, 0.8), 1.0),
                                                   (env(osc("sine", lambda t: 80 + 40 * t, 1.0), 0.005, 0.2), 0.6))).normalize().fade(0.002, 0.2)
    E["weapons/reload"] = lambda r: to_buf(mix((click(1800, 0.04, r).s, 1.0), ([0.0] * int(0.25 * RATE) + click(1200, 0.05, r).s, 1.0))).normalize(0.7)
    E["weapons/weapon_empty"] = lambda r: click(900, 0.04, r)
    E["weapons/weapon_switch"] = lambda r: swoosh(r, 0.18, 1500, 5000)
    E["weapons/rope_shoot"] = lambda r: to_buf(mix((env(osc("sine", lambda t: 1200 - 800 * t, 0.4), 0.002, 0.3), 0.5),
                                                   (swoosh(r, 0.4, 600, 3000).s, 1.0))).normalize(0.7).fade()
    E["weapons/melee_swoosh_1"] = lambda r: swoosh(r, 0.22, 500, 3000)
    E["weapons/melee_swoosh_2"] = lambda r: swoosh(r, 0.3, 300, 2000)
    E["weapons/melee_hit_punch"] = lambda r: impact(r, 0.2, 100, 1500, thud_hz=90)
    E["weapons/melee_hit_bat"] = lambda r: impact(r, 0.3, 200, 3000, ring_hz=420, ring_decay=0.1, thud_hz=120)
    E["weapons/melee_hit_blade"] = lambda r: impact(r, 0.35, 2000, 8000, ring_hz=1900, ring_decay=0.25)

    # Explosions and impacts
    E["impacts/explosion_small"] = lambda r: explosion(r, 1.4, 0.6)
    E["impacts/explosion_big"] = lambda r: explosion(r, 2.8, 1.0)
    E["impacts/impact_bullet_metal"] = lambda r: impact(r, 0.25, 2000, 9000, ring_hz=2600, ring_decay=0.15)
    E["impacts/impact_bullet_body"] = lambda r: impact(r, 0.15, 80, 900, thud_hz=110)
    E["impacts/impact_bullet_concrete"] = lambda r: impact(r, 0.2, 800, 6000)
    E["impacts/kick_human"] = lambda r: impact(r, 0.25, 80, 1200, thud_hz=80)
    E["impacts/kick_car"] = lambda r: impact(r, 0.45, 150, 3000, ring_hz=180, ring_decay=0.3, thud_hz=70)
    E["impacts/kick_object"] = lambda r: impact(r, 0.3, 300, 2500, ring_hz=600, ring_decay=0.08, thud_hz=140)
    E["impacts/car_hit"] = lambda r: impact(r, 0.6, 100, 4000, ring_hz=150, ring_decay=0.4, thud_hz=60)
    E["impacts/car_hit_human"] = lambda r: impact(r, 0.4, 80, 1500, ring_hz=200, ring_decay=0.1, thud_hz=75)
    E["impacts/car_hit_car"] = lambda r: impact(r, 0.8, 100, 5000, ring_hz=130, ring_decay=0.5, thud_hz=55)
    E["impacts/strong_car_hit"] = lambda r: to_buf(drive(impact(r, 1.2, 60, 6000, ring_hz=110, ring_decay=0.8, thud_hz=45).s, 2.0)).normalize().fade()
    E["impacts/glass_break"] = lambda r: to_buf(mix((impact(r, 0.8, 3000, 10000).s, 0.6),
                                                    *[(([0.0] * int(r.uniform(0, 0.5) * RATE)) + env(osc("sine", r.uniform(3000, 7000), 0.2), 0.001, 0.08), 0.2)
                                                      for _ in range(10)])).normalize().fade()

    # Character
    for i, (cut, thud) in enumerate([(2500, 90), (2200, 80), (2800, 100), (2400, 85)], 1):
        E[f"character/footstep_{i}"] = lambda r, cut=cut, thud=thud: footstep(r, 0.18, cut, thud)
    E["character/footstep_grass_1"] = lambda r: footstep(r, 0.22, 5000, 60)
    E["character/footstep_grass_2"] = lambda r: footstep(r, 0.22, 4500, 55)
    E["character/jump"] = lambda r: to_buf(mix((swoosh(r, 0.25, 400, 1500).s, 0.6), (footstep(r, 0.15, 2000, 70).s, 0.8))).normalize(0.6)
    E["character/land_normal"] = lambda r: footstep(r, 0.3, 1800, 60)
    E["character/land_hard"] = lambda r: impact(r, 0.6, 60, 2500, thud_hz=50)
    E["character/water_splash"] = lambda r: splash(r, 1.2, 1.0)
    E["character/swim_splash_1"] = lambda r: splash(r, 0.6, 0.4)
    E["character/swim_splash_2"] = lambda r: splash(r, 0.7, 0.5)
    E["character/hurt"] = lambda r: voice(r, 1, 240, 0.0)
    E["character/death"] = lambda r: voice(r, 3, 220, -0.4)
    E["character/breath_loop"] = lambda r: to_buf(tremolo(seamless(bandpass(noise(2.2, r), 300, 2500), 0.2), 1.0, 0.9), loop=True).normalize(0.4)
    E["character/phrase_greeting"] = lambda r: voice(r, 3, 180, 0.3)
    E["character/phrase_alarm"] = lambda r: voice(r, 4, 260, 0.5)
    E["character/phrase_run_out"] = lambda r: voice(r, 3, 300, -0.2)
    E["character/phrase_attack"] = lambda r: voice(r, 2, 200, 0.6)

    # Vehicles
    car = [(1, 1.0), (2, 0.6), (3, 0.35), (4, 0.2), (6, 0.1)]
    E["vehicles/car_idle_loop"] = lambda r: engine_loop(32, 1.0, car, 2.0, r, 0.25, 0.15, 900)
    E["vehicles/car_engine_low_loop"] = lambda r: engine_loop(55, 1.0, car, 2.5, r, 0.2, 0.05, 1400)
    E["vehicles/car_engine_mid_loop"] = lambda r: engine_loop(85, 1.0, car, 2.8, r, 0.2, 0.0, 2000)
    E["vehicles/car_rev_loop"] = lambda r: engine_loop(120, 1.0, car, 3.0, r, 0.15, 0.0, 2800)
    E["vehicles/gear_shift"] = lambda r: to_buf(mix((click(700, 0.06, r).s, 0.8), (swoosh(r, 0.2, 300, 1200).s, 0.5))).normalize(0.6)
    E["vehicles/brake_squeal_loop"] = lambda r: to_buf(mix((osc("sine", 2200, 1.0), 0.6), (osc("sine", 3300, 1.0), 0.3),
                                                           (seamless(bandpass(noise(1.2, r), 1500, 5000), 0.2), 0.3)), loop=True).normalize(0.5)
    E["vehicles/horn"] = lambda r: to_buf(lowpass(adsr(mix((osc("square", 370, 0.6), 0.5), (osc("square", 466, 0.6), 0.5)), 0.01, 0.05, 0.9, 0.05), 2000)).normalize(0.7)
    E["vehicles/siren_loop"] = lambda r: siren_loop(2.0)
    E["vehicles/bike_loop"] = lambda r: ambience_loop(r, 1.0, {"beds": [(200, 800, 0.15)],
                                                              "events": [(lambda rr: env(osc("sine", 3200, 0.02), 0.0005, 0.01), 12, 0.5)]})
    E["vehicles/moto_loop"] = lambda r: engine_loop(70, 1.0, [(1, 1.0), (2, 0.8), (3, 0.5), (5, 0.3)], 3.5, r, 0.2, 0.25, 2400)
    E["vehicles/heli_rotor_loop"] = lambda r: rotor_loop(r, 2.0, 8)
    E["vehicles/tank_engine_loop"] = lambda r: engine_loop(24, 2.0, [(1, 1.0), (2, 0.7), (3, 0.6), (5, 0.3), (7, 0.2)], 3.0, r, 0.5, 0.2, 700)
    E["vehicles/mech_step"] = lambda r: impact(r, 0.6, 60, 1500, ring_hz=90, ring_decay=0.2, thud_hz=45)
    E["vehicles/mech_idle_loop"] = lambda r: engine_loop(40, 1.0, [(1, 1.0), (3, 0.4), (5, 0.2)], 1.5, r, 0.3, 0.1, 800)
    E["vehicles/mech_stand_up"] = lambda r: to_buf(mix((env(osc("saw", lambda t: 60 + 120 * t, 1.5), 0.1, 1.0), 0.5),
                                                       (impact(r, 1.5, 60, 1000, thud_hz=50).s, 0.5))).normalize().fade(0.01, 0.2)
    E["vehicles/mech_sit_down"] = lambda r: to_buf(mix((env(osc("saw", lambda t: 180 - 120 * t, 1.5), 0.1, 1.0), 0.5),
                                                       ([0.0] * int(1.0 * RATE) + impact(r, 0.5, 60, 1000, thud_hz=45).s, 0.7))).normalize().fade(0.01, 0.1)
    E["vehicles/mech_turn"] = lambda r: to_buf(lowpass(env(osc("saw", lambda t: 90 + 30 * math.sin(TAU * 2 * t), 1.0), 0.05, 0.8), 900)).normalize(0.6).fade()
    E["vehicles/transformation"] = lambda r: to_buf(mix((env(osc("square", lambda t: 100 * 2 ** (t * 3), 1.6), 0.01, 1.4), 0.3),
                                                        (swoosh(r, 1.6, 200, 6000).s, 0.6),
                                                        ([0.0] * int(1.4 * RATE) + click(800, 0.1, r).s, 0.8))).normalize().fade(0.005, 0.1)
    E["vehicles/door_open"] = lambda r: to_buf(mix((click(600, 0.05, r).s, 0.7), (swoosh(r, 0.3, 200, 900).s, 0.5))).normalize(0.6)
    E["vehicles/door_close"] = lambda r: impact(r, 0.3, 80, 1200, thud_hz=70)

    # Ambience
    E["ambient/city_loop"] = lambda r: ambience_loop(r, 6.0, {"beds": [(60, 400, 1.0), (300, 2000, 0.25)],
                                                               "events": [(distant_horn, 2, 0.15), (car_pass, 3, 0.6)]})
    E["ambient/park_loop"] = lambda r: ambience_loop(r, 4.0, {"beds": [(200, 3000, 0.25)], "events": [(chirp, 14, 0.35)]})
    E["ambient/water_loop"] = lambda r: ambience_loop(r, 4.0, {"beds": [(100, 900, 1.0), (800, 4000, 0.3)], "events": [(drip, 10, 0.2)]})
    E["ambient/traffic_loop"] = lambda r: ambience_loop(r, 5.0, {"beds": [(40, 300, 0.8)], "events": [(car_pass, 6, 1.0), (distant_horn, 1, 0.2)]})
    E["ambient/wind_loop"] = lambda r: to_buf(seamless(lowpass(bandpass(noise(4.5, r), 150, 1200), lambda t: 500 + 400 * math.sin(TAU * t / 4.5)), 0.5), loop=True).normalize(0.5)

    # Pick-ups
    E["pickups/pickup_money"] = lambda r: blip([1319, 1760, 2637], 0.045, "square", 0.15, 6000)
    E["pickups/pickup_health"] = lambda r: blip([523, 784, 1047], 0.08, "sine", 0.25)
    E["pickups/pickup_ammo"] = lambda r: to_buf(mix((click(1400, 0.04, r).s, 0.8), ([0.0] * int(0.08 * RATE) + click(1000, 0.06, r).s, 0.8))).normalize(0.7)
    E["pickups/pickup_quest_item"] = lambda r: blip([784, 988, 1175, 1568], 0.07, "tri", 0.3)
    E["pickups/pickup_weapon"] = lambda r: to_buf(mix((swoosh(r, 0.2, 800, 3000).s, 0.6), (click(1100, 0.05, r).s, 0.8))).normalize(0.7)
    E["pickups/pickup_energy"] = lambda r: blip([440, 880, 1760], 0.07, "saw", 0.2, 3000)
    return E


# --- output --------------------------------------------------------------------------------

def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = bytearray()
    for v in samples:
        frames += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16))
        f.write(b"data" + struct.pack("<I", len(frames)))
        f.write(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "assets", "sounds"))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=default_out)
    ap.add_argument("--only", default="")
    args = ap.parse_args()

    # Seeded by name, so that adding a sound leaves the others as they are.
    jobs = [(name, (lambda seed, m: (lambda: m(random.Random(seed))))(zlib.crc32(name.encode()), maker))
            for name, maker in sorted(effects().items())]
    for name, seed, bpm, bars, key, scale, prog, style in MUSIC:
        jobs.append((name, (lambda a: (lambda: song(*a)))((seed, bpm, bars, key, scale, prog, STYLES[style]))))

    total = 0
    for name, make in jobs:
        if args.only and args.only not in name:
            continue
        buf = make()
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, buf.s)
        size = 44 + 2 * len(buf.s)
        total += size
        print(f"{name:45s} {len(buf.s) / RATE:6.2f} s {size / 1024:7.1f} KiB")
    print(f"total {total / 1024 / 1024:.2f} MiB", file=sys.stderr)


if __name__ == "__main__":
    main()
