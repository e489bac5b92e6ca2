// Interface sounds: the button tap, the panel whoosh, the revive timer tick, the score
// count-up and the little pleading voices of the free-stars button.

#include <algorithm>

#include "Instruments.h"
#include "Recipes.h"

namespace sfx {

Buffer RenderBtn() {
  Buffer out(static_cast<size_t>(Samples(0.13)), 0.0);
  Rng rng(11);
  Biquad hp;
  hp.Set(Biquad::HIGHPASS, 3500.0, 0.7);
  Phase ph;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / SR;
    // A soft "pop": a quick downward blip over a rounded body and a tiny tick on top.
    double f = Glide(t, 1500.0, 620.0, 0.03);
    double p = ph.Step(f);
    double s = (std::sin(TAU * p) + 0.25 * std::sin(TAU * 2.0 * p)) * Perc(t, 0.001, 0.024);
    s += 0.45 * std::sin(TAU * 330.0 * t) * Perc(t, 0.002, 0.03);
    s += 0.35 * hp.Run(rng.Bipolar()) * Perc(t, 0.0003, 0.0025);
    out[i] = s;
  }
  out = Reverb(out, 0.4, 0.7, 0.4, 0.15);
  FinishOneShot(out, 0.75, 0.02);
  return out;
}

Buffer RenderWhoosh() {
  const double len = 0.65;
  Buffer out = NoiseSweep(21, len, 420.0, 2600.0, 1.4, 0.22, 1.0);
  // A second, darker layer sweeping down gives the air its body as it passes.
  Mix(out, NoiseSweep(22, len, 1400.0, 380.0, 0.9, 0.45, 0.8));
  // A faint tonal swish rides on the sweep.
  Buffer swish(static_cast<size_t>(Samples(len)), 0.0);
  Phase ph;
  for (size_t i = 0; i < swish.size(); ++i) {
    double t = static_cast<double>(i) / SR;
    swish[i] = std::sin(TAU * ph.Step(Glide(t, 500.0, 1500.0, len))) * Swell(t, len, 0.5) * 0.05;
  }
  Mix(out, swish);
  out = Reverb(out, 0.8, 0.8, 0.3, 0.4);
  FinishOneShot(out, 0.8, 0.06);
  return out;
}

Buffer RenderCountdownTick() {
  // A woodblock tick with a soft pitched ping: urgent, never harsh, every 1.1 s.
  Buffer out(static_cast<size_t>(Samples(0.3)), 0.0);
  Rng rng(31);
  Biquad wood1, wood2;
  wood1.Set(Biquad::BANDPASS, 1750.0, 9.0);
  wood2.Set(Biquad::BANDPASS, 2650.0, 8.0);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / SR;
    double exc = rng.Bipolar() * Perc(t, 0.0002, 0.0015);
    double s = wood1.Run(exc) * 6.0 + wood2.Run(exc) * 3.0;
    s += 0.22 * std::sin(TAU * 1046.5 * t) * Perc(t, 0.002, 0.06);
    out[i] = s;
  }
  out = Reverb(out, 0.5, 0.72, 0.4, 0.2);
  FinishOneShot(out, 0.8, 0.02);
  return out;
}

Buffer RenderScore() {
  // Rapid ticks climbing a major pentatonic scale for about a second: the tally running up.
  const int steps[] = {0, 2, 4, 7, 9};
  Buffer out(static_cast<size_t>(Samples(1.2)), 0.0);
  const int ticks = 24;
  for (int k = 0; k < ticks; ++k) {
    double at = k * 0.042;
    int j = k * 10 / ticks;  // two octaves over the whole count
    double note = 79.0 + steps[j % 5] + 12.0 * (j / 5);
    double gain = 0.55 + 0.45 * k / ticks;
    Mix(out, Pluck(Midi(note), 0.035, gain), at);
  }
  Rng rng(41);
  Biquad hp;
  hp.Set(Biquad::HIGHPASS, 4000.0, 0.7);
  for (int k = 0; k < ticks; ++k) {
    Buffer click(static_cast<size_t>(Samples(0.01)), 0.0);
    for (size_t i = 0; i < click.size(); ++i)
      click[i] = hp.Run(rng.Bipolar()) * Perc(static_cast<double>(i) / SR, 0.0002, 0.0015) * 0.35;
    Mix(out, click, k * 0.042);
  }
  out = Reverb(out, 0.7, 0.75, 0.3, 0.3);
  FinishOneShot(out, 0.8, 0.05);
  return out;
}

namespace {

struct Vowel {
  double f1, f2, f3;
};

// A cartoon voice: a buzzy source through three formant resonators that glide from one
// vowel to the next, following a pitch contour with vibrato.
Buffer Voice(double length, double (*pitch)(double), Vowel from, Vowel to, uint64_t seed) {
  Buffer out(static_cast<size_t>(Samples(length)), 0.0);
  Rng rng(seed);
  Biquad f1, f2, f3;
  Phase ph;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = static_cast<double>(i) / SR;
    double x = t / length;
    if (i % 16 == 0) {
      double m = x * x * (3.0 - 2.0 * x);
      f1.Set(Biquad::BANDPASS, from.f1 + (to.f1 - from.f1) * m, 6.0);
      f2.Set(Biquad::BANDPASS, from.f2 + (to.f2 - from.f2) * m, 8.0);
      f3.Set(Biquad::BANDPASS, from.f3 + (to.f3 - from.f3) * m, 10.0);
    }
    double f = pitch(t) * (1.0 + 0.018 * std::sin(TAU * 6.2 * t) * std::min(1.0, t / 0.15));
    double src = Saw(ph.Step(f), f, 7000.0) + 0.04 * rng.Bipolar();
    double s = f1.Run(src) * 1.0 + f2.Run(src) * 0.7 + f3.Run(src) * 0.35;
    out[i] = s * Adsr(t, length - 0.09, 0.03, 0.1, 0.85, 0.09);
  }
  return out;
}

double CryPitch0(double t) {  // "aww": up a little, then a long sad fall
  return t < 0.12 ? Glide(t, 520.0, 640.0, 0.12) : Glide(t - 0.12, 640.0, 360.0, 0.5);
}
double CryPitch1(double t) {  // "uh-oh"
  return t < 0.2 ? Glide(t, 600.0, 500.0, 0.2) : Glide(t - 0.2, 520.0, 340.0, 0.35);
}
double CryPitch2(double t) {  // "hmm?": a hopeful rise
  return Glide(t, 400.0, 640.0, 0.5);
}

}  // namespace

Buffer RenderCry(int variant) {
  // Formants raised about a quarter above an adult's, for a small cartoon voice.
  const Vowel A{900, 1350, 3100}, O{700, 1000, 3000}, U{420, 1000, 2900}, E{560, 2300, 3200};
  Buffer out;
  if (variant == 0) {
    out = Voice(0.65, CryPitch0, A, O, 51);
  } else if (variant == 1) {
    Buffer one = Voice(0.2, CryPitch1, A, A, 52);
    Buffer two = Voice(0.4, [](double t) { return CryPitch1(t + 0.2); }, O, U, 53);
    Mix(out, one, 0.0);
    Mix(out, two, 0.24);
  } else {
    out = Voice(0.55, CryPitch2, U, E, 54);
  }
  out = Reverb(out, 0.6, 0.75, 0.35, 0.3);
  FinishOneShot(out, 0.8, 0.05);
  return out;
}

}  // namespace sfx
