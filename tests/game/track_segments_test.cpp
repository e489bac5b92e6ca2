// The segment cache and laying, with the shipped templates in a real scene: directions and
// exit points, extra copies, post numbering, lengths, reuse and hand-back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Resources.h"
#include "game/road/LoadWidget.h"
#include "game/track/SegmentWidget.h"
#include "game/track/Segments.h"
#include "game/vehicles/PropsWidget.h"
#include "game/vehicles/TowingWidget.h"

namespace {

// One scene and one cache for the whole suite; each test hands back whatever it laid.
class TrackSegmentsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::Scene::Current().Clear();
    eng::Scene::Current().CreateObject("segCotain");
    Segments::initResource();
  }
  static void TearDownTestSuite() {
    eng::Scene::Current().Clear();
    Segments::allSingleSeg.clear();
  }
  void TearDown() override {
    for (auto& [path, copies] : Segments::allSingleSeg)
      for (SegmentWidget* c : copies) c->gameObject()->SetActive(false);
  }
  static SegmentWidget* Lay(SegmentWidget* pre, const std::string& path) {
    auto laid = Segments::LoadSegs(pre, {path});
    return laid.empty() ? nullptr : laid[0];
  }
};

TEST_F(TrackSegmentsTest, KnowsEveryTemplateAndMakesTheirCopiesOneAtATime) {
  size_t expected = Segments::NamedSegPaths().size() + Segments::AllBodyPaths().size();
  EXPECT_EQ(Segments::allSingleSeg.size(), expected);
  auto withCopies = [] {
    size_t n = 0;
    for (const auto& [path, copies] : Segments::allSingleSeg) n += !copies.empty();
    return n;
  };
  // Each call makes one more copy, until every template has one.
  for (size_t had = withCopies(); had < expected; had = withCopies()) {
    ASSERT_TRUE(Segments::CacheOneMore());
    ASSERT_EQ(withCopies(), had + 1);
  }
  EXPECT_FALSE(Segments::CacheOneMore());
  for (const auto& [path, copies] : Segments::allSingleSeg) {
    ASSERT_GE(copies.size(), 1u) << path;
    EXPECT_FALSE(copies[0]->gameObject()->activeSelf()) << path;
    EXPECT_EQ(copies[0]->prefabPath, path);
    EXPECT_EQ(copies[0]->gameObject()->parent(), Segments::segCotain);
  }
  // A second call in the same scene adds nothing.
  Segments::initResource();
  EXPECT_EQ(Segments::allSingleSeg.size(), expected);
  EXPECT_FALSE(Segments::CacheOneMore());
}

TEST_F(TrackSegmentsTest, LaysByDirectionFromTheExitPoint) {
  // seg_start_sand turns right: laid Up, the next segment is laid Right (turned -90).
  SegmentWidget* start = Lay(nullptr, Segments::start_Sand_SegPath);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->arrowType, TouchBase::Up);
  EXPECT_EQ(start->transform().position(), eng::Vec3(0, 0, 0));
  SegmentWidget* next = Lay(start, Segments::nToSand_Nar_SegPath);  // turns right again
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->arrowType, TouchBase::Right);
  EXPECT_NEAR(next->transform().localEulerAngles().z, -90.0f, 1e-4f);
  eng::Vec3 exit = start->lastPoint->position();
  EXPECT_NEAR(next->transform().position().x, exit.x, 1e-4f);
  EXPECT_NEAR(next->transform().position().y, exit.y, 1e-4f);
  // Right after Right: Down. seg_start_ice turns left: after Down, Right.
  SegmentWidget* third = Lay(next, Segments::iceToN_SegPath);
  EXPECT_EQ(third->arrowType, TouchBase::Down);
  EXPECT_FALSE(third->lastPoint->gameObject()->activeSelf());
  // The first road piece of the next segment starts where the exit point is.
  third->GetOrderTowing(0);
  ASSERT_FALSE(third->allRunTimeLoads.empty());
  eng::Vec3 p0 = third->allRunTimeLoads.front()->transform().position();
  eng::Vec3 e = next->lastPoint->position();
  EXPECT_NEAR(p0.x, e.x, 1e-3f);
  EXPECT_NEAR(p0.y, e.y, 1e-3f);
}

