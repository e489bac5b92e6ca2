#include "engine/app/sdl/SdlWindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/app/RunReport.h"
#include "engine/app/sdl/RendererChoice.h"
#include "engine/app/sdl/SdlInput.h"
#include "engine/app/sdl/WindowManagerCheck.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"

namespace eng {

SdlWindowBackend::~SdlWindowBackend() { Shutdown(); }

bool SdlWindowBackend::ShowsAWindow(const char* driver) {
  if (!driver) return false;
  std::string_view d(driver);
  if (d != "offscreen" && d != "dummy" && d != "evdev") return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && std::string_view(asked).find(d) != std::string_view::npos;
}

bool SdlWindowBackend::Init(const AppConfig& config) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
  // Touch screens send both touch and emulated mouse events; take touches as touches.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Without a Wayland session, probing for one only prints libwayland's complaint about
  // XDG_RUNTIME_DIR; X11 and the console's KMS/DRM are still tried.
#ifndef __EMSCRIPTEN__
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("WAYLAND_DISPLAY") && (!runtimeDir || !*runtimeDir))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM");
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "%s (%s)\n", NO_DISPLAY_MESSAGE, SDL_GetError());
    return false;
  }
  sdlInit_ = true;
  // With no display SDL may settle for a driver that shows nothing; a player would face a
  // silent program that never ends. Only someone who named such a driver gets it.
  if (!ShowsAWindow(SDL_GetCurrentVideoDriver())) {
    std::fprintf(stderr, "%s (SDL's video driver is \"%s\")\n", NO_DISPLAY_MESSAGE, SDL_GetCurrentVideoDriver());
    Shutdown();
    return false;
  }
  // A controller is welcome, not needed.
  padInit_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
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
  // A frame drawn in software is copied to the window as it is. Left to itself, SDL would
  // hand that copy to an OpenGL texture, which on a machine without a GPU loads Mesa's
  // software rasteriser (over 60 MB and dozens of threads) only to show the same picture.
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (ChooseWindowRenderer(asked, HasGpuDevice()) == WindowRenderer::Gpu) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) std::fprintf(stderr, "window: no GPU renderer (%s); drawing in software\n", SDL_GetError());
  } else if (!NamesSoftwareRenderer(asked)) {
    std::fprintf(stderr, "window: no GPU device found, drawing in software (SDL_RENDER_DRIVER=opengl draws with OpenGL)\n");
  }
  if (!renderer_) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    std::fprintf(stderr, "window: no renderer (%s)\n", SDL_GetError());
    Shutdown();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  RunReport::Set("renderer", std::string(info.name ? info.name : "unknown"));
  // SDL's software renderer claims vsync but, copying to the window without OpenGL, presents
  // at once; only a GPU renderer's vsync paces the frames, the software one keeps to the
  // target frame rate itself (EndFrame).
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  float ddpi = 0.0f;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0) Screen::SetDpi(ddpi);
  // SDL's software renderer draws into the window's surface; SDL leaves a hidden or
  // minimised window undrawn, and so does the device then.
  std::function<SDL_Surface*()> frame;
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0)
    frame = [this]() -> SDL_Surface* {
      if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) return nullptr;
      return SDL_GetWindowSurface(window_);
    };
  if (!InitDrawing(renderer_, std::move(frame))) {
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
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(e.cdevice.which);
      return;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(e.cdevice.which);
      return;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
        SetPaused(false);
#ifdef __EMSCRIPTEN__
      // A page moved to a background tab or a phone's locked screen: SDL tells its visibility
      // change as hidden/shown, which is the player's attention going away and coming back.
      else if (e.window.event == SDL_WINDOWEVENT_HIDDEN) SetPaused(true);
      else if (e.window.event == SDL_WINDOWEVENT_SHOWN) SetPaused(false);
#endif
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
  // Through the engine's input, so a scripted F11 toggles like a pressed one.
  if (Input::actionDown(Action::Fullscreen)) ToggleFullscreen();
  return !quit;
}

void SdlWindowBackend::ToggleFullscreen() {
  if (ownFullscreen_) {
    // Back to the window as it was before.
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    ownFullscreen_ = false;
    return;
  }
  bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (!full && !HasWindowManager(window_)) {
    // Nobody would answer SDL's request, yet SDL would take the window for screen-sized and
    // draw the game zoomed into it. Move and size the window over its display instead.
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &bounds) != 0) {
      std::fprintf(stderr, "window: fullscreen could not be entered (%s)\n", SDL_GetError());
      return;
    }
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    ownFullscreen_ = true;
    return;
  }
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    std::fprintf(stderr, "window: fullscreen could not be %s (%s)\n", full ? "left" : "entered", SDL_GetError());
}

void SdlWindowBackend::OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    std::fprintf(stderr, "window: controller %d could not be opened (%s)\n", deviceIndex, SDL_GetError());
    return;
  }
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  for (SDL_GameController* open : pads_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == id) {
      SDL_GameControllerClose(pad);  // the same controller announced twice
      return;
    }
  pads_.push_back(pad);
}

void SdlWindowBackend::ClosePad(int instanceId) {
  for (size_t i = 0; i < pads_.size(); ++i) {
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) != instanceId) continue;
    SDL_GameControllerClose(pads_[i]);
    pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(i));
    // Its held buttons never send their release.
    for (int b = 0; b < static_cast<int>(PadButton::COUNT); ++b)
      Input::OnPadButton(static_cast<PadButton>(b), false);
    return;
  }
}

bool SdlWindowBackend::SetIcon(const std::string& imageFile) {
  if (!window_) return false;
  SDL_RWops* rw = SDL_RWFromFile(imageFile.c_str(), "rb");
  SDL_Surface* icon = nullptr;
  if (rw) {
    bool svg = imageFile.size() > 4 && imageFile.compare(imageFile.size() - 4, 4, ".svg") == 0;
    icon = svg ? IMG_LoadSizedSVG_RW(rw, ICON_PIXELS, ICON_PIXELS) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
  }
  if (!icon) {
    std::fprintf(stderr, "window: icon %s could not be read (%s)\n", imageFile.c_str(), IMG_GetError());
    return false;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
  return true;
}

void SdlWindowBackend::Present() {
  if (renderer_) SDL_RenderPresent(renderer_);
}

void SdlWindowBackend::EndFrame() {
  if (!renderer_) return;
#ifndef __EMSCRIPTEN__
  // Without vsync (or when the display ignores it), keep to the target frame rate. In the
  // browser the animation frames set the pace, and a wait would only block the page.
  int fps = Time::targetFrameRate();
  if (fps > 0) {
    double frame = 1.0 / fps;
    double elapsed = NowSeconds() - lastPresent_;
    if (!vsync_ && elapsed < frame) SDL_Delay(static_cast<Uint32>((frame - elapsed) * 1000.0));
  }
#endif
  lastPresent_ = NowSeconds();
}

void SdlWindowBackend::Shutdown() {
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  if (padInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  padInit_ = false;
  ShutdownDrawing();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  sdlInit_ = false;
}

}  // namespace eng
