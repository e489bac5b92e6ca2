#include "engine/app/sdl/SdlWindowBackend.h"

#include <SDL.h>

#include <cstdio>

#include "engine/app/Application.h"
#include "engine/app/sdl/SdlInput.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"

namespace eng {

SdlWindowBackend::~SdlWindowBackend() { Shutdown(); }

bool SdlWindowBackend::Init(const AppConfig& config) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // Touch screens send both touch and emulated mouse events; take touches as touches.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "window: no display (%s); run with --headless\n", SDL_GetError());
    return false;
  }
  sdlInit_ = true;
  int w = config.windowW > 0 ? config.windowW : 540;
  int h = config.windowH > 0 ? config.windowH : 960;
  window_ = SDL_CreateWindow("Zorvan", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    std::fprintf(stderr, "window: cannot open a %dx%d window (%s)\n", w, h, SDL_GetError());
    Shutdown();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) {
    std::fprintf(stderr, "window: no GPU renderer (%s); drawing in software\n", SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    std::fprintf(stderr, "window: no renderer (%s)\n", SDL_GetError());
    Shutdown();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  float ddpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
  if (!InitDrawing(renderer_)) {
    Shutdown();
    return false;
  }
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  PixelRect vp = SceneRenderer::Framing(ow, oh);
  Screen::SetSize(static_cast<int>(vp.w), static_cast<int>(vp.h));
  lastPresent_ = NowSeconds();
  return true;
}

Vec2 SdlWindowBackend::WindowToScreen(float x, float y) const {
  if (!window_ || !renderer_) return {x, y};
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  float px = x * static_cast<float>(ow) / static_cast<float>(ww > 0 ? ww : 1);
  float py = y * static_cast<float>(oh) / static_cast<float>(wh > 0 ? wh : 1);
  PixelRect vp = SceneRenderer::Framing(ow, oh);
  return {px - vp.x, py - vp.y};
}

void SdlWindowBackend::SetPaused(bool paused) { SetApplicationPaused(paused); }

void SdlWindowBackend::HandleEvent(const SDL_Event& e, bool& quit) {
  switch (e.type) {
    case SDL_QUIT:
      quit = true;
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
      }
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
        SetPaused(false);
      break;
    default:
      break;
  }
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SdlInput::Translate(e, [this](float x, float y) { return WindowToScreen(x, y); }, ww, wh);
}

bool SdlWindowBackend::PollEvents() {
  bool quit = false;
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  PixelRect vp = SceneRenderer::Framing(ow, oh);
  Input::SetScreenSize(static_cast<int>(vp.w), static_cast<int>(vp.h));
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, quit);
  return !quit;
}

void SdlWindowBackend::EndFrame() {
  if (!renderer_) return;
  SDL_RenderPresent(renderer_);
  // Without vsync (or when the display ignores it), keep to the target frame rate.
  int fps = Time::targetFrameRate();
  if (fps > 0) {
    double frame = 1.0 / fps;
    double elapsed = NowSeconds() - lastPresent_;
    if (!vsync_ && elapsed < frame) SDL_Delay(static_cast<Uint32>((frame - elapsed) * 1000.0));
  }
  lastPresent_ = NowSeconds();
}

void SdlWindowBackend::Shutdown() {
  ShutdownDrawing();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlInit_ = false;
}

}  // namespace eng
