// Musical cues: the finish fanfares, stars, the start countdown, the level jingle, the
// reward shower and the unlock.

#include <utility>

#include "Instruments.h"
#include "Recipes.h"

namespace sfx {

namespace {

struct Note {
  double at;
  double midi;
  double length;
  double gain = 1.0;
};

void Play(Buffer& out, const std::vector<Note>& notes, Buffer (*voice)(double, double, double)) {
  for (const Note& n : notes) Mix(out, voice(Midi(n.midi), n.length, n.gain), n.at);
}

Buffer BrassVoice(double f, double len, double gain) { return Brass(f, len, gain); }
Buffer PadVoice(double f, double len, double gain) { return Pad(f, len, gain); }
Buffer BassVoice(double f, double len, double gain) { return Brass(f, len, gain * 0.9, 0.25); }

void Chord(std::vector<Note>& notes, double at, std::initializer_list<double> midi, double len, double gain) {
  for (double m : midi) notes.push_back({at, m, len, gain});
}

void Sparkle(Buffer& out, double at, std::initializer_list<double> midi, double step, double gain) {
  int i = 0;
  for (double m : midi) Mix(out, Bell(Midi(m), 0.25, gain, 3.5, 1.2), at + step * i++);
}

}  // namespace

Buffer RenderPass(int variant) {
  Buffer out;
  std::vector<Note> lead, pad, bass;
  if (variant == 0) {  // a quick rising arpeggio into a held fifth
    lead = {{0.0, 67, 0.1}, {0.11, 72, 0.1}, {0.22, 76, 0.1}, {0.33, 79, 0.55}};
    Chord(pad, 0.33, {60, 64, 67, 72}, 0.7, 0.8);
    bass = {{0.0, 48, 0.2}, {0.33, 48, 0.6}};
    Sparkle(out, 0.35, {84, 88, 91, 96}, 0.05, 0.35);
  } else if (variant == 1) {  // "da-da-da-daaa"
    lead = {{0.0, 76, 0.08}, {0.1, 76, 0.08}, {0.2, 76, 0.08}, {0.32, 84, 0.6}};
    Chord(pad, 0.32, {60, 64, 67, 76}, 0.75, 0.8);
    bass = {{0.0, 48, 0.25}, {0.32, 36, 0.7}};
    Sparkle(out, 0.34, {91, 88, 96}, 0.07, 0.3);
  } else {  // the flat-six, flat-seven, tonic victory cadence
    lead = {{0.0, 75, 0.14}, {0.16, 77, 0.14}, {0.32, 79, 0.65}};
    Chord(pad, 0.0, {56, 60, 63}, 0.14, 0.7);
    Chord(pad, 0.16, {58, 62, 65}, 0.14, 0.7);
    Chord(pad, 0.32, {60, 64, 67, 72}, 0.75, 0.8);
    bass = {{0.0, 44, 0.14}, {0.16, 46, 0.14}, {0.32, 48, 0.7}};
    Sparkle(out, 0.34, {84, 91, 96}, 0.06, 0.3);
  }
  Play(out, lead, BrassVoice);
  Play(out, pad, BrassVoice);
  Play(out, bass, BassVoice);
  Mix(out, Kick(0.8), lead.back().at);
  Mix(out, Cymbal(61 + static_cast<uint64_t>(variant), 1.2, 0.5), lead.back().at);
  Mix(out, Snare(62, 0.5), lead.front().at);
  out = Reverb(out, 1.0, 0.83, 0.25, 0.8);
  FinishOneShot(out, 0.9, 0.15);
  return out;
}

Buffer RenderGold() {
  // The classic two-note pickup, square-ish and bright, with a glint on top.
  Buffer out;
  auto tone = [](double freq, double len) {
    Buffer b(static_cast<size_t>(Samples(len + 0.25)), 0.0);
    for (size_t i = 0; i < b.size(); ++i) {
      double t = static_cast<double>(i) / SR;
      double env = Perc(t, 0.002, len > 0.1 ? 0.14 : 0.05);
      b[i] = (0.6 * Square(freq * t, freq, 9000.0) * 0.5 + std::sin(TAU * freq * t)) * env * 0.4;
    }
    return b;
  };
  Mix(out, tone(Midi(83), 0.07), 0.0);   // B5
  Mix(out, tone(Midi(88), 0.3), 0.07);   // E6
  Mix(out, Bell(Midi(100), 0.08, 0.25, 2.0, 1.0), 0.075);
  out = Reverb(out, 0.6, 0.78, 0.3, 0.35);
  FinishOneShot(out, 0.8, 0.05);
  return out;
}

Buffer RenderGoldIn() {
  // A small bright "tink" as a star lands in the counter, with a soft pop for body.
  Buffer out = Bell(Midi(91), 0.09, 0.8, 3.0, 1.2);  // G6
  Mix(out, Bell(Midi(103), 0.05, 0.25, 2.0, 0.6), 0.0);
  Buffer pop(static_cast<size_t>(Samples(0.05)), 0.0);
  for (size_t i = 0; i < pop.size(); ++i) {
    double t = static_cast<double>(i) / SR;
    pop[i] = std::sin(TAU * Glide(t, 900.0, 400.0, 0.02) * t) * Perc(t, 0.001, 0.012) * 0.3;
  }
  Mix(out, pop);
  out = Reverb(out, 0.5, 0.75, 0.3, 0.25);
  FinishOneShot(out, 0.75, 0.04);
  return out;
}

Buffer RenderGameCountdown() {
  // "3, 2, 1": one beep a second; the race's "start" sound answers a fifth higher.
  Buffer out;
  for (int k = 0; k < 3; ++k) Mix(out, Beep(Midi(76), 0.16), k * 1.0);
  out = Reverb(out, 0.5, 0.78, 0.3, 0.4);
  FinishOneShot(out, 0.8, 0.06);
  return out;
}

Buffer RenderStart() {
  // "Go!": a high beep over a chord stab and the engines revving away.
  Buffer out = Beep(Midi(83), 0.4, 1.0);
  Mix(out, Beep(Midi(95), 0.4, 0.25));
  std::vector<Note> stab;
  Chord(stab, 0.0, {71, 75, 78}, 0.25, 0.45);
  Play(out, stab, BrassVoice);
  Buffer rev(static_cast<size_t>(Samples(0.9)), 0.0);
  Phase ph;
  Biquad lp;
  lp.Set(Biquad::LOWPASS, 1400.0, 0.8);
  for (size_t i = 0; i < rev.size(); ++i) {
    double t = static_cast<double>(i) / SR;
    double f = Glide(t, 85.0, 230.0, 0.6);
    rev[i] = lp.Run(Saw(ph.Step(f), f, 4000.0)) * Swell(t, 0.9, 0.35) * 0.35;
  }
  Mix(out, rev, 0.02);
  Mix(out, NoiseSweep(71, 0.7, 600.0, 3500.0, 1.0, 0.5, 0.5), 0.05);
  out = Reverb(out, 0.6, 0.8, 0.3, 0.5);
  FinishOneShot(out, 0.85, 0.1);
  return out;
}

Buffer RenderLevelComplete() {
  // Level passed: a bright brass line over C - G - C with drums, bass and a bell cascade.
  Buffer out;
  std::vector<Note> lead = {{0.0, 67, 0.13}, {0.15, 72, 0.13}, {0.3, 76, 0.13}, {0.45, 79, 0.27},
                            {0.75, 76, 0.13}, {0.9, 79, 0.13}, {1.05, 84, 1.0}};
  std::vector<Note> pad;
  Chord(pad, 0.0, {60, 64, 67}, 0.7, 0.6);
  Chord(pad, 0.75, {59, 62, 67}, 0.28, 0.6);
  Chord(pad, 1.05, {60, 64, 67, 72}, 1.1, 0.7);
  std::vector<Note> bass = {{0.0, 36, 0.4}, {0.45, 43, 0.25}, {0.75, 43, 0.28}, {1.05, 36, 1.0}};
  Play(out, lead, BrassVoice);
  Play(out, pad, PadVoice);
  Play(out, bass, BassVoice);
  Mix(out, Kick(0.9), 0.0);
  Mix(out, Snare(81, 0.6), 0.45);
  Mix(out, Kick(0.8), 0.75);
  Mix(out, Snare(82, 0.45), 0.9);
  Mix(out, Kick(1.0), 1.05);
  Mix(out, Cymbal(83, 1.6, 0.6), 1.05);
  Sparkle(out, 1.08, {84, 88, 91, 96, 100}, 0.06, 0.3);
  out = Reverb(out, 1.0, 0.84, 0.25, 1.0);
  FinishOneShot(out, 0.9, 0.2);
  return out;
}

Buffer RenderRewardGold() {
  // Stars pour in: a "cha-ching" and then a shower of coin pings on a pentatonic scale.
  Buffer out;
  Mix(out, Bell(Midi(83), 0.12, 0.8, 2.0, 1.5), 0.0);
  Mix(out, Bell(Midi(88), 0.25, 0.9, 2.0, 1.5), 0.08);
  const int scale[] = {88, 91, 93, 96, 98, 100, 103};
  Rng rng(91);
  for (int k = 0; k < 14; ++k) {
    double at = 0.12 + k * 0.045 + rng.Range(0.0, 0.02);
    int note = scale[rng.Next() % 7];
    Mix(out, Bell(Midi(note), rng.Range(0.08, 0.16), 0.45 * (1.0 - k / 20.0), 1.41, 1.5), at);
  }
  out = Reverb(out, 0.9, 0.82, 0.25, 0.7);
  FinishOneShot(out, 0.85, 0.12);
  return out;
}

Buffer RenderUnlock() {
  // The lock clicks open, magic sweeps up and a major chord blooms with sparkles.
  Buffer out;
  Rng rng(95);
  for (double at : {0.0, 0.07}) {
    Biquad bp;
    bp.Set(Biquad::BANDPASS, at == 0.0 ? 2200.0 : 3100.0, 4.0);
    Buffer click(static_cast<size_t>(Samples(0.04)), 0.0);
    for (size_t i = 0; i < click.size(); ++i)
      click[i] = bp.Run(rng.Bipolar()) * Perc(static_cast<double>(i) / SR, 0.0003, 0.005) * 5.0;
    Mix(out, click, at);
  }
  Mix(out, NoiseSweep(96, 0.4, 400.0, 6000.0, 1.5, 0.8, 0.7), 0.1);
  Sparkle(out, 0.15, {79, 84, 88, 91, 96}, 0.05, 0.35);
  std::vector<Note> bloom;
  Chord(bloom, 0.42, {72, 76, 79, 84}, 0.8, 0.7);
  Play(out, bloom, PadVoice);
  Mix(out, Bell(Midi(96), 0.5, 0.3, 3.0, 0.8), 0.42);
  out = Reverb(out, 1.0, 0.85, 0.2, 0.9);
  FinishOneShot(out, 0.85, 0.15);
  return out;
}

}  // namespace sfx
