#pragma once
// Runs the game's own race scene in the test process, without a window or drawing, on a
// fixed 1/60 s step: the same set-up as `zorvan --mode ...`, stepped frame by frame.

#include <functional>
#include <memory>
#include <string>

#include "engine/app/AppConfig.h"
#include "game/GameOptions.h"
#include "tests/support/TempDataDir.h"

namespace eng {
class Application;
}
class GameDrift;
class RaceSession;

class RaceHarness {
 public:
  /// `game` and `config` as the command line would give them (mode, level, autoplay; seed).
  /// A fresh data directory is made for the run's profile.
  explicit RaceHarness(GameOptions game, eng::AppConfig config = {});
  ~RaceHarness();
  RaceHarness(const RaceHarness&) = delete;
  RaceHarness& operator=(const RaceHarness&) = delete;

  bool ok() const { return ok_; }
  void Frames(int n);
  /// Steps until `done` holds or `maxFrames` have run; true when it held.
  bool Until(const std::function<bool()>& done, int maxFrames);
  GameDrift* race() const;
  RaceSession* session() const;
  int frames() const { return frames_; }

  /// Clears the scene and the engine's services and forgets the seed and the run's counters
  /// (the pools and the segment cache drop what died with the scene by themselves).
  static void ResetWorld();

 private:
  std::unique_ptr<eng::Application> app_;
  TempDataDir dataDir_;
  bool ok_ = false;
  int frames_ = 0;
};
