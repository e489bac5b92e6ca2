/*
 * Turns the argument list into an AppConfig through a table of options. The constructor fills the
 * table with rows whose readers write into config_; Add and its shorthands also bind rows to a
 * caller's variables. Parse looks each argument up, hands the option its values and stops at the
 * first message a reader returns. An empty message means success, so an error text must not be
 * empty. Every variable a row writes to must outlive the last Parse.
 */
#include "engine/app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace eng {

namespace {

// The column where the help texts start in --help.
constexpr size_t HELP_COLUMN = 31;

// A seed is 32 bits; the player may write it signed or unsigned (-1 and 4294967295 are the
// same seed), as the generators take it as a signed 32-bit number.
bool ParseSeed(const std::string& s, uint32_t& out) {
  long long v = 0;
  // Read as 64 bits first, so both spellings fit before the range test: -1 passes and the cast
  // below wraps it to 4294967295, while 4294967296 is refused.
  if (!CommandLine::ParseInt(s, v) || v < std::numeric_limits<int32_t>::min() ||
      v > std::numeric_limits<uint32_t>::max())
    return false;
  out = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

// The whole text has to be the number: from_chars skips no blanks and takes no plus sign, and p ==
// e refuses a tail. On "12x" this returns false, yet out already holds 12.
bool CommandLine::ParseInt(const std::string& s, long long& out) {
  const char* b = s.data();
  const char* e = s.data() + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return !s.empty() && ec == std::errc() && p == e;
}

// strtof leaves end at the first character it cannot use, so "0.5s" fails the comparison. It also
// reads "inf" and turns overflow into infinity, which isfinite refuses. out is written even on
// failure.
bool CommandLine::ParseFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

CommandLine::CommandLine(std::string program) : program_(std::move(program)) {
  // The readers capture config_ itself through this reference; that holds because the table cannot
  // be copied and Parse resets config_ in place.
  AppConfig& c = config_;
  // The engine's options, in the order --help lists them. Adding one: a field in AppConfig
  // and one row here (Flag, Int, Long or Text for the common kinds, Add with a Reader for
  // anything else). Nothing else changes: the parser, --help and the error text follow.
  Flag("--headless", "no window, no sound device, software drawing", c.headless);
  // 0 is allowed and leaves the budget spent before the first frame. Application::Finished takes a
  // negative count as no limit, so the range keeps that out.
  Long("--frames", "N", "quit after N frames", c.frames, 0, std::numeric_limits<long>::max(),
       "--frames needs a count >= 0");
  Add("--fixed-dt", "S", "every frame advances exactly S seconds (headless default 1/60)", 1,
      "--fixed-dt needs seconds in (0, 1]", [&c](const std::vector<std::string>& v) -> std::string {
        if (!ParseFloat(v[0], c.fixedDt) || c.fixedDt <= 0.0f || c.fixedDt > 1.0f)
          return "--fixed-dt needs seconds in (0, 1]";
        return {};
      });
  Add("--seed", "S", "seed for the global random generator and the ENDLESS track (negative seeds too)", 1,
      "--seed needs a 32-bit number", [&c](const std::vector<std::string>& v) -> std::string {
        uint32_t s = 0;
        if (!ParseSeed(v[0], s)) return "--seed needs a 32-bit number";
        c.seed = s;
        return {};
      });
  Text("--input", "FILE",
       "a script of input events, \"FRAME ACTION [ARGS]\" a line: down X Y | move X Y | up | tap X Y "
       "(canvas units, 720 wide, y down) | click HANDLER [INDEX] | key back | focus lost | focus gained",
       c.input, "--input needs a script file");
  Flag("--monkey",
       "random input events like the script's, seeded by --seed: taps anywhere and on visible buttons, holds, "
       "back, focus; the game's requests to close are counted (monkey_quits) and the run goes on",
       c.monkey);
  Text("--dump-ui", "FILE", "the active UI elements at the end: name, panel, handler, rect, text and its drawn size",
       c.dumpUi, "--dump-ui needs a file");
  Text("--screenshot", "FILE", "write a PNG of the last frame (or of --screenshot-at N)", c.screenshot,
       "--screenshot needs a file");
  Long("--screenshot-at", "N", "the frame to capture", c.screenshotAt, 1, std::numeric_limits<long>::max(),
       "--screenshot-at needs a frame number >= 1");
  Text("--report", "FILE|-", "a JSON summary when the run ends", c.report, "--report needs a file or -");
  Text("--data-dir", "DIR", "where preferences and screenshots live (default: the XDG data dir)", c.dataDir,
       "--data-dir needs a directory");
  Add("--asset-dir", "DIR", "read the game's assets from DIR instead of the built-in folders", 1,
      "--asset-dir needs a directory", [&c](const std::vector<std::string>& v) -> std::string {
        std::error_code ec;
        if (v[0].empty()) return "--asset-dir needs a directory";
        if (!std::filesystem::is_directory(v[0], ec)) return "--asset-dir " + v[0] + ": no such directory";
        c.assetDir = v[0];
        return {};
      });
  Text("--lang", "CODE", "the device language as the platform would report it (e.g. de_DE)", c.lang,
       "--lang needs a language code", true);
  Add("--window", "WxH", "window size (default 540x960)", 1, "--window needs WxH, e.g. 540x960", [&c](const std::vector<std::string>& v) -> std::string {
    const std::string& s = v[0];
    size_t x = s.find('x');
    long long w = 0, h = 0;
    // npos is tested first, as x + 1 would otherwise wrap to 0. "540x960x2" splits at the first x,
    // and ParseInt refuses the rest, "960x2". The limits also keep both casts to int exact.
    if (x == std::string::npos || !ParseInt(s.substr(0, x), w) || !ParseInt(s.substr(x + 1), h) || w < 64 ||
        h < 64 || w > 8192 || h > 8192)
      return "--window needs WxH, e.g. 540x960";
    c.windowW = static_cast<int>(w);
    c.windowH = static_cast<int>(h);
    return {};
  });
  Flag("--render-all", "headless: draw every frame as a window would, so the report's render_us_mean is the drawing time",
       c.renderAll);
  Flag("--verbose", "the game's log lines and the sound drivers' diagnostics on stderr too", c.verbose);
}

void CommandLine::Add(std::string name, std::string params, std::string help, int arity, std::string missing,
                      Reader read) {
  options_.push_back(
      {std::move(name), std::move(params), std::move(help), arity, std::move(missing), std::move(read)});
}

void CommandLine::Flag(std::string name, std::string help, bool& target) {
  Add(std::move(name), "", std::move(help), 0, "", [&target](const std::vector<std::string>&) -> std::string {
    target = true;
    return {};
  });
}

void CommandLine::Int(std::string name, std::string params, std::string help, int& target, int min, int max,
                      std::string error) {
  // error is copied, not moved, since it serves twice: as the message for a missing value and, in
  // the reader, for a bad one.
  Add(std::move(name), std::move(params), std::move(help), 1, error,
      [&target, min, max, error](const std::vector<std::string>& v) -> std::string {
        long long n = 0;
        if (!ParseInt(v[0], n) || n < min || n > max) return error;
        target = static_cast<int>(n);
        return {};
      });
}

void CommandLine::Long(std::string name, std::string params, std::string help, long& target, long min, long max,
                       std::string error) {
  Add(std::move(name), std::move(params), std::move(help), 1, error,
      [&target, min, max, error](const std::vector<std::string>& v) -> std::string {
        long long n = 0;
        // Compared as long long before the cast, so a number too big for a 32-bit long is refused,
        // not cut.
        if (!ParseInt(v[0], n) || n < min || n > max) return error;
        target = static_cast<long>(n);
        return {};
      });
}

void CommandLine::Text(std::string name, std::string params, std::string help, std::string& target,
                       std::string error, bool allowEmpty) {
  Add(std::move(name), std::move(params), std::move(help), 1, error,
      [&target, allowEmpty, error](const std::vector<std::string>& v) -> std::string {
        if (v[0].empty() && !allowEmpty) return error;
        target = v[0];
        return {};
      });
}

// Matches the exact name, so "--frames=10" is an unknown option. The first of two equal names
// wins. Adding a row can invalidate the returned pointer.
const CommandLine::Option* CommandLine::Find(const std::string& name) const {
  for (const Option& o : options_)
    if (o.name == name) return &o;
  return nullptr;
}

ParseResult CommandLine::Parse(const std::vector<std::string>& args) {
  ParseResult r;
  // Resets the engine's settings only; variables bound by other rows keep their earlier values.
  config_ = AppConfig{};
  for (size_t i = 0; i < args.size() && r.ok; ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      // Parsing goes on, so a later bad argument can still return an error together with help.
      r.help = true;
      continue;
    }
    const Option* o = Find(a);
    if (!o) {
      r.ok = false;
      r.error = "unknown option " + a;
      break;
    }
    // i is below args.size(), so the subtraction cannot wrap. With "--frames" last of three
    // arguments, 3 - 1 - 2 = 0 values remain, and 0 < 1 gives the missing message.
    if (args.size() - 1 - i < static_cast<size_t>(o->arity)) {
      r.ok = false;
      r.error = o->missing;
      break;
    }
    std::vector<std::string> values(args.begin() + static_cast<long>(i) + 1,
                                    args.begin() + static_cast<long>(i) + 1 + o->arity);
    // "--report --data-dir X" forgot the report's file: the next option is not a value.
    // (Negative numbers start with a single dash and stay values.)
    if (std::any_of(values.begin(), values.end(), [](const std::string& v) { return v.rfind("--", 0) == 0; })) {
      r.ok = false;
      r.error = o->missing;
      break;
    }
    i += static_cast<size_t>(o->arity);
    std::string error = o->read(values);
    if (!error.empty()) {
      r.ok = false;
      r.error = std::move(error);
    }
  }
  // Copied on failure too, with whatever was set before the error, so callers check ok first.
  r.config = config_;
  return r;
}

std::string CommandLine::Usage() const {
  std::string out = "usage: " + program_ + " [options]\n";
  auto line = [&out](const std::string& left, const std::string& help) {
    out += "  " + left;
    // Pads the help to its column: "--headless" has 10 characters, so 31 - 2 - 10 = 19 blanks
    // follow. From 29 characters on it gets three blanks instead, which keeps the unsigned
    // subtraction from wrapping.
    out += left.size() + 2 < HELP_COLUMN ? std::string(HELP_COLUMN - 2 - left.size(), ' ') : std::string("   ");
    out += help + "\n";
  };
  for (const Option& o : options_) line(o.params.empty() ? o.name : o.name + " " + o.params, o.help);
  line("--help", "this text");
  return out;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cli;
  return cli.Parse(args);
}

std::string Usage() {
  CommandLine cli;
  return cli.Usage();
}

}  // namespace eng
