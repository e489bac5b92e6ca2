#include "engine/platform/Prefs.h"

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/platform/JsonRecord.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Printable.h"

namespace eng {
namespace {

struct Store {
  bool loaded = false;
  std::string file;                 // the file the map was read from
  std::map<std::string, std::string, std::less<>> values;
  bool setAside = false;            // the file on disk is broken and must be kept, not replaced
  // Groups of keys a caller refused; each group still untouched at the move aside is dropped.
  std::vector<std::vector<std::string>> refused;
  std::string lastError;
};

Store& S() {
  static Store store;
  return store;
}

// The first prefs.json.corrupt-<n> that does not exist yet.
std::string FreeAsideName(const std::string& file, int from = 1) {
  for (int n = from;; ++n) {
    std::string target = file + ".corrupt-" + std::to_string(n);
    if (!Files::Exists(target)) return target;
  }
}

std::string AsideNote(const std::string& file) {
  return " (read as empty; it will be kept as " + FreeAsideName(file) + " before the next write)";
}

void Report(Store& s, const std::string& message) {
  // A parse error quotes the broken file's bytes.
  s.lastError = Printable(message);
  std::fprintf(stderr, "prefs: %s\n", s.lastError.c_str());
}

// Reads the file into the map. A missing file is an empty store; anything else that is not a
// JSON object of texts is reported and read as empty.
void Load(Store& s) {
  s = Store{};
  s.loaded = true;
  s.file = Prefs::FilePath();
  if (!Files::Exists(s.file)) return;
  std::string error;
  std::optional<std::string> text = Files::ReadText(s.file, &error);
  if (!text) {
    s.setAside = true;
    Report(s, error + AsideNote(s.file));
    return;
  }
  std::string parseError;
  std::optional<nlohmann::json> parsed = JsonRecord::Parse(*text, &parseError);
  nlohmann::json json = parsed ? std::move(*parsed) : nlohmann::json();
  std::string problem;
  if (!parsed) {
    problem = "not valid JSON (" + parseError + ")";
  } else if (!json.is_object()) {
    problem = "not a JSON object";
  } else {
    for (const auto& [k, v] : json.items()) {
      if (!v.is_string()) {
        problem = "the value of \"" + k + "\" is not a text";
        break;
      }
    }
  }
  if (!problem.empty()) {
    s.setAside = true;
    Report(s, s.file + ": " + problem + AsideNote(s.file));
    return;
  }
  for (const auto& [k, v] : json.items()) s.values.emplace(k, v.get<std::string>());
}

Store& Loaded() {
  Store& s = S();
  if (!s.loaded || s.file != Prefs::FilePath()) Load(s);
  return s;
}

// Moves the broken file to the first free prefs.json.corrupt-<n>. A hard link cannot replace
// an existing file, so an earlier kept-aside file is never overwritten.
bool MoveAside(Store& s) {
  if (!Files::Exists(s.file)) {
    s.setAside = false;
    s.refused.clear();
    return true;
  }
  for (int n = 1; n < 10000; ++n) {
    std::string target = s.file + ".corrupt-" + std::to_string(n);
    if (Files::Exists(target)) continue;
    if (::link(s.file.c_str(), target.c_str()) == 0) {
      ::unlink(s.file.c_str());
    } else if (errno == EEXIST) {
      continue;
    } else if (Files::Exists(target) || std::rename(s.file.c_str(), target.c_str()) != 0) {
      // File systems without hard links: a rename onto the free name we just checked.
      break;
    }
    s.setAside = false;
    // The refused values live on in the kept file; the new file starts without them.
    for (const auto& group : s.refused)
      for (const auto& key : group) s.values.erase(key);
    s.refused.clear();
    return true;
  }
  Report(s, s.file + ": cannot move the unreadable store aside; not writing over it");
  return false;
}

bool Write(Store& s) {
  if (s.setAside && !MoveAside(s)) return false;
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [k, v] : s.values) json[k] = v;
  std::string error;
  // Invalid UTF-8 in a value must not stop the write; replace it rather than throw.
  std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!Files::WriteTextAtomic(s.file, text, &error)) {
    Report(s, error);
    return false;
  }
  s.lastError.clear();
  return true;
}

// A key set or deleted after a refusal holds a value the caller chose: its group is no
// longer dropped.
void Touch(Store& s, std::string_view key) {
  if (s.refused.empty()) return;
  std::erase_if(s.refused, [&](const std::vector<std::string>& group) {
    return std::find(group.begin(), group.end(), key) != group.end();
  });
}

}  // namespace

std::string Prefs::FilePath() { return Paths::InDataDir(FILE_NAME); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  return it == s.values.end() ? std::string(defaultValue) : it->second;
}

bool Prefs::HasKey(std::string_view key) {
  Store& s = Loaded();
  return s.values.find(key) != s.values.end();
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
  Store& s = Loaded();
  Touch(s, key);
  s.values.insert_or_assign(std::string(key), std::string(value));
  return Write(s);
}

bool Prefs::SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) {
  Store& s = Loaded();
  for (const auto& [k, v] : entries) {
    Touch(s, k);
    s.values.insert_or_assign(k, v);
  }
  return Write(s);
}

bool Prefs::DeleteKey(std::string_view key) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return true;
  Touch(s, key);
  s.values.erase(it);
  return Write(s);
}

bool Prefs::DeleteAll() {
  Store& s = Loaded();
  s.refused.clear();
  s.values.clear();
  return Write(s);
}

bool Prefs::Save() { return Write(Loaded()); }

const std::string& Prefs::LastError() { return S().lastError; }

void Prefs::KeepAside(const std::vector<std::string>& refused, const std::string& why) {
  Store& s = Loaded();
  if (!s.setAside) Report(s, s.file + ": " + why + "; the file will be kept as " + FreeAsideName(s.file) +
                                 " before the next write");
  s.setAside = true;
  s.refused.push_back(refused);
}

void Prefs::Reload() { S().loaded = false; }

}  // namespace eng
