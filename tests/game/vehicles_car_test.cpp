// The car on a small hand-built road: free running, the towing lock and drift, contacts,
// crash and revive, pickups and the finish. Contacts are delivered directly, as the physics
// would after a step, so each rule is seen on its own.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/platform/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "game/camera/DirectorWidget.h"
#include "game/effects/EffectWidget.h"
#include "game/effects/TrailWidget.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/race/RaceSfx.h"
#include "game/road/LoadWidget.h"
#include "game/track/CarInfo.h"
#include "game/track/SegmentWidget.h"
#include "game/ui/race/GamePanel.h"
#include "game/vehicles/AE86Widget.h"
#include "game/vehicles/AngleFollow.h"
#include "game/vehicles/LineWidget.h"
#include "game/vehicles/PropsWidget.h"
#include "game/vehicles/TowingWidget.h"
#include "tests/support/SceneReset.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

class CarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    eng::Time::SetFixedStep(DT);
    eng::Random::InitState(1234);
    GameUser user;
    user.guideStep = 2;  // tutorial done
    GameUser::SetInstance(user);
    RaceSfx::ClearLog();
    // The HUD from its template, as the game loads it (without the rest of the interface).
    eng::GameObject* hudGo = eng::Resources::Instantiate("prefabs/ui/GamePanel");
    ASSERT_NE(hudGo, nullptr) << eng::Resources::LastError();
    hud = hudGo->GetComponent<GamePanel>();
    // The driver is active (cars, trails and smoke live under it); with no segment
    // container in this scene it caches no segments.
    race = eng::Scene::Current().CreateObject("GameDrift")->AddComponent<GameDrift>();
    race->status = GameDrift::RUN;
    race->gameMode = GameDrift::LEVEL;
    road = eng::Scene::Current().CreateObject("road");
    road->AddComponent<SegmentWidget>();
    // A straight up the y axis from (0, 0) to (0, 10), then a right-hand quarter turn
    // round a post at (4.5, 10), then a straight to the right.
    s0 = Piece("load0", {0, 0, 0}, 0.0f, true);
    s0->loadLen = 10.0f;
    a1 = Piece("load1", {0, 10, 0}, 0.0f, false);
    a1->bendDegree = 90;
    eng::GameObject* post = eng::Scene::Current().CreateObject("towing", a1->gameObject());
    post->transform().SetPosition({4.5f, 10.0f, 0.0f});
    a1->mTowing = post->AddComponent<TowingWidget>();
    a1->mTowing->isClockwise = true;
    s2 = Piece("load2", {4.5f, 14.5f, 0}, -90.0f, true);
    s2->loadLen = 10.0f;
    race->mTowings = {a1->mTowing};
    info.carCode = "AE86";
    info.trailColor = {1, 0, 0, 1};
    info.lineColor = {0, 1, 0, 1};
  }
  void TearDown() override {
    Reset();
  }
  static void Reset() {
    ResetEngineState();
  }
  LoadWidget* Piece(const char* name, eng::Vec3 pos, float rot, bool straight) {
    eng::GameObject* g = eng::Scene::Current().CreateObject(name, road);
    g->transform().SetPosition(pos);
    g->transform().SetEulerAngles({0, 0, rot});
    auto* l = g->AddComponent<LoadWidget>();
    l->isStraight = straight;
    for (const char* t : {"checkIn", "checkOut", "checkPoint"})
      eng::Scene::Current().CreateObject(t, g)->AddComponent<eng::BoxCollider2D>();
    l->checkIn = g->Find("checkIn");
    l->checkOut = g->Find("checkOut");
    l->edges.push_back(eng::Scene::Current().CreateObject("edge", g)->AddComponent<eng::EdgeCollider2D>());
    return l;
  }
  eng::Collider2D* Trigger(LoadWidget* l, const char* name) {
    eng::GameObject* g = l->gameObject()->Find(name);
    return g ? g->GetComponent<eng::Collider2D>() : nullptr;
  }
  AE86Widget* Car(eng::Vec3 pos, bool byControl) {
    AE86Widget* c = race->NewCar(info, pos + eng::Vec3{0, 0.6f, 0}, s0, byControl);
    EXPECT_NE(c, nullptr) << eng::Resources::LastError();
    return c;
  }
  void Frames(AE86Widget* c, int n, float dt = DT) {
    for (int i = 0; i < n; ++i) c->InvokeUpdate(dt);
  }
  // Steps the engine (routines, tweens, trails) and the race's lists, as a frame would.
  void EngineFrames(int n) {
    for (int i = 0; i < n; ++i) {
      eng::StepEngineFrame(DT);
      race->onInvokeScaleUpdate.Invoke(eng::Time::smoothDeltaTime());
    }
  }

  GamePanel* hud = nullptr;
  GameDrift* race = nullptr;
  eng::GameObject* road = nullptr;
  LoadWidget *s0 = nullptr, *a1 = nullptr, *s2 = nullptr;
  CarInfo info;
};

