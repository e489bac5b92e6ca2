/*
 * Runs the garage: it fills list rows from the car table and the profile, and turns button presses
 * into purchases, draws and selections. The CarShop calls decide the outcome on the profile in
 * memory; this panel then saves, updates the stars and refreshes the list, which calls OnItemShow
 * for its rows. Rows hold no state of their own, so a change of the profile becomes visible only
 * through such a refresh. justBought_ carries the one extra fact, which row plays the purchase,
 * and is set only around that refresh.
 */
#include "game/ui/menu/SkinsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/resources/Fields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/audio/AudioSystem.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/utils/utils.h"
#include "game/track/Cars.h"
#include "game/track/Res.h"
#include "game/ui/framework/KeyBoardListener.h"
#include "game/ui/framework/LocalKeys.h"
#include "game/ui/framework/Localization.h"
#include "game/ui/framework/PanelRegistry.h"
#include "game/ui/framework/TextFormat.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/menu/CarShop.h"
#include "game/ui/menu/GaragePicture.h"
#include "game/ui/menu/ListView.h"
#include "game/ui/menu/ListWindow.h"
#include "game/ui/menu/MenuStars.h"
#include "game/ui/menu/SkinsItem.h"

ZORVAN_PANEL(SkinsPanel, skinsPanel);

// The panel shows and grants its own constants while CarShop works with its copies; should the two
// ever differ, the build stops here.
static_assert(SkinsPanel::VIDEO_ADD_STARS == CarShop::VIDEO_ADD_STARS);
static_assert(SkinsPanel::RANDOM_UNLOCK_STARS == CarShop::RANDOM_UNLOCK_STARS);

SkinsPanel::SkinsPanel() {
  Handle("OnUnlock", [this](eng::Button& b) { OnUnlock(b); });
  Handle("OnSelect", [this](eng::Button& b) { OnSelect(b); });
  Handle("OnRandomUnlock", [this] { OnRandomUnlock(); });
  Handle("OnVideoStars", [this] { OnVideoStars(); });
  Handle("OnClose", [this] { OnClose(); });
}

void SkinsPanel::Read(const eng::Fields& f) {
  BasePanel::Read(f);
  f.Ref("videoTran", videoTran);
  f.Ref("listView", listView);
  f.Ref("labVideoStars", labVideoStars);
  f.Ref("labRandomPrice", labRandomPrice);
}

void SkinsPanel::OnEnable() {
  // The button is up while the base step runs, as on the other panels, so its caption can be
  // translated; it is hidden again below if its rest is not over.
  if (videoTran) videoTran->SetActive(true);
  BasePanel::OnEnable();
  if (labVideoStars) labVideoStars->SetText("+" + TextFormat::N0(VIDEO_ADD_STARS));
  if (labRandomPrice) labRandomPrice->SetText(TextFormat::N0(RANDOM_UNLOCK_STARS));
  if (videoTran && !CarShop::VideoShown(utils::CurrentSeconds(), videoCountTim))
    videoTran->SetActive(false);

  GameUser& user = GameUser::Instance();
  // Opening the garage once is enough to end the menu's skins prompt, which is only for players
  // who have never been here. The check avoids a save at every later opening.
  if (!user.hasShowCars) {
    user.hasShowCars = true;
    GameUser::Save();
  }
  const auto& cars = Cars::CarInfos();
  int32_t position = CarShop::PositionInUse(user, cars);
  // Init runs only while the list has no entries yet. Later openings keep the list and its row
  // callback, and just scroll to the car in use, which may have changed since.
  if (listView && listView->maxNum == 0) {
    listView->Init(position, static_cast<int32_t>(cars.size()),
                   [this](eng::GameObject* row, int32_t index) { OnItemShow(row, index); });
  }
  ScrollToCentre(position);
  if (UIManager::selfInstance && UIManager::selfInstance->kbl)
    UIManager::selfInstance->kbl->onBackKeyEvent.Add(this, [this] { OnBackKeyEvent(); });
}

void SkinsPanel::OnDisable() {
  BasePanel::OnDisable();
  if (UIManager::selfInstance && UIManager::selfInstance->kbl)
    UIManager::selfInstance->kbl->onBackKeyEvent.Remove(this);
}

void SkinsPanel::ScrollToCentre(int32_t position) {
  if (!listView) return;
  listView->RefreshView(CarShop::CentredStart(position, listView->viewSize, listView->childSize));
}

// Rows are recycled, so a row may still show another car. Everything that depends on the car is
// therefore reset first, and then just one of three states is switched on: the mark for the car in
// use, the select button for another owned car, or the price button.
void SkinsPanel::OnItemShow(eng::GameObject* row, int32_t index) {
  SkinsItem* item = row ? row->GetComponent<SkinsItem>() : nullptr;
  const auto& cars = Cars::CarInfos();
  if (!item || index < 0 || static_cast<size_t>(index) >= cars.size()) return;
  const CarInfo& car = cars[static_cast<size_t>(index)];
  const GameUser& user = GameUser::Instance();
  const bool owned = CarShop::Owns(user, car.carCode);
  // The car just bought shows it off once; a row refilled for any other reason rests.
  if (item->animater)
    item->animater->SetInteger(eng::Animator::ANIM_STATE,
                               index == justBought_ ? SkinsItem::ROW_BOUGHT : SkinsItem::ROW_REST);

  if (item->imgSelect) item->imgSelect->SetActive(false);
  if (item->goSelect) item->goSelect->SetActive(false);
  if (item->goUnlock) item->goUnlock->SetActive(false);
  // Both buttons get the index even though at most one of them will be shown.
  if (eng::Button* b = item->UnlockButton()) b->index = index;
  if (eng::Button* b = item->SelectButton()) b->index = index;

  if (item->imgCar) GaragePicture::Show(*item->imgCar, car, owned);

  if (owned) {
    // The car in use gets only the mark; returning here leaves both buttons hidden.
    if (car.carCode == user.curCar) {
      if (item->imgSelect) item->imgSelect->SetActive(true);
      return;
    }
    if (item->goSelect) item->goSelect->SetActive(true);
    if (item->txtSelect)
      item->txtSelect->SetText(
          Localization::getLocalString(LocalKeys::TXT_SELECT, LocalKeys::DEFAULT_SELECT));
    return;
  }
  if (item->goUnlock) item->goUnlock->SetActive(true);
  if (item->labSpends) item->labSpends->SetText(TextFormat::N0(car.spendNum));
}

