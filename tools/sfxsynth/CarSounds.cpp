// The car: the rope's hook, the drift loops (engine and tyres), the boost and the crash.

#include <algorithm>

#include "Instruments.h"
#include "Recipes.h"

namespace sfx {

namespace {

struct DriftVoice {
  double loopSeconds;
  double engineHz;    // firing frequency
  double squealHz;    // tyre screech fundamental
  double flutterHz;   // stick-slip chatter of the tyre
  double hiss;        // level of the broadband tyre noise
  uint64_t seed;
};

// Engine: a stack of firing harmonics with a resonant body around 500 Hz, a half-order
// rumble and a second, slightly detuned stack that beats once per loop. All frequencies
// sit on the loop's grid, so this layer repeats exactly.
// Firing frequency on the loop's grid, with its half (the uneven-firing rumble) on it too.
double EngineGrid(double engineHz, double loopSeconds) {
  return 2.0 * OnGrid(engineHz * 0.5, loopSeconds);
}

Buffer EngineLayer(double loopSeconds, double engineHz, size_t n) {
  Buffer out(n, 0.0);
  const double f = EngineGrid(engineHz, loopSeconds);
  const double f2 = f + 1.0 / loopSeconds;
  const double wobble = OnGrid(3.0, loopSeconds);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SR;
    double s = 0.0;
    for (int k = 1; k <= 28; ++k) {
      double fk = f * k;
      if (fk > 5000.0) break;
      double body = 1.0 + 2.5 * std::exp(-std::pow((fk - 520.0) / 260.0, 2.0));
      double a = body / std::pow(k, 0.9);
      s += a * (std::sin(TAU * fk * t) + 0.6 * std::sin(TAU * f2 * k * t + 0.7 * k));
    }
    s += 0.8 * std::sin(TAU * 0.5 * f * t);  // uneven firing
    s *= 1.0 + 0.12 * std::sin(TAU * wobble * t);
    out[i] = s * 0.06;
  }
  return out;
}

// Tyre screech: a bright tone whose pitch wanders (two slow LFOs) and chatters, with a few
// partials. Periodic in the loop as long as every rate is on the grid.
Buffer SquealLayer(const DriftVoice& v, size_t n) {
  Buffer out(n, 0.0);
  const double L = v.loopSeconds;
  const double f = OnGrid(v.squealHz, L);
  const double r1 = OnGrid(0.9, L), r2 = OnGrid(6.5, L), r3 = OnGrid(v.flutterHz, L);
  const double d1 = 45.0, d2 = 14.0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SR;
    double phase = TAU * f * t + (d1 / r1) * std::sin(TAU * r1 * t) + (d2 / r2) * std::sin(TAU * r2 * t + 1.3);
    double chatter = 0.72 + 0.28 * std::sin(TAU * r3 * t);
    double swell = 0.8 + 0.2 * std::sin(TAU * (1.0 / L) * t + 0.4);
    double s = std::sin(phase) + 0.32 * std::sin(2.0 * phase + 0.5) + 0.12 * std::sin(3.0 * phase + 1.1);
    out[i] = s * chatter * swell * 0.22;
  }
  return out;
}

// Noise layers: tyre hiss, grit and road rumble, plus combustion noise gated by the firing.
Buffer NoiseLayer(const DriftVoice& v, size_t n) {
  Rng rng(v.seed);
  Buffer out(n, 0.0);
  Biquad hiss1, hiss2, grit, rumble1, rumble2, comb;
  hiss1.Set(Biquad::BANDPASS, v.squealHz * 1.9, 0.9);
  hiss2.Set(Biquad::BANDPASS, v.squealHz * 1.9, 0.9);
  grit.Set(Biquad::BANDPASS, 5200.0, 0.7);
  rumble1.Set(Biquad::LOWPASS, 180.0, 0.7);
  rumble2.Set(Biquad::LOWPASS, 180.0, 0.7);
  comb.Set(Biquad::BANDPASS, 900.0, 0.8);
  const double f = EngineGrid(v.engineHz, v.loopSeconds);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SR;
    double w = rng.Bipolar();
    double gate = std::pow(0.5 + 0.5 * std::sin(TAU * f * t), 4.0);
    double s = v.hiss * hiss2.Run(hiss1.Run(w)) * 3.0 + 0.05 * grit.Run(w) +
               0.9 * rumble2.Run(rumble1.Run(w)) + 0.25 * gate * comb.Run(w);
    out[i] = s;
  }
  return out;
}

}  // namespace

