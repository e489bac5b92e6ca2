#include "game/input/DesktopControls.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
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
  if (paused_) {
    paused_ = false;
    // Someone else took the race on meanwhile (a restart): nothing to resume.
    if (race->status != GameDrift::STOP || race->runEnded) return;
    AudioSystem::ResumeSound();
    hud->OnResume();
    return;
  }
  // As the HUD's own pause: not while it is busy (countdown, end of the run) or stopped.
  if (hud->isEnd || race->status != GameDrift::RUN) return;
  hud->isEnd = true;
  // The resume's countdown puts this time scale back (the finish's slow motion, a frozen
  // tutorial prompt).
  hud->cacheTimeScale = eng::Time::timeScale();
  race->GamePause();
  eng::Time::SetTimeScale(0.0f);
  eng::Tweens::PauseAll();
  AudioSystem::PauseSound();
  paused_ = true;
}

void DesktopControls::ToggleSound() { AudioSystem::SwitchSound(!AudioSystem::isSound); }
