#pragma once
// The game's protected settings: every value goes into the preference store together with an
// MD5 hash over the value wrapped in the integrity key, and every read checks that hash. A
// value edited outside the game, or never written, reads as the caller's default; an edited
// one is also reported on stderr once (naming the store file and the setting). The
// profile, the sound switch, the notification refusal, the chosen language and the storage
// format version all go through here. Start-up calls Init before any read or write.
//
// Main thread only.

#include <string>
#include <string_view>

#ifndef ZORVAN_STORAGE_KEY
#error "ZORVAN_STORAGE_KEY (the 17-character storage integrity constant) must be defined by the build"
#endif

class Storage final {
 public:
  static constexpr const char* TypeInfos = "useInfo";
  static constexpr const char* TypeSound = "sound";
  static constexpr const char* TypeRefuseNotification = "refusenotification";
  static constexpr const char* TypeLocalization = "localization";
  static constexpr const char* TypeVersion = "version";
  static constexpr const char* CurVersion = "1.0";

  /// The build's integrity constant. Stored hashes depend on it; it never changes.
  static constexpr const char* INTEGRITY_CONSTANT = ZORVAN_STORAGE_KEY;
  static_assert(sizeof(ZORVAN_STORAGE_KEY) == 18, "the storage integrity constant has 17 characters");

  /// The key mixed into every hash: the integrity constant alone until Init runs.
  static std::string iemi;

  /// Sets the key to `iemi` + the integrity constant and makes sure the stored format
  /// version is CurVersion (writing it only when it is not).
  static void Init(const std::string& iemi = INTEGRITY_CONSTANT);
  /// 32 lower-case hexadecimal digits of the MD5 of the UTF-8 bytes of `input`.
  static std::string md5(std::string_view input);
  /// The stored value when its hash matches, else `defaultValue`. A stored pair that does not
  /// match is reported once (never with its value or hash) and left as it is until the next
  /// write of the store, which first keeps the whole file aside (Prefs::KeepAside).
  static std::string ReadConfig(std::string_view type, std::string_view defaultValue);
  /// Stores the value and its hash in one write of the store. False when the store could not
  /// be written (the store reports why).
  static bool WriteConfig(std::string_view type, std::string_view value);

  static std::string ValueKey(std::string_view type) { return "key_" + std::string(type); }
  static std::string HashKey(std::string_view type) { return "key_" + std::string(type) + "_s"; }
};
