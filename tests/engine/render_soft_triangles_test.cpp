// On the software output the device fills textured triangles straight into the frame
// instead of handing them to SDL. These tests hold every pixel of that to what SDL's own
// software renderer draws from the same vertices, through the device as the game uses it,
// into a surface of either format SDL's software renderer draws into and into a window's
// surface (whose renderer queues its drawing): slivers, both windings, corners outside the
// frame, shaded and translucent triangles over a translucent frame, a clip, pairs that SDL
// copies as rectangles, copies queued before the triangles. Also the copies of pictures
// never kept scaled (text), which the device draws the same way.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/render/DrawTypes.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "tests/support/SceneReset.h"

using namespace eng;

namespace {

constexpr int W = 96, H = 72, TW = 13, TH = 9;

/// Texels that all differ, translucent in places (and clear in one column), so a texel,
/// tint or blend one step off shows.
uint32_t Texel(int x, int y) {
  const uint32_t a = x == 4 ? 0u : (x * 61 + y * 17) % 3 == 0 ? 255u : static_cast<uint32_t>(40 + x * 13 + y * 7);
  return a << 24 | static_cast<uint32_t>(x * 19) << 16 | static_cast<uint32_t>(y * 27) << 8 |
         static_cast<uint32_t>((x * 7 + y * 11) * 3 & 255);
}

/// What is drawn into the frame before the triangles: a pattern, translucent where the
/// frame keeps alpha, so the blend of every pixel depends on what lay there.
uint32_t Ground(int x, int y) {
  return static_cast<uint32_t>(128 + (x * 5 + y * 3) % 128) << 24 | static_cast<uint32_t>(x * 2) << 16 |
         static_cast<uint32_t>(y * 3) << 8 | static_cast<uint32_t>((x ^ y) & 255);
}

struct Mesh {
  std::vector<DrawVertex> v;
  std::vector<int> idx;
};

DrawVertex Vert(float x, float y, float u, float v, uint8_t r = 255, uint8_t g = 255, uint8_t b = 255,
                uint8_t a = 255) {
  DrawVertex d{};
  d.x = x, d.y = y, d.u = u, d.v = v;
  d.r = r, d.g = g, d.b = b, d.a = a;
  return d;
}

/// Triangles anywhere around the frame: large and small, slivers, both windings, corners
/// off every edge and on fractions of a pixel, colours shaded from corner to corner.
Mesh Scatter(bool shaded) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> px(-30.0f, 130.0f), unit(0.0f, 1.0f), near(-6.0f, 6.0f);
  std::uniform_int_distribution<int> byte(0, 255);
  Mesh m;
  for (int t = 0; t < 160; ++t) {
    const float cx = px(rng), cy = px(rng) * 0.75f;
    const float reach = t % 3 == 0 ? 40.0f : 1.0f;
    for (int k = 0; k < 3; ++k) {
      uint8_t r = 255, g = 255, b = 255, a = 255;
      if (shaded) r = byte(rng), g = byte(rng), b = byte(rng), a = byte(rng);
      m.v.push_back(Vert(cx + near(rng) * reach, cy + near(rng) * reach, unit(rng), unit(rng), r, g, b, a));
      m.idx.push_back(static_cast<int>(m.v.size()) - 1);
    }
  }
  // Corners far beyond the frame, where SDL's own arithmetic is left to fill.
  for (const DrawVertex& d : {Vert(-5000, 30, 0, 0), Vert(60, -20, 1, 0.5f), Vert(70, 90, 0.5f, 1)}) {
    m.v.push_back(d);
    m.idx.push_back(static_cast<int>(m.v.size()) - 1);
  }
  return m;
}

