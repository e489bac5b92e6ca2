#include "game/persistence/Storage.h"

#include <cstdio>
#include <functional>
#include <map>

#include "engine/platform/Identity.h"
#include "engine/platform/Prefs.h"

std::string Storage::iemi = Storage::INTEGRITY_CONSTANT;

namespace {

// The stored pairs already reported as not matching, per value key. A screen may read the
// same setting every frame; one message per edit is enough.
std::map<std::string, size_t, std::less<>>& Reported() {
  static std::map<std::string, size_t, std::less<>> reported;
  return reported;
}

// Says which setting was changed outside the game, never what the value or hash should be.
void ReportMismatch(const std::string& valueKey, const std::string& value, const std::string& hash) {
  const size_t pair = std::hash<std::string>{}(value + '\n' + hash);
  auto it = Reported().find(valueKey);
  if (it != Reported().end() && it->second == pair) return;
  Reported()[valueKey] = pair;
  std::fprintf(stderr,
               "storage: %s: the stored setting \"%s\" does not match its integrity hash (changed "
               "outside the game); using the default\n",
               eng::Prefs::FilePath().c_str(), valueKey.c_str());
  // The refused pair (the value key and its "_s" hash key) may be the player's whole
  // profile: the file is kept aside before the next write replaces it, and the new file
  // starts without the pair.
  eng::Prefs::KeepAside({valueKey, valueKey + "_s"}, "a protected setting was refused");
}

}  // namespace

void Storage::Init(const std::string& key) {
  iemi = key + INTEGRITY_CONSTANT;
  if (ReadConfig(TypeVersion, "null") != CurVersion) WriteConfig(TypeVersion, CurVersion);
}

std::string Storage::md5(std::string_view input) { return eng::Identity::Md5Hex(input); }

std::string Storage::ReadConfig(std::string_view type, std::string_view defaultValue) {
  const std::string valueKey = ValueKey(type);
  const std::string hashKey = HashKey(type);
  std::string value = eng::Prefs::GetString(valueKey, defaultValue);
  std::string hash = eng::Prefs::GetString(hashKey, "");
  if (md5(iemi + value + iemi) == hash) return value;
  // A setting never written is simply absent; only a pair someone touched is worth a word.
  if (eng::Prefs::HasKey(valueKey) || eng::Prefs::HasKey(hashKey)) ReportMismatch(valueKey, value, hash);
  return std::string(defaultValue);
}

bool Storage::WriteConfig(std::string_view type, std::string_view value) {
  std::string v(value);
  // Value and hash go out in one atomic write: a crash between two writes would leave a
  // value whose hash no longer matches, and the setting would silently read as default.
  return eng::Prefs::SetStrings({{ValueKey(type), v}, {HashKey(type), md5(iemi + v + iemi)}});
}
