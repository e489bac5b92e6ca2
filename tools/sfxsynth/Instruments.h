#pragma once
// Playable voices shared by the recipes: each renders one note or hit into a new buffer
// that starts at the note's onset.

#include "Dsp.h"

namespace sfx {

/// Warm synth brass: two detuned band-limited saws and a sub octave through a low-pass
/// whose cutoff opens with the attack.
Buffer Brass(double freq, double length, double gain = 1.0, double bright = 1.0);
/// Soft pad: three detuned saws, slow attack, dark filter.
Buffer Pad(double freq, double length, double gain = 1.0);
/// FM bell: carrier with an inharmonic modulator whose index decays with the note.
Buffer Bell(double freq, double decay, double gain = 1.0, double ratio = 3.5, double index = 2.0);
/// Plucked electric-piano-like tone for light melodic blips.
Buffer Pluck(double freq, double decay, double gain = 1.0);
/// Clean electronic beep (sine with a little third harmonic), for countdowns.
Buffer Beep(double freq, double length, double gain = 1.0);
/// Deep kick drum.
Buffer Kick(double gain = 1.0);
/// Snare: tone body plus band-passed noise.
Buffer Snare(uint64_t seed, double gain = 1.0);
/// Crash cymbal: high-passed noise with a long shimmering decay.
Buffer Cymbal(uint64_t seed, double length, double gain = 1.0);
/// Band-passed noise whose centre glides from `fromHz` to `toHz`, shaped by a swell.
Buffer NoiseSweep(uint64_t seed, double length, double fromHz, double toHz, double q,
                  double peakAt, double gain = 1.0);

}  // namespace sfx
