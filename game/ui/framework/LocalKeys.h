#pragma once
// Keys of the string table "binaryData/localization" (assets/binaryData/localization.txt).
//
// A panel translates its labels by the name of each label's object, so a static caption is
// localized by naming its label object after one of the keys below; its designed text stays
// when the key is missing. Keys marked (code) are texts that code fetches itself with
// Localization::getLocalString; (format) texts hold "{0}" for a number that code inserts with
// Localization::Format. Never name a label object after a (format) key: the base activation
// step would show the raw "{0}".
//
//   Texts code asks for
//     txtSpeedUp          (code) HUD pop-up at a new speed level            default "SPEED UP"
//     txtBest             (code) endless result best line, "BEST" + ":" + score; also the
//                         caption of the menu's best-score box               default "BEST"
//     txtPass0..txtPass3  (code) endless result new-record line, one at random  default "GREAT!"
//     txtDay              (code) daily reward row caption, beside the day number  default "DAY"
//     txtSelect           (code) select button of a car row               default "SELECT"
//     txtNotification0..2 (code) daily local notification, one at random
//                                                                   default "Let's play Zorvan!"
//     txtShareContent     (code) message sent with a shared screenshot        default ""
//   HUD
//     txtGuideGo          (code) pop-up at the end of the tutorial            default "GO!!"
//     txtKmh              (code) unit beside the speed                        default "km/h"
//     txtPerfectFmt       (format) run of perfect releases, "PERFECT x{0}"
//     txtReady            countdown caption
//     txtGo               end of the countdown
//     txtGuideHold        tutorial: hold hint
//     txtGuideRelease     tutorial: release hint
//     txtFinish           finish celebration
//   Result screens
//     txtLevelComplete    level result title after a finish
//     txtCrashed          level result title after a crash
//     txtGameOver         endless result title
//     txtPlace            caption beside the ordinal place
//     txtScore            caption of the run's score (also the history's score column)
//     txtNewRecord        new-record celebration
//     txtNext             next-level button
//     txtReplay           play-the-same-level-again button
//     txtTryAgain         level result "again" button after a crash
//     txtMenu             endless result button back to the menu
//     txtRevive           revive button
//     txtReviveHint       caption of the revive offer
//     txtNoThanks         declines the revive
//     txtMoreGames        more-games button (also in the settings)
//   Main menu
//     txtTapToStart       start hint
//     txtPlay             start button
//     txtModeTip          tip pointing at the mode switch
//     txtMode             mode switch button
//     txtEndless          ENDLESS mode badge
//     txtLevels           LEVEL mode badge and level-list button
//     txtLevel            caption of the level number box
//     txtLast             caption of the last-score box
//     txtStars            caption for the star balance
//     txtCars             car skins button
//     txtShare            share button
//     txtRanking          leaderboard button
//     txtHowToPlay        how-to-play button and panel title
//     txtSettings         settings button and panel title
//   Car skins
//     txtGarage           panel title
//     txtFreeStars        free-stars button caption
//     txtFreeStarsFmt     (format) free-stars amount, "+{0} FREE"
//     txtRandomCar        random unlock button
//     txtInUse            mark of the car in use
//     txtSkinsHint        hint under the list
//   Daily rewards
//     txtDailyReward      panel title
//     txtDailyHint        hint under the title
//     txtClaim            claim button
//     txtNewCar           caption of the day-5 car reward
//   Level list and history
//     txtSelectLevel      level list title
//     txtHistory          history title and the menu's history button
//     txtHistoryEmpty     note shown while there are no runs (two lines)
//     txtDate             history date column
//   Settings, pause, rate, how to play, loading
//     txtSound            sound switch caption
//     txtOn, txtOff       captions of the sound switch states
//     txtRateUs           settings: rating button
//     txtLikeUs           settings: Facebook page button
//     txtFollowUs         settings: Twitter button
//     txtClose            close button of any overlay
//     txtBack             back button of any overlay
//     txtPaused           pause title
//     txtResume           pause: resume button
//     txtRestart          pause: restart button
//     txtRateTitle        rate prompt title
//     txtRateHint         rate prompt hint
//     txtRateThanks       rate prompt thank-you
//     txtNotNow           rate prompt close button
//     txtHowTo1..txtHowTo4  how-to-play steps: hold, release, road edge, stars and cars
//     txtGotIt            how-to-play close button
//     txtLoading          loading screen caption
//   Numbers, places and days (format; filled by TextFormat, never a label's name)
//     txtPlaceFmt1/2/3/N  a place as a word of the language ("{0}st", "{0}.", "第{0}名");
//                         which of the four forms a number takes is the language's rule
//     txtPlacePopupFmt    the HUD's place pop-up around a place word ("{0} !!")
//     txtDayFmt           the daily reward's day caption ("DAY {0}", "{0}日目")
//     txtLabelFmt         a caption and its value with the language's colon ("{0}: {1}")

