#pragma once
// The desktop window: resizable, portrait 540x960 by default, drawn by a GPU renderer with
// vsync and high DPI (by SDL's software renderer where the machine has no GPU: RendererChoice).
// The design's portrait framing stays centred and the background colour fills the rest. F11
// toggles fullscreen; losing the window's focus pauses the application. Mouse, touch, keys and
// game controllers go to the engine's input.

#include <vector>

#include "engine/app/sdl/SdlRenderBackend.h"
#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct _SDL_GameController;
union SDL_Event;

namespace eng {

class SdlWindowBackend final : public SdlRenderBackend {
 public:
  ~SdlWindowBackend() override;
  bool Init(const AppConfig& config) override;
  bool PollEvents() override;
  void Present() override;
  void EndFrame() override;
  void Shutdown() override;
  bool SetIcon(const std::string& imageFile) override;

  static constexpr const char* NO_DISPLAY_MESSAGE =
      "zorvan: no display found, so no window can open; set DISPLAY (or WAYLAND_DISPLAY), "
      "or run without a window with --headless";
  /// Whether SDL's video driver shows a window to a player: false for the drivers that draw
  /// nowhere ("offscreen", "dummy") unless SDL_VIDEODRIVER asked for that very driver.
  static bool ShowsAWindow(const char* driver);
  /// A window position (SDL points) in screen pixels of the game's view (y down).
  Vec2 WindowToScreen(float x, float y) const;

 private:
  void HandleEvent(const SDL_Event& e, bool& quit);
  void SetPaused(bool paused);
  void ToggleFullscreen();
  void OpenPad(int deviceIndex);
  void ClosePad(int instanceId);

  /// The window icon's size when drawn from an SVG.
  static constexpr int ICON_PIXELS = 128;
  std::vector<_SDL_GameController*> pads_;
  /// Fullscreen made by the backend itself (no window manager), and the window it replaced.
  bool ownFullscreen_ = false;
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } windowed_;
  bool padInit_ = false;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  bool sdlInit_ = false;
  double lastPresent_ = 0.0;
};

}  // namespace eng
