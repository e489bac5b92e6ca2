// On the software output, a picture drawn upright at another size is scaled once into a kept
// copy and copied from it. These tests hold that to what the player would have seen from
// SDL's own scaled copy, pixel for pixel, including copies that cross the edge of the view
// (where SDL goes through a temporary surface), and pin when copies are made, reused and
// let go. Pictures of one colour are drawn as fills; copies outside the view are skipped.

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/CopyCache.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "render_fixture.h"

using namespace eng;
using namespace render_test;

static_assert(CopyCache::KEEP_FRAMES == 2, "the steps below let a copy go after two frames without it");

namespace {

/// An upright quad over the pixel rectangle (x, y, w, h), the whole picture, one colour.
void Upright(DrawVertex q[4], float x, float y, float w, float h, Color tint = Color::White()) {
  const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
  const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
  for (int k = 0; k < 4; ++k) {
    q[k] = DrawVertex{};
    SetVertexColor(q[k], tint);
    q[k].x = xs[k], q[k].y = ys[k], q[k].u = us[k], q[k].v = vs[k];
  }
}

/// Opaque texels that all differ, so a copy that picks a neighbouring texel shows.
uint32_t Texel(int x, int y) {
  return 0xFF000000u | (static_cast<uint32_t>(x * 15) << 16) | (static_cast<uint32_t>(y * 21) << 8) |
         static_cast<uint32_t>((x * 7 + y * 11) & 255);
}

class CopyCacheTest : public RenderFixture {
 protected:
  RenderDevice& dev() { return *backend().device(); }
  void Begin(Color clear = {0, 0, 0, 1}) {
    dev().ResetStats();
    dev().BeginFrame(clear, {0, 0, static_cast<float>(W), static_cast<float>(H)});
  }
  std::vector<uint32_t> Frame() {
    std::vector<uint32_t> px(static_cast<size_t>(W) * H);
    EXPECT_EQ(SDL_RenderReadPixels(dev().sdl(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), W * 4), 0);
    return px;
  }
};

TEST_F(CopyCacheTest, ScaledCopiesLookAsSdlsOwnScaledCopies) {
  Texture* tex = dev().textures().Procedural("test:texels", 16, 12, [](uint32_t* px, int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[y * w + x] = Texel(x, y);
  });
  ASSERT_NE(dev().copyCache(), nullptr);
  struct Case {
    const char* what;
    SDL_FRect at;
    Color tint;
  };
  const Case cases[] = {
      {"enlarged inside the view", {20.3f, 30.7f, 100.6f, 75.2f}, Color::White()},
      {"shrunk", {50.0f, 200.0f, 11.0f, 7.0f}, Color::White()},
      {"across the left and top edges", {-37.5f, -20.2f, 90.0f, 80.0f}, Color::White()},
      {"across the right and bottom edges", {150.0f, 290.0f, 64.0f, 48.0f}, Color::White()},
      {"tinted", {10.0f, 100.0f, 120.0f, 60.0f}, {0.5f, 1.0f, 0.25f, 1.0f}},
  };
  for (const Case& c : cases) {
    DrawVertex q[4];
    Upright(q, c.at.x, c.at.y, c.at.w, c.at.h, c.tint);
    // The first frame draws directly, the second from the copy it makes.
    for (int frame = 0; frame < 2; ++frame) {
      Begin();
      dev().Quad(tex, q);
      dev().EndFrame();
    }
    EXPECT_EQ(dev().stats().keptCopies, 1) << c.what;
    std::vector<uint32_t> ours = Frame();

    // What SDL draws for the same copy straight from the picture.
    Begin();
    dev().EndFrame();
    const SDL_Rect src{0, 0, 16, 12};
    SDL_SetTextureColorMod(tex->sdl(), q[0].r, q[0].g, q[0].b);
    SDL_RenderCopyF(dev().sdl(), tex->sdl(), &src, &c.at);
    SDL_SetTextureColorMod(tex->sdl(), 255, 255, 255);
    std::vector<uint32_t> sdl = Frame();

    int differ = 0;
    for (size_t i = 0; i < ours.size(); ++i) differ += (ours[i] & 0xFFFFFFu) != (sdl[i] & 0xFFFFFFu);
    EXPECT_EQ(differ, 0) << c.what;
  }
}

TEST_F(CopyCacheTest, TurnedAndMirroredCopiesFromAKeptCopyLookAsBefore) {
  // The first frame draws straight from the picture, as SDL always did; the second turns
  // the kept copy: the two must match pixel for pixel.
  Texture* tex = dev().textures().Procedural("test:texels2", 16, 12, [](uint32_t* px, int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[y * w + x] = Texel(x, y);
  });
  struct Case {
    float deg;
    bool mirror;
    float cx, cy, hw, hh;
    Color tint;
  };
  const Case cases[] = {
      {30.0f, false, 90.3f, 160.6f, 50.2f, 30.7f, Color::White()},
      {-75.0f, true, 20.0f, 40.0f, 40.0f, 25.0f, {0.5f, 1.0f, 1.0f, 0.8f}},  // across the corner
      {180.0f, true, 150.0f, 300.0f, 12.5f, 9.5f, Color::White()},
      {0.0f, true, 90.0f, 100.0f, 33.3f, 21.1f, Color::White()},  // mirrored only
  };
  for (const Case& c : cases) {
    const float r = c.deg * Mathf::Deg2Rad;
    const Vec2 e{std::cos(r), std::sin(r)}, f{-std::sin(r), std::cos(r)}, o{c.cx, c.cy};
    const Vec2 p[4] = {o - e * c.hw - f * c.hh, o + e * c.hw - f * c.hh, o + e * c.hw + f * c.hh, o - e * c.hw + f * c.hh};
    DrawVertex q[4];
    Upright(q, 0, 0, 1, 1, c.tint);
    for (int k = 0; k < 4; ++k) {
      q[k].x = p[k].x, q[k].y = p[k].y;
      if (c.mirror) q[k].u = 1.0f - q[k].u;
    }
    std::vector<uint32_t> frames[2];
    for (int frame = 0; frame < 2; ++frame) {
      Begin();
      dev().Quad(tex, q);
      dev().EndFrame();
      EXPECT_EQ(dev().stats().keptCopies, frame) << c.deg;
      frames[frame] = Frame();
    }
    int differ = 0, ink = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) {
      differ += (frames[0][i] & 0xFFFFFFu) != (frames[1][i] & 0xFFFFFFu);
      ink += (frames[0][i] & 0xFFFFFFu) != 0;
    }
    EXPECT_EQ(differ, 0) << "turned " << c.deg << (c.mirror ? " mirrored" : "");
    EXPECT_GT(ink, 200) << c.deg;
  }
}

