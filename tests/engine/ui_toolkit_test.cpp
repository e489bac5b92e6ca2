// The interface toolkit on small scenes: layout, hit-testing and pointer routing, buttons,
// the pointer-over-UI answer the race's touch reading relies on, scroll views, animators
// and best-fit labels. Input goes through the same injection path a finger's does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/SceneReset.h"
#include "tests/support/UiParts.h"

using namespace eng;

namespace {

constexpr float STEP = UI_TEST_STEP;

class UiToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    UseUiTestScreen();
    root = Scene::Current().CreateObject("Canvas");
    canvas = root->AddComponent<Canvas>();
    Scene::Current().CreateObject("EventSystem")->AddComponent<EventSystem>();
  }
  void TearDown() override {
    ResetEngineState();
  }

  RectTransform* El(GameObject* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size,
                    Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* g = Scene::Current().CreateObject(name, parent ? parent : root);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin, rt->anchorMax = anchorMax, rt->pivot = pivot;
    rt->anchoredPosition = pos, rt->sizeDelta = size;
    return rt;
  }
  /// A centred box with a picture-less image (a raycast target).
  RectTransform* Box(GameObject* parent, const char* name, Vec2 pos, Vec2 size) {
    return UiBox(parent ? parent : root, name, pos, size);
  }
  Button* MakeButton(GameObject* parent, const char* name, Vec2 pos, Vec2 size, int* clicks) {
    Button* b = UiButton(parent ? parent : root, name, name, -1, pos, size);
    b->onClick = [clicks](Button&) { ++*clicks; };
    return b;
  }

  static Vec2 Centre() { return Canvas::Size() * 0.5f; }
  /// Canvas point to the pixels Input reports.
  static Vec2 Px(Vec2 canvasPoint) { return Canvas::CanvasToScreen(canvasPoint); }
  void Frame() { StepEngineFrame(STEP); }
  void Touch(TouchPhase phase, Vec2 canvasPoint) {
    Input::InjectTouch(0, phase, Px(canvasPoint));
    Frame();
  }

  GameObject* root = nullptr;
  Canvas* canvas = nullptr;
};

void ExpectRect(const UiRect& r, float x, float y, float w, float h, const char* what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.w, w, 0.01f) << what;
  EXPECT_NEAR(r.h, h, 0.01f) << what;
}

