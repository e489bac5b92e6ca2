// The star bar and its flying stars, on the shipped templates: the count-up, the icon splits
// of a reward, reuse of arrived stars, stars still flying when the balance is re-read, a
// star picked up on the road, and a pixel check that the bar draws.

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/FlyStar.h"
#include "game/persistence/GameUser.h"
#include "game/race/StarFlight.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/TopPanel.h"
#include "tests/engine/render_fixture.h"
#include "tests/support/SceneReset.h"

using namespace eng;

namespace {

constexpr float STEP = 1.0f / 60.0f;

// The bar from its template under a canvas, reached through a UI root as the game does.
struct Bar {
  void Build() {
    Scene& s = Scene::Current();
    GameObject* rootObj = s.CreateObject("UIRoot");
    rootObj->SetActive(false);  // references only: no start-up
    ui = rootObj->AddComponent<UIManager>();
    UIManager::selfInstance = ui;
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* g = Resources::Instantiate("prefabs/ui/TopPanel", canvas);
    ASSERT_NE(g, nullptr) << Resources::LastError();
    top = g->GetComponent<TopPanel>();
    ui->topPanel = top;
  }
  void TearDown() {
    UIManager::selfInstance = nullptr;
  }
  std::vector<FlyStar*> ActiveStars() const {
    std::vector<FlyStar*> out;
    top->gameObject()->GetComponentsInChildren<FlyStar>(out, false);
    return out;
  }
  size_t AllStars() const { return top->gameObject()->GetComponentsInChildren<FlyStar>(true).size(); }
  UIManager* ui = nullptr;
  TopPanel* top = nullptr;
};

class TopBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    Tweens::StopAll();
    Time::Reset();
    Time::SetFixedStep(STEP);
    Time::SetTimeScale(1.0f);
    savedStars_ = GameUser::Instance().keepStars;
    GameUser::Instance().keepStars = 500;
    bar.Build();
  }
  void TearDown() override {
    bar.TearDown();
    GameUser::Instance().keepStars = savedStars_;
    ResetEngineState();
    Tweens::StopAll();
    Time::SetFixedStep(0.0f);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) StepEngineFrame(STEP);
  }
  Bar bar;
  int32_t savedStars_ = 0;
};

TEST_F(TopBarTest, TheCountCoversATenthOfTheGapPerFrameAndSnapsUnderTwenty) {
  TopPanel* t = bar.top;
  EXPECT_EQ(t->nowStar, 500) << "shown at once on activation";
  EXPECT_EQ(t->labStaR->text(), "500");

  struct Case {
    int32_t from, to;
    std::vector<int32_t> shown;  // frame by frame until the target
  };
  const Case cases[] = {
      {0, 25, {2, 4, 6, 25}},
      {0, 19, {19}},
      {19, 0, {0}},
      {300, 0, {270, 243, 219, 198, 179, 162, 146, 132, 119, 108, 98, 89, 81, 73, 66, 60, 54, 49, 45, 41, 37, 34,
                31, 28, 26, 24, 22, 20, 18, 0}},
  };
  for (const Case& k : cases) {
    t->nowStar = k.from;
    t->targetStar = k.to;
    std::vector<int32_t> seen;
    for (int i = 0; i < 100 && t->nowStar != t->targetStar; ++i) {
      t->StepCount();
      seen.push_back(t->nowStar);
    }
    EXPECT_EQ(seen, k.shown) << k.from << " -> " << k.to;
  }

  // A target that moves while counting is followed to its new value.
  t->nowStar = 0;
  t->targetStar = 100;
  t->StepCount();
  t->AddStars(1000);
  Frames(200);
  EXPECT_EQ(t->nowStar, 1100);
  EXPECT_EQ(t->labStaR->text(), "1,100") << "digit grouping";
}

