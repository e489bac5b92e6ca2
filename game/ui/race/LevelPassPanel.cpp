/*
 * Runs the result screen of a LEVEL race. OnEnable takes one of two paths: a finished race is
 * paid, recorded and given its buttons at once, while a crashed one first runs GrowTime, which
 * ends either in a revive offer or in the reward and the again button. Update counts the open
 * offer down, and its expiry, the no-thanks button and the back key meet in Decline. isEnd locks
 * the button handlers until the screen has reached a state where leaving makes sense, and
 * RaceSession is told only once the outcome is settled.
 */
#include "game/ui/race/LevelPassPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/bridge/PellixNative.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/race/RaceSfx.h"
#include "game/track/Res.h"
#include "game/ui/framework/KeyBoardListener.h"
#include "game/ui/framework/PanelRegistry.h"
#include "game/ui/framework/TextFormat.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/GamePanel.h"
#include "game/ui/race/RaceResult.h"
#include "game/ui/race/RaceSession.h"
#include "game/ui/race/ResultScreens.h"
#include "game/vehicles/AE86Widget.h"

ZORVAN_PANEL(LevelPassPanel, levelPassPanel);

int32_t LevelPassPanel::cacheGameAdRet = 0;

namespace {
constexpr const char* GROW_ROUTINE = "GrowTime";
}  // namespace

LevelPassPanel::LevelPassPanel() {
  Handle("OnAgain", [this] { OnAgain(); });
  Handle("OnNext", [this] { OnNext(); });
  Handle("OnWantAgain", [this] { OnWantAgain(); });
  Handle("OnMoreGame", [this] { OnMoreGame(); });
  Handle("OnRevive", [this] { OnRevive(); });
  Handle("OnNoThanks", [this] { OnNoThanks(); });
}

std::string LevelPassPanel::rankLogogram(int32_t place) { return TextFormat::Place(place); }

void LevelPassPanel::Read(const eng::Fields& f) {
  BasePanel::Read(f);
  f.Ref("celebrateGo", celebrateGo);
  f.Ref("imgCup", imgCup);
  f.Ref("againBtn", againBtn);
  f.Ref("nextBtn", nextBtn);
  f.Ref("wantAgainBtn", wantAgainBtn);
  f.Ref("noThanksBtn", noThanksBtn);
  f.Ref("reviveBtn", reviveBtn);
  f.Ref("reviveTimeCountImg", reviveTimeCountImg);
  f.Ref("labRank", labRank);
  f.Get("cupSprites", cupSprites);
  f.Ref("goProgress", goProgress);
  f.Ref("topProgress", topProgress);
  f.Ref("selfFlag", selfFlag);
  f.Get("progressWidth", progressWidth);
  f.Ref("titleWin", titleWin);
  f.Ref("titleCrash", titleCrash);
  f.Ref("labGold", labGold);
  f.Ref("goldGo", goldGo);
}

