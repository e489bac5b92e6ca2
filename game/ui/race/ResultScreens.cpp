/*
 * Moves the game between the HUD, the result screens and what follows them, and holds the reward
 * display those screens share. ShowResult swaps the HUD for the screen of the current mode; from
 * there Revive goes back to the HUD, and Leave goes to the menu or straight into the next race.
 * Panels are looked up on each call and may be absent, so the functions check for null before
 * using them.
 */
#include "game/ui/race/ResultScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/FlyStar.h"
#include "game/race/GameDrift.h"
#include "game/ui/framework/BasePanel.h"
#include "game/ui/framework/TextFormat.h"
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
  // False is returned before anything is switched, so the caller can still record the run itself,
  // as RaceSession does.
  if (!ui || !race) return false;
  BasePanel* screen = race->gameMode == GameDrift::LEVEL ? static_cast<BasePanel*>(ui->levelPassPanel)
                                                         : static_cast<BasePanel*>(ui->endlessPassPanel);
  if (!screen) return false;
  if (GamePanel* hud = Hud()) hud->gameObject()->SetActive(false);
  // Switching on a screen that is already active would change nothing; going off first makes it
  // enable afresh for the new result.
  if (screen->gameObject()->activeSelf()) screen->gameObject()->SetActive(false);
  screen->gameObject()->SetActive(true);
  ui->curMainPanel = screen;
  return true;
}

void ResultScreens::Revive(BasePanel& from) {
  // The callback holds `from` by reference, so the panel must still exist when it runs.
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
  // With no menu loaded, the session prepares another race so that the player is not left on an
  // empty screen.
  from.NextFunction([&from] {
    from.gameObject()->SetActive(false);
    if (RaceSession* s = RaceSession::current) s->NextRace();
  });
}

void ResultScreens::HideReward(eng::Label* label, eng::GameObject* line) {
  if (label) label->SetText("");
  if (line) line->SetActive(false);
}

void ResultScreens::FlyStars(int32_t gold, eng::Label* label, eng::GameObject* line) {
  if (label) label->SetText("+" + TextFormat::N0(gold));
  if (line) line->SetActive(true);
  // The reward flies from where the screen shows it to the star bar, which counts each
  // star in as it lands (the balance is already saved).
  eng::Vec2 from = eng::Canvas::Size() * 0.5f;
  // Without a label or its rectangle the stars start from the middle of the canvas, set above.
  if (eng::RectTransform* rt = label ? label->GetComponent<eng::RectTransform>() : nullptr) {
    eng::UiRect r = rt->canvasRect();
    from = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  }
  const eng::Vec2 at = FlyStar::CanvasToAnchored(from);
  // The area is given by its corner, so half its size is taken off to centre it on the reward.
  FlyStar::CreateFlyStars({at.x - STARS_AREA_W * 0.5f, at.y - STARS_AREA_H * 0.5f, STARS_AREA_W, STARS_AREA_H},
                          STARS_MAX_DELAY, gold);
  if (UIManager* ui = UIManager::selfInstance; ui && ui->topPanel) ui->topPanel->UpdateStars();
}

bool ResultScreens::RateShown() {
  BasePanel* rate = PanelNamed("RatePanel");
  // Asks about the whole hierarchy, so a prompt under an inactive parent does not count as shown.
  return rate && rate->gameObject()->activeInHierarchy();
}

void ResultScreens::ShowRate() {
  if (BasePanel* rate = PanelNamed("RatePanel")) rate->gameObject()->SetActive(true);
}

int64_t ResultScreens::CountUp(int64_t n, int i) {
  // Step i of 60 towards n: for n = 90, step 20 gives 1800 / 60 = 30 and step 60 gives 90.
  // Fractions are cut off, so n = 7 at step 10 shows 1. The product is taken in 64 bits, and i is
  // not clamped, so callers must stay within 0 to 60.
  return static_cast<int64_t>(static_cast<double>(static_cast<int64_t>(i) * n) / 60.0);
}
