#include "engine/app/sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "engine/platform/ScreenCapture.h"
#include "engine/render/Fonts.h"
#include "engine/render/RenderDevice.h"

namespace eng {

SdlRenderBackend::SdlRenderBackend() = default;
SdlRenderBackend::~SdlRenderBackend() { ShutdownDrawing(); }

bool SdlRenderBackend::InitDrawing(SDL_Renderer* renderer, std::function<SDL_Surface*()> frame) {
  renderer_ = renderer;
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "drawing: SDL_image cannot decode PNG (%s)\n", IMG_GetError());
    return false;
  }
  imgInit_ = true;
  Fonts::Instance().Load();  // a missing font leaves text out, not the game
  device_ = std::make_unique<RenderDevice>(renderer);
  if (frame) device_->SetFrameSurface(std::move(frame));
  RenderDevice::SetCurrent(device_.get());
  return true;
}

void SdlRenderBackend::ShutdownDrawing() {
  if (device_ && RenderDevice::Current() == device_.get()) RenderDevice::SetCurrent(nullptr);
  device_.reset();
  if (imgInit_) IMG_Quit();
  imgInit_ = false;
  renderer_ = nullptr;
}

void SdlRenderBackend::DrawFrame() {
  if (!device_) return;
  device_->ResetStats();
  scene_.Draw(*device_);
  // A window's renderer batches the frame's drawing and runs it at the present or at a
  // read-back; run it now, so drawing time is spent (and measured) here.
  SDL_RenderFlush(renderer_);
  for (const std::string& file : ScreenCapture::TakePending())
    if (!SaveScreenshot(file)) std::fprintf(stderr, "screen capture %s could not be written\n", file.c_str());
}

bool SdlRenderBackend::SaveScreenshot(const std::string& pngFile) {
  if (!renderer_) return false;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  if (ok) {
    // The frame is opaque; blending can leave partial alpha behind, so write it opaque.
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
    SDL_UnlockSurface(s);
    ok = IMG_SavePNG(s, pngFile.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "screenshot %s: %s\n", pngFile.c_str(), IMG_GetError());
  }
  SDL_FreeSurface(s);
  return ok;
}

double SdlRenderBackend::NowSeconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace eng
