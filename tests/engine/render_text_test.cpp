// Text: ink lands where text is drawn (world and screen space), alignment and wrapping,
// every character of a line in each of the game's twelve languages has a glyph, and one font
// face resized to each size measures and draws as a face opened at that size.

#include <SDL_ttf.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/render/Fonts.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UiDraw.h"
#include "render_fixture.h"

using namespace render_test;

namespace {

class TextTest : public RenderFixture {
 protected:
  void TearDown() override {
    for (int id : layers_) eng::UiDraw::RemoveLayer(id);
    RenderFixture::TearDown();
  }
  void Layer(std::function<void()> fn) { layers_.push_back(eng::UiDraw::AddLayer(0, std::move(fn))); }
  std::vector<int> layers_;
};

// Each font file is opened once and resized to whatever size is asked for. Asked for sizes
// in any order, its metrics, kerning and line metrics must be those of the font opened at
// that size on its own, for the text family and the display face alike.
TEST_F(TextTest, OneFaceResizedMeasuresLikeAFaceOpenedAtEachSize) {
  eng::Fonts& fonts = eng::Fonts::Instance();
  ASSERT_TRUE(fonts.Load());
  std::vector<int> faces = {0};
  if (fonts.displayFont() >= 0) faces.push_back(fonts.displayFont());
  const int sizes[] = {24, 48, 13, 96, 24, 192, 13};
  const std::u32string text = U"AVAWo7,Tz";
  for (int font : faces) {
    for (int px : sizes) {
      SCOPED_TRACE(fonts.fontFile(font) + " at " + std::to_string(px) + " px");
      TTF_Font* alone = TTF_OpenFont(fonts.fontFile(font).c_str(), px);
      ASSERT_NE(alone, nullptr) << TTF_GetError();
      TTF_SetFontHinting(alone, TTF_HINTING_LIGHT);
      for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        ASSERT_EQ(TTF_GlyphMetrics32(alone, cp, &minx, &maxx, &miny, &maxy, &adv), 0);
        const eng::GlyphMetrics& m = fonts.Metrics(font, px, cp);
        EXPECT_EQ(m.advance, static_cast<float>(adv)) << static_cast<char>(cp);
        EXPECT_EQ(m.inkLeft, minx) << static_cast<char>(cp);
        EXPECT_EQ(m.inkTop, maxy) << static_cast<char>(cp);
        if (i > 0) {
          EXPECT_EQ(fonts.Kerning(font, px, text[i - 1], cp),
                    static_cast<float>(TTF_GetFontKerningSizeGlyphs32(alone, text[i - 1], cp)));
        }
        // The same pixels as the font opened at this size.
        SDL_Surface* ours = TTF_RenderGlyph32_Blended(fonts.At(font, px), cp, SDL_Color{255, 255, 255, 255});
        SDL_Surface* theirs = TTF_RenderGlyph32_Blended(alone, cp, SDL_Color{255, 255, 255, 255});
        ASSERT_TRUE(ours && theirs);
        ASSERT_EQ(ours->w, theirs->w);
        ASSERT_EQ(ours->h, theirs->h);
        for (int y = 0; y < ours->h; ++y)
          ASSERT_EQ(std::memcmp(static_cast<uint8_t*>(ours->pixels) + y * ours->pitch,
                                static_cast<uint8_t*>(theirs->pixels) + y * theirs->pitch,
                                static_cast<size_t>(ours->w) * ours->format->BytesPerPixel), 0)
              << static_cast<char>(cp) << " row " << y;
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
      }
      if (font == 0) {
        EXPECT_EQ(fonts.Ascent(px), TTF_FontAscent(alone));
        EXPECT_EQ(fonts.LineSkip(px), TTF_FontLineSkip(alone));
      }
      TTF_CloseFont(alone);
    }
  }
}

TEST_F(TextTest, WorldTextPutsInkWhereItIsDrawn) {
  auto* go = eng::Scene::Current().CreateObject("Label");
  go->transform().SetLocalPosition({-2.0f, 4.0f, 0.0f});  // pixel (50, 80)
  auto* t = go->AddComponent<eng::TextMesh>();
  t->text = "HI";
  t->size = 1.0f;  // 20 pixels
  Draw();
  EXPECT_GT(Ink(35, 68, 65, 92), 40);   // around the anchor
  EXPECT_EQ(Ink(0, 100, W, H), 0);      // nowhere else
  EXPECT_EQ(Ink(80, 0, W, H), 0);

  // Left-aligned text starts at the anchor and runs to the right.
  t->align = eng::HAlign::Left;
  Draw();
  EXPECT_EQ(Ink(20, 60, 48, 100), 0);
  EXPECT_GT(Ink(50, 60, 80, 100), 40);
}

