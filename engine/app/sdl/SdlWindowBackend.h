#pragma once
// The desktop window: resizable, portrait 540x960 by default, drawn by the GPU renderer
// with vsync and high DPI. The design's portrait framing stays centred and the background
// colour fills the rest. F11 toggles fullscreen; losing the window's focus pauses the
// application. Mouse, touch and keys go to the engine's input.

#include "engine/app/sdl/SdlRenderBackend.h"
#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace eng {

class SdlWindowBackend final : public SdlRenderBackend {
 public:
  ~SdlWindowBackend() override;
  bool Init(const AppConfig& config) override;
  bool PollEvents() override;
  void EndFrame() override;
  void Shutdown() override;

  /// A window position (SDL points) in screen pixels of the game's view (y down).
  Vec2 WindowToScreen(float x, float y) const;

 private:
  void HandleEvent(const SDL_Event& e, bool& quit);
  void SetPaused(bool paused);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  bool sdlInit_ = false;
  double lastPresent_ = 0.0;
};

}  // namespace eng