TEST_F(CarTest, InitPlacesTheCarOnItsStartPieceNotAlive) {
  AE86Widget* c = Car({0, 2, 0}, false);
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->isLife);
  EXPECT_EQ(c->keepLoads, (std::vector<LoadWidget*>{s0}));
  EXPECT_FLOAT_EQ(c->anchStartLen, 2.0f);
  EXPECT_EQ(c->mRotZ, 90.0f);
  EXPECT_TRUE(c->selectGo->activeSelf());
  EXPECT_FALSE(c->crackGo->activeSelf());
  // Not alive: it does not move.
  Frames(c, 10);
  EXPECT_NEAR(c->transform().position().y, 2.0f, 1e-5f);
}

TEST_F(CarTest, FreeRunAcceleratesToTheCapAndJittersThere) {
  AE86Widget* c = Car({0, 0, 0}, false);
  c->isLife = true;
  c->mSpeed = c->mLevelMaxSpeed;  // exactly at the cap: "greater than" fails, it speeds up
  Frames(c, 1, 0.1f);
  EXPECT_FLOAT_EQ(c->mSpeed, 4.0f + 1.0f);
  Frames(c, 1, 0.1f);
  EXPECT_FLOAT_EQ(c->mSpeed, 4.0f);
  // Along the straight's centre line it keeps heading up the road, and progress follows.
  Frames(c, 30);
  EXPECT_NEAR(c->mRotZ, 90.0f, 1e-3f);
  EXPECT_NEAR(c->Progress(), c->transform().position().y, 1e-3f);
}

TEST_F(CarTest, StrayBeyondOffsetSteersBackTowardTheCentreLine) {
  AE86Widget* c = Car({2.0f, 0, 0}, false);  // 2 to the right of a road running up
  c->isLife = true;
  c->mSpeed = 4.0f;
  Frames(c, 60);
  EXPECT_GT(c->mRotZ, 90.0f);  // turned left, back toward x = 0
  EXPECT_LT(c->transform().position().x, 2.0f);
  // Inside the allowance nothing steers it.
  AE86Widget* d = Car({1.0f, 0, 0}, true);
  d->isLife = true;
  d->mSpeed = 4.0f;
  Frames(d, 60);
  EXPECT_NEAR(d->mRotZ, 90.0f, 1e-3f);
}

TEST_F(CarTest, PressOnAPlainStraightDoesNothing) {
  AE86Widget* c = Car({0, 5, 0}, false);
  c->isLife = true;
  c->OnTriggerEnter2D(Trigger(s0, "checkIn"));
  EXPECT_FALSE(c->activeLink);
  EXPECT_FALSE(c->LockTowing());
  EXPECT_EQ(c->mLine, nullptr);
  EXPECT_EQ(RaceSfx::Count("link"), 0);
}

TEST_F(CarTest, OpenTowingHooksAtOnceAndDriftsFromTheArc) {
  s0->openTowing = true;
  AE86Widget* c = Car({0, 8.5f, 0}, false);
  c->isLife = true;
  c->mSpeed = 4.0f;
  c->OnTriggerEnter2D(Trigger(s0, "checkIn"));
  EXPECT_TRUE(c->LockTowing());
  ASSERT_NE(c->mLine, nullptr);
  EXPECT_TRUE(c->mLine->isInHold);
  EXPECT_FALSE(c->activeLock);
  EXPECT_TRUE(c->LockTowing());  // held: asked again every frame
  EXPECT_EQ(RaceSfx::Count("link"), 1);
  EXPECT_TRUE(a1->mTowing->isHold);

  Frames(c, 20);  // reaches the arc
  c->OnTriggerEnter2D(Trigger(a1, "checkIn"));
  EXPECT_EQ(c->CurrentLoad(), a1);
  ASSERT_TRUE(c->LockTowing());
  EXPECT_TRUE(c->activeLock);
  float r0 = eng::Vec2::Distance(c->transform().position().xy(), {4.5f, 10.0f});
  EXPECT_FLOAT_EQ(c->lockLen, r0);
  // Two trails and a smoke came with the drift; the player hears a drift loop.
  EXPECT_NE(c->effectSmoke, nullptr);
  EXPECT_EQ(RaceSfx::Count("drift_long_0") + RaceSfx::Count("drift_long_1"), 1);

  float h0 = c->mRotZ;
  Frames(c, 30);
  EXPECT_NEAR(eng::Vec2::Distance(c->transform().position().xy(), {4.5f, 10.0f}), r0, 1e-3f);
  EXPECT_LT(c->mRotZ, h0);     // clockwise: the heading decreases
  EXPECT_LT(c->mHeadRot, 0.0f);  // and the slip is negative
  EXPECT_GE(c->mHeadRot, -70.0f);
}