TEST_F(TextTest, ScreenTextIsAlignedInItsRectAndColoured) {
  eng::UiTextStyle st;
  st.fontSize = 60.0f;  // canvas units; 180 px wide view => 0.25 px per unit
  st.color = {1.0f, 0.0f, 0.0f, 1.0f};
  st.align = eng::HAlign::Right;
  st.valign = eng::VAlign::Top;
  Layer([st] {
    eng::Vec2 c = eng::UiDraw::canvasSize();
    eng::UiDraw::Text("88", {0.0f, 0.0f, c.x, c.y}, st);
  });
  Draw();
  // Top-right corner only, in red.
  EXPECT_GT(Ink(140, 0, W, 25), 20);
  EXPECT_EQ(Ink(0, 40, W, H), 0);
  EXPECT_EQ(Ink(0, 0, 100, H), 0);
  bool red = false;
  for (int x = 140; x < W && !red; ++x)
    for (int y = 0; y < 25 && !red; ++y) red = Near(At(x, y), {255, 0, 0}, 10);
  EXPECT_TRUE(red);
}

TEST(TextLayoutTest, BreaksLinesAndWrapsAtTheWidth) {
  eng::TextLayout layout;
  eng::TextLayoutParams p;
  p.pixelSize = 20.0f;
  layout.Build("one\ntwo\nthree", p);
  EXPECT_EQ(layout.lineCount(), 3);
  float oneLine = eng::Fonts::Instance().LineSkip(20);
  EXPECT_NEAR(layout.height(), 3 * oneLine, 2.0f);

  p.maxWidth = 80.0f;
  layout.Build("the quick brown fox jumps over the lazy dog", p);
  EXPECT_GT(layout.lineCount(), 2);
  EXPECT_LE(layout.width(), 80.0f);
  // Words are never split while a space allows a break: every line starts a word.
  layout.Build("Zorvan Zorvan Zorvan", p);
  EXPECT_EQ(layout.lineCount(), 3);

  // Chinese wraps between characters.
  layout.Build("一起玩吧一起玩吧一起玩吧一起玩吧", p);
  EXPECT_GT(layout.lineCount(), 1);
  EXPECT_LE(layout.width(), 80.0f);

  // Scaling: the same text at twice the size is twice as wide.
  eng::TextLayoutParams a, b;
  a.pixelSize = 16.0f;
  b.pixelSize = 32.0f;
  eng::TextLayout la, lb;
  la.Build("SPEED UP", a);
  lb.Build("SPEED UP", b);
  EXPECT_NEAR(lb.width(), 2.0f * la.width(), la.width() * 0.1f);
}

// One line per language, in the column order of the string table.
struct LanguageLine {
  const char* language;
  const char* text;
};
const LanguageLine LINES[] = {
    {"English", "Let's play Zorvan! SPEED UP"},
    {"French", "Jouons à Zorvan ! Réessayer, déjà"},
    {"German", "Lass uns Zorvan spielen! Größe, Übung"},
    {"Italian", "Giochiamo a Zorvan! Più velocità"},
    {"Spanish", "¡Juguemos a Zorvan! ¿Año nuevo?"},
    {"Portuguese", "Vamos jogar Zorvan! Ação, coração"},
    {"Japanese", "ゾルヴァンで遊ぼう！スピードアップ"},
    {"Korean", "조르반을 플레이하자! 속도 향상"},
    {"Simplified Chinese", "一起玩 Zorvan 吧！加速 最佳"},
    {"Traditional Chinese", "一起玩 Zorvan 吧！加速 最佳 設定 點數"},
    {"Russian", "Давай играть в Zorvan! Ускорение"},
    {"Indonesian", "Ayo main Zorvan! Percepat"},
};

TEST_F(TextTest, EveryLanguageLineHasAllItsGlyphsAndInk) {
  eng::Fonts& fonts = eng::Fonts::Instance();
  ASSERT_TRUE(fonts.Load());
  ASSERT_NE(fonts.fontFile(0).find("wqy-microhei"), std::string::npos) << fonts.fontFile(0);
  TTF_Font* primary = fonts.At(0, 24);
  ASSERT_NE(primary, nullptr);
  for (const LanguageLine& line : LINES) {
    std::string_view s = line.text;
    for (size_t i = 0; i < s.size();) {
      char32_t cp = eng::DecodeUtf8(s.data(), s.size(), i);
      if (cp == ' ') continue;
      EXPECT_TRUE(TTF_GlyphIsProvided32(primary, cp))
          << line.language << ": U+" << std::hex << static_cast<uint32_t>(cp) << " has no glyph";
    }
  }
  // Each line drawn in its own band leaves ink in that band.
  Layer([] {
    eng::Vec2 c = eng::UiDraw::canvasSize();
    eng::UiTextStyle st;
    st.fontSize = 36.0f;
    st.wrap = false;
    st.align = eng::HAlign::Left;
    float band = c.y / 12.0f;
    for (int i = 0; i < 12; ++i)
      eng::UiDraw::Text(LINES[i].text, {8.0f, c.y - band * static_cast<float>(i + 1), c.x, band}, st);
  });
  Draw();
  for (int i = 0; i < 12; ++i) {
    int y0 = H * i / 12, y1 = H * (i + 1) / 12;
    EXPECT_GT(Ink(0, y0, W, y1), 30) << LINES[i].language;
  }
  // Kept for a look by eye.
  EXPECT_TRUE(backend().SaveScreenshot(std::string(ZORVAN_BUILD_DIR) + "/render_text_languages.png"));
}

