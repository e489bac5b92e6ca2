/*
 * Lists the levels three to a row and turns a press on one into the new current level.
 * LevelProgress gives the number of levels listed and the state of each, and OnItemShow paints the
 * cells from that. A press is traced back to its level by the names of row and button and checked
 * against the same state; then the choice is saved, the race rebuilt and the panel closed. The
 * list is set up once, and later openings only refresh it.
 */
#include "game/ui/menu/LevelPanel.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/audio/AudioSystem.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/track/Levels.h"
#include "game/track/Res.h"
#include "game/ui/framework/KeyBoardListener.h"
#include "game/ui/framework/PanelRegistry.h"
#include "game/ui/framework/TextFormat.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/menu/LevelItem.h"
#include "game/ui/menu/LevelProgress.h"
#include "game/ui/menu/ListView.h"
#include "game/ui/menu/ListWindow.h"
#if __has_include("game/ui/menu/MenuPanel.h")
#include "game/ui/menu/MenuPanel.h"
// Defined only when the menu panel's header can be found; without it OnItemClick compiles without
// the menu update.
#define ZORVAN_HAVE_MENU_PANEL 1
#endif

ZORVAN_PANEL(LevelPanel, levelPanel);

LevelPanel::LevelPanel() {
  Handle("OnItemClick", [this](eng::Button& b) { OnItemClick(b); });
  Handle("OnClose", [this] { OnClose(); });
}

void LevelPanel::Read(const eng::Fields& f) {
  BasePanel::Read(f);
  f.Get("lockSprite", lockSprite);
  f.Get("noOpenSprite", noOpenSprite);
  f.Get("cupSprites", cupSprites);
  f.Get("curSprite", curSprite);
  f.Ref("listView", listView);
  // CupOf gives 0 to 2 and OnItemShow uses that directly as an index into cupSprites, so the count
  // has to match.
  if (cupSprites.size() != LevelProgress::CUP_COUNT)
    f.Fail("cupSprites", "needs three cups: first place, second place, any other place");
}

int32_t LevelPanel::ListedLevels() {
  return LevelProgress::ListedCount(GameUser::Instance(), Levels::LevelInfos().size());
}

void LevelPanel::OnEnable() {
  BasePanel::OnEnable();
  if (listView && listView->maxNum == 0) {
    const int32_t listed = ListedLevels();
    // Buttons carry level numbers while the list counts rows: at three to a row, level 7 belongs
    // to row 2.
    listView->itemOfButton = [](int32_t level) { return level / LevelProgress::PER_ROW; };
    listView->Init(LevelProgress::RowOf(GameUser::Instance().curLevel, listed),
                   LevelProgress::RowCount(listed),
                   [this](eng::GameObject* row, int32_t index) { OnItemShow(row, index); });
  }
  if (listView) listView->RefreshView(-1);
  if (UIManager::selfInstance && UIManager::selfInstance->kbl)
    UIManager::selfInstance->kbl->onBackKeyEvent.Add(this, [this] { OnBackKeyEvent(); });
}

void LevelPanel::OnDisable() {
  BasePanel::OnDisable();
  if (UIManager::selfInstance && UIManager::selfInstance->kbl)
    UIManager::selfInstance->kbl->onBackKeyEvent.Remove(this);
}