TEST_F(CarTest, ExitAdvancesThePostAndAReleaseOnTheLineIsPerfect) {
  AE86Widget* c = Car({0, 9.5f, 0}, false);
  c->isLife = true;
  c->OnTriggerEnter2D(Trigger(a1, "checkIn"));
  ASSERT_TRUE(c->LockTowing());
  c->OnTriggerEnter2D(Trigger(a1, "checkOut"));
  EXPECT_EQ(c->towingIndex, 1);
  EXPECT_EQ(c->OutTowingNumber, 1);
  EXPECT_FALSE(a1->mTowing->isActive);
  // A second exit report past the end of the list changes nothing.
  c->OnTriggerEnter2D(Trigger(a1, "checkOut"));
  EXPECT_EQ(c->towingIndex, 1);

  // Now on the next straight, exactly on its centre line.
  c->OnTriggerEnter2D(Trigger(s2, "checkIn"));
  c->UpdatePosition({6.0f, 14.5f, 0.0f});
  c->ClearLock(false);
  EXPECT_EQ(hud->perfectNum, 1);
  EXPECT_FALSE(c->activeLock);
  EXPECT_FALSE(c->mLine->isInHold);
  EXPECT_EQ(c->OutTowingNumber, 0);
  // The slip springs back to 0 over the following frames.
  c->mHeadRot = -40.0f;
  c->ClearLock(false);  // released again, before any exit: no perfect counted
  EXPECT_EQ(hud->perfectNum, 1);
  EngineFrames(120);
  EXPECT_NEAR(c->mHeadRot, 0.0f, 0.5f);
}

TEST_F(CarTest, ReleaseFarFromTheLineBreaksThePerfectRun) {
  AE86Widget* c = Car({0, 9.5f, 0}, false);
  hud->perfectNum = 3;
  c->OnTriggerEnter2D(Trigger(a1, "checkIn"));
  c->LockTowing();
  c->OnTriggerEnter2D(Trigger(a1, "checkOut"));
  c->OnTriggerEnter2D(Trigger(s2, "checkIn"));
  c->UpdatePosition({6.0f, 15.5f, 0.0f});  // 1.0 off the centre line
  c->ClearLock(false);
  EXPECT_EQ(hud->perfectNum, 0);
}

TEST_F(CarTest, EdgesOfPiecesNotEnteredAreIgnored) {
  AE86Widget* c = Car({0, 2, 0}, false);
  c->isLife = true;
  race->status = GameDrift::RUN;
  c->OnTriggerEnter2D(Trigger(s2, "edge"));
  EXPECT_TRUE(c->isLife);
  c->OnTriggerStay2D(Trigger(s0, "edge"));
  EXPECT_FALSE(c->isLife);
  EXPECT_EQ(RaceSfx::Count("impact"), 1);
  EXPECT_TRUE(hud->isEnd);
  EXPECT_FALSE(hud->isSuccessful);
  EXPECT_EQ(race->status, GameDrift::STOP);
  EXPECT_TRUE(c->crackGo->activeSelf());
  // The player's car stays crashed.
  EngineFrames(120);
  EXPECT_FALSE(c->isLife);
  EXPECT_TRUE(c->crackGo->activeSelf());
}

TEST_F(CarTest, StayingOnACarNotesItOnTheRoadOnlyAnEdgeCounts) {
  // Apart, so the physics step that puts the cars on their bodies tells them nothing itself.
  AE86Widget* c = Car({0, 2, 0}, true);
  AE86Widget* other = Car({0, 7, 0}, true);
  c->isLife = other->isLife = true;
  eng::Physics::Step(DT);
  ASSERT_TRUE(c->collCars.empty());
  auto* otherBox = other->gameObject()->GetComponent<eng::BoxCollider2D>();
  ASSERT_NE(otherBox, nullptr);
  ASSERT_TRUE(otherBox->movesWithBody());
  // The road's gates and posts while touching: nothing.
  c->OnTriggerStay2D(Trigger(s0, "checkIn"));
  c->OnTriggerStay2D(Trigger(s0, "checkPoint"));
  EXPECT_TRUE(c->collCars.empty());
  EXPECT_TRUE(c->isLife);
  // Another car: noted once, however many steps it stays.
  c->OnTriggerStay2D(otherBox);
  c->OnTriggerStay2D(otherBox);
  EXPECT_EQ(c->collCars, (std::vector<AE86Widget*>{other}));
  // The edge of a piece it holds: a crash.
  c->OnTriggerStay2D(Trigger(s0, "edge"));
  EXPECT_FALSE(c->isLife);
}

