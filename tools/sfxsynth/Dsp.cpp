/*
 * Renders reverb tails, finishes one-shots and closes loops on whole buffers of samples. The
 * reverb runs a delayed, quiet copy of the input through parallel combs and then serial allpasses,
 * and adds the result to the dry sound. Filter state lives only within one call, so calls do not
 * affect each other.
 */
#include "Dsp.h"

#include <algorithm>
#include <array>

namespace sfx {

namespace {

// Delay line with feedback: the slot is read before it is overwritten, so the delay is exactly n
// samples, and n must not be 0. A higher damp smooths the fed-back signal more, so repeats lose
// treble faster.
class Comb {
 public:
  explicit Comb(size_t n) : buf_(n, 0.0) {}
  double Run(double x, double feedback, double damp) {
    double y = buf_[i_];
    store_ = y * (1.0 - damp) + store_ * damp;
    buf_[i_] = x + store_ * feedback;
    i_ = (i_ + 1) % buf_.size();
    return y;
  }

 private:
  std::vector<double> buf_;
  size_t i_ = 0;
  double store_ = 0.0;
};

class Allpass {
 public:
  explicit Allpass(size_t n) : buf_(n, 0.0) {}
  double Run(double x) {
    double b = buf_[i_];
    double y = b - x;
    buf_[i_] = x + b * 0.5;
    i_ = (i_ + 1) % buf_.size();
    return y;
  }

 private:
  std::vector<double> buf_;
  size_t i_ = 0;
};

}  // namespace

Buffer Reverb(const Buffer& dry, double wet, double size, double damp, double tailSeconds) {
  static constexpr std::array<size_t, 8> COMBS = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr std::array<size_t, 4> ALLPASSES = {556, 441, 341, 225};
  std::vector<Comb> combs;
  for (size_t n : COMBS) combs.emplace_back(n);
  std::vector<Allpass> aps;
  for (size_t n : ALLPASSES) aps.emplace_back(n);
  // A pre-delay of 12 ms keeps the attack of the dry sound clear.
  const size_t pre = static_cast<size_t>(Samples(0.012));
  const size_t total = dry.size() + static_cast<size_t>(Samples(tailSeconds));
  Buffer out(total, 0.0);
  OnePole tone(6500.0);
  for (size_t i = 0; i < total; ++i) {
    // The input is scaled down because the outputs of eight resonating combs are summed.
    double x = (i >= pre && i - pre < dry.size()) ? dry[i - pre] * 0.05 : 0.0;
    double acc = 0.0;
    for (Comb& c : combs) acc += c.Run(x, size, damp);
    for (Allpass& a : aps) acc = a.Run(acc);
    double d = i < dry.size() ? dry[i] : 0.0;
    out[i] = d + wet * tone.Run(acc);
  }
  return out;
}

void FinishOneShot(Buffer& b, double peak, double fadeSeconds) {
  if (b.empty()) return;
  // DC blocker (about 20 Hz).
  double x1 = 0.0, y1 = 0.0;
  const double r = 1.0 - TAU * 20.0 / SR;
  for (double& v : b) {
    double y = v - x1 + r * y1;
    x1 = v;
    y1 = y;
    v = y;
  }
  // Trim what has decayed below about -70 dB of the peak, keeping a short margin.
  const double floor = Peak(b) * 3e-4;
  size_t end = b.size();
  while (end > 0 && std::fabs(b[end - 1]) < floor) --end;
  end = std::min(b.size(), end + static_cast<size_t>(Samples(0.01)));
  // Keeps at least one sample, so the fades below always have a buffer to work on.
  b.resize(std::max<size_t>(end, 1));
  const size_t fade = std::min(b.size(), static_cast<size_t>(Samples(fadeSeconds)));
  for (size_t i = 0; i < fade; ++i) {
    double g = static_cast<double>(i) / static_cast<double>(fade);
    // Counts back from the end, so the last sample becomes 0.
    b[b.size() - 1 - i] *= g * g;
  }
  // A hair of fade-in avoids a click when the first sample is not zero.
  const size_t in = std::min(b.size(), static_cast<size_t>(Samples(0.0015)));
  for (size_t i = 0; i < in; ++i) b[i] *= static_cast<double>(i) / static_cast<double>(in);
  // Comes last because the DC blocker and both fades can change the peak.
  Normalize(b, peak);
}

Buffer MakeLoop(const Buffer& longer, size_t loopSamples) {
  Buffer out(longer.begin(), longer.begin() + static_cast<std::ptrdiff_t>(std::min(loopSamples, longer.size())));
  // Limited by the spare samples and by half the loop; with no spare samples the render is
  // returned without a cross-fade.
  const size_t fade = std::min(longer.size() - out.size(), out.size() / 2);
  for (size_t i = 0; i < fade; ++i) {
    double x = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
    double in = std::sin(0.5 * PI * x), outGain = std::cos(0.5 * PI * x);
    // At i = 0 nearly all the signal is longer[loopSamples], the sample that follows the loop's
    // last one, so the wrap sounds like the render carrying on.
    out[i] = longer[i] * in + longer[loopSamples + i] * outGain;
  }
  return out;
}

}  // namespace sfx
