// The desktop's bindings as the engine's input reports them: each action's keys and
// controller buttons, and the hold that Space and the controller's face buttons share.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/app/sdl/SdlInput.h"
#include "engine/input/Input.h"

using namespace eng;

namespace {

// Input is static and outlives each test, so it is reset on both sides. The 400 by 800 screen
// fixes where the emulated finger lands.
class InputBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Input::SetScreenSize(400, 800);
  }
  void TearDown() override { Input::Reset(); }
  // Collects the actions that went down this frame, in the order of the list below. Comparing the
  // whole vector also catches an action that fires when it should not.
  static std::vector<Action> ActionsDown() {
    std::vector<Action> out;
    for (Action a : {Action::Back, Action::Pause, Action::ToggleSound, Action::Fullscreen})
      if (Input::actionDown(a)) out.push_back(a);
    return out;
  }
  /// The emulated hold's phase this frame, or nothing when it is not held.
  static std::string Hold() {
    for (int i = 0; i < Input::touchCount(); ++i) {
      Touch t = Input::GetTouch(i);
      // Found by finger id rather than by index, so other touches in the list cannot be mistaken
      // for the hold.
      if (t.fingerId != Input::KEY_FINGER_ID) continue;
      switch (t.phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Stationary: return "held";
        case TouchPhase::Ended: return "ended";
        // Moved and Canceled end here, so an unexpected phase fails the comparison instead of
        // passing for no hold.
        default: return "other";
      }
    }
    return "";
  }
};

TEST_F(InputBindingsTest, EachActionAnswersToItsKeysAndButtonsForOneFrame) {
  struct Case {
    const char* name;
    std::function<void(bool)> press;
    std::vector<Action> actions;
  };
  // One callable per row serves both press (true) and release (false). Space, controller A and Q
  // expect an empty list: they must trigger none of the four actions.
  const Case cases[] = {
      {"Escape", [](bool d) { Input::InjectKey(Key::Escape, d); }, {Action::Back}},
      {"platform back", [](bool d) { Input::InjectKey(Key::AppBack, d); }, {Action::Back}},
      {"controller B", [](bool d) { Input::InjectPadButton(PadButton::B, d); }, {Action::Back}},
      {"P", [](bool d) { Input::InjectKey(Key::P, d); }, {Action::Pause}},
      {"controller Start", [](bool d) { Input::InjectPadButton(PadButton::Start, d); }, {Action::Pause}},
      {"M", [](bool d) { Input::InjectKey(Key::M, d); }, {Action::ToggleSound}},
      {"F11", [](bool d) { Input::InjectKey(Key::F11, d); }, {Action::Fullscreen}},
      {"Space", [](bool d) { Input::InjectKey(Key::Space, d); }, {}},
      {"controller A", [](bool d) { Input::InjectPadButton(PadButton::A, d); }, {}},
      {"Q", [](bool d) { Input::InjectKey(Key::Q, d); }, {}},
  };
  for (const Case& c : cases) {
    // Drops what the previous row left behind, so each row starts with nothing pressed.
    Input::Reset();
    c.press(true);
    // Injected events wait in a queue until a frame begins, so the press cannot be seen before
    // this call.
    Input::BeginFrame();
    EXPECT_EQ(ActionsDown(), c.actions) << c.name << " pressed";
    // backKeyDown must agree with Action::Back for every row, including the rows where both stay
    // silent.
    EXPECT_EQ(Input::backKeyDown(), c.actions == std::vector<Action>{Action::Back}) << c.name;
    Input::BeginFrame();
    EXPECT_EQ(ActionsDown(), std::vector<Action>{}) << c.name << " held: no repeat";
    c.press(false);
    Input::BeginFrame();
    EXPECT_EQ(ActionsDown(), std::vector<Action>{}) << c.name << " released";
  }
}

TEST_F(InputBindingsTest, SpaceAndTheFaceButtonsHoldOneFingerTogether) {
  Input::InjectPadButton(PadButton::A, true);
  Input::BeginFrame();
  EXPECT_EQ(Hold(), "began");
  // Half of the 400 by 800 screen set in SetUp.
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{200.0f, 400.0f})) << "at the screen centre";

  // A second source while the first holds: still one finger, no second landing.
  Input::InjectKey(Key::Space, true);
  Input::BeginFrame();
  EXPECT_EQ(Hold(), "held");
  EXPECT_EQ(Input::touchCount(), 1);
  // The hold ends with its last source, not its first: A goes up here, but the finger stays until
  // Space is released too.
  Input::InjectPadButton(PadButton::A, false);
  Input::BeginFrame();
  EXPECT_EQ(Hold(), "held") << "Space still holds";
  Input::InjectKey(Key::Space, false);
  Input::BeginFrame();
  EXPECT_EQ(Hold(), "ended");
  // The ended phase lasts one frame; after it the finger is gone from the list.
  Input::BeginFrame();
  EXPECT_EQ(Hold(), "");

  for (PadButton b : {PadButton::X, PadButton::Y}) {
    Input::InjectPadButton(b, true);
    Input::BeginFrame();
    EXPECT_EQ(Hold(), "began") << static_cast<int>(b);
    Input::InjectPadButton(b, false);
    Input::BeginFrame();
    EXPECT_EQ(Hold(), "ended") << static_cast<int>(b);
    // Lets the ended finger leave, so the next button in the loop begins a hold of its own.
    Input::BeginFrame();
  }
  // B is the back button, not a hold (a hold there would drift the car into every back press).
  Input::InjectPadButton(PadButton::B, true);
  Input::BeginFrame();
  EXPECT_EQ(Hold(), "");
  Input::InjectPadButton(PadButton::B, false);
  // Takes B's release out of the queue before the short tap below is queued.
  Input::BeginFrame();

  // A tap shorter than a frame is still seen: landing in one frame, lifting in the next.
  Input::InjectPadButton(PadButton::Y, true);
  Input::InjectPadButton(PadButton::Y, false);
  Input::BeginFrame();
  EXPECT_EQ(Hold(), "began");
  Input::BeginFrame();
  EXPECT_EQ(Hold(), "ended");
}

