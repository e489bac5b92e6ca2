#pragma once
// The daily local notification the menu schedules at its first entry of each run: a
// repeating reminder under one key (so the plugin replaces the earlier one), due 23 hours
// later. iPhone asks the player's permission first through the bridge; a refusal is stored,
// so later starts neither ask nor schedule.
//
// Main thread only.

#include <cstdint>
#include <string>

#include "game/bridge/BridgeCallback.h"

class LocalNotice final {
 public:
  static constexpr const char* NOTICE_KEY = "zorvan_daily";
  static constexpr int64_t DELAY_SECONDS = 82800;
  static constexpr int32_t BADGE_NUM = 1;

  /// False on an iPhone whose player refused notifications before.
  static bool ShouldAsk();
  /// Schedules at once, or on iPhone asks for permission first (the answer arrives as a
  /// native callback).
  static void RequestLocalNotice();
  /// The permission answer: only type 4 counts ("true" schedules, anything else stores the
  /// refusal); other types are ignored and the handler stays subscribed.
  static void OnRequestLocalNotice(int32_t type, const std::string& msg);
  /// Schedules the reminder with one of the three texts, chosen at random.
  static void AddNotification();

  /// The handler is subscribed to the native bridge now.
  static bool waiting() { return subscribed_; }

 private:
  static inline bool subscribed_ = false;
  static inline BridgeCallback::Handle handle_ = 0;
};
