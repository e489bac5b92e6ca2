// Touch phases, mouse and Space emulation of the finger, keys and the UI pointer test.

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "tests/support/SceneReset.h"

using namespace eng;

namespace {

// What the backend does while it polls: events take effect at once, in the current frame.
namespace Feed {
void Touch(int id, TouchPhase p, Vec2 v) { Input::OnTouch(id, p, v.x, v.y); }
void Mouse(int button, bool down, Vec2 v) { Input::OnMouseButton(button, down, v.x, v.y); }
void Move(Vec2 v) { Input::OnMouseMove(v.x, v.y); }
}  // namespace Feed

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Input::SetPointerOverUI(nullptr);
    Input::SetScreenSize(400, 800);
  }
  void TearDown() override {
    Input::Reset();
    Input::SetPointerOverUI(nullptr);
  }
  /// The phases of every touch this frame, as (finger id, phase).
  static std::vector<std::pair<int, TouchPhase>> Phases() {
    std::vector<std::pair<int, TouchPhase>> out;
    for (int i = 0; i < Input::touchCount(); ++i)
      out.emplace_back(Input::GetTouch(i).fingerId, Input::GetTouch(i).phase);
    return out;
  }
};

using P = std::vector<std::pair<int, TouchPhase>>;
using enum TouchPhase;

TEST_F(InputTest, FingerGoesThroughItsPhasesFrameByFrame) {
  Input::BeginFrame();
  Feed::Touch(7, Began, {10, 20});
  EXPECT_EQ(Phases(), (P{{7, Began}}));
  EXPECT_TRUE(Input::realTouchActive());

  Input::BeginFrame();
  EXPECT_EQ(Phases(), (P{{7, Stationary}}));
  Feed::Touch(7, Moved, {15, 26});
  EXPECT_EQ(Phases(), (P{{7, Moved}}));
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{15, 26}));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{5, 6}));

  Input::BeginFrame();  // held still
  EXPECT_EQ(Phases(), (P{{7, Stationary}}));
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{0, 0}));

  Feed::Touch(3, Began, {100, 100});  // a second finger lands after the first
  Feed::Touch(7, Ended, {15, 26});
  EXPECT_EQ(Phases(), (P{{7, Ended}, {3, Began}}));
  Input::BeginFrame();
  EXPECT_EQ(Phases(), (P{{3, Stationary}}));
  Feed::Touch(3, Canceled, {100, 100});
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::realTouchActive());
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // out of range: a default touch
}

TEST_F(InputTest, TapWithinOneFrameIsSeenAsBeganThenEnded) {
  Input::BeginFrame();
  Feed::Touch(1, Began, {5, 5});
  Feed::Touch(1, Ended, {5, 5});
  EXPECT_EQ(Phases(), (P{{1, Began}}));
  Input::BeginFrame();
  EXPECT_EQ(Phases(), (P{{1, Ended}}));
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);

  // The same for a mouse click and a key press.
  Feed::Mouse(0, true, {1, 1});
  Feed::Mouse(0, false, {1, 1});
  Input::OnKey(Key::Escape, true);
  Input::OnKey(Key::Escape, false);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::backKeyDown());
  Input::BeginFrame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::backKeyDown());
  // "Up" lasts one frame too, with nothing else pressed meanwhile.
  Input::BeginFrame();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(InputTest, MouseIsFingerZeroWhileNoRealFingerTouches) {
  Input::BeginFrame();
  Feed::Move({50, 60});
  EXPECT_EQ(Input::touchCount(), 0);  // hovering is not a touch
  Feed::Mouse(0, true, {50, 60});
  EXPECT_EQ(Phases(), (P{{0, Began}}));
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{50, 60}));
  Input::BeginFrame();
  EXPECT_EQ(Phases(), (P{{0, Stationary}}));
  Feed::Move({70, 60});
  EXPECT_EQ(Phases(), (P{{0, Moved}}));
  EXPECT_EQ(Input::mousePosition(), (Vec2{70, 60}));

  // A real finger takes over: emulation stops while it is down.
  Feed::Touch(4, Began, {10, 10});
  EXPECT_EQ(Phases(), (P{{4, Began}}));
  Feed::Touch(4, Ended, {10, 10});
  Input::BeginFrame();
  Input::BeginFrame();
  EXPECT_EQ(Phases(), (P{{0, Stationary}}));  // the button is still held

  Feed::Mouse(0, false, {70, 60});
  EXPECT_EQ(Phases(), (P{{0, Ended}}));
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  // Other buttons never emulate a finger.
  Feed::Mouse(1, true, {0, 0});
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(5));
}

