// Road geometry: the static helpers, the cubic curve and a road piece's anchor and heading.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "game/road/Bezier.h"
#include "game/road/LoadWidget.h"
#include "game/utils/utils.h"
#include "game/vehicles/AngleFollow.h"
#include "game/vehicles/TowingWidget.h"
#include "tests/support/SceneReset.h"

namespace {

// Headings are in degrees, anticlockwise from +x, and stay in the range from 0 up to 360: (1, -1)
// must read 315 rather than -45. The zero vector has no direction and reads as 0, which the arc
// test below leans on for a point on the post.
TEST(Utils, HeadingsOfDirections) {
  struct Case {
    eng::Vec2 d;
    float h;
  } cases[] = {{{1, 0}, 0}, {{0, 1}, 90}, {{-1, 0}, 180}, {{0, -1}, 270}, {{0, 0}, 0}, {{1, -1}, 315}};
  for (const Case& c : cases) EXPECT_NEAR(utils::xAxleVTD(c.d), c.h, 1e-3f) << c.d.x << "," << c.d.y;
  eng::Vec3 up = utils::xAxleDTV3(90.0f);
  EXPECT_NEAR(up.x, 0.0f, 1e-6f);
  EXPECT_NEAR(up.y, 1.0f, 1e-6f);
  EXPECT_EQ(up.z, 0.0f);
  // From centre (1, 2) with radius 3, heading 180 steps 3 to the left: 1 - 3 = -2 across, with y
  // still 2.
  eng::Vec2 p = utils::PointOnCircle({1, 2}, 3, 180);
  EXPECT_NEAR(p.x, -2.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
}

TEST(Utils, ProjectionIsOntoTheInfiniteLine) {
  // Beyond the end of the segment, and with z dropped.
  eng::Vec3 r = utils::PointProjectLine({3, 10, 5}, {0, 0, 1}, {0, 2, 1});
  EXPECT_EQ(r, (eng::Vec3{0, 10, 0}));
  // A degenerate line projects onto its one point.
  EXPECT_EQ(utils::PointProjectLine({3, 4, 0}, {1, 1, 7}, {1, 1, 2}), (eng::Vec3{1, 1, 0}));
  // The line is the y axis, so only the x offset of 3 counts; the point's height of 4 lies past
  // the segment's end and adds nothing.
  EXPECT_NEAR(utils::DisPoint2Line({3, 4, 0}, {0, 0, 0}, {0, 1, 0}), 3.0f, 1e-5f);
}

TEST(BezierCurve, EndsAndFollowsMovedPoints) {
  Bezier b({0, 0, 0}, {1, 2, 0}, {-1, 2, 0}, {4, 0, 0});
  eng::Vec3 a = b.GetPointAtTime(0.0f), e = b.GetPointAtTime(1.0f);
  EXPECT_NEAR(a.x, 0.0f, 1e-5f);
  EXPECT_NEAR(e.x, 4.0f, 1e-5f);
  EXPECT_NEAR(e.y, 0.0f, 1e-5f);
  // The handles are offsets: the control points are (1, 2) and (4 - 1, 2), so the middle is
  // (0 + 3*1 + 3*3 + 4) / 8 = 2 across and (3*2 + 3*2) / 8 = 1.5 up.
  eng::Vec3 mid = b.GetPointAtTime(0.5f);
  EXPECT_NEAR(mid.x, 2.0f, 1e-5f);
  EXPECT_NEAR(mid.y, 1.5f, 1e-5f);
  // The field is assigned directly with no call to announce it, so GetPointAtTime has to notice
  // the change itself. The second handle is relative to p3, so its control point moves as well,
  // from x = 3 to x = 8 - 1 = 7.
  b.p3 = {8, 0, 0};
  EXPECT_NEAR(b.GetPointAtTime(1.0f).x, 8.0f, 1e-5f);
  EXPECT_NEAR(b.GetPointAtTime(0.5f).x, 4.0f, 1e-5f);  // (3*1 + 3*7 + 8) / 8: the coefficients followed p3
  EXPECT_NEAR(b.GetPointAtTime(2.0f).x, -14.0f, 1e-4f);  // -10*8 + 15*4 + 3*2: t is not limited
  // A default curve evaluates to exactly the origin at an inner t, so it can be sampled before its
  // points are set.
  Bezier zero;
  EXPECT_EQ(zero.GetPointAtTime(0.7f), (eng::Vec3{0, 0, 0}));
}

TEST(AngleFollowStep, TakesTheShortWayAndNeverOvershoots) {
  float v = 0.0f;
  // The shortest difference from 350 to 10 is +20, so the step heads for 370. The result may pass
  // 360 without being wrapped, which is why it is compared with 350 directly.
  float r = AngleFollow(350.0f, 10.0f, v, 0.2f, 1000.0f, 1.0f / 60.0f);
  EXPECT_GT(r, 350.0f);  // toward 370, not back through 180
  float c = 0.0f;
  v = 0.0f;
  // Ten seconds of steps, a hundred times the smooth time of 0.1. The velocity is passed by
  // reference and carried from call to call, so it must start at zero and be the same variable
  // throughout. The limit is checked after each step because an overshoot that settled back would
  // not show in the final value.
  for (int i = 0; i < 600; ++i) {
    c = AngleFollow(c, 90.0f, v, 0.1f, 1000.0f, 1.0f / 60.0f);
    ASSERT_LE(c, 90.0f);
  }
  EXPECT_NEAR(c, 90.0f, 1e-3f);
  // A zero step leaves angle and velocity as they were.
  v = 12.0f;
  // Both comparisons are exact: a velocity worked out by dividing by the zero step would come out
  // infinite or NaN and fail here.
  EXPECT_EQ(AngleFollow(30.0f, 60.0f, v, 0.3f, 100.0f, 0.0f), 30.0f);
  EXPECT_EQ(v, 12.0f);
  // An unbounded smooth time keeps the current angular velocity.
  v = 60.0f;
  // With nothing pulling toward the target, the angle just coasts: 0 + 60 * 0.5 = 30, and the
  // velocity is unchanged.
  EXPECT_NEAR(AngleFollow(0.0f, 90.0f, v, INFINITY, INFINITY, 0.5f), 30.0f, 1e-4f);
  EXPECT_EQ(v, 60.0f);
}

// Builds single road pieces in an otherwise empty scene, so geometry can be checked without a
// whole track. Straight sets a piece's pose and length; Arc sets a radius and hangs a post on the
// piece, whose position is the centre of the circle.
class PieceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
  }
  // The same reset runs afterwards, so a test's objects do not stay in the shared current scene
  // for whatever test runs next.
  void TearDown() override { SetUp(); }
  LoadWidget* Straight(float rot, eng::Vec3 pos, float len) {
    eng::GameObject* g = eng::Scene::Current().CreateObject("load");
    g->transform().SetPosition(pos);
    g->transform().SetEulerAngles({0, 0, rot});
    auto* l = g->AddComponent<LoadWidget>();
    l->isStraight = true;
    l->loadLen = len;
    return l;
  }
  // isStraight is left at its default, which these tests rely on to mean an arc.
  LoadWidget* Arc(eng::Vec2 post, float r, bool clockwise) {
    eng::GameObject* g = eng::Scene::Current().CreateObject("arc");
    auto* l = g->AddComponent<LoadWidget>();
    l->radiusLen = r;
    eng::GameObject* t = eng::Scene::Current().CreateObject("towing", g);
    t->transform().SetPosition({post, 0});
    l->mTowing = t->AddComponent<TowingWidget>();
    l->mTowing->isClockwise = clockwise;
    return l;
  }
};