// The row's name is the source of the position, so it must stay in the form that
// ListWindow::IndexOfName can read. A button outside a SkinsItem, or a name without an index,
// gives -1, and the callers then do nothing.
int32_t SkinsPanel::RowIndexOf(const eng::Button& button) {
  const SkinsItem* item = button.gameObject()->GetComponentInParent<SkinsItem>();
  if (!item) return -1;
  std::optional<int32_t> index = ListWindow::IndexOfName(item->gameObject()->name());
  return index ? *index : -1;
}

void SkinsPanel::AfterChange() {
  GameUser::Save();
  MenuStars::UpdateStars();
}

void SkinsPanel::OnUnlock(eng::Button& button) {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  int32_t index = RowIndexOf(button);
  if (index < 0) return;
  // Only DONE goes on to the save and the unlock sound. Too few stars points the player to the
  // free-stars button instead, and an unknown car is ignored.
  switch (CarShop::Unlock(GameUser::Instance(), Cars::CarInfos(), index)) {
    case CarShop::Outcome::TOO_FEW_STARS:
      ShakeVideoGo();
      return;
    case CarShop::Outcome::NO_SUCH_CAR:
      return;
    case CarShop::Outcome::DONE:
      break;
  }
  AfterChange();
  AudioSystem::PlayOneShotEffect(Res::SFX_UNLOCK);
  // Must be set before the refresh, because OnItemShow reads it while refilling the rows, and
  // cleared right after, so that scrolling the row back into view later does not play the purchase
  // again.
  justBought_ = index;
  if (listView) listView->RefreshView(-1);
  justBought_ = -1;
}

void SkinsPanel::OnSelect(eng::Button& button) {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  int32_t index = RowIndexOf(button);
  if (index < 0) return;
  if (CarShop::Select(GameUser::Instance(), Cars::CarInfos(), index) != CarShop::Outcome::DONE)
    return;
  GameUser::Save();
  if (listView) listView->RefreshView(-1);
}

// Unlike a direct purchase, a draw can end without a new car. The save and the scroll to
// draw.position happen either way, but the unlock sound and the purchase animation need
// draw.unlocked.
void SkinsPanel::OnRandomUnlock() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  CarShop::Draw draw = CarShop::RandomUnlock(GameUser::Instance(), Cars::CarInfos());
  if (draw.outcome == CarShop::Outcome::TOO_FEW_STARS) {
    ShakeVideoGo();
    return;
  }
  if (draw.unlocked) AudioSystem::PlayOneShotEffect(Res::SFX_UNLOCK);
  AfterChange();
  if (draw.unlocked) justBought_ = draw.position;
  ScrollToCentre(draw.position);
  justBought_ = -1;
}

void SkinsPanel::OnVideoStars() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  // The stamp lives in this panel and not in the profile; OnEnable compares it with the current
  // time to decide whether the button shows again.
  videoCountTim = CarShop::VideoStamp(utils::CurrentSeconds());
  if (videoTran) videoTran->SetActive(false);
  // The stars are in the saved balance before any of them fly, so the reward does not depend on
  // the animation finishing.
  GameUser::Instance().keepStars += VIDEO_ADD_STARS;
  GameUser::Save();
  MenuStars::FlyStars(VIDEO_ADD_STARS);
  AudioSystem::PlayOneShotEffect(Res::SFX_REWARD_GOLD);
}

void SkinsPanel::ShakeVideoGo() {
  AudioSystem::PlayOneShotEffect(AudioSystem::Format(AudioSystem::SFX_CRY, eng::Random::Range(0, 3)),
                                 true, CRY_THROTTLE);
  if (!videoTran) return;
  // A second press may come in the middle of a shake. Stopping the tween alone would leave the
  // button tilted, so the angle is set back to zero before the new shake starts.
  eng::Tweens::Stop(videoTran);
  videoTran->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  eng::Tweens::ShakeRotation(videoTran, {0.0f, 0.0f, SHAKE_DEGREES}, SHAKE_SECONDS,
                             {.ease = eng::EaseType::Linear,
                              .onComplete = [this] { OnShakeVideoGoComplete(); }});
}

void SkinsPanel::OnShakeVideoGoComplete() {
  if (videoTran) videoTran->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void SkinsPanel::OnClose() {
  if (isEnd) return;
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  // The race is set up again before the panel changes, so the panel behind comes back to a race
  // with the car now in use.
  if (GameDrift::main) GameDrift::main->GameInit();
  BasePanel* back = UIManager::selfInstance ? UIManager::selfInstance->prePanel : nullptr;
  NextPanel(back ? back->gameObject() : nullptr);
}
