#pragma once
// The instructions overlay: how to hold, release, keep off the road's edge, and what stars
// buy. Opened over the menu or the pause panel; "got it" (or the back key) returns to it.

#include "game/ui/framework/BasePanel.h"

class HowToPlayPanel final : public BasePanel {
 public:
  HowToPlayPanel();

  void OnGotIt();

  void OnEnable() override;
  void OnDisable() override;
};
