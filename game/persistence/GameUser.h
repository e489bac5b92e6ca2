#pragma once
// The player's profile: level progress, the selected mode, ENDLESS records and history, the
// star balance, owned and selected car skins and a few one-time flags. One profile exists,
// GameUser::Instance(); start-up loads it once (ReadFromLocal, after Storage::Init and the
// level table) and every screen that changes a field calls Save() right after.
// It is stored as one JSON object under the protected setting "useInfo".
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/persistence/Records.h"
#include "game/race/GameDrift.h"

class GameUser final {
 public:
  /// The ENDLESS history keeps this many newest runs.
  static constexpr size_t MAX_DATA_RECORDS = 999;
  // What a stored number may hold. A forged or damaged profile can carry any number; reading
  // clamps each one into its range, and adding stars saturates, so no counter overflows.
  static constexpr int32_t MAX_STARS = 999'999'999;
  static constexpr int64_t MAX_SCORE = 999'999'999'999;
  static constexpr int32_t MAX_COUNT = 999'999'999;  // plays, tutorial steps, versions
  static constexpr int32_t MAX_LEVEL = 99'999;
  static constexpr int32_t MAX_RANK = 99;

  /// Format of dateStr, the local day the menu was last first shown.
  static constexpr const char* DAY_FORMAT = "yy-MM-dd";

  // Stored fields, in their stored order.
  int32_t guideStep = 0;
  bool alreadyRate = false;
  GameDrift::GameMode gameMode = GameDrift::LEVEL;
  int64_t lastRecord = -1;
  int64_t bestRecord = -1;
  std::vector<DataRecords> dataRecordsList;
  int32_t curLevel = 0;
  std::vector<LevelRecords> levelRecordsList;
  std::string dateStr;
  int32_t keepPlayTims = 0;
  std::string curCar = "AE86";
  std::vector<std::string> keepCars;
  bool hasShowCars = false;
  bool hasShowMode = false;
  int32_t keepStars = 80;
  /// Layout version; a new profile carries the current one, InitScript::version, and
  /// CheckCompatible lifts any other to it.
  int32_t version = CurrentVersion();

  /// The profile; never empty (a new profile until ReadFromLocal finds a stored one). The
  /// object itself never moves, so a reference to it stays valid for the whole run.
  static GameUser& Instance();
  static void SetInstance(GameUser user);

  /// Loads the stored profile into Instance() and brings it up to date. True when a stored
  /// profile was found. A stored text that is not a profile object is reported on stderr and
  /// the game goes on with a new profile (the text stays stored until the next Save).
  static bool ReadFromLocal();
  /// What the last ReadFromLocal returned (the run report's "profile_found").
  static bool ProfileFound() { return profileFound_; }
  /// Writes Instance() to storage. False when the store could not be written.
  static bool Save();
  /// Appends records for levels added since the profile was saved (moving a player who had
  /// passed the old last level on to the first new one), owns the selected car, and lifts
  /// an old profile to InitScript::version (saving it). Uses the level table's size.
  void CheckCompatible();
  void CheckCompatible(size_t levelCount);

  /// A race picked on the command line plays its mode and level without making them the
  /// player's choice: HoldStoredChoice remembers the current gameMode and curLevel, and while
  /// they are held Save() stores those instead of the live fields. ReleaseStoredChoice puts
  /// them back into the profile (the menu does, when the player reaches it and chooses).
  static void HoldStoredChoice();
  static void ReleaseStoredChoice();
  static bool HoldsStoredChoice() { return held_.has_value(); }

  /// Adds (or with a negative `delta`, takes) stars, staying within 0..MAX_STARS.
  void AddStars(int64_t delta);

  /// Puts a finished ENDLESS run at the front of the history, keeping the newest
  /// MAX_DATA_RECORDS.
  void InsertDataRecord(DataRecords record);

  /// The stored form; keys in field order.
  nlohmann::ordered_json ToJson() const;
  /// A profile from its stored form: unknown keys are ignored, and missing keys or values
  /// of the wrong type keep the new-profile value.
  static GameUser FromJson(const nlohmann::json& json);

 private:
  static int32_t CurrentVersion();
  void ClampStoredNumbers();
  static inline bool profileFound_ = false;
  struct HeldChoice {
    GameDrift::GameMode gameMode;
    int32_t curLevel;
  };
  static inline std::optional<HeldChoice> held_;
};
