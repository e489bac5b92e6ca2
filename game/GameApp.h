#pragma once
// The game's side of start-up: builds the scene for the options of this run (a race
// straight away, the menus, or a tool mode), and adds the game's keys to the report.

#include "engine/app/Application.h"
#include "game/GameOptions.h"

class GameApp final {
 public:
  /// Runs a tool mode that needs no frames (e.g. --list-track). Returns true if it ran.
  static bool RunTool(const GameOptions& options, int& exitCode);
  /// Builds the scene before the first frame, and adds the game's keys to the run's report.
  static bool Setup(eng::Application& app, const GameOptions& options = {});
};
