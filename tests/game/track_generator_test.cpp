// The ENDLESS track order: the subtractive generator, the distinct draw and the segment
// sequence built on them. Reference values were computed independently from the generator's
// definition; a change here reorders every ENDLESS track.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/track/Segments.h"
#include "game/track/SubtractiveRandom.h"
#include "game/utils/utils.h"

namespace {

struct GeneratorCase {
  int32_t seed;
  std::vector<int32_t> next;    // three Next()
  std::vector<int32_t> ranged;  // then three Next(23, 16777215)
};

TEST(TrackGenerator, SubtractiveRandomMatchesReference) {
  const std::vector<GeneratorCase> cases = {
      {0, {1976681210, 551155468, 2145952487}, {2537451, 2044286, 10422134}},
      {42, {1436392141, 452123292, 156182454}, {6737817, 1952840, 13347385}},
      {12345, {1317118433, 1814323887, 1564632889}, {7616546, 2728241, 11005062}},
      {-7, {97063326, 1966305870, 1456410207}, {14422306, 10417641, 13705874}},
      {INT32_MIN, {787814235, 446536433, 2047446431}, {4235287, 15224188, 6097756}},
  };
  for (const auto& c : cases) {
    SubtractiveRandom r(c.seed);
    std::vector<int32_t> next, ranged;
    for (int i = 0; i < 3; ++i) next.push_back(r.Next());
    for (int i = 0; i < 3; ++i) ranged.push_back(r.Next(23, 16777215));
    EXPECT_EQ(next, c.next) << "seed " << c.seed;
    EXPECT_EQ(ranged, c.ranged) << "seed " << c.seed;
  }
}

TEST(TrackGenerator, RangeBelowTwoGivesLowEnd) {
  SubtractiveRandom r(5);
  EXPECT_EQ(r.Next(7, 7), 7);
  EXPECT_EQ(r.Next(7, 8), 7);
  for (int i = 0; i < 200; ++i) {
    int32_t v = r.Next(-3, 4);
    EXPECT_GE(v, -3);
    EXPECT_LT(v, 4);
  }
}

TEST(TrackGenerator, DistinctDrawsNeverRepeatUntilReseeded) {
  utils::setRandomSeed(99);
  std::set<int32_t> seen;
  std::vector<int32_t> draws;
  // Far more draws than a track needs, so repeats (and the reseed they force) do occur.
  for (int i = 0; i < 20000; ++i) {
    int32_t k = utils::getRandomBySeed();
    EXPECT_GE(k, 23);
    EXPECT_LT(k, 16777215);
    EXPECT_TRUE(seen.insert(k).second) << "draw " << i << " repeated " << k;
    draws.push_back(k);
  }
  // Seed 99 first repeats at draw 6921 (2287191 again); the reseed from Next() + 1
  // (1490866866) decides every later value.
  EXPECT_EQ(draws[6920], 7257799);
  EXPECT_EQ(draws[6921], 11241499);
  EXPECT_EQ(draws[6922], 10983185);
  EXPECT_EQ(draws[19999], 9383353);
  SubtractiveRandom reseeded(1490866866);
  EXPECT_EQ(draws[6921], reseeded.Next(23, 16777215));
  utils::setRandomSeed(99);
  SubtractiveRandom fresh(99);
  EXPECT_EQ(utils::getRandomBySeed(), fresh.Next(23, 16777215));
}

std::vector<std::string> Names(const std::vector<std::string_view>& paths) {
  std::vector<std::string> names;
  for (std::string_view p : paths) names.emplace_back(p.substr(p.rfind('/') + 1));
  return names;
}

std::vector<std::string> Texts(const std::vector<std::string_view>& views) {
  return std::vector<std::string>(views.begin(), views.end());
}

TEST(TrackGenerator, ShuffledLevelListsMatchReference) {
  Segments::initRandom(12345, false);
  ASSERT_EQ(Segments::allsegs.size(), 12u);
  EXPECT_EQ(Names(Segments::allsegs[0]),
            (std::vector<std::string>{"seg_0_2", "seg_0_4", "seg_0_5", "seg_0_3", "seg_0_7",
                                      "seg_0_6", "seg_0_1", "seg_0_0"}));
  EXPECT_EQ(Names(Segments::allsegs[1]),
            (std::vector<std::string>{"seg_1_5", "seg_1_1", "seg_1_4", "seg_1_2", "seg_1_0",
                                      "seg_1_3"}));
  EXPECT_EQ(Names(Segments::allsegs[11]),
            (std::vector<std::string>{"seg_3_5", "seg_3_4", "seg_3_3", "seg_3_2", "seg_3_1",
                                      "seg_3_0"}));
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(static_cast<int>(Segments::allsegs[i].size()), Segments::segNums[i]);
    EXPECT_EQ(Segments::allsegs[i][0].rfind(Segments::segHeads[i], 0), 0u);
  }
}