#include <array>

class LocalKeys final {
 public:
  // Texts code asks for, with their defaults.
  static constexpr const char* TXT_SPEED_UP = "txtSpeedUp";
  static constexpr const char* TXT_BEST = "txtBest";
  static constexpr const char* TXT_PASS_0 = "txtPass0";
  static constexpr const char* TXT_PASS_1 = "txtPass1";
  static constexpr const char* TXT_PASS_2 = "txtPass2";
  static constexpr const char* TXT_PASS_3 = "txtPass3";
  static constexpr const char* TXT_DAY = "txtDay";
  static constexpr const char* TXT_SELECT = "txtSelect";
  static constexpr const char* TXT_NOTIFICATION_0 = "txtNotification0";
  static constexpr const char* TXT_NOTIFICATION_1 = "txtNotification1";
  static constexpr const char* TXT_NOTIFICATION_2 = "txtNotification2";
  static constexpr const char* TXT_SHARE_CONTENT = "txtShareContent";

  static constexpr const char* DEFAULT_SPEED_UP = "SPEED UP";
  static constexpr const char* DEFAULT_BEST = "BEST";
  static constexpr const char* DEFAULT_PASS = "GREAT!";
  static constexpr const char* DEFAULT_DAY = "DAY";
  static constexpr const char* DEFAULT_SELECT = "SELECT";
  static constexpr const char* DEFAULT_NOTIFICATION = "Let's play Zorvan!";
  static constexpr const char* DEFAULT_SHARE_CONTENT = "";

  static constexpr std::array<const char*, 4> TXT_PASS = {TXT_PASS_0, TXT_PASS_1, TXT_PASS_2, TXT_PASS_3};
  static constexpr std::array<const char*, 3> TXT_NOTIFICATION = {TXT_NOTIFICATION_0, TXT_NOTIFICATION_1,
                                                                  TXT_NOTIFICATION_2};

