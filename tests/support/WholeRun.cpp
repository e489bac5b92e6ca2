/*
 * Starts the built program through the shell, waits for it, and reads back the files it left: the
 * report, the printed text and the preferences. Results pass from a run to the readers through
 * fixed file names in the test's directory, so a new run replaces the last one's output while the
 * data directory carries over. Store fills that data directory from inside the test process, ahead
 * of a run.
 */
#include "tests/support/WholeRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/persistence/GameUser.h"
#include "game/persistence/Storage.h"

namespace fs = std::filesystem;

WholeRun::WholeRun(const std::string& tag) : dir_(tag) { fs::create_directories(dataDir()); }

WholeRun::~WholeRun() = default;

nlohmann::json WholeRun::RunGame(const std::string& args, int* status) {
  std::string cmd = std::string(ZORVAN_BINARY) + " --headless --data-dir " + dataDir().string() +
                    " --report " + (dir() / "report.json").string() + " " + args + " > " +
                    (dir() / "out.txt").string() + " 2> " + (dir() / "err.txt").string();
  // The old report goes first, so a run that writes none cannot hand back the previous run's.
  std::error_code ec;
  fs::remove(dir() / "report.json", ec);
  int rc = std::system(cmd.c_str());
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  std::ifstream in(dir() / "report.json");
  // With exceptions off, a missing or malformed report parses to a discarded value, which fails
  // is_object().
  return nlohmann::json::parse(in, nullptr, false);
}

nlohmann::json WholeRun::RunScript(const std::string& script, const std::string& args, int* status) {
  std::ofstream(dir() / "input.txt") << script;
  return RunGame("--input " + (dir() / "input.txt").string() + " " + args, status);
}

std::string WholeRun::ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string WholeRun::Out() const { return ReadText(dir() / "out.txt"); }
std::string WholeRun::Err() const { return ReadText(dir() / "err.txt"); }

nlohmann::json WholeRun::Prefs() const {
  return nlohmann::json::parse(ReadText(dataDir() / "prefs.json"), nullptr, false);
}

nlohmann::json WholeRun::StoredProfile() const {
  nlohmann::json prefs = Prefs();
  if (!prefs.is_object() || !prefs.contains("key_useInfo") || !prefs["key_useInfo"].is_string())
    return nullptr;
  // The profile is JSON text held inside a string preference, so it takes a second parse.
  return nlohmann::json::parse(prefs["key_useInfo"].get<std::string>(), nullptr, false);
}

bool WholeRun::Store(const GameUser& user) const {
  // Paths and Prefs are process-wide: the directory is set before the reload, and cleared only
  // after Save has written.
  eng::Paths::SetDataDir(dataDir().string());
  eng::Prefs::Reload();
  Storage::Init();
  bool ok = Storage::WriteConfig(Storage::TypeInfos, user.ToJson().dump()) && eng::Prefs::Save();
  eng::Paths::SetDataDir("");
  eng::Prefs::Reload();
  return ok;
}

std::string WholeRun::TodayStamp() {
  std::time_t now = std::time(nullptr);
  char buf[16];
  std::strftime(buf, sizeof buf, "%y-%m-%d", std::localtime(&now));
  return buf;
}

bool WholeRun::Seen(const nlohmann::json& report, const char* panel) {
  if (!report.is_object()) return false;
  for (const auto& p : report.value("panels_seen", nlohmann::json::array()))
    if (p == panel) return true;
  return false;
}
