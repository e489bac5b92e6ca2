// Every piece of shipped track content: all segment templates of the sixteen folders build and
// pass their checks, ENDLESS tracks join up without running over themselves, and every level
// row lays a finishing track with existing cars on existing start places.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/track/Cars.h"
#include "game/track/Levels.h"
#include "game/track/Segments.h"
#include "game/track/TrackContent.h"

namespace {

std::string Joined(const std::vector<std::string>& problems) {
  std::string s;
  for (const auto& p : problems) s += "  " + p + "\n";
  return s;
}

// Checking every segment takes a while: done once, by the first test that needs it.
class TrackContentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { content_ = new TrackContent(); }
  void SetUp() override {
    if (!segmentProblems_) segmentProblems_ = new std::vector<std::string>(content_->CheckSegments());
  }
  static void TearDownTestSuite() {
    delete content_;
    delete segmentProblems_;
  }
  static TrackContent* content_;
  static std::vector<std::string>* segmentProblems_;
};
TrackContent* TrackContentTest::content_ = nullptr;
std::vector<std::string>* TrackContentTest::segmentProblems_ = nullptr;

TEST_F(TrackContentTest, EverySegmentTemplateBuildsAndPassesItsChecks) {
  EXPECT_TRUE(segmentProblems_->empty()) << Joined(*segmentProblems_);
  size_t expected = Segments::NamedSegPaths().size() + Segments::AllBodyPaths().size();
  EXPECT_EQ(content_->shapes.size(), expected);
}

TEST_F(TrackContentTest, EndlessTracksJoinUpAndNeverOverlap) {
  auto problems = content_->CheckEndless({7, 99, 2024, 65535}, 180);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(TrackContentTest, EveryLevelLaysAFinishingTrackWithItsCars) {
  ASSERT_TRUE(Levels::Init()) << Levels::LastError();
  ASSERT_TRUE(Cars::Init()) << Cars::LastError();
  ASSERT_EQ(Levels::LevelInfos().size(), 30u);
  auto problems = content_->CheckLevels(Levels::LevelInfos(), Cars::CarInfos());
  EXPECT_TRUE(problems.empty()) << Joined(problems);

  // Difficulty climbs: the last levels are longer and bring more opponents than the first.
  auto length = [&](const LevelInfo& L) {
    float total = 0;
    for (const auto& p : *L.segmentPrefabs) total += content_->shapes.at(p).TotalLength();
    return total;
  };
  const auto& levels = Levels::LevelInfos();
  EXPECT_LT(length(levels.front()) * 2.5f, length(levels.back()));
  EXPECT_EQ(levels.front().aiCarCodes->size(), 1u);
  EXPECT_EQ(levels.back().aiCarCodes->size(), 5u);
}

TEST_F(TrackContentTest, EndlessDifficultyClimbsThroughEachGround) {
  struct Measure {
    float bends = 0, hairpins = 0, straight = 0, minWidth = 1e9f;
  };
  auto measure = [&](int level) {
    Measure m;
    int straights = 0;
    for (int j = 0; j < Segments::segNums[level]; ++j) {
      const SegmentShape& s = content_->shapes.at(Segments::segHeads[level] + std::to_string(j));
      for (const auto& p : s.pieces) {
        if (p.straight) {
          m.straight += p.length;
          ++straights;
        } else {
          m.bends += 1;
          if (p.bendDegree >= 180) m.hairpins += 1;
        }
        m.minWidth = std::min({m.minWidth, p.widthIn, p.widthOut});
      }
    }
    m.bends /= static_cast<float>(Segments::segNums[level]);
    m.hairpins /= static_cast<float>(Segments::segNums[level]);
    m.straight /= static_cast<float>(straights);
    return m;
  };
  for (int ground : {0, 4, 8}) {
    Measure a = measure(ground), b = measure(ground + 1), c = measure(ground + 2), narrow = measure(ground + 3);
    const std::string g = "levels from " + std::to_string(ground);
    EXPECT_LT(a.bends, b.bends) << g;
    EXPECT_LT(b.bends, c.bends) << g;
    EXPECT_EQ(a.hairpins, 0.0f) << g;                 // the first level of a ground is gentle
    EXPECT_GE(c.hairpins, 0.5f) << g;                 // 180-degree hairpins by its third
    EXPECT_GT(a.straight, b.straight) << g;           // straights shorten
    EXPECT_GT(b.straight, c.straight) << g;
    EXPECT_LT(narrow.minWidth, a.minWidth - 0.8f) << g;  // and the fourth is narrow
  }
}

TEST_F(TrackContentTest, PickupsAreWhereTheyBelong) {
  // Stars and speed-ups are scattered through every level's bodies; every end segment has its
  // finish on the first piece with road running on past it.
  for (int level = 0; level < Segments::TOTAL_LEVEL_NUM; ++level) {
    int stars = 0, speedUps = 0;
    for (int j = 0; j < Segments::segNums[level]; ++j)
      for (const auto& p : content_->shapes.at(Segments::segHeads[level] + std::to_string(j)).props) {
        stars += p.type == 1;
        speedUps += p.type == 0;
      }
    EXPECT_GE(stars, Segments::segNums[level]) << Segments::segHeads[level];
    EXPECT_GE(speedUps, 1) << Segments::segHeads[level];
  }
  for (const char* end : {Segments::end_SegPath, Segments::end_Sand_SegPath, Segments::end_Ice_SegPath}) {
    const SegmentShape& s = content_->shapes.at(end);
    ASSERT_FALSE(s.props.empty()) << end;
    EXPECT_EQ(s.props.front().type, 3) << end;  // FINISH, the first pickup met
    EXPECT_EQ(s.props.front().piece, 0) << end;
    EXPECT_GT(s.TotalLength(), s.props.front().position.y + 10.0f) << end;
  }
}

TEST(TrackContentCheck, BrokenLevelRowsAreReported) {
  // The checker itself must notice a bad row: unknown segment, car, start place and a track
  // that does not end in an end segment.
  TrackContent content;
  for (const std::string& path : {std::string(Segments::start_SegPath), Segments::segHeads[0] + "0"}) {
    const nlohmann::json* t = eng::Resources::LoadTemplate(path);
    ASSERT_NE(t, nullptr) << path;
    std::vector<std::string> found;
    content.shapes[path] = SegmentShape::Read(*t, found);
  }
  LevelInfo bad;
  bad.segmentPrefabs = std::vector<std::string>{Segments::start_SegPath, "prefabs/segments/body0/n/seg_0_99"};
  bad.aiCarCodes = std::vector<std::string>{"NOSUCHCAR"};
  bad.aiCarPoss = std::vector<int32_t>{9};
  bad.playerCarPos = 0;
  LevelInfo noEnd;
  noEnd.segmentPrefabs = std::vector<std::string>{Segments::start_SegPath, Segments::segHeads[0] + "0"};
  std::vector<CarInfo> cars(3);
  cars[0].carCode = "AE86";
  auto problems = content.CheckLevels({bad, noEnd}, cars);
  auto mentions = [&](const std::string& what) {
    for (const auto& p : problems)
      if (p.find(what) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(mentions("seg_0_99\" does not exist")) << Joined(problems);
  EXPECT_TRUE(mentions("\"NOSUCHCAR\" is not in the car table")) << Joined(problems);
  EXPECT_TRUE(mentions("start place 9")) << Joined(problems);
  EXPECT_TRUE(mentions("level 1 (index 0): the track must end with an end segment")) << Joined(problems);
}

}  // namespace
