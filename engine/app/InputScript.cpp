/*
 * Reads a text script into frame-stamped events and plays them, together with an optional
 * monkey's, as injected input. Parse builds the list sorted by frame; InputScriptPlayer::Load
 * takes such a list over and plays what the next frame needs, and LateUpdate does the same from
 * then on. Play walks the list with next_ and hands each event to Apply, which turns it into
 * touches, an Escape key or a pause. A syntax error ends parsing with a message, whereas a click
 * that finds no button is counted in g_errors and printed.
 */
#include "engine/app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/app/InputMonkey.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiQuery.h"

namespace eng {

namespace {

int g_errors = 0;

bool Number(const std::string& s, long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool Coordinate(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// Script points are canvas units with y down from the top; the canvas's own y is up.
Vec2 ToScreen(Vec2 scriptPoint) {
  // The flip uses the canvas's current height: on a canvas 1280 high, script y 100 becomes canvas
  // y 1180.
  return Canvas::CanvasToScreen({scriptPoint.x, Canvas::Size().y - scriptPoint.y});
}

}  // namespace

int InputScript::errorCount() { return g_errors; }
void InputScript::ResetErrors() { g_errors = 0; }
void InputScript::CountError() { ++g_errors; }

// On failure out still holds the events of the lines before the bad one, so it is meaningful only
// after true.
bool InputScript::Parse(std::string_view text, const std::string& file, std::vector<InputEvent>& out,
                        std::string& error) {
  out.clear();
  std::istringstream in{std::string(text)};
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream words(raw);
    // Splitting on white space also drops a carriage return at the line's end.
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      error = file + ":" + std::to_string(lineNo) + ": " + why;
      return false;
    };
    InputEvent e;
    e.line = lineNo;
    if (!Number(w[0], e.frame) || e.frame < 0) return fail("'" + w[0] + "' is not a frame number (0 or more)");
    if (w.size() < 2) return fail("an action must follow the frame number");
    const std::string& a = w[1];
    const size_t args = w.size() - 2;
    auto point = [&](const char* name) {
      if (args != 2 || !Coordinate(w[2], e.pos.x) || !Coordinate(w[3], e.pos.y))
        return fail(std::string(name) + " needs X Y in canvas units");
      return true;
    };
    if (a == "down" || a == "move" || a == "tap") {
      e.kind = a == "down" ? InputEvent::Kind::Down : a == "move" ? InputEvent::Kind::Move : InputEvent::Kind::Tap;
      if (!point(a.c_str())) return false;
    } else if (a == "up") {
      if (args != 0) return fail("up takes no arguments");
      e.kind = InputEvent::Kind::Up;
    } else if (a == "click") {
      if (args < 1 || args > 2) return fail("click needs HANDLER [INDEX]");
      e.kind = InputEvent::Kind::Click;
      e.handler = w[2];
      if (args == 2) {
        long idx = 0;
        // The upper bound keeps the cast to int exact.
        if (!Number(w[3], idx) || idx < 0 || idx > 1000000) return fail("click INDEX must be a number 0 or more");
        e.index = static_cast<int>(idx);
      }
    } else if (a == "key") {
      if (args != 1 || w[2] != "back") return fail("key takes one key name: back");
      e.kind = InputEvent::Kind::KeyBack;
    } else if (a == "focus") {
      if (args != 1 || (w[2] != "lost" && w[2] != "gained")) return fail("focus is lost or gained");
      e.kind = w[2] == "lost" ? InputEvent::Kind::FocusLost : InputEvent::Kind::FocusGained;
    } else {
      return fail("unknown action '" + a + "' (down, move, up, tap, click, key, focus)");
    }
    out.push_back(std::move(e));
  }
  // Lines may stand in any order, but Play stops at the first event that is not due, so the list
  // has to be sorted. Stability keeps the file's order within a frame: a down and then an up, both
  // on frame 10, stay that way round.
  std::stable_sort(out.begin(), out.end(), [](const InputEvent& x, const InputEvent& y) { return x.frame < y.frame; });
  return true;
}

bool InputScript::Load(const std::string& file, std::vector<InputEvent>& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  std::ostringstream ss;
  // An empty file leaves ss empty, which Parse accepts as a script without events.
  ss << in.rdbuf();
  return Parse(ss.str(), file, out, error);
}

ZORVAN_COMPONENT(InputScriptPlayer);

InputScriptPlayer::InputScriptPlayer() = default;
InputScriptPlayer::~InputScriptPlayer() = default;

void InputScriptPlayer::SetMonkey(std::unique_ptr<InputMonkey> monkey) { monkey_ = std::move(monkey); }

void InputScriptPlayer::Load(std::vector<InputEvent> events) {
  events_ = std::move(events);
  next_ = 0;
  // Injects the next frame's events at once, since waiting for LateUpdate could let that frame
  // begin without them.
  Play(Time::frameCount() + 1);
}

void InputScriptPlayer::LateUpdate() { Play(Time::frameCount() + 1); }

void InputScriptPlayer::Play(long frame) {
  // The back key is released one Play after its press and before any new event, so back on frames
  // 5 and 6 gives press, release, press.
  if (keyUpPending_) {
    Input::InjectKey(Key::Escape, false);
    keyUpPending_ = false;
  }
  while (next_ < events_.size() && events_[next_].frame <= frame) Apply(events_[next_++]);
  if (monkey_) {
    monkeyEvents_.clear();
    monkey_->Next(monkeyEvents_);
    for (const InputEvent& e : monkeyEvents_) Apply(e);
  }
}

// Takes a canvas point with y up, unlike ToScreen. Both phases are injected together, and
// lastTouch_ stays as it was.
void InputScriptPlayer::Tap(Vec2 canvasPoint) {
  Vec2 s = Canvas::CanvasToScreen(canvasPoint);
  Input::InjectTouch(0, TouchPhase::Began, s);
  Input::InjectTouch(0, TouchPhase::Ended, s);
}

void InputScriptPlayer::Apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Down:
      lastTouch_ = ToScreen(e.pos);
      Input::InjectTouch(0, TouchPhase::Began, lastTouch_);
      break;
    case InputEvent::Kind::Move:
      lastTouch_ = ToScreen(e.pos);
      Input::InjectTouch(0, TouchPhase::Moved, lastTouch_);
      break;
    case InputEvent::Kind::Up:
      // An up carries no point, so the finger lifts where the last down or move put it.
      Input::InjectTouch(0, TouchPhase::Ended, lastTouch_);
      break;
    case InputEvent::Kind::Tap:
      // Only the flip is done here, as Tap itself converts to the screen.
      Tap({e.pos.x, Canvas::Size().y - e.pos.y});
      break;
    case InputEvent::Kind::Click: {
      bool outOfView = false;
      Button* b = UiQuery::FindButton(e.handler, e.index, &outOfView);
      // Without an index there is no row to ask a list for, so the click fails below.
      if (!b && e.index >= 0) {
        // A recycling list builds the row only once it is scrolled to.
        std::vector<ScrollView*> lists;
        UiQuery::RevealingLists(lists);
        for (ScrollView* s : lists)
          if (s->onRevealIndex(e.index) && (b = UiQuery::FindButton(e.handler, e.index, &outOfView))) break;
      }
      // The click is given up, but the events after it still play.
      if (!b || !b->rectTransform()) {
        InputScript::CountError();
        std::fprintf(stderr, "zorvan: %s:%d: click %s%s: no active, visible button with that handler\n",
                     file.c_str(), e.line, e.handler.c_str(),
                     e.index >= 0 ? (" " + std::to_string(e.index)).c_str() : "");
        break;
      }
      // Scrolling comes before canvasRect is read, as the tap has to land on the button's new
      // place.
      if (outOfView)
        if (ScrollView* s = UiQuery::ScrollViewOf(*b)) s->ScrollIntoView(*b->rectTransform());
      UiRect r = b->rectTransform()->canvasRect();
      Tap({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
      break;
    }
    case InputEvent::Kind::KeyBack:
      Input::InjectKey(Key::Escape, true);
      keyUpPending_ = true;
      break;
    case InputEvent::Kind::FocusLost:
      SetApplicationPaused(true);
      break;
    case InputEvent::Kind::FocusGained:
      SetApplicationPaused(false);
      break;
  }
}

}  // namespace eng
