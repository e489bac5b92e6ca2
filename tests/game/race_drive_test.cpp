// Whole races on the shipped track content, run in the test process without drawing: the
// computer-driven cars race to the end of a level (one that crashes revives and goes on),
// ENDLESS streaming stays bounded, and an ENDLESS restart keeps its opponents.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/physics/EdgeCollider2D.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/ui/race/RaceSession.h"
#include "game/road/LoadWidget.h"
#include "game/track/CarInfo.h"
#include "game/track/Levels.h"
#include "game/track/SegmentWidget.h"
#include "game/vehicles/AE86Widget.h"
#include "tests/support/RaceHarness.h"

namespace {

constexpr int MINUTE = 3600;

GameOptions Game(const std::string& mode, int level = 0) {
  GameOptions g;
  g.mode = mode;
  g.level = level;
  return g;
}

eng::AppConfig Seed99() {
  eng::AppConfig c;
  c.seed = 99;
  return c;
}

// The first level that races against at least `n` computer-driven cars.
int LevelWithOpponents(size_t n) {
  const auto& levels = Levels::LevelInfos();
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].aiCarCodes && levels[i].aiCarCodes->size() >= n) return static_cast<int>(i);
  return -1;
}

std::vector<AE86Widget*> Opponents(GameDrift* race) {
  std::vector<AE86Widget*> out;
  for (AE86Widget* c : race->allAE86s)
    if (c != race->mAE86) out.push_back(c);
  return out;
}

TEST(RaceDrive, ComputerCarsRaceToTheEndAndACrashedOneRevives) {
  Levels::Init();
  int level = LevelWithOpponents(2);
  ASSERT_GE(level, 0) << "no level with two opponents";
  RaceHarness h(Game("level", level), Seed99());
  ASSERT_TRUE(h.ok());
  GameDrift* race = h.race();
  ASSERT_TRUE(h.Until([&] { return race->status == GameDrift::RUN; }, MINUTE));
  // The player's car sits this race out; the opponents race on their own.
  race->mAE86->isLife = false;
  std::vector<AE86Widget*> ai = Opponents(race);
  ASSERT_GE(ai.size(), 2u);

  // Put one opponent onto the border of the road piece it is on: it crashes there.
  AE86Widget* victim = ai.front();
  ASSERT_TRUE(h.Until([&] { return victim->Progress() > victim->anchStartLen + 20.0f; }, 2 * MINUTE));
  LoadWidget* piece = victim->CurrentLoad();
  ASSERT_NE(piece, nullptr);
  ASSERT_FALSE(piece->edges.empty());
  eng::EdgeCollider2D* edge = piece->edges.front();
  const auto& pts = edge->points();
  ASSERT_GE(pts.size(), 2u);
  eng::Vec2 onEdge = edge->transform().TransformPoint(pts[pts.size() / 2]);
  victim->UpdatePosition({onEdge, 0.0f}, true);
  ASSERT_TRUE(h.Until([&] { return victim->crashCount > 0; }, 10));
  ASSERT_TRUE(h.Until([&] { return victim->reviveCount > 0; }, MINUTE));
  EXPECT_TRUE(victim->isLife);

  bool all = h.Until(
      [&] {
        return std::all_of(ai.begin(), ai.end(), [](AE86Widget* c) { return c->finishCount > 0; });
      },
      20 * MINUTE);
  for (AE86Widget* c : ai)
    EXPECT_GT(c->finishCount, 0) << c->mCarInfo->carCode << " stopped at post " << c->towingIndex
                                 << " of " << race->mTowings.size();
  EXPECT_TRUE(all);
  EXPECT_EQ(race->status, GameDrift::RUN);  // opponents never end the run
}

TEST(RaceDrive, EndlessStreamingKeepsFewSegmentsAndRecyclesThoseBehind) {
  GameOptions g = Game("endless");
  g.autoplay = true;
  RaceHarness h(g, Seed99());
  ASSERT_TRUE(h.ok());
  GameDrift* race = h.race();
  ASSERT_TRUE(h.Until([&] { return race->status == GameDrift::RUN; }, MINUTE));
  size_t most = 0;
  SegmentWidget* first = race->mSegs.front();
  bool firstDropped = false;
  for (int i = 0; i < 3 * MINUTE && race->status != GameDrift::STOP; ++i) {
    h.Frames(1);
    most = std::max(most, race->mSegs.size());
    firstDropped = firstDropped || std::find(race->mSegs.begin(), race->mSegs.end(), first) == race->mSegs.end();
  }
  EXPECT_TRUE(firstDropped);
  EXPECT_LE(most, 12u);
  EXPECT_GE(race->mSegs.size(), 2u);
  float sum = 0.0f;
  for (SegmentWidget* s : race->mSegs) sum += s->segmentLen;
  EXPECT_NEAR(race->segLen, sum, 0.01f);
}

TEST(RaceDrive, EndlessRestartKeepsTheLineUpUntilARunHasEnded) {
  RaceHarness h(Game("endless"), Seed99());
  ASSERT_TRUE(h.ok());
  GameDrift* race = h.race();
  GameUser::Instance().guideStep = 2;  // past the tutorial: the line-up is drawn
  auto lineUp = [&] {
    std::vector<std::string> codes;
    for (AE86Widget* c : race->allAE86s) codes.push_back(c->mCarInfo->carCode);
    return codes;
  };
  race->hasFinishEndless = true;
  race->GameInit();
  int32_t factor = race->endlessFactor;
  std::vector<std::string> first = lineUp();
  race->GameInit();
  EXPECT_EQ(race->endlessFactor, factor);
  EXPECT_EQ(lineUp(), first);
  EXPECT_NE(std::find(first.begin(), first.end(), GameUser::Instance().curCar), first.end());
  EXPECT_NE(first.size(), 4u);
  race->hasFinishEndless = true;
  race->GameInit();
  EXPECT_NE(race->endlessFactor, factor);
}

TEST(RaceDrive, TouchesAreIgnoredUntilTheRaceRuns) {
  RaceHarness h(Game("level", 0), Seed99());
  ASSERT_TRUE(h.ok());
  GameDrift* race = h.race();
  h.Frames(1);  // the race is prepared; its countdown runs
  ASSERT_EQ(race->status, GameDrift::NONE);
  AE86Widget* me = race->mAE86;
  ASSERT_NE(me, nullptr);
  me->activeLink = true;  // as if on an arc: a touch would hook now
  eng::Input::InjectTouch(3, eng::TouchPhase::Began, {100, 100});
  h.Frames(1);
  EXPECT_EQ(me->mLine, nullptr);
  race->status = GameDrift::STOP;  // paused: touches still reach the car
  eng::Input::InjectTouch(3, eng::TouchPhase::Ended, {100, 100});
  h.Frames(1);
  eng::Input::InjectTouch(3, eng::TouchPhase::Began, {100, 100});
  h.Frames(1);
  EXPECT_NE(me->mLine, nullptr);
}

}  // namespace
