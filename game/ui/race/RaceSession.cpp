#include "game/ui/race/RaceSession.h"

#include <algorithm>
#include <bit>

#include "engine/app/Application.h"
#include "engine/app/RunReport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "game/race/GameDrift.h"
#include "game/road/LoadWidget.h"
#include "game/track/CarInfo.h"
#include "game/track/SegmentWidget.h"
#include "game/track/Segments.h"
#include "game/persistence/GameUser.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/GamePanel.h"
#include "game/ui/race/RaceResult.h"
#include "game/ui/race/ResultScreens.h"
#include "game/vehicles/AE86Widget.h"

ZORVAN_COMPONENT(RaceSession);

namespace {
GamePanel* Hud() { return UIManager::selfInstance ? UIManager::selfInstance->gamePanel : nullptr; }
}  // namespace

void RaceSession::Start() {
  current = this;
  if (GamePanel* hud = Hud()) {
    hud->countdownTim = countdown;
    // The HUD hands over to the result screen; without one, the run is recorded here and
    // the next race follows.
    hud->onPassPanel = [this] {
      if (ResultScreens::ShowResult()) return;
      RecordResult();
      StartRoutine("afterEnd", AfterEnd());
    };
  }
  if (!toMenu) NextRace();
}

void RaceSession::OnDestroy() {
  if (current == this) current = nullptr;
}

void RaceSession::ResultSettled() {
  // From the menu a race is counted once its result is settled (a revived run is one race);
  // on the command line NextRace counts each race as it starts.
  if (toMenu) ++races;
  if (quitOnEnd) StartRoutine("afterEnd", AfterEnd());
}

void RaceSession::NextRace() {
  GameDrift* race = GameDrift::main;
  if (!race) return;
  if (GamePanel* hud = Hud(); hud && !hud->gameObject()->activeSelf()) hud->gameObject()->SetActive(true);
  eng::Time::SetTimeScale(1.0f);
  // A run that ended counts as finished for the next ENDLESS line-up, as the result screen
  // would have marked it.
  if (races > 0) race->hasFinishEndless = true;
  race->GameInit();
  ++races;
  result = "running";
  ending_ = false;
  if (GamePanel* hud = Hud())
    hud->GameStart();
  else
    StartRoutine("countdown", CountDown());
}

eng::Routine RaceSession::CountDown() {
  co_await eng::WaitRealSeconds(countdown);
  if (GameDrift::main) GameDrift::main->GameStart();
}

eng::Routine RaceSession::AfterEnd() {
  co_await eng::WaitRealSeconds(afterEnd);
  if (quitOnEnd) {
    // The scene outlives the routine scheduler at exit; no routine may still be waiting then.
    for (AE86Widget* c : GameDrift::main ? GameDrift::main->allAE86s : std::vector<AE86Widget*>{})
      c->StopAllRoutines();
    if (eng::Application* app = eng::Application::Current()) app->Quit();
    co_return;
  }
  if (toMenu) {
    ++races;
    if (GameDrift::main) GameDrift::main->hasFinishEndless = true;
    eng::Time::SetTimeScale(1.0f);
    if (GamePanel* hud = Hud()) hud->gameObject()->SetActive(false);
    if (showMenu) showMenu();
    co_return;
  }
  NextRace();
}

void RaceSession::Update() {
  GameDrift* race = GameDrift::main;
  if (!race) return;
  if (AE86Widget* car = race->mAE86; car && car->curSegment) {
    int level = car->curSegment->bodyIndex;
    if (race->gameMode == GameDrift::ENDLESS && level >= 0 && level < Segments::TOTAL_LEVEL_NUM) {
      if (level == 0 && (difficultySeen >> (Segments::TOTAL_LEVEL_NUM - 1)) & 1u)
        difficultyWrapped = true;
      difficultyLevel = level;
      difficultyMax = std::max(difficultyMax, level);
      difficultySeen |= 1u << level;
    }
  }
  // Races started from the menu: a new run has begun once the race runs again.
  if (toMenu && ending_ && !race->runEnded && race->status == GameDrift::RUN) ending_ = false;
  if (ending_ || !race->runEnded) return;
  ending_ = true;
  result = race->runSucceeded ? "finish" : "crash";
  crashAt.clear();
  if (!race->runSucceeded && race->mAE86) {
    AE86Widget* car = race->mAE86;
    if (car->curSegment) crashAt = car->curSegment->prefabPath;
    if (LoadWidget* l = car->CurrentLoad()) crashAt += "/" + l->gameObject()->name();
  }
}

