#pragma once
// Easing curves as pure functions over a normalised t in [0, 1]; each maps 0 to 0 and 1 to 1.
//   float t = Ease::OutBack(std::min(elapsed / duration, 1.0f));

#include <cmath>

#include "engine/core/Math.h"

namespace eng {

enum class EaseType { Linear, InSine, OutSine, OutBack, OutElastic };

namespace Ease {

constexpr float Linear(float t) { return t; }

inline float InSine(float t) { return 1.0f - std::cos(t * Mathf::PI * 0.5f); }

inline float OutSine(float t) { return std::sin(t * Mathf::PI * 0.5f); }

/// Overshoots by about 10% near t = 0.7, then settles.
constexpr float OutBack(float t) {
  constexpr float s = 1.70158f;
  float u = t - 1.0f;
  return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

/// Springs past the end and rings down: period 0.3, amplitude 1.
inline float OutElastic(float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  constexpr float p = 0.3f;
  constexpr float s = p / 4.0f;
  return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * Mathf::PI) / p) + 1.0f;
}

inline float Evaluate(EaseType type, float t) {
  switch (type) {
    case EaseType::Linear: return Linear(t);
    case EaseType::InSine: return InSine(t);
    case EaseType::OutSine: return OutSine(t);
    case EaseType::OutBack: return OutBack(t);
    case EaseType::OutElastic: return OutElastic(t);
  }
  return t;
}

}  // namespace Ease
}  // namespace eng
