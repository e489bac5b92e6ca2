#include "game/input/DesktopControls.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/UiDraw.h"
#include "game/audio/AudioSystem.h"
#include "game/race/GameDrift.h"
#include "game/ui/framework/Localization.h"
#include "game/ui/framework/TextFormat.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/GamePanel.h"
#include "game/ui/race/PausePanel.h"

namespace {
// Above the HUD and the panels.
constexpr int NOTE_LAYER = 1000;
const eng::Color NOTE_BACK{0.0f, 0.0f, 0.0f, 0.6f};
const eng::Color NOTE_TEXT{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void DesktopControls::OnEnable() {
  if (layer_ < 0) layer_ = eng::UiDraw::AddLayer(NOTE_LAYER, [this] { DrawNote(); });
}

void DesktopControls::OnDisable() {
  if (layer_ >= 0) eng::UiDraw::RemoveLayer(layer_);
  layer_ = -1;
}

void DesktopControls::Update() {
  if (eng::Input::actionDown(eng::Action::Pause)) PauseOrResume();
  if (eng::Input::actionDown(eng::Action::ToggleSound)) ToggleSound();
  // Real time: the note also goes while the game is paused.
  if (noteShown_ && eng::Time::realtimeSinceStartup() >= noteUntil_) noteShown_ = false;
}

void DesktopControls::DrawNote() {
  if (!noteShown_) return;
  eng::UiTextStyle style;
  style.fontSize = 44.0f;
  style.color = NOTE_TEXT;
  style.wrap = false;
  style.family = eng::FontFamily::Display;
  eng::Vec2 canvas = eng::UiDraw::canvasSize();
  eng::Vec2 size = eng::UiDraw::MeasureText(note_, style);
  eng::UiRect box{(canvas.x - size.x) * 0.5f - 32.0f, canvas.y * 0.3f, size.x + 64.0f, size.y + 32.0f};
  eng::UiDraw::Rect(box, NOTE_BACK);
  eng::UiDraw::Text(note_, box, style);
}

void DesktopControls::PauseOrResume() {
  GamePanel* hud = UIManager::selfInstance ? UIManager::selfInstance->gamePanel : nullptr;
  GameDrift* race = GameDrift::main;
  if (!hud || !race) return;
  // The HUD's own pause, as its pause button and the back key use it, and the pause panel's
  // resume; the HUD refuses a pause during a countdown and after the end of a run.
  if (hud->isPaused) {
    PausePanel* pause = UIManager::selfInstance->pausePanel;
    if (pause && pause->gameObject()->activeInHierarchy()) pause->OnResume();
    return;
  }
  if (race->status == GameDrift::RUN) hud->OnPause();
}

void DesktopControls::ToggleSound() {
  AudioSystem::SwitchSound(!AudioSystem::isSound);
  const char* state = AudioSystem::isSound ? "txtOn" : "txtOff";
  note_ = TextFormat::Labelled("txtSound", Localization::getLocalString(state, AudioSystem::isSound ? "ON" : "OFF"),
                               "SOUND");
  noteUntil_ = eng::Time::realtimeSinceStartup() + NOTE_SECONDS;
  noteShown_ = true;
}
