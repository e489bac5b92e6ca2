/*
 * Connects the settings overlay's buttons to the sound switch, the plugin and the way back. The
 * constructor ties the template's handler names to methods, and each of those methods does nothing
 * while isEnd is set. The two sound objects hold no state of their own: ShowSound sets them from
 * AudioSystem::isSound at the start, at every opening and after each switch.
 */
#include "game/ui/menu/SettingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioSystem.h"
#include "game/bridge/PellixNative.h"
#include "game/persistence/GameUser.h"
#include "game/track/Res.h"
#include "game/ui/framework/KeyBoardListener.h"
#include "game/ui/framework/PanelRegistry.h"
#include "game/ui/framework/UIManager.h"

ZORVAN_PANEL(SettingPanel, settingPanel);

namespace {
void Click() { AudioSystem::PlayOneShotEffect(Res::SFX_BTN); }
}  // namespace

SettingPanel::SettingPanel() {
  Handle("OnClose", [this] { OnClose(); });
  Handle("OnSoundSwitch", [this](eng::Button& b) { OnSoundSwitch(b.index == 1); });
  Handle("OnRate", [this] { OnRate(); });
  Handle("OnFbLike", [this] { OnFbLike(); });
  Handle("OnTwitter", [this] { OnTwitter(); });
  Handle("OnMoreGame", [this] { OnMoreGame(); });
}

void SettingPanel::Read(const eng::Fields& f) {
  BasePanel::Read(f);
  f.Ref("soundOn", soundOn);
  f.Ref("soundOff", soundOff);
}

void SettingPanel::Start() {
  // Both are up while the base step runs, so both captions are translated.
  if (soundOn) soundOn->SetActive(true);
  if (soundOff) soundOff->SetActive(true);
  BasePanel::Start();
  // Ends the moment in which both objects are up, leaving just the one that matches isSound.
  ShowSound();
}

// The back key closes the panel only while it is enabled. The listener is registered under `this`
// and captures it, so OnDisable has to remove it under the same key.
void SettingPanel::OnEnable() {
  BasePanel::OnEnable();
  ShowSound();
  if (UIManager::selfInstance && UIManager::selfInstance->kbl)
    UIManager::selfInstance->kbl->onBackKeyEvent.Add(this, [this] { OnClose(); });
}

void SettingPanel::OnDisable() {
  BasePanel::OnDisable();
  if (UIManager::selfInstance && UIManager::selfInstance->kbl)
    UIManager::selfInstance->kbl->onBackKeyEvent.Remove(this);
}

void SettingPanel::ShowSound() {
  if (soundOn) soundOn->SetActive(AudioSystem::isSound);
  if (soundOff) soundOff->SetActive(!AudioSystem::isSound);
}

// The panel to return to is looked up at the moment of closing; without a UIManager or an earlier
// panel, NextPanel receives nullptr.
void SettingPanel::OnClose() {
  if (isEnd) return;
  Click();
  BasePanel* back = UIManager::selfInstance ? UIManager::selfInstance->prePanel : nullptr;
  NextPanel(back ? back->gameObject() : nullptr);
}

void SettingPanel::OnSoundSwitch(bool isOpen) {
  if (isEnd) return;
  // The switch has to come first, because ShowSound reads the new isSound.
  AudioSystem::SwitchSound(isOpen);
  ShowSound();
  // Heard only when the sound is now on.
  Click();
}

void SettingPanel::OnRate() {
  if (isEnd) return;
  Click();
  // Marks that the player chose to rate, not that a rating was given, and is saved before the
  // plugin is called, so the mark does not depend on what follows.
  GameUser::Instance().alreadyRate = true;
  GameUser::Save();
  PellixNative::invokeNative(PellixNative::IN_RATE);
}

void SettingPanel::OnFbLike() {
  if (isEnd) return;
  Click();
  PellixNative::invokeNative(PellixNative::IN_FACEBOOK);
}

void SettingPanel::OnTwitter() {
  if (isEnd) return;
  Click();
  PellixNative::invokeNative(PellixNative::IN_TWITTER);
}

void SettingPanel::OnMoreGame() {
  if (isEnd) return;
  Click();
  PellixNative::invokeNative(PellixNative::IN_MORE_GAMES);
}
