/*
 * Picks a board name by mode and platform, adds up level ranks into one score, and turns requests
 * into native bridge commands whose answers are dropped.
 */
#include "game/bridge/Leaderboards.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "game/bridge/PellixNative.h"
#include "game/race/InitScript.h"

const char* Leaderboards::Board(GameDrift::GameMode mode) {
  bool iphone = eng::Platform::Current() == eng::RuntimePlatform::IPhonePlayer;
  // A mode other than LEVEL falls through to the endless board.
  if (mode == GameDrift::LEVEL) return iphone ? IOS_LEVEL_LEADERBOARD : ANDROID_LEVEL_LEADERBOARD;
  return iphone ? IOS_ENDLESS_LEADERBOARD : ANDROID_ENDLESS_LEADERBOARD;
}

int64_t Leaderboards::LevelScore(const std::vector<LevelRecords>& records) {
  int64_t score = 0;
  // Ranks count from 0 and a negative rank adds nothing: ranks 0, 1, 4 and -1 give 3 + 2 + 1 + 0 =
  // 6.
  for (const LevelRecords& r : records)
    if (r.levelRank >= 0) score += 3 - std::min(r.levelRank, 2);
  return score;
}

void Leaderboards::SignInOnce() {
  if (InitScript::isLoginGameCenter) return;
  PellixNative::invokeNative(PellixNative::IN_SIGN_IN);
  InitScript::isLoginGameCenter = true;
}

void Leaderboards::ReportScore(const std::string& board, int64_t score) {
  PellixNative::invokeNative(PellixNative::IN_SUBMIT_SCORE, PellixNative::ScoreJson(board, score));
}

void Leaderboards::ShowBoard(const std::string& board, int32_t timeScope) {
  PellixNative::invokeNative(PellixNative::IN_SHOW_LEADERBOARD, PellixNative::LeaderboardJson(board, timeScope));
}