TEST_F(TrackSegmentsTest, AJoinOfTwoSurfacesShowsItsSpillAndAReusedCopyForgetsIt) {
  // seg_ice_to_n begins on ice; what it is laid after decides the spill over its entry.
  struct Case {
    const char* before;
    bool sand, ice;
  };
  const Case cases[] = {
      {Segments::start_Sand_SegPath, true, false},  // sand meets ice: sand drifts over it
      {Segments::start_SegPath, false, true},       // asphalt meets ice: frost creeps
      {Segments::start_Ice_SegPath, false, false},  // ice on ice: no join to hide
      {nullptr, false, false},                      // the first segment of a race
  };
  for (const Case& c : cases) {
    SegmentWidget* before = c.before ? Lay(nullptr, c.before) : nullptr;
    // The same cached copy each time, so a spill shown for one neighbour must not stay.
    SegmentWidget* seg = Lay(before, Segments::iceToN_SegPath);
    ASSERT_NE(seg, nullptr);
    LoadWidget* entry = seg->Loads().front();
    ASSERT_NE(entry->entrySpillSand, nullptr);
    ASSERT_NE(entry->entrySpillIce, nullptr);
    EXPECT_EQ(entry->entrySpillSand->activeSelf(), c.sand) << (c.before ? c.before : "none");
    EXPECT_EQ(entry->entrySpillIce->activeSelf(), c.ice) << (c.before ? c.before : "none");
    if (before) before->Clear(false);
    seg->Clear(false);
  }
  // A sand piece has only the sand spill: anything it meets is sand's join.
  SegmentWidget* sand = Lay(nullptr, Segments::start_Sand_SegPath);
  EXPECT_EQ(sand->Loads().front()->entrySpillIce, nullptr);
}

TEST_F(TrackSegmentsTest, SamePathTwiceMakesAKeptSecondCopy) {
  const std::string body = Segments::segHeads[0] + "3";
  Segments::CacheAll();
  ASSERT_EQ(Segments::allSingleSeg[body].size(), 1u);
  auto laid = Segments::LoadSegs(nullptr, {body, body});
  ASSERT_EQ(laid.size(), 2u);
  EXPECT_NE(laid[0], laid[1]);
  EXPECT_EQ(Segments::allSingleSeg[body].size(), 2u);
  laid[0]->Clear(false);
  laid[1]->Clear(false);
  EXPECT_EQ(Segments::allSingleSeg[body].size(), 2u);
  // Both are free again: laying twice more makes no third copy.
  Segments::LoadSegs(nullptr, {body, body});
  EXPECT_EQ(Segments::allSingleSeg[body].size(), 2u);
}

TEST_F(TrackSegmentsTest, PostsInDrivingOrderNumberedAcrossTheRace) {
  SegmentWidget* seg = Lay(nullptr, Segments::segHeads[1] + "2");
  ASSERT_NE(seg, nullptr);
  auto posts = seg->GetOrderTowing(5);
  int arcs = 0;
  float len = 0;
  for (LoadWidget* p : seg->allRunTimeLoads) {
    if (!p->isStraight) ++arcs;
    len += p->loadLen;
  }
  ASSERT_GE(arcs, 2);
  ASSERT_EQ(static_cast<int>(posts.size()), arcs);
  EXPECT_NEAR(seg->segmentLen, len, 1e-3f);
  int n = 6;
  int lastSibling = -1;
  for (LoadWidget* p : seg->allRunTimeLoads) {
    EXPECT_GT(p->gameObject()->GetSiblingIndex(), lastSibling);
    lastSibling = p->gameObject()->GetSiblingIndex();
    if (p->isStraight) continue;
    ASSERT_NE(p->labCheckPoint, nullptr);
    EXPECT_EQ(p->labCheckPoint->text, std::to_string(n++));
  }
  EXPECT_EQ(posts[0], seg->allRunTimeLoads[1]->mTowing);

  // No posts: an empty list, numbering untouched.
  SegmentWidget* straight = Lay(seg, Segments::nToNarrow_SegPath);
  EXPECT_TRUE(straight->GetOrderTowing(7).empty());
}

TEST_F(TrackSegmentsTest, EndSegmentLengthIsFinishTimesPieces) {
  SegmentWidget* end = Lay(nullptr, Segments::end_SegPath);
  ASSERT_NE(end, nullptr);
  end->GetOrderTowing(0);
  ASSERT_FALSE(end->allProps.empty());
  PropsWidget* finish = end->gameObject()->GetComponentInChildren<PropsWidget>(false);
  ASSERT_NE(finish, nullptr);
  EXPECT_EQ(finish->mType, PropsWidget::FINISH);
  float y = finish->transform().localPosition().y;
  EXPECT_NEAR(end->segmentLen, y * static_cast<float>(end->allRunTimeLoads.size()), 1e-3f);
}

