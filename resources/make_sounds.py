#!/usr/bin/env python3
"""Synthesises the program's seven sound cues into resources/wave/.

Run from anywhere: python3 resources/make_sounds.py
Needs Python 3 (standard library only) and sox, which encodes the three
Microsoft ADPCM cues. The output is deterministic: noise comes from seeded
generators and sox runs in repeatable mode.

Every cue is written at the exact length and format the program's cue table
lists, so the recordings can be swapped without touching any code:

  RSTART  start-up tune            MS ADPCM, stereo, 22050 Hz, 349439 frames
  RCLICK  About dialog opens       MS ADPCM, stereo, 22050 Hz, 169512 frames
  RTICK   the person wins          PCM  8-bit, mono, 22050 Hz, 154868 frames
  RPOP    every mouse press        PCM 16-bit, stereo, 44100 Hz, 18672 frames
  RSTRUM  the program closes       PCM  8-bit, mono, 22050 Hz, 15876 frames
  REXIT   a drawn game             MS ADPCM, stereo, 22050 Hz, 169240 frames
  RAIR    the computer wins        PCM  8-bit, mono, 22050 Hz, 77568 frames
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

from instruments import TWO_PI, Track, bell, brass, envelope, epiano, karplus, marimba, midi, n, \
    noise_sweep, pluck_sine

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.join(HERE, "wave")

# The ADPCM cues end with an informational chunk naming their maker; its
# text is padded so each file comes out at the size of the cue table.
LIST_TEXT = b"Quadrel 4 sound cue, made by resources/make_sounds.py"
LIST_TEXT_BYTES = 54


def make_rstart(frames):
    """Start-up: a bright tune in C major over bass and arpeggio, seven bars at
    120 beats a minute ending on a ringing chord."""
    rate = 22050
    tr = Track(rate, frames)
    beat = 0.5
    chords = [
        ["C3", "C4", "E4", "G4"],
        ["A2", "A3", "C4", "E4"],
        ["F2", "F3", "A3", "C4"],
        ["G2", "G3", "B3", "D4"],
        ["C3", "C4", "E4", "G4"],
        ["F2", "F3", "A3", "C4"],  # first half of bar 6
        ["G2", "G3", "B3", "D4"],  # second half of bar 6
    ]
    melody = [  # (note, beats) bar by bar
        [("E5", 1), ("G5", 1), ("C6", 1.5), ("B5", 0.5)],
        [("A5", 1), ("E5", 1), ("C5", 1), ("E5", 1)],
        [("F5", 1.5), ("A5", 0.5), ("C6", 1), ("A5", 1)],
        [("G5", 2), ("F5", 1), ("D5", 1)],
        [("E5", 1), ("G5", 1), ("C6", 1), ("E6", 1)],
        [("D6", 1), ("C6", 1), ("B5", 1), ("D6", 1)],
    ]
    # Bass and arpeggio, bars 1-6.
    for bar in range(6):
        halves = [chords[bar], chords[bar]] if bar < 5 else [chords[5], chords[6]]
        for half, chord in enumerate(halves):
            start = (bar * 4 + half * 2) * beat
            first, _ = tr.span(start, 0)
            tr.add(first, pluck_sine(rate, n(chord[0]), 2 * beat, 0.30, tau=0.6), pan=0.4)
            tones = chord[1:] + [chord[2]]
            for step in range(4):
                f, _ = tr.span(start + step * beat / 2, 0)
                tr.add(f, epiano(rate, n(tones[step]), 0.9, 0.10, tau=0.35), pan=0.7)
    # Melody, bars 1-6.
    t = 0.0
    for bar in melody:
        for note, beats in bar:
            first, _ = tr.span(t, 0)
            tr.add(first, bell(rate, n(note), beats * beat + 0.6, 0.22, tau=0.8), pan=0.5)
            t += beats * beat
    # Bar 7: the final chord rings out to the end, with a high sparkle on top.
    end = frames / rate
    start = 24 * beat
    first, _ = tr.span(start, 0)
    ring = end - start
    for k, note in enumerate(["C3", "C4", "G4", "C5", "E5", "G5", "C6"]):
        pan = 0.3 + 0.07 * k
        voice = bell if note in ("C6", "G5") else epiano
        tr.add(first + k * 300, voice(rate, n(note), ring - k * 300 / rate, 0.13, tau=1.1),
               pan=pan)
    for k, note in enumerate(["G6", "C7", "E7"]):
        f, _ = tr.span(start + 0.75 + k * 0.25, 0)
        tr.add(f, bell(rate, n(note), 2.0, 0.05, tau=0.5), pan=0.2 + 0.3 * k)
    # Fade the ring over the last two seconds so the tune ends in silence.
    fade_from = frames - 2 * rate
    for i in range(fade_from, frames):
        g = ((frames - i) / (frames - fade_from)) ** 2
        tr.left[i] *= g
        tr.right[i] *= g
    return tr


def make_rclick(frames):
    """About opens: a crisp click, then a harp sweep rising from left to right
    onto a soft shimmering chord that fades away."""
    rate = 22050
    rng = random.Random(11)
    tr = Track(rate, frames)
    click = [0.3 * math.exp(-i / 25.0) * (rng.uniform(-1, 1) * 0.5
             + math.sin(TWO_PI * 2600 * i / rate)) for i in range(400)]
    tr.add(0, click, pan=0.5)
    scale = ["C4", "D4", "F4", "G4", "A4", "C5", "D5", "F5", "G5", "A5",
             "C6", "D6", "F6", "G6", "A6", "C7"]
    for k, note in enumerate(scale):
        first, _ = tr.span(0.06 + k * 0.075, 0)
        tr.add(first, karplus(rate, n(note), 2.5, 0.35, rng, damping=0.998),
               pan=0.1 + 0.8 * k / (len(scale) - 1))
    pad_start = 1.1
    first, _ = tr.span(pad_start, 0)
    seconds = frames / rate - pad_start
    count = int(seconds * rate)
    for k, note in enumerate(["F3", "C4", "E4", "A4", "C5", "E5"]):
        f0 = n(note)
        detune = 1.0 + 0.0025 * (k - 2.5)
        wave_ = []
        for i in range(count):
            t = i / rate
            env = min(1.0, t / 0.5) * math.exp(-t / 2.2) * min(1.0, (count - i) / (0.4 * rate))
            shimmer = 1.0 + 0.25 * math.sin(TWO_PI * (0.7 + 0.13 * k) * t)
            wave_.append(0.07 * env * shimmer * (math.sin(TWO_PI * f0 * t)
                                                 + 0.5 * math.sin(TWO_PI * f0 * detune * 2 * t)))
        tr.add(first, wave_, pan=0.2 + 0.12 * k)
    return tr


def make_rtick(frames):
    """The person wins: a trumpet fanfare over a ticking woodblock, a bouncy
    major jingle, and a bright closing chord."""
    rate = 22050
    tr = Track(rate, frames)
    beat = 60.0 / 150.0
    # Woodblock tick-tock on every beat for the first twelve beats.
    for k in range(12):
        first, _ = tr.span(k * beat, 0)
        pitch = 1800.0 if k % 2 == 0 else 1350.0
        tick = [0.35 * math.exp(-i / 90.0) * math.sin(TWO_PI * pitch * i / rate)
                for i in range(900)]
        tr.add(first, tick)
    # Fanfare: da-da-da DAAA, then up the major triad.
    fanfare = [("G4", 1 / 3), ("G4", 1 / 3), ("G4", 1 / 3), ("C5", 1.5), ("E5", 0.5),
               ("G5", 0.5), ("E5", 0.5), ("G5", 0.5), ("C6", 2.0)]
    t = 0.0
    for note, beats in fanfare:
        first, _ = tr.span(t, 0)
        tr.add(first, brass(rate, n(note), beats * beat * 0.92, 0.30,
                            vibrato=0.006 if beats >= 2 else 0.0))
        t += beats * beat
    # A bouncy jingle, staccato.
    jingle = ["C5", "E5", "G5", "E5", "F5", "A5", "C6", "A5", "G5", "B5", "D6", "B5"]
    t0 = t + 0.1
    step = beat / 2
    for k, note in enumerate(jingle):
        first, _ = tr.span(t0 + k * step, 0)
        tr.add(first, epiano(rate, n(note), 0.35, 0.30, tau=0.12))
        if k % 2 == 0:
            f, _ = tr.span(t0 + k * step, 0)
            bass = ["C3", "F3", "G3"][k // 4]
            tr.add(f, pluck_sine(rate, n(bass), 0.3, 0.25, tau=0.1))
    # Closing chord with a drum-roll of ticks into it.
    t_end = t0 + len(jingle) * step
    for k in range(8):
        first, _ = tr.span(t_end - 0.4 + k * 0.05, 0)
        tr.add(first, [0.2 * math.exp(-i / 60.0) * math.sin(TWO_PI * 1600 * i / rate)
                       for i in range(500)])
    remaining = frames / rate - t_end
    first, _ = tr.span(t_end, 0)
    for note in ["C4", "E4", "G4", "C5", "E5"]:
        tr.add(first, brass(rate, n(note), remaining, 0.12, vibrato=0.004))
    for note in ["C6", "G6"]:
        tr.add(first, bell(rate, n(note), remaining, 0.10, tau=0.8))
    # Let the chord die away instead of stopping flat.
    fade_from = first + int(0.4 * rate)
    for i in range(fade_from, frames):
        g = math.exp(-(i - fade_from) / (0.35 * rate))
        tr.left[i] *= g
        tr.right[i] *= g
    return tr


def make_rpop(frames):
    """Every press: a short cork-like pop whose pitch drops fast, with a faint
    second bubble."""
    rate = 44100
    rng = random.Random(3)
    tr = Track(rate, frames)

    def bubble(f_from, f_to, tau, amp, count):
        out = []
        phase = 0.0
        for i in range(count):
            t = i / rate
            f = f_to + (f_from - f_to) * math.exp(-t / 0.012)
            phase += TWO_PI * f / rate
            env = min(1.0, t / 0.0008) * math.exp(-t / tau) * min(1.0, (count - i) / 200.0)
            out.append(amp * env * math.sin(phase))
        return out

    pop = bubble(1250.0, 380.0, 0.035, 0.9, int(0.2 * rate))
    # A tick of noise gives the pop its edge.
    for i in range(90):
        pop[i] += 0.35 * rng.uniform(-1, 1) * math.exp(-i / 20.0) * min(1.0, i / 8.0)
    tr.add(0, pop, pan=0.42)
    tr.add(14, pop, pan=0.58)  # a third of a millisecond later: a touch of width
    echo = bubble(1500.0, 560.0, 0.025, 0.22, int(0.15 * rate))
    tr.add(int(0.11 * rate), echo, pan=0.7)
    return tr


def make_rstrum(frames):
    """Closing: one relaxed downward strum of a G major chord on nylon strings."""
    rate = 22050
    rng = random.Random(5)
    tr = Track(rate, frames)
    seconds = frames / rate
    for k, note in enumerate(["G2", "B2", "D3", "G3", "B3", "G4"]):
        start = k * 0.022
        first, _ = tr.span(start, 0)
        tr.add(first, karplus(rate, n(note), seconds - start, 0.30, rng, damping=0.997))
    fade_from = int(0.45 * rate)
    for i in range(fade_from, frames):
        g = 1.0 - (i - fade_from) / (frames - fade_from)
        tr.left[i] *= g
        tr.right[i] *= g
    return tr


def make_rexit(frames):
    """A draw: a marimba phrase that rises and then falls back to where it began,
    ending unresolved on an open suspended chord while a breeze drifts out right."""
    rate = 22050
    rng = random.Random(7)
    tr = Track(rate, frames)
    phrase = [("D5", 0.0, 0.3), ("E5", 0.3, 0.3), ("G5", 0.6, 0.6),
              ("G5", 1.4, 0.3), ("E5", 1.7, 0.3), ("D5", 2.0, 0.9)]
    for note, start, _ in phrase:
        first, _ = tr.span(start, 0)
        tr.add(first, marimba(rate, n(note), 1.4, 0.40), pan=0.35)
        tr.add(first + 2, marimba(rate, n(note) / 2, 1.4, 0.18), pan=0.65)
    pad_start = 2.6
    seconds = frames / rate - pad_start
    count = int(seconds * rate)
    first, _ = tr.span(pad_start, 0)
    for k, note in enumerate(["D3", "A3", "D4", "G4", "A4"]):
        f0 = n(note)
        wave_ = []
        for i in range(count):
            t = i / rate
            env = min(1.0, t / 0.8) * math.exp(-t / 1.8) * min(1.0, (count - i) / (0.5 * rate))
            wave_.append(0.09 * env * (math.sin(TWO_PI * f0 * t)
                                       + 0.25 * math.sin(TWO_PI * 2.003 * f0 * t)))
        tr.add(first, wave_, pan=0.3 + 0.1 * k)
    breeze = noise_sweep(rate, 4.5, 0.2, rng, 400.0, 2500.0, 1.2, 2.0)
    first, _ = tr.span(2.4, 0)
    step = len(breeze) // 20
    for part in range(20):
        tr.add(first + part * step, breeze[part * step:(part + 1) * step], pan=0.4 + 0.03 * part)
    return tr


def make_rair(frames):
    """The computer wins: four sagging trombone notes, the last one wobbling
    down while the air goes out of it."""
    rate = 22050
    rng = random.Random(9)
    tr = Track(rate, frames)
    notes = [("D4", 0.0, 0.42, 0.0), ("C#4", 0.48, 0.42, 0.0), ("C4", 0.96, 0.42, 0.0),
             ("B3", 1.44, 2.0, -1.5)]
    for note, start, seconds, bend in notes:
        first, _ = tr.span(start, 0)
        vib = 0.02 if seconds > 1 else 0.0
        tr.add(first, brass(rate, n(note), seconds, 0.35, vibrato=vib, bend=bend, bright=0.75))
    hiss = noise_sweep(rate, 1.9, 0.16, rng, 3000.0, 300.0, 0.3, 0.8)
    first, _ = tr.span(1.55, 0)
    tr.add(first, hiss)
    return tr


# ---- writing ------------------------------------------------------------------


def normalise(channels, peak):
    top = max(max(abs(s) for s in ch) for ch in channels)
    if top == 0:
        raise SystemExit("a cue came out silent")
    return [[s * peak / top for s in ch] for ch in channels]


def write_pcm(path, channels, rate, bits):
    frames = len(channels[0])
    data = bytearray()
    if bits == 8:
        for i in range(frames):
            for ch in channels:
                data.append(max(0, min(255, 128 + int(round(ch[i] * 127.0)))))
    else:
        for i in range(frames):
            for ch in channels:
                data += struct.pack("<h", max(-32768, min(32767, int(round(ch[i] * 32767.0)))))
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(bits // 8)
        w.setframerate(rate)
        w.writeframes(bytes(data))


def chunks(blob):
    """(id, offset of body, size) for each chunk of a RIFF WAVE file."""
    out = []
    pos = 12
    while pos + 8 <= len(blob):
        cid = blob[pos:pos + 4]
        size = struct.unpack("<I", blob[pos + 4:pos + 8])[0]
        out.append((cid, pos + 8, size))
        pos += 8 + size + (size & 1)
    return out


def write_adpcm(path, channels, rate):
    with tempfile.TemporaryDirectory() as tmp:
        pcm = os.path.join(tmp, "pcm.wav")
        adpcm = os.path.join(tmp, "adpcm.wav")
        write_pcm(pcm, channels, rate, 16)
        subprocess.run(["sox", "-R", "-V1", pcm, "-e", "ms-adpcm", adpcm], check=True)
        with open(adpcm, "rb") as f:
            blob = bytearray(f.read())
    if [c[0] for c in chunks(blob)] != [b"fmt ", b"fact", b"data"]:
        raise SystemExit(f"unexpected chunks from sox in {path}")
    text = LIST_TEXT.ljust(LIST_TEXT_BYTES, b"\0")
    info = b"INFO" + b"ISFT" + struct.pack("<I", len(text)) + text
    blob += b"LIST" + struct.pack("<I", len(info)) + info
    blob[4:8] = struct.pack("<I", len(blob) - 8)
    with open(path, "wb") as f:
        f.write(blob)


CUES = [
    # name, maker, frames, rate, channels, encoding
    ("RSTART", make_rstart, 349439, 22050, 2, "adpcm"),
    ("RCLICK", make_rclick, 169512, 22050, 2, "adpcm"),
    ("RTICK", make_rtick, 154868, 22050, 1, "pcm8"),
    ("RPOP", make_rpop, 18672, 44100, 2, "pcm16"),
    ("RSTRUM", make_rstrum, 15876, 22050, 1, "pcm8"),
    ("REXIT", make_rexit, 169240, 22050, 2, "adpcm"),
    ("RAIR", make_rair, 77568, 22050, 1, "pcm8"),
]


def main():
    wanted = set(sys.argv[1:])
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, maker, frames, rate, count, encoding in CUES:
        if wanted and name not in wanted:
            continue
        track = maker(frames)
        assert track.rate == rate and track.frames == frames
        channels = [track.left, track.right] if count == 2 else [track.mono()]
        # ADPCM overshoots a little on steep edges: leave it more headroom.
        channels = normalise(channels, 0.84 if encoding == "adpcm" else 0.89)
        path = os.path.join(OUT_DIR, name + ".wav")
        if encoding == "adpcm":
            write_adpcm(path, channels, rate)
        else:
            write_pcm(path, channels, rate, 8 if encoding == "pcm8" else 16)
        print(f"{name}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
