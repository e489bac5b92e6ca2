#pragma once
// Runs the real program in a process of its own for the benchmarks that measure it whole:
// its output goes to /dev/null, and the run's report is read back.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace bench {

/// The system's monotonic clock in nanoseconds: the clock of the program's report keys
/// clock_first_frame_ns and clock_loop_end_ns.
inline long long ClockNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct ProgramRun {
  bool ok = false;          // ran, exited 0 and wrote a readable report
  long long startedNs = 0;  // just before the process was made
  long long goneNs = 0;     // when it had ended
  nlohmann::json report;
};

/// Runs `ZORVAN_BINARY args... --report reportFile` and waits for it.
inline ProgramRun RunZorvan(std::vector<std::string> args, const std::string& reportFile) {
  args.insert(args.begin(), ZORVAN_BINARY);
  args.push_back("--report");
  args.push_back(reportFile);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
  ProgramRun run;
  run.startedNs = ClockNs();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  if (rc != 0) return run;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return run;
  run.goneNs = ClockNs();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
  std::ifstream in(reportFile);
  run.report = nlohmann::json::parse(in, nullptr, false);
  run.ok = !run.report.is_discarded() && run.report.is_object();
  return run;
}

}  // namespace bench