// The optional parts are switched on around the base step because it translates only labels that
// are showing, then switched off so each branch can show its own. Handlers stay locked by isEnd
// from here until the win branch or GrowTime releases them.
void LevelPassPanel::OnEnable() {
  eng::GameObject* optional[] = {againBtn, nextBtn, wantAgainBtn, noThanksBtn, reviveBtn, goProgress,
                                 titleWin, titleCrash};
  for (eng::GameObject* g : optional) ShowPart(g, true);
  BasePanel::OnEnable();
  for (eng::GameObject* g : optional) ShowPart(g, false);
  ShowPart(imgCup ? imgCup->gameObject() : nullptr, false);
  ShowPart(celebrateGo, false);
  isEnd = true;
  StopRoutine(GROW_ROUTINE);
  offer.Close();
  paidGold = 0;
  ResultScreens::HideReward(labGold, goldGo);
  GameDrift* race = GameDrift::main;
  GamePanel* hud = ResultScreens::Hud();
  // A missing race or HUD also lands in the crash branch, since a win needs both and the HUD's
  // isSuccessful flag.
  if (race && hud && hud->isSuccessful) {
    ShowPart(titleWin, true);
    int32_t r = RaceResult::RankIndex(*race);
    if (labRank) labRank->SetText(rankLogogram(r + 1));
    if (imgCup && !cupSprites.empty()) {
      // r counts from 0, so places beyond the last sprite share it: with 3 sprites, r = 5 gives
      // index 2.
      imgCup->SetSprite(cupSprites[static_cast<size_t>(std::min<int32_t>(r, static_cast<int32_t>(cupSprites.size()) - 1))]);
      ShowPart(imgCup->gameObject(), true);
    }
    ShowPart(nextBtn, true);
    ShowPart(wantAgainBtn, true);
    ShowPart(celebrateGo, true);
    AddRewardGold();
    RaceSfx::Play(Res::SFX_LEVEL_COMPLETE);
    RaceResult::RecordLevelFinish(r);
    // Cleared before the call below, so AdOrRate gets false here whatever the flag was during the
    // race.
    race->isNewGame = false;
    isEnd = false;
    if (RaceResult::AdOrRate(cacheGameAdRet, race->isNewGame)) ResultScreens::ShowRate();
    if (RaceSession* s = RaceSession::current) s->ResultSettled();
  } else {
    ShowPart(titleCrash, true);
    if (labRank) labRank->SetText("");
    StartRoutine(GROW_ROUTINE, GrowTime());
    RaceResult::ReportLevelFailed();
    // The stars picked up on the road are kept whatever follows.
    GameUser::Save();
  }
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl)
    ui->kbl->onBackKeyEvent.Add(this, [this] { OnBackKeyEvent(); });
}

// Undoes the listener added in OnEnable; otherwise the back key would keep calling into a hidden
// panel.
void LevelPassPanel::OnDisable() {
  BasePanel::OnDisable();
  if (UIManager* ui = UIManager::selfInstance; ui && ui->kbl) ui->kbl->onBackKeyEvent.Remove(this);
}

// Sweeps the bar from 0 to the distance reached in 61 steps, one per frame, so its duration
// follows the frame rate. isEnd is released only afterwards, which keeps the buttons and back key
// dead during the sweep. If isNewGame is still set the reward waits for the offer's outcome;
// otherwise it is paid right away.
eng::Routine LevelPassPanel::GrowTime() {
  ShowPart(goProgress, true);
  UpdateProgress(0.0f);
  co_await eng::WaitSeconds(0.2f);
  RaceSfx::Play(Res::SFX_SCORE);
  for (int i = 0; i <= 60; ++i) {
    UpdateProgress(static_cast<float>(i) / 60.0f);
    co_await eng::EndOfFrame();
  }
  isEnd = false;
  GameDrift* race = GameDrift::main;
  if (race && race->isNewGame) {
    offer.Open();
    ShowPart(reviveBtn, true);
    if (reviveTimeCountImg) reviveTimeCountImg->fillAmount = offer.Fill();
  } else {
    AddRewardGold();
    Settled(againBtn);
  }
}

// Scales the cars' distances by pre (0 to 1). On a track of 200, a car at 100 with pre 0.5 fills
// 0.25, and with a width of 400 the flag sits at -100 from the centre. A length of 0 gives an
// empty bar.
void LevelPassPanel::UpdateProgress(float pre) {
  GameDrift* race = GameDrift::main;
  if (!race || !race->mAE86) return;
  float len = race->FinishLen();
  auto fill = [&](const AE86Widget* c) {
    return len > 0.0f ? std::min(1.0f, (c->anchStartLen + c->anchMvLen) * pre / len) : 0.0f;
  };
  float f = fill(race->mAE86);
  if (topProgress) topProgress->fillAmount = f;
  if (selfFlag) selfFlag->anchoredPosition = {(f - 0.5f) * progressWidth, 12.0f};
  // Starts from last place and moves up one for each car strictly behind: 4 cars with two behind
  // gives 2. Ties do not help the player, so at pre 0 the label shows last place.
  int32_t place = static_cast<int32_t>(race->allAE86s.size());
  for (const AE86Widget* c : race->allAE86s)
    if (c != race->mAE86 && fill(c) < f) --place;
  if (labRank) labRank->SetText(rankLogogram(place));
}