TEST_F(CarTest, ComputerCarRevivesOnItsLastAnchorAfterTheBlink) {
  AE86Widget* c = Car({0.5f, 3, 0}, true);
  c->isLife = true;
  c->mSpeed = 3.0f;
  Frames(c, 10);
  eng::Vec2 anchor = c->anchPos;
  c->OnTriggerEnter2D(Trigger(s0, "edge"));
  EXPECT_FALSE(c->isLife);
  EXPECT_FALSE(hud->isEnd);  // never ends the run
  EngineFrames(80);          // 1.33 s: still blinking
  EXPECT_FALSE(c->isLife);
  for (int i = 0; i < 20 && !c->isLife; ++i) EngineFrames(1);
  ASSERT_TRUE(c->isLife);
  EXPECT_FALSE(c->crackGo->activeSelf());
  // Back on its last anchor point (it has driven one frame since).
  EXPECT_NEAR(c->transform().position().x, anchor.x, 1e-3f);
  EXPECT_NEAR(c->transform().position().y, anchor.y, c->mSpeed * DT + 1e-3f);
  EXPECT_NEAR(c->mRotZ, 90.0f, 1e-3f);
  EXPECT_GT(c->mSpeed, 3.0f);  // its speed as it was at the crash
  EXPECT_EQ(c->reviveCount, 1);
}

TEST_F(CarTest, CarBehindIsSlowedAndDeflectedTheOneAheadIsNot) {
  AE86Widget* back = Car({0, 2, 0}, true);
  AE86Widget* front = Car({0, 3, 0}, true);
  back->isLife = front->isLife = true;
  back->mSpeed = 4.0f;
  front->mSpeed = 4.0f;
  back->collCars = {front};
  front->collCars = {back};
  Frames(back, 1);
  Frames(front, 1);
  EXPECT_GE(back->mSpeed, 4.0f / 2.2f);
  EXPECT_LE(back->mSpeed, 4.0f / 2.0f + 10.0f * DT);
  EXPECT_NE(back->mRotZ, 90.0f);
  EXPECT_GT(front->mSpeed, 4.0f - 1e-3f);
  EXPECT_NEAR(front->mRotZ, 90.0f, 1e-3f);
}

TEST_F(CarTest, SpeedLevelsCapAtTen) {
  AE86Widget* me = Car({0, 2, 0}, false);
  AE86Widget* ai = Car({1, 2, 0}, true);
  for (int i = 0; i < 12; ++i) {
    me->UpdateSpeedLevel();
    ai->UpdateSpeedLevel();
  }
  EXPECT_EQ(me->mLevel, 10);
  EXPECT_FLOAT_EQ(me->mLevelMaxSpeed, 4.0f * 1.5f);
  EXPECT_FLOAT_EQ(ai->mLevelMaxSpeed, 4.0f * 1.25f);
  EXPECT_EQ(RaceSfx::Count("speedUp"), 12);
  EXPECT_EQ(hud->labLv->text(), "S11");
}

TEST_F(CarTest, PickupsTakenOncePerCarStarsByThePlayerOnly) {
  AE86Widget* me = Car({0, 2, 0}, false);
  AE86Widget* ai = Car({1, 2, 0}, true);
  eng::GameObject* pg = eng::Scene::Current().CreateObject("props0", road);
  auto* star = pg->AddComponent<PropsWidget>();
  eng::GameObject* img = eng::Scene::Current().CreateObject("img", pg);
  star->imgGo = img;
  star->mType = PropsWidget::STAR;
  int stars = GameUser::Instance().keepStars;
  auto* carCollider = me->GetComponent<eng::Collider2D>();
  auto* aiCollider = ai->GetComponent<eng::Collider2D>();
  star->OnPropsTrigger(aiCollider);
  EXPECT_TRUE(img->activeSelf());
  star->OnPropsTrigger(carCollider);
  star->OnPropsTrigger(carCollider);
  EXPECT_FALSE(img->activeSelf());
  EXPECT_EQ(GameUser::Instance().keepStars, stars + 1);

  star->mType = PropsWidget::LEVELUP;
  star->alreadyDoneList.clear();
  star->OnPropsTrigger(aiCollider);
  me->mAddSpeedRate = 1.0f;
  auto* second = eng::Scene::Current().CreateObject("props1", road)->AddComponent<PropsWidget>();
  second->mType = PropsWidget::LEVELUP;
  star->OnPropsTrigger(carCollider);
  second->OnPropsTrigger(carCollider);
  EXPECT_EQ(me->mLevel, 2);
  EXPECT_EQ(ai->mLevel, 1);
  EXPECT_EQ(me->mAddSpeedRate, 3.0f);
}

