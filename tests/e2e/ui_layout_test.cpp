// Every panel of the game, shown on its own over the menu's race world, in three screen
// shapes (tall phone 9:19.5, the design phone 9:16, tablet 3:4) and all twelve languages,
// checked from the interface tree the --dump-ui report writes: every button lies inside the
// canvas and is at least 88 units on its short side, and every text fits its rectangle. And
// every panel draws: its area changes when it is shown and holds more than one colour.
//
// One screen shape per test: start-up runs once per process, and ctest runs each test as a
// process of its own.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/CreateBackend.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDump.h"
#include "game/GameApp.h"
#include "game/persistence/GameUser.h"
#include "game/ui/framework/BasePanel.h"
#include "game/ui/framework/Localization.h"
#include "game/ui/framework/UIManager.h"

namespace fs = std::filesystem;

namespace {

struct Shape {
  const char* name;
  int w, h;
};

constexpr float MIN_TOUCH = 88.0f;  // canvas units, short side of a button
constexpr float SLACK = 0.75f;      // canvas units: rounding of the layout and the glyph metrics
constexpr int SETTLE_FRAMES = 75;   // entry animations run well under a second

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The whole game, headless, at one screen size, with a fresh profile of its own.
class Game {
 public:
  explicit Game(const Shape& shape)
      : dir_(fs::temp_directory_path() / ("zorvan_layout_" + std::string(shape.name) + "_" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    eng::Resources::SetRoots({ZORVAN_ASSET_DIR, ZORVAN_GEN_ASSET_DIR});
    eng::AppConfig config;
    config.headless = true;
    config.windowW = shape.w;
    config.windowH = shape.h;
    config.dataDir = (dir_ / "data").string();
    app_ = std::make_unique<eng::Application>(config);
    started_ = app_->Init(eng::CreateBackend(config)) && GameApp::Setup(*app_);
    if (started_) Frames(30);
  }
  ~Game() {
    app_.reset();
    fs::remove_all(dir_);
  }
  bool started() const { return started_; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      app_->Frame(1.0f / 60.0f);
      app_->backend()->EndFrame();
    }
  }

  Surface Picture(const std::string& tag) {
    fs::path file = dir_ / (tag + ".png");
    app_->backend()->DrawFrame();
    if (!app_->backend()->SaveScreenshot(file.string())) return nullptr;
    Surface raw(IMG_Load(file.string().c_str()));
    return raw ? Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0)) : nullptr;
  }

 private:
  fs::path dir_;
  std::unique_ptr<eng::Application> app_;
  bool started_ = false;
};

// Shows one panel alone (every other panel hidden), lets its entry animation finish.
void ShowAlone(Game& game, BasePanel* panel) {
  for (BasePanel* p : UIManager::selfInstance->panels())
    if (p != panel) p->gameObject()->SetActive(false);
  panel->gameObject()->SetActive(true);
  game.Frames(SETTLE_FRAMES);
}

// What is wrong with the panel's elements in the dump; empty when nothing is.
std::vector<std::string> LayoutFaults(const nlohmann::json& dump, const std::string& panel, eng::Vec2 canvas) {
  std::vector<std::string> faults;
  int seen = 0;
  for (const auto& e : dump) {
    if (e.value("panel", "") != panel || !e.value("visible", false)) continue;
    ++seen;
    const auto& r = e["rect"];
    float x = r[0], y = r[1], w = r[2], h = r[3];
    std::string name = e.value("name", "?");
    char box[96];
    std::snprintf(box, sizeof box, " [%.0f, %.0f, %.0f x %.0f]", x, y, w, h);
    if (e.contains("handler") && e.value("interactable", true)) {
      std::string what = "button " + name + " (" + e.value("handler", "") + ")" + box;
      // A list row not wholly in its scroll view's viewport is clipped by it and reached by
      // scrolling; every other button must lie inside the canvas.
      const bool clippedRow = e.contains("in_view") && !e.value("in_view", true);
      if (!clippedRow && (x < -SLACK || y < -SLACK || x + w > canvas.x + SLACK || y + h > canvas.y + SLACK))
        faults.push_back(what + " leaves the canvas " + std::to_string(int(canvas.x)) + "x" + std::to_string(int(canvas.y)));
      if (std::min(w, h) < MIN_TOUCH - SLACK) faults.push_back(what + " is smaller than " + std::to_string(int(MIN_TOUCH)));
    }
    if (e.contains("text") && !e.value("text", "").empty()) {
      float tw = e.value("text_width", 0.0f), th = e.value("text_height", 0.0f);
      if (tw > w + SLACK || th > h + SLACK) {
        char size[96];
        std::snprintf(size, sizeof size, " needs %.0f x %.0f at size %.0f", tw, th, e.value("font_size", 0.0f));
        faults.push_back("text " + name + " \"" + e.value("text", "") + "\"" + box + size);
      }
    }
  }
  if (seen == 0) faults.push_back("nothing of the panel is visible in the interface tree");
  return faults;
}