TEST_F(TextTest, DisplayFamilyUsesItsFaceAndFallsBackForWhatItLacks) {
  eng::Fonts& fonts = eng::Fonts::Instance();
  ASSERT_TRUE(fonts.Load());
  const int display = fonts.displayFont();
  ASSERT_GE(display, 0) << "display face not installed (fonts-play)";
  EXPECT_NE(fonts.fontFile(display).find("Play-Bold"), std::string::npos) << fonts.fontFile(display);
  struct Case {
    char32_t cp;
    bool fromDisplay;
  } cases[] = {{U'Z', true}, {U'7', true}, {U'Ж', true}, {U'é', true}, {U'漂', false}, {U'ス', false}, {U'속', false}};
  for (const Case& c : cases) {
    int f = fonts.FontFor(c.cp, eng::FontFamily::Display);
    EXPECT_EQ(f == display, c.fromDisplay) << "U+" << std::hex << static_cast<uint32_t>(c.cp);
    EXPECT_TRUE(fonts.Provides(f, c.cp)) << "U+" << std::hex << static_cast<uint32_t>(c.cp);
    // Body text never picks the display face, whatever was asked before.
    EXPECT_NE(fonts.FontFor(c.cp), display);
  }
  // The same caption is laid out differently in the two families: the faces really differ.
  eng::TextLayout a, b;
  eng::TextLayoutParams p;
  p.pixelSize = 40.0f;
  a.Build("SPEED 123", p);
  p.family = eng::FontFamily::Display;
  b.Build("SPEED 123", p);
  ASSERT_FALSE(b.glyphs().empty());
  EXPECT_EQ(b.glyphs().front().font, display);
  EXPECT_NE(a.width(), b.width());
}

TEST_F(TextTest, GlyphsAreRasterisedOnceAndReusedEveryFrame) {
  auto* go = eng::Scene::Current().CreateObject("Label");
  auto* t = go->AddComponent<eng::TextMesh>();
  t->text = "0123456789";
  t->size = 1.0f;
  Draw();
  int first = backend().device()->glyphs().glyphsRasterised();
  EXPECT_EQ(first, 10);
  for (int i = 0; i < 5; ++i) {
    t->text = std::to_string(9876543 - i * 1111);
    Draw();
  }
  EXPECT_EQ(backend().device()->glyphs().glyphsRasterised(), first);
}

}  // namespace

namespace {

TEST_F(TextTest, FullGlyphAtlasReusesItsOldestPageAndDrawsTheSame) {
  // 200 different ideographs at a large size need more than one page. With room for one
  // page only, the atlas must reuse it (several times within the one frame) and the frame
  // must still come out exactly as with room to spare: nothing queued from a page may be
  // drawn with the glyphs that replaced it. The text is slanted, so that its quads are
  // queued as triangles rather than copied one by one.
  std::string many;
  for (char32_t cp = 0x4E00; cp < 0x4E00 + 200; ++cp) {
    many += static_cast<char>(0xE0 | (cp >> 12));
    many += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    many += static_cast<char>(0x80 | (cp & 0x3F));
  }
  eng::RenderDevice& dev = *backend().device();
  auto frame = [&] {
    eng::TextLayout first, second;
    first.Build("Zorvan", {.pixelSize = 120.0f, .align = eng::HAlign::Left, .valign = eng::VAlign::Top});
    second.Build(many, {.pixelSize = 120.0f, .maxWidth = 2000.0f, .align = eng::HAlign::Left,
                        .valign = eng::VAlign::Top});
    dev.BeginFrame({0, 0, 0, 1}, {0, 0, static_cast<float>(W), static_cast<float>(H)});
    dev.Text(first, eng::Affine2D{0.25f, 0, -0.05f, 0.25f, 6, 4}, eng::Color::White());
    dev.Text(second, eng::Affine2D{0.08f, 0, -0.02f, 0.08f, 6, 50}, eng::Color::White());
    dev.EndFrame();
    ReadBack();
    std::vector<uint32_t> px;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        Rgb c = At(x, y);
        px.push_back(static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b));
      }
    return px;
  };
  eng::GlyphAtlas& atlas = dev.glyphs();
  atlas.SetMaxPages(1);
  std::vector<uint32_t> tight = frame();
  EXPECT_EQ(atlas.pageCount(), 1);
  EXPECT_GE(atlas.pagesReused(), 1);
  EXPECT_GT(Ink(0, 0, W, 40), 100);        // the first line survived the reuse
  EXPECT_GT(Ink(0, 180, W, H), 100);       // the last ideographs were drawn

  atlas.SetMaxPages(64);
  const int reusedBefore = atlas.pagesReused();
  std::vector<uint32_t> roomy = frame();  // adds pages, reuses none
  EXPECT_EQ(atlas.pagesReused(), reusedBefore);
  int differing = 0;
  for (size_t i = 0; i < tight.size(); ++i) differing += tight[i] != roomy[i];
  EXPECT_EQ(differing, 0);
}

}  // namespace
