/*
 * Turns the pause buttons and the back key into handlers that do nothing while isEnd is set.
 * Resume and restart pass a callback to NextFunction that switches the panel off and then calls
 * the HUD, which does the actual resuming or restarting. Settings replaces this panel, while
 * how-to-play opens on top of it. Enabling and disabling the panel pair up the sound hold and the
 * back-key listener.
 */
#include "game/ui/race/PausePanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/audio/AudioSystem.h"
#include "game/bridge/PellixAds.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/track/Res.h"
#include "game/ui/framework/KeyBoardListener.h"
#include "game/ui/framework/PanelRegistry.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/menu/HowToPlayPanel.h"
#include "game/ui/menu/SettingPanel.h"
#include "game/ui/race/GamePanel.h"

ZORVAN_PANEL(PausePanel, pausePanel);

namespace {
void Click() { AudioSystem::PlayOneShotEffect(Res::SFX_BTN); }
GamePanel* Hud() { return UIManager::selfInstance ? UIManager::selfInstance->gamePanel : nullptr; }
}  // namespace

PausePanel::PausePanel() {
  Handle("OnResume", [this] { OnResume(); });
  Handle("OnRestart", [this] { OnRestart(); });
  Handle("OnSetting", [this] { OnSetting(); });
  Handle("OnHowToPlay", [this] { OnHowToPlay(); });
}

void PausePanel::OnEnable() {
  BasePanel::OnEnable();
  if (UIManager::selfInstance && UIManager::selfInstance->kbl)
    UIManager::selfInstance->kbl->onBackKeyEvent.Add(this, [this] { OnResume(); });
  // Held while the panel is up, and let go whenever it is left, for the settings too.
  AudioSystem::PauseSound();
}

void PausePanel::OnDisable() {
  BasePanel::OnDisable();
  // Listeners are keyed by owner, so passing the same `this` as in OnEnable takes off exactly the
  // one added there.
  if (UIManager::selfInstance && UIManager::selfInstance->kbl)
    UIManager::selfInstance->kbl->onBackKeyEvent.Remove(this);
  AudioSystem::ResumeSound();
}

void PausePanel::OnResume() {
  if (isEnd) return;
  Click();
  NextFunction([this] {
    gameObject()->SetActive(false);
    if (GamePanel* hud = Hud()) hud->OnResume();
  });
}

void PausePanel::OnRestart() {
  // Tested before the event below, so a press that comes with isEnd set reports no second end of
  // the level.
  if (isEnd) return;
  // The level is left unfinished: the plugin hears of its end.
  if (GameDrift::main && GameDrift::main->gameMode == GameDrift::LEVEL)
    PellixAds::invokeAds(PellixAds::IA_LEVEL_FINISH, "level" + std::to_string(GameUser::Instance().curLevel));
  Click();
  NextFunction([this] {
    gameObject()->SetActive(false);
    if (GamePanel* hud = Hud()) hud->OnRestart();
  });
}

void PausePanel::OnSetting() {
  if (isEnd) return;
  Click();
  SettingPanel* settings = UIManager::selfInstance ? UIManager::selfInstance->settingPanel : nullptr;
  if (settings) NextPanel(settings->gameObject());
}

void PausePanel::OnHowToPlay() {
  if (isEnd) return;
  Click();
  HowToPlayPanel* howTo = UIManager::selfInstance ? UIManager::selfInstance->howToPlayPanel : nullptr;
  // Leaves before isEnd is set: without a how-to-play panel nothing would cover this one, and its
  // buttons must keep answering.
  if (!howTo) return;
  // An overlay: this panel stays up underneath and is returned to.
  isEnd = true;
  UIManager::selfInstance->prePanel = this;
  howTo->gameObject()->SetActive(true);
}