// What the window backend receives from SDL, through its own translation.
TEST_F(InputBindingsTest, SdlKeysAndControllerButtonsReachTheActions) {
  // SDL_Event is a union whose type tells which member is valid: key for these events, cbutton for
  // those built by pad below. Only the fields that identify the key or button are filled; the rest
  // stays zero.
  auto key = [](SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
  };
  auto pad = [](Uint8 b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = b;
    return e;
  };
  struct Case {
    const char* name;
    SDL_Event down, up;
    std::vector<Action> actions;
    // Whether the press starts the emulated finger. A row with no actions and no hold, such as the
    // shoulder button, checks that an unbound button does nothing.
    bool holds;
  };
  const Case cases[] = {
      {"Escape", key(SDLK_ESCAPE, true), key(SDLK_ESCAPE, false), {Action::Back}, false},
      {"Android back", key(SDLK_AC_BACK, true), key(SDLK_AC_BACK, false), {Action::Back}, false},
      {"P", key(SDLK_p, true), key(SDLK_p, false), {Action::Pause}, false},
      {"M", key(SDLK_m, true), key(SDLK_m, false), {Action::ToggleSound}, false},
      {"F11", key(SDLK_F11, true), key(SDLK_F11, false), {Action::Fullscreen}, false},
      {"Space", key(SDLK_SPACE, true), key(SDLK_SPACE, false), {}, true},
      {"pad A", pad(SDL_CONTROLLER_BUTTON_A, true), pad(SDL_CONTROLLER_BUTTON_A, false), {}, true},
      {"pad X", pad(SDL_CONTROLLER_BUTTON_X, true), pad(SDL_CONTROLLER_BUTTON_X, false), {}, true},
      {"pad Y", pad(SDL_CONTROLLER_BUTTON_Y, true), pad(SDL_CONTROLLER_BUTTON_Y, false), {}, true},
      {"pad B", pad(SDL_CONTROLLER_BUTTON_B, true), pad(SDL_CONTROLLER_BUTTON_B, false), {Action::Back}, false},
      {"pad Start", pad(SDL_CONTROLLER_BUTTON_START, true), pad(SDL_CONTROLLER_BUTTON_START, false),
       {Action::Pause}, false},
      {"pad shoulder", pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true),
       pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false), {}, false},
  };
  // A point mapping for Translate that changes nothing; key and button events carry no position to
  // map.
  auto same = [](float x, float y) { return Vec2{x, y}; };
  for (const Case& c : cases) {
    Input::Reset();
    Input::BeginFrame();
    // Unlike the injected events above, a translated one takes effect in the current frame, so the
    // checks follow with no BeginFrame in between.
    SdlInput::Translate(c.down, same, 400, 800);
    EXPECT_EQ(ActionsDown(), c.actions) << c.name;
    EXPECT_EQ(Hold(), c.holds ? "began" : "") << c.name;
    // The release needs a frame of its own. Sent in the same frame as the press it would count as
    // a short tap, and the hold would still read "began" instead of "ended".
    Input::BeginFrame();
    SdlInput::Translate(c.up, same, 400, 800);
    EXPECT_EQ(Hold(), c.holds ? "ended" : "") << c.name;
  }
}

TEST_F(InputBindingsTest, FocusLossDropsAHeldControllerButton) {
  Input::InjectPadButton(PadButton::A, true);
  Input::BeginFrame();
  // Asserted, because without a hold in place the checks after the reset would pass without
  // proving anything.
  ASSERT_EQ(Hold(), "began");
  // The reset stands for the focus loss. It removes the finger outright, so the next frame shows
  // no hold at all rather than an ended one.
  Input::Reset();
  Input::BeginFrame();
  EXPECT_EQ(Hold(), "");
  EXPECT_FALSE(Input::GetPadButton(PadButton::A));
  // The release that arrives later changes nothing.
  Input::InjectPadButton(PadButton::A, false);
  // With A no longer held, its queued release must not produce an "ended" phase for a finger that
  // is already gone.
  Input::BeginFrame();
  EXPECT_EQ(Hold(), "");
}

}  // namespace