TEST(TrackGenerator, SameSeedSamePathsAndFirstCallIsStart) {
  auto a = Segments::PlanTrack(777, 80, false);
  auto b = Segments::PlanTrack(777, 80, false);
  EXPECT_EQ(a, b);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a[0], Segments::start_SegPath);
  EXPECT_NE(a, Segments::PlanTrack(778, 80, false));

  // The first step always lays the start, whatever happened before.
  Segments::initRandom(5, false);
  EXPECT_EQ(Segments::NextSegPaths(), std::vector<std::string>{Segments::start_SegPath});
  EXPECT_EQ(Segments::NextLevel(), 0);
}

TEST(TrackGenerator, FollowOrderClimbsThroughAllLevels) {
  auto track = Segments::PlanTrack(1, 200, true);
  // Cycle one: start, then level 0's first variant, level-up, level 1's first variant...
  std::vector<std::string> expected = {
      Segments::start_SegPath,
      "prefabs/segments/body0/n/seg_0_0",
      Segments::levelUp_SegPath,
      "prefabs/segments/body1/n/seg_1_0",
      Segments::levelUp_SegPath,
      "prefabs/segments/body2/n/seg_2_0",
      Segments::levelUp_SegPath,
      Segments::nToNarrow_SegPath,
      "prefabs/segments/body3/n/seg_3_0",
      Segments::levelUp_Nar_SegPath,
      Segments::nToWide_SegPath,
      Segments::nToSand_SegPath,
      "prefabs/segments/body0/sand/seg_0_0",
  };
  ASSERT_GE(track.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(track.begin(), track.begin() + 13), expected);

  // Level 0 hands out seg_0_0, seg_0_1, ... one per cycle, then starts over from the
  // segments handed back, in hand-back order.
  std::vector<std::string> level0;
  for (const auto& p : track)
    if (Segments::BodyIndexOfPath(p) == 0) level0.push_back(p);
  ASSERT_GE(level0.size(), 9u);
  for (int j = 0; j < 8; ++j) EXPECT_EQ(level0[j], Segments::segHeads[0] + std::to_string(j));
  EXPECT_EQ(level0[8], Segments::segHeads[0] + "0");

  // Going round from level 11 back to level 0 passes the ice switches.
  bool sawWrap = false;
  for (size_t i = 0; i + 3 < track.size(); ++i) {
    if (track[i] == Segments::levelUp_Ice_Nar_SegPath) {
      EXPECT_EQ(track[i + 1], Segments::iceToWide_SegPath);
      EXPECT_EQ(track[i + 2], Segments::iceToN_SegPath);
      EXPECT_EQ(Segments::BodyIndexOfPath(track[i + 3]), 0);
      sawWrap = true;
    }
  }
  EXPECT_TRUE(sawWrap);
}

TEST(TrackGenerator, EveryLaidPathIsInTheCatalogue) {
  std::set<std::string> known(Segments::EndlessSegPaths().begin(),
                              Segments::EndlessSegPaths().end());
  for (const auto& p : Segments::AllBodyPaths()) known.insert(p);
  for (int32_t seed : {0, 3, 65535, -99}) {
    for (const auto& p : Segments::PlanTrack(seed, 300, false))
      EXPECT_TRUE(known.count(p)) << p;
  }
}

TEST(TrackGenerator, HandBackKeepsEachPathOnce) {
  Segments::initRandom(1, true);
  Segments::RecyclePath(2, "prefabs/segments/body2/n/seg_2_4");
  Segments::RecyclePath(2, "prefabs/segments/body2/n/seg_2_4");
  Segments::RecyclePath(-1, Segments::start_SegPath);
  Segments::RecyclePath(12, "prefabs/segments/body2/n/seg_2_4");
  EXPECT_EQ(Texts(Segments::outsegs[2]), std::vector<std::string>{"prefabs/segments/body2/n/seg_2_4"});
  size_t total = 0;
  for (const auto& o : Segments::outsegs) total += o.size();
  EXPECT_EQ(total, 1u);
}