void LevelPanel::OnItemShow(eng::GameObject* row, int32_t index) {
  LevelItem* item = row ? row->GetComponent<LevelItem>() : nullptr;
  if (!item) return;
  const GameUser& user = GameUser::Instance();
  const int32_t listed = ListedLevels();
  for (int k = 0; k < LevelItem::COUNT; ++k) {
    eng::GameObject* go = k < static_cast<int>(item->goItems.size()) ? item->goItems[k] : nullptr;
    if (!go) continue;
    const int32_t level = LevelProgress::PER_ROW * index + k;
    // The last row may be partly filled: with 7 levels listed, row 2 shows level 6 and hides its
    // other two cells.
    if (level >= listed) {
      go->SetActive(false);
      continue;
    }
    // A row filled again may have had this cell hidden before, so it is switched back on.
    go->SetActive(true);
    // Stores the level number that itemOfButton later turns into a row.
    if (eng::Button* b = go->GetComponent<eng::Button>()) b->index = level;
    eng::Image* img = k < static_cast<int>(item->imgLevelRanks.size()) ? item->imgLevelRanks[k] : nullptr;
    eng::Label* lab = k < static_cast<int>(item->labLevelIndexs.size()) ? item->labLevelIndexs[k] : nullptr;
    const LevelProgress::State state = LevelProgress::StateOf(user, level, listed);
    if (k < static_cast<int>(item->goLocks.size()) && item->goLocks[k])
      item->goLocks[k]->SetActive(state == LevelProgress::State::LOCKED);
    switch (state) {
      case LevelProgress::State::PASSED: {
        // The lookup is in range because StateOf reports PASSED only for levels below the listed
        // count, which never exceeds the number of records.
        int32_t rank = user.levelRecordsList[static_cast<size_t>(level)].levelRank;
        if (img) img->SetSprite(cupSprites[static_cast<size_t>(LevelProgress::CupOf(rank))]);
        if (lab) lab->SetText(TextFormat::N0(level + 1));
        break;
      }
      case LevelProgress::State::OPEN:
        // The current level gets its own picture only if the template names one; otherwise it
        // looks like any other open level.
        if (img)
          img->SetSprite(level == user.curLevel && !curSprite.empty() ? curSprite : noOpenSprite);
        if (lab) lab->SetText(TextFormat::N0(level + 1));
        break;
      case LevelProgress::State::LOCKED:
        if (img) img->SetSprite(lockSprite);
        // Clears the number, which the cell may still hold from an earlier filling.
        if (lab) lab->SetText("");
        break;
    }
  }
}

int32_t LevelPanel::LevelOf(const eng::Button& button) {
  const eng::GameObject* go = button.gameObject();
  const LevelItem* item = go->GetComponentInParent<LevelItem>();
  if (!item) return -1;
  // Row "2" and button "1" give 3 * 2 + 1 = 7. The names alone decide this, so renaming rows or
  // buttons in the template changes which level is chosen.
  std::optional<int32_t> row = ListWindow::IndexOfName(item->gameObject()->name());
  std::optional<int32_t> k = ListWindow::IndexOfName(go->name());
  // The last test bounds the row before it is multiplied, so the result cannot pass INT32_MAX.
  if (!row || !k || *k >= LevelItem::COUNT || *row > (INT32_MAX - *k) / LevelProgress::PER_ROW)
    return -1;
  return LevelProgress::PER_ROW * *row + *k;
}

void LevelPanel::OnItemClick(eng::Button& button) {
  // No click of its own: closing plays it. A busy list (already closing) takes no choice.
  if (isEnd) return;
  const int32_t level = LevelOf(button);
  GameUser& user = GameUser::Instance();
  // A button that stands for no level gives -1, which StateOf also reports as LOCKED, so curLevel
  // is only ever set here to a listed, open or passed level.
  if (LevelProgress::StateOf(user, level, ListedLevels()) == LevelProgress::State::LOCKED) return;
  // Set before the save, the race rebuild and the menu update, so that each of them finds the new
  // level in the profile.
  user.curLevel = level;
  GameUser::Save();
  if (GameDrift::main) GameDrift::main->GameInit();
#ifdef ZORVAN_HAVE_MENU_PANEL
  if (UIManager::selfInstance && UIManager::selfInstance->meunPanel)
    UIManager::selfInstance->meunPanel->UpdateMenu();
#endif
  // isEnd has not been set by this method, so OnClose runs in full and plays the click.
  OnClose();
}

void LevelPanel::OnClose() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  BasePanel* back = UIManager::selfInstance ? UIManager::selfInstance->prePanel : nullptr;
  NextPanel(back ? back->gameObject() : nullptr);
}
