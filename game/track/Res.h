/*
 * Gathers the literal strings that name prefabs, data tables, sounds and the snapshot file. The
 * values are plain C strings: == between two of them compares addresses, and joining them with +
 * needs a std::string on one side.
 */
#pragma once
// Resource paths and sound names used across the game. Written once here so that a typo
// cannot split one resource into two.

class Res final {
 public:
  // A prefix, not a complete path: it ends in a slash and needs a name appended.
  static constexpr const char* GAME_AE86_HEAD = "prefabs/cars/";
  static constexpr const char* GAME_PROPS_TRAIL = "prefabs/props/trail";
  static constexpr const char* GAME_PROPS_LINE = "prefabs/props/line";
  static constexpr const char* GAME_EFFECT_NORMAL_SMOKE = "prefabs/effect/normalSmoke";
  static constexpr const char* GAME_EFFECT_SAND_SMOKE = "prefabs/effect/sandSmoke";
  static constexpr const char* GAME_EFFECT_ICE_SMOKE = "prefabs/effect/iceSmoke";
  static constexpr const char* GAME_EFFECT_STAR = "prefabs/effect/star";
  static constexpr const char* GAME_CAR_AE86 = "AE86";
  static constexpr const char* DATA_LOCALIZATION = "binaryData/localization";
  // The loaders of the car and level tables also print these paths in their error messages, so
  // changing one changes the messages too.
  static constexpr const char* DATA_CARS = "binaryData/cars";
  static constexpr const char* DATA_LEVELS = "binaryData/levels";
  static constexpr const char* SNAPSHOT_FILE = "share.png";
  // Some sound names start with "sfx_" and others do not, so the prefix cannot be added or dropped
  // by rule.
  static constexpr const char* SFX_GAME_COUNTDOWN = "sfx_game_countdown";
  static constexpr const char* SFX_BTN = "btn";
  static constexpr const char* SFX_WHOOSH = "whoosh";
  static constexpr const char* SFX_GOLD = "gold";
  static constexpr const char* SFX_GOLD_IN = "gold_in";
  static constexpr const char* SFX_REWARD_GOLD = "reward_gold";
  static constexpr const char* SFX_START = "start";
  static constexpr const char* SFX_LINK = "link";
  static constexpr const char* SFX_IMPACT = "impact";
  static constexpr const char* SFX_SPEED_UP = "speedUp";
  static constexpr const char* SFX_UNLOCK = "unlock";
  static constexpr const char* SFX_LEVEL_COMPLETE = "levelcomplete";
  static constexpr const char* SFX_SCORE = "sfx_score";
  static constexpr const char* SFX_COUNTDOWN = "sfx_countdown";
};
