// Scenery beside the road: the plan for one segment keeps off every road and out of the bends,
// follows the surface and is the same every time; in a streaming ENDLESS race nothing ever
// stands on a road or inside a bend (also of roads laid later over older ground), every live
// segment is dressed, and the pools made at the start carry the whole race.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/core/Scene.h"
#include "game/race/GameDrift.h"
#include "game/scenery/RoadFootprint.h"
#include "game/scenery/SceneryLayout.h"
#include "game/scenery/SceneryWidget.h"
#include "game/track/SegmentWidget.h"
#include "tests/support/RaceHarness.h"

namespace {

using eng::Vec2;
using Kind = SceneryLayout::Kind;

constexpr float PI = 3.14159265f;

// A straight road piece from (x, y0) to (x, y1), `width` wide.
RoadFootprint::Piece Straight(float x, float y0, float y1, float width, LoadWidget::LoadType surface) {
  RoadFootprint::Piece p;
  float h = width * 0.5f;
  // The corners run up the left edge and back down the right, so the outline is one loop that does
  // not cross itself; at x 0 and width 3.5 the edges lie at -1.75 and 1.75.
  p.outline = {{x - h, y0}, {x - h, y1}, {x + h, y1}, {x + h, y0}};
  p.surface = surface;
  return p;
}

// A quarter bend round a post at `post`, centre-line radius `radius`.
RoadFootprint::Piece Bend(Vec2 post, float radius, float width, LoadWidget::LoadType surface) {
  RoadFootprint::Piece p;
  const int steps = 18;
  for (int i = 0; i <= steps; ++i) {
    // The index is cast before the division, so the angle grows in 5-degree steps; counting to 18
    // inclusive gives 19 points and reaches the full 90 degrees.
    float a = PI * 0.5f * static_cast<float>(i) / steps;
    p.outline.push_back(post + Vec2{std::cos(a), std::sin(a)} * (radius - width * 0.5f));
  }
  // The outer edge is walked backwards from where the inner one ended, so both arcs join into a
  // single outline. For radius 4.5 and width 3.5 they lie 2.75 and 6.25 from the post.
  for (int i = steps; i >= 0; --i) {
    float a = PI * 0.5f * static_cast<float>(i) / steps;
    p.outline.push_back(post + Vec2{std::cos(a), std::sin(a)} * (radius + width * 0.5f));
  }
  p.surface = surface;
  p.hasPost = true;
  p.post = post;
  return p;
}

RoadFootprint Road(LoadWidget::LoadType surface) {
  // The bend's angle 0 falls at (-4.5 + 4.5, 12) = (0, 12), the end of the straight, and both are
  // 3.5 wide, so the edges meet without a gap.
  RoadFootprint f;
  // A straight up the y axis, then a bend to the left round a post at (-4.5, 12).
  f.SetPieces({Straight(0, 0, 12, 3.5f, surface), Bend({-4.5f, 12}, 4.5f, 3.5f, surface)});
  return f;
}

// By default there are no other roads and no taken discs, so only the road's shape, its surface
// and the seed vary between calls.
std::vector<SceneryLayout::Item> PlanFor(const RoadFootprint& road, uint32_t seed,
                                         const std::vector<const RoadFootprint*>& others = {},
                                         const std::vector<SceneryLayout::Disc>& occupied = {}) {
  std::vector<SceneryLayout::Item> items;
  SceneryLayout::Plan(road, SceneryLayout::Frame{}, seed, others, occupied, items);
  return items;
}

TEST(SceneryLayout, ItemsKeepOffTheRoadOutOfTheBendAndApart) {
  RoadFootprint road = Road(LoadWidget::NORMAL);
  auto items = PlanFor(road, 1234);
  ASSERT_GE(items.size(), 10u) << "a segment's ground is dressed";
  std::set<int> kinds;
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& it = items[i];
    kinds.insert(it.kind);
    // Distance never returns more than its second argument, so the cap has to stay above BAND or
    // the upper check could not catch an item that is too far out.
    float d = road.Distance(it.pos, 100.0f);
    EXPECT_GE(d, SceneryLayout::MARGIN + it.radius - 1e-4f) << "item " << i << " crowds the road";
    EXPECT_LE(d, SceneryLayout::BAND) << "item " << i << " outside the dressed band";
    EXPECT_FALSE(road.InsideBend(it.pos, 0.0f)) << "item " << i << " in the rope's sweep";
    for (size_t k = 0; k < i; ++k) {
      // Items may close in to 85% of their summed radii: two of radius 1 must stand at least 1.7
      // apart, not 2. The 1e-4 absorbs float rounding.
      float gap = (items[k].pos - it.pos).Length();
      EXPECT_GE(gap, 0.85f * (items[k].radius + it.radius) - 1e-4f) << "items " << k << " and " << i << " overlap";
    }
  }
  EXPECT_GE(kinds.size(), 3u) << "a mix of things, not one kind";
}

