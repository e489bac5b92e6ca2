/*
 * Shows the profile's runs in their stored order, one row per run, through a list that calls
 * OnItemShow to fill each row. The list is set up anew at every opening, because the number of
 * runs may have changed since the last one. The back key is listened to from OnEnable to OnDisable
 * and closes the panel just as the button does.
 */
#include "game/ui/menu/HistoryPanel.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/audio/AudioSystem.h"
#include "game/persistence/GameUser.h"
#include "game/track/Res.h"
#include "game/ui/framework/KeyBoardListener.h"
#include "game/ui/framework/PanelRegistry.h"
#include "game/ui/framework/TextFormat.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/menu/HistoryItem.h"
#include "game/ui/menu/ListView.h"

ZORVAN_PANEL(HistoryPanel, historyPanel);

namespace {
// Length of the repeating row pattern; Read asks for exactly this many colours and backgrounds.
constexpr size_t STYLES = 3;
}

HistoryPanel::HistoryPanel() { Handle("OnClose", [this] { OnClose(); }); }

void HistoryPanel::Read(const eng::Fields& f) {
  BasePanel::Read(f);
  f.Ref("labEmptyGo", labEmptyGo);
  f.Ref("listView", listView);
  f.Get("itemTitleColors", itemTitleColors);
  f.Get("itemBkgs", itemBkgs);
  if (itemTitleColors.size() != STYLES) f.Fail("itemTitleColors", "needs three colours");
  if (itemBkgs.size() != STYLES) f.Fail("itemBkgs", "needs three row backgrounds");
}

void HistoryPanel::OnEnable() {
  // The note is localized with the panel's other labels, so it is on while they are.
  if (labEmptyGo) labEmptyGo->SetActive(true);
  BasePanel::OnEnable();
  const auto& runs = GameUser::Instance().dataRecordsList;
  // Only now does the note get its real state; hiding it before the base call would leave it out
  // of the localizing.
  if (labEmptyGo) labEmptyGo->SetActive(runs.empty());
  if (listView) {
    listView->Init(0, static_cast<int32_t>(runs.size()),
                   [this](eng::GameObject* row, int32_t index) { OnItemShow(row, index); });
    listView->RefreshView(0);
  }
  if (UIManager::selfInstance && UIManager::selfInstance->kbl)
    UIManager::selfInstance->kbl->onBackKeyEvent.Add(this, [this] { OnBackKeyEvent(); });
}

void HistoryPanel::OnDisable() {
  BasePanel::OnDisable();
  // Removes the callback by the same owner that Add was given, so the back key no longer reaches
  // this panel once it is disabled.
  if (UIManager::selfInstance && UIManager::selfInstance->kbl)
    UIManager::selfInstance->kbl->onBackKeyEvent.Remove(this);
}

void HistoryPanel::OnItemShow(eng::GameObject* row, int32_t index) {
  HistoryItem* item = row ? row->GetComponent<HistoryItem>() : nullptr;
  const auto& runs = GameUser::Instance().dataRecordsList;
  // Rows without a HistoryItem and indexes outside the records are left as they are.
  if (!item || index < 0 || static_cast<size_t>(index) >= runs.size()) return;
  const DataRecords& run = runs[static_cast<size_t>(index)];
  // Rows 0, 1 and 2 take styles 0, 1 and 2, and row 3 starts again at 0.
  const size_t style = static_cast<size_t>(index) % STYLES;
  if (item->labIndex) {
    item->labIndex->SetText(TextFormat::N0(index + 1) + ".");
    if (style < itemTitleColors.size()) item->labIndex->color = itemTitleColors[style];
  }
  if (item->labDate) item->labDate->SetText(run.dateStr);
  if (item->labScore) item->labScore->SetText(TextFormat::N0(run.score));
  if (item->imgBottom && style < itemBkgs.size()) item->imgBottom->SetSprite(itemBkgs[style]);
}

void HistoryPanel::OnClose() {
  // The button and the back key both end up here; whichever comes second is ignored, without
  // another click sound.
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  BasePanel* back = UIManager::selfInstance ? UIManager::selfInstance->prePanel : nullptr;
  NextPanel(back ? back->gameObject() : nullptr);
}
