/*
 * Works out what a finished race is worth and writes it to the one GameUser profile, which the
 * functions share instead of passing state between them. The reward functions are plain
 * arithmetic, and PayStars applies their result. Order matters for a level: LevelGold needs the
 * index of the level just raced, so read curLevel before RecordLevelFinish moves it on.
 */
#include "game/ui/race/RaceResult.h"

#include <algorithm>

#include "engine/platform/Clock.h"
#include "game/bridge/Leaderboards.h"
#include "game/bridge/PellixAds.h"
#include "game/bridge/PellixAdsInstance.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/race/InitScript.h"
#include "game/track/Cars.h"
#include "game/track/Levels.h"

namespace {
std::string LevelEventText(int32_t level) { return "level" + std::to_string(level); }
}  // namespace

int32_t RaceResult::RankIndex(const GameDrift& race) {
  auto it = std::find(race.allAE86s.begin(), race.allAE86s.end(), race.mAE86);
  if (!race.mAE86 || it == race.allAE86s.end()) return 0;
  return static_cast<int32_t>(it - race.allAE86s.begin());
}

int32_t RaceResult::CarTablePosition(const std::string& carCode) {
  // A missing code gives a negative index; clamped to 0, it adds nothing to the reward instead of
  // lowering it.
  return std::max(0, Cars::instance().IndexOf(carCode));
}

int32_t RaceResult::LevelGold(bool successful, int32_t postsPassed, int32_t rankIndex,
                              int32_t carPosition, int32_t levelIndex) {
  if (postsPassed <= 0) return 0;
  if (!successful) return 2 * postsPassed;
  // Second place (rankIndex 1) with 10 posts, car position 2 and level index 4 pays 2 * (20 + 2 +
  // 4) = 52; a crash after the same posts pays 20. The max keeps the factor at 1 from third place
  // down, where 3 - rankIndex would reach 0 or less.
  return std::max(3 - rankIndex, 1) * (2 * postsPassed + carPosition + levelIndex);
}

int32_t RaceResult::EndlessGold(bool successful, int32_t postsPassed, int32_t rankIndex,
                                int32_t carPosition) {
  if (postsPassed <= 0) return 0;
  if (!successful) return 2 * postsPassed;
  return (2 * postsPassed + carPosition) * std::max(3 - rankIndex, 1);
}

bool RaceResult::PayStars(int32_t gold) {
  if (gold <= 0) return false;
  GameUser::Instance().AddStars(gold);
  GameUser::Save();
  return true;
}

void RaceResult::RecordLevelFinish(int32_t rankIndex) {
  GameUser& user = GameUser::Instance();
  // Copied because curLevel changes further down, while the record and the event must both name
  // the finished level.
  int32_t level = user.curLevel;
  if (level >= 0 && level < static_cast<int32_t>(user.levelRecordsList.size())) {
    LevelRecords& rec = user.levelRecordsList[static_cast<size_t>(level)];
    rec.levelDataStr = LocalDateStr();
    // The date changes with every finish, the place only when it improves. A negative levelRank
    // means no place yet; a stored 1 survives a finish at 2 and gives way to 0.
    if (rec.levelRank < 0 || rankIndex < rec.levelRank) rec.levelRank = rankIndex;
  }
  if (InitScript::isLoginGameCenter)
    Leaderboards::ReportScore(Leaderboards::Board(GameDrift::LEVEL),
                              Leaderboards::LevelScore(user.levelRecordsList));
  PellixAds::invokeAds(PellixAds::IA_LEVEL_FINISH, LevelEventText(level));
  // Records of levels a shorter table no longer has stay in the profile; the next level is
  // always one the table can lay.
  size_t levels = std::min(user.levelRecordsList.size(), Levels::LevelInfos().size());
  // With 10 records but 8 table levels, the limit is 8: finishing level 6 leads to 7, while
  // finishing 7 leaves curLevel at 7 and switches to ENDLESS.
  if (level >= 0 && static_cast<size_t>(level) + 1 < levels)
    user.curLevel = level + 1;
  else
    user.gameMode = GameDrift::ENDLESS;
  GameUser::Save();
}

void RaceResult::ReportLevelFailed() {
  PellixAds::invokeAds(PellixAds::IA_LEVEL_FAIL, LevelEventText(GameUser::Instance().curLevel));
}

void RaceResult::WantAgain() {
  GameUser& user = GameUser::Instance();
  // Mirrors the two outcomes of RecordLevelFinish: after the last level only the mode had changed,
  // so only the mode goes back. Call it once per finish, since a second call would step back
  // another level.
  if (user.gameMode == GameDrift::ENDLESS)
    user.gameMode = GameDrift::LEVEL;
  else if (user.curLevel > 0)
    user.curLevel -= 1;
  GameUser::Save();
}

bool RaceResult::RecordEndlessEnd(int64_t score, bool isNewGame) {
  GameUser& user = GameUser::Instance();
  user.lastRecord = score;
  bool isNewRecord = score > user.bestRecord;
  if (isNewRecord) user.bestRecord = score;
  // The board gets the standing best even after a weaker run; the event below carries this run's
  // own score.
  if (InitScript::isLoginGameCenter)
    Leaderboards::ReportScore(Leaderboards::Board(GameDrift::ENDLESS), user.bestRecord);
  PellixAds::invokeAds(PellixAds::IA_SCORE_EVENT,
                       PellixAds::ScoreEventJson(isNewGame ? "endless_score_once" : "endless_score_seconds",
                                                 score));
  GameUser::Save();
  return isNewRecord;
}

void RaceResult::AddHistoryRecord(int64_t score) {
  DataRecords rec;
  rec.dateStr = LocalDateStr();
  rec.score = score;
  GameUser::Instance().InsertDataRecord(std::move(rec));
  GameUser::Save();
}

bool RaceResult::AdOrRate(int32_t& cacheGameAdRet, bool isNewGame) {
  // Counted before the checks, so races that cannot prompt still bring it closer. With reviewTim 3
  // the third call can return true; if isNewGame blocks that one, the fourth can.
  cacheGameAdRet += 1;
  GameUser& user = GameUser::Instance();
  PellixAdsInstance* ads = PellixAdsInstance::instance();
  if (user.alreadyRate || !ads || !ads->adData.isReview) return false;
  if (cacheGameAdRet < ads->adData.reviewTim || isNewGame) return false;
  user.alreadyRate = true;
  GameUser::Save();
  return true;
}

std::string RaceResult::LocalDateStr() { return eng::Clock::LocalNow().Format(DataRecords::DATE_FORMAT); }
