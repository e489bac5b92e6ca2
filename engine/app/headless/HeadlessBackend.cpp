/*
 * Gives the shared SDL drawing code a 32-bit surface in memory and a software renderer on it, so
 * frames can be drawn without a window. Init builds surface, renderer and drawing in that order,
 * each needing the one before, and a failure after the surface exists goes through Shutdown.
 */
#include "engine/app/headless/HeadlessBackend.h"

#include <SDL.h>

#include <cstdio>

#include "engine/input/Input.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"

namespace eng {

HeadlessBackend::~HeadlessBackend() { Shutdown(); }

bool HeadlessBackend::Init(const AppConfig& config) {
  int w = config.windowW > 0 ? config.windowW : 540;
  int h = config.windowH > 0 ? config.windowH : 960;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    std::fprintf(stderr, "headless: cannot make a %dx%d surface (%s)\n", w, h, SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    std::fprintf(stderr, "headless: no software renderer (%s)\n", SDL_GetError());
    Shutdown();
    return false;
  }
  if (!InitDrawing(renderer_, [this] { return surface_; })) {
    Shutdown();
    return false;
  }
  PixelRect vp = SceneRenderer::Framing(w, h);
  Screen::SetSize(static_cast<int>(vp.w), static_cast<int>(vp.h));
  Input::SetScreenSize(static_cast<int>(vp.w), static_cast<int>(vp.h));
  return true;
}

void HeadlessBackend::Shutdown() {
  // The device works on renderer_, and renderer_ draws into surface_, so they go in that order.
  // Cleared pointers let the destructor run this again.
  ShutdownDrawing();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

}  // namespace eng
