#pragma once
// The settings overlay: the sound switch (stored, so a new start keeps it), the store's
// rating page, the social pages and more games. Opened over the menu or the HUD, or from the
// pause panel; it closes back to the panel that opened it (the back key closes it too).
//
// It also names the leaderboards the result screens and the menu submit to.

#include "game/bridge/Leaderboards.h"
#include "game/ui/framework/BasePanel.h"

class SettingPanel final : public BasePanel {
 public:
  static constexpr const char* IOS_LEVEL_LEADERBOARD = Leaderboards::IOS_LEVEL_LEADERBOARD;
  static constexpr const char* IOS_ENDLESS_LEADERBOARD = Leaderboards::IOS_ENDLESS_LEADERBOARD;
  static constexpr const char* ANDROID_LEVEL_LEADERBOARD = Leaderboards::ANDROID_LEVEL_LEADERBOARD;
  static constexpr const char* ANDROID_ENDLESS_LEADERBOARD = Leaderboards::ANDROID_ENDLESS_LEADERBOARD;

  /// Borrowed from the template: exactly one shows, `soundOn` while the sound is on. The
  /// buttons under them call OnSoundSwitch with their index: 0 turns the sound off, 1 on.
  eng::GameObject* soundOn = nullptr;
  eng::GameObject* soundOff = nullptr;

  SettingPanel();

  void OnClose();
  void OnSoundSwitch(bool isOpen);
  void OnRate();
  void OnFbLike();
  void OnTwitter();
  void OnMoreGame();

  void Read(const eng::Fields& f) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowSound();
};
