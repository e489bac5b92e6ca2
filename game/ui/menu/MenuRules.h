#pragma once
// The main menu's decisions about the profile, apart from its screen: the first entry of a
// new day, the car-skins prompt, the mode tip, the mode switch, the score boxes' texts and
// leaving the game. The menu panel calls these; every change of the profile is saved at once.

#include <cstdint>
#include <string>
#include <vector>

#include "game/race/GameDrift.h"

class GameUser;
struct CarInfo;

class MenuRules final {
 public:
  /// The profile's day stamp of today, local time ("yy-MM-dd").
  static std::string Today();

  /// On the first menu entry of a day that is not the profile's stored day: stores today,
  /// counts one more day of play, saves, and returns true (the daily rewards open).
  static bool EnterDay(GameUser& user, const std::string& today);

  /// The car the skins prompt opens for: none unless the player used "again" on a level
  /// result this run and has never opened the skins; otherwise the first car of the table
  /// that the player does not own and can afford.
  static const CarInfo* CarToOffer(int32_t againButton, const GameUser& user,
                                   const std::vector<CarInfo>& cars);

  /// The mode tip shows once per profile, at the first menu entry after three level results
  /// in one run. True (and saved) when it is to show now.
  static bool TakeModeTip(GameUser& user, int32_t levelPlayTimes);

  /// The mode the switch leads to from the mode of the prepared race; stored and saved.
  static GameDrift::GameMode SwitchMode(GameUser& user, GameDrift::GameMode raceMode);

  /// A score box's text: "--" while there is no score yet (negative), else the number in
  /// the language's digit grouping.
  static std::string RecordText(int64_t record);

  /// The back key at the menu: writes out the preference store (with the profile), then
  /// leaves the game: on Android the plugin closes it; on the desktop the program ends.
  static void LeaveGame();
};