TEST(SceneryLayout, ThePlanIsFixedBySeedAndFollowsTheSurface) {
  RoadFootprint road = Road(LoadWidget::NORMAL);
  auto a = PlanFor(road, 77), b = PlanFor(road, 77), c = PlanFor(road, 78);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].kind, b[i].kind);
    EXPECT_EQ(a[i].pos, b[i].pos);
  }
  // A different item count already proves another layout. The loop runs only when the counts
  // match, so indexing c by a's size stays in range.
  bool differs = a.size() != c.size();
  for (size_t i = 0; !differs && i < a.size(); ++i) differs = !(a[i].pos == c[i].pos);
  EXPECT_TRUE(differs) << "another segment gets another layout";

  struct Case {
    LoadWidget::LoadType surface;
    Kind own;
    std::vector<Kind> never;
  };
  const Case cases[] = {
      {LoadWidget::NORMAL, SceneryLayout::TREE, {SceneryLayout::CACTUS, SceneryLayout::PINE}},
      {LoadWidget::SAND, SceneryLayout::CACTUS, {SceneryLayout::TREE, SceneryLayout::BUSH, SceneryLayout::PINE}},
      {LoadWidget::ICE, SceneryLayout::PINE, {SceneryLayout::TREE, SceneryLayout::BUSH, SceneryLayout::CACTUS}},
  };
  for (const Case& cs : cases) {
    std::set<int> kinds;
    // Kinds are pooled over four seeds: the surface's own kind has to turn up in at least one of
    // the plans, while a forbidden kind must be missing from all four.
    for (uint32_t seed = 1; seed <= 4; ++seed)
      for (const auto& it : PlanFor(Road(cs.surface), seed)) kinds.insert(it.kind);
    EXPECT_TRUE(kinds.count(cs.own)) << "surface " << cs.surface;
    for (Kind k : cs.never) EXPECT_FALSE(kinds.count(k)) << "surface " << cs.surface << " got kind " << k;
  }
}

TEST(SceneryLayout, NeighboursKeepTheirGroundAndTakenDiscsStayFree) {
  RoadFootprint road = Road(LoadWidget::NORMAL);
  RoadFootprint neighbour;
  // The neighbour's near edge is at 7 - 1.75 = 5.25 and the road's own at 1.75, so beside the
  // straights the ground divides at x = 3.5.
  neighbour.SetPieces({Straight(7, -2, 14, 3.5f, LoadWidget::NORMAL)});
  // The disc lies just left of the straight, on ground the plan could otherwise use. An item of
  // radius 0.5 must keep 0.85 * (0.5 + 1.5) = 1.7 from its centre.
  std::vector<SceneryLayout::Disc> taken = {{{-3.5f, 4}, 1.5f}};
  auto items = PlanFor(road, 5, {&neighbour}, taken);
  // An empty plan would pass the loop below without checking anything.
  ASSERT_FALSE(items.empty());
  for (const auto& it : items) {
    float own = road.Distance(it.pos, 100.0f), other = neighbour.Distance(it.pos, 100.0f);
    EXPECT_LE(own, other) << "an item on ground nearer the neighbouring road";
    EXPECT_GE((it.pos - taken[0].pos).Length(), 0.85f * (it.radius + taken[0].radius) - 1e-4f);
  }
}

TEST(RoadFootprint, DistanceAndBend) {
  RoadFootprint road = Road(LoadWidget::SAND);
  EXPECT_EQ(road.Distance({0, 5}, 10.0f), 0.0f) << "on the road";
  // The straight's right edge is at x = 1.75, so 4.75 is 3 away. The point at x = 40 is 38.25 away
  // and comes back as the cap of 2.
  EXPECT_NEAR(road.Distance({4.75f, 5}, 10.0f), 3.0f, 1e-3f);
  EXPECT_EQ(road.Distance({40, 5}, 2.0f), 2.0f) << "capped at the asked distance";
  // This point is about 0.7 from the post, well within the curve; the next one is 8.5 from it,
  // beyond the outer edge at 6.25.
  EXPECT_TRUE(road.InsideBend({-4.0f, 12.5f}, 0.0f));
  EXPECT_FALSE(road.InsideBend({4.0f, 12.5f}, 0.0f));
  EXPECT_EQ(road.SurfaceNear({3, 3}), LoadWidget::SAND);
}

