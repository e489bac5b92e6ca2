/*
 * Each opening works out which day of the cycle is due and which car is on offer, then has the
 * list fill its rows through OnItemShow. Both results stay in rewardDay and carIndex, so the rows
 * and the claim work from the same reward. Claiming pays the profile, saves it, starts the
 * animation of the claimed row and then hands over to the previous panel.
 */
#include "game/ui/menu/DailyPanel.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioSystem.h"
#include "game/persistence/GameUser.h"
#include "game/track/Cars.h"
#include "game/track/Res.h"
#include "game/ui/framework/PanelRegistry.h"
#include "game/ui/framework/TextFormat.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/menu/DailyItem.h"
#include "game/ui/menu/DailyReward.h"
#include "game/ui/menu/GaragePicture.h"
#include "game/ui/menu/ListView.h"
#include "game/ui/menu/MenuStars.h"

ZORVAN_PANEL(DailyPanel, dailyPanel);

// The list is sized by the panel's maxIndex while rewardStars is sized by DailyReward's, so the
// two must not drift apart.
static_assert(DailyPanel::maxIndex == DailyReward::maxIndex);

DailyPanel::DailyPanel() { Handle("OnClaim", [this] { OnClaim(); }); }

void DailyPanel::Read(const eng::Fields& f) {
  BasePanel::Read(f);
  f.Ref("listView", listView);
  f.Get("itemTitleColors", itemTitleColors);
  f.Get("itemBkgs", itemBkgs);
  // LookOf gives styles 0, 1 and 2, so three entries cover every row.
  if (itemTitleColors.size() < 3) f.Fail("itemTitleColors", "needs three colours");
  if (itemBkgs.size() < 3) f.Fail("itemBkgs", "needs three row backgrounds");
}

void DailyPanel::OnEnable() {
  BasePanel::OnEnable();
  AudioSystem::PlayOneShotEffect(Res::SFX_WHOOSH);
  const GameUser& user = GameUser::Instance();
  rewardDay = DailyReward::RewardDay(user.keepPlayTims);
  carIndex = DailyReward::CarOffered(user, Cars::CarInfos());
  if (!listView) return;
  // A maxNum of 0 is taken to mean that the list was not set up yet; later openings keep the
  // callback and only refresh the rows.
  if (listView->maxNum == 0)
    listView->Init(0, maxIndex, [this](eng::GameObject* row, int32_t index) { OnItemShow(row, index); });
  listView->RefreshView(0);
}

void DailyPanel::OnItemShow(eng::GameObject* row, int32_t index) {
  DailyItem* item = row ? row->GetComponent<DailyItem>() : nullptr;
  if (!item || index < 0 || index >= maxIndex) return;
  // The size test guards the table lookup below. With an index past the table the row shows stars,
  // and Give falls back to stars under the same test.
  const bool car = DailyReward::ShowsCar(index, carIndex) &&
                   static_cast<size_t>(carIndex) < Cars::CarInfos().size();
  if (item->rewardGo) item->rewardGo->SetActive(!car);
  if (item->carGo) item->carGo->SetActive(car);
  if (car) {
    if (item->imgCar)
      GaragePicture::Show(*item->imgCar, Cars::CarInfos()[static_cast<size_t>(carIndex)], true);
  } else if (item->labReward) {
    item->labReward->SetText("+" + TextFormat::N0(DailyReward::rewardStars[static_cast<size_t>(index)]));
  }
  // The caption carries the day number in the language's own order ("DAY 3", "3日目").
  if (item->labDay) item->labDay->SetText(TextFormat::Day(index + 1));
  if (item->labIndex) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", index + 1);
    item->labIndex->SetText(digits);
  }

  DailyReward::RowLook look = DailyReward::LookOf(index, rewardDay);
  if (item->imgDone) item->imgDone->SetActive(look.reached);
  if (item->imgWait) item->imgWait->SetActive(!look.reached);
  if (item->imgToday) item->imgToday->SetActive(look.today);
  // Other days are set to 0 explicitly, because a row filled again may still hold 1 or
  // ANIM_CLAIMED from an earlier opening.
  if (item->animater) item->animater->SetInteger(eng::Animator::ANIM_STATE, look.today ? 1 : 0);
  const size_t style = static_cast<size_t>(look.style);
  if (item->imgBottom && style < itemBkgs.size()) item->imgBottom->SetSprite(itemBkgs[style]);
  if (style < itemTitleColors.size()) {
    if (item->labDay) item->labDay->color = itemTitleColors[style];
    if (item->labIndex) item->labIndex->color = itemTitleColors[style];
  }
}

void DailyPanel::OnClaim() {
  // Keeps a second press from paying the reward again once the panel is ending.
  if (isEnd) return;
  DailyReward::Claim claim =
      DailyReward::Give(GameUser::Instance(), Cars::CarInfos(), rewardDay, carIndex);
  // Give leaves stars at 0 when the reward was a car, which gets the unlock sound and no flying
  // stars.
  if (claim.stars > 0) {
    AudioSystem::PlayOneShotEffect(Res::SFX_REWARD_GOLD);
    MenuStars::FlyStars(claim.stars);
  } else {
    AudioSystem::PlayOneShotEffect(Res::SFX_UNLOCK);
  }
  GameUser::Save();
  AudioSystem::PlayOneShotEffect(Res::SFX_BTN);
  // The claimed day stamps its check; the overlay holds still for it before it leaves.
  if (listView) {
    // Rows are found by name, which is the row index as text: on the third day rewardDay is 2 and
    // the row is named "2".
    const std::string today = std::to_string(rewardDay);
    for (eng::RectTransform* r : listView->childs) {
      DailyItem* item = r->gameObject()->GetComponent<DailyItem>();
      if (item && item->animater && r->gameObject()->name() == today)
        item->animater->SetInteger(eng::Animator::ANIM_STATE, DailyItem::ANIM_CLAIMED);
    }
  }
  BasePanel* back = UIManager::selfInstance ? UIManager::selfInstance->prePanel : nullptr;
  NextPanel(back ? back->gameObject() : nullptr);
}