void RaceSession::RecordResult() {
  GameDrift* race = GameDrift::main;
  GamePanel* hud = Hud();
  if (!race || !hud) return;
  GameUser& user = GameUser::Instance();
  AE86Widget* car = race->mAE86;
  int32_t posts = car ? car->towingIndex : 0;
  int32_t rank = RaceResult::RankIndex(*race);
  int32_t carPos = RaceResult::CarTablePosition(user.curCar);
  bool suc = hud->isSuccessful;
  // No revive is offered here, so every end is the run's final one; the saves below also
  // keep the stars picked up on the road.
  if (race->gameMode == GameDrift::LEVEL) {
    int32_t gold = RaceResult::LevelGold(suc, posts, rank, carPos, user.curLevel);
    RaceResult::PayStars(gold);
    if (suc) {
      RaceResult::RecordLevelFinish(rank);
    } else {
      RaceResult::ReportLevelFailed();
      GameUser::Save();
    }
  } else {
    race->hasFinishEndless = true;
    RaceResult::RecordEndlessEnd(hud->nowScore, race->isNewGame);
    RaceResult::AddHistoryRecord(hud->nowScore);
    RaceResult::PayStars(RaceResult::EndlessGold(suc, posts, rank, carPos));
  }
}

void RaceSession::Report() const {
  GameDrift* race = GameDrift::main;
  GamePanel* hud = Hud();
  eng::RunReport::Set("result", result);
  if (!crashAt.empty()) eng::RunReport::Set("crash_at", crashAt);
  eng::RunReport::Set("races", races);
  eng::RunReport::Set("checkpoints", hud ? hud->nowScore : 0);
  eng::RunReport::Set("perfects", hud ? hud->perfectTotal : 0);
  eng::RunReport::Set("difficulty_level", difficultyLevel);
  eng::RunReport::Set("difficulty_max", difficultyMax);
  eng::RunReport::Set("difficulty_levels_seen", std::popcount(difficultySeen));
  eng::RunReport::Set("difficulty_wrapped", difficultyWrapped);
  eng::RunReport::Set("live_segments_max", GameDrift::liveSegmentsMax);
  if (!race) return;
  AE86Widget* me = race->mAE86;
  eng::RunReport::Set("cars", static_cast<int>(race->allAE86s.size()));
  eng::RunReport::Set("player_car", me && me->mCarInfo ? me->mCarInfo->carCode : std::string());
  eng::RunReport::Set("posts_passed", me ? me->towingIndex : 0);
  eng::RunReport::Set("posts_total", static_cast<int>(race->mTowings.size()));
  eng::RunReport::Set("speed_level", me ? me->mLevel : 0);
  eng::RunReport::Set("crashes", me ? me->crashCount : 0);
  eng::RunReport::Set("revives", me ? me->reviveCount : 0);
  int rank = 0;
  for (size_t i = 0; i < race->allAE86s.size(); ++i)
    if (race->allAE86s[i] == me) rank = static_cast<int>(i) + 1;
  eng::RunReport::Set("rank", rank);
  int aiCrashes = 0, aiRevives = 0, aiFinished = 0, aiPosts = 0;
  for (AE86Widget* c : race->allAE86s) {
    if (c == me) continue;
    aiCrashes += c->crashCount;
    aiRevives += c->reviveCount;
    aiFinished += c->finishCount;
    aiPosts = std::max(aiPosts, c->towingIndex);
  }
  eng::RunReport::Set("ai_crashes", aiCrashes);
  eng::RunReport::Set("ai_revives", aiRevives);
  eng::RunReport::Set("ai_finished", aiFinished);
  eng::RunReport::Set("ai_posts_max", aiPosts);
}
