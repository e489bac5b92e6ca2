#pragma once
// Draws one frame of the scene on a device: frames the design's portrait view inside the
// output (the camera's background colour fills the rest), draws the world drawables in
// order (far z first, then sortingOrder, then enable order) and then the UI layers.
// The backends own one and call Draw once per frame.

#include <cstdint>
#include <vector>

#include "engine/render/DrawTypes.h"

namespace eng {

class RenderDevice;
class Drawable;

class SceneRenderer final {
 public:
  /// The rectangle of an output of w x h pixels that the game draws into: the whole output
  /// unless it is wider than a 3:4 tablet, then a centred portrait strip of that shape.
  /// Phones and tablets fill their screen (the canvas widens and the race shows more road
  /// to the sides); a landscape desktop window shows the game as a tablet would.
  static PixelRect Framing(int outputW, int outputH);
  /// Windows wider than this (width / height) are framed.
  static constexpr float MAX_ASPECT = 3.0f / 4.0f;

  /// Sets eng::Screen to the framing and draws the scene and the UI.
  void Draw(RenderDevice& device);

  /// What is drawn over the world every frame (the UI's layers). The UI sets it when it adds
  /// its first layer, so drawing needs no knowledge of the UI above it.
  using Overlay = void (*)(RenderDevice& device);
  static void SetOverlay(Overlay overlay);

  /// Drawables drawn in the last frame.
  int lastDrawn() const { return lastDrawn_; }

 private:
  struct Item {
    float z;
    int order;
    uint64_t sequence;
    Drawable* drawable;
  };
  std::vector<Item> items_;
  int lastDrawn_ = 0;
};

}  // namespace eng