TEST_F(CarTest, FinishRunsInSlowMotionThenEndsTheRunWon) {
  AE86Widget* me = Car({0, 2, 0}, false);
  me->EndToStop();
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.02f);
  EngineFrames(85);
  EXPECT_FALSE(hud->isEnd);
  EngineFrames(10);
  EXPECT_TRUE(hud->isEnd);
  EXPECT_TRUE(hud->isSuccessful);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(CarTest, ReleasedTrailIsPooledFiveSecondsLater) {
  AE86Widget* c = Car({0, 9.5f, 0}, false);
  c->isLife = true;
  c->OnTriggerEnter2D(Trigger(a1, "checkIn"));
  ASSERT_TRUE(c->LockTowing());
  ASSERT_FALSE(c->trailTrans.empty());
  c->ClearLock(false);  // held 0 s
  EXPECT_TRUE(GameDrift::cacheTrails.empty());
  EngineFrames(295);
  EXPECT_TRUE(GameDrift::cacheTrails.empty());
  EngineFrames(10);
  EXPECT_EQ(GameDrift::cacheTrails.size(), c->trailTrans.size());
  // The smoke of a normal road is pooled 3 s after its release.
  EXPECT_EQ(EffectWidget::cacheNormalSmokes.size(), 1u);
}

// The race driver counts the trails and smoke down itself, once a frame, as their own
// updates did: what goes live during the driver's pass (a tap that hooks and lets go within
// one frame) starts counting in the next frame.
TEST_F(CarTest, TrailsAndSmokeHookedDuringTheDriversPassCountFromTheNextFrame) {
  // On the arc but clear of its pieces' colliders, and standing still: nothing but the tap
  // touches the car.
  AE86Widget* c = Car({2.0f, 9.5f, 0}, false);
  c->OnTriggerEnter2D(Trigger(a1, "checkIn"));
  struct Tap final : Widget {
    AE86Widget* car = nullptr;
    void InvokeUpdate(float) override {
      if (!car) return;
      EXPECT_TRUE(car->LockTowing());
      car->ClearLock(false);
      car = nullptr;
    }
  };
  auto* tap = eng::Scene::Current().CreateObject("tap")->AddComponent<Tap>();
  tap->car = c;
  race->onInvokeScaleUpdate.Add({tap, &Widget::InvokeUpdate});
  eng::StepEngineFrame(DT);

  const std::vector<TrailWidget*> trails = eng::Scene::Current().FindObjectsOfType<TrailWidget>();
  ASSERT_EQ(trails.size(), c->trailTrans.size());
  auto* smoke = eng::Scene::Current().FindObjectOfType<EffectWidget>();
  ASSERT_NE(smoke, nullptr);
  for (TrailWidget* t : trails) EXPECT_EQ(t->clearTim(), TrailWidget::LIFETIME);
  EXPECT_EQ(smoke->countTim(), 3.0f);
  eng::StepEngineFrame(DT);
  for (TrailWidget* t : trails) EXPECT_EQ(t->clearTim(), TrailWidget::LIFETIME - DT);
  EXPECT_EQ(smoke->countTim(), 3.0f - DT);
}

// Trails and smokes that run out in the same frame go back to their pools in the order they
// went live, whatever the order they were let go in: the pools hand them out again in that
// order, and each smoke's particles follow a sequence of their own.
TEST_F(CarTest, FadedTrailsAndSmokeArePooledInTheOrderTheyWentLive) {
  AE86Widget* first = Car({2.0f, 9.5f, 0}, false);
  AE86Widget* second = Car({3.0f, 9.5f, 0}, false);
  std::vector<TrailWidget*> wentLive;
  std::vector<EffectWidget*> smokes;
  for (AE86Widget* c : {first, second}) {
    c->OnTriggerEnter2D(Trigger(a1, "checkIn"));
    ASSERT_TRUE(c->LockTowing());
    for (eng::Transform* a : c->trailTrans)
      for (const auto& child : a->gameObject()->children())
        if (auto* t = child->GetComponent<TrailWidget>()) wentLive.push_back(t);
    smokes.push_back(c->effectSmoke);
  }
  ASSERT_EQ(wentLive.size(), first->trailTrans.size() + second->trailTrans.size());
  ASSERT_NE(smokes[0], smokes[1]);
  for (AE86Widget* c : {second, first}) c->ClearLock(false);
  for (int i = 0; i < 400 && GameDrift::cacheTrails.size() < wentLive.size(); ++i) eng::StepEngineFrame(DT);
  ASSERT_EQ(EffectWidget::cacheNormalSmokes.size(), smokes.size());
  for (EffectWidget* e : smokes) EXPECT_EQ(EffectWidget::cacheNormalSmokes.Take(), e);
  ASSERT_EQ(GameDrift::cacheTrails.size(), wentLive.size());
  for (TrailWidget* t : wentLive) EXPECT_EQ(GameDrift::cacheTrails.Take(), t);
}

