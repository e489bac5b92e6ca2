// The race driver's filler makes the segment cache's copies after start-up: one a frame,
// never on a frame where the race runs, until every template has its copy.

#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/race/GameDrift.h"
#include "game/race/SegmentCacheFiller.h"
#include "game/track/Segments.h"
#include "tests/support/SceneReset.h"

namespace {

size_t TemplatesWithACopy() {
  size_t n = 0;
  for (const auto& [path, copies] : Segments::allSingleSeg) n += !copies.empty();
  return n;
}

TEST(RaceSegmentFiller, CopiesFollowAFrameAtATimeAndNeverWhileTheRaceRuns) {
  ResetEngineState();
  eng::Scene& scene = eng::Scene::Current();
  scene.CreateObject("segCotain");
  auto* race = scene.CreateObject("race")->AddComponent<GameDrift>();
  const size_t all = Segments::NamedSegPaths().size() + Segments::AllBodyPaths().size();
  ASSERT_EQ(Segments::allSingleSeg.size(), all);
  EXPECT_EQ(TemplatesWithACopy(), 0u);
  auto* filler = race->gameObject()->GetComponent<SegmentCacheFiller>();
  ASSERT_NE(filler, nullptr);

  race->status = GameDrift::RUN;
  for (int i = 0; i < 5; ++i) eng::StepEngineFrame(1.0f / 60.0f);
  EXPECT_EQ(TemplatesWithACopy(), 0u);
  // Stopped (or not started yet, or paused): one copy each frame, then it stops.
  race->status = GameDrift::STOP;
  for (size_t had = 0; had < all; had = TemplatesWithACopy()) {
    eng::StepEngineFrame(1.0f / 60.0f);
    ASSERT_EQ(TemplatesWithACopy(), had + 1);
  }
  eng::StepEngineFrame(1.0f / 60.0f);
  EXPECT_FALSE(filler->enabled());
  ResetEngineState();
}

}  // namespace
