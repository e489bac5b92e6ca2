#pragma once
// The race HUD, as far as the race calls it: the tutorial step and its prompts, the score,
// the run of perfect releases, the speed level shown, the finish celebration and the end of
// a run. It records what it is told; the screens built on it show it.

#include <cstdint>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

class GamePanel final : public eng::Component {
 public:
  /// The HUD of the scene; borrowed, set while it is alive.
  static GamePanel* selfInstance;

  /// Tutorial prompt shown now: 0 none, 1 hold, 2 release.
  int guideStep = 0;
  /// The prompt's object (shown by ActiveGuide, hidden by FinishGuide or a hook).
  eng::GameObject* guideGo = nullptr;
  /// Shown when the player reaches the finish.
  eng::GameObject* celebrateGo = nullptr;
  int64_t nowScore = 0;
  int perfectCount = 0;
  int perfectTotal = 0;
  int speedLevelShown = 1;
  /// The run has ended; `endSuccess` tells how.
  bool isEnd = false;
  bool endSuccess = false;

  void ActiveGuide(int step);
  void FinishGuide();
  void AddScore(int64_t addNum);
  void PerfectAdd(bool isPerfect);
  void UpdateSpeedLevel(int level);
  void GameFinish(bool suc);
  /// Back to the start of a run (a new race was prepared).
  void ResetRun();

  void Awake() override;
  void OnDestroy() override;
  void Read(const eng::Fields& f) override;
};