TEST_F(CopyCacheTest, TintedTurnedCopiesDrawnOnceLookAsSdlsOwn) {
  // A particle: tinted, translucent, turned, its size never kept. It is tinted while scaled
  // and then turned and blended untinted; only the blend's rounding may differ.
  Texture* tex = dev().textures().Procedural("test:puff", 20, 20, [](uint32_t* px, int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint32_t a = static_cast<uint32_t>((x * 13 + y * 7) % 256);
        px[y * w + x] = (a << 24) | (static_cast<uint32_t>(x * 12) << 16) | (static_cast<uint32_t>(y * 12) << 8) | 0x80u;
      }
  });
  struct Case {
    float deg;
    bool mirror;
    Color tint;
  };
  const Case cases[] = {{35.0f, false, {0.9f, 0.8f, 0.7f, 0.6f}}, {-120.0f, true, {1.0f, 1.0f, 1.0f, 0.3f}}};
  for (const Case& c : cases) {
    const float r = c.deg * Mathf::Deg2Rad;
    const Vec2 e{std::cos(r), std::sin(r)}, f{-std::sin(r), std::cos(r)}, o{90.4f, 150.2f};
    const float hw = 37.3f, hh = 37.3f;
    const Vec2 p[4] = {o - e * hw - f * hh, o + e * hw - f * hh, o + e * hw + f * hh, o - e * hw + f * hh};
    DrawVertex q[4];
    Upright(q, 0, 0, 1, 1, c.tint);
    for (int k = 0; k < 4; ++k) {
      q[k].x = p[k].x, q[k].y = p[k].y;
      if (c.mirror) q[k].u = 1.0f - q[k].u;
    }
    static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
    Begin();
    dev().Triangles(tex, q, 4, QUAD, 6, false);
    dev().EndFrame();
    EXPECT_EQ(dev().stats().keptCopies, 0);
    std::vector<uint32_t> ours = Frame();

    RectQuad rq;
    ASSERT_TRUE(AsRect(q, QUAD, rq));
    Begin();
    dev().EndFrame();
    const SDL_Rect src{0, 0, 20, 20};
    const SDL_FRect at{rq.centre.x - 0.5f * rq.w, rq.centre.y - 0.5f * rq.h, rq.w, rq.h};
    SDL_SetTextureColorMod(tex->sdl(), rq.r, rq.g, rq.b);
    SDL_SetTextureAlphaMod(tex->sdl(), rq.a);
    SDL_RenderCopyExF(dev().sdl(), tex->sdl(), &src, &at, rq.degrees, nullptr,
                      rq.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    SDL_SetTextureColorMod(tex->sdl(), 255, 255, 255);
    SDL_SetTextureAlphaMod(tex->sdl(), 255);
    std::vector<uint32_t> sdl = Frame();

    int far = 0, ink = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
      for (int sh = 0; sh < 24; sh += 8) {
        const int d = std::abs(static_cast<int>((ours[i] >> sh) & 255u) - static_cast<int>((sdl[i] >> sh) & 255u));
        far += d > 3;
      }
      ink += (sdl[i] & 0xFFFFFFu) != 0;
    }
    EXPECT_EQ(far, 0) << "turned " << c.deg;
    EXPECT_GT(ink, 1000) << c.deg;
  }
}