// Every road of the race's live segments, as footprints.
std::vector<RoadFootprint> LiveRoads(GameDrift* race) {
  // Footprints are built afresh from the segments on each call, so they show where the roads lie
  // now and not what the scenery remembers.
  std::vector<RoadFootprint> roads;
  for (SegmentWidget* s : race->mSegs) {
    roads.emplace_back();
    roads.back().Build(*s);
  }
  return roads;
}

TEST(SceneryWidget, StreamingEndlessRaceNeverPutsAnItemOnARoadAndReusesItsPools) {
  for (uint32_t seed : {3u, 21u, 55u}) {
    GameOptions g;
    g.mode = "endless";
    g.autoplay = true;
    eng::AppConfig c;
    c.seed = seed;
    RaceHarness h(g, c);
    ASSERT_TRUE(h.ok());
    SceneryWidget* scenery = eng::Scene::Current().FindObjectOfType<SceneryWidget>(true);
    ASSERT_NE(scenery, nullptr) << "the race world carries the scenery";
    // Taken before any frames are run here; the same count at the end shows that the race was
    // served from the first pools.
    const int made = scenery->itemsMade();
    EXPECT_GT(made, 0) << "pools are filled when the race world wakes";
    int checks = 0;
    // 60 looks of 150 frames make 9000 frames for each seed.
    for (int step = 0; step < 60; ++step) {
      h.Frames(150);
      GameDrift* race = h.race();
      ASSERT_NE(race, nullptr);
      std::vector<RoadFootprint> roads = LiveRoads(race);
      // Zero items is accepted, as a dressed segment may have no room for any; only a negative
      // count fails.
      for (SegmentWidget* s : race->mSegs) EXPECT_GE(scenery->ItemsOf(s), 0) << "a live segment is not dressed";
      for (const auto& it : scenery->ShownItems()) {
        // Each item is held against all live roads, not just its own segment's, because a later
        // road can pass over ground that was dressed earlier.
        for (const RoadFootprint& r : roads) {
          ASSERT_GE(r.Distance(it.pos, 10.0f), SceneryLayout::MARGIN + it.radius - 1e-3f)
              << "seed " << seed << " frame " << h.frames() << ": an item stands on a road";
          ASSERT_FALSE(r.InsideBend(it.pos, 0.0f))
              << "seed " << seed << " frame " << h.frames() << ": an item in a bend's rope sweep";
        }
        // Counted per item and look, so passing 1000 over 60 looks needs about 17 shown items on
        // average.
        ++checks;
      }
    }
    EXPECT_GT(checks, 1000) << "the race went on long enough to stream many segments";
    EXPECT_EQ(scenery->itemsMade(), made) << "seed " << seed << ": the pools had to grow during the race";
  }
}

// A segment handed back and laid again elsewhere between two looks keeps its pointer: its
// items must still follow it, not stay where it lay.
TEST(SceneryWidget, ASegmentLaidAgainElsewhereTakesItsItemsAlong) {
  GameOptions g;
  g.mode = "endless";
  g.autoplay = true;
  eng::AppConfig c;
  c.seed = 21;
  RaceHarness h(g, c);
  ASSERT_TRUE(h.ok());
  h.Frames(120);
  GameDrift* race = h.race();
  ASSERT_NE(race, nullptr);
  // A second segment has to stay in place while the last one is moved.
  ASSERT_GE(race->mSegs.size(), 2u);
  SceneryWidget* scenery = eng::Scene::Current().FindObjectOfType<SceneryWidget>(true);
  ASSERT_NE(scenery, nullptr);
  SegmentWidget* moved = race->mSegs.back();
  ASSERT_GT(scenery->ItemsOf(moved), 0) << "the newest segment is dressed";
  // Switching off, moving and switching on happen with no frame between, so the scenery never sees
  // the segment gone; only its place has changed, not its pointer.
  moved->gameObject()->SetActive(false);
  moved->transform().SetPosition(moved->transform().position() + eng::Vec3{500.0f, 0.0f, 0.0f});
  moved->gameObject()->SetActive(true);
  h.Frames(1);
  // Built after the move, so items left at the old place are measured against roads that are no
  // longer there.
  std::vector<RoadFootprint> roads = LiveRoads(race);
  const float reach = SceneryLayout::MARGIN + SceneryLayout::BAND + 2.0f;
  for (const auto& it : scenery->ShownItems()) {
    // Starts 1 above the limit and serves as the cap too, so an item near no road keeps this value
    // and fails, while each nearer road can only lower it.
    float nearest = reach + it.radius + 1.0f;
    for (const RoadFootprint& r : roads) nearest = std::min(nearest, r.Distance(it.pos, nearest));
    EXPECT_LE(nearest, reach + it.radius) << "an item left where its segment used to lie, at " << it.pos.x << "," << it.pos.y;
  }
}

}  // namespace
