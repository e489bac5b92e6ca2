#pragma once
// Building blocks of the sound synthesizer: a seeded noise source, oscillators evaluated
// from their phase, envelopes, RBJ biquad filters, a small plate-like reverb and the
// final clean-up (DC, fades, peak). Everything is double precision and depends only on
// its inputs and seeds, so a recipe renders the same samples on every run.

#include <cmath>
#include <cstdint>
#include <vector>

namespace sfx {

inline constexpr int SR = 44100;
inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TAU = 2.0 * PI;

using Buffer = std::vector<double>;

inline int Samples(double seconds) { return static_cast<int>(std::lround(seconds * SR)); }
inline double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

/// splitmix64: small, fast and the same everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  /// Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  /// Uniform in [-1, 1).
  double Bipolar() { return Unit() * 2.0 - 1.0; }
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint64_t state_;
};

// ---- envelopes (t in seconds from the note's start) --------------------------------

/// Linear attack then exponential decay with time constant `tau`.
inline double Perc(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

/// Attack, decay to sustain, hold until `length`, then release; zero afterwards.
inline double Adsr(double t, double length, double a, double d, double s, double r) {
  if (t < 0.0) return 0.0;
  auto level = [&](double x) {
    if (x < a) return x / a;
    if (x < a + d) return 1.0 - (1.0 - s) * (x - a) / d;
    return s;
  };
  if (t < length) return level(t);
  double rel = (t - length) / r;
  return rel >= 1.0 ? 0.0 : level(length) * (1.0 - rel) * (1.0 - rel);
}

/// Smooth 0..1..0 bump over [0, length] peaking at `peak` (fraction of length).
inline double Swell(double t, double length, double peak) {
  if (t <= 0.0 || t >= length) return 0.0;
  double x = t / length;
  return x < peak ? std::sin(0.5 * PI * x / peak) * std::sin(0.5 * PI * x / peak)
                  : std::cos(0.5 * PI * (x - peak) / (1.0 - peak)) * std::cos(0.5 * PI * (x - peak) / (1.0 - peak));
}

/// Exponential glide from a to b over `time`, then b.
inline double Glide(double t, double a, double b, double time) {
  if (t <= 0.0) return a;
  if (t >= time) return b;
  return a * std::pow(b / a, t / time);
}

// ---- oscillators -----------------------------------------------------------------

/// Band-limited sawtooth from its phase in cycles, with harmonics up to `maxHz`.
inline double Saw(double phaseCycles, double freq, double maxHz = 12000.0) {
  double sum = 0.0;
  for (int k = 1; k * freq < maxHz && k < 64; ++k) sum += std::sin(TAU * k * phaseCycles) / k;
  return sum * (2.0 / PI);
}

/// Band-limited square (odd harmonics).
inline double Square(double phaseCycles, double freq, double maxHz = 12000.0) {
  double sum = 0.0;
  for (int k = 1; k * freq < maxHz && k < 64; k += 2) sum += std::sin(TAU * k * phaseCycles) / k;
  return sum * (4.0 / PI);
}

/// Phase accumulator for oscillators whose frequency changes every sample.
struct Phase {
  double cycles = 0.0;
  double Step(double freq) {
    double now = cycles;
    cycles += freq / SR;
    cycles -= std::floor(cycles);
    return now;
  }
};

// ---- filters ---------------------------------------------------------------------

/// RBJ biquad. Set() may be called every sample for sweeps; the state carries over.
class Biquad {
 public:
  enum Kind { LOWPASS, HIGHPASS, BANDPASS, PEAK };
  void Set(Kind kind, double freq, double q, double gainDb = 0.0) {
    freq = std::fmin(std::fmax(freq, 10.0), SR * 0.45);
    double w = TAU * freq / SR, cw = std::cos(w), sw = std::sin(w);
    double alpha = sw / (2.0 * q);
    double A = std::pow(10.0, gainDb / 40.0);
    double b0, b1, b2, a0, a1, a2;
    switch (kind) {
      case LOWPASS: b0 = (1 - cw) / 2; b1 = 1 - cw; b2 = b0; a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha; break;
      case HIGHPASS: b0 = (1 + cw) / 2; b1 = -(1 + cw); b2 = b0; a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha; break;
      case BANDPASS: b0 = alpha; b1 = 0; b2 = -alpha; a0 = 1 + alpha; a1 = -2 * cw; a2 = 1 - alpha; break;
      default: b0 = 1 + alpha * A; b1 = -2 * cw; b2 = 1 - alpha * A; a0 = 1 + alpha / A; a1 = -2 * cw; a2 = 1 - alpha / A; break;
    }
    b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0; a1_ = a1 / a0; a2_ = a2 / a0;
  }
  double Run(double x) {
    double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

/// One-pole low-pass.
class OnePole {
 public:
  explicit OnePole(double freq = 1000.0) { Set(freq); }
  void Set(double freq) { k_ = 1.0 - std::exp(-TAU * freq / SR); }
  double Run(double x) { return y_ += k_ * (x - y_); }

 private:
  double k_ = 0.0, y_ = 0.0;
};

// ---- buffers ---------------------------------------------------------------------

inline void Ensure(Buffer& b, size_t n) {
  if (b.size() < n) b.resize(n, 0.0);
}

/// Adds `src` into `dst` starting at `at` seconds, scaled by `gain`.
inline void Mix(Buffer& dst, const Buffer& src, double at = 0.0, double gain = 1.0) {
  size_t off = static_cast<size_t>(Samples(at));
  Ensure(dst, off + src.size());
  for (size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * gain;
}

inline double Peak(const Buffer& b) {
  double p = 0.0;
  for (double v : b) p = std::fmax(p, std::fabs(v));
  return p;
}

inline void Normalize(Buffer& b, double peak) {
  double p = Peak(b);
  if (p <= 0.0) return;
  for (double& v : b) v *= peak / p;
}

/// Gentle saturation that keeps small signals linear and rounds off peaks.
inline void SoftClip(Buffer& b, double drive) {
  double norm = std::tanh(drive);
  for (double& v : b) v = std::tanh(v * drive) / norm;
}

/// Mono reverb in the Freeverb layout: eight damped combs into four allpasses.
Buffer Reverb(const Buffer& dry, double wet, double size = 0.82, double damp = 0.25,
              double tailSeconds = 0.6);

/// Finishes a one-shot: removes DC, fades the last `fadeSeconds`, trims silence at the end,
/// sets the peak.
void FinishOneShot(Buffer& b, double peak, double fadeSeconds = 0.03);

/// Makes a seamless loop `loopSamples` long from a longer render: the extra samples past
/// the loop's end are cross-faded (equal power) into its start. Used for noise layers;
/// periodic layers are built to repeat exactly and are added afterwards.
Buffer MakeLoop(const Buffer& longer, size_t loopSamples);

/// Frequency rounded to whole cycles per `loopSeconds`, so it repeats exactly in the loop.
inline double OnGrid(double freq, double loopSeconds) {
  return std::fmax(1.0, std::round(freq * loopSeconds)) / loopSeconds;
}

}  // namespace sfx
