#pragma once
// What the window and headless backends share: the render device on their SDL renderer,
// drawing the scene each frame, PNG screenshots and queued screen captures.

#include <functional>
#include <memory>
#include <string>

#include "engine/app/Backend.h"
#include "engine/render/SceneRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {

class RenderDevice;

class SdlRenderBackend : public Backend {
 public:
  SdlRenderBackend();
  ~SdlRenderBackend() override;

  void DrawFrame() override;
  bool SaveScreenshot(const std::string& pngFile) override;
  double NowSeconds() override;

  RenderDevice* device() const { return device_.get(); }
  const SceneRenderer& sceneRenderer() const { return scene_; }

 protected:
  /// Starts SDL_image and the fonts and makes the device current. False on failure.
  /// `frame`: for a software renderer, the surface it draws the frame into (see
  /// RenderDevice::SetFrameSurface); empty for any other.
  bool InitDrawing(SDL_Renderer* renderer, std::function<SDL_Surface*()> frame = {});
  void ShutdownDrawing();

 private:
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<RenderDevice> device_;
  SceneRenderer scene_;
  bool imgInit_ = false;
};

}  // namespace eng
