// The software output draws quads that are rectangles of a picture as copies instead of
// triangles. These tests pin what counts as such a quad and that a copy lands exactly where
// the triangles would have put the picture: turned, mirrored and cut from a part of it.

#include <cmath>

#include "engine/render/DrawTypes.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "render_fixture.h"

using namespace eng;
using namespace render_test;

namespace {

constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};

/// Corners top-left, top-right, bottom-right, bottom-left of a picture rectangle centred at
/// `c`, its rows turned `deg` clockwise (y down), with half sizes hw x hh in pixels.
void MakeQuad(DrawVertex q[4], Vec2 c, float hw, float hh, float deg, bool mirror, float u0 = 0.0f,
              float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f) {
  float r = deg * Mathf::Deg2Rad;
  Vec2 e{std::cos(r), std::sin(r)}, f{-std::sin(r), std::cos(r)};
  if (mirror) std::swap(u0, u1);
  const Vec2 p[4] = {c - e * hw - f * hh, c + e * hw - f * hh, c + e * hw + f * hh, c - e * hw + f * hh};
  const float u[4] = {u0, u1, u1, u0}, v[4] = {v0, v0, v1, v1};
  for (int k = 0; k < 4; ++k) {
    q[k] = DrawVertex{};
    q[k].x = p[k].x;
    q[k].y = p[k].y;
    q[k].u = u[k];
    q[k].v = v[k];
  }
}

TEST(RectQuadTest, TellsRectanglesOfAPictureFromOtherQuads) {
  struct Case {
    const char* what;
    float deg;
    bool mirror;
    void (*spoil)(DrawVertex* q, int* idx);
    bool accepted;
  };
  const Case cases[] = {
      {"upright", 0.0f, false, nullptr, true},
      {"turned", 30.0f, false, nullptr, true},
      {"mirrored and turned", 120.0f, true, nullptr, true},
      {"shaded", 0.0f, false, [](DrawVertex* q, int*) { q[2].r = 10; }, false},
      {"sheared", 0.0f, false, [](DrawVertex* q, int*) { q[0].x += 5, q[1].x += 5; }, false},
      {"picture not along the sides", 0.0f, false, [](DrawVertex* q, int*) { q[2].u = 0.5f; }, false},
      // Two triangles along one side: they overlap and leave half the rectangle bare.
      {"triangles share a side", 0.0f, false, [](DrawVertex*, int* idx) { idx[4] = 1, idx[5] = 3; }, false},
  };
  for (const Case& c : cases) {
    DrawVertex q[4];
    int idx[6];
    std::copy(QUAD, QUAD + 6, idx);
    MakeQuad(q, {50, 40}, 20, 10, c.deg, c.mirror);
    if (c.spoil) c.spoil(q, idx);
    RectQuad r;
    ASSERT_EQ(AsRect(q, idx, r), c.accepted) << c.what;
    if (!c.accepted) continue;
    EXPECT_NEAR(r.centre.x, 50.0f, 1e-3f) << c.what;
    EXPECT_NEAR(r.centre.y, 40.0f, 1e-3f) << c.what;
    EXPECT_NEAR(r.w, 40.0f, 1e-3f) << c.what;
    EXPECT_NEAR(r.h, 20.0f, 1e-3f) << c.what;
    EXPECT_EQ(r.mirrored, c.mirror) << c.what;
    EXPECT_NEAR(std::remainder(r.degrees - c.deg, 360.0f), 0.0f, 1e-2f) << c.what;
  }
}

class RectCopyTest : public RenderFixture {};

