// Segment recipes: expansion into the template tree, and the checks that catch a broken one.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/Fields.h"
#include "game/track/SegmentRecipe.h"
#include "game/track/SegmentShape.h"

using nlohmann::json;

namespace {

// Each key in extra is written after the three standard fields, so a test can add a top-level
// field or replace a default one.
json Recipe(json pieces, json extra = json::object()) {
  json r{{"recipe", "segment"}, {"name", "seg_test"}, {"pieces", std::move(pieces)}};
  for (auto& [k, v] : extra.items()) r[k] = v;
  return r;
}

// Read reports faults by appending to the list and not by throwing, so an empty result means the
// tree passed. The shape it returns is dropped here.
std::vector<std::string> Problems(const json& tmpl) {
  std::vector<std::string> problems;
  SegmentShape::Read(tmpl, problems);
  return problems;
}

bool Mentions(const std::vector<std::string>& problems, const std::string& what) {
  for (const auto& p : problems)
    if (p.find(what) != std::string::npos) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& problems) {
  std::string s;
  for (const auto& p : problems) s += p + "\n";
  return s;
}

// Returns a reference into the tree, so writing through it edits the template in place. Only
// direct children are searched. A missing name throws, which fails the test instead of quietly
// editing nothing.
json& Child(json& node, const std::string& name) {
  for (auto& c : node["children"])
    if (c["name"] == name) return c;
  throw std::runtime_error("no child " + name);
}

// Returns null when no component has the type, and otherwise a pointer into the tree that edits it
// in place, valid until the components array changes.
json* Comp(json& node, const std::string& type) {
  for (auto& c : node["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

TEST(TrackRecipe, ExpandsPiecesInDrivingOrderWithEverythingAttached) {
  // The first straight is 12 long to leave room for six starts: a straight of 5 with the same
  // count is refused as too short in the next test.
  json r = Recipe(json::parse(R"([{"straight": 12}, {"right": 90}, {"straight": 3},
                                  {"left": 180, "radius": 4.0}, {"straight": 2}, {"right": 90},
                                  {"straight": 4}])"),
                  json::parse(R"({"bodyIndex": 2, "starts": 6,
                                  "props": [{"type": "STAR", "piece": 2, "at": 1.5, "side": 0.5},
                                            {"type": "LEVELUP", "piece": 6, "at": 2}]})"));
  json t = SegmentRecipe::Expand(r, "body2/n/seg_2_0.json");
  std::vector<std::string> problems;
  SegmentShape shape = SegmentShape::Read(t, problems);
  EXPECT_TRUE(problems.empty()) << Joined(problems);

  ASSERT_EQ(shape.pieces.size(), 7u);
  // The turns cancel out (right 90, left 180, right 90), so the road leaves as it entered and the
  // arrow is 1. A single right turn gives 2, as the last test checks.
  EXPECT_EQ(shape.nextArrowType, 1);
  EXPECT_EQ(shape.bodyIndex, 2);
  EXPECT_EQ(shape.startMarkers.size(), 6u);
  EXPECT_TRUE(shape.hasStartFlag);
  ASSERT_EQ(shape.props.size(), 2u);
  // The recipe gives pickup types by name and the tree holds them as numbers: "LEVELUP" comes back
  // as 2.
  EXPECT_EQ(shape.props[1].type, 2);
  // Right 90, left 180, right 90: back to heading up, shifted right.
  EXPECT_NEAR(shape.pieces[3].exitHeading, 180.0f, 0.01f);
  // Headings run counter-clockwise from +x: up is 90, the right turn makes it 0 and the left 180
  // makes it 180. In x the first bend adds 4.5 (the radius when none is given), the straight adds
  // 3, the half turn nets 0, then 2 and 4.5 come off, leaving 1.
  EXPECT_NEAR(shape.lastPoint.x, 4.5f + 3 - 2 - 4.5f, 0.01f);
  // In y the half turn of radius 4 climbs its diameter, 8, and the sideways straights add nothing:
  // 33 in all.
  EXPECT_NEAR(shape.lastPoint.y, 12 + 4.5f + 8 + 4.5f + 4, 0.01f);
  EXPECT_GE(shape.minY, -0.001f);

  // Field names the race components read.
  json& arc = Child(t, "load1");
  json* load = Comp(arc, "LoadWidget");
  ASSERT_NE(load, nullptr);
  // References are slash-separated paths from the segment's root, so the post of piece 1 is
  // "load1/towing" and not just "towing".
  EXPECT_EQ((*load)["mTowing"]["ref"], "load1/towing");
  EXPECT_EQ((*load)["labCheckPoint"]["ref"], "load1/label");
  EXPECT_EQ((*load)["bendDegree"], 90);
  EXPECT_EQ((*load)["isStraight"], false);
  EXPECT_EQ((*Comp(Child(arc, "towing"), "TowingWidget"))["isClockwise"], true);
  // Piece 3 sets its own radius, which must reach the component in place of the default 4.5.
  EXPECT_EQ((*Comp(Child(t, "load3"), "LoadWidget"))["radiusLen"], 4.0);
  EXPECT_EQ((*Comp(t, "SegmentWidget"))["lastPoint"]["ref"], "lastPoint");
  // Start markers in sibling order, front first.
  std::vector<std::string> order;
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  for (auto& c : t["children"])
    if (c["name"].get<std::string>().rfind("startCheck", 0) == 0) order.push_back(c["name"]);
  EXPECT_EQ(order, (std::vector<std::string>{"startCheck0", "startCheck1", "startCheck2",
                                             "startCheck3", "startCheck4", "startCheck5"}));
}

TEST(TrackRecipe, BrokenRecipesNameTheFileAndTheFault) {
  struct Case {
    json recipe;
    std::string fault;
  };
  // The first case is built by hand because the helper would always add "pieces". Infinity is put
  // in from code because JSON text cannot spell it. 4294967296 is 2^32, which cut to 32 bits
  // becomes 0, a valid piece index, so it must be refused before any narrowing; 1e39 is likewise
  // beyond the largest float, about 3.4e38.
  const std::vector<Case> cases = {
      {json{{"recipe", "segment"}, {"name", "x"}}, "non-empty \"pieces\""},
      {Recipe(json::parse(R"([{"straight": 5, "left": 90}])")), "exactly one of"},
      {Recipe(json::parse(R"([{"straight": 5}, {"right": 45}])")), "multiple of 90"},
      {Recipe(json::parse(R"([{"straight": 5}, {"right": 90}])"), json{{"nextArrowType", 1}}),
       "\"nextArrowType\" says 1"},
      {Recipe(json::parse(R"([{"left": 90, "radius": 1.5}])")), "no room for the post"},
      {Recipe(json::parse(R"([{"straight": 5, "ground": "mud"}])")), "\"ground\""},
      {Recipe(json::parse(R"([{"straight": 5}])"), json::parse(R"({"props": [{"type": "COIN", "piece": 0}]})")),
       "unknown type"},
      {Recipe(json::parse(R"([{"straight": 5}])"),
              json::parse(R"({"props": [{"type": "STAR", "piece": 0, "side": 3}]})")),
       "off the road"},
      {Recipe(json::parse(R"([{"straight": 5}])"), json{{"starts", 6}}), "too short"},
      // Damaged or hostile numbers: refused with a message, without overflowing a cast or a
      // counter and without walking a road millions of units long.
      {Recipe(json::parse(R"([{"straight": 150}])")), "at most 100"},
      {Recipe(json::parse(R"([{"straight": 5e7}])")), "between -1000 and 1000"},
      {Recipe(json::parse(R"([{"straight": 1e300}])")), "between -1000 and 1000"},
      {Recipe(json::array({json{{"straight", std::numeric_limits<double>::infinity()}}})),
       "between -1000 and 1000"},
      {Recipe(json::parse(R"([{"left": 90, "radius": 1e39}])")), "\"radius\""},
      {Recipe(json::parse(R"([{"straight": 5, "width": [3.5, 1e39]}])")), "\"width\""},
      {Recipe(json::parse(R"([{"straight": 20}])"), json{{"starts", INT_MIN}}), "\"starts\""},
      {Recipe(json::parse(R"([{"straight": 20}])"), json{{"starts", -1}}), "\"starts\""},
      {Recipe(json::parse(R"([{"straight": 5}])"), json{{"bodyIndex", 4294967296LL}}),
       "\"bodyIndex\""},
      {Recipe(json::parse(R"([{"straight": 5}])"),
              json::parse(R"({"props": [{"type": "STAR", "piece": 4294967296}]})")),
       "does not exist"},
  };
  for (const auto& c : cases) {
    try {
      SegmentRecipe::Expand(c.recipe, "segments/broken.json");
      // Reached only when Expand accepts the recipe. It records the failure without leaving the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << "expected a failure mentioning " << c.fault;
    } catch (const eng::TemplateError& e) {
      std::string what = e.what();
      // The message must begin with the path handed to Expand, so that whoever reads it knows
      // which file to open.
      EXPECT_EQ(what.rfind("segments/broken.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.fault), std::string::npos) << what;
    }
  }
}

TEST(TrackRecipe, CheckerCatchesBrokenTrees) {
  const json base = SegmentRecipe::Expand(
      Recipe(json::parse(R"([{"straight": 6}, {"right": 90}, {"straight": 4}, {"left": 90}, {"straight": 3}])")),
      "t.json");
  // The untouched tree has to pass first, or a fault found below might come from the base and not
  // from the edit.
  ASSERT_TRUE(Problems(base).empty()) << Joined(Problems(base));

  struct Case {
    std::string what;
    std::function<void(json&)> breakIt;
    std::string fault;
  };
  // The base road runs up 6, bends to (4.5, 10.5), goes right to (8.5, 10.5), bends up to (13, 15)
  // and ends at (13, 18). So moving load2 to y 20 opens a gap, turning it to -80 instead of -90
  // kinks the join, and an edge point at 2 covers half of its 4 units.
  const std::vector<Case> cases = {
      {"gap between pieces", [](json& t) { Child(t, "load2")["position"][1] = 20; }, "does not start where"},
      {"kinked join", [](json& t) { Child(t, "load2")["rotation"][2] = -80; }, "heading"},
      {"missing right edge",
       [](json& t) { (*Comp(Child(t, "load0"), "LoadWidget"))["edges"].erase(1); }, "both sides"},
      {"edge off the border",
       [](json& t) {
         auto& pts = (*Comp(Child(Child(Child(t, "load1"), "left"), "edge"), "EdgeCollider2D"))["points"];
         pts[5][0] = pts[5][0].get<float>() + 0.5f;
       },
       "does not follow"},
      {"short edge",
       [](json& t) {
         (*Comp(Child(Child(Child(t, "load2"), "right"), "edge"), "EdgeCollider2D"))["points"][1][1] = 2.0;
       },
       "whole piece"},
      {"post missing", [](json& t) { (*Comp(Child(t, "load1"), "LoadWidget")).erase("mTowing"); }, "needs its post"},
      {"label missing", [](json& t) { (*Comp(Child(t, "load3"), "LoadWidget")).erase("labCheckPoint"); }, "label"},
      {"post off the circle", [](json& t) { Child(Child(t, "load1"), "towing")["position"][0] = 3.0; }, "the post must sit"},
      {"wrong exit arrow", [](json& t) { (*Comp(t, "SegmentWidget"))["nextArrowType"] = 2; }, "nextArrowType"},
      {"exit point off the road", [](json& t) { Child(t, "lastPoint")["position"][0] = 0; }, "lastPoint"},
      {"exit trigger misplaced", [](json& t) { Child(Child(t, "load0"), "checkOut")["position"][1] = 2; }, "checkOut"},
  };
  for (const auto& c : cases) {
    // Every case edits its own copy, so one breakage cannot leak into the next.
    json t = base;
    c.breakIt(t);
    auto problems = Problems(t);
    // One edit may upset several checks, so it is enough that one of the problems names the
    // expected fault.
    EXPECT_TRUE(Mentions(problems, c.fault)) << c.what << ":\n" << Joined(problems);
  }
}

TEST(TrackRecipe, OverlapIsCaughtExceptAtADeliberateCrossing) {
  // Up, a 270-degree loop to the left, then right across the entry straight.
  const char* loop = R"([{"straight": 12}, {"left": 90}, {"left": 90}, {"left": 90}, {"straight": 12},
                         {"left": 90}, {"straight": 6}])";
  // With radius 4.5 the three bends lead from (0, 12) round to (-4.5, 7.5), heading right. The
  // next straight then crosses x = 0 at y 7.5, inside the entry straight, which spans y 0 to 12.
  json crossing = json::parse(loop);
  auto overlapping = Problems(SegmentRecipe::Expand(Recipe(crossing), "t.json"));
  EXPECT_TRUE(Mentions(overlapping, "overlaps itself")) << Joined(overlapping);

  // The flag goes on the straight that is crossed, piece 0, and nothing else changes, so it alone
  // must clear the overlap.
  crossing[0]["carBeLow"] = true;
  auto deliberate = Problems(SegmentRecipe::Expand(Recipe(crossing), "t.json"));
  EXPECT_TRUE(deliberate.empty()) << Joined(deliberate);

  // Two hairpins bring the road back over its own first bend: carBeLow does not excuse a
  // road that runs over an arc.
  json back = json::parse(R"([{"straight": 10}, {"right": 180}, {"straight": 2}, {"right": 180},
                              {"straight": 4, "carBeLow": true}])");
  // The second hairpin ends at (0, 8) heading up, so the last straight covers y 8 to 12 at x = 0,
  // while the first bend begins at y 10.
  auto over = Problems(SegmentRecipe::Expand(Recipe(back), "t.json"));
  EXPECT_TRUE(Mentions(over, "overlaps itself")) << Joined(over);
}

TEST(TrackRecipe, LaidTrackOverlapAcrossSegments) {
  // Four right-turning segments laid in a row close a square: the fifth runs over the first.
  json turn = SegmentRecipe::Expand(Recipe(json::parse(R"([{"straight": 8}, {"right": 90}, {"straight": 8}])")), "t.json");
  std::vector<std::string> problems;
  SegmentShape shape = SegmentShape::Read(turn, problems);
  ASSERT_TRUE(problems.empty()) << Joined(problems);
  EXPECT_EQ(shape.nextArrowType, 2);
  // All entries point to the one shape, which must outlive both lists. Each copy moves on by 12.5
  // both ways and turns right, so the starts are (0, 0), (12.5, 12.5), (25, 0), (12.5, -12.5) and
  // (0, 0) again, heading up. Three copies stop short of closing the square; the fifth lies
  // exactly on the first.
  std::vector<const SegmentShape*> three(3, &shape), five(5, &shape);
  EXPECT_TRUE(TrackLayout::Check(three, {}).empty());
  EXPECT_FALSE(TrackLayout::Check(five, {}).empty());
}

}  // namespace