/// A ribbon along a curve, as a car trail is laid: the texture's length along the ribbon,
/// its width across, alpha fading along it; one piece runs straight down. First in the
/// call (`withRect`), a rectangle under the ribbon whose two triangles SDL copies as one.
Mesh Ribbon(bool withRect = true) {
  Mesh m;
  const int n = 40;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / (n - 1);
    float x = 10.0f + 80.0f * t, y = 60.0f - 50.0f * t * t;
    float nx = 0.0f, ny = 3.5f;
    if (i >= 18 && i <= 19) x = 40.0f, y = 20.0f + 6.0f * (i - 18), nx = 3.0f, ny = 0.0f;
    const uint8_t a = static_cast<uint8_t>(i < 24 ? 255 : 255 - (i - 24) * 15);
    m.v.push_back(Vert(x + nx, y + ny, t, 0.0f, 255, 255, 255, i >= 18 && i <= 19 ? 255 : a));
    m.v.push_back(Vert(x - nx, y - ny, t, 1.0f, 255, 255, 255, i >= 18 && i <= 19 ? 255 : a));
    if (i > 0) {
      const int p = 2 * (i - 1), c = 2 * i;
      m.idx.insert(m.idx.end(), {p, p + 1, c + 1, p, c + 1, c});
    }
  }
  if (!withRect) return m;
  // An upright rectangle, tinted and translucent, laid as SDL finds one.
  const int q = static_cast<int>(m.v.size());
  for (const DrawVertex& d : {Vert(50.5f, 40, 0.1f, 0.2f, 200, 150, 90, 170), Vert(62.5f, 40, 0.9f, 0.2f, 200, 150, 90, 170),
                              Vert(62.5f, 52.5f, 0.9f, 0.8f, 200, 150, 90, 170), Vert(50.5f, 52.5f, 0.1f, 0.8f, 200, 150, 90, 170)})
    m.v.push_back(d);
  m.idx.insert(m.idx.begin(), {q, q + 1, q + 2, q, q + 2, q + 3});
  return m;
}

struct Target {
  const char* name;
  uint32_t format;  // of the surface drawn into; 0: a window's surface
};
void PrintTo(const Target& t, std::ostream* os) { *os << t.name; }