TEST_F(RectCopyTest, CopiesLandWhereTrianglesWould) {
  // A picture of four quarters, so that any turn or mirror the copy gets wrong shows; the
  // tint must reach the copies as it reaches the triangles.
  RenderDevice& dev = *backend().device();
  Texture* tex = dev.textures().Procedural("test:quarters", 16, 16, [](uint32_t* px, int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[y * w + x] = y < h / 2 ? (x < w / 2 ? RED : GREEN) : (x < w / 2 ? BLUE : 0xFFFFFFFFu);
  });
  const Rgb quarter[2][2] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};  // [bottom][right]
  const Vec2 c{90, 160};
  const float hw = 40, hh = 25;
  for (float deg : {0.0f, 30.0f, 90.0f, 200.0f}) {
    for (bool mirror : {false, true}) {
      for (bool asTriangles : {false, true}) {
        DrawVertex q[4];
        MakeQuad(q, c, hw, hh, deg, mirror);
        for (DrawVertex& v : q) SetVertexColor(v, {1.0f, 0.5f, 1.0f, 1.0f});  // tinted: green halves
        dev.BeginFrame({0, 0, 0, 1}, {0, 0, static_cast<float>(W), static_cast<float>(H)});
        if (asTriangles) {
          // Sent a triangle at a time, the quad is never taken for a rectangle.
          dev.Triangles(tex, q, 4, QUAD, 3);
          dev.Triangles(tex, q, 4, QUAD + 3, 3);
        } else {
          dev.Quad(tex, q);
        }
        dev.EndFrame();
        ReadBack();
        float r = deg * Mathf::Deg2Rad;
        Vec2 e{std::cos(r), std::sin(r)}, f{-std::sin(r), std::cos(r)};
        for (int by = 0; by < 2; ++by)
          for (int bx = 0; bx < 2; ++bx) {
            Vec2 p = c + e * (hw * (bx ? 0.5f : -0.5f)) + f * (hh * (by ? 0.5f : -0.5f));
            Rgb want = quarter[by][mirror ? 1 - bx : bx];
            want.g = (want.g * 128) / 255;
            EXPECT_TRUE(Near(At(static_cast<int>(p.x), static_cast<int>(p.y)), want, 8))
                << "turn " << deg << (mirror ? " mirrored" : "") << (asTriangles ? " as triangles" : " as a copy")
                << " quarter " << bx << "," << by << ": " << At(static_cast<int>(p.x), static_cast<int>(p.y));
          }
        // Nothing drawn outside the rectangle.
        EXPECT_TRUE(Near(At(static_cast<int>(c.x + 60 * std::cos(r + 1.57f)), static_cast<int>(c.y + 60 * std::sin(r + 1.57f))),
                         {0, 0, 0}, 8));
      }
    }
  }
}

TEST_F(RectCopyTest, PartOfAPictureTintedAndClipped) {
  // The green quarter alone, tinted half grey, half of it cut away by a clip rectangle.
  RenderDevice& dev = *backend().device();
  Texture* tex = dev.textures().Procedural("test:quarters2", 16, 16, [](uint32_t* px, int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[y * w + x] = y < h / 2 && x >= w / 2 ? GREEN : RED;
  });
  DrawVertex q[4];
  MakeQuad(q, {90, 160}, 40, 40, 0.0f, false, 0.5f, 0.0f, 1.0f, 0.5f);
  for (DrawVertex& v : q) SetVertexColor(v, {0.5f, 0.5f, 0.5f, 1.0f});
  dev.BeginFrame({0, 0, 0, 1}, {0, 0, static_cast<float>(W), static_cast<float>(H)});
  PixelRect clip{0, 0, 90, static_cast<float>(H)};
  dev.SetClip(&clip);
  dev.Quad(tex, q);
  dev.EndFrame();
  ReadBack();
  EXPECT_TRUE(Near(At(60, 140), {0, 128, 0}, 8)) << At(60, 140);
  EXPECT_TRUE(Near(At(60, 180), {0, 128, 0}, 8)) << At(60, 180);
  EXPECT_TRUE(Near(At(110, 160), {0, 0, 0}, 0)) << At(110, 160);  // clipped away
  EXPECT_TRUE(Near(At(45, 160), {0, 0, 0}, 0)) << At(45, 160);    // outside the quad
}

}  // namespace
