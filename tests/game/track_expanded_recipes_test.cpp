// The build's store of expanded segment recipes: it holds every shipped recipe, each tree is
// exactly what the game's expander makes of it today (so a track laid from the store is the
// same track), and the game's loader takes it instead of expanding.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/platform/Files.h"
#include "engine/resources/ExpandedRecipes.h"
#include "engine/resources/Resources.h"
#include "game/track/SegmentRecipe.h"
#include "game/track/Segments.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Resource path -> recipe text of every recipe template the game ships.
std::map<std::string, std::string> ShippedRecipes() {
  std::map<std::string, std::string> out;
  const fs::path base = ZORVAN_ASSET_DIR;
  for (const auto& e : fs::recursive_directory_iterator(base / "prefabs")) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::optional<std::string> text = eng::Files::ReadText(e.path().string());
    if (!text) continue;
    json j = json::parse(*text, nullptr, false);
    if (j.is_object() && j.contains("recipe"))
      out[fs::relative(e.path(), base).replace_extension().generic_string()] = *text;
  }
  return out;
}

TEST(TrackExpandedRecipes, TheStoreHoldsEveryShippedRecipeAsTheExpanderMakesIt) {
  ASSERT_NE(std::string(SegmentRecipe::Fingerprint()), "") << "the build gave the expander no fingerprint";
  const std::string file = std::string(ZORVAN_GEN_ASSET_DIR) + "/" + eng::ExpandedRecipes::RESOURCE_PATH;
  eng::ExpandedRecipes store;
  std::string error;
  ASSERT_TRUE(store.Open(file, &error)) << error;
  const auto recipes = ShippedRecipes();
  ASSERT_GE(recipes.size(), Segments::NamedSegPaths().size() + Segments::AllBodyPaths().size());
  for (const auto& [path, text] : recipes) {
    ASSERT_TRUE(store.Holds(path, text, SegmentRecipe::KIND, SegmentRecipe::Fingerprint()))
        << path << ": missing from the store, or stored from another text or expander";
    std::optional<json> stored = store.Take(path, text, SegmentRecipe::KIND, SegmentRecipe::Fingerprint(), &error);
    ASSERT_TRUE(stored) << error;
    EXPECT_EQ(*stored, SegmentRecipe::ExpandChecked(json::parse(text), path)) << path;
  }
}

TEST(TrackExpandedRecipes, TheGamesLoaderTakesTheStoredTrees) {
  eng::Resources::SetRoots({ZORVAN_ASSET_DIR, ZORVAN_GEN_ASSET_DIR});
  EXPECT_TRUE(eng::Resources::PrepareTemplate(Segments::start_SegPath)) << eng::Resources::LastError();
  EXPECT_EQ(eng::Resources::ExpandedOnLoad(), 0);
  ASSERT_NE(eng::Resources::LoadTemplate(Segments::start_SegPath), nullptr) << eng::Resources::LastError();
  EXPECT_EQ(eng::Resources::TakenExpanded(), 1);
  EXPECT_EQ(eng::Resources::ExpandedOnLoad(), 0);
}

}  // namespace
