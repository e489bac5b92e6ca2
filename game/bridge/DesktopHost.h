#pragma once
// The host used when the game runs on the desktop. It stands in for the phone's plugin with
// what a desktop has:
//   119  the device language: the app's --lang, else the environment's locale (LC_ALL, then
//        LC_MESSAGES, then LANG), as "de_DE" (encoding and modifier dropped; "C" and
//        "POSIX" give the empty text);
//   118  the share link: "shareLink" of <data dir>/desktop_host.json;
//   113  the remote settings: the "remoteSettings" object of that file, when present;
//   102, 107, 123  leaderboard submissions, shares and notifications are appended, one JSON
//        object per line, to <data dir>/desktop_services.jsonl;
// and answers everything else with the empty text. The settings file is looked at on each
// request and read again whenever it changed, so it can be edited while the game runs; a
// broken one (or one that is not a regular file, or larger than MAX_SETTINGS_BYTES) is
// reported (once per distinct problem) and read as absent.

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "game/bridge/HostPlugin.h"

class DesktopHost final : public HostPlugin {
 public:
  static constexpr const char* SETTINGS_FILE = "desktop_host.json";
  static constexpr const char* RECORDS_FILE = "desktop_services.jsonl";
  static constexpr size_t MAX_SETTINGS_BYTES = 1u << 20;

  /// `langOverride`: the app's --lang (empty: ask the environment).
  explicit DesktopHost(std::string langOverride = {}) : lang_(std::move(langOverride)) {}

  bool present() const override { return true; }
  std::string _invokeAds(int type, const std::string& msg) override;
  std::string _invokeNative(int type, const std::string& msg) override;

  /// The environment's locale as a language code ("de_DE.UTF-8" -> "de_DE").
  static std::string EnvironmentLanguage();

 private:
  std::string Setting(const char* key, bool wantObject);
  void Record(int type, const char* kind, const std::string& msg);

  std::string lang_;
  std::string lastSettingsProblem_;
  std::string settingsPath_;
  unsigned settingsPathFor_ = 0;
  // The settings file as last read: its stamp, its object, or why it could not be used.
  std::optional<eng::Files::Stamp> settingsStamp_;
  nlohmann::json settings_;
  std::string settingsReadProblem_;
};