TEST_F(PieceTest, StraightAnchorsOnItsCentreLineUnclamped) {
  LoadWidget* l = Straight(-90.0f, {0, 0, 0}, 5.0f);  // runs along +x
  // The point is 9 along a piece only 5 long. The anchor keeps x = 9 and drops just the sideways
  // 1.5, so the length does not limit it.
  eng::Vec2 a = l->GetAnchPoint({9.0f, 1.5f});
  EXPECT_NEAR(a.x, 9.0f, 1e-4f);
  EXPECT_NEAR(a.y, 0.0f, 1e-4f);
  EXPECT_NEAR(l->GetAnchRot({0, 0}), 0.0f, 1e-3f);  // rotation 270 -> heading 0
  // An unturned piece runs along +y, so its heading is its rotation plus 90. For the piece above
  // that is 270 + 90 = 360, which has to wrap to 0 to pass.
  EXPECT_NEAR(Straight(0.0f, {0, 0, 0}, 5)->GetAnchRot({0, 0}), 90.0f, 1e-3f);
}

TEST_F(PieceTest, ArcAnchorsOnItsCircleAndFacesTheWayCarsGoRound) {
  LoadWidget* cw = Arc({2, 3}, 4.5f, true);
  // The point is due right of the post, so its anchor is the post's x plus the radius: 2 + 4.5 =
  // 6.5. Going round clockwise, a car there faces straight down, which is 270; anticlockwise it
  // would face up, 90.
  eng::Vec2 a = cw->GetAnchPoint({10, 3});
  EXPECT_NEAR(a.x, 6.5f, 1e-4f);
  EXPECT_NEAR(a.y, 3.0f, 1e-4f);
  EXPECT_NEAR(cw->GetAnchRot({10, 3}), 270.0f, 1e-3f);
  // A point on the post anchors at heading 0.
  eng::Vec2 onPost = cw->GetAnchPoint({2, 3});
  EXPECT_NEAR(onPost.x, 6.5f, 1e-4f);
  EXPECT_NEAR(onPost.y, 3.0f, 1e-4f);
  LoadWidget* ccw = Arc({0, 0}, 4.5f, false);
  EXPECT_NEAR(ccw->GetAnchRot({5, 0}), 90.0f, 1e-3f);
}

