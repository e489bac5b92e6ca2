// UI primitives: canvas fitting, fill amounts (horizontal, vertical, radial) and nested
// clip rectangles.

#include <unistd.h>

#include "engine/render/Screen.h"
#include "engine/render/SpriteRef.h"
#include "engine/ui/UiDraw.h"
#include "render_fixture.h"

using namespace render_test;

namespace {

// Layer keeps the id of every layer it adds, and TearDown takes those layers off again, so a
// callback cannot draw into the next test.
class UiTest : public RenderFixture {
 protected:
  void TearDown() override {
    // FillAmountCoversThePartItNames removes its layers itself, so their ids reach RemoveLayer a
    // second time here.
    for (int id : layers_) eng::UiDraw::RemoveLayer(id);
    RenderFixture::TearDown();
  }
  // The callback runs when a frame is drawn, not here, so whatever it captures by reference has to
  // live until the layer is removed.
  int Layer(int order, std::function<void()> fn) {
    layers_.push_back(eng::UiDraw::AddLayer(order, std::move(fn)));
    return layers_.back();
  }
  // Canvas rect of the whole view.
  static eng::UiRect Full() {
    eng::Vec2 c = eng::UiDraw::canvasSize();
    return {0.0f, 0.0f, c.x, c.y};
  }
  std::vector<int> layers_;
};

TEST_F(UiTest, CanvasIs720WideAtTheDesignAspect) {
  struct Case {
    int w, h;
    float canvasW, canvasH;
  };
  // The side that would fall short of the design size grows and the other stays. At 1080x1920 the
  // height stays near 1286, so the width is 1286 * 1080 / 1920 = 723.4; at 1080x2340 the width
  // stays 720 and the height is 720 * 2340 / 1080 = 1560.
  const Case cases[] = {
      {720, 1286, 720.0f, 1286.0f},    // design ratio
      {1080, 1920, 723.0f, 1285.7f},   // wider: grows in width, keeps its height
      {1080, 2340, 720.0f, 1560.0f},   // taller: keeps its width
  };
  for (const Case& c : cases) {
    eng::Screen::SetSize(c.w, c.h);
    eng::Vec2 s = eng::UiDraw::canvasSize();
    EXPECT_NEAR(s.x, c.canvasW, 1.0f) << c.w << "x" << c.h;
    EXPECT_NEAR(s.y, c.canvasH, 1.0f) << c.w << "x" << c.h;
  }
  // The last size from the loop would otherwise still hold, and the check against H below would
  // fail.
  eng::Screen::SetSize(W, H);
  eng::Vec2 back = eng::UiDraw::ScreenToCanvas(eng::UiDraw::CanvasToScreen({100.0f, 200.0f}));
  EXPECT_NEAR(back.x, 100.0f, 1e-3f);
  EXPECT_NEAR(back.y, 200.0f, 1e-3f);
  EXPECT_NEAR(eng::UiDraw::CanvasToScreen({0.0f, 0.0f}).y, static_cast<float>(H), 1e-3f);  // canvas y up
}

TEST_F(UiTest, FillAmountCoversThePartItNames) {
  struct Case {
    eng::FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    // which quadrants (top-left, top-right, bottom-left, bottom-right) are filled
    bool tl, tr, bl, br;
  };
  // Horizontal origin 0 fills from the left and 1 from the right; vertical origin 0 fills from the
  // bottom and 1 from the top. Three quarters clockwise from the bottom passes bottom-left,
  // top-left and top-right, which leaves only bottom-right empty.
  const Case cases[] = {
      {eng::FillMethod::Horizontal, 0, 0.5f, true, true, false, true, false},
      {eng::FillMethod::Horizontal, 1, 0.5f, true, false, true, false, true},
      {eng::FillMethod::Vertical, 0, 0.5f, true, false, false, true, true},
      {eng::FillMethod::Vertical, 1, 0.5f, true, true, true, false, false},
      {eng::FillMethod::Radial360, 2, 0.25f, true, false, true, false, false},   // from the top, clockwise
      {eng::FillMethod::Radial360, 2, 0.25f, false, true, false, false, false},  // anticlockwise
      {eng::FillMethod::Radial360, 0, 0.75f, true, true, true, true, false},     // from the bottom, three quarters
      {eng::FillMethod::Radial360, 0, 1.0f, true, true, true, true, true},
      {eng::FillMethod::Horizontal, 0, 0.0f, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    eng::UiImage img;
    img.color = {1.0f, 1.0f, 1.0f, 1.0f};
    img.type = eng::UiImageType::Filled;
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    img.fillAmount = c.amount;
    img.fillClockwise = c.clockwise;
    int id = Layer(0, [&img] {
      img.rect = Full();
      eng::UiDraw::Image(img);
    });
    Draw();
    // The callback refers to img, which dies with this iteration, so the layer has to go before
    // the next Draw.
    eng::UiDraw::RemoveLayer(id);
    auto filled = [&](int x, int y) { return At(x, y).r > 128; };
    std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin) +
                       " amount " + std::to_string(c.amount);
    // The partial fills in the table end on the centre lines, and each sample lies well away from
    // those.
    EXPECT_EQ(filled(W / 4, H / 4 - 20), c.tl) << what;
    EXPECT_EQ(filled(3 * W / 4, H / 4 - 20), c.tr) << what;
    EXPECT_EQ(filled(W / 4, 3 * H / 4 + 20), c.bl) << what;
    EXPECT_EQ(filled(3 * W / 4, 3 * H / 4 + 20), c.br) << what;
  }
}

TEST_F(UiTest, ClipRectanglesNestAndRestore) {
  Layer(0, [] {
    eng::Vec2 c = eng::UiDraw::canvasSize();
    eng::UiDraw::PushClip({0.0f, 0.0f, c.x * 0.5f, c.y});  // left half
    // This clip spans the full width, so only its intersection with the outer one keeps the red
    // out of the right half.
    eng::UiDraw::PushClip({0.0f, 0.0f, c.x, c.y * 0.5f});  // and bottom half
    eng::UiDraw::Rect({0.0f, 0.0f, c.x, c.y}, {1, 0, 0, 1});
    eng::UiDraw::PopClip();
    eng::UiDraw::Rect({0.0f, c.y * 0.75f, c.x, c.y * 0.25f}, {0, 1, 0, 1});  // only the left half
    eng::UiDraw::PopClip();
    eng::UiDraw::Rect({c.x * 0.75f, c.y * 0.75f, c.x * 0.25f, c.y * 0.25f}, {0, 0, 1, 1});  // unclipped
  });
  Draw();
  // At counts rows from the top while canvas y grows upwards, so row 300 is in the bottom half and
  // row 20 in the top quarter. Column 20 at row 100 lies above the red and below the green; column
  // 170 at row 20 shows that no clip is left after the second pop.
  EXPECT_TRUE(Near(At(20, 300), {255, 0, 0}));
  EXPECT_TRUE(Near(At(150, 300), {0, 0, 0}));
  EXPECT_TRUE(Near(At(20, 100), {0, 0, 0}));
  EXPECT_TRUE(Near(At(20, 20), {0, 255, 0}));
  EXPECT_TRUE(Near(At(120, 20), {0, 0, 0}));
  EXPECT_TRUE(Near(At(170, 20), {0, 0, 255}));
}

TEST_F(UiTest, LayersDrawInOrderAfterTheWorldAndSlicedImagesKeepCorners) {
  // Each third of the picture has its own colour per patch: red corners, green edges, blue centre.
  // A pixel's colour therefore tells which patch it came from.
  std::string pic = MakePicture("panel", 30, 30, [](int x, int y) {
    bool ex = x < 10 || x >= 20, ey = y < 10 || y >= 20;
    return ex && ey ? RED : (ex || ey ? GREEN : BLUE);
  });
  // Static, so that the callback can use it without a capture and it is still there until TearDown
  // removes the layer.
  static eng::SpriteRef panel;
  ASSERT_TRUE(panel.Set(pic));
  // Added first but with the higher order, so it has to be drawn last. Its 100 canvas units are 25
  // pixels, which leaves the other sampled points uncovered.
  Layer(5, [] { eng::UiDraw::Rect({0, 0, 100, 100}, {1, 1, 1, 1}); });
  Layer(1, [] {
    eng::UiImage img;
    img.sprite = &panel;
    img.type = eng::UiImageType::Sliced;
    img.border = {10, 10, 10, 10};
    img.borderScale = 4.0f;  // 40 canvas units = 10 pixels at 0.25 px per unit
    img.rect = Full();
    eng::UiDraw::Image(img);
  });
  Draw();
  EXPECT_TRUE(Near(At(5, 5), {255, 0, 0}));       // top-left corner, 10 px
  // If the picture were stretched whole, red would reach across a third of the width and this
  // pixel would be red.
  EXPECT_TRUE(Near(At(14, 5), {0, 255, 0}));      // top edge
  EXPECT_TRUE(Near(At(90, 160), {0, 0, 255}));    // centre
  EXPECT_TRUE(Near(At(5, H - 5), {255, 255, 255}));  // the later layer covers the bottom-left
  panel.Clear();
}

TEST_F(UiTest, SlicedImageHasNoGapsBetweenItsPatchesAtAnyPlacement) {
  // An opaque blue picture sliced over a white backdrop, at fractional places and sizes: no
  // white pixel may show inside it (patch edges rounded apart leave one-pixel seams).
  std::string pic = MakePicture("solid", 32, 32, [](int, int) { return BLUE; });
  static eng::SpriteRef solid;
  ASSERT_TRUE(solid.Set(pic));
  // The one layer reads this at draw time, so the loop moves the image by assigning it before each
  // Draw.
  static eng::UiRect place;
  Layer(1, [] {
    eng::UiDraw::Rect(Full(), {1, 1, 1, 1});
    eng::UiImage img;
    img.sprite = &solid;
    img.type = eng::UiImageType::Sliced;
    img.border = {10, 10, 10, 10};
    // Makes the border 13.7 canvas units, so the inner patch edges fall between whole pixels too.
    img.borderScale = 1.37f;
    img.rect = place;
    eng::UiDraw::Image(img);
  });
  const eng::UiRect places[] = {{101.3f, 203.7f, 377.9f, 151.4f}, {55.5f, 640.25f, 610.1f, 97.7f}, {300.7f, 900.4f, 123.3f, 301.9f}};
  for (const eng::UiRect& p : places) {
    place = p;
    Draw();
    // Canvas y points up and screen y down, so the top-left pixel comes from the rectangle's upper
    // edge, p.y + p.h, and the bottom-right one from p.y.
    eng::Vec2 a = eng::UiDraw::CanvasToScreen({p.x, p.y + p.h}), b = eng::UiDraw::CanvasToScreen({p.x + p.w, p.y});
    int white = 0;
    // The two-pixel inset skips the outer rim, where a fractional edge may rightly let the
    // backdrop show. White has red in it and the blue picture has none, so the red channel alone
    // finds a seam.
    for (int y = static_cast<int>(a.y) + 2; y < static_cast<int>(b.y) - 2; ++y)
      for (int x = static_cast<int>(a.x) + 2; x < static_cast<int>(b.x) - 2; ++x) white += At(x, y).r > 128;
    EXPECT_EQ(white, 0) << "seams inside the image at " << p.x << "," << p.y;
  }
  solid.Clear();
}

}  // namespace