// Spares made before the race stand in for new smokes when a pool is empty; a pooled smoke
// still goes first.
TEST_F(CarTest, SmokeSparesStandInForNewSmokes) {
  eng::GameObject* holder = eng::Scene::Current().CreateObject("smokeSpares", race->gameObject());
  holder->SetActive(false);
  const size_t live = eng::Scene::Current().liveComponentCount();
  ASSERT_EQ(EffectWidget::MakeSpares(holder), 0);
  EXPECT_EQ(eng::Scene::Current().liveComponentCount(), live);  // spares sleep
  const size_t made = eng::Scene::Current().FindObjectsOfType<EffectWidget>(true).size();
  EXPECT_EQ(made, static_cast<size_t>(EffectWidget::KIND_COUNT * EffectWidget::SPARES_PER_KIND));
  const size_t spares = EffectWidget::SparesLeft(EffectWidget::NORMAL_SMOKE);
  EXPECT_EQ(spares, static_cast<size_t>(EffectWidget::SPARES_PER_KIND));

  AE86Widget* c = Car({0, 9.5f, 0}, false);
  c->isLife = true;
  c->OnTriggerEnter2D(Trigger(a1, "checkIn"));
  ASSERT_TRUE(c->LockTowing());
  EffectWidget* smoke = c->effectSmoke;
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->gameObject()->parent(), c->carTran->gameObject());
  EXPECT_TRUE(smoke->gameObject()->activeInHierarchy());
  EXPECT_EQ(EffectWidget::SparesLeft(EffectWidget::NORMAL_SMOKE), spares - 1);
  EXPECT_EQ(eng::Scene::Current().FindObjectsOfType<EffectWidget>(true).size(), made);
  auto* ps = smoke->GetComponent<eng::ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_NE(ps->seed(), 0u);

  c->ClearLock(false);
  EngineFrames(30);
  EXPECT_TRUE(ps->isActiveAndEnabled());  // its puffs still fade
  EngineFrames(120);
  // Its last puff has gone: the lingering smoke's particle system is switched off.
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isActiveAndEnabled());
  EngineFrames(35);  // released, pooled 3 s later
  ASSERT_EQ(EffectWidget::cacheNormalSmokes.size(), 1u);
  EXPECT_EQ(EffectWidget::CreateEffect(c->carTran->gameObject(), {}, EffectWidget::NORMAL_SMOKE), smoke);
  EXPECT_EQ(EffectWidget::SparesLeft(EffectWidget::NORMAL_SMOKE), spares - 1);
  // Used again, it puffs again.
  EXPECT_TRUE(ps->isActiveAndEnabled());
  EXPECT_TRUE(ps->isEmitting());
}

TEST_F(CarTest, TrailSparesStandInForNewTrails) {
  const size_t before = eng::Scene::Current().FindObjectsOfType<TrailWidget>(true).size();
  const size_t live = eng::Scene::Current().liveComponentCount();
  race->GameStart();  // the first race start makes the spares
  const size_t spares = static_cast<size_t>(GameDrift::TRAIL_SPARES);
  const size_t made = eng::Scene::Current().FindObjectsOfType<TrailWidget>(true).size();
  EXPECT_EQ(made, before + spares);
  EXPECT_EQ(GameDrift::spareTrails.size(), spares);
  EXPECT_EQ(eng::Scene::Current().liveComponentCount(), live);  // spares sleep
  race->GamePause();
  race->GameStart();  // and only that one
  EXPECT_EQ(eng::Scene::Current().FindObjectsOfType<TrailWidget>(true).size(), made);

  // A hook draws its trails from the spares while the pool of used trails is empty, and
  // makes none.
  AE86Widget* c = Car({0, 9.5f, 0}, false);
  c->isLife = true;
  c->OnTriggerEnter2D(Trigger(a1, "checkIn"));
  GameDrift::cacheTrails = {};
  ASSERT_TRUE(c->LockTowing());
  const size_t taken = spares - GameDrift::spareTrails.size();
  EXPECT_GT(taken, 0u);
  EXPECT_EQ(eng::Scene::Current().FindObjectsOfType<TrailWidget>(true).size(), made);
  size_t drawing = 0;
  for (TrailWidget* t : eng::Scene::Current().FindObjectsOfType<TrailWidget>(false))
    drawing += t->gameObject()->activeInHierarchy() ? 1 : 0;
  EXPECT_EQ(drawing, taken);
}