TEST_F(PieceTest, InitFromOtherOnAnArcKeepsTheTemplateGeometry) {
  LoadWidget* pre = Arc({0, 0}, 4.5f, true);
  pre->offsetMv = 0.4f;
  // Differs from the 7 given to the receiving piece below, so copying the length by mistake would
  // show. On an arc the settings and local position are taken over, while length and radius stay
  // the piece's own.
  pre->loadLen = 99.0f;
  pre->openTowing = true;
  pre->transform().SetLocalPosition({3, 4, 0});
  LoadWidget* fresh = Arc({0, 0}, 6.0f, true);
  fresh->loadLen = 7.0f;
  fresh->InitFromOther(pre);
  EXPECT_EQ(fresh->offsetMv, 0.4f);
  EXPECT_TRUE(fresh->openTowing);
  EXPECT_EQ(fresh->loadLen, 7.0f);
  EXPECT_EQ(fresh->radiusLen, 6.0f);
  EXPECT_EQ(fresh->transform().localPosition(), (eng::Vec3{3, 4, 0}));
}


TEST_F(PieceTest, InitFromOtherOnAStraightTakesThePlaceholdersLengthSpritesEdgesAndTriggers) {
  eng::Scene& scene = eng::Scene::Current();
  eng::GameObject* segment = scene.CreateObject("segment");
  // Gives a piece the parts whose lengths must follow the copy. The sprite length is a by-value
  // parameter that grows by 1 per sprite, so starting from 12 the three get 12, 13 and 14.
  auto addParts = [&](LoadWidget* l, float spriteLen, float edgeLen, float triggerY) {
    l->imgLoads = scene.CreateObject("imgLoads", l->gameObject());
    for (const char* name : {"road", "kerb", "road"}) {
      auto* sp = scene.CreateObject(name, l->imgLoads)->AddComponent<eng::SpriteRenderer>();
      sp->size = {3.5f, spriteLen};
      spriteLen += 1.0f;  // repeated names differ, so "last match wins" shows
    }
    for (float x : {-1.75f, 1.75f}) {
      auto* e = scene.CreateObject("edge", l->gameObject())->AddComponent<eng::EdgeCollider2D>();
      e->SetPoints({{x, 0}, {x, edgeLen}});
      l->edges.push_back(e);
    }
    l->checkIn = scene.CreateObject("checkIn", l->gameObject());
    l->checkOut = scene.CreateObject("checkOut", l->gameObject());
    l->checkOut->transform().SetLocalPosition({0, triggerY, 0});
  };
  LoadWidget* pre = Straight(0.0f, {0, 0, 0}, 12.0f);
  pre->gameObject()->SetParent(segment, false);
  pre->gameObject()->SetName("load3");
  pre->offsetMv = 0.6f;
  pre->carBeLow = true;
  pre->transform().SetLocalPosition({1, 2, 0});
  pre->transform().SetLocalEulerAngles({0, 0, 45});
  addParts(pre, 12.0f, 12.0f, 12.0f);
  // Every length starts from 5 here, against 12 in the source, so a part that was not updated
  // keeps a visibly different value.
  LoadWidget* fresh = Straight(0.0f, {0, 0, 0}, 5.0f);
  addParts(fresh, 5.0f, 5.0f, 5.0f);

  fresh->InitFromOther(pre);
  EXPECT_EQ(fresh->gameObject()->parent(), segment);
  EXPECT_EQ(fresh->gameObject()->name(), "load3");
  EXPECT_EQ(fresh->transform().localPosition(), (eng::Vec3{1, 2, 0}));
  EXPECT_NEAR(fresh->transform().localEulerAngles().z, 45.0f, 1e-4f);
  EXPECT_EQ(fresh->loadLen, 12.0f);
  EXPECT_EQ(fresh->offsetMv, 0.6f);
  EXPECT_TRUE(fresh->carBeLow);
  auto sprites = fresh->imgLoads->GetComponentsInChildren<eng::SpriteRenderer>(false);
  ASSERT_EQ(sprites.size(), 3u);
  // Sizes are matched by object name rather than by position in the list. Matching by position
  // would give the first sprite 12 instead of 14.
  EXPECT_EQ(sprites[0]->size.y, 14.0f);  // both "road" sprites take the last "road" of pre
  EXPECT_EQ(sprites[1]->size.y, 13.0f);
  EXPECT_EQ(sprites[2]->size.y, 14.0f);
  ASSERT_EQ(fresh->edges.size(), 2u);
  EXPECT_EQ(fresh->edges[1]->points(), (std::vector<eng::Vec2>{{1.75f, 0}, {1.75f, 12.0f}}));
  EXPECT_EQ(fresh->checkOut->transform().localPosition(), (eng::Vec3{0, 12, 0}));
}

