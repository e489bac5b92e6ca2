#include "engine/app/InputMonkey.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiQuery.h"

namespace eng {

namespace {

long g_events = 0;

// How the monkey spends its actions, in hundredths. Buttons get the most: random taps
// rarely land on one, and a screen is only left through its buttons or the back key.
constexpr int BUTTON_SHARE = 45;
constexpr int TAP_SHARE = 15;
constexpr int HOLD_SHARE = 27;
constexpr int BACK_SHARE = 10;
// The rest (3): the focus goes away.

// Frames between actions, and how long holds and absences last (60 frames a second).
constexpr int QUIET_LEAST = 2;
constexpr int QUIET_MOST = 40;
constexpr int HOLD_LEAST = 1;
constexpr int HOLD_MOST = 240;
constexpr int AWAY_LEAST = 1;
constexpr int AWAY_MOST = 120;
// One held frame in this many slides the finger a little.
constexpr int SLIDE_ONE_IN = 6;
constexpr float SLIDE_MOST = 40.0f;

}  // namespace

long InputMonkey::eventCount() { return g_events; }
void InputMonkey::ResetCount() { g_events = 0; }

InputMonkey::InputMonkey(uint32_t seed) : rng_(seed) {}

int InputMonkey::Frames(int least, int most) {
  return std::uniform_int_distribution<int>(least, most)(rng_);
}

Vec2 InputMonkey::AnyPoint() {
  Vec2 size = Canvas::Size();
  std::uniform_real_distribution<float> x(0.0f, size.x), y(0.0f, size.y);
  return {x(rng_), y(rng_)};
}

void InputMonkey::Emit(std::vector<InputEvent>& out, InputEvent::Kind kind, Vec2 pos) {
  InputEvent e;
  e.kind = kind;
  e.pos = pos;
  out.push_back(std::move(e));
  ++events_;
  ++g_events;
}

void InputMonkey::Next(std::vector<InputEvent>& out) {
  if (awayLeft_ > 0) {
    if (--awayLeft_ == 0) Emit(out, InputEvent::Kind::FocusGained);
    return;
  }
  if (holdLeft_ > 0) {
    if (--holdLeft_ == 0) {
      Emit(out, InputEvent::Kind::Up);
    } else if (Frames(1, SLIDE_ONE_IN) == 1) {
      std::uniform_real_distribution<float> d(-SLIDE_MOST, SLIDE_MOST);
      Vec2 size = Canvas::Size();
      holdAt_ = {std::clamp(holdAt_.x + d(rng_), 0.0f, size.x), std::clamp(holdAt_.y + d(rng_), 0.0f, size.y)};
      Emit(out, InputEvent::Kind::Move, holdAt_);
    }
    return;
  }
  if (quietLeft_ > 0) {
    --quietLeft_;
    return;
  }
  StartSomething(out);
  quietLeft_ = Frames(QUIET_LEAST, QUIET_MOST);
}

void InputMonkey::StartSomething(std::vector<InputEvent>& out) {
  int roll = Frames(0, 99);
  if ((roll -= BUTTON_SHARE) < 0) {
    if (!TapRandomButton(out)) Emit(out, InputEvent::Kind::Tap, AnyPoint());
  } else if ((roll -= TAP_SHARE) < 0) {
    Emit(out, InputEvent::Kind::Tap, AnyPoint());
  } else if ((roll -= HOLD_SHARE) < 0) {
    holdAt_ = AnyPoint();
    holdLeft_ = Frames(HOLD_LEAST, HOLD_MOST);
    Emit(out, InputEvent::Kind::Down, holdAt_);
  } else if ((roll -= BACK_SHARE) < 0) {
    Emit(out, InputEvent::Kind::KeyBack);
  } else {
    awayLeft_ = Frames(AWAY_LEAST, AWAY_MOST);
    Emit(out, InputEvent::Kind::FocusLost);
  }
}

bool InputMonkey::TapRandomButton(std::vector<InputEvent>& out) {
  // Only what a player could press now: active, interactable, on screen and, inside a
  // list, scrolled into its viewport.
  UiQuery::ActiveElements(elements_);
  buttons_.clear();
  for (GameObject* g : elements_) {
    Button* b = g->GetComponent<Button>();
    if (!b || !b->AcceptsPointer() || !UiQuery::Visible(*g)) continue;
    if (ScrollView* s = UiQuery::ScrollViewOf(*b); s && !s->InView(*b->rectTransform())) continue;
    buttons_.push_back(g);
  }
  if (buttons_.empty()) return false;
  GameObject* pick = buttons_[static_cast<size_t>(Frames(0, static_cast<int>(buttons_.size()) - 1))];
  UiRect r = pick->GetComponent<RectTransform>()->canvasRect();
  // Events carry script points: canvas units with y down from the top.
  Emit(out, InputEvent::Kind::Tap, {r.x + r.w * 0.5f, Canvas::Size().y - (r.y + r.h * 0.5f)});
  return true;
}

}  // namespace eng
