#pragma once
// What a race tells the screen that shows it while it runs: the end of the run, the score,
// speed levels, perfect releases, the tutorial's prompts and the finish celebration. The race
// defines it and calls it; the HUD implements it and the UI root hands it to the race with
// Bind, so nothing in the race or the cars knows the screens.

#include <cstdint>

class RaceHud {
 public:
  virtual ~RaceHud() = default;

  /// The player's run ended: at the finish (`suc`) or by a crash. The race calls it once
  /// per run (a revive starts a new one).
  virtual void GameFinish(bool suc) = 0;
  /// A new checkpoint was passed.
  virtual void AddScore(int64_t addNum) = 0;
  /// The player's car reached speed level `nowLevel` (1-based).
  virtual void UpdateSpeedLevel(int nowLevel) = 0;
  /// A release of the rope: perfect when it left the car close to the road's centre line.
  virtual void PerfectAdd(bool isPerfect) = 0;
  /// The tutorial prompt to show: 1 hold, 2 release.
  virtual void ActiveGuide(int step) = 0;
  /// The player released the rope while a prompt was up: the tutorial step is done.
  virtual void FinishGuide() = 0;
  /// The prompt on screen now: 0 none, 1 hold, 2 release.
  virtual int GuideStep() const = 0;
  /// The player touched during the hold prompt: it goes, the release prompt comes later.
  virtual void ClearHoldGuide() = 0;
  /// The player's car crossed the finish line.
  virtual void Celebrate() = 0;
  /// Checkpoints passed in the current run (a revive keeps counting).
  virtual int64_t Score() const = 0;

  /// The HUD the race talks to, or nullptr (tests and tools race without one). Borrowed;
  /// the binder clears it before the HUD goes away.
  static RaceHud* Current() { return current_; }
  static void Bind(RaceHud* hud) { current_ = hud; }

 private:
  static inline RaceHud* current_ = nullptr;
};
