#pragma once
// Every sound clip the game plays, by its asset name, with the function that renders it.

#include <string>
#include <vector>

#include "Dsp.h"

namespace sfx {

struct Recipe {
  std::string name;
  Buffer (*render)();
  bool loop;  ///< built to repeat seamlessly
};

const std::vector<Recipe>& AllRecipes();

// Renderers, grouped by where the game uses them.
Buffer RenderBtn();
Buffer RenderWhoosh();
Buffer RenderCountdownTick();
Buffer RenderScore();
Buffer RenderCry(int variant);

Buffer RenderLink();
Buffer RenderDrift(bool fast, int variant);
Buffer RenderSpeedUp();
Buffer RenderImpact();

Buffer RenderPass(int variant);
Buffer RenderGold();
Buffer RenderGoldIn();
Buffer RenderGameCountdown();
Buffer RenderStart();
Buffer RenderLevelComplete();
Buffer RenderRewardGold();
Buffer RenderUnlock();

}  // namespace sfx
