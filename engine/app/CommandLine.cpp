#include "engine/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace eng {

const char* Usage() {
  return "usage: zorvan [options]\n"
         "  --headless                   no window, no sound device, software drawing\n"
         "  --frames N                   quit after N frames\n"
         "  --fixed-dt S                 every frame advances exactly S seconds (headless default 1/60)\n"
         "  --seed S                     seed for the global random generator and the ENDLESS track\n"
         "  --mode level|endless         start straight into a race of that mode\n"
         "  --level K                    the level of a LEVEL race (0-based)\n"
         "  --autoplay                   the built-in driver plays the player's car\n"
         "  --screenshot FILE            write a PNG of the last frame (or of --screenshot-at N)\n"
         "  --screenshot-at N            the frame to capture\n"
         "  --report FILE|-              a JSON summary when the run ends\n"
         "  --data-dir DIR               where preferences and screenshots live\n"
         "  --lang CODE                  the device language as the platform would report it (e.g. de_DE)\n"
         "  --list-track SEED COUNT [--follow-order]   print the first COUNT ENDLESS segment paths\n"
         "  --window WxH                 window size (default 540x960)\n"
         "  --demo                       the engine's drawing demo scene\n"
         "  --help                       this text\n";
}

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e;
}

bool ParseFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  AppConfig& c = r.config;
  auto fail = [&](std::string msg) {
    r.ok = false;
    r.error = std::move(msg);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      r.help = true;
    } else if (a == "--headless") {
      c.headless = true;
    } else if (a == "--autoplay") {
      c.autoplay = true;
    } else if (a == "--demo") {
      c.demo = true;
    } else if (a == "--follow-order") {
      c.followOrder = true;
    } else if (a == "--frames") {
      if (!value(v) || !ParseNumber(v, c.frames) || c.frames < 0) return fail("--frames needs a count >= 0");
    } else if (a == "--fixed-dt") {
      if (!value(v) || !ParseFloat(v, c.fixedDt) || c.fixedDt <= 0.0f || c.fixedDt > 1.0f)
        return fail("--fixed-dt needs seconds in (0, 1]");
    } else if (a == "--seed") {
      uint32_t s = 0;
      if (!value(v) || !ParseNumber(v, s)) return fail("--seed needs an unsigned 32-bit number");
      c.seed = s;
    } else if (a == "--mode") {
      if (!value(v) || (v != "level" && v != "endless")) return fail("--mode is level or endless");
      c.mode = v;
    } else if (a == "--level") {
      if (!value(v) || !ParseNumber(v, c.level) || c.level < 0) return fail("--level needs a level index >= 0");
    } else if (a == "--screenshot") {
      if (!value(c.screenshot) || c.screenshot.empty()) return fail("--screenshot needs a file");
    } else if (a == "--screenshot-at") {
      if (!value(v) || !ParseNumber(v, c.screenshotAt) || c.screenshotAt < 1)
        return fail("--screenshot-at needs a frame number >= 1");
    } else if (a == "--report") {
      if (!value(c.report) || c.report.empty()) return fail("--report needs a file or -");
    } else if (a == "--data-dir") {
      if (!value(c.dataDir) || c.dataDir.empty()) return fail("--data-dir needs a directory");
    } else if (a == "--lang") {
      if (!value(c.lang)) return fail("--lang needs a language code");
    } else if (a == "--list-track") {
      std::string count;
      if (!value(v) || !value(count) || !ParseNumber(v, c.listTrackSeed) ||
          !ParseNumber(count, c.listTrackCount) || c.listTrackCount < 0)
        return fail("--list-track needs SEED COUNT");
      c.listTrack = true;
    } else if (a == "--window") {
      size_t x = 0;
      if (!value(v) || (x = v.find('x')) == std::string::npos ||
          !ParseNumber(v.substr(0, x), c.windowW) || !ParseNumber(v.substr(x + 1), c.windowH) ||
          c.windowW < 64 || c.windowH < 64 || c.windowW > 8192 || c.windowH > 8192)
        return fail("--window needs WxH, e.g. 540x960");
    } else {
      return fail("unknown option " + a);
    }
  }
  return r;
}

}  // namespace eng
