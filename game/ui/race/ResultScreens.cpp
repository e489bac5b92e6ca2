#include "game/ui/race/ResultScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "game/race/GameDrift.h"
#include "game/ui/framework/BasePanel.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/EndlessPassPanel.h"
#include "game/ui/race/GamePanel.h"
#include "game/ui/race/LevelPassPanel.h"
#include "game/ui/race/RaceSession.h"
#include "game/ui/race/TopPanel.h"

namespace {
// A panel the UI root loaded, by class name, or nullptr (the screens of other parts of the
// game may not be there yet).
BasePanel* PanelNamed(const char* name) {
  UIManager* ui = UIManager::selfInstance;
  if (!ui) return nullptr;
  for (BasePanel* p : ui->panels())
    if (p && p->panelName() == name) return p;
  return nullptr;
}
}  // namespace

GamePanel* ResultScreens::Hud() { return UIManager::selfInstance ? UIManager::selfInstance->gamePanel : nullptr; }

bool ResultScreens::ShowResult() {
  UIManager* ui = UIManager::selfInstance;
  GameDrift* race = GameDrift::main;
  if (!ui || !race) return false;
  BasePanel* screen = race->gameMode == GameDrift::LEVEL ? static_cast<BasePanel*>(ui->levelPassPanel)
                                                         : static_cast<BasePanel*>(ui->endlessPassPanel);
  if (!screen) return false;
  if (GamePanel* hud = Hud()) hud->gameObject()->SetActive(false);
  if (screen->gameObject()->activeSelf()) screen->gameObject()->SetActive(false);
  screen->gameObject()->SetActive(true);
  ui->curMainPanel = screen;
  return true;
}

void ResultScreens::Revive(BasePanel& from) {
  from.NextFunction([&from] {
    from.gameObject()->SetActive(false);
    GamePanel* hud = Hud();
    if (!hud) return;
    hud->gameObject()->SetActive(true);
    hud->OnRevive();
  });
}

void ResultScreens::Leave(BasePanel& from) {
  if (BasePanel* menu = PanelNamed("MenuPanel")) {
    from.NextPanel(menu->gameObject());
    return;
  }
  from.NextFunction([&from] {
    from.gameObject()->SetActive(false);
    if (RaceSession* s = RaceSession::current) s->NextRace();
  });
}

void ResultScreens::FlyStars(int32_t gold, eng::Label* label) {
  if (UIManager* ui = UIManager::selfInstance; ui && ui->topPanel) ui->topPanel->UpdateStars();
  if (label) label->SetText("+" + std::to_string(gold));
}

bool ResultScreens::RateShown() {
  BasePanel* rate = PanelNamed("RatePanel");
  return rate && rate->gameObject()->activeInHierarchy();
}

void ResultScreens::ShowRate() {
  if (BasePanel* rate = PanelNamed("RatePanel")) rate->gameObject()->SetActive(true);
}

int64_t ResultScreens::CountUp(int64_t n, int i) {
  return static_cast<int64_t>(static_cast<double>(static_cast<int64_t>(i) * n) / 60.0);
}
