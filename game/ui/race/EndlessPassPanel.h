#pragma once
// The screen after an ENDLESS run: the run's score counted up, a new-record line or the best
// score, then one revive offer per run (8 s); when the run is over for good it goes into the
// history, the star reward is paid, and the way back is offered. Last and best score, the
// leaderboard and the score event are recorded at every end of the run (a revived run ends
// twice).

#include <array>
#include <cstdint>
#include <string>

#include "game/ui/framework/BasePanel.h"
#include "game/ui/race/ReviveOffer.h"

namespace eng {
class Image;
class Label;
}  // namespace eng

class EndlessPassPanel final : public BasePanel {
 public:
  static constexpr std::array<const char*, 4> txtPass = {"txtPass0", "txtPass1", "txtPass2", "txtPass3"};

  // Borrowed from the template.
  eng::GameObject* celebrateGo = nullptr;
  eng::GameObject* againBtn = nullptr;
  eng::GameObject* noThanksBtn = nullptr;
  eng::GameObject* reviveBtn = nullptr;
  eng::Image* reviveTimeCountImg = nullptr;
  eng::Label* labNow = nullptr;
  eng::Label* labBest = nullptr;
  /// Shown after a run that ended by a crash (always, in this mode).
  eng::GameObject* crashedGo = nullptr;
  eng::Label* labGold = nullptr;
  /// The reward line: labGold with its star, shown once a reward is paid.
  eng::GameObject* goldGo = nullptr;

  static int32_t cacheGameAdRet;
  ReviveOffer offer;
  bool isNewRecord = false;
  /// The stars the final end paid (0 before it).
  int32_t paidGold = 0;

  EndlessPassPanel();
  void OnGoOn();
  void OnRevive();
  void OnNoThanks();
  void OnMoreGame();
  void OnNext();
  void OnBackKeyEvent();
  void AddHistoryRecords();
  void AddRewardGold();
  void ResumeGame();

  void Read(const eng::Fields& f) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnAfterAnimIn() override {}

 private:
  eng::Routine GrowTime();
  void ShowAgain();
  std::string shown_;
};
