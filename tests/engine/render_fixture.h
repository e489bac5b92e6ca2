#pragma once
// A headless backend of 180 x 320 pixels (exactly 9:16, so the view fills it) with a camera
// of half-height 8 at the origin: 20 pixels per world unit, world (0, 0) at pixel (90, 160).
// Pictures made by a test go to a temporary asset root.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/headless/HeadlessBackend.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "tests/support/SceneReset.h"
#include "tests/support/TempDataDir.h"

namespace render_test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline bool Near(Rgb a, Rgb b, int tol = 4) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline std::ostream& operator<<(std::ostream& o, Rgb c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int W = 180;
  static constexpr int H = 320;
  static constexpr float PPU = 20.0f;

  void SetUp() override {
    ResetEngineState();
    oldRoots_ = eng::Resources::Roots();
    ASSERT_FALSE(tmp_.path().empty());
    dir_ = tmp_.path();
    std::filesystem::create_directories(dir_ / "sprites");
    std::vector<std::string> roots{dir_.string()};
    roots.insert(roots.end(), oldRoots_.begin(), oldRoots_.end());
    eng::Resources::SetRoots(roots);
    backend_ = std::make_unique<eng::HeadlessBackend>();
    eng::AppConfig c;
    c.headless = true;
    c.windowW = W;
    c.windowH = H;
    ASSERT_TRUE(backend_->Init(c));
    camera = eng::Scene::Current().CreateObject("Camera")->AddComponent<eng::Camera>();
    camera->orthographicSize = 8.0f;
    camera->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
  }

  void TearDown() override {
    ResetEngineState();
    backend_.reset();
    eng::Resources::SetRoots(oldRoots_);
  }

  /// Writes a PNG picture "sprites/<name>" whose pixel (x, y) (y down) is fill(x, y) as ARGB.
  std::string MakePicture(const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& fill) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = fill(x, y);
    std::string file = (dir_ / "sprites" / (name + ".png")).string();
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    return "sprites/" + name;
  }

  /// Draws a frame and keeps its pixels.
  void Draw() {
    backend_->DrawFrame();
    ReadBack();
  }
  /// Keeps the pixels drawn so far (by a test that drew through the device itself).
  void ReadBack() {
    SDL_Renderer* r = backend_->device()->sdl();
    pixels_.assign(static_cast<size_t>(W) * H, 0u);
    ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), W * 4), 0);
  }

  Rgb At(int x, int y) const {
    uint32_t p = pixels_[static_cast<size_t>(y) * W + x];
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
  }
  /// Pixel at a world position (camera at the origin).
  Rgb AtWorld(float wx, float wy) const {
    return At(static_cast<int>(W / 2 + wx * PPU), static_cast<int>(H / 2 - wy * PPU));
  }
  /// Pixels in a box whose brightness (max channel) exceeds `threshold`.
  int Ink(int x0, int y0, int x1, int y1, int threshold = 40) const {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(H, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(W, x1); ++x) {
        Rgb c = At(x, y);
        if (std::max({c.r, c.g, c.b}) > threshold) ++n;
      }
    return n;
  }

  eng::HeadlessBackend& backend() { return *backend_; }

  eng::Camera* camera = nullptr;

 private:
  std::unique_ptr<eng::HeadlessBackend> backend_;
  std::vector<std::string> oldRoots_;
  std::filesystem::path dir_;
  TempDataDir tmp_{"render"};  // removed with the fixture
  std::vector<uint32_t> pixels_;
};

constexpr uint32_t RED = 0xFFFF0000u, GREEN = 0xFF00FF00u, BLUE = 0xFF0000FFu;

}  // namespace render_test
