/*
 * Plays out the end of an endless run. OnEnable records the score and locks the buttons through
 * isEnd, GrowTime counts the score up and unlocks them, and then a new game gets a timed revive
 * offer while any other run is settled at once. An offer that expires or is declined leads to the
 * same settling: ShowAgain, then AddHistoryRecords, which pays the reward. Each path must reach
 * that pair only once, so the offer is closed or its button hidden first; accepting the revive
 * skips it.
 */
#include "game/ui/race/EndlessPassPanel.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/bridge/PellixNative.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/race/RaceSfx.h"
#include "game/track/Res.h"
#include "game/ui/framework/KeyBoardListener.h"
#include "game/ui/framework/Localization.h"
#include "game/ui/framework/PanelRegistry.h"
#include "game/ui/framework/TextFormat.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/GamePanel.h"
#include "game/ui/race/RaceResult.h"
#include "game/ui/race/RaceSession.h"
#include "game/ui/race/ResultScreens.h"
#include "game/vehicles/AE86Widget.h"

ZORVAN_PANEL(EndlessPassPanel, endlessPassPanel);

int32_t EndlessPassPanel::cacheGameAdRet = 0;

namespace {
constexpr const char* GROW_ROUTINE = "GrowTime";
}  // namespace

EndlessPassPanel::EndlessPassPanel() {
  Handle("OnGoOn", [this] { OnGoOn(); });
  Handle("OnRevive", [this] { OnRevive(); });
  Handle("OnNoThanks", [this] { OnNoThanks(); });
  Handle("OnMoreGame", [this] { OnMoreGame(); });
  Handle("OnNext", [this] { OnNext(); });
}

void EndlessPassPanel::Read(const eng::Fields& f) {
  BasePanel::Read(f);
  f.Ref("celebrateGo", celebrateGo);
  f.Ref("againBtn", againBtn);
  f.Ref("noThanksBtn", noThanksBtn);
  f.Ref("reviveBtn", reviveBtn);
  f.Ref("reviveTimeCountImg", reviveTimeCountImg);
  f.Ref("labNow", labNow);
  f.Ref("labBest", labBest);
  f.Ref("crashedGo", crashedGo);
  f.Ref("labGold", labGold);
  f.Ref("goldGo", goldGo);
}

void EndlessPassPanel::OnEnable() {
  // The buttons and the new-record ribbon are shown for the base step, so their captions
  // are translated.
  ShowPart(againBtn, true);
  ShowPart(noThanksBtn, true);
  ShowPart(reviveBtn, true);
  ShowPart(celebrateGo, true);
  BasePanel::OnEnable();
  // Holds off the button handlers and the back key until GrowTime has finished counting.
  isEnd = true;
  GameDrift* race = GameDrift::main;
  GamePanel* hud = ResultScreens::Hud();
  if (race) race->hasFinishEndless = true;
  ShowPart(celebrateGo, false);
  ShowPart(crashedGo, hud && !hud->isSuccessful);
  paidGold = 0;
  ResultScreens::HideReward(labGold, goldGo);
  int64_t score = hud ? hud->nowScore : 0;
  // The result is kept in isNewRecord, because the ribbon appears only when the run is settled,
  // long after the record was written.
  isNewRecord = RaceResult::RecordEndlessEnd(score, race ? race->isNewGame : true);
  // One label serves two purposes: a praise line picked at random for a new record, otherwise the
  // best score so far.
  if (labBest) {
    if (isNewRecord) {
      const char* key = txtPass[static_cast<size_t>(eng::Random::Range(int32_t{0}, int32_t{4}))];
      labBest->SetText(Localization::getLocalString(key, "GREAT!"));
    } else {
      labBest->SetText(TextFormat::Labelled("txtBest", TextFormat::N0(GameUser::Instance().bestRecord), "BEST"));
    }
    labBest->gameObject()->SetActive(true);
  }
  // A count left over from an earlier showing is stopped first, so two routines never write to
  // labNow at once.
  StopRoutine(GROW_ROUTINE);
  StartRoutine(GROW_ROUTINE, GrowTime());
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl)
    ui->kbl->onBackKeyEvent.Add(this, [this] { OnBackKeyEvent(); });
  // GrowTime shows its buttons only after its first wait, so hiding them after the routine was
  // started cannot undo its work.
  ShowPart(againBtn, false);
  ShowPart(noThanksBtn, false);
  ShowPart(reviveBtn, false);
  offer.Close();
}

void EndlessPassPanel::OnDisable() {
  BasePanel::OnDisable();
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl) ui->kbl->onBackKeyEvent.Remove(this);
}