TEST_F(InputTest, SpaceHoldsLikeAFingerAtTheScreenCentre) {
  Input::BeginFrame();
  Input::OnKey(Key::Space, true);
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, Input::KEY_FINGER_ID);
  EXPECT_EQ(t.phase, Began);
  EXPECT_EQ(t.position, (Vec2{200, 400}));
  Input::BeginFrame();
  Input::OnKey(Key::Space, true);  // key repeat changes nothing
  EXPECT_EQ(Phases(), (P{{Input::KEY_FINGER_ID, Stationary}}));
  EXPECT_TRUE(Input::GetKey(Key::Space));
  EXPECT_FALSE(Input::GetKeyDown(Key::Space));
  Input::BeginFrame();
  Input::OnKey(Key::Space, false);
  EXPECT_EQ(Phases(), (P{{Input::KEY_FINGER_ID, Ended}}));
  Input::BeginFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, PointerOverUIAsksTheInstalledTest) {
  EXPECT_FALSE(Input::IsPointerOverUI());  // no UI layer yet
  std::vector<std::pair<int, Vec2>> asked;
  Input::SetPointerOverUI([&](int id, Vec2 pos) {
    asked.emplace_back(id, pos);
    return pos.y > 700;  // a button bar at the bottom
  });
  Input::BeginFrame();
  Feed::Touch(2, Began, {100, 750});
  Feed::Touch(5, Began, {100, 100});
  EXPECT_TRUE(Input::IsPointerOverUI(2));
  EXPECT_FALSE(Input::IsPointerOverUI(5));
  EXPECT_FALSE(Input::IsPointerOverUI(99));  // no such finger
  EXPECT_EQ(asked, (std::vector<std::pair<int, Vec2>>{{2, {100, 750}}, {5, {100, 100}}}));
  Feed::Move({10, 790});
  EXPECT_TRUE(Input::IsPointerOverUI());
  Input::OnKey(Key::Space, true);
  EXPECT_FALSE(Input::IsPointerOverUI(Input::KEY_FINGER_ID));
}

/// Records what Update sees of the first touch.
class TouchProbe : public Component {
 public:
  std::vector<std::pair<int, TouchPhase>> seen;
  void Update() override {
    if (Input::touchCount() > 0) seen.emplace_back(Input::GetTouch(0).fingerId, Input::GetTouch(0).phase);
  }
};

TEST_F(InputTest, InjectedEventsReachTheNextFramesUpdate) {
  ResetEngineState();
  auto* probe = Scene::Current().CreateObject("probe")->AddComponent<TouchProbe>();
  StepEngineFrame(1.0f / 60.0f);
  Input::InjectTouch(9, Began, {1, 2});
  EXPECT_EQ(Input::touchCount(), 0);  // queued until the next frame starts
  StepEngineFrame(1.0f / 60.0f);
  StepEngineFrame(1.0f / 60.0f);
  Input::InjectTouch(9, Ended, {1, 2});
  StepEngineFrame(1.0f / 60.0f);
  StepEngineFrame(1.0f / 60.0f);
  EXPECT_EQ(probe->seen, (P{{9, Began}, {9, Stationary}, {9, Ended}}));
  // Keys and the mouse take the same way.
  Input::InjectKey(Key::Escape, true);
  Input::InjectMouseButton(0, true, {3, 4});
  EXPECT_FALSE(Input::backKeyDown());
  StepEngineFrame(1.0f / 60.0f);
  EXPECT_TRUE(Input::backKeyDown());
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{3, 4}));
  Scene::Current().Clear();
}

}  // namespace
