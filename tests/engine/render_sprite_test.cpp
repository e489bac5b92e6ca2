// Sprites: placement, rotation, tint and blending, nine-slice corners, draw order, and the
// camera's conversions between screen and world.

#include <unistd.h>

#include <utility>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureCache.h"
#include "render_fixture.h"

using namespace render_test;

namespace {

class SpriteTest : public RenderFixture {
 protected:
  eng::SpriteRenderer* Sprite(const std::string& path, eng::Vec2 size, eng::Vec3 pos = {}, float rot = 0.0f) {
    auto* go = eng::Scene::Current().CreateObject("Sprite");
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalEulerAngles({0.0f, 0.0f, rot});
    auto* s = go->AddComponent<eng::SpriteRenderer>();
    EXPECT_TRUE(s->SetSprite(path));
    s->size = size;
    return s;
  }
};

TEST_F(SpriteTest, RotatedSpriteLandsWhereExpected) {
  // Left half red, right half green: rotating +90 degrees (counter-clockwise) puts the left
  // half at the bottom.
  std::string pic = MakePicture("halves", 20, 10, [](int x, int) { return x < 10 ? RED : GREEN; });
  Sprite(pic, {2.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 90.0f);
  Draw();
  EXPECT_TRUE(Near(AtWorld(0.0f, -0.75f), {255, 0, 0})) << AtWorld(0.0f, -0.75f);
  EXPECT_TRUE(Near(AtWorld(0.0f, 0.75f), {0, 255, 0})) << AtWorld(0.0f, 0.75f);
  // Where the unrotated sprite's ends would be is background now.
  EXPECT_TRUE(Near(AtWorld(-0.8f, 0.0f), {0, 0, 0})) << AtWorld(-0.8f, 0.0f);
  EXPECT_TRUE(Near(AtWorld(0.8f, 0.0f), {0, 0, 0})) << AtWorld(0.8f, 0.0f);
  // Beyond its rotated extent, nothing.
  EXPECT_TRUE(Near(AtWorld(0.0f, 1.2f), {0, 0, 0}));
}

TEST_F(SpriteTest, PositionPivotAndFlip) {
  std::string pic = MakePicture("halves", 20, 10, [](int x, int) { return x < 10 ? RED : GREEN; });
  auto* s = Sprite(pic, {2.0f, 1.0f}, {2.0f, 3.0f, 0.0f});
  s->pivot = {0.0f, 0.0f};  // the object's position is the bottom-left corner
  s->flipX = true;
  Draw();
  EXPECT_TRUE(Near(AtWorld(2.25f, 3.5f), {0, 255, 0})) << AtWorld(2.25f, 3.5f);
  EXPECT_TRUE(Near(AtWorld(3.75f, 3.5f), {255, 0, 0})) << AtWorld(3.75f, 3.5f);
  EXPECT_TRUE(Near(AtWorld(1.75f, 3.5f), {0, 0, 0}));
  EXPECT_TRUE(Near(AtWorld(2.5f, 2.75f), {0, 0, 0}));
}

TEST_F(SpriteTest, HalfAlphaBlendsToHalfColour) {
  camera->backgroundColor = {0.0f, 0.0f, 1.0f, 1.0f};
  std::string pic = MakePicture("white", 8, 8, [](int, int) { return 0xFFFFFFFFu; });
  auto* s = Sprite(pic, {2.0f, 2.0f});
  s->color = {1.0f, 0.0f, 0.0f, 0.5f};
  Draw();
  Rgb c = AtWorld(0.0f, 0.0f);
  EXPECT_TRUE(Near(c, {128, 0, 127}, 3)) << c;
  // A picture's own alpha blends the same way.
  std::string halfPic = MakePicture("halfred", 8, 8, [](int, int) { return 0x80FF0000u; });
  s->color = eng::Color::White();
  s->SetSprite(halfPic);
  Draw();
  c = AtWorld(0.0f, 0.0f);
  EXPECT_TRUE(Near(c, {128, 0, 127}, 3)) << c;
}

TEST_F(SpriteTest, NineSliceKeepsItsCorners) {
  // 30x30 picture: 10-pixel red corners, green edges, blue centre.
  std::string pic = MakePicture("panel", 30, 30, [](int x, int y) {
    bool ex = x < 10 || x >= 20, ey = y < 10 || y >= 20;
    return ex && ey ? RED : (ex || ey ? GREEN : BLUE);
  });
  auto* s = Sprite(pic, {6.0f, 3.0f});
  s->drawMode = eng::SpriteDrawMode::Sliced;
  s->border = {10, 10, 10, 10};
  s->pixelsPerUnit = 10.0f;  // borders are 1 world unit
  Draw();
  // Bottom-left corner spans world x -3..-2 and y -1.5..-0.5 whatever the drawn size.
  EXPECT_TRUE(Near(AtWorld(-2.9f, -1.4f), {255, 0, 0})) << AtWorld(-2.9f, -1.4f);
  EXPECT_TRUE(Near(AtWorld(-2.1f, -0.6f), {255, 0, 0})) << AtWorld(-2.1f, -0.6f);
  EXPECT_TRUE(Near(AtWorld(2.9f, 1.4f), {255, 0, 0})) << AtWorld(2.9f, 1.4f);
  // Just inside the corner the edges begin; the centre stretches.
  EXPECT_TRUE(Near(AtWorld(-1.8f, -1.4f), {0, 255, 0})) << AtWorld(-1.8f, -1.4f);
  EXPECT_TRUE(Near(AtWorld(0.0f, 1.4f), {0, 255, 0})) << AtWorld(0.0f, 1.4f);
  EXPECT_TRUE(Near(AtWorld(-2.9f, 0.0f), {0, 255, 0})) << AtWorld(-2.9f, 0.0f);
  EXPECT_TRUE(Near(AtWorld(1.8f, 0.3f), {0, 0, 255})) << AtWorld(1.8f, 0.3f);

  // Drawn smaller than its borders, the corners shrink in proportion instead of overlapping.
  s->size = {1.0f, 1.0f};
  Draw();
  EXPECT_TRUE(Near(AtWorld(-0.4f, -0.4f), {255, 0, 0}));
  EXPECT_TRUE(Near(AtWorld(0.4f, 0.4f), {255, 0, 0}));
}

TEST_F(SpriteTest, DrawOrderFollowsZThenSortingOrderThenEnableOrder) {
  std::string red = MakePicture("red", 4, 4, [](int, int) { return RED; });
  std::string green = MakePicture("green", 4, 4, [](int, int) { return GREEN; });
  struct Case {
    float zRed, zGreen;
    int orderRed, orderGreen;
    bool redOnTop;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 0, 0, true},    // green farther
      {1.0f, 0.0f, 5, 0, false},   // z wins over sorting order
      {0.0f, 0.0f, 1, 0, true},    // same z: higher order on top
      {0.0f, 0.0f, 0, 1, false},
      {0.0f, 0.0f, 0, 0, false},   // all equal: the later enabled (green) on top
  };
  for (const Case& c : cases) {
    eng::Scene::Current().Clear();
    camera = eng::Scene::Current().CreateObject("Camera")->AddComponent<eng::Camera>();
    camera->orthographicSize = 8.0f;
    camera->backgroundColor = eng::Color::Black();
    auto* r = Sprite(red, {2.0f, 2.0f}, {0.0f, 0.0f, c.zRed});
    auto* g = Sprite(green, {2.0f, 2.0f}, {0.5f, 0.0f, c.zGreen});
    r->sortingOrder = c.orderRed;
    g->sortingOrder = c.orderGreen;
    Draw();
    Rgb overlap = AtWorld(0.25f, 0.0f);
    EXPECT_TRUE(Near(overlap, c.redOnTop ? Rgb{255, 0, 0} : Rgb{0, 255, 0}))
        << "z " << c.zRed << "/" << c.zGreen << " order " << c.orderRed << "/" << c.orderGreen << ": " << overlap;
  }
}

TEST_F(SpriteTest, MissingPictureDrawsNothingAndSaysSo) {
  auto* go = eng::Scene::Current().CreateObject("Sprite");
  auto* s = go->AddComponent<eng::SpriteRenderer>();
  EXPECT_FALSE(s->SetSprite("sprites/no_such_picture"));
  s->size = {4.0f, 4.0f};
  Draw();
  EXPECT_EQ(Ink(0, 0, W, H), 0);
}

TEST_F(SpriteTest, PicturesLoadOnceAndNotWhileDrawing) {
  std::string pic = MakePicture("white", 8, 8, [](int, int) { return 0xFFFFFFFFu; });
  for (int i = 0; i < 20; ++i) Sprite(pic, {0.5f, 0.5f}, {i * 0.2f - 2.0f, 0.0f, 0.0f});
  int loaded = backend().device()->textures().filesLoaded();
  EXPECT_EQ(loaded, 1);  // on enabling, before any frame
  for (int i = 0; i < 5; ++i) Draw();
  EXPECT_EQ(backend().device()->textures().filesLoaded(), loaded);
}

TEST_F(SpriteTest, CameraConvertsBetweenScreenAndWorld) {
  camera->transform().SetLocalPosition({3.0f, 4.0f, -10.0f});
  Draw();  // sets the screen size
  ASSERT_EQ(eng::Screen::width(), W);
  ASSERT_EQ(eng::Screen::height(), H);
  eng::Vec2 s = camera->WorldToScreen({3.0f, 4.0f, 0.0f});
  EXPECT_NEAR(s.x, 90.0f, 1e-3f);
  EXPECT_NEAR(s.y, 160.0f, 1e-3f);
  s = camera->WorldToScreen({4.0f, 5.0f, 0.0f});  // right and up: screen y goes down
  EXPECT_NEAR(s.x, 110.0f, 1e-3f);
  EXPECT_NEAR(s.y, 140.0f, 1e-3f);
  eng::Vec3 w = camera->ScreenToWorld({0.0f, 0.0f});
  EXPECT_NEAR(w.x, 3.0f - 4.5f, 1e-3f);
  EXPECT_NEAR(w.y, 4.0f + 8.0f, 1e-3f);
  eng::Vec2 half = camera->HalfExtents();
  EXPECT_NEAR(half.x, 4.5f, 1e-3f);
  EXPECT_NEAR(half.y, 8.0f, 1e-3f);
  // A sprite at a world point is drawn at the pixel the camera names for it.
  std::string pic = MakePicture("red", 4, 4, [](int, int) { return RED; });
  auto* go = eng::Scene::Current().CreateObject("Dot");
  go->transform().SetLocalPosition({5.0f, 2.0f, 0.0f});
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->SetSprite(pic);
  sr->size = {0.5f, 0.5f};
  Draw();
  eng::Vec2 p = camera->WorldToScreen({5.0f, 2.0f, 0.0f});
  EXPECT_TRUE(Near(At(static_cast<int>(p.x), static_cast<int>(p.y)), {255, 0, 0}));
}

TEST_F(SpriteTest, WideOutputIsFramedWithTheBackground) {
  eng::PixelRect f = eng::SceneRenderer::Framing(1600, 900);
  EXPECT_NEAR(f.w / f.h, 3.0f / 4.0f, 0.01f);
  EXPECT_NEAR(f.x + f.w * 0.5f, 800.0f, 1.0f);
  // Phones of every shape and a 3:4 tablet fill their whole screen.
  for (auto [w, h] : {std::pair{1080, 2160}, std::pair{1080, 1920}, std::pair{1536, 2048}}) {
    eng::PixelRect whole = eng::SceneRenderer::Framing(w, h);
    EXPECT_EQ(whole.w, static_cast<float>(w));
    EXPECT_EQ(whole.h, static_cast<float>(h));
  }
}

}  // namespace