  // HUD
  static constexpr const char* TXT_READY = "txtReady";
  static constexpr const char* TXT_GO = "txtGo";
  static constexpr const char* TXT_GUIDE_HOLD = "txtGuideHold";
  static constexpr const char* TXT_GUIDE_RELEASE = "txtGuideRelease";
  static constexpr const char* TXT_FINISH = "txtFinish";
  // Result screens
  static constexpr const char* TXT_LEVEL_COMPLETE = "txtLevelComplete";
  static constexpr const char* TXT_CRASHED = "txtCrashed";
  static constexpr const char* TXT_GAME_OVER = "txtGameOver";
  static constexpr const char* TXT_PLACE = "txtPlace";
  static constexpr const char* TXT_SCORE = "txtScore";
  static constexpr const char* TXT_NEW_RECORD = "txtNewRecord";
  static constexpr const char* TXT_NEXT = "txtNext";
  static constexpr const char* TXT_REPLAY = "txtReplay";
  static constexpr const char* TXT_TRY_AGAIN = "txtTryAgain";
  static constexpr const char* TXT_MENU = "txtMenu";
  static constexpr const char* TXT_REVIVE = "txtRevive";
  static constexpr const char* TXT_REVIVE_HINT = "txtReviveHint";
  static constexpr const char* TXT_NO_THANKS = "txtNoThanks";
  static constexpr const char* TXT_MORE_GAMES = "txtMoreGames";
  // Main menu
  static constexpr const char* TXT_TAP_TO_START = "txtTapToStart";
  static constexpr const char* TXT_PLAY = "txtPlay";
  static constexpr const char* TXT_MODE_TIP = "txtModeTip";
  static constexpr const char* TXT_MODE = "txtMode";
  static constexpr const char* TXT_ENDLESS = "txtEndless";
  static constexpr const char* TXT_LEVELS = "txtLevels";
  static constexpr const char* TXT_LEVEL = "txtLevel";
  static constexpr const char* TXT_LAST = "txtLast";
  static constexpr const char* TXT_STARS = "txtStars";
  static constexpr const char* TXT_CARS = "txtCars";
  static constexpr const char* TXT_SHARE = "txtShare";
  static constexpr const char* TXT_RANKING = "txtRanking";
  static constexpr const char* TXT_HOW_TO_PLAY = "txtHowToPlay";
  static constexpr const char* TXT_SETTINGS = "txtSettings";
  // Car skins
  static constexpr const char* TXT_GARAGE = "txtGarage";
  static constexpr const char* TXT_FREE_STARS = "txtFreeStars";
  static constexpr const char* TXT_FREE_STARS_FMT = "txtFreeStarsFmt";
  static constexpr const char* TXT_RANDOM_CAR = "txtRandomCar";
  static constexpr const char* TXT_IN_USE = "txtInUse";
  static constexpr const char* TXT_SKINS_HINT = "txtSkinsHint";
  // Daily rewards
  static constexpr const char* TXT_DAILY_REWARD = "txtDailyReward";
  static constexpr const char* TXT_DAILY_HINT = "txtDailyHint";
  static constexpr const char* TXT_CLAIM = "txtClaim";
  static constexpr const char* TXT_NEW_CAR = "txtNewCar";
  // Level list and history
  static constexpr const char* TXT_SELECT_LEVEL = "txtSelectLevel";
  static constexpr const char* TXT_HISTORY = "txtHistory";
  static constexpr const char* TXT_HISTORY_EMPTY = "txtHistoryEmpty";
  static constexpr const char* TXT_DATE = "txtDate";
  // Settings, pause, rate, how to play, loading
  static constexpr const char* TXT_SOUND = "txtSound";
  static constexpr const char* TXT_ON = "txtOn";
  static constexpr const char* TXT_OFF = "txtOff";
  static constexpr const char* TXT_RATE_US = "txtRateUs";
  static constexpr const char* TXT_LIKE_US = "txtLikeUs";
  static constexpr const char* TXT_FOLLOW_US = "txtFollowUs";
  static constexpr const char* TXT_CLOSE = "txtClose";
  static constexpr const char* TXT_BACK = "txtBack";
  static constexpr const char* TXT_PAUSED = "txtPaused";
  static constexpr const char* TXT_RESUME = "txtResume";
  static constexpr const char* TXT_RESTART = "txtRestart";
  static constexpr const char* TXT_RATE_TITLE = "txtRateTitle";
  static constexpr const char* TXT_RATE_HINT = "txtRateHint";
  static constexpr const char* TXT_RATE_THANKS = "txtRateThanks";
  static constexpr const char* TXT_NOT_NOW = "txtNotNow";
  static constexpr const char* TXT_HOW_TO_1 = "txtHowTo1";
  static constexpr const char* TXT_HOW_TO_2 = "txtHowTo2";
  static constexpr const char* TXT_HOW_TO_3 = "txtHowTo3";
  static constexpr const char* TXT_HOW_TO_4 = "txtHowTo4";
  static constexpr const char* TXT_GOT_IT = "txtGotIt";
  static constexpr const char* TXT_LOADING = "txtLoading";
  // (format) Numbers, places and days as the language writes them; filled by TextFormat.
  static constexpr const char* TXT_PLACE_FMT_1 = "txtPlaceFmt1";
  static constexpr const char* TXT_PLACE_FMT_2 = "txtPlaceFmt2";
  static constexpr const char* TXT_PLACE_FMT_3 = "txtPlaceFmt3";
  static constexpr const char* TXT_PLACE_FMT_N = "txtPlaceFmtN";
  static constexpr const char* TXT_PLACE_POPUP_FMT = "txtPlacePopupFmt";
  static constexpr const char* TXT_DAY_FMT = "txtDayFmt";
  static constexpr const char* TXT_LABEL_FMT = "txtLabelFmt";
  // HUD texts code asks for
  static constexpr const char* TXT_GUIDE_GO = "txtGuideGo";
  static constexpr const char* TXT_KMH = "txtKmh";
  static constexpr const char* TXT_PERFECT_FMT = "txtPerfectFmt";

