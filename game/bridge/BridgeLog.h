#pragma once
// Where the bridge's log lines go: the log file "zorvan.log" in the data directory, and also
// stderr when echo is on (--verbose). A player's terminal stays quiet; the lines are there to
// read afterwards. Each run starts the file anew and keeps the previous run's as
// "zorvan.log.old"; a run writes at most MAX_BYTES, then one line saying the rest was left out.
// Main thread only.

#include <cstddef>
#include <cstdio>
#include <string>

class BridgeLog final {
 public:
  static constexpr const char* FILE_NAME = "zorvan.log";
  static constexpr size_t MAX_BYTES = 1u << 20;

  /// Writes one finished line (ending in '\n').
  static void Write(const std::string& line);
  /// Lines on stderr too.
  static void SetEcho(bool echo);
  static bool echo();
  /// The log file of the current data directory.
  static std::string Path();
  /// Closes the file (tests; the next line opens it anew, as a new run would).
  static void Close();

 private:
  static bool Open();
};
