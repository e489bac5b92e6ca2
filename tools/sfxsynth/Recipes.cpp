/*
 * Ties each clip name to the function that renders it. The command-line tool walks this table in
 * order to list names, pick a single clip and name each WAV file, so renaming an entry renames its
 * output.
 */
#include "Recipes.h"

namespace sfx {

// The table is built on the first call and lives until exit, so callers may keep the reference.
const std::vector<Recipe>& AllRecipes() {
  // Renderers with arguments are wrapped in lambdas, which must stay captureless to convert to the
  // plain function pointer.
  static const std::vector<Recipe> recipes = {
      {"btn", RenderBtn, false},
      {"link", RenderLink, false},
      {"drift_long_0", [] { return RenderDrift(false, 0); }, true},
      {"drift_long_1", [] { return RenderDrift(false, 1); }, true},
      {"drift_short_0", [] { return RenderDrift(true, 0); }, true},
      {"drift_short_1", [] { return RenderDrift(true, 1); }, true},
      {"speedUp", RenderSpeedUp, false},
      {"impact", RenderImpact, false},
      {"pass0", [] { return RenderPass(0); }, false},
      {"pass1", [] { return RenderPass(1); }, false},
      {"pass2", [] { return RenderPass(2); }, false},
      {"gold", RenderGold, false},
      {"gold_in", RenderGoldIn, false},
      {"sfx_game_countdown", RenderGameCountdown, false},
      {"start", RenderStart, false},
      {"sfx_countdown", RenderCountdownTick, false},
      {"levelcomplete", RenderLevelComplete, false},
      {"sfx_score", RenderScore, false},
      {"reward_gold", RenderRewardGold, false},
      {"unlock", RenderUnlock, false},
      {"whoosh", RenderWhoosh, false},
      {"cry0", [] { return RenderCry(0); }, false},
      {"cry1", [] { return RenderCry(1); }, false},
      {"cry2", [] { return RenderCry(2); }, false},
  };
  return recipes;
}

}  // namespace sfx
