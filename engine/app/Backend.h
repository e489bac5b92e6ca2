#pragma once
// What the frame loop needs from a platform: events into eng::Input, drawing the scene,
// screenshots and a clock. Implementations: a window (SDL) and headless (software).

#include <string>

#include "engine/app/AppConfig.h"

namespace eng {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool Init(const AppConfig& config) = 0;
  /// Feeds input and window events; false once the user asked to quit.
  virtual bool PollEvents() = 0;
  /// Draws the current scene; when it returns the frame is drawn (nothing left batched).
  virtual void DrawFrame() = 0;
  /// Shows the drawn frame (a window's present). Headless drawing has nothing to show.
  virtual void Present() {}
  virtual bool SaveScreenshot(const std::string& pngFile) = 0;
  virtual void Shutdown() = 0;
  /// Monotonic seconds, for frame timing only (game code reads eng::Time).
  virtual double NowSeconds() = 0;
  /// After the frame's last step: windowed backends pace to the display; headless returns
  /// at once.
  virtual void EndFrame() {}
  /// The window's icon, from a PNG or SVG file; false (with a message) when it cannot be read.
  /// Backends without a window have no icon and take none.
  virtual bool SetIcon(const std::string& /*imageFile*/) { return true; }
};

}  // namespace eng
