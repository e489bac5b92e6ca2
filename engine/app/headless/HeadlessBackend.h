#pragma once
// Drawing without a display: SDL's software renderer on a surface in memory, the same
// drawing code as the window. Needs no video or sound device; tests and tools use it.

#include "engine/app/sdl/SdlRenderBackend.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

class HeadlessBackend final : public SdlRenderBackend {
 public:
  ~HeadlessBackend() override;
  /// Draws into a surface of config.windowW x config.windowH pixels.
  bool Init(const AppConfig& config) override;
  /// No events without a display; input comes from injection.
  bool PollEvents() override { return true; }
  void Shutdown() override;

  SDL_Surface* surface() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace eng