TEST_F(UiToolkitTest, AnchorsPivotOffsetsNestingAndScalePlaceElements) {
  const Vec2 c = Canvas::Size();
  ASSERT_NEAR(c.x, 720.0f, 0.01f);
  ASSERT_NEAR(c.y, 720.0f / 0.56f, 0.05f);

  struct Case {
    const char* what;
    Vec2 amin, amax, pos, size, pivot;
    UiRect want;
  };
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {0.5f, 0.5f}, {c.x / 2 - 40, c.y / 2 - 5, 100, 50}},
      {"top-right corner", {1, 1}, {1, 1}, {-5, -5}, {50, 40}, {1, 1}, {c.x - 55, c.y - 45, 50, 40}},
      {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {30, 30}, {0, 0}, {0, 0, 30, 30}},
      {"stretched across the top", {0, 1}, {1, 1}, {0, -10}, {-40, 80}, {0.5f, 1}, {20, c.y - 90, c.x - 40, 80}},
  };
  for (const Case& k : cases) {
    RectTransform* rt = El(nullptr, k.what, k.amin, k.amax, k.pos, k.size, k.pivot);
    ExpectRect(rt->canvasRect(), k.want.x, k.want.y, k.want.w, k.want.h, k.what);
  }

  // Offsets stretch an element inside its parent; the child follows its parent's placement.
  RectTransform* panel = El(nullptr, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  RectTransform* inner = El(panel->gameObject(), "inner", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  inner->SetOffsetMin({10, 20});
  inner->SetOffsetMax({-30, -5});
  ExpectRect(inner->canvasRect(), c.x / 2 - 90, c.y / 2 - 30, 160, 75, "stretched child");
  // Scale acts about the parent's pivot and carries the child along.
  panel->gameObject()->transform().SetLocalScale({2, 2, 1});
  ExpectRect(inner->canvasRect(), c.x / 2 - 180, c.y / 2 - 60, 320, 150, "scaled parent");
  EXPECT_TRUE(inner->Contains({c.x / 2 - 170, c.y / 2}));
  EXPECT_FALSE(inner->Contains({c.x / 2 - 190, c.y / 2}));
}

TEST_F(UiToolkitTest, HitTestTakesTheTopmostRaycastTargetInHierarchyOrder) {
  const Vec2 m = Centre();
  RectTransform* back = Box(nullptr, "back", {0, 0}, {300, 300});
  RectTransform* front = Box(nullptr, "front", {0, 0}, {100, 100});
  RectTransform* deco = Box(nullptr, "deco", {0, 0}, {60, 60});
  deco->gameObject()->GetComponent<Image>()->raycastTarget = false;

  // Later siblings lie on top; a decoration lets the pointer through.
  ASSERT_NE(EventSystem::HitTest(m), nullptr);
  EXPECT_EQ(EventSystem::HitTest(m)->gameObject(), front->gameObject());
  EXPECT_EQ(EventSystem::HitTest(m + Vec2{120, 0})->gameObject(), back->gameObject());
  EXPECT_EQ(EventSystem::HitTest(m + Vec2{200, 0}), nullptr);

  // Children lie on top of their parent, whatever the sibling order above them.
  RectTransform* child = Box(back->gameObject(), "child", {0, -120}, {40, 40});
  EXPECT_EQ(EventSystem::HitTest(m + Vec2{0, -120})->gameObject(), child->gameObject());
  back->gameObject()->transform().SetSiblingIndex(2);
  EXPECT_EQ(EventSystem::HitTest(m)->gameObject(), back->gameObject()) << "moved on top";

  // Inactive elements and fully transparent groups catch nothing.
  back->gameObject()->SetActive(false);
  EXPECT_EQ(EventSystem::HitTest(m)->gameObject(), front->gameObject());
  front->alpha = 0.0f;
  EXPECT_EQ(EventSystem::HitTest(m), nullptr);
}

TEST_F(UiToolkitTest, AClickNeedsPressAndReleaseOnTheSameButton) {
  int a = 0, b = 0;
  MakeButton(nullptr, "A", {-100, 0}, {120, 80}, &a);
  Button* bb = MakeButton(nullptr, "B", {100, 0}, {120, 80}, &b);
  const Vec2 atA = Centre() + Vec2{-100, 0}, atB = Centre() + Vec2{100, 0};

  Touch(TouchPhase::Began, atA);
  EXPECT_EQ(a, 0) << "nothing before the release";
  Touch(TouchPhase::Ended, atA);
  EXPECT_EQ(a, 1);

  // Pressed on A, released on B: neither.
  Touch(TouchPhase::Began, atA);
  Touch(TouchPhase::Moved, atB);
  Touch(TouchPhase::Ended, atB);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);

  // Sliding off and back on before the release still clicks.
  Touch(TouchPhase::Began, atB);
  EXPECT_TRUE(bb->pressed());
  EXPECT_LT(bb->rectTransform()->pressScale, 1.0f) << "pressed look";
  Touch(TouchPhase::Moved, atA);
  Touch(TouchPhase::Moved, atB);
  Touch(TouchPhase::Ended, atB);
  EXPECT_EQ(b, 1);
  EXPECT_FALSE(bb->pressed());
  EXPECT_EQ(bb->rectTransform()->pressScale, 1.0f);

  // A tap within one frame (press and release fed together) clicks once.
  Input::InjectTouch(0, TouchPhase::Began, Px(atB));
  Input::InjectTouch(0, TouchPhase::Ended, Px(atB));
  Frame();
  Frame();
  EXPECT_EQ(b, 2);

  // Not interactable: grey and deaf.
  bb->interactable = false;
  Touch(TouchPhase::Began, atB);
  Touch(TouchPhase::Ended, atB);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(bb->currentTint().r, bb->disabledTint.r);
}

// Focus lost with a finger down: the press is cancelled in the first frame without touches
// (no click, the pressed look gone), and the next press works as ever.
TEST_F(UiToolkitTest, AFingerThatVanishesWhileHeldIsCancelled) {
  int clicks = 0;
  Button* b = MakeButton(nullptr, "B", {0, 0}, {120, 80}, &clicks);
  Touch(TouchPhase::Began, Centre());
  Frame();
  ASSERT_TRUE(b->pressed());
  Input::Reset();
  Frame();
  EXPECT_FALSE(b->pressed());
  EXPECT_EQ(clicks, 0);
  for (int i = 0; i < 3; ++i) Frame();  // quiet frames read no pointer
  Touch(TouchPhase::Began, Centre());
  Touch(TouchPhase::Ended, Centre());
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiToolkitTest, AFingerKeepsTheAnswerItsPressBeganWith) {
  int clicks = 0;
  MakeButton(nullptr, "pause", {0, 300}, {100, 100}, &clicks);
  const Vec2 onButton = Centre() + Vec2{0, 300}, onRace = Centre() + Vec2{0, -300};

  // The mouse hovering is asked about where it is.
  Input::InjectMouseMove(Px(onButton));
  Frame();
  EXPECT_TRUE(Input::IsPointerOverUI());

  // A press on the button stays "over the interface" while it slides onto the race...
  Touch(TouchPhase::Began, onButton);
  EXPECT_TRUE(Input::IsPointerOverUI(0));
  Touch(TouchPhase::Moved, onRace);
  EXPECT_TRUE(Input::IsPointerOverUI(0));
  Touch(TouchPhase::Ended, onRace);
  EXPECT_TRUE(Input::IsPointerOverUI(0)) << "in the frame it lifts too";

  // ...and a press on the race stays on the race when it slides over the button.
  Frame();
  Touch(TouchPhase::Began, onRace);
  EXPECT_FALSE(Input::IsPointerOverUI(0));
  Touch(TouchPhase::Moved, onButton);
  EXPECT_FALSE(Input::IsPointerOverUI(0));
  Touch(TouchPhase::Ended, onButton);
  EXPECT_EQ(clicks, 0);
}