TEST_F(TrackSegmentsTest, ReusedCopyRenumbersAndShowsPickupsAgain) {
  const std::string path = Segments::segHeads[2] + "1";
  SegmentWidget* seg = Lay(nullptr, path);
  seg->GetOrderTowing(0);
  ASSERT_FALSE(seg->allProps.empty());
  for (PropsWidget* q : seg->allProps) q->Clear(false);  // taken: pictures hidden
  Segments::initRandom(1, true);
  seg->Clear(false);
  EXPECT_FALSE(seg->gameObject()->activeSelf());
  EXPECT_EQ(Segments::outsegs[2], std::vector<std::string_view>{path});

  SegmentWidget* again = Lay(nullptr, path);
  EXPECT_EQ(again, seg);
  again->GetOrderTowing(40);
  for (PropsWidget* q : again->allProps) {
    EXPECT_TRUE(q->gameObject()->activeInHierarchy());
    ASSERT_NE(q->imgGo, nullptr);
    EXPECT_TRUE(q->imgGo->activeSelf());
  }
  LoadWidget* firstArc = nullptr;
  for (LoadWidget* p : again->allRunTimeLoads)
    if (!p->isStraight && !firstArc) firstArc = p;
  ASSERT_NE(firstArc, nullptr);
  EXPECT_EQ(firstArc->labCheckPoint->text, "41");
}

TEST_F(TrackSegmentsTest, MissingPathIsSkipped) {
  auto laid = Segments::LoadSegs(nullptr, {"prefabs/segments/body0/n/seg_0_42", Segments::start_SegPath});
  ASSERT_EQ(laid.size(), 1u);
  EXPECT_EQ(laid[0]->prefabPath, Segments::start_SegPath);
}


// A broken template does not stop the rest of the cache from filling, and the first fault is
// kept with the loader's message naming the file and what is wrong, for start-up to show.
TEST(TrackCacheErrors, BrokenTemplatesAreReportedWithTheirFile) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("zorvan_segs_" + std::to_string(::getpid()));
  fs::create_directories(root / "prefabs/segments/bodyEnd");
  fs::create_directories(root / "prefabs/segments/switch");
  std::ofstream(root / "prefabs/segments/bodyEnd/seg_end_broken.json")
      << R"({"recipe": "segment", "name": "seg_end_broken", "pieces": [{"straight": 6}, {"left": 400}]})";
  std::ofstream(root / "prefabs/segments/switch/seg_unclosed.json") << "{\n  \"recipe\": \"segment\",\n";
  // Builds, but the builder's checks refuse it: the loop runs back over its entry straight.
  std::ofstream(root / "prefabs/segments/switch/seg_over_itself.json")
      << R"({"recipe": "segment", "name": "seg_over_itself", "pieces": [{"straight": 12}, {"left": 90},
            {"left": 90}, {"left": 90}, {"straight": 12}, {"left": 90}, {"straight": 6}]})";
  eng::Resources::SetRoots({root.string(), ZORVAN_ASSET_DIR, ZORVAN_GEN_ASSET_DIR});

  eng::Scene::Current().Clear();
  Segments::allSingleSeg.clear();
  testing::internal::CaptureStderr();
  Segments::initResource();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(Segments::LastError().find("no \"segCotain\" object"), std::string::npos) << Segments::LastError();
  EXPECT_EQ(err, Segments::LastError() + "\n");

  eng::Scene::Current().CreateObject("segCotain");
  testing::internal::CaptureStderr();
  Segments::initResource();
  err = testing::internal::GetCapturedStderr();
  const std::string first = Segments::LastError();
  // The end folder is cached before the switch folder: its fault comes first.
  EXPECT_NE(first.find("bodyEnd/seg_end_broken.json: piece 1: an arc turns between 5 and 270 degrees"),
            std::string::npos)
      << first;
  EXPECT_NE(err.find("switch/seg_unclosed.json: "), std::string::npos) << err;
  EXPECT_NE(err.find("line 3"), std::string::npos) << err;  // where the JSON broke off
  EXPECT_NE(err.find("switch/seg_over_itself.json: the road overlaps itself"), std::string::npos) << err;
  EXPECT_EQ(Segments::allSingleSeg.count(Segments::segEnd + std::string("seg_end_broken")), 0u);
  EXPECT_EQ(Segments::allSingleSeg.size(), Segments::NamedSegPaths().size() + Segments::AllBodyPaths().size());

  eng::Scene::Current().Clear();
  Segments::allSingleSeg.clear();
  eng::Resources::SetRoots({ZORVAN_ASSET_DIR, ZORVAN_GEN_ASSET_DIR});
  fs::remove_all(root);
}


