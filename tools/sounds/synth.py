#!/usr/bin/env python3
"""The game's music and effects, synthesised from scratch (Python's standard library only).

Writes 16-bit mono WAV files at 22,050 Hz into the folder given as the first argument;
tools/make-sounds turns them into Ogg Vorbis. Every piece of music is rendered into a circular
buffer, so note tails wrap round to the start and the file loops without a click.
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
TAU = 2 * math.pi


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#4'."""
    names = {'C': -9, 'C#': -8, 'D': -7, 'D#': -6, 'E': -5, 'F': -4, 'F#': -3,
             'G': -2, 'G#': -1, 'A': 0, 'A#': 1, 'B': 2}
    pitch, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[pitch] + 12 * (octave - 4)) / 12)


class Track:
    """A mono buffer that voices are mixed into; circular when `loop` is set."""

    def __init__(self, seconds, loop=False):
        self.samples = [0.0] * int(seconds * RATE)
        self.loop = loop

    def add(self, start, wave_samples, gain=1.0):
        n = len(self.samples)
        at = int(start * RATE)
        for i, s in enumerate(wave_samples):
            j = at + i
            if j >= n:
                if not self.loop:
                    break
                j %= n
            self.samples[j] += s * gain

    def write(self, path, peak=0.89):
        top = max(1e-9, max(abs(s) for s in self.samples))
        scale = peak / top
        with wave.open(str(path), 'wb') as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b''.join(struct.pack('<h', int(s * scale * 32767)) for s in self.samples))


def envelope(n, attack, decay, sustain, release):
    """A linear ADSR envelope of n samples; times in seconds."""
    a, d, r = int(attack * RATE), int(decay * RATE), int(release * RATE)
    out = []
    for i in range(n):
        if i < a:
            e = i / max(1, a)
        elif i < a + d:
            e = 1 - (1 - sustain) * (i - a) / max(1, d)
        else:
            e = sustain
        if i >= n - r:
            e *= max(0.0, (n - i) / max(1, r))
        out.append(e)
    return out


def tone(hz, seconds, shape='sine', attack=0.01, decay=0.1, sustain=0.7, release=0.1, detune=0.0):
    n = int(seconds * RATE)
    env = envelope(n, attack, decay, sustain, release)
    out = []
    for i in range(n):
        t = i / RATE
        if shape == 'sine':
            s = math.sin(TAU * hz * t)
        elif shape == 'soft':  # sine with a touch of its octave and fifth: a warm electric piano
            s = (math.sin(TAU * hz * t) + 0.3 * math.sin(TAU * 2 * hz * t) * math.exp(-3 * t)
                 + 0.1 * math.sin(TAU * 3 * hz * t) * math.exp(-6 * t))
        elif shape == 'pad':  # two detuned triangles: a slow, wide pad
            s = 0.5 * (tri(hz * (1 + detune) * t) + tri(hz * (1 - detune) * t))
        elif shape == 'bass':
            s = math.sin(TAU * hz * t) + 0.25 * math.sin(TAU * 2 * hz * t)
        elif shape == 'bell':
            s = (math.sin(TAU * hz * t) + 0.5 * math.sin(TAU * 2.76 * hz * t) * math.exp(-4 * t)
                 + 0.25 * math.sin(TAU * 5.4 * hz * t) * math.exp(-8 * t))
        else:
            raise ValueError(shape)
        out.append(s * env[i])
    return out


def tri(phase_cycles):
    x = phase_cycles % 1.0
    return 4 * x - 1 if x < 0.5 else 3 - 4 * x


def pluck(hz, seconds, brightness=0.5):
    """Karplus-Strong plucked string."""
    rng = random.Random(int(hz * 100))
    period = max(2, int(RATE / hz))
    buf = [rng.uniform(-1, 1) for _ in range(period)]
    out = []
    for i in range(int(seconds * RATE)):
        s = buf[i % period]
        nxt = buf[(i + 1) % period]
        buf[i % period] = (s * brightness + nxt * (1 - brightness)) * 0.996
        out.append(s)
    return out


