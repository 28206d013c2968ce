"""The voices and the mix bus the sound cues are made of (make_sounds.py):
each voice returns its samples as floats for a note of a given length.
"""

import math

TWO_PI = 2.0 * math.pi


def midi(note):
    """Frequency of a MIDI note number (69 = A4 = 440 Hz)."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def n(name):
    """Frequency of a note written like "C5", "F#4" or "Bb3"."""
    pitch = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest[0] == "#":
        pitch, rest = pitch + 1, rest[1:]
    elif rest[0] == "b":
        pitch, rest = pitch - 1, rest[1:]
    return midi(pitch + 12 * (int(rest) + 1))


class Track:
    """A stereo mix bus of float samples; mono cues use the left side only."""

    def __init__(self, rate, frames):
        self.rate = rate
        self.frames = frames
        self.left = [0.0] * frames
        self.right = [0.0] * frames

    def span(self, start, seconds):
        first = int(round(start * self.rate))
        last = min(self.frames, first + int(round(seconds * self.rate)))
        return first, max(first, last)

    def add(self, first, samples, pan=0.5):
        """Mixes samples in at frame `first`, equal-power panned (0 left, 1 right)."""
        gain_l = math.cos(pan * math.pi / 2.0)
        gain_r = math.sin(pan * math.pi / 2.0)
        left, right = self.left, self.right
        for i, s in enumerate(samples, first):
            if i >= self.frames:
                break
            left[i] += s * gain_l
            right[i] += s * gain_r

    def mono(self):
        return [l + r for l, r in zip(self.left, self.right)]


# ---- voices -----------------------------------------------------------------
# Each voice returns a list of float samples for one note, starting at zero
# and ending at zero so notes never click.


def envelope(i, rate, attack, decay_tau, length, release=0.02):
    t = i / rate
    a = min(1.0, t / attack) if attack > 0 else 1.0
    d = math.exp(-t / decay_tau) if decay_tau > 0 else 1.0
    tail = (length - i) / (release * rate)
    return a * d * min(1.0, tail)


def bell(rate, freq, seconds, amp, ratio=3.5, index=2.2, tau=0.9):
    """Two-operator FM: a bright metallic strike that mellows as it rings."""
    count = int(seconds * rate)
    out = []
    w = TWO_PI * freq / rate
    for i in range(count):
        idx = index * math.exp(-i / (0.25 * rate))
        env = envelope(i, rate, 0.004, tau, count, 0.05)
        out.append(amp * env * math.sin(w * i + idx * math.sin(w * ratio * i)))
    return out


def epiano(rate, freq, seconds, amp, tau=1.2):
    """A soft electric-piano tone: FM with a gentle 1:1 modulator."""
    return bell(rate, freq, seconds, amp, ratio=1.0, index=1.4, tau=tau)


def pluck_sine(rate, freq, seconds, amp, tau=0.5):
    """A round bass pluck: fundamental plus a little second harmonic."""
    count = int(seconds * rate)
    w = TWO_PI * freq / rate
    return [
        amp * envelope(i, rate, 0.006, tau, count, 0.05)
        * (math.sin(w * i) + 0.3 * math.sin(2 * w * i) * math.exp(-i / (0.1 * rate)))
        for i in range(count)
    ]


def marimba(rate, freq, seconds, amp, tau=0.45):
    """A wooden bar: fundamental and its strongly damped fourth partial."""
    count = int(seconds * rate)
    w = TWO_PI * freq / rate
    return [
        amp * envelope(i, rate, 0.002, tau, count, 0.04)
        * (math.sin(w * i) + 0.5 * math.sin(3.93 * w * i) * math.exp(-i / (0.03 * rate)))
        for i in range(count)
    ]


def brass(rate, freq, seconds, amp, vibrato=0.0, bend=0.0, bright=1.0):
    """A band-limited sawtooth whose upper harmonics swell in with the attack,
    optionally with vibrato and a slow pitch bend (in semitones over the note)."""
    count = int(seconds * rate)
    harmonics = max(1, min(12, int(rate / 2.2 / freq)))
    out = []
    phase = 0.0
    for i in range(count):
        t = i / rate
        f = freq * 2.0 ** (bend * t / seconds / 12.0)
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TWO_PI * 5.5 * t) * min(1.0, t / 0.3)
        phase += TWO_PI * f / rate
        open_ = bright * min(1.0, 0.35 + t / 0.08)
        s = 0.0
        for h in range(1, harmonics + 1):
            s += math.sin(h * phase) / h * open_ ** (h - 1)
        env = min(1.0, t / 0.03) * min(1.0, (count - i) / (0.06 * rate))
        out.append(amp * 0.6 * env * s)
    return out


def karplus(rate, freq, seconds, amp, rng, damping=0.996):
    """A plucked string: a noise burst circulating in a damped delay line."""
    period = max(2, int(round(rate / freq)))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    # Soften the pick so the string sounds like nylon, not a harpsichord.
    for k in range(1, period):
        line[k] = 0.5 * (line[k] + line[k - 1])
    count = int(seconds * rate)
    out = []
    prev = 0.0
    for i in range(count):
        k = i % period
        cur = line[k]
        nxt = line[(k + 1) % period]
        line[k] = damping * 0.5 * (cur + nxt)
        prev = cur
        fade = min(1.0, (count - i) / (0.03 * rate))
        out.append(amp * prev * fade)
    return out


def noise_sweep(rate, seconds, amp, rng, cutoff_from, cutoff_to, attack, release):
    """Filtered noise whose low-pass cutoff glides: a breath or a gust."""
    count = int(seconds * rate)
    out = []
    low = band = 0.0
    for i in range(count):
        t = i / rate
        cutoff = cutoff_from * (cutoff_to / cutoff_from) ** (t / seconds)
        f = 2.0 * math.sin(math.pi * min(cutoff, rate / 6.0) / rate)
        x = rng.uniform(-1.0, 1.0)
        # Chamberlin state-variable filter; the band output sounds airy.
        low += f * band
        high = x - low - 0.7 * band
        band += f * high
        env = min(1.0, t / attack) * min(1.0, (seconds - t) / release)
        out.append(amp * env * band)
    return out


# ---- the cues -----------------------------------------------------------------
