/*
 * Lights the tapped stars, reports the choice and closes the prompt along one of two paths. Up to
 * four stars start a thank-you that ends in AfterRate, called by the animation or by the time-out,
 * whichever comes first; five stars skip it and go to the native rating call. isEnd shuts out taps
 * during the thank-you, and thanking_ lets AfterRate act once.
 */
#include "game/ui/race/RatePanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/bridge/PellixAds.h"
#include "game/bridge/PellixNative.h"
#include "game/ui/framework/PanelRegistry.h"
#include "game/ui/framework/UIManager.h"

ZORVAN_PANEL(RatePanel, ratePanel);

namespace {
constexpr const char* TIMEOUT_ROUTINE = "ThanksTimeout";
}

RatePanel::RatePanel() {
  Handle("OnStar", [this](eng::Button& b) { OnStar(b.GetComponent<eng::Image>()); });
  Handle("OnClose", [this] { OnClose(); });
  Handle("AfterRate", [this] { AfterRate(); });
}

void RatePanel::Read(const eng::Fields& f) {
  BasePanel::Read(f);
  f.Get("yellowStar", yellowStar);
  f.RefList("starList", starList);
}

void RatePanel::Awake() {
  BasePanel::Awake();
  unlit_.clear();
  // A null star still gets an empty entry, so that both lists share their indexes when OnEnable
  // restores the pictures.
  for (eng::Image* star : starList) unlit_.emplace_back(star ? star->sprite().path() : std::string());
}

void RatePanel::OnEnable() {
  BasePanel::OnEnable();
  thanking_ = false;
  // Every prompt starts with no star lit.
  for (size_t i = 0; i < starList.size() && i < unlit_.size(); ++i)
    if (starList[i] && !unlit_[i].empty()) starList[i]->SetSprite(unlit_[i]);
}

void RatePanel::OnStar(eng::Image* img) {
  if (isEnd) return;
  auto at = std::find(starList.begin(), starList.end(), img);
  if (!img || at == starList.end()) return;
  // Zero-based: a tap on the third star gives n = 2, lights indexes 0 to 2 and reports "star3".
  const int n = static_cast<int>(at - starList.begin());
  for (int i = 0; i <= n; ++i)
    if (starList[static_cast<size_t>(i)]) starList[static_cast<size_t>(i)]->SetSprite(yellowStar);
  PellixAds::invokeAds(PellixAds::IA_ANALYTICS_EVENT, "star" + std::to_string(n + 1));
  if (n <= 3) {
    // Holds off more stars and OnClose until AfterRate clears it.
    isEnd = true;
    thanking_ = true;
    PlaySwitchAnim(THANKS_ANIM);
    // The animation's event closes the prompt; should it never come, this does.
    StartRoutine(TIMEOUT_ROUTINE, ThanksTimeout());
    return;
  }
  NextFunction([this] {
    gameObject()->SetActive(false);
    PellixNative::invokeNative(PellixNative::IN_RATE);
  });
}

eng::Routine RatePanel::ThanksTimeout() {
  co_await eng::WaitRealSeconds(THANKS_TIMEOUT);
  AfterRate();
}

void RatePanel::AfterRate() {
  // Once per thank-you, whether the animation or the time-out ends it.
  if (!thanking_) return;
  // Cleared first, so a second call from the other source stops at the check above.
  thanking_ = false;
  // Drops the time-out still waiting when the animation came first.
  StopRoutine(TIMEOUT_ROUTINE);
  // Released before NextFunction, which the other closing paths also enter with isEnd clear.
  isEnd = false;
  NextFunction([this] { gameObject()->SetActive(false); });
}

void RatePanel::OnClose() {
  if (isEnd) return;
  NextFunction([this] { gameObject()->SetActive(false); });
}
