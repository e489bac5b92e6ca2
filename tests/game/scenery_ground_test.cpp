// The ground agrees with the road the player drives on: desert beside sand, snow beside ice,
// grass beside asphalt, whatever the level's theme colour and after every speed-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Math.h"
#include "game/camera/DirectorWidget.h"
#include "game/race/GameDrift.h"
#include "game/road/LoadWidget.h"
#include "game/vehicles/AE86Widget.h"
#include "tests/support/RaceHarness.h"

namespace {

// Whether a ground colour reads as the surface's own ground.
bool Agrees(LoadWidget::LoadType surface, const eng::Color& c) {
  switch (surface) {
    case LoadWidget::SAND: return c.r > c.b + 0.15f && c.r >= c.g;          // warm desert
    case LoadWidget::ICE: return std::min({c.r, c.g, c.b}) > 0.68f;         // pale snow
    default: return c.g >= c.b && c.g >= c.r - 0.02f;                        // green land
  }
}

const char* Name(LoadWidget::LoadType s) { return s == LoadWidget::SAND ? "sand" : s == LoadWidget::ICE ? "ice" : "asphalt"; }

TEST(GroundRule, TheRawThemeColoursWouldFailIt) {
  // Sky blue beside sand, orange beside ice, blue beside trees: what players saw.
  EXPECT_FALSE(Agrees(LoadWidget::SAND, {0.4314f, 0.6667f, 0.8627f, 1}));
  EXPECT_FALSE(Agrees(LoadWidget::ICE, {0.851f, 0.5608f, 0.3608f, 1}));
  EXPECT_FALSE(Agrees(LoadWidget::NORMAL, {0.3647f, 0.6235f, 0.8392f, 1}));
}

class GroundMatchesRoad : public ::testing::TestWithParam<int> {};

// Levels whose theme colours and surfaces disagreed, and ones with speed-ups mid-race.
INSTANTIATE_TEST_SUITE_P(Levels, GroundMatchesRoad, ::testing::Values(2, 4, 11, 15, 17, 22, 23, 24, 27, 29));

TEST_P(GroundMatchesRoad, WhereverThePlayerHasBeenOnOneSurfaceForASecondAndAHalf) {
  GameOptions g;
  g.mode = "level";
  g.level = GetParam();
  g.autoplay = true;
  eng::AppConfig c;
  c.seed = 7;
  RaceHarness h(g, c);
  ASSERT_TRUE(h.ok());
  GameDrift* race = h.race();
  int onSurface = -1, frames = 0, checks = 0, failures = 0;
  for (int frame = 0; frame < 3 * 3600 && failures < 3; ++frame) {
    h.Frames(1);
    race = h.race();
    if (!race || !race->mAE86 || !race->gameDirector) continue;
    const LoadWidget* load = race->mAE86->anchLoad ? race->mAE86->anchLoad : race->mAE86->CurrentLoad();
    if (!load) continue;
    int surface = static_cast<int>(load->mType);
    frames = surface == onSurface ? frames + 1 : 0;
    onSurface = surface;
    if (frames < 90 || frame % 10 != 0) continue;
    ++checks;
    const eng::Color g = race->gameDirector->groundColor;
    if (!Agrees(load->mType, g)) {
      ++failures;
      ADD_FAILURE() << "level " << GetParam() << " frame " << frame << ": " << Name(load->mType) << " road on ground ("
                    << g.r << ", " << g.g << ", " << g.b << "), theme " << race->gameDirector->nowTheme;
    }
    if (race->status == GameDrift::STOP && frame > 600) break;
  }
  EXPECT_GT(checks, 20) << "the race gave too few moments to judge";
}

}  // namespace