/// Two frames drawn from the same vertices: one by the device (triangles filled into the
/// frame by it), one by SDL's software renderer alone.
class SoftTrianglesTest : public ::testing::TestWithParam<Target> {
 protected:
  void SetUp() override {
    ResetEngineState();
    if (GetParam().format == 0) {
      // A window on SDL's display-less driver, drawn by its software renderer, which queues
      // what it is asked to draw until the queue is run.
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
      window_ = SDL_CreateWindow("triangles", 0, 0, W, H, 0);
      ASSERT_TRUE(window_) << SDL_GetError();
      myRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
      ASSERT_TRUE(myRenderer_) << SDL_GetError();
      mine_ = SDL_GetWindowSurface(window_);
      ASSERT_TRUE(mine_);
    } else {
      owned_ = mine_ = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, GetParam().format);
      ASSERT_TRUE(mine_);
      myRenderer_ = SDL_CreateSoftwareRenderer(mine_);
      ASSERT_TRUE(myRenderer_);
    }
    theirs_ = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, mine_->format->format);
    ASSERT_TRUE(theirs_);
    sdl_ = SDL_CreateSoftwareRenderer(theirs_);
    ASSERT_TRUE(sdl_);
    device_ = std::make_unique<RenderDevice>(myRenderer_);
    device_->SetFrameSurface([this] { return window_ ? SDL_GetWindowSurface(window_) : mine_; });
    texture_ = device_->textures().Procedural("test:texels", TW, TH, [](uint32_t* p, int w, int h) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[y * w + x] = Texel(x, y);
    });
    ASSERT_TRUE(texture_->readable());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, TW, TH, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < TH; ++y)
      for (int x = 0; x < TW; ++x)
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = Texel(x, y);
    reference_ = SDL_CreateTextureFromSurface(sdl_, s);
    SDL_FreeSurface(s);
    ASSERT_TRUE(reference_);
    SDL_SetTextureBlendMode(reference_, SDL_BLENDMODE_BLEND);
  }
  void TearDown() override {
    device_.reset();
    if (reference_) SDL_DestroyTexture(reference_);
    for (SDL_Renderer* r : {myRenderer_, sdl_})
      if (r) SDL_DestroyRenderer(r);
    for (SDL_Surface* s : {owned_, theirs_})
      if (s) SDL_FreeSurface(s);
    if (window_) {
      SDL_DestroyWindow(window_);
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    ResetEngineState();
  }

  /// Both frames cleared and laid with the ground pattern.
  void Begin() {
    device_->ResetStats();
    device_->BeginFrame({0.2f, 0.3f, 0.4f, 1.0f}, {0, 0, static_cast<float>(W), static_cast<float>(H)});
    SDL_RenderFlush(myRenderer_);
    SDL_SetRenderDrawColor(sdl_, 51, 77, 102, 255);
    SDL_RenderClear(sdl_);
    SDL_RenderFlush(sdl_);
    for (SDL_Surface* s : {mine_, theirs_})
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) Px(s, x, y) = Ground(x, y) & Keep();
    device_->FrameDrawnOutside();
  }
  uint32_t Keep() const { return mine_->format->Amask ? 0xFFFFFFFFu : 0x00FFFFFFu; }
  static uint32_t& Px(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
  }
  void Draw(const Mesh& m, bool blend = true) {
    SDL_SetTextureBlendMode(texture_->sdl(), blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(reference_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    device_->Triangles(texture_, m.v.data(), static_cast<int>(m.v.size()), m.idx.data(), static_cast<int>(m.idx.size()));
    device_->Flush();
    SDL_RenderGeometry(sdl_, reference_, reinterpret_cast<const SDL_Vertex*>(m.v.data()), static_cast<int>(m.v.size()),
                       m.idx.data(), static_cast<int>(m.idx.size()));
  }
  /// Pixels that differ between the two frames (every bit, alpha included); the first
  /// few are described in `where`.
  int Differ(std::string& where) {
    device_->EndFrame();
    SDL_RenderFlush(myRenderer_);
    SDL_RenderFlush(sdl_);
    int n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        if (Px(mine_, x, y) != Px(theirs_, x, y) && ++n <= 3) {
          char text[96];
          std::snprintf(text, sizeof text, " (%d,%d): %08X, SDL %08X", x, y, Px(mine_, x, y), Px(theirs_, x, y));
          where += text;
        }
    return n;
  }

  SDL_Window* window_ = nullptr;
  SDL_Surface* owned_ = nullptr;
  SDL_Surface* mine_ = nullptr;
  SDL_Surface* theirs_ = nullptr;
  SDL_Renderer* myRenderer_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<RenderDevice> device_;
  Texture* texture_ = nullptr;
  SDL_Texture* reference_ = nullptr;
};

TEST_P(SoftTrianglesTest, FilledTrianglesMatchSdlsOwnPixelForPixel) {
  struct Case {
    const char* name;
    Mesh mesh;
    bool blend;
    bool clip;
  };
  const Case cases[] = {
      {"scattered, white", Scatter(false), true, false},
      {"scattered, shaded and translucent", Scatter(true), true, false},
      {"scattered, shaded, without blending", Scatter(true), false, false},
      {"scattered, shaded, clipped", Scatter(true), true, true},
      {"ribbon with a rectangle in it", Ribbon(), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Begin();
    if (c.clip) {
      const PixelRect clip{17.0f, 11.0f, 45.0f, 38.0f};
      device_->SetClip(&clip);
      const SDL_Rect r{17, 11, 45, 38};
      SDL_RenderSetClipRect(sdl_, &r);
    }
    Draw(c.mesh, c.blend);
    SDL_RenderSetClipRect(sdl_, nullptr);
    std::string where;
    EXPECT_EQ(Differ(where), 0) << where;
  }
}

TEST_P(SoftTrianglesTest, CopiesQueuedBeforeTheTrianglesLieUnderThem) {
  Begin();
  // An upright copy the device hands to SDL (queued, in the window), then triangles over it.
  DrawVertex quad[4] = {Vert(44, 40, 0, 0), Vert(44 + TW, 40, 1, 0), Vert(44 + TW, 40 + TH, 1, 1),
                        Vert(44, 40 + TH, 0, 1)};
  Texture* other = device_->textures().Procedural("test:other", TW, TH, [](uint32_t* p, int w, int h) {
    for (int i = 0; i < w * h; ++i) p[i] = Texel(i % w, i / w) ^ 0x00FFFFFFu;
  });
  device_->Quad(other, quad);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, TW, TH, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < TH; ++y)
    for (int x = 0; x < TW; ++x) Px(s, x, y) = Texel(x, y) ^ 0x00FFFFFFu;
  SDL_Texture* reference = SDL_CreateTextureFromSurface(sdl_, s);
  SDL_FreeSurface(s);
  SDL_SetTextureBlendMode(reference, SDL_BLENDMODE_BLEND);
  const SDL_Rect at{44, 40, TW, TH};
  SDL_RenderCopy(sdl_, reference, nullptr, &at);
  Draw(Ribbon(false));
  EXPECT_GT(device_->stats().drawCalls, 1);
  std::string where;
  EXPECT_EQ(Differ(where), 0) << where;
  SDL_DestroyTexture(reference);
}

TEST_P(SoftTrianglesTest, ScaledAndTintedCopiesMatchSdlsOwnPixelForPixel) {
  // Pictures never kept scaled (text, growing pictures) are copied into the frame by the
  // device where SDL's copy lands inside the clip; at the clip's edge SDL copies them.
  struct Case {
    SDL_FRect at;
    float u0, v0, u1, v1;
    SDL_Color tint;
  };
  const Case cases[] = {
      {{5.3f, 4.8f, 31.7f, 22.2f}, 0, 0, 1, 1, {255, 255, 255, 255}},                 // enlarged
      {{40.9f, 9.1f, 7.6f, 5.5f}, 0, 0, 1, 1, {230, 120, 40, 160}},                   // shrunk, tinted
      {{50.0f, 30.0f, 17.0f, 31.0f}, 2.0f / TW, 1.0f / TH, 11.0f / TW, 8.0f / TH, {40, 255, 200, 255}},
      {{60.25f, 50.75f, TW, TH}, 0, 0, 1, 1, {255, 255, 255, 120}},                   // its size, faded
      {{12.0f, 45.0f, TW, TH}, 0, 0, 1, 1, {90, 200, 255, 255}},                      // its size, tinted
      {{-6.5f, 60.0f, 20.0f, 15.0f}, 0, 0, 1, 1, {255, 255, 255, 255}},               // across the edge
      {{88.0f, -4.0f, 20.0f, 15.0f}, 0, 0, 1, 1, {200, 200, 255, 230}},               // across a corner
  };
  Begin();
  for (const Case& c : cases) {
    const float x1 = c.at.x + c.at.w, y1 = c.at.y + c.at.h;
    DrawVertex q[4] = {Vert(c.at.x, c.at.y, c.u0, c.v0, c.tint.r, c.tint.g, c.tint.b, c.tint.a),
                       Vert(x1, c.at.y, c.u1, c.v0, c.tint.r, c.tint.g, c.tint.b, c.tint.a),
                       Vert(x1, y1, c.u1, c.v1, c.tint.r, c.tint.g, c.tint.b, c.tint.a),
                       Vert(c.at.x, y1, c.u0, c.v1, c.tint.r, c.tint.g, c.tint.b, c.tint.a)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    device_->Triangles(texture_, q, 4, idx, 6, false);  // never kept: copied as it is drawn
    const SDL_Rect part{static_cast<int>(std::lround(c.u0 * TW)), static_cast<int>(std::lround(c.v0 * TH)),
                        static_cast<int>(std::lround((c.u1 - c.u0) * TW)), static_cast<int>(std::lround((c.v1 - c.v0) * TH))};
    SDL_SetTextureColorMod(reference_, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(reference_, c.tint.a);
    SDL_RenderCopyF(sdl_, reference_, &part, &c.at);
  }
  std::string where;
  EXPECT_EQ(Differ(where), 0) << where;
}

INSTANTIATE_TEST_SUITE_P(Frames, SoftTrianglesTest,
                         ::testing::Values(Target{"Argb", SDL_PIXELFORMAT_ARGB8888}, Target{"Xrgb", SDL_PIXELFORMAT_RGB888},
                                           Target{"Window", 0}),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
