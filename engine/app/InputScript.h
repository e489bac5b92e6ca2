#pragma once
// --input FILE: a script of input events, one a line, "FRAME ACTION [ARGS]", applied at the
// start of frame FRAME (counted as --frames and --screenshot-at count: the first frame is
// 1; 0 also means the first) through the same injection path as a finger:
//   down X Y | move X Y | up | tap X Y     finger 0; X, Y canvas units, 720 wide, y down from the top
//   click HANDLER [INDEX]                  a tap at the centre of the active, visible button with
//                                          that handler (INDEX picks among repeated ones), scrolled
//                                          into view first
//   key back | focus lost | focus gained
// "#" starts a comment. A malformed line stops the run with the file and line; a click
// whose button is not there is counted (errorCount, the report's input_errors) and named
// on stderr.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class InputMonkey;

struct InputEvent {
  enum class Kind { Down, Move, Up, Tap, Click, KeyBack, FocusLost, FocusGained };
  long frame = 0;
  Kind kind = Kind::Tap;
  Vec2 pos;             // canvas units, y down from the top
  std::string handler;  // click
  int index = -1;       // click
  int line = 0;
};

class InputScript final {
 public:
  /// Parses a script; false with "FILE:LINE: problem" in `error`.
  static bool Parse(std::string_view text, const std::string& file, std::vector<InputEvent>& out,
                    std::string& error);
  static bool Load(const std::string& file, std::vector<InputEvent>& out, std::string& error);

  /// Clicks that found no button, over the run.
  static int errorCount();
  static void ResetErrors();
  static void CountError();
};

/// Plays a parsed script, and the monkey's events when it has one: events for the next
/// frame are injected at the end of this one.
class InputScriptPlayer final : public Component {
 public:
  InputScriptPlayer();
  ~InputScriptPlayer() override;
  std::string file;  // for messages
  /// Takes the events (sorted by frame, stable) and injects those due at the first frame.
  void Load(std::vector<InputEvent> events);
  /// Injects every event due up to `frame` that has not been played yet.
  void Play(long frame);
  bool finished() const { return next_ >= events_.size() && !keyUpPending_; }
  /// From now on, every frame also plays what the monkey makes, after the script's events.
  void SetMonkey(std::unique_ptr<InputMonkey> monkey);

  void LateUpdate() override;

 private:
  void Apply(const InputEvent& e);
  void Tap(Vec2 canvasPoint);
  std::vector<InputEvent> events_;
  std::unique_ptr<InputMonkey> monkey_;
  std::vector<InputEvent> monkeyEvents_;  // reused every frame
  size_t next_ = 0;
  bool keyUpPending_ = false;
  Vec2 lastTouch_;
};

}  // namespace eng