Buffer RenderLink() {
  Buffer out(static_cast<size_t>(Samples(0.4)), 0.0);
  Rng rng(101);
  Biquad snapBp, zipBp;
  snapBp.Set(Biquad::BANDPASS, 2600.0, 1.2);
  const double zip = 0.035;  // the rope whips out, then bites
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / SR;
    double w = rng.Bipolar();
    double s = 0.0;
    if (t < zip) {
      zipBp.Set(Biquad::BANDPASS, Glide(t, 900.0, 5000.0, zip), 2.0);
      s += zipBp.Run(w) * (t / zip) * 0.9;
    }
    double h = t - zip;
    if (h >= 0.0) {
      s += snapBp.Run(w) * Perc(h, 0.0005, 0.007) * 2.0;
      double mod = 3.0 * std::exp(-h / 0.05) * std::sin(TAU * 1850.0 * 2.76 * h);
      s += 0.55 * std::sin(TAU * 1850.0 * h + mod) * Perc(h, 0.001, 0.11);
      s += 0.25 * std::sin(TAU * 2960.0 * h) * Perc(h, 0.001, 0.08);
      s += 0.6 * std::sin(TAU * Glide(h, 170.0, 110.0, 0.06) * h) * Perc(h, 0.002, 0.045);
    }
    out[i] = s;
  }
  out = Reverb(out, 0.7, 0.78, 0.3, 0.35);
  FinishOneShot(out, 0.85);
  return out;
}

Buffer RenderDrift(bool fast, int variant) {
  DriftVoice v = fast ? DriftVoice{1.2, 152.0, 1380.0, 17.0, 0.22, 201}
                      : DriftVoice{2.4, 112.0, 1120.0, 11.0, 0.18, 211};
  if (variant == 1) {
    v.engineHz *= 1.07;
    v.squealHz *= 0.91;
    v.flutterHz *= 1.3;
    v.seed += 7;
  }
  const size_t loop = static_cast<size_t>(Samples(v.loopSeconds));
  const size_t fade = static_cast<size_t>(Samples(0.2));
  Buffer noise = MakeLoop(NoiseLayer(v, loop + fade), loop);
  Buffer engine = EngineLayer(v.loopSeconds, v.engineHz, loop);
  Buffer squeal = SquealLayer(v, loop);
  Buffer out(loop, 0.0);
  double mean = 0.0;
  for (size_t i = 0; i < loop; ++i) {
    out[i] = 1.3 * engine[i] + 0.9 * squeal[i] + noise[i];
    mean += out[i];
  }
  mean /= static_cast<double>(loop);
  for (double& s : out) s -= mean;
  Normalize(out, 0.7);
  return out;
}