class LayoutTest : public testing::TestWithParam<Shape> {};

TEST_P(LayoutTest, EveryPanelFitsInEveryLanguage) {
  Game game(GetParam());
  ASSERT_TRUE(game.started());
  ASSERT_NE(UIManager::selfInstance, nullptr);
  const auto& panels = UIManager::selfInstance->panels();
  ASSERT_FALSE(panels.empty());
  const eng::Vec2 canvas = eng::Canvas::Size();
  std::vector<std::string> all;
  for (int lang = 0; lang < Localization::LANGUAGE_COUNT; ++lang) {
    ASSERT_TRUE(Localization::switchLang(lang));
    const std::string language = Localization::getCurFlag();
    for (BasePanel* panel : panels) {
      ShowAlone(game, panel);
      for (const std::string& f : LayoutFaults(eng::UiDump::Build(), panel->panelName(), canvas))
        all.push_back(std::string(GetParam().name) + " " + language + " " + panel->panelName() + ": " + f);
    }
  }
  std::string text;
  for (const auto& f : all) text += "\n  " + f;
  EXPECT_TRUE(all.empty()) << all.size() << " layout fault(s):" << text;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest,
                         testing::Values(Shape{"tall", 540, 1170}, Shape{"phone", 540, 960}, Shape{"tablet", 720, 960}),
                         [](const testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

// Each panel, shown alone in English on the design phone, draws something of its own: the
// picture changes where the panel is, and what it draws is more than one flat colour.
TEST(PanelPixels, EveryPanelDraws) {
  Game game(Shape{"pixels", 540, 960});
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(Localization::switchLang(Localization::ENGLISH));
  const auto& panels = UIManager::selfInstance->panels();
  for (BasePanel* p : panels) p->gameObject()->SetActive(false);
  game.Frames(SETTLE_FRAMES);
  Surface bare = game.Picture("bare");
  ASSERT_TRUE(bare);
  for (BasePanel* panel : panels) {
    ShowAlone(game, panel);
    Surface shot = game.Picture(panel->panelName());
    ASSERT_TRUE(shot) << panel->panelName();
    ASSERT_EQ(shot->w, bare->w);
    int changed = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < shot->h; ++y)
      for (int x = 0; x < shot->w; ++x) {
        const uint8_t* a = static_cast<const uint8_t*>(shot->pixels) + y * shot->pitch + x * 4;
        const uint8_t* b = static_cast<const uint8_t*>(bare->pixels) + y * bare->pitch + x * 4;
        if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24) {
          ++changed;
          colours.insert((a[0] >> 4) << 8 | (a[1] >> 4) << 4 | (a[2] >> 4));
        }
      }
    const int total = shot->w * shot->h;
    EXPECT_GT(changed, total / 200) << panel->panelName() << " draws almost nothing (" << changed << " px)";
    EXPECT_GE(colours.size(), 8u) << panel->panelName() << " draws " << colours.size() << " colour(s)";
  }
}

}  // namespace
