#pragma once
// The gateway to the native plugin's platform services (games service, sharing, store pages,
// notifications, the device language), and the base of the native bridge object that
// receives its callbacks. Every command that reaches a plugin is logged once as
// "invokeNative done! ret : " + its answer.
//
// The JSON builders insert texts escaped, so a quote or backslash in a localized text or a
// path cannot break the command.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/bridge/BridgeText.h"

class PellixNative : public eng::Component {
 public:
  // Command codes.
  static constexpr int32_t IN_SUBMIT_SCORE = 102;       // ScoreJson(board, score)
  static constexpr int32_t IN_MORE_GAMES = 104;
  static constexpr int32_t IN_SHOW_LEADERBOARD = 105;   // LeaderboardJson(board, scope)
  static constexpr int32_t IN_RATE = 106;
  static constexpr int32_t IN_SHARE = 107;              // ShareJson(text, imgPath)
  static constexpr int32_t IN_FACEBOOK = 109;
  static constexpr int32_t IN_TWITTER = 110;
  static constexpr int32_t IN_SHARE_LINK = 118;         // -> the share link
  static constexpr int32_t IN_LANGUAGE = 119;           // -> the device language code
  static constexpr int32_t IN_NOTIFICATION = 123;       // NotificationJson(...)
  static constexpr int32_t IN_SIGN_IN = 128;
  static constexpr int32_t IN_ASK_NOTIFICATION = 130;   // answer: callback IG_GRANTEDNOTIFICATION
  /// Callback type: the answer to IN_ASK_NOTIFICATION, message "true" when granted.
  static constexpr int32_t IG_GRANTEDNOTIFICATION = 4;

  static constexpr const char* LOG_PREFIX = "invokeNative done! ret : ";

  static std::string invokeNative(int32_t type, const std::string& msg = "");

  /// See PellixAds::invokeAdsCallback.
  void invokeNativeCallback(const std::string& msg);
  virtual void NativeCallback(int32_t type, const std::string& msg) {}

  /// Hands a callback text to the live native bridge object, if there is one (hosts call this).
  static void DeliverCallback(const std::string& msg);

  // Command texts in the plugin's formats, members in the order shown.
  /// {"category":board,"score":score}, without spaces.
  static std::string ScoreJson(const std::string& board, int64_t score);
  /// {    "category": board,"timeScope": scope}
  static std::string LeaderboardJson(const std::string& board, int32_t scope);
  /// {    "text": text,    "imgPath": imgPath}
  static std::string ShareJson(const std::string& text, const std::string& imgPath);
  /// {"key":key, "content":content, "isRepeat":.., "delayTim":.., "badgeNum":..}
  static std::string NotificationJson(const std::string& key, const std::string& content,
                                      bool isRepeat, int64_t delayTim, int32_t badgeNum);

 protected:
  static PellixNative* receiver;
};
