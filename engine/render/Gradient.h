#pragma once
// A colour ramp over t in [0, 1]: colour keys and alpha keys interpolated separately, as
// trails and particles use them. Fixed capacity, so copying one never allocates.

#include <array>
#include <initializer_list>

#include "engine/core/Math.h"

namespace eng {

class Fields;

struct GradientColorKey {
  Color color;  // alpha ignored
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

class Gradient final {
 public:
  static constexpr int MAX_KEYS = 8;

  /// White and opaque over the whole range.
  Gradient();
  Gradient(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas);

  /// Keys are sorted by time; extra keys beyond MAX_KEYS are dropped. An empty list keeps
  /// one white (or opaque) key.
  void SetKeys(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas);

  int colorKeyCount() const { return colorCount_; }
  int alphaKeyCount() const { return alphaCount_; }
  GradientColorKey colorKey(int i) const { return colors_[Index(i, colorCount_)]; }
  GradientAlphaKey alphaKey(int i) const { return alphas_[Index(i, alphaCount_)]; }
  void SetColorKey(int i, GradientColorKey key);
  void SetAlphaKey(int i, GradientAlphaKey key);

  Color Evaluate(float t) const;

  /// Reads {"colorKeys": [[t, colour], ...], "alphaKeys": [[t, alpha], ...]} where a colour
  /// is [r, g, b] or "#rrggbb". A broken value is a template error naming the field.
  static void Read(const Fields& fields, const char* key, Gradient& out);

 private:
  static int Index(int i, int count) { return i < 0 ? 0 : (i >= count ? count - 1 : i); }
  void Sort();

  std::array<GradientColorKey, MAX_KEYS> colors_{};
  std::array<GradientAlphaKey, MAX_KEYS> alphas_{};
  int colorCount_ = 1;
  int alphaCount_ = 1;
};

}  // namespace eng