// The bar's star bumps as stars land and settles back to its own size, also over a frozen
// race (a star picked up just before the pause lands while the game stands still).
TEST_F(TopBarTest, TheStarBumpsAsStarsLandAndSettles) {
  Transform& star = bar.top->topStar->gameObject()->transform();
  Time::SetTimeScale(0.0f);
  bar.top->AddStars(1);
  Frames(1);
  EXPECT_GT(star.localScale().x, 1.1f);
  Frames(30);
  EXPECT_FLOAT_EQ(star.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(star.localScale().y, 1.0f);
  Time::SetTimeScale(1.0f);
  // Nothing landed, nothing moves.
  bar.top->AddStars(0);
  Frames(1);
  EXPECT_FLOAT_EQ(star.localScale().x, 1.0f);
}

TEST_F(TopBarTest, ARewardSplitsIntoIconsWhoseValuesAddUpToIt) {
  const UiRect area{-100, -100, 200, 200};
  struct Case {
    int32_t reward;
    size_t icons;
    int32_t each, last;
  };
  const Case cases[] = {{10, 10, 1, 1}, {11, 10, 1, 2}, {100, 10, 10, 10}, {101, 20, 5, 6},
                        {201, 30, 6, 27}, {205, 30, 6, 31}, {0, 0, 0, 0}, {-5, 0, 0, 0}};
  for (const Case& k : cases) {
    FlyStar::CreateFlyStars(area, 0.24f, k.reward);
    std::vector<FlyStar*> stars = bar.ActiveStars();
    ASSERT_EQ(stars.size(), k.icons) << k.reward;
    std::vector<int32_t> values;
    for (FlyStar* s : stars) values.push_back(s->cacheInt);
    if (!values.empty()) {
      // Creation order is the order the values were given; stars hold the newest first.
      EXPECT_EQ(std::count(values.begin(), values.end(), k.each) + (k.each == k.last ? 0 : 1),
                static_cast<long>(k.icons))
          << k.reward;
      EXPECT_EQ(std::accumulate(values.begin(), values.end(), 0), k.reward);
      EXPECT_NE(std::find(values.begin(), values.end(), k.last), values.end());
    }
    for (FlyStar* s : stars) {
      EXPECT_GE(s->delay, 0.16f);
      EXPECT_LE(s->delay, 0.40f + 1e-5f);
      Vec2 p = s->GetComponent<RectTransform>()->anchoredPosition;
      EXPECT_TRUE(p.x >= -100 && p.x <= 100 && p.y >= -100 && p.y <= 100) << p.x << "," << p.y;
      s->Clear();
    }
  }
}

TEST_F(TopBarTest, ArrivedStarsAreReusedAndTheCounterEndsAtTheSumOfBothRewards) {
  TopPanel* t = bar.top;
  const UiRect area{-100, -100, 200, 200};
  // Callers change the balance at once; the display waits for the stars.
  GameUser::Instance().keepStars += 50;
  FlyStar::CreateFlyStars(area, 0.24f, 50);
  EXPECT_EQ(FlyStar::InFlight(), 50);
  Frames(10);
  t->UpdateStars();  // the garage re-reads the balance while the stars fly
  EXPECT_EQ(t->targetStar, 500) << "stars in flight are not counted twice";
  Frames(120);
  EXPECT_EQ(FlyStar::InFlight(), 0);
  EXPECT_TRUE(bar.ActiveStars().empty());
  EXPECT_EQ(FlyStar::cacheFlyStars().size(), 10u);
  const size_t made = bar.AllStars();

  GameUser::Instance().keepStars += 7;
  FlyStar::CreateFlyStars(area, 0.24f, 7);
  EXPECT_EQ(bar.AllStars(), made) << "taken from the queue";
  EXPECT_EQ(FlyStar::cacheFlyStars().size(), 3u);
  Frames(120);
  EXPECT_EQ(t->nowStar, 557);
  EXPECT_EQ(t->nowStar, GameUser::Instance().keepStars);
}

TEST_F(TopBarTest, AStarLandsOnTheBarsStarEvenOverALongFrameAndARoadStarFliesThere) {
  FlyStar* s = FlyStar::CreateFlyStar({0, 0}, 0.0f, 3);
  ASSERT_NE(s, nullptr);
  UiRect target = bar.top->topStar->canvasRect();
  Time::SetFixedStep(1.5f);  // one frame well past the curve's end
  StepEngineFrame(1.5f);
  UiRect at = s->GetComponent<RectTransform>()->canvasRect();
  EXPECT_NEAR(at.x + at.w / 2, target.x + target.w / 2, 0.01f);
  EXPECT_NEAR(at.y + at.h / 2, target.y + target.h / 2, 0.01f);
  EXPECT_FALSE(s->gameObject()->activeSelf());
  EXPECT_EQ(bar.top->targetStar, 503);
  Time::SetFixedStep(STEP);

  // The road's pickup reaches the bar through the race's listener.
  auto* cam = Scene::Current().CreateObject("Camera")->AddComponent<Camera>();
  cam->orthographicSize = 8.0f;
  ASSERT_EQ(StarFlight::listener(), bar.top);
  StarFlight::listener()->FlyPickedStar({2.0f, -3.0f, 0.0f});
  ASSERT_EQ(bar.ActiveStars().size(), 1u);
  Vec2 born = bar.ActiveStars()[0]->GetComponent<RectTransform>()->anchoredPosition;
  Vec2 expect = FlyStar::CanvasToAnchored(Canvas::ScreenToCanvas(cam->WorldToScreen({2.0f, -3.0f, 0.0f})));
  EXPECT_NEAR(born.x, expect.x, 0.01f);
  EXPECT_NEAR(born.y, expect.y, 0.01f);
  Frames(70);
  EXPECT_EQ(bar.top->targetStar, 504);
}

class TopBarPixels : public render_test::RenderFixture {};

TEST_F(TopBarPixels, TheBarDrawsItsBackingStarAndCount) {
  Bar b;
  b.Build();
  StepEngineFrame(STEP);
  for (int i = 0; i < 40; ++i) StepEngineFrame(STEP);  // the entry animation has played
  Draw();
  auto px = [](Vec2 canvasPoint) {
    Vec2 s = Canvas::CanvasToScreen(canvasPoint);
    return std::pair<int, int>{static_cast<int>(s.x), static_cast<int>(s.y)};
  };
  UiRect star = b.top->topStar->canvasRect();
  auto [sx, sy] = px({star.x + star.w / 2, star.y + star.h / 2});
  render_test::Rgb c = At(sx, sy);
  EXPECT_GT(c.r, 180) << c;
  EXPECT_GT(c.g, 120) << c;
  EXPECT_LT(c.b, 110) << c << " the star is gold";
  // The count's digits are light ink on the dark backing.
  UiRect lab = b.top->labStaR->GetComponent<RectTransform>()->canvasRect();
  auto [lx0, ly1] = px({lab.x, lab.y});
  auto [lx1, ly0] = px({lab.x + lab.w, lab.y + lab.h});
  EXPECT_GT(Ink(lx0, ly0, lx1, ly1, 200), 5);
  // Between the star and the text the backing is dark glass over the black clear colour.
  auto [gx, gy] = px({star.x + star.w + 6, star.y + star.h / 2});
  render_test::Rgb g = At(gx, gy);
  EXPECT_LT(std::max({g.r, g.g, g.b}), 90) << g;
  b.TearDown();
}

}  // namespace
