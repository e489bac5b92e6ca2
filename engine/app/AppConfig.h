#pragma once
// What the engine's command-line options set for one run of the application. The game's
// own options live in the game (GameOptions); CommandLine.cpp says how to add one.

#include <cstdint>
#include <optional>
#include <string>

namespace eng {

struct AppConfig {
  bool headless = false;
  long frames = -1;               // quit after this many frames (-1: run until closed)
  float fixedDt = -1.0f;          // < 0: headless default 1/60, windowed real time
  std::optional<uint32_t> seed;   // global random generator and ENDLESS track
  std::string input;              // --input: a script of input events (engine/app/InputScript.h)
  bool monkey = false;            // --monkey: random input events (engine/app/InputMonkey.h)
  std::string dumpUi;             // --dump-ui: the active interface elements at the end
  std::string screenshot;         // PNG file written at frame `screenshotAt`
  long screenshotAt = -1;         // -1: the last frame
  std::string report;             // JSON summary file, "-" for stdout
  std::string dataDir;
  std::string assetDir;           // read every asset from here instead of the built-in folders
  std::string lang;               // the device language as the platform reports it
  int windowW = 540;
  int windowH = 960;
  bool renderAll = false;         // headless: draw every frame, as a window does (not only captures)
  bool verbose = false;           // diagnostics (and the game's log lines) on stderr too
};

}  // namespace eng