// The pools outlive the scene; what waited in them died with it and is never handed out.
TEST_F(CarTest, PooledObjectsGoWithTheirScene) {
  AE86Widget* c = Car({0, 9.5f, 0}, false);
  c->isLife = true;
  c->OnTriggerEnter2D(Trigger(a1, "checkIn"));
  ASSERT_TRUE(c->LockTowing());
  c->ClearLock(false);
  EngineFrames(305);
  ASSERT_FALSE(GameDrift::cacheTrails.empty());
  ASSERT_EQ(EffectWidget::cacheNormalSmokes.size(), 1u);
  c->Clear(false);
  ASSERT_EQ(GameDrift::cacheCars.size(), 1u);
  ASSERT_EQ(GameDrift::main, race);

  Reset();  // the scene goes, nobody empties the pools
  EXPECT_EQ(GameDrift::main, nullptr);
  EXPECT_TRUE(GameDrift::cacheTrails.empty());
  EXPECT_TRUE(GameDrift::cacheLines.empty());
  EXPECT_TRUE(GameDrift::cacheCars.empty());
  EXPECT_TRUE(EffectWidget::cacheNormalSmokes.empty());

  SetUp();
  AE86Widget* again = Car({0, 9.5f, 0}, false);
  ASSERT_NE(again, nullptr);
  again->isLife = true;
  again->OnTriggerEnter2D(Trigger(a1, "checkIn"));
  ASSERT_TRUE(again->LockTowing());
  // Everything the drift took is a live object of this scene.
  auto inScene = [](eng::GameObject* g) {
    while (g->parent()) g = g->parent();
    for (const auto& r : eng::Scene::Current().roots())
      if (r.get() == g) return true;
    return false;
  };
  EXPECT_TRUE(inScene(again->gameObject()));
  ASSERT_NE(again->mLine, nullptr);
  EXPECT_TRUE(inScene(again->mLine->gameObject()));
  for (TrailWidget* t : eng::Scene::Current().FindObjectsOfType<TrailWidget>()) EXPECT_TRUE(inScene(t->gameObject()));
  EXPECT_EQ(eng::Scene::Current().FindObjectsOfType<TrailWidget>().size(), again->trailTrans.size());
  ASSERT_NE(again->effectSmoke, nullptr);
  EXPECT_TRUE(again->effectSmoke->gameObject()->activeInHierarchy());
}

TEST_F(CarTest, ComputerCarHoldsForTheBendsArcLength) {
  AE86Widget* ai = Car({0, 9.8f, 0}, true);
  ai->isLife = true;
  ai->UpdatePosition({0.0f, 10.0f, 0.0f});  // exactly on the centre circle
  ai->OnTriggerEnter2D(Trigger(a1, "checkIn"));
  EXPECT_TRUE(ai->aiHold);
  EXPECT_TRUE(ai->activeLock);
  EXPECT_NEAR(ai->aiHoldLen, 4.5f * 6.2831855f * 90.0f / 360.0f, 1e-3f);
  ai->mSpeed = 6.0f;
  Frames(ai, 200);
  EXPECT_FALSE(ai->aiHold);
  EXPECT_FALSE(ai->activeLock);
}


// The damped angle follow behind heading and slip: nearest equivalent of the target, no
// overshoot, a zero step changes nothing, an unbounded smooth time keeps the velocity.
TEST(AngleFollowTest, RulesOfTheFollow) {
  struct Case {
    float c, g, v, T, M, dt;
    float lo, hi;    // the result lies in [lo, hi]
    float vAfter;    // NAN: not checked
  };
  const Case cases[] = {
      {10.0f, 370.0f, 0.0f, 0.1f, 1000.0f, 1.0f / 60.0f, 10.0f, 10.0f, 0.0f},  // same angle
      {350.0f, 10.0f, 0.0f, 0.1f, 1000.0f, 1.0f / 60.0f, 350.0f, 370.0f, NAN},  // the short way up
      {0.0f, 90.0f, 0.0f, 0.2f, 1000.0f, 0.0f, 0.0f, 0.0f, 0.0f},              // dt 0
      {0.0f, 10.0f, 1000.0f, 0.1f, 1000.0f, 0.1f, 10.0f, 10.0f, 0.0f},         // would pass: stops on it
      {0.0f, 90.0f, 30.0f, INFINITY, 100.0f, 0.5f, 15.0f, 15.0f, 30.0f},       // keeps moving at v
  };
  for (const Case& k : cases) {
    float v = k.v;
    float r = AngleFollow(k.c, k.g, v, k.T, k.M, k.dt);
    EXPECT_GE(r, k.lo - 1e-3f) << k.c << " -> " << k.g;
    EXPECT_LE(r, k.hi + 1e-3f) << k.c << " -> " << k.g;
    if (!std::isnan(k.vAfter)) {
      EXPECT_NEAR(v, k.vAfter, 1e-3f) << k.c << " -> " << k.g;
    }
  }
}