eng::Routine EndlessPassPanel::GrowTime() {
  RaceSfx::Play(Res::SFX_LEVEL_COMPLETE);
  if (labNow) labNow->SetText("0");
  GamePanel* hud = ResultScreens::Hud();
  int64_t n = hud ? hud->nowScore : 0;
  co_await eng::WaitSeconds(0.2f);
  RaceSfx::Play(Res::SFX_SCORE);
  // Runs 61 steps, one per frame, so its length follows the frame rate. The exact score is written
  // once more after the loop, whatever the last step gave.
  for (int i = 0; i <= 60; ++i) {
    TextFormat::N0Into(ResultScreens::CountUp(n, i), shown_);
    if (labNow) labNow->SetText(shown_);
    co_await eng::EndOfFrame();
  }
  TextFormat::N0Into(n, shown_);
  if (labNow) labNow->SetText(shown_);
  isEnd = false;
  GameDrift* race = GameDrift::main;
  // Only a run that began as a new game is offered a revive; its reward and history entry wait
  // until the offer is over.
  bool isNewGame = race ? race->isNewGame : false;
  if (isNewGame) {
    offer.Open();
    ShowPart(reviveBtn, true);
    if (reviveTimeCountImg) reviveTimeCountImg->fillAmount = offer.Fill();
  } else {
    ShowAgain();
    AddHistoryRecords();
  }
  // Comes after the offer is opened; while the rating prompt is up, Update holds the countdown and
  // the back key is ignored, so the player loses no time.
  if (RaceResult::AdOrRate(cacheGameAdRet, isNewGame)) ResultScreens::ShowRate();
}

void EndlessPassPanel::Update() {
  // The countdown needs an open offer, a visible revive button and no rating prompt. The button
  // check also ends it after expiry: that branch hides the button, so the next frame returns here
  // and nothing is paid twice.
  if (!offer.open || !PartShown(reviveBtn) || ResultScreens::RateShown()) return;
  ReviveOffer::Step s = offer.Advance(eng::Time::deltaTime());
  if (reviveTimeCountImg) reviveTimeCountImg->fillAmount = offer.Fill();
  if (s.tick) RaceSfx::Play(Res::SFX_COUNTDOWN);
  if (s.showNoThanks && !PartShown(noThanksBtn)) ShowPart(noThanksBtn, true);
  if (s.expired) {
    ShowPart(reviveBtn, false);
    ShowPart(noThanksBtn, false);
    ShowAgain();
    AddHistoryRecords();
  }
}

void EndlessPassPanel::ShowAgain() {
  ShowPart(againBtn, true);
  if (RaceSession* s = RaceSession::current) s->ResultSettled();
}

// The score used here is the one at settling time, and the new-record ribbon waits until now, so a
// player who revives does not see it before the run is really over.
void EndlessPassPanel::AddHistoryRecords() {
  GamePanel* hud = ResultScreens::Hud();
  RaceResult::AddHistoryRecord(hud ? hud->nowScore : 0);
  AddRewardGold();
  if (isNewRecord) ShowPart(celebrateGo, true);
}

void EndlessPassPanel::AddRewardGold() {
  GameDrift* race = GameDrift::main;
  GamePanel* hud = ResultScreens::Hud();
  AE86Widget* car = race ? race->mAE86 : nullptr;
  // Without a race, HUD or car the matching values fall back to 0 or false, so the reward can
  // still be worked out.
  int32_t gold = RaceResult::EndlessGold(hud && hud->isSuccessful, car ? car->towingIndex : 0,
                                         race ? RaceResult::RankIndex(*race) : 0,
                                         RaceResult::CarTablePosition(GameUser::Instance().curCar));
  // The road's stars and the reward are kept even when there is no reward.
  if (!RaceResult::PayStars(gold)) {
    GameUser::Save();
    return;
  }
  paidGold = gold;
  ResultScreens::FlyStars(gold, labGold, goldGo);
  RaceSfx::Play(Res::SFX_REWARD_GOLD);
}

// Also the back key's way out once the again button shows. Tweens are resumed before leaving, so
// none stays paused behind this screen.
void EndlessPassPanel::OnGoOn() {
  if (isEnd) return;
  eng::Tweens::ResumeAll();
  RaceSfx::Play(Res::SFX_BTN);
  ResultScreens::Leave(*this);
}

void EndlessPassPanel::OnNoThanks() {
  if (isEnd) return;
  RaceSfx::Play(Res::SFX_BTN);
  // Closed before settling, so Update cannot let the same offer expire and settle the run a second
  // time.
  offer.Close();
  ShowPart(noThanksBtn, false);
  ShowPart(reviveBtn, false);
  ShowAgain();
  AddHistoryRecords();
}

// Neither records history nor pays: the run goes on, and its reward is left for the next time this
// screen settles it.
void EndlessPassPanel::OnRevive() {
  if (isEnd) return;
  RaceSfx::Play(Res::SFX_BTN);
  offer.Close();
  ShowPart(reviveBtn, false);
  ResumeGame();
}

void EndlessPassPanel::ResumeGame() { ResultScreens::Revive(*this); }

void EndlessPassPanel::OnMoreGame() {
  if (isEnd) return;
  RaceSfx::Play(Res::SFX_BTN);
  PellixNative::invokeNative(PellixNative::IN_MORE_GAMES);
}

void EndlessPassPanel::OnNext() {
  if (isEnd) return;
  RaceSfx::Play(Res::SFX_BTN);
}

void EndlessPassPanel::OnBackKeyEvent() {
  if (ResultScreens::RateShown()) return;
  // While "no thanks" is visible the back key declines the offer, just as that button does but
  // without the click. Before it appears neither branch applies, so an early press cannot throw
  // the offer away.
  if (PartShown(noThanksBtn)) {
    if (isEnd) return;
    offer.Close();
    ShowPart(reviveBtn, false);
    ShowPart(noThanksBtn, false);
    ShowAgain();
    AddHistoryRecords();
  } else if (PartShown(againBtn)) {
    OnGoOn();
  }
}
