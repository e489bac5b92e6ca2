#pragma once
// The main menu, the hub between races. It shows the selected mode with its numbers (the
// level in LEVEL mode, the last and best score in ENDLESS mode), prepares the race behind
// itself each time it comes up, starts it, switches the mode, and opens the overlays (car
// skins, level list, history, settings, how-to-play). It also shares a screenshot, submits
// and shows the leaderboards, schedules the daily reminder and opens the daily rewards at the
// first entry of a new day, and leaves the game on the back key.
//
// The result screens count `againButton` and `levelPlayTimes` (this run only).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/routine/Routine.h"
#include "game/ui/framework/BasePanel.h"

namespace eng {
class Image;
class Label;
class RectTransform;
}  // namespace eng

class MenuPanel final : public BasePanel {
 public:
  /// The information boxes' width as a share of the canvas width, and their height.
  static constexpr float INFO_WIDTH_SHARE = 0.55694443f;
  static constexpr float INFO_HEIGHT = 102.0f;
  /// Waits of the share routine, seconds of game time.
  static constexpr float SHARE_FIRST_WAIT = 0.1f;
  static constexpr float SHARE_CAPTURE_WAIT = 0.5f;
  static constexpr float SHARE_CHECK_WAIT = 0.1f;
  static constexpr int SHARE_CHECKS = 10;

  // Borrowed from the template; they live as long as the panel.
  eng::GameObject* singleGo = nullptr;
  eng::GameObject* multGo = nullptr;
  std::string logoEN;
  std::string logoCN;
  eng::RectTransform* lastRect = nullptr;
  eng::RectTransform* bestRect = nullptr;
  eng::Image* logoGo = nullptr;
  eng::GameObject* guideGo = nullptr;
  eng::GameObject* modeTipGo = nullptr;
  eng::GameObject* levelsGo = nullptr;
  eng::GameObject* recordsGo = nullptr;
  eng::GameObject* goLeftLast = nullptr;
  eng::GameObject* goLeftLevel = nullptr;
  eng::GameObject* goRightBest = nullptr;
  eng::GameObject* goRightLevel = nullptr;
  eng::Label* labBest = nullptr;
  eng::Label* labNow = nullptr;
  eng::Label* labLevel = nullptr;
  /// Levels passed out of the table's, in the right box in LEVEL mode.
  eng::Label* labPassed = nullptr;

  /// The level result's "again" button uses this run.
  int32_t againButton = 0;
  /// Level results shown this run.
  int32_t levelPlayTimes = 0;
  /// The menu has not finished its first entry of this run.
  bool firstIn = true;
  // The entry ended while an overlay opened during it was still up: what the entry opens
  // (the daily rewards, the car offer) waits until the menu is back.
  bool afterAnimInWaiting = false;

  MenuPanel();

  // Buttons.
  void OnStartGame();
  void OnSwitchMode();
  void OnCars();
  void OnLevels();
  void OnRecords();
  void OnSettings();
  void OnHowToPlay();
  void OnShare();
  void OnRank();
  void OnOtherGames(int gameIndex);

  void UpdateMenu();
  void OnBackKeyEvent();
  void OnAfterAnimIn() override;
  void OnBackPanel() override;
  /// Opens the car skins when the player used "again" and can afford a car not yet owned.
  bool CheckCarsShow();
  void RequestLocalNotice();
  void AddNotification();
  void OnRequestLocalNotice(int32_t type, const std::string& msg);

  void Read(const eng::Fields& f) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// Opens an overlay over the menu, which stays visible and blocked until the overlay
  /// returns to it. An overlay that is not part of the game leaves the menu as it is.
  void OpenOverlay(BasePanel* overlay);
  /// The loaded panel of that class, or nullptr when the game has none.
  static BasePanel* Overlay(std::string_view className);
  void ShowModeElements(bool show);
  eng::Routine MenuShare();
  std::string passedText_;
};
