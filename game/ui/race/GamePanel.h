#pragma once
// The race HUD: the start and revive countdowns, the tutorial's hold and release prompts,
// the run's score, the run of perfect releases, the speed level ("S1".."S11") and its
// pop-ups, the finish celebration, and the end of a run, which hands over to whatever shows
// the result (`onPassPanel`) 0.1 s after a finish or 2.5 s after a crash. Until the panel
// layouts exist it draws its own texts on a UI layer.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace eng {
class GameObject;
}

class GamePanel final : public eng::Component {
 public:
  static constexpr int ENCOURAGE_SHORT_ANIM = 1;
  static constexpr int ENCOURAGE_LONG_ANIM = 2;

  /// The HUD of the scene; borrowed, set while it is alive.
  static GamePanel* selfInstance;

  /// Speed level text, "S" followed by the level number; empty before the first level-up.
  std::string labLv;
  /// The pop-up's text and its "AnimState": 0 hidden, 1 short, 2 long.
  std::string labEncourage;
  int encourageState = 0;
  /// The countdown display is up.
  bool cuntDown = false;
  /// Shown by the player's car when it reaches the finish.
  eng::GameObject* celebrateGo = nullptr;
  /// The tutorial prompt's object and the prompt shown now:
  /// 0 none, 1 hold, 2 release.
  eng::GameObject* guideGo = nullptr;
  int guideStep = 0;
  int64_t nowScore = 0;
  /// Consecutive perfect releases; a miss starts again from 0.
  int perfectNum = 0;
  /// Perfect releases of the whole run (the report's figure).
  int perfectTotal = 0;
  bool isSuccessful = false;
  float cacheTimeScale = 1.0f;
  /// Busy guard: true during a countdown and from the end of a run until the hand-over.
  bool isEnd = false;
  /// The run has ended (finish or crash) and not yet restarted.
  bool hasFinished = false;
  /// Real seconds of the start countdown.
  float countdownTim = 3.0f;
  /// Called when the run's result is to be shown (the result screen's place).
  std::function<void()> onPassPanel;

  // Calls of the race.
  void GameStart();
  void OnResume();
  void OnRevive();
  void GameFinish(bool suc);
  void UpdateSpeedLevel(int nowLevel);
  void ActiveGuide(int step);
  void FinishGuide();
  void AddScore(int64_t addNum);
  void PerfectAdd(bool isPerfect);
  void ToPassPanel();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Read(const eng::Fields& f) override;

 private:
  void Popup(const std::string& text, int useAnim);
  void Draw();
  eng::Routine GameResume();
  /// The countdown a resume and a revive run before the race goes on ("start" sounds on a resume).
  eng::Routine CountDownAndGo(bool startSound);
  eng::Routine GameRevive();
  eng::Routine Encourage(int useAnim);
  eng::Routine PassLater(float delay);
  int layer_ = -1;
  double countdownEnd_ = 0.0;
  std::string txtSpeedUp_, txtHold_, txtRelease_, txtGo_, txtFinish_;
};
