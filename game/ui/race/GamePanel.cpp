#include "game/ui/race/GamePanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"
#include "game/persistence/GameUser.h"

ZORVAN_COMPONENT(GamePanel);

GamePanel* GamePanel::selfInstance = nullptr;

void GamePanel::Awake() { selfInstance = this; }

void GamePanel::OnDestroy() {
  if (selfInstance == this) selfInstance = nullptr;
}

void GamePanel::Read(const eng::Fields& f) {
  f.Ref("guideGo", guideGo);
  f.Ref("celebrateGo", celebrateGo);
}

void GamePanel::ActiveGuide(int step) {
  if (GameUser::Instance().guideStep > 1) return;
  guideStep = step;
  if (guideGo) guideGo->SetActive(step == 1 || step == 2);
}

void GamePanel::FinishGuide() {
  // Each finished prompt is one step of the first-run tutorial; after two the tutorial is
  // over for good.
  guideStep = 0;
  if (guideGo) guideGo->SetActive(false);
  GameUser::Instance().guideStep += 1;
  GameUser::Save();
}

void GamePanel::AddScore(int64_t addNum) { nowScore += addNum; }

void GamePanel::PerfectAdd(bool isPerfect) {
  if (isPerfect) {
    ++perfectCount;
    ++perfectTotal;
  } else {
    perfectCount = 0;
  }
}

void GamePanel::UpdateSpeedLevel(int level) { speedLevelShown = level; }

void GamePanel::GameFinish(bool suc) {
  isEnd = true;
  endSuccess = suc;
}

void GamePanel::ResetRun() {
  guideStep = 0;
  nowScore = 0;
  perfectCount = 0;
  speedLevelShown = 1;
  isEnd = false;
  endSuccess = false;
  if (guideGo) guideGo->SetActive(false);
  if (celebrateGo) celebrateGo->SetActive(false);
}
