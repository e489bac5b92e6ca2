#pragma once
// The ads/analytics gateway to the native plugin, and the base of the ads bridge object that
// receives the plugin's callbacks. invokeAds is a synchronous command; every command that
// reaches a plugin is logged once as "invokeAds done! ret : " + its answer.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

class PellixAds : public eng::Component {
 public:
  // Command codes.
  static constexpr int32_t IA_ANALYTICS_EVENT = 109;  // "star" + 1..5
  static constexpr int32_t IA_LEVEL_START = 110;      // "level" + index
  static constexpr int32_t IA_LEVEL_FAIL = 111;       // "level" + index
  static constexpr int32_t IA_LEVEL_FINISH = 112;     // "level" + index
  static constexpr int32_t IA_REMOTE_SETTINGS = 113;  // REMOTE_SETTINGS_NAME -> JSON or empty
  static constexpr int32_t IA_SCORE_EVENT = 114;      // ScoreEventJson(...)
  static constexpr int32_t IA_EXIT_GAME = 115;        // empty; the plugin leaves the game

  static constexpr const char* REMOTE_SETTINGS_NAME = "zorvan_data";
  static constexpr const char* LOG_PREFIX = "invokeAds done! ret : ";

  /// Sends a command to the plugin; the empty text when there is no plugin.
  static std::string invokeAds(int32_t type, const std::string& msg = "");

  /// The plugin's callback text: the decimal type, a comma, then the message (which may hold
  /// more commas). Texts without a comma or without a decimal type are ignored.
  void invokeAdsCallback(const std::string& msg);
  virtual void AdsCallback(int32_t type, const std::string& msg) {}

  /// Hands a callback text to the live ads bridge object, if there is one (hosts call this).
  static void DeliverCallback(const std::string& msg);

  /// The compact score event of 114: {"event":<event>,"num":<num>}, texts escaped.
  static std::string ScoreEventJson(const std::string& event, int64_t num);

 protected:
  /// Borrowed; the bridge object that receives callbacks, cleared when it is destroyed.
  static PellixAds* receiver;
};