TEST_F(PieceTest, CheckpointLabelIsResetOnActivationAndBrightOncePassed) {
  eng::Scene& scene = eng::Scene::Current();
  eng::GameObject* g = scene.CreateObject("arc");
  // Kept inactive while it is put together, so the later SetActive(true) is a real change of state
  // and finds the label, its colour and the list of cars already in place.
  g->SetActive(false);
  g->transform().SetEulerAngles({0, 0, 120});
  auto* l = g->AddComponent<LoadWidget>();
  eng::GameObject* lab = scene.CreateObject("label", g);
  lab->transform().SetLocalPosition({1.5f, 2.0f, 0.7f});
  lab->transform().SetLocalScale({1.2f, 1.2f, 1.2f});
  lab->SetActive(false);
  l->labCheckPoint = lab->AddComponent<eng::TextMesh>();
  l->labCheckPoint->color = {1, 0, 0, 1};
  // A null entry is enough to make the list non-empty; activation has to clear it without
  // following the pointer.
  l->passCars.push_back(nullptr);

  g->SetActive(true);
  EXPECT_TRUE(l->passCars.empty());
  EXPECT_TRUE(lab->activeSelf());
  EXPECT_EQ(l->labCheckPoint->color, eng::Color(1, 1, 1, 0.18f));
  EXPECT_NEAR(lab->transform().rotationZ(), 0.0f, 1e-4f);  // upright whatever the piece's turn
  EXPECT_EQ(lab->transform().localScale(), (eng::Vec3{1, 1, 1}));
  // Only the depth is reset, from 0.7 to 0.1; the label's x and y placement is kept.
  EXPECT_EQ(lab->transform().localPosition(), (eng::Vec3{1.5f, 2.0f, 0.1f}));
  l->SwitchCheckPoint(true);
  EXPECT_EQ(l->labCheckPoint->color, eng::Color(1, 1, 1, 0.68f));

  // A piece without a label takes both calls quietly.
  LoadWidget* bare = Straight(0.0f, {0, 0, 0}, 5.0f);
  bare->SwitchCheckPoint(true);
  bare->ScaleOut();
  EXPECT_EQ(bare->labCheckPoint, nullptr);
}

}  // namespace
