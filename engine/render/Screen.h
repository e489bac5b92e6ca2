#pragma once
// The game's view on the display: the size in pixels of the rectangle the scene is drawn
// into (the design's portrait framing inside the window), and its density. Screen
// positions are pixels inside that rectangle, origin at the bottom-left, y up.
// Backends set it every frame; without a backend it keeps the design size 720 x 1280.

#include "engine/core/Math.h"

namespace eng {

class Screen final {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  /// Dots per inch of the display (96 when the platform does not say).
  static float dpi() { return dpi_; }
  static float aspect() { return height_ > 0 ? static_cast<float>(width_) / height_ : 1.0f; }

  /// The width / height the game is designed for; windows wider than this are framed.
  static constexpr float DESIGN_ASPECT = 0.56f;

  // Backends only.
  static void SetSize(int w, int h) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
  }
  static void SetDpi(float dpi) { dpi_ = dpi > 0.0f ? dpi : 96.0f; }

 private:
  static inline int width_ = 720;
  static inline int height_ = 1280;
  static inline float dpi_ = 96.0f;
};

}  // namespace eng
