/*
 * Each voice sums oscillators or filtered noise one sample at a time, multiplies the sum by an
 * envelope of the time since onset, and returns a new mono buffer. Oscillators, filters and the
 * random generator are locals, so notes share no state and can be rendered in any order. Brass,
 * Pad and Beep lengthen the buffer by their release, while the others size it from a decay, a
 * length or a fixed time.
 */
#include "Instruments.h"

namespace sfx {

Buffer Brass(double freq, double length, double gain, double bright) {
  const double release = 0.18;
  // The release is added on top of the held length, so a 0.1 s note fills 0.28 s and overlaps
  // whatever is mixed in after it.
  const int n = Samples(length + release);
  Buffer out(static_cast<size_t>(n), 0.0);
  Phase p1, p2, p3;
  Biquad lp;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SR;
    double env = Adsr(t, length, 0.012, 0.12, 0.72, release);
    // Slight scoop into the pitch, as a player would.
    double f = freq * (1.0 - 0.015 * std::exp(-t / 0.03));
    // The saws sit equally far above and below the pitch: at 440 Hz they run at about 441.5 and
    // 438.5, beating some three times a second.
    double s = Saw(p1.Step(f * 1.0035), f) + Saw(p2.Step(f / 1.0035), f) +
               0.5 * std::sin(TAU * p3.Step(f * 0.5));
    // Coefficients are refreshed every 16 samples to save work, and the pass at i = 0 sets the
    // filter before its first Run. At 440 Hz with a full envelope, bright 1.0 gives a 4780 Hz
    // cutoff and 0.25 gives 2380.
    if (i % 16 == 0) lp.Set(Biquad::LOWPASS, (700.0 + 3200.0 * bright * env) + f * 2.0, 0.9);
    out[static_cast<size_t>(i)] = lp.Run(s) * env * 0.33 * gain;
  }
  return out;
}

Buffer Pad(double freq, double length, double gain) {
  const double release = 0.45;
  const int n = Samples(length + release);
  Buffer out(static_cast<size_t>(n), 0.0);
  Phase p[3];
  // The offsets are deliberately unequal in size, so the outer saws beat against the middle one at
  // slightly different rates.
  const double det[3] = {1.0, 1.005, 0.9952};
  Biquad lp;
  lp.Set(Biquad::LOWPASS, 1800.0, 0.7);
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SR;
    double env = Adsr(t, length, 0.09, 0.3, 0.8, release);
    double s = 0.0;
    for (int k = 0; k < 3; ++k) s += Saw(p[k].Step(freq * det[k]), freq, 6000.0);
    out[static_cast<size_t>(i)] = lp.Run(s) * env * 0.2 * gain;
  }
  return out;
}

Buffer Bell(double freq, double decay, double gain, double ratio, double index) {
  const int n = Samples(decay * 6.0);
  Buffer out(static_cast<size_t>(n), 0.0);
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SR;
    double env = Perc(t, 0.002, decay);
    // Modulation fades with its own time constant, half the decay: for index 2 and decay 0.25 the
    // depth is about 0.74 after 0.125 s, so the strike is brighter than the tail.
    double mod = index * std::exp(-t / (decay * 0.5)) * std::sin(TAU * freq * ratio * t);
    double s = std::sin(TAU * freq * t + mod) + 0.25 * std::sin(TAU * freq * 2.01 * t) * std::exp(-t / (decay * 0.4));
    out[static_cast<size_t>(i)] = s * env * 0.5 * gain;
  }
  return out;
}

Buffer Pluck(double freq, double decay, double gain) {
  const int n = Samples(decay * 5.0);
  Buffer out(static_cast<size_t>(n), 0.0);
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SR;
    double env = Perc(t, 0.003, decay);
    // Scales only the upper two partials, which die before the fundamental and leave a nearly pure
    // sine.
    double bright = std::exp(-t / (decay * 0.35));
    double s = std::sin(TAU * freq * t) + 0.45 * bright * std::sin(TAU * 2.0 * freq * t) +
               0.2 * bright * std::sin(TAU * 3.0 * freq * t + 0.5);
    out[static_cast<size_t>(i)] = s * env * 0.5 * gain;
  }
  return out;
}