def kick(gain=1.0):
    n = int(0.25 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        hz = 45 + 90 * math.exp(-t * 30)
        phase += TAU * hz / RATE
        out.append(math.sin(phase) * math.exp(-t * 14) * gain)
    return out


def noise_hit(seconds, decay, seed, highpass=0.85):
    rng = random.Random(seed)
    out, prev_in, prev_out = [], 0.0, 0.0
    for i in range(int(seconds * RATE)):
        x = rng.uniform(-1, 1)
        y = highpass * (prev_out + x - prev_in)  # one-pole high-pass: a crisp hiss
        prev_in, prev_out = x, y
        out.append(y * math.exp(-i / RATE * decay))
    return out


def chord_notes(root, kind):
    steps = {'maj7': [0, 4, 7, 11], 'm7': [0, 3, 7, 10], 'maj': [0, 4, 7], 'm': [0, 3, 7], '7': [0, 4, 7, 10],
             'add9': [0, 4, 7, 14]}[kind]
    base = note_hz(root)
    return [base * 2 ** (s / 12) for s in steps]


def menu_music():
    """A relaxed loop, 80 beats a minute, 8 bars (24 s): warm keys, pad, round bass, soft brushes."""
    beat = 60 / 80
    bars = [('C3', 'maj7'), ('A2', 'm7'), ('F2', 'maj7'), ('G2', '7'),
            ('E2', 'm7'), ('A2', 'm7'), ('D3', 'm7'), ('G2', '7')]
    track = Track(len(bars) * 4 * beat, loop=True)
    for b, (root, kind) in enumerate(bars):
        t0 = b * 4 * beat
        notes = chord_notes(root, kind)
        for hz in notes:
            track.add(t0, tone(hz * 2, 4 * beat, 'pad', attack=0.6, decay=0.5, sustain=0.8, release=0.8, detune=0.003), 0.10)
        track.add(t0, tone(note_hz(root) / 2 * 2, 1.8 * beat, 'bass', attack=0.02, decay=0.3, sustain=0.6, release=0.2), 0.35)
        track.add(t0 + 2.5 * beat, tone(note_hz(root) / 2 * 2 * 1.5, 1.2 * beat, 'bass', 0.02, 0.3, 0.5, 0.2), 0.25)
        # A gentle arpeggio of the chord, up and back down, in eighths with a swing.
        pattern = [0, 1, 2, 3, 2, 1, 2, 3]
        for k, idx in enumerate(pattern):
            swing = 0.08 * beat if k % 2 else 0.0
            hz = notes[idx % len(notes)] * 4
            track.add(t0 + k * beat / 2 + swing, tone(hz, 0.9 * beat, 'soft', 0.005, 0.25, 0.25, 0.3), 0.11)
        for k in range(4):
            if k % 2 == 0:
                track.add(t0 + k * beat, kick(0.5), 0.6)
            track.add(t0 + k * beat + beat / 2, noise_hit(0.12, 40, seed=b * 10 + k), 0.05)
    return track


def game_music():
    """A bright driving loop, 120 beats a minute, 16 bars (32 s): plucked guitar riff, bass in eighths,
    kick, snare and hats, a bell melody in the second half."""
    beat = 0.5
    bars = [('A2', 'm'), ('F2', 'maj'), ('C3', 'maj'), ('G2', 'maj')] * 4
    melody = ['E5', 'D5', 'C5', 'D5', 'E5', 'G5', 'E5', 'D5', 'C5', 'A4', 'C5', 'D5', 'E5', 'D5', 'C5', 'B4']
    track = Track(len(bars) * 4 * beat, loop=True)
    for b, (root, kind) in enumerate(bars):
        t0 = b * 4 * beat
        notes = chord_notes(root, kind)
        bass = note_hz(root)
        for k in range(8):
            hz = bass if k % 4 != 3 else bass * 1.5
            track.add(t0 + k * beat / 2, tone(hz, 0.45 * beat, 'bass', 0.005, 0.1, 0.6, 0.05), 0.30)
        riff = [0, 2, 1, 2, 0, 2, 1, 2]
        for k, idx in enumerate(riff):
            track.add(t0 + k * beat / 2, pluck(notes[idx] * 2, 0.6, brightness=0.55), 0.16)
        for k in range(4):
            track.add(t0 + k * beat, kick(0.9), 0.7)
            if k in (1, 3):
                track.add(t0 + k * beat, noise_hit(0.18, 22, seed=b * 7 + k, highpass=0.6), 0.14)
            for h in range(2):
                track.add(t0 + k * beat + h * beat / 2, noise_hit(0.05, 90, seed=b * 31 + k * 2 + h), 0.045)
        if b >= 8:
            m = melody[b - 8]
            track.add(t0, tone(note_hz(m), 1.6 * beat, 'bell', 0.005, 0.4, 0.3, 0.4), 0.13)
            track.add(t0 + 2 * beat, tone(note_hz(m) * 2 ** (-3 / 12), 1.2 * beat, 'bell', 0.005, 0.4, 0.3, 0.4), 0.10)
        for hz in notes:
            track.add(t0, tone(hz * 2, 4 * beat, 'pad', 0.3, 0.4, 0.6, 0.5, detune=0.004), 0.05)
    return track


def click():
    t = Track(0.06)
    t.add(0, tone(1400, 0.05, 'sine', 0.001, 0.02, 0.2, 0.02), 1.0)
    t.add(0, noise_hit(0.01, 300, seed=1), 0.3)
    return t


def letter_tick():
    t = Track(0.03)
    t.add(0, tone(2600, 0.025, 'sine', 0.0005, 0.01, 0.1, 0.01), 1.0)
    return t


def level_complete():
    t = Track(2.0)
    for k, n in enumerate(['C5', 'E5', 'G5', 'C6']):
        t.add(k * 0.12, tone(note_hz(n), 1.4 - k * 0.1, 'bell', 0.003, 0.3, 0.35, 0.5), 0.5)
    for n in ['C4', 'E4', 'G4']:
        t.add(0.48, tone(note_hz(n), 1.4, 'soft', 0.01, 0.4, 0.5, 0.6), 0.25)
    return t


def level_failed():
    t = Track(2.0)
    for k, n in enumerate(['G4', 'F#4', 'F4']):
        t.add(k * 0.35, tone(note_hz(n), 0.4, 'soft', 0.01, 0.1, 0.7, 0.1), 0.5)
    # The last note sags in pitch, a trombone's "wah".
    n = int(0.9 * RATE)
    env = envelope(n, 0.02, 0.2, 0.7, 0.4)
    sag, phase = [], 0.0
    for i in range(n):
        hz = note_hz('E4') * (1 - 0.06 * i / n) * (1 + 0.01 * math.sin(TAU * 6 * i / RATE))
        phase += TAU * hz / RATE
        sag.append((math.sin(phase) + 0.3 * math.sin(2 * phase)) * env[i])
    t.add(1.05, sag, 0.5)
    return t


def phone_ring():
    """Two rings of a phone: 440 + 480 Hz warbling at 20 Hz, 0.8 s on, 0.4 s off."""
    t = Track(2.6)
    for start in (0.0, 1.3):
        n = int(0.8 * RATE)
        env = envelope(n, 0.01, 0.0, 1.0, 0.03)
        ring = [(math.sin(TAU * 440 * i / RATE) + math.sin(TAU * 480 * i / RATE)) * 0.5
                * (0.6 + 0.4 * math.sin(TAU * 20 * i / RATE)) * env[i] for i in range(n)]
        t.add(start, ring, 0.8)
    return t


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    pieces = {
        'button_click': click, 'letter_tick': letter_tick, 'level_complete': level_complete,
        'level_failed': level_failed, 'phone_ring': phone_ring, 'menu_music': menu_music, 'gameplay_music': game_music,
    }
    only = sys.argv[2:]
    for name, make in pieces.items():
        if only and name not in only:
            continue
        make().write(out / f'{name}.wav')
        print(f'synth.py: {name}.wav')


if __name__ == '__main__':
    main()
