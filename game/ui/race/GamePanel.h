#pragma once
// The race HUD, a panel from its template: the start, resume and revive countdowns (three
// start lights and the count), the tutorial's hold and release prompts with their animated
// hand, the run's score, the run of perfect releases, the speed level ("S1".."S11") and the
// speed, pop-ups (speed up, rank gains, the tutorial's end), in LEVEL mode the progress bar
// with a flag per car and the rank watch, the pause and settings buttons (the back key and
// the application going to the background pause too), the crash flash and the finish
// celebration, and the end of a run, which hands over to the result (`onPassPanel`) 0.1 s
// after a finish or 2.5 s after a crash. The race reaches it as its RaceHud.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/DrawTypes.h"
#include "engine/routine/Routine.h"
#include "game/race/RaceHud.h"
#include "game/ui/framework/BasePanel.h"

namespace eng {
class Animator;
class GameObject;
class Image;
class Label;
class RectTransform;
}  // namespace eng

class GamePanel final : public BasePanel, public RaceHud {
 public:
  static constexpr int ENCOURAGE_SHORT_ANIM = 1;
  static constexpr int ENCOURAGE_LONG_ANIM = 2;
  /// A rank index meaning "none yet".
  static constexpr int32_t NO_RANK = 0xffff;

  // The template's elements; borrowed, they live as long as the panel.
  /// Speed level, "S" followed by the level number.
  eng::Label* labLv = nullptr;
  /// The speed in km/h (its unit is the localized label beside it).
  eng::Label* labSpeed = nullptr;
  /// The run's score: checkpoints passed.
  eng::Label* labScore = nullptr;
  /// "PERFECT xN" while two or more releases in a row were perfect.
  eng::Label* labPerfect = nullptr;
  /// The pop-up's text and its animation ("AnimState": 0 hidden, 1 short, 2 long).
  eng::Label* labEncourage = nullptr;
  eng::Animator* animEncourage = nullptr;
  /// The countdown display: three start lights and the count.
  eng::GameObject* cuntDown = nullptr;
  eng::Label* labCount = nullptr;
  std::vector<eng::Image*> lights;
  /// Shown by the player's car when it reaches the finish: confetti and "FINISH!".
  eng::GameObject* celebrateGo = nullptr;
  /// A short hot flash when the player's car crashes.
  eng::GameObject* crashFlash = nullptr;
  /// The progress bar group (LEVEL mode only), its fill, its end markers and level numbers.
  eng::GameObject* goProgress = nullptr;
  /// Bar colour per colour theme of the camera director.
  std::vector<eng::Color> progressColor;
  eng::Image* topProgress = nullptr;
  eng::Image* startPoint = nullptr;
  eng::Image* endPoint = nullptr;
  eng::Label* labStart = nullptr;
  eng::Label* labEnd = nullptr;
  /// The player's marker and the other cars' markers on the bar (rank order).
  eng::RectTransform* selfFlag = nullptr;
  std::vector<eng::RectTransform*> otherFlags;
  /// Length of the progress bar, canvas units.
  float progressWidth = 420.0f;
  /// The tutorial prompt and its animation ("AnimState" 0 hold, 1 release).
  eng::GameObject* guideGo = nullptr;
  eng::Animator* guideAnim = nullptr;
  /// The tutorial prompt shown now: 0 none, 1 hold, 2 release.
  int guideStep = 0;
  /// Colour of every pop-up text.
  eng::Color lvECColor{1.0f, 0.84f, 0.25f, 1.0f};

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
  /// Paused: from OnPause until the pause panel resumes or leaves the race.
  bool isPaused = false;
  /// Real seconds of the start countdown.
  float countdownTim = 3.0f;
  /// Called when the run's result is to be shown.
  std::function<void()> onPassPanel;

  GamePanel();

  // Calls of the screens around the race.
  void GameStart();
  void OnResume();
  void OnRevive();
  void ToPassPanel();
  /// Pause button, back key, the application going to the background: stops the race,
  /// freezes the game and opens the pause panel.
  void OnPause();
  /// Settings button: a running race is paused first and counted back in when the
  /// settings close.
  void OnSetting();
  void OnBackKeyEvent();
  /// The pause panel's way out of the race: to the main menu, which prepares a new race
  /// (without a menu, the race starts again at once).
  void OnRestart();
  void OnBackPanel() override;

  // The race's calls.
  void GameFinish(bool suc) override;
  void AddScore(int64_t addNum) override;
  void UpdateSpeedLevel(int nowLevel) override;
  void PerfectAdd(bool isPerfect) override;
  void ActiveGuide(int step) override;
  void FinishGuide() override;
  int GuideStep() const override { return guideStep; }
  void ClearHoldGuide() override;
  /// A tutorial prompt is up and waiting for the finger (the world is frozen for it).
  bool GuideWaiting() const;
  void Celebrate() override;
  int64_t Score() const override { return nowScore; }

  /// Progress bar and rank watch, every frame of a running LEVEL race.
  void UpdateProgress(float timDelta);
  /// The pop-up's "AnimState" now.
  int EncourageState() const;
  /// The player's fill of the progress bar (0 to 1).
  float SelfProgress() const;

  void Read(const eng::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  void Popup(const std::string& text, int useAnim);
  void HidePopup();
  void SetEncourage(int state);
  /// The progress bar in LEVEL mode only, with the level numbers and a fresh rank watch.
  void ShowMode();
  void ShowLevelNumbers();
  /// The texts that follow the race each frame: speed, score, the run of perfects.
  void UpdateTexts();
  void UpdateCountdown();
  eng::Routine GameResume();
  /// The countdown a resume and a revive run before the race goes on: "start" sounds on a
  /// resume; a revive of a LEVEL race reports the level's start to the plugin.
  eng::Routine CountDownAndGo(bool revive);
  eng::Routine GameRevive();
  eng::Routine Encourage(int useAnim);
  eng::Routine PassLater(float delay);
  double countdownEnd_ = 0.0;
  int shownKmh_ = -1;
  int64_t shownScore_ = -1;
  int shownPerfect_ = -1;
  int shownCount_ = -2;
  /// The settings were opened over a running race, which they paused.
  bool settingsPaused_ = false;
  std::string txtSpeedUp_, txtGo_, txtGuideGo_, txtPerfectFmt_, text_, perfectText_;
};