TEST_F(CarTest, EndlessCatchUpHoldsLeadersBackAndBoostsStragglersToTwo) {
  race->gameMode = GameDrift::ENDLESS;
  auto* dir = eng::Scene::Current().CreateObject("director")->AddComponent<DirectorWidget>();
  dir->halfCamSize = {5.0f, 10.0f};
  race->gameDirector = dir;
  AE86Widget* me = Car({0, 2, 0}, false);
  AE86Widget* ai = Car({0, 3, 0}, true);
  race->mAE86 = me;
  me->mSpeed = 8.0f;
  me->isLife = ai->isLife = true;
  SegmentWidget* mine = road->GetComponent<SegmentWidget>();
  ASSERT_EQ(ai->curSegment, mine);

  // On the newest segment and 2 half screens ahead: held at half the player's speed.
  race->mSegs = {mine};
  ai->anchMvLen = 20.0f;
  ai->mSpeed = 9.0f;
  Frames(ai, 1);
  float a = ai->mLevelACC * DT;
  EXPECT_NEAR(ai->mSpeed, 4.0f, a + 1e-4f);
  // Already at or below half: set to the player's full speed for that frame.
  ai->mSpeed = 3.0f;
  Frames(ai, 1);
  EXPECT_NEAR(ai->mSpeed, 8.0f, a + 1e-4f);

  // Far behind on an older segment: a pickup boost of 3 is cut to 2.
  SegmentWidget* newer = eng::Scene::Current().CreateObject("newer")->AddComponent<SegmentWidget>();
  race->mSegs = {mine, newer};
  ai->anchMvLen = 0.0f;
  me->anchMvLen = 30.0f;
  ai->mSpeed = 1.0f;
  ai->DoubleSpeed();
  Frames(ai, 1);
  EXPECT_NEAR(ai->mAddSpeedRate, 2.0f - 2.0f * DT, 1e-4f);
}

TEST_F(CarTest, LevelRubberBandLetsThePlayerGainOnTheLeaderOnly) {
  AE86Widget* leader = Car({0, 3, 0}, true);
  AE86Widget* me = Car({0, 2, 0}, false);
  race->mAE86 = me;
  race->allAE86s = {leader, me};
  leader->mLevelMaxSpeed = me->mLevelMaxSpeed + 1.0f;
  leader->mLevelMaxDriftSpeed = me->mLevelMaxDriftSpeed + 1.0f;
  float cap0 = me->mLevelMaxSpeed, drift0 = me->mLevelMaxDriftSpeed, lead0 = leader->mLevelMaxSpeed;
  me->isLife = leader->isLife = true;
  Frames(me, 60);
  Frames(leader, 60);
  EXPECT_NEAR(me->mLevelMaxSpeed, cap0 + 0.25f, 1e-3f);
  EXPECT_NEAR(me->mLevelMaxDriftSpeed, drift0 + 0.25f, 1e-3f);
  EXPECT_FLOAT_EQ(leader->mLevelMaxSpeed, lead0);
}

TEST_F(CarTest, CheckpointsCountEachNewPieceAndNotARepeat) {
  for (LoadWidget* l : {s0, a1, s0, s0}) race->PointCheck(l);
  EXPECT_EQ(hud->nowScore, 3);
}

TEST_F(CarTest, RunEndHandsOverAfterTwoAndAHalfSecondsOrAfterAFinishAtOnce) {
  int passes = 0;
  hud->onPassPanel = [&] { ++passes; };
  eng::Time::SetTimeScale(0.02f);
  hud->GameFinish(false);
  EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_TRUE(hud->isEnd);
  EngineFrames(140);
  EXPECT_EQ(passes, 0);
  EngineFrames(20);
  EXPECT_EQ(passes, 1);
  EXPECT_FALSE(hud->isEnd);
  hud->GameFinish(true);
  EngineFrames(12);
  EXPECT_EQ(passes, 2);
  EXPECT_TRUE(hud->isSuccessful);
}

}  // namespace
