#pragma once
// The pause overlay of a race. The HUD opens it once it has stopped the race and frozen the
// game (pause button, back key, the window losing focus). Resume counts the race back in
// through the HUD; the menu button leaves the race for the main menu; settings and
// how-to-play open over it and come back to it. Every sound effect holds while it is up.
// The back key resumes.

#include "game/ui/framework/BasePanel.h"

class PausePanel final : public BasePanel {
 public:
  PausePanel();

  void OnResume();
  void OnRestart();
  void OnSetting();
  void OnHowToPlay();

  void OnEnable() override;
  void OnDisable() override;
};
