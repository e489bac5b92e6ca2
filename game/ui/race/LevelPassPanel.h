#pragma once
// The screen after a LEVEL race. After a finish: the place and its cup, the star reward, the
// level's best place and date, the leaderboard, the next level, maybe the rate prompt. After
// a crash: the race's progress bar replayed with the place counting up to where the car
// crashed, one revive offer per race (8 s), then a smaller reward.

#include <cstdint>
#include <string>
#include <vector>

#include "game/ui/framework/BasePanel.h"
#include "game/ui/race/ReviveOffer.h"

namespace eng {
class Image;
class Label;
class RectTransform;
}  // namespace eng

class LevelPassPanel final : public BasePanel {
 public:
  // Borrowed from the template.
  eng::GameObject* celebrateGo = nullptr;
  eng::Image* imgCup = nullptr;
  eng::GameObject* againBtn = nullptr;
  eng::GameObject* nextBtn = nullptr;
  eng::GameObject* wantAgainBtn = nullptr;
  eng::GameObject* noThanksBtn = nullptr;
  eng::GameObject* reviveBtn = nullptr;
  eng::Image* reviveTimeCountImg = nullptr;
  eng::Label* labRank = nullptr;
  /// Cup pictures for first, second, third or lower place.
  std::vector<std::string> cupSprites;
  eng::GameObject* goProgress = nullptr;
  eng::Image* topProgress = nullptr;
  eng::RectTransform* selfFlag = nullptr;
  float progressWidth = 420.0f;
  /// The titles of a finish and of a crash.
  eng::GameObject* titleWin = nullptr;
  eng::GameObject* titleCrash = nullptr;
  eng::Label* labGold = nullptr;
  /// The reward line: labGold with its star, shown once a reward is paid.
  eng::GameObject* goldGo = nullptr;

  static int32_t cacheGameAdRet;
  ReviveOffer offer;
  int32_t paidGold = 0;

  LevelPassPanel();
  /// The ordinal of a 1-based place in the current language.
  static std::string rankLogogram(int32_t place);
  void OnAgain();
  void OnNext();
  void OnWantAgain();
  void OnMoreGame();
  void OnRevive();
  void OnNoThanks();
  void OnBackKeyEvent();
  void AddRewardGold();
  void ResumeGame();
  /// The bar at fraction `pre` of the real positions; the place counts from last.
  void UpdateProgress(float pre = 1.0f);

  void Read(const eng::Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnAfterAnimIn() override {}

 private:
  eng::Routine GrowTime();
  void Decline();
  void Settled(eng::GameObject* button);
};