// The cache belongs to its scene: when the scene goes, its copies go with it and nothing of
// them is laid again, even when the next scene's container takes the old one's address.
TEST(TrackSegmentsCache, ANewSceneNeverLaysTheOldScenesCopies) {
  eng::Scene& scene = eng::Scene::Current();
  scene.Clear();
  const std::string body = Segments::segHeads[0] + "3";
  for (int round = 0; round < 2; ++round) {
    eng::GameObject* container = scene.CreateObject("segCotain");
    Segments::initResource();
    // Every template is known and checked, but no copy is made before one is laid.
    for (const auto& [path, copies] : Segments::allSingleSeg) ASSERT_TRUE(copies.empty()) << path;
    Segments::CacheAll();
    ASSERT_EQ(Segments::segCotain, container) << "round " << round;
    ASSERT_EQ(Segments::allSingleSeg[body].size(), 1u) << "round " << round;
    EXPECT_EQ(Segments::allSingleSeg[body][0]->gameObject()->parent(), container);
    auto laid = Segments::LoadSegs(nullptr, {body});
    ASSERT_EQ(laid.size(), 1u);
    EXPECT_EQ(laid[0]->gameObject()->parent(), container);
    scene.Clear();
  }
  // Laying after the scene went, before a new cache is filled: nothing stale comes back.
  testing::internal::CaptureStderr();
  auto laid = Segments::LoadSegs(nullptr, {body});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(laid.empty());
  EXPECT_TRUE(Segments::allSingleSeg.empty());
  EXPECT_EQ(Segments::segCotain, nullptr);
  EXPECT_NE(err.find("not a cached segment"), std::string::npos) << err;
}

// A hand-built segment whose piece names run against their sibling order.
TEST(TrackSegmentOrder, PostsFollowSiblingOrderAndEndLengthIsFinishTimesPieces) {
  eng::Scene& scene = eng::Scene::Current();
  scene.Clear();
  auto build = [&](const std::string& name, const std::vector<std::pair<std::string, bool>>& pieces) {
    eng::GameObject* root = scene.CreateObject(name);
    auto* seg = root->AddComponent<SegmentWidget>();
    for (const auto& [pieceName, arc] : pieces) {
      eng::GameObject* g = scene.CreateObject(pieceName, root);
      auto* l = g->AddComponent<LoadWidget>();
      l->isStraight = !arc;
      l->loadLen = arc ? 7.0f : 3.0f;
      if (arc) {
        l->mTowing = scene.CreateObject("towing", g)->AddComponent<TowingWidget>();
        l->labCheckPoint = scene.CreateObject("label", g)->AddComponent<eng::TextMesh>();
      }
    }
    return seg;
  };
  SegmentWidget* seg = build("seg_x", {{"load9", true}, {"load1", false}, {"load0", true}});
  auto posts = seg->GetOrderTowing(5);
  ASSERT_EQ(posts.size(), 2u);
  ASSERT_EQ(seg->allRunTimeLoads.size(), 3u);
  EXPECT_EQ(seg->allRunTimeLoads[0]->gameObject()->name(), "load9");
  EXPECT_EQ(posts[0], seg->allRunTimeLoads[0]->mTowing);
  EXPECT_EQ(seg->allRunTimeLoads[0]->labCheckPoint->text, "6");
  EXPECT_EQ(seg->allRunTimeLoads[2]->labCheckPoint->text, "7");
  EXPECT_NEAR(seg->segmentLen, 17.0f, 1e-5f);

  SegmentWidget* plain = build("seg_y", {{"load0", false}, {"load1", false}});
  EXPECT_TRUE(plain->GetOrderTowing(7).empty());
  EXPECT_NEAR(plain->segmentLen, 6.0f, 1e-5f);

  // An end segment measures its road up to the finish: that pickup's local y once per piece.
  SegmentWidget* end = build("seg_end_x", {{"load0", false}, {"load1", true}, {"load2", false}});
  eng::GameObject* finish = scene.CreateObject("props0", end->gameObject());
  finish->AddComponent<PropsWidget>()->mType = PropsWidget::FINISH;
  finish->transform().SetLocalPosition({0.5f, 12.0f, 0.05f});
  auto endPosts = end->GetOrderTowing(0);
  ASSERT_EQ(endPosts.size(), 1u);
  EXPECT_EQ(end->allRunTimeLoads[1]->labCheckPoint->text, "1");
  EXPECT_NEAR(end->segmentLen, 36.0f, 1e-4f);
  ASSERT_EQ(end->allProps.size(), 1u);
  scene.Clear();
}

}  // namespace