class ScrollFixture : public UiToolkitTest {
 protected:
  void SetUp() override {
    UiToolkitTest::SetUp();
    view = Box(nullptr, "view", {0, 0}, {200, 200});
    scroll = view->gameObject()->AddComponent<ScrollView>();
    // Content 600 high hanging from the viewport's top.
    content = El(view->gameObject(), "content", {0, 1}, {1, 1}, {0, 0}, {0, 600}, {0.5f, 1});
    scroll->content = content;
    scroll->onValueChanged = [this](Vec2 v) { values.push_back(v.y); };
    for (int i = 0; i < 6; ++i) {
      std::string name = "row" + std::to_string(i);
      rows.push_back(MakeButton(content->gameObject(), name.c_str(), {0, 250.0f - 100.0f * i}, {180, 90}, &clicks));
    }
  }
  float Top() const { return content->anchoredPosition.y; }
  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollView* scroll = nullptr;
  std::vector<Button*> rows;
  std::vector<float> values;
  int clicks = 0;
};

TEST_F(ScrollFixture, DragMovesTheContentAndCancelsTheRowsClick) {
  const Vec2 m = Centre();
  EXPECT_NEAR(scroll->normalizedPosition().y, 1.0f, 1e-4f);
  Touch(TouchPhase::Began, m);
  for (int i = 1; i <= 10; ++i) Touch(TouchPhase::Moved, m + Vec2{0, 10.0f * i});
  EXPECT_NEAR(Top(), 100.0f, 0.01f) << "the content follows the finger";
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.75f, 1e-3f);  // 100 of 400
  ASSERT_FALSE(values.empty());
  EXPECT_NEAR(values.back(), 0.75f, 1e-3f);
  Touch(TouchPhase::Ended, m + Vec2{0, 100});
  EXPECT_EQ(clicks, 0) << "a drag is no click";

  // Inertia carries the content on after the release, slowing down, and then stops.
  float before = Top();
  Frame();
  float after1 = Top();
  Frame();
  float after2 = Top();
  EXPECT_GT(after1, before);
  EXPECT_GT(after2 - after1, 0.0f);
  EXPECT_LT(after2 - after1, after1 - before);
  for (int i = 0; i < 600; ++i) Frame();
  EXPECT_EQ(scroll->velocity().y, 0.0f);
  EXPECT_LE(Top(), 400.0f + 0.06f) << "never left past the end";

  // A tap that does not move clicks the row under it.
  scroll->SetNormalizedPosition({0, 1});
  Touch(TouchPhase::Began, m + Vec2{0, 50});
  Touch(TouchPhase::Ended, m + Vec2{0, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollFixture, PastAnEndTheContentGivesWayLessAndSpringsBack) {
  const Vec2 m = Centre();
  Touch(TouchPhase::Began, m);
  for (int i = 1; i <= 10; ++i) Touch(TouchPhase::Moved, m - Vec2{0, 10.0f * i});
  EXPECT_LT(Top(), 0.0f);
  EXPECT_GT(Top(), -100.0f) << "rubber band: less than the finger's 100";
  Touch(TouchPhase::Ended, m - Vec2{0, 100});
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(Top(), 0.0f, 0.06f);
}

TEST_F(ScrollFixture, ClipsToTheViewportAndScrollsARowIntoView) {
  RectTransform* last = rows.back()->rectTransform();
  EXPECT_FALSE(scroll->InView(*last));
  // Outside the viewport a row cannot be hit, even though it lies under the point.
  Vec2 lastCentre{last->canvasRect().x + 90, last->canvasRect().y + 45};
  EXPECT_EQ(EventSystem::HitTest(lastCentre), nullptr);
  scroll->ScrollIntoView(*last);
  EXPECT_TRUE(scroll->InView(*last));
  // Its bottom edge (5 above the content's) meets the viewport's bottom.
  EXPECT_NEAR(Top(), 395.0f, 0.01f);
  EXPECT_NEAR(values.back(), 1.0f - 395.0f / 400.0f, 1e-4f);
}

class Receiver : public Component, public AnimationEventReceiver {
 public:
  void OnAnimationEvent(std::string_view name) override { events.emplace_back(name); }
  std::vector<std::string> events;
};

Animator* MakeAnimator(GameObject* g) {
  auto* a = g->AddComponent<Animator>();
  AnimatorState in{"in", 0, {}};
  in.clip.length = 0.5f;
  AnimTrack scale;
  scale.property = AnimProperty::Scale;
  scale.target = g;
  scale.keys = {{0.0f, {0, 0}, EaseType::Linear}, {0.5f, {1, 1}, EaseType::Linear}};
  in.clip.tracks.push_back(scale);
  in.clip.events.push_back({0.5f, "OnAfterAnimIn"});
  AnimatorState out{"out", 1, {}};
  out.clip.length = 0.25f;
  AnimTrack alpha;
  alpha.property = AnimProperty::Alpha;
  alpha.target = g;
  alpha.keys = {{0.0f, {1}, EaseType::Linear}, {0.25f, {0}, EaseType::InSine}};
  out.clip.tracks.push_back(alpha);
  a->states = {in, out};
  return a;
}

TEST_F(UiToolkitTest, AnimatorPlaysTheStateAnimStateSelectsAndFiresItsEvents) {
  RectTransform* rt = El(nullptr, "panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* rx = rt->gameObject()->AddComponent<Receiver>();
  Animator* anim = MakeAnimator(rt->gameObject());

  Frame();  // enters "in" at its first key
  EXPECT_EQ(anim->currentStateName(), "in");
  EXPECT_NEAR(rt->gameObject()->transform().localScale().x, 0.0f, 1e-5f);
  for (int i = 0; i < 15; ++i) Frame();  // 0.25 s
  EXPECT_NEAR(rt->gameObject()->transform().localScale().x, 0.5f, 0.02f);
  EXPECT_TRUE(rx->events.empty());
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NEAR(rt->gameObject()->transform().localScale().x, 1.0f, 1e-5f) << "holds its last key";
  EXPECT_EQ(rx->events, (std::vector<std::string>{"OnAfterAnimIn"})) << "once";

  // A change of the parameter applies at the next update; until then the old length stands.
  anim->SetInteger(Animator::ANIM_STATE, 1);
  EXPECT_FLOAT_EQ(anim->GetCurrentStateLength(), 0.5f);
  Frame();
  EXPECT_FLOAT_EQ(anim->GetCurrentStateLength(), 0.25f);
  EXPECT_EQ(anim->currentStateName(), "out");

  // Game-time clips stand still at time scale 0; real-time ones go on.
  Time::SetTimeScale(0.0f);
  float alpha = rt->alpha;
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(rt->alpha, alpha);
  anim->realTime = true;
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_NEAR(rt->alpha, 0.0f, 1e-5f);

  // Shown again: the entry restarts.
  anim->SetInteger(Animator::ANIM_STATE, 0);
  rt->gameObject()->SetActive(false);
  rt->gameObject()->SetActive(true);
  Frame();
  EXPECT_EQ(anim->currentStateName(), "in");
  EXPECT_NEAR(anim->stateTime(), 0.0f, 1e-6f);
}

TEST_F(UiToolkitTest, BestFitShrinksLongTextsIntoTheirBoxOnly) {
  RectTransform* rt = El(nullptr, "label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {220, 60});
  auto* label = rt->gameObject()->AddComponent<Label>();
  label->fontSize = 40.0f;
  label->bestFit = true;
  label->minSize = 14.0f;
  label->SetText("GO");
  EXPECT_FLOAT_EQ(label->drawnFontSize(), 40.0f) << "a short text keeps its size";

  label->SetText("ГЕНЕРАЛЬНАЯ РЕПЕТИЦИЯ ЗАЕЗДА");
  float shrunk = label->drawnFontSize();
  EXPECT_LT(shrunk, 40.0f);
  EXPECT_GE(shrunk, 14.0f);
  Vec2 size = label->drawnSize();
  EXPECT_LE(size.x, 220.5f);
  EXPECT_LE(size.y, 60.5f);

  // Without best fit the text keeps its size and overflows.
  label->bestFit = false;
  label->SetText("ГЕНЕРАЛЬНАЯ РЕПЕТИЦИЯ ЗАЕЗДА!");
  EXPECT_FLOAT_EQ(label->drawnFontSize(), 40.0f);
  EXPECT_GT(label->drawnSize().y, 60.0f);
}

}  // namespace
