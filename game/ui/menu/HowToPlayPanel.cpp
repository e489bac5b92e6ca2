/*
 * Closes the instructions overlay, whether by its button or by the back key, through the one
 * method OnGotIt. The back key callback is added in OnEnable and removed in OnDisable under the
 * same owner, so it lasts only while the panel is enabled.
 */
#include "game/ui/menu/HowToPlayPanel.h"

#include "engine/core/GameObject.h"
#include "game/audio/AudioSystem.h"
#include "game/track/Res.h"
#include "game/ui/framework/KeyBoardListener.h"
#include "game/ui/framework/PanelRegistry.h"
#include "game/ui/framework/UIManager.h"

ZORVAN_PANEL(HowToPlayPanel, howToPlayPanel);

HowToPlayPanel::HowToPlayPanel() { Handle("OnGotIt", [this] { OnGotIt(); }); }

void HowToPlayPanel::OnEnable() {
  BasePanel::OnEnable();
  if (UIManager::selfInstance && UIManager::selfInstance->kbl)
    UIManager::selfInstance->kbl->onBackKeyEvent.Add(this, [this] { OnGotIt(); });
}

void HowToPlayPanel::OnDisable() {
  BasePanel::OnDisable();
  if (UIManager::selfInstance && UIManager::selfInstance->kbl)
    UIManager::selfInstance->kbl->onBackKeyEvent.Remove(this);
}

void HowToPlayPanel::OnGotIt() {
  // A second press while the panel is ending neither clicks again nor asks for another change of
  // panel.
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  // The opener (the menu or the pause panel) is still up: it is returned to, not reopened.
  BasePanel* back = UIManager::selfInstance ? UIManager::selfInstance->prePanel : nullptr;
  NextPanel(back ? back->gameObject() : nullptr);
}
