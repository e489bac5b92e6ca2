#include "game/input/DesktopControls.h"

#include "engine/input/Input.h"
#include "game/audio/AudioSystem.h"
#include "game/race/GameDrift.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/GamePanel.h"

void DesktopControls::Update() {
  if (eng::Input::actionDown(eng::Action::Pause)) PauseOrResume();
  if (eng::Input::actionDown(eng::Action::ToggleSound)) ToggleSound();
}

void DesktopControls::PauseOrResume() {
  GamePanel* hud = UIManager::selfInstance ? UIManager::selfInstance->gamePanel : nullptr;
  GameDrift* race = GameDrift::main;
  if (!hud || !race) return;
  // The HUD's own pause and resume, as its pause button and the back key use them; the
  // HUD refuses a pause during a countdown and after the end of a run.
  if (hud->isPaused) {
    if (!race->runEnded) hud->OnResume();
    return;
  }
  if (race->status == GameDrift::RUN) hud->OnPause();
}

void DesktopControls::ToggleSound() { AudioSystem::SwitchSound(!AudioSystem::isSound); }
