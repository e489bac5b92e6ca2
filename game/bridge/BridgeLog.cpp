/*
 * Writes log lines to a file that the first line opens and later lines reuse. Open, Close and
 * Write share one state object. Write echoes before it asks Open for the file, so the echo works
 * even when the file cannot be opened or is full.
 */
#include "game/bridge/BridgeLog.h"

#include <string_view>

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"

namespace {

struct State {
  FILE* file = nullptr;
  unsigned dataDirChanges = 0;
  size_t written = 0;
  bool full = false;
  bool failed = false;  // the file could not be opened: said once, not every line
  bool echo = false;
};

State& S() {
  static State s;
  return s;
}

constexpr std::string_view CUT_LINE = "(log full: later lines of this run are left out)\n";

}  // namespace

std::string BridgeLog::Path() { return eng::Paths::InDataDir(FILE_NAME); }

void BridgeLog::SetEcho(bool echo) { S().echo = echo; }
bool BridgeLog::echo() { return S().echo; }

void BridgeLog::Close() {
  State& s = S();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.written = 0;
  s.full = false;
  s.failed = false;
}

bool BridgeLog::Open() {
  State& s = S();
  // --data-dir (or a test) moved the data directory: the log follows it.
  if (s.file && s.dataDirChanges != eng::Paths::DataDirChanges()) Close();
  if (s.file) return true;
  // Only Close clears this mark; until then, later lines stop here without trying the disk again.
  if (s.failed) return false;
  s.dataDirChanges = eng::Paths::DataDirChanges();
  std::string path = Path();
  std::string error;
  if (!eng::Files::CreateDirectory(eng::Files::DirectoryOf(path), &error)) {
    std::fprintf(stderr, "zorvan: no log file: %s\n", error.c_str());
    s.failed = true;
    return false;
  }
  // Must come before fopen, whose "w" mode would empty the previous log. The result is ignored, as
  // on a first run there is nothing to rename.
  std::rename(path.c_str(), (path + ".old").c_str());
  s.file = std::fopen(path.c_str(), "w");
  if (!s.file) {
    std::fprintf(stderr, "zorvan: no log file: %s cannot be written\n", path.c_str());
    s.failed = true;
    return false;
  }
  return true;
}

void BridgeLog::Write(const std::string& line) {
  State& s = S();
  if (s.echo) std::fputs(line.c_str(), stderr);
  if (!Open() || s.full) return;
  // Lines are never split: with 1048570 bytes written, a 10-byte line would pass 1048576, so the
  // notice goes out instead. From then on even shorter lines are dropped.
  if (s.written + line.size() > MAX_BYTES) {
    std::fwrite(CUT_LINE.data(), 1, CUT_LINE.size(), s.file);
    s.full = true;
  } else {
    std::fwrite(line.data(), 1, line.size(), s.file);
    s.written += line.size();
  }
  // Flushed per line, so the file is complete whenever the game stops.
  std::fflush(s.file);
}
