#pragma once
// Runs races one after another straight from the command line, before (and besides) the
// menus: prepares a race, counts down, starts it, and when the run ends records what the
// result screen records (place, stars, next level, ENDLESS records and history) and prepares
// the next one (or, in a headless run, ends the program so the report tells how the race
// went). Keeps the figures of the run's report.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

class RaceSession final : public eng::Component {
 public:
  /// Real seconds between a race being prepared and its start.
  float countdown = 3.0f;
  /// Real seconds between the HUD's hand-over after a run (0.1 s after a finish, 2.5 s
  /// after a crash) and the next race or the end of the program.
  float afterEnd = 0.5f;
  /// End the program when the first run ends instead of racing again.
  bool quitOnEnd = false;
  /// The game started at the menu: the menu prepares and starts races, and a run that ends
  /// goes back to it.
  bool toMenu = false;
  /// Brings the menu up (it prepares the next race); set by whoever built the menu.
  std::function<void()> showMenu;

  // The latest run's figures.
  std::string result = "running";
  /// Where the player's car crashed: segment path and road piece.
  std::string crashAt;
  int races = 0;
  int difficultyLevel = 0;
  int difficultyMax = 0;
  /// Distinct ENDLESS difficulty levels the player's car has driven on (a bit per level).
  unsigned difficultySeen = 0;
  /// The player came back to level 0 after having driven on the last level.
  bool difficultyWrapped = false;

  /// The session of the scene, or nullptr. Borrowed.
  static inline RaceSession* current = nullptr;

  /// Prepares a race and starts the countdown.
  void NextRace();
  /// A result screen has recorded the run and offers the way on: a headless run ends here.
  void ResultSettled();
  /// Adds the run's keys to the report.
  void Report() const;

  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  eng::Routine CountDown();
  eng::Routine AfterEnd();
  /// What the result screen would record for the run that just ended.
  void RecordResult();
  bool ending_ = false;
};