Buffer Beep(double freq, double length, double gain) {
  const double release = 0.05;
  const int n = Samples(length + release);
  Buffer out(static_cast<size_t>(n), 0.0);
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SR;
    double env = Adsr(t, length, 0.004, 0.06, 0.75, release);
    double s = std::sin(TAU * freq * t) + 0.18 * std::sin(TAU * 3.0 * freq * t) +
               0.08 * std::sin(TAU * 2.0 * freq * t);
    out[static_cast<size_t>(i)] = s * env * 0.55 * gain;
  }
  return out;
}

Buffer Kick(double gain) {
  const int n = Samples(0.45);
  Buffer out(static_cast<size_t>(n), 0.0);
  Phase ph;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SR;
    // The pitch drops from 155 Hz at onset to about 85 Hz after 35 ms, then settles towards 45.
    double f = 45.0 + 110.0 * std::exp(-t / 0.035);
    double s = std::sin(TAU * ph.Step(f)) * Perc(t, 0.001, 0.12);
    s += 0.3 * std::sin(TAU * 1800.0 * t) * std::exp(-t / 0.002);  // beater click
    out[static_cast<size_t>(i)] = s * 0.9 * gain;
  }
  return out;
}

Buffer Snare(uint64_t seed, double gain) {
  Rng rng(seed);
  const int n = Samples(0.35);
  Buffer out(static_cast<size_t>(n), 0.0);
  Biquad bp;
  bp.Set(Biquad::BANDPASS, 3200.0, 0.6);
  Biquad hp;
  hp.Set(Biquad::HIGHPASS, 900.0, 0.7);
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SR;
    double body = std::sin(TAU * (180.0 + 40.0 * std::exp(-t / 0.02)) * t) * Perc(t, 0.001, 0.045);
    // The noise has a longer decay than the body, 0.07 against 0.045, so the hit ends on noise.
    double noise = hp.Run(bp.Run(rng.Bipolar())) * Perc(t, 0.001, 0.07) * 2.2;
    out[static_cast<size_t>(i)] = (0.6 * body + noise) * 0.7 * gain;
  }
  return out;
}

Buffer Cymbal(uint64_t seed, double length, double gain) {
  Rng rng(seed);
  const int n = Samples(length);
  Buffer out(static_cast<size_t>(n), 0.0);
  Biquad hp;
  hp.Set(Biquad::HIGHPASS, 5500.0, 0.7);
  Biquad pk;
  pk.Set(Biquad::PEAK, 8500.0, 1.5, 6.0);
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SR;
    // The decay follows the length: a 1.2 s crash uses 0.36.
    double env = Perc(t, 0.002, length * 0.3);
    out[static_cast<size_t>(i)] = pk.Run(hp.Run(rng.Bipolar())) * env * 0.35 * gain;
  }
  return out;
}

Buffer NoiseSweep(uint64_t seed, double length, double fromHz, double toHz, double q,
                  double peakAt, double gain) {
  Rng rng(seed);
  const int n = Samples(length);
  Buffer out(static_cast<size_t>(n), 0.0);
  Biquad bp1, bp2;
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SR;
    if (i % 16 == 0) {
      double f = Glide(t, fromHz, toHz, length);
      bp1.Set(Biquad::BANDPASS, f, q);
      // Run in series with the first filter and tuned 8% higher, 1080 Hz against 1000, so both
      // shape the band as it moves.
      bp2.Set(Biquad::BANDPASS, f * 1.08, q);
    }
    double x = rng.Bipolar();
    out[static_cast<size_t>(i)] = bp2.Run(bp1.Run(x)) * Swell(t, length, peakAt) * 2.5 * gain;
  }
  return out;
}

}  // namespace sfx