void LevelPassPanel::Update() {
  // The offer's clock stands still while the rating prompt is up, so it cannot run out behind it.
  if (!offer.open || !PartShown(reviveBtn) || ResultScreens::RateShown()) return;
  ReviveOffer::Step s = offer.Advance(eng::Time::deltaTime());
  if (reviveTimeCountImg) reviveTimeCountImg->fillAmount = offer.Fill();
  if (s.tick) RaceSfx::Play(Res::SFX_COUNTDOWN);
  if (s.showNoThanks && !PartShown(noThanksBtn)) ShowPart(noThanksBtn, true);
  if (s.expired) Decline();
}

// Closing the offer first stops Update from advancing it again, so an expiry cannot pay the reward
// a second time.
void LevelPassPanel::Decline() {
  offer.Close();
  ShowPart(reviveBtn, false);
  ShowPart(noThanksBtn, false);
  AddRewardGold();
  Settled(againBtn);
}

void LevelPassPanel::Settled(eng::GameObject* button) {
  ShowPart(button, true);
  if (RaceSession* s = RaceSession::current) s->ResultSettled();
}

// Without a car or race the towing index and rank fall back to 0. When PayStars returns false,
// paidGold stays 0 and neither the sound nor the flying stars play.
void LevelPassPanel::AddRewardGold() {
  GameDrift* race = GameDrift::main;
  GamePanel* hud = ResultScreens::Hud();
  AE86Widget* car = race ? race->mAE86 : nullptr;
  const GameUser& user = GameUser::Instance();
  int32_t gold = RaceResult::LevelGold(hud && hud->isSuccessful, car ? car->towingIndex : 0,
                                       race ? RaceResult::RankIndex(*race) : 0,
                                       RaceResult::CarTablePosition(user.curCar), user.curLevel);
  if (!RaceResult::PayStars(gold)) return;
  paidGold = gold;
  RaceSfx::Play(Res::SFX_REWARD_GOLD);
  ResultScreens::FlyStars(gold, labGold, goldGo);
}

void LevelPassPanel::OnAgain() {
  if (isEnd) return;
  // GamePanel::GameFinish paused all tweens at the end of the run; they must run again before the
  // screen is left.
  eng::Tweens::ResumeAll();
  RaceSfx::Play(Res::SFX_BTN);
  ResultScreens::Leave(*this);
}

void LevelPassPanel::OnNext() {
  if (isEnd) return;
  eng::Tweens::ResumeAll();
  RaceSfx::Play(Res::SFX_BTN);
  ResultScreens::Leave(*this);
}

void LevelPassPanel::OnWantAgain() {
  if (isEnd) return;
  eng::Tweens::ResumeAll();
  RaceSfx::Play(Res::SFX_BTN);
  RaceResult::WantAgain();
  ResultScreens::Leave(*this);
}

// The panel stays open here, so tweens are not resumed and no outcome is settled.
void LevelPassPanel::OnMoreGame() {
  if (isEnd) return;
  RaceSfx::Play(Res::SFX_BTN);
  PellixNative::invokeNative(PellixNative::IN_MORE_GAMES);
}

void LevelPassPanel::OnRevive() {
  if (isEnd) return;
  RaceSfx::Play(Res::SFX_BTN);
  offer.Close();
  ShowPart(reviveBtn, false);
  ResumeGame();
}

void LevelPassPanel::ResumeGame() { ResultScreens::Revive(*this); }

void LevelPassPanel::OnNoThanks() {
  if (isEnd) return;
  RaceSfx::Play(Res::SFX_BTN);
  Decline();
}

// Picks the handler by which button is showing. During a revive offer the key does nothing until
// the no-thanks button has appeared, so the offer can't be dismissed earlier than by touch.
void LevelPassPanel::OnBackKeyEvent() {
  if (ResultScreens::RateShown() || isEnd) return;
  if (PartShown(noThanksBtn))
    Decline();
  else if (PartShown(againBtn))
    OnAgain();
  else if (PartShown(nextBtn))
    OnNext();
}
