// Trees expanded ahead of time: the loader takes one only when it was made from exactly the
// recipe text on disk by an expander with the registered fingerprint, and expands the recipe
// itself in every other case. A damaged file is named with what is wrong and never used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/platform/Identity.h"
#include "engine/resources/ExpandedRecipes.h"
#include "engine/resources/Resources.h"
#include "tests/support/SceneReset.h"
#include "tests/support/TempDataDir.h"

using namespace eng;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

class AwakeCounter : public Component {
 public:
  int awakes = 0;
  void Awake() override { ++awakes; }
};
ZORVAN_COMPONENT(AwakeCounter);

constexpr const char* RECIPE = R"({"recipe": "rows", "name": "R", "count": 2})";

// What the expander makes: one child per count. The stored tree is told apart by its name.
json Expand(const json& r, const std::string&) {
  json out = {{"name", r["name"]}, {"children", json::array()}};
  for (int i = 0; i < r["count"].get<int>(); ++i) out["children"].push_back({{"name", "k" + std::to_string(i)}});
  return out;
}
json Stored() {
  return json{{"name", "stored"}, {"components", json::array({json{{"type", "AwakeCounter"}}})}};
}

class ExpandedRecipesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    fs::create_directories(tmp_.path() / "prefabs");
    Resources::SetRoots({tmp_.str()});
    Resources::RegisterExpander("rows", &Expand, "fp-1");
    ResetEngineState();
  }
  void TearDown() override {
    ResetEngineState();
    Resources::RegisterExpander("rows", &Expand);
    Resources::SetRoots({ZORVAN_ASSET_DIR, ZORVAN_GEN_ASSET_DIR});
  }
  fs::path At(const std::string& rel) const { return tmp_.path() / rel; }
  void WriteRecipe(const std::string& text) {
    std::ofstream(At("prefabs/rec.json")) << text;
    Resources::ClearCache();
  }
  // The store as the build writes it, for the recipe text `madeFrom`.
  std::string WriteStore(const std::string& madeFrom, const std::string& fingerprint = "fp-1") {
    std::string error;
    ExpandedRecipes::Tree t{.path = "prefabs/rec", .kind = "rows", .sourceMd5 = Identity::Md5Hex(madeFrom), .tree = Stored()};
    EXPECT_TRUE(ExpandedRecipes::Write(At(ExpandedRecipes::RESOURCE_PATH).string(), {{"rows", fingerprint}}, {t}, &error))
        << error;
    Resources::ClearCache();
    return At(ExpandedRecipes::RESOURCE_PATH).string();
  }
  std::string Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void Overwrite(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    Resources::ClearCache();
  }
  // The name of the tree the loader hands out for the recipe, and what it printed meanwhile.
  std::string LoadedName(std::string* err = nullptr) {
    testing::internal::CaptureStderr();
    const json* t = Resources::LoadTemplate("prefabs/rec");
    std::string printed = testing::internal::GetCapturedStderr();
    if (err) *err = printed;
    return t ? (*t)["name"].get<std::string>() : "(none: " + Resources::LastError() + ")";
  }
  TempDataDir tmp_{"expanded"};
};

TEST_F(ExpandedRecipesTest, TheStoredTreeIsTakenOnlyForTheSameTextAndExpander) {
  WriteRecipe(RECIPE);
  WriteStore(RECIPE);
  EXPECT_EQ(LoadedName(), "stored");
  EXPECT_EQ(Resources::TakenExpanded(), 1);
  EXPECT_EQ(Resources::ExpandedOnLoad(), 0);
  // Let go of, it is taken again at its next use.
  Resources::ReleaseTemplate("prefabs/rec");
  EXPECT_EQ(LoadedName(), "stored");
  EXPECT_EQ(Resources::TakenExpanded(), 2);
  EXPECT_EQ(Resources::ExpandedOnLoad(), 0);

  // Edited since the store was made (one space more): expanded from the new text.
  WriteRecipe(std::string(RECIPE) + " ");
  EXPECT_EQ(LoadedName(), "R");
  EXPECT_EQ(Resources::TakenExpanded(), 0);
  EXPECT_EQ(Resources::ExpandedOnLoad(), 1);

  // Another build's expander made the store: expanded, and the file is named once.
  WriteRecipe(RECIPE);
  std::string file = WriteStore(RECIPE, "fp-0");
  std::string err;
  EXPECT_EQ(LoadedName(&err), "R");
  EXPECT_NE(err.find(file + ": made by another build of the 'rows' expander"), std::string::npos) << err;

  // An expander registered without a fingerprint never takes stored trees.
  WriteStore(RECIPE);
  Resources::RegisterExpander("rows", &Expand);
  EXPECT_EQ(LoadedName(), "R");
}