  /// Every key above, for checks over the whole table.
  static constexpr auto ALL = std::to_array<const char*>({
      TXT_SPEED_UP, TXT_BEST, TXT_PASS_0, TXT_PASS_1, TXT_PASS_2, TXT_PASS_3, TXT_DAY, TXT_SELECT,
      TXT_NOTIFICATION_0, TXT_NOTIFICATION_1, TXT_NOTIFICATION_2, TXT_SHARE_CONTENT,
      TXT_READY, TXT_GO, TXT_GUIDE_HOLD, TXT_GUIDE_RELEASE, TXT_FINISH,
      TXT_LEVEL_COMPLETE, TXT_CRASHED, TXT_GAME_OVER, TXT_PLACE, TXT_SCORE, TXT_NEW_RECORD, TXT_NEXT,
      TXT_REPLAY, TXT_TRY_AGAIN, TXT_MENU, TXT_REVIVE, TXT_REVIVE_HINT, TXT_NO_THANKS, TXT_MORE_GAMES,
      TXT_TAP_TO_START, TXT_PLAY, TXT_MODE_TIP, TXT_MODE, TXT_ENDLESS, TXT_LEVELS, TXT_LEVEL, TXT_LAST,
      TXT_STARS, TXT_CARS, TXT_SHARE, TXT_RANKING, TXT_HOW_TO_PLAY, TXT_SETTINGS,
      TXT_GARAGE, TXT_FREE_STARS, TXT_FREE_STARS_FMT, TXT_RANDOM_CAR, TXT_IN_USE, TXT_SKINS_HINT,
      TXT_DAILY_REWARD, TXT_DAILY_HINT, TXT_CLAIM, TXT_NEW_CAR,
      TXT_SELECT_LEVEL, TXT_HISTORY, TXT_HISTORY_EMPTY, TXT_DATE,
      TXT_SOUND, TXT_ON, TXT_OFF, TXT_RATE_US, TXT_LIKE_US, TXT_FOLLOW_US, TXT_CLOSE, TXT_BACK,
      TXT_PAUSED, TXT_RESUME, TXT_RESTART, TXT_RATE_TITLE, TXT_RATE_HINT, TXT_RATE_THANKS, TXT_NOT_NOW,
      TXT_HOW_TO_1, TXT_HOW_TO_2, TXT_HOW_TO_3, TXT_HOW_TO_4, TXT_GOT_IT, TXT_LOADING,
      TXT_PLACE_FMT_1, TXT_PLACE_FMT_2, TXT_PLACE_FMT_3, TXT_PLACE_FMT_N, TXT_PLACE_POPUP_FMT, TXT_DAY_FMT,
      TXT_LABEL_FMT,
      TXT_GUIDE_GO, TXT_KMH, TXT_PERFECT_FMT,
  });
};
