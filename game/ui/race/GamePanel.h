#pragma once
// The race HUD: the start, resume and revive countdowns, the tutorial's hold and release
// prompts, the run's score, the run of perfect releases, the speed level ("S1".."S11") and
// its pop-ups, in LEVEL mode the progress bar with a flag per car and the rank watch, pause
// (button, back key, the application going to the background), the finish celebration, and
// the end of a run, which hands over to the result (`onPassPanel`) 0.1 s after a finish or
// 2.5 s after a crash. The race reaches it as its RaceHud.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "game/race/RaceHud.h"

namespace eng {
class GameObject;
}

class GamePanel final : public eng::Component, public RaceHud {
 public:
  static constexpr int ENCOURAGE_SHORT_ANIM = 1;
  static constexpr int ENCOURAGE_LONG_ANIM = 2;
  /// A rank index meaning "none yet".
  static constexpr int32_t NO_RANK = 0xffff;
  static constexpr int MAX_OTHER_FLAGS = 8;

  /// Speed level text, "S" followed by the level number; empty before the first level-up.
  std::string labLv;
  /// The pop-up's text and its "AnimState": 0 hidden, 1 short, 2 long.
  std::string labEncourage;
  int encourageState = 0;
  /// The countdown display is up.
  bool cuntDown = false;
  /// Shown by the player's car when it reaches the finish.
  eng::GameObject* celebrateGo = nullptr;
  /// The tutorial prompt's object and the prompt shown now: 0 none, 1 hold, 2 release.
  eng::GameObject* guideGo = nullptr;
  int guideStep = 0;
  /// Length of the progress bar, canvas units.
  float progressWidth = 420.0f;
  /// Progress bar fill (0 to 1) of the player and of the other cars in rank order; a
  /// negative entry is a hidden flag.
  float selfProgress = 0.0f;
  std::array<float, MAX_OTHER_FLAGS> otherFlags{};
  float rankCheckTim = 2.0f;
  int32_t lastRankIndex = NO_RANK;
  int32_t nowRankIndex = NO_RANK;
  int64_t nowScore = 0;
  /// Consecutive perfect releases; a miss starts again from 0.
  int perfectNum = 0;
  /// Perfect releases of the whole run (the report's figure).
  int perfectTotal = 0;
  bool isSuccessful = false;
  float cacheTimeScale = 1.0f;
  /// Busy guard: true during a countdown, while paused, and from the end of a run until the
  /// hand-over.
  bool isEnd = false;
  /// Paused: from OnPause until the pause panel resumes or leaves the race.
  bool isPaused = false;
  /// Real seconds of the start countdown.
  float countdownTim = 3.0f;
  /// Called when the run's result is to be shown.
  std::function<void()> onPassPanel;

  // Calls of the screens around the race.
  void GameStart();
  void OnResume();
  void OnRevive();
  void ToPassPanel();
  /// Pause button, back key, the application going to the background: stops the race,
  /// freezes the game and opens the pause panel.
  void OnPause();
  void OnBackKeyEvent();
  /// The pause panel's way out of the race: to the main menu, which prepares a new race
  /// (without a menu, the race starts again at once).
  void OnRestart();

  // The race's calls.
  void GameFinish(bool suc) override;
  void AddScore(int64_t addNum) override;
  void UpdateSpeedLevel(int nowLevel) override;
  void PerfectAdd(bool isPerfect) override;
  void ActiveGuide(int step) override;
  void FinishGuide() override;
  int GuideStep() const override { return guideStep; }
  void ClearHoldGuide() override;
  void Celebrate() override;
  int64_t Score() const override { return nowScore; }

  /// Progress bar and rank watch, every frame of a running LEVEL race.
  void UpdateProgress(float timDelta);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void Read(const eng::Fields& f) override;

 private:
  void Popup(const std::string& text, int useAnim);
  void HidePopup();
  void Draw();
  void DrawProgress(float w, float h);
  /// The crash's flash and the finish's confetti, in real time since they began.
  void DrawJuice(float w, float h);
  eng::Routine GameResume();
  /// The countdown a resume and a revive run before the race goes on ("start" sounds on a resume).
  eng::Routine CountDownAndGo(bool startSound);
  eng::Routine GameRevive();
  eng::Routine Encourage(int useAnim);
  eng::Routine PassLater(float delay);
  int layer_ = -1;
  double countdownEnd_ = 0.0;
  int shownPerfect_ = -1;
  double crashAt_ = -1.0;
  double celebrateAt_ = -1.0;
  std::string txtSpeedUp_, txtHold_, txtRelease_, txtGo_, txtGuideGo_, txtFinish_, txtKmh_,
      txtPerfectFmt_, txtLevelStart_, txtLevelEnd_, perfectText_;
};