TEST(TrackGenerator, BodyIndexOfPath) {
  EXPECT_EQ(Segments::BodyIndexOfPath("prefabs/segments/body0/n/seg_0_7"), 0);
  EXPECT_EQ(Segments::BodyIndexOfPath("prefabs/segments/body3/ice/seg_3_0"), 11);
  EXPECT_EQ(Segments::BodyIndexOfPath("prefabs/segments/body0/sand/seg_0_12"), 4);
  EXPECT_EQ(Segments::BodyIndexOfPath(Segments::start_SegPath), -1);
  EXPECT_EQ(Segments::BodyIndexOfPath("prefabs/segments/body0/n/seg_0_"), -1);
  EXPECT_EQ(Segments::BodyIndexOfPath("prefabs/segments/body0/n/seg_0_x"), -1);
}


// The program's --list-track prints what the generator lays, one path a line; the bodies of
// seed 12345 were worked out independently from the shuffle's definition.
TEST(TrackGenerator, ListTrackPrintsTheLaidPaths) {
  std::string out;
  {
    FILE* p = ::popen((std::string(ZORVAN_BINARY) + " --list-track 12345 40 2>/dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    EXPECT_EQ(::pclose(p), 0);
  }
  std::vector<std::string> lines;
  for (size_t at = 0, nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(out.substr(at, nl - at));
  EXPECT_EQ(lines, Segments::PlanTrack(12345, 40, false));
  ASSERT_EQ(lines.size(), 53u);
  std::vector<std::string> bodies;
  for (const auto& l : lines)
    if (Segments::BodyIndexOfPath(l) >= 0) bodies.push_back(l.substr(std::string("prefabs/segments/").size()));
  EXPECT_EQ(bodies, (std::vector<std::string>{
                        "body0/n/seg_0_2", "body1/n/seg_1_5", "body2/n/seg_2_4", "body3/n/seg_3_4",
                        "body0/sand/seg_0_5", "body1/sand/seg_1_2", "body2/sand/seg_2_5", "body3/sand/seg_3_4",
                        "body0/ice/seg_0_1", "body1/ice/seg_1_3", "body2/ice/seg_2_3", "body3/ice/seg_3_5",
                        "body0/n/seg_0_4", "body1/n/seg_1_1", "body2/n/seg_2_5", "body3/n/seg_3_2",
                        "body0/sand/seg_0_2", "body1/sand/seg_1_4", "body2/sand/seg_2_3", "body3/sand/seg_3_3"}));
  EXPECT_EQ(lines[26], Segments::levelUp_Ice_SegPath);  // entering level 10 lays the ice level-up
}

TEST(TrackGenerator, UsedUpListRefillsInHandBackOrder) {
  // Every segment is handed back as soon as the next is laid, so level 0's second cycle
  // repeats the first in the shuffled order.
  std::vector<std::string> level0;
  for (const auto& p : Segments::PlanTrack(12345, 400, false))
    if (Segments::BodyIndexOfPath(p) == 0) level0.push_back(p.substr(p.rfind('/') + 1));
  ASSERT_GE(level0.size(), 16u);
  const std::vector<std::string> cycle = {"seg_0_2", "seg_0_4", "seg_0_5", "seg_0_3",
                                          "seg_0_7", "seg_0_6", "seg_0_1", "seg_0_0"};
  EXPECT_EQ(std::vector<std::string>(level0.begin(), level0.begin() + 8), cycle);
  EXPECT_EQ(std::vector<std::string>(level0.begin() + 8, level0.begin() + 16), cycle);

  // Handed back in another order, the refill follows that order.
  Segments::initRandom(12345, false);
  for (int call = 0; call < 2; ++call) Segments::NextSegPaths();  // start, then level 0's first
  Segments::allsegs[0].clear();
  Segments::RecyclePath(0, Segments::segHeads[0] + "6");
  Segments::RecyclePath(0, Segments::segHeads[0] + "3");
  Segments::NextSegPaths();  // level-up to 1 ...
  for (int level = 1; level < 12; ++level) {
    Segments::NextSegPaths();  // ... body of the level, then the step up to the next
    Segments::NextSegPaths();
  }
  EXPECT_EQ(Segments::nowLevel, 0);
  EXPECT_EQ(Segments::NextSegPaths(), std::vector<std::string>{Segments::segHeads[0] + "6"});
  EXPECT_EQ(Texts(Segments::allsegs[0]), std::vector<std::string>{Segments::segHeads[0] + "3"});
  EXPECT_TRUE(Segments::outsegs[0].empty());
}

}  // namespace
