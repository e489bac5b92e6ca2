#include "game/persistence/Storage.h"

#include "engine/platform/Identity.h"
#include "engine/platform/Prefs.h"

std::string Storage::iemi = Storage::INTEGRITY_CONSTANT;

void Storage::Init(const std::string& key) {
  iemi = key + INTEGRITY_CONSTANT;
  if (ReadConfig(TypeVersion, "null") != CurVersion) WriteConfig(TypeVersion, CurVersion);
}

std::string Storage::md5(std::string_view input) { return eng::Identity::Md5Hex(input); }

std::string Storage::ReadConfig(std::string_view type, std::string_view defaultValue) {
  std::string value = eng::Prefs::GetString(ValueKey(type), defaultValue);
  std::string hash = eng::Prefs::GetString(HashKey(type), "");
  if (md5(iemi + value + iemi) == hash) return value;
  return std::string(defaultValue);
}

bool Storage::WriteConfig(std::string_view type, std::string_view value) {
  std::string v(value);
  // Value and hash go out in one atomic write: a crash between two writes would leave a
  // value whose hash no longer matches, and the setting would silently read as default.
  return eng::Prefs::SetStrings({{ValueKey(type), v}, {HashKey(type), md5(iemi + v + iemi)}});
}
