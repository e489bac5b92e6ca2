#pragma once
// Whole runs of the real program for end-to-end tests: one headless start at a time in a
// directory of the test's own (removed after), with the game's data directory inside it, an
// --input script, the run's report and what the program printed kept beside it. Also the
// report and profile readings those tests share. A fixture derives from it next to
// ::testing::Test and names its directory: `MenuFlow() : WholeRun("menuflow") {}`.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempDataDir.h"

class GameUser;

class WholeRun {
 public:
  /// `tag` names the directory (with a unique suffix) so a left-over one shows its test.
  explicit WholeRun(const std::string& tag);
  virtual ~WholeRun();
  WholeRun(const WholeRun&) = delete;
  WholeRun& operator=(const WholeRun&) = delete;

  /// Runs `zorvan --headless --data-dir DATA --report REPORT ARGS` and returns the report, or
  /// null when the run wrote none; `status` gets the exit status (-1 when the program did not
  /// exit by itself).
  nlohmann::json RunGame(const std::string& args, int* status = nullptr);
  /// The same with `script` (possibly empty) as the run's --input.
  nlohmann::json RunScript(const std::string& script, const std::string& args, int* status = nullptr);

  /// What the last run printed: on standard output, on standard error, and both.
  std::string Out() const;
  std::string Err() const;
  std::string Output() const { return Out() + Err(); }

  /// The preference file as stored, and the profile inside it (null when there is none).
  nlohmann::json Prefs() const;
  nlohmann::json StoredProfile() const;
  /// Stores `user` in the data directory as the game itself would, so the next run starts as
  /// that player. The process's storage is put back to no data directory afterwards.
  bool Store(const GameUser& user) const;

  /// The test's own directory, and the game's data directory inside it.
  const std::filesystem::path& dir() const { return dir_.path(); }
  std::filesystem::path dataDir() const { return dir() / "data"; }

  /// Today's date as the profile stores it ("yy-mm-dd", local time).
  static std::string TodayStamp();
  /// The report lists `panel` among the panels the run showed.
  static bool Seen(const nlohmann::json& report, const char* panel);
  /// A text file's whole content ("" when it cannot be read).
  static std::string ReadText(const std::filesystem::path& path);

 private:
  TempDataDir dir_;
};
