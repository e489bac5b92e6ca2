#pragma once
// Everything the command line can set for one run of the application.

#include <cstdint>
#include <optional>
#include <string>

namespace eng {

struct AppConfig {
  bool headless = false;
  long frames = -1;               // quit after this many frames (-1: run until closed)
  float fixedDt = -1.0f;          // < 0: headless default 1/60, windowed real time
  std::optional<uint32_t> seed;   // global random generator and ENDLESS track
  std::string mode;               // "level" | "endless" | "" (menu)
  int level = 0;
  bool autoplay = false;
  std::string screenshot;         // PNG file written at frame `screenshotAt`
  long screenshotAt = -1;         // -1: the last frame
  std::string report;             // JSON summary file, "-" for stdout
  std::string dataDir;
  std::string lang;               // the device language as the platform reports it
  int windowW = 540;
  int windowH = 960;
  bool demo = false;              // the engine's drawing demo scene instead of the game
  bool listTrack = false;         // print ENDLESS segment paths and exit
  uint32_t listTrackSeed = 0;
  int listTrackCount = 0;
  bool followOrder = false;
};

}  // namespace eng
