/*
 * Answers the bridge's commands on the desktop from the environment and two files in the data
 * directory. The two invoke methods choose by command number: questions about settings go to
 * Setting, which looks a key up in a cached copy of the settings file, and reports go to Record,
 * which appends them. File trouble is printed to stderr, and the caller just gets the empty text.
 */
#include "game/bridge/DesktopHost.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonRecord.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Printable.h"
#include "game/bridge/PellixAds.h"
#include "game/bridge/PellixNative.h"

std::string DesktopHost::EnvironmentLanguage() {
  // POSIX order of precedence for the language of messages.
  const char* value = nullptr;
  // An empty variable counts as unset, so LC_ALL="" with LANG=de_DE.UTF-8 still reaches LANG.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      value = v;
      break;
    }
  }
  if (!value) return {};
  std::string code(value);
  // Cutting comes before the comparison, so "C.UTF-8" is also recognised as "C". Without a dot or
  // at sign, find_first_of returns npos and the whole text is kept.
  code = code.substr(0, code.find_first_of(".@"));
  if (code == "C" || code == "POSIX") return {};
  return code;
}

std::string DesktopHost::_invokeAds(int type, const std::string& msg) {
  if (type == PellixAds::IA_REMOTE_SETTINGS) return Setting("remoteSettings", true);
  return {};
}

std::string DesktopHost::_invokeNative(int type, const std::string& msg) {
  switch (type) {
    case PellixNative::IN_LANGUAGE:
      return lang_.empty() ? EnvironmentLanguage() : lang_;
    case PellixNative::IN_SHARE_LINK:
      return Setting("shareLink", false);
    case PellixNative::IN_SUBMIT_SCORE:
      Record(type, "leaderboard", msg);
      return {};
    case PellixNative::IN_SHARE:
      Record(type, "share", msg);
      return {};
    case PellixNative::IN_NOTIFICATION:
      Record(type, "notification", msg);
      return {};
    default:
      return {};
  }
}

std::string DesktopHost::Setting(const char* key, bool wantObject) {
  // The remote settings are asked for every few seconds; the path is made once per data
  // directory, so that asking costs nothing while there is no settings file.
  if (settingsPath_.empty() || settingsPathFor_ != eng::Paths::DataDirChanges()) {
    settingsPath_ = eng::Paths::InDataDir(SETTINGS_FILE);
    settingsPathFor_ = eng::Paths::DataDirChanges();
  }
  const std::string& file = settingsPath_;
  std::optional<eng::Files::Stamp> stamp = eng::Files::StampOf(file);
  if (!stamp) {
    // Forgetting the stamp makes a file that comes back be read again, even if its stamp equals
    // the old one.
    settingsStamp_.reset();
    return {};
  }
  // Asked every few seconds: the file is read and parsed again only when it changed.
  if (stamp != settingsStamp_) {
    // Stored before the read, so a broken file is not parsed again on each request; its problem
    // stays in settingsReadProblem_ until the file changes. The old object is dropped as well, so
    // stale values cannot outlive a failed read.
    settingsStamp_ = stamp;
    settingsReadProblem_.clear();
    settings_ = nlohmann::json();
    std::optional<std::string> text = eng::Files::ReadText(file, &settingsReadProblem_, MAX_SETTINGS_BYTES);
    std::optional<nlohmann::json> parsed;
    if (text) parsed = eng::JsonRecord::Parse(*text, &settingsReadProblem_);
    if (parsed && !parsed->is_object()) settingsReadProblem_ = "not a JSON object";
    else if (parsed) settings_ = std::move(*parsed);
  }
  // A copy, because the type checks below concern only the requested key. A bad "shareLink" must
  // not block "remoteSettings".
  std::string problem = settingsReadProblem_;
  const nlohmann::json* json = problem.empty() ? &settings_ : nullptr;
  const nlohmann::json* value = json ? eng::JsonRecord::Find(*json, key) : nullptr;
  if (value && wantObject && !value->is_object()) problem = std::string("\"") + key + "\" is not an object";
  if (value && !wantObject && !value->is_string()) problem = std::string("\"") + key + "\" is not a text";
  if (!problem.empty()) {
    if (problem != lastSettingsProblem_)
      std::fprintf(stderr, "desktop host: %s: %s; ignoring it\n", file.c_str(), eng::Printable(problem).c_str());
    lastSettingsProblem_ = problem;
    return {};
  }
  // A request without a problem clears the memory, so the same problem is printed again if it
  // returns later.
  lastSettingsProblem_.clear();
  if (!value) return {};
  return wantObject ? eng::JsonRecord::Dump(*value) : value->get<std::string>();
}

void DesktopHost::Record(int type, const char* kind, const std::string& msg) {
  // The ordered type keeps the keys in the order they are set, so each record starts with its
  // time.
  nlohmann::ordered_json line;
  line["time"] = eng::Clock::UtcNow().Format("yyyy-MM-ddTHH:mm:ssZ");
  line["code"] = type;
  line["kind"] = kind;
  // Keep the command as structured data when it is JSON, else as the text it was.
  std::optional<nlohmann::json> parsed = eng::JsonRecord::Parse(msg);
  if (parsed) line["message"] = *parsed;
  else line["message"] = msg;
  std::string error;
  const std::string file = eng::Paths::InDataDir(RECORDS_FILE);
  // Indent -1 keeps the record on one line, as the file format needs. The replace handler turns
  // invalid UTF-8 in a message into replacement characters, where the default handler would throw.
  if (!eng::Files::AppendText(file, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", &error))
    std::fprintf(stderr, "desktop host: cannot record the %s: %s\n", kind, error.c_str());
}
