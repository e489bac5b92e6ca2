#pragma once
// --monkey: random input of the kinds a script has, seeded by --seed, for as long as the run
// lasts: taps anywhere, taps on a random visible button, holds of random length (some of
// them sliding), the back key, and the focus going away and coming back. The script player
// asks it for the next frame's events and injects them as it injects a script's, so the
// monkey reaches the game exactly as a finger would. Screens are never named: whatever is on
// screen is what it presses.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/app/InputScript.h"

namespace eng {

class GameObject;

class InputMonkey final {
 public:
  explicit InputMonkey(uint32_t seed);

  /// Appends the events due at the start of the next frame to `out` (often none).
  void Next(std::vector<InputEvent>& out);
  /// Events made so far (a hold's down, moves and up each count).
  long events() const { return events_; }

  /// The total over every monkey of the run, for the report's monkey_events.
  static long eventCount();
  static void ResetCount();

 private:
  void StartSomething(std::vector<InputEvent>& out);
  bool TapRandomButton(std::vector<InputEvent>& out);
  Vec2 AnyPoint();
  int Frames(int least, int most);
  void Emit(std::vector<InputEvent>& out, InputEvent::Kind kind, Vec2 pos = {});

  std::mt19937 rng_;
  long events_ = 0;
  int holdLeft_ = 0;     // frames until the held finger lifts
  int awayLeft_ = 0;     // frames until the focus comes back
  int quietLeft_ = 0;    // frames before the next action
  Vec2 holdAt_;
  std::vector<GameObject*> elements_;  // reused: no allocation per action once warm
  std::vector<GameObject*> buttons_;
};

}  // namespace eng
