// Every piece of shipped track content: all segment templates of the sixteen folders build and
// pass their checks, ENDLESS tracks join up without running over themselves, and every level
// row lays a finishing track with existing cars on existing start places.
#include <gtest/gtest.h>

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

TEST(TrackContentCheck, BrokenLevelRowsAreReported) {
  // The checker itself must notice a bad row: unknown segment, car, start place and a track
  // that does not end in an end segment.
  TrackContent content;
  for (const std::string path : {std::string(Segments::start_SegPath), Segments::segHeads[0] + "0"}) {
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