TEST_F(CopyCacheTest, CopiesAreMadeOnceReusedAndLetGoWhenNoLongerDrawn) {
  auto solid = [](uint32_t argb) {
    return [argb](uint32_t* px, int w, int h) {
      for (int i = 0; i < w * h; ++i) px[i] = argb;
      px[0] = 0xFF000000u;  // not one colour: drawn from the picture, not as a fill
    };
  };
  Texture* red = dev().textures().Procedural("test:red", 8, 8, solid(RED));
  Texture* green = dev().textures().Procedural("test:green", 8, 8, solid(GREEN));
  struct Step {
    const char* what;
    Texture* picture;  // nullptr: a frame without it
    float size;
    int made, kept, copies;  // copies kept after the frame
    Rgb centre;
  };
  const Step steps[] = {
      {"first draw: directly", red, 40, 0, 0, 0, {255, 0, 0}},
      {"the same again: copy made", red, 40, 1, 1, 1, {255, 0, 0}},
      {"and again: copy reused", red, 40, 0, 1, 1, {255, 0, 0}},
      {"another picture the same size: not shared", green, 40, 0, 0, 1, {0, 255, 0}},
      {"that again: its own copy", green, 40, 1, 1, 2, {0, 255, 0}},
      {"another size every frame: directly, red copy let go", red, 52, 0, 0, 1, {255, 0, 0}},
      {"another size", red, 53, 0, 0, 1, {255, 0, 0}},
      {"another size, green copy let go", red, 54, 0, 0, 0, {255, 0, 0}},
      {"a size let go: directly again", red, 40, 0, 0, 0, {255, 0, 0}},
  };
  for (const Step& s : steps) {
    DrawVertex q[4];
    Upright(q, 90 - s.size / 2, 160 - s.size / 2, s.size, s.size);
    Begin();
    dev().Quad(s.picture, q);
    dev().EndFrame();
    EXPECT_EQ(dev().stats().scaledCopiesMade, s.made) << s.what;
    EXPECT_EQ(dev().stats().keptCopies, s.kept) << s.what;
    EXPECT_EQ(dev().copyCache()->size(), s.copies) << s.what;
    ReadBack();
    EXPECT_TRUE(Near(At(90, 160), s.centre, 0)) << s.what << ": " << At(90, 160);
  }
  EXPECT_EQ(dev().copyCache()->pixels(), 0);
}

TEST_F(CopyCacheTest, CopiesOutsideTheViewAreSkippedButOnesReachingIntoItAreNot) {
  Texture* tex = dev().textures().Procedural("test:white", 8, 8, [](uint32_t* px, int w, int h) {
    for (int i = 0; i < w * h; ++i) px[i] = 0xFFFFFFFFu;
    px[0] = 0xFFFFFFFEu;
  });
  // A long bar turned 45 degrees, its centre left of the view: one end reaches into it.
  auto bar = [&](float cx) {
    const float r = 45.0f * Mathf::Deg2Rad;
    const Vec2 e{std::cos(r) * 100.0f, std::sin(r) * 100.0f}, f{-std::sin(r) * 6.0f, std::cos(r) * 6.0f};
    const Vec2 c{cx, 160.0f};
    const Vec2 p[4] = {c - e - f, c + e - f, c + e + f, c - e + f};
    DrawVertex q[4];
    Upright(q, 0, 0, 1, 1);
    for (int k = 0; k < 4; ++k) q[k].x = p[k].x, q[k].y = p[k].y;
    Begin();
    dev().Quad(tex, q);
    dev().EndFrame();
    ReadBack();
  };
  bar(-40.0f);
  EXPECT_EQ(dev().stats().drawCalls, 1);
  EXPECT_GT(Ink(0, 160, 40, 240), 50) << "the end inside the view was not drawn";
  bar(-200.0f);
  EXPECT_EQ(dev().stats().drawCalls, 0);
  EXPECT_EQ(Ink(0, 0, W, H), 0);
}

