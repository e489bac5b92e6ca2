#pragma once
// The scene loader's screen. The game runs in one scene, built at start-up, and no screen
// asks for another; a transition that names a scene ends here, which keeps the name and
// reports that the game has no other scene to load (the current one stays).

#include <string>

#include "game/ui/framework/BasePanel.h"

class LoadingPanel final : public BasePanel {
 public:
  /// The scene asked for last.
  static std::string nextScene;

  static void NextScene(const std::string& name);

  void UpdateProgress(float /*pec*/) {}
  void OnAfterAnimIn() override {}

  void Awake() override;
};
