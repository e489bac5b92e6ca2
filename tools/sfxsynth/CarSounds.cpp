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
  // An effect ends after twice its clip's length even while it loops, so the loop is long
  // enough for that to outlast a drift: 4 s for the fast drift, 6 s for the slow one.
  DriftVoice v = fast ? DriftVoice{2.0, 152.0, 1380.0, 17.0, 0.22, 201}
                      : DriftVoice{3.0, 112.0, 1120.0, 11.0, 0.18, 211};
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
  // The loop sounds at every bend for the whole race: it sits a few dB under the one-shots
  // so that stars, hooks and crashes still cut through it.
  Normalize(out, 0.55);
  return out;
}

// The boost: the engine revs up under a spooling turbo whine and a rush of air, then the
// blow-off valve lets go. A one-shot with its weight up front: the car turns it down as
// the boost wears off, about a second after it starts.
Buffer RenderSpeedUp() {
  const double len = 1.35;
  const size_t n = static_cast<size_t>(Samples(len));
  Buffer out(n, 0.0);
  Rng rng(301);
  Phase engine, whine1, whine2;
  Biquad body, airBp1, airBp2;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SR;
    // The revs climb fast and settle high.
    const double fire = Glide(t, 118.0, 265.0, 0.55);
    const double pe = engine.Step(fire);
    if (i % 16 == 0) body.Set(Biquad::LOWPASS, 900.0 + 2600.0 * std::min(1.0, t / 0.5), 0.9);
    double e = 0.0;
    for (int k = 1; k <= 12; ++k) {
      double fk = fire * k;
      if (fk > 6000.0) break;
      double res = 1.0 + 2.0 * std::exp(-std::pow((fk - 600.0) / 300.0, 2.0));
      e += res / std::pow(k, 0.85) * std::sin(TAU * k * pe + 0.4 * k);
    }
    e = body.Run(e) * Adsr(t, 0.95, 0.02, 0.25, 0.75, 0.35) * 0.16;
    // Turbo: two close partials gliding up, so the whine beats like a spinning vane.
    const double fw = Glide(t, 650.0, 2900.0, 0.7);
    double w = std::sin(TAU * whine1.Step(fw)) + 0.5 * std::sin(TAU * whine2.Step(fw * 2.003));
    w *= Swell(t, 1.25, 0.45) * 0.22 * (1.0 + 0.1 * std::sin(TAU * 23.0 * t));
    // Air rushing past, brightening with the speed.
    if (i % 16 == 0) {
      double fa = Glide(t, 500.0, 3800.0, 0.8);
      airBp1.Set(Biquad::BANDPASS, fa, 0.8);
      airBp2.Set(Biquad::BANDPASS, fa * 1.1, 0.8);
    }
    double a = airBp2.Run(airBp1.Run(rng.Bipolar())) * Swell(t, 1.3, 0.55) * 1.4;
    out[i] = e + w + a;
  }
  // Blow-off: a short bright hiss as the boost is let go.
  Buffer pssh(static_cast<size_t>(Samples(0.3)), 0.0);
  Biquad hp, pk;
  hp.Set(Biquad::HIGHPASS, 2500.0, 0.7);
  pk.Set(Biquad::PEAK, 5200.0, 1.2, 5.0);
  for (size_t i = 0; i < pssh.size(); ++i) {
    double t = static_cast<double>(i) / SR;
    pssh[i] = pk.Run(hp.Run(rng.Bipolar())) * Perc(t, 0.008, 0.07) * 0.35;
  }
  Mix(out, pssh, 0.82);
  out = Reverb(out, 0.5, 0.78, 0.3, 0.3);
  FinishOneShot(out, 0.85, 0.12);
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