TEST_F(CopyCacheTest, PicturesOfOneOpaqueColourAreDrawnAsFills) {
  struct Case {
    const char* what;
    uint32_t fill, corner;
    bool uniform;
  };
  const Case cases[] = {
      {"one opaque colour", 0xFF804020u, 0xFF804020u, true},
      {"one pixel differs", 0xFF804020u, 0xFF804021u, false},
      {"translucent", 0xC0804020u, 0xC0804020u, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    Texture* tex = dev().textures().Procedural("test:uniform" + std::to_string(n++), 6, 6, [&](uint32_t* px, int w, int h) {
      for (int i = 0; i < w * h; ++i) px[i] = c.fill;
      px[w * h - 1] = c.corner;
    });
    EXPECT_EQ(tex->uniform(), c.uniform) << c.what;
    if (!c.uniform) continue;
    EXPECT_EQ(tex->uniformArgb(), c.fill) << c.what;
    // Tinted and enlarged, across the view's edge: the same pixels as SDL's copy.
    const Color tint{1.0f, 0.5f, 1.0f, 1.0f};
    const SDL_FRect at{-10.5f, 250.2f, 80.7f, 90.4f};
    DrawVertex q[4];
    Upright(q, at.x, at.y, at.w, at.h, tint);
    Begin();
    dev().Quad(tex, q);
    dev().EndFrame();
    std::vector<uint32_t> ours = Frame();
    Begin();
    dev().EndFrame();
    SDL_SetTextureColorMod(tex->sdl(), q[0].r, q[0].g, q[0].b);
    SDL_RenderCopyF(dev().sdl(), tex->sdl(), nullptr, &at);
    SDL_SetTextureColorMod(tex->sdl(), 255, 255, 255);
    std::vector<uint32_t> sdl = Frame();
    int differ = 0;
    for (size_t i = 0; i < ours.size(); ++i) differ += (ours[i] & 0xFFFFFFu) != (sdl[i] & 0xFFFFFFu);
    EXPECT_EQ(differ, 0) << c.what;
    ReadBack();
    EXPECT_TRUE(Near(At(20, 300), {0x80, 0x40 * 128 / 255, 0x20}, 0)) << c.what << ": " << At(20, 300);
  }
}

TEST_F(CopyCacheTest, TranslucentCopiesOnThePlainFrameAreDrawnOpaqueAndLookAsBlended) {
  // The first call of a frame lands on the plain clear colour, as the ground's tiles do:
  // those copies are drawn as opaque pictures of what they leave there. Frames drawn so must
  // match, pixel for pixel, frames where something drawn first keeps every copy blended.
  Texture* tex = dev().textures().Procedural("test:glass", 16, 12, [](uint32_t* px, int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[y * w + x] = (static_cast<uint32_t>(20 + x * 13 + y * 5) << 24) | (Texel(x, y) & 0xFFFFFFu);
  });
  struct Tile {
    float x, y;
  };
  // Neighbours overlapping by a pixel along an edge or at a corner, a gap, and one lying
  // across the middle of another.
  const Tile tiles[] = {{3.4f, 5.2f},   {0, 0},         {0, 0},         {3.4f, 0},  {0, 0},
                        {0, 0},         {120.6f, 9.9f}, {124.5f, 14.5f}};
  for (bool scaled : {false, true}) {
    const float w = scaled ? 37.5f : 16.0f, h = scaled ? 25.25f : 12.0f;
    std::vector<DrawVertex> v;
    std::vector<int> idx;
    for (int i = 0; i < 8; ++i) {
      Tile t = tiles[i];
      // A 3 x 2 grid, each tile a pixel over its left and upper neighbours.
      if (i < 6) t = {3.4f + static_cast<float>(i % 3) * (w - 1.0f), 5.2f + static_cast<float>(i / 3) * (h - 1.0f)};
      DrawVertex q[4];
      Upright(q, t.x, t.y, w, h, i == 4 ? Color{0.6f, 0.9f, 0.3f, 0.7f} : Color::White());
      const int base = static_cast<int>(v.size());
      v.insert(v.end(), q, q + 4);
      idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    std::vector<uint32_t> frames[2];
    int composed[2] = {0, 0};
    for (int first = 0; first < 2; ++first) {
      // Three frames, so a scaled copy is kept; `first`: an invisible fill goes first.
      for (int frame = 0; frame < 3; ++frame) {
        Begin({0.45f, 0.62f, 0.3f, 1.0f});  // a ground colour
        if (first) {
          DrawVertex none[4];
          Upright(none, 60, 60, 4, 4, {1, 1, 1, 0});
          dev().Quad(dev().white(), none);
        }
        dev().Triangles(tex, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
        dev().EndFrame();
      }
      composed[first] = dev().stats().composedCopies;
      frames[first] = Frame();
    }
    EXPECT_GE(composed[0], 6) << (scaled ? "scaled" : "at its size");
    EXPECT_EQ(composed[1], 0) << (scaled ? "scaled" : "at its size");
    int differ = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) differ += frames[0][i] != frames[1][i];
    EXPECT_EQ(differ, 0) << (scaled ? "scaled" : "at its size");
  }
}

}  // namespace