TEST_F(ExpandedRecipesTest, PreparingAVouchedRecipeLeavesItToItsFirstUse) {
  WriteRecipe(RECIPE);
  WriteStore(RECIPE);
  EXPECT_TRUE(Resources::PrepareTemplate("prefabs/rec"));
  EXPECT_EQ(Resources::ExpandedOnLoad() + Resources::TakenExpanded(), 0);
  // Copies of it wake only when made active.
  GameObject* g = Resources::Instantiate("prefabs/rec", nullptr, false);
  ASSERT_NE(g, nullptr) << Resources::LastError();
  auto* c = g->GetComponent<AwakeCounter>();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(g->activeSelf());
  EXPECT_EQ(c->awakes, 0);
  g->SetActive(true);
  EXPECT_EQ(c->awakes, 1);

  // A broken recipe the store does not vouch for is found by preparing it.
  WriteRecipe(R"({"recipe": "rows", "name": "R", "count": 2)");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(Resources::PrepareTemplate("prefabs/rec"));
  testing::internal::GetCapturedStderr();
  EXPECT_NE(Resources::LastError().find("rec.json: "), std::string::npos) << Resources::LastError();
}

TEST_F(ExpandedRecipesTest, ADamagedStoreIsNamedAndTheRecipeExpanded) {
  WriteRecipe(RECIPE);
  const std::string file = WriteStore(RECIPE);
  const std::string good = Bytes(file);
  const size_t indexAt = ExpandedRecipes::MAGIC.size() + 4;
  std::string badTree = good;
  badTree[good.size() - json::to_cbor(Stored()).size()] = '\xff';  // the only tree opens with a stray stop code
  std::string farIndex = good;
  farIndex[ExpandedRecipes::MAGIC.size() + 3] = '\x7f';  // an index longer than the file
  // An index that claims an array of 2^63 - 1 elements: the CBOR reader throws for it.
  const std::string hugeIndex = good.substr(0, ExpandedRecipes::MAGIC.size()) + std::string("\x09\x00\x00\x00", 4) +
                                "\x9b\x7f\xff\xff\xff\xff\xff\xff\xff";
  struct Case {
    const char* what;
    std::string bytes;
    const char* expect;
  };
  const Case cases[] = {
      {"empty", "", "not a file of expanded recipes"},
      {"another format", "PK\x03\x04 something else entirely", "not a file of expanded recipes"},
      {"cut inside the index", good.substr(0, indexAt + 5), "cut short inside its index"},
      {"index length past the end", farIndex, "cut short inside its index"},
      {"an index claiming more than memory holds", hugeIndex, "its index is damaged"},
      {"index not CBOR", good.substr(0, indexAt) + std::string(good.size() - indexAt, '\xff'), "its index is damaged"},
      {"cut inside the trees", good.substr(0, good.size() - 3), "the tree of 'prefabs/rec' lies beyond the end"},
      {"a damaged tree", badTree, "the stored tree of 'prefabs/rec' is damaged"},
  };
  for (const Case& c : cases) {
    Overwrite(file, c.bytes);
    std::string err;
    EXPECT_EQ(LoadedName(&err), "R") << c.what;
    EXPECT_NE(err.find(file + ": " + c.expect), std::string::npos) << c.what << ": " << err;
  }
}

}  // namespace
