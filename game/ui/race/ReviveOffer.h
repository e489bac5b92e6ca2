#pragma once
// The one revive a crashed run is offered on the result screens: 8 s of game time shown as
// a radial fill from 1 to 0, a tick sound every 1.1 s from 0.1 s after it opens, and the
// "no thanks" button from 3 s in. The screens step it every frame while it is open and the
// rate prompt is not over them.

class ReviveOffer final {
 public:
  static constexpr float maxVideoTimeCount = 8.0f;

  float videoTimCount = 0.0f;
  float countDownTime = 0.0f;
  bool open = false;

  void Open() {
    videoTimCount = maxVideoTimeCount;
    countDownTime = 1.0f;
    open = true;
  }
  void Close() { open = false; }

  struct Step {
    bool tick = false;          // play "sfx_countdown"
    bool showNoThanks = false;  // 5 s or less remain
    bool expired = false;       // the offer ran out (closed now)
  };
  /// One frame of `dt` game seconds.
  Step Advance(float dt);
  /// The timer's fill amount, 1 at the start, 0 when it runs out.
  float Fill() const { return videoTimCount * 0.125f; }
};
