#pragma once
// SDL events into the engine's input: the mouse (which stands in for a finger on the
// desktop), touches and keys. Positions become screen pixels of the game's view (y down).

#include <functional>

#include "engine/core/Math.h"

union SDL_Event;

namespace eng {

class SdlInput final {
 public:
  /// A window position in SDL points to screen pixels of the game's view.
  using ToScreen = std::function<Vec2(float windowX, float windowY)>;
  /// `windowW`/`windowH`: the window's size in points, to scale normalised touch positions.
  static void Translate(const SDL_Event& e, const ToScreen& toScreen, int windowW, int windowH);
};

}  // namespace eng