// The boost: a turbo whine that seems to rise for ever (a Shepard glide of one octave per
// loop), the engine at high revs and rushing air. Loops seamlessly.
Buffer RenderSpeedUp() {
  const double L = 1.5;
  const size_t loop = static_cast<size_t>(Samples(L));
  const size_t fade = static_cast<size_t>(Samples(0.2));
  const double f0 = 220.0;
  const int parts = 6;
  // Start phases chosen so partial k at the loop's end lines up with partial k+1 at its start.
  std::vector<double> phase0(parts + 1, 0.0);
  for (int k = 1; k <= parts; ++k)
    phase0[static_cast<size_t>(k)] = phase0[static_cast<size_t>(k - 1)] + TAU * f0 * std::pow(2.0, k - 1) * L / std::log(2.0);
  Buffer whine(loop, 0.0);
  for (size_t i = 0; i < loop; ++i) {
    double t = static_cast<double>(i) / SR;
    double x = t / L;
    double s = 0.0;
    for (int k = 0; k < parts; ++k) {
      // Loudness over log-frequency: zero at both ends of the span, so partials fade in
      // at the bottom and out at the top without a seam.
      // A tilt by frequency alone keeps the seam too (the partials that meet there share it).
      double w = std::sin(PI * (k + x) / parts);
      double f = f0 * std::pow(2.0, k + x);
      double a = w * w / std::sqrt(1.0 + (f / 2500.0) * (f / 2500.0));
      double ph = phase0[static_cast<size_t>(k)] + TAU * f0 * std::pow(2.0, k) * L / std::log(2.0) * (std::pow(2.0, x) - 1.0);
      s += a * std::sin(ph);
    }
    whine[i] = s * 0.25;
  }
  Buffer engine = EngineLayer(L, 168.0, loop);
  Rng rng(301);
  Buffer air(loop + fade, 0.0);
  Biquad bp1, bp2, lp;
  bp1.Set(Biquad::BANDPASS, 1300.0, 0.6);
  bp2.Set(Biquad::BANDPASS, 1300.0, 0.6);
  lp.Set(Biquad::LOWPASS, 220.0, 0.7);
  for (double& s : air) {
    double w = rng.Bipolar();
    s = bp2.Run(bp1.Run(w)) * 0.7 + lp.Run(w) * 0.5;
  }
  air = MakeLoop(air, loop);
  const double pulse = OnGrid(8.0, L);
  Buffer out(loop, 0.0);
  for (size_t i = 0; i < loop; ++i) {
    double t = static_cast<double>(i) / SR;
    double throb = 0.85 + 0.15 * std::sin(TAU * pulse * t);
    out[i] = whine[i] + engine[i] * 1.1 * throb + air[i];
  }
  double mean = 0.0;
  for (double s : out) mean += s;
  mean /= static_cast<double>(loop);
  for (double& s : out) s -= mean;
  Normalize(out, 0.75);
  return out;
}

Buffer RenderImpact() {
  Buffer out(static_cast<size_t>(Samples(0.9)), 0.0);
  Rng rng(401);
  Biquad crunch, crunch2;
  Phase boom;
  // Panels and glass: inharmonic partials that ring and sag a little.
  const double metal[] = {523.0, 1187.0, 1733.0, 2410.0, 3130.0, 4020.0};
  const double metalTau[] = {0.32, 0.24, 0.2, 0.16, 0.12, 0.09};
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / SR;
    double w = rng.Bipolar();
    if (i % 16 == 0) {
      crunch.Set(Biquad::LOWPASS, Glide(t, 7000.0, 700.0, 0.25), 0.8);
      crunch2.Set(Biquad::LOWPASS, Glide(t, 7000.0, 700.0, 0.25), 0.8);
    }
    double s = 1.2 * std::sin(TAU * boom.Step(Glide(t, 150.0, 42.0, 0.18))) * Perc(t, 0.001, 0.2);
    s += 1.1 * crunch2.Run(crunch.Run(w)) * Perc(t, 0.0008, 0.085);
    for (int k = 0; k < 6; ++k)
      s += 0.08 * std::sin(TAU * metal[k] * (1.0 - 0.02 * t) * t + k) * Perc(t, 0.001, metalTau[k]);
    out[i] = s;
  }
  // Crumple: a burst of short noisy grains as the body folds.
  for (int g = 0; g < 16; ++g) {
    double at = rng.Range(0.005, 0.28);
    double f = rng.Range(900.0, 4200.0);
    double gain = rng.Range(0.2, 0.55) * (1.0 - at * 2.0);
    Biquad bp;
    bp.Set(Biquad::BANDPASS, f, 3.0);
    Buffer grain(static_cast<size_t>(Samples(0.03)), 0.0);
    for (size_t i = 0; i < grain.size(); ++i)
      grain[i] = bp.Run(rng.Bipolar()) * Perc(static_cast<double>(i) / SR, 0.0005, 0.006) * 3.0;
    Mix(out, grain, at, gain);
  }
  // Debris: a few small pings scattered after the hit.
  for (int d = 0; d < 5; ++d) Mix(out, Bell(rng.Range(3000.0, 5500.0), 0.04, 0.12, 1.9, 0.8), rng.Range(0.08, 0.45));
  SoftClip(out, 1.8);
  out = Reverb(out, 0.9, 0.8, 0.35, 0.5);
  FinishOneShot(out, 0.92, 0.08);
  return out;
}

}  // namespace sfx
