#include "engine/time/Time.h"

#include <algorithm>

namespace eng {

Time::State Time::s_;

void Time::Advance(float measuredRealStep) {
  float real = s_.fixedStep > 0.0f ? s_.fixedStep : std::clamp(measuredRealStep, 0.0f, s_.maxStep);
  s_.unscaled = real;
  s_.delta = real * s_.scale;
  // Average the real step and apply today's scale, so a pause takes effect at once.
  s_.history[static_cast<size_t>(s_.historyNext)] = real;
  s_.historyNext = (s_.historyNext + 1) % SMOOTH_FRAMES;
  s_.historyCount = std::min(s_.historyCount + 1, SMOOTH_FRAMES);
  float sum = 0.0f;
  for (int i = 0; i < s_.historyCount; ++i) sum += s_.history[static_cast<size_t>(i)];
  s_.smooth = sum / static_cast<float>(s_.historyCount) * s_.scale;
  s_.time += s_.delta;
  s_.realtime += real;
  ++s_.frame;
}

void Time::Reset() {
  float fixed = s_.fixedStep;
  s_ = State{};
  s_.fixedStep = fixed;
}

}  // namespace eng
