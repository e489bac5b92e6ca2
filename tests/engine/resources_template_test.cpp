/*
 * Writes small JSON templates into a temporary directory, has Resources build objects from them,
 * and checks the resulting tree or, for a broken template, the error text. SetUp points the
 * resource roots at that directory, and Write drops the cache after each file so that the next
 * load sees the new text. TestMover is the component the templates name: Read takes its fields and
 * references from the JSON, and Awake records whether they were already filled in. The roots are
 * shared by the whole process, so TearDown puts the usual ones back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/resources/Fields.h"
#include "engine/resources/Resources.h"
#include "tests/support/SceneReset.h"
#include "tests/support/TempDataDir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class TestMover : public Component {
 public:
  float speed = 1.0f;
  Vec2 dir{};
  Color tint{};
  std::vector<Vec2> points;
  GameObject* target = nullptr;
  TestMover* peer = nullptr;
  std::vector<GameObject*> wheels;
  bool awakeSawFields = false;
  void Read(const Fields& f) override {
    f.Get("speed", speed);
    f.Get("dir", dir);
    f.Get("tint", tint);
    f.Get("points", points);
    f.Ref("target", target);
    // The JSON names an object, and the component of the pointer's type is looked up on it. So "."
    // gives the object's own TestMover, while an object without one is an error.
    f.Ref("peer", peer);
    f.RefList("wheels", wheels);
  }
  // The defaults are a null target and speed 1, so this turns true only if Read ran first and the
  // template set a speed other than 1.
  void Awake() override { awakeSawFields = target != nullptr && speed != 1.0f; }
};
// Makes the name usable as a "type" in templates; an unregistered name is refused.
ZORVAN_COMPONENT(TestMover);

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    dir = tmp_.path();
    fs::create_directories(dir / "prefabs");
    Resources::SetRoots({dir.string()});
    ResetEngineState();
  }
  void TearDown() override {
    ResetEngineState();
    Resources::SetRoots({ZORVAN_ASSET_DIR, ZORVAN_GEN_ASSET_DIR});
  }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the cache is cleared.
    std::ofstream(dir / "prefabs" / (name + ".json")) << text;
    Resources::ClearCache();
  }
  fs::path dir;
  TempDataDir tmp_{"tmpl"};  // removed with the fixture
};

TEST_F(TemplateTest, InstantiatesATreeWithFieldsAndReferences) {
  Write("wheel", R"({"name": "Wheel", "position": [0, 0.5, 0]})");
  Write("car", R"({
    "name": "Car", "position": [1, 2, 0], "rotation": [0, 0, 90],
    "components": [{"type": "TestMover", "speed": 4, "dir": [1, 0], "tint": "#ff000080",
                    "points": [[0, 0], [1, 1]],
                    "target": {"ref": "Body"}, "peer": {"ref": "."},
                    "wheels": [{"ref": "Body/W1"}, {"ref": "Body/W2"}]}],
    "children": [{"name": "Body", "active": false, "children": [
        {"template": "prefabs/wheel", "name": "W1"},
        {"template": "prefabs/wheel", "name": "W2", "position": [0, -0.5, 0]}]}]
  })");
  GameObject* car = Resources::Instantiate("prefabs/car");
  ASSERT_NE(car, nullptr) << Resources::LastError();
  auto* m = car->GetComponent<TestMover>();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->awakeSawFields);
  EXPECT_FLOAT_EQ(m->speed, 4.0f);
  // The last two hex digits of the tint are alpha: 0x80 is 128 of 255.
  EXPECT_NEAR(m->tint.a, 128.0f / 255.0f, 1e-6f);
  EXPECT_EQ(m->points.size(), 2u);
  EXPECT_EQ(m->target, car->Find("Body"));
  EXPECT_EQ(m->peer, m);
  ASSERT_EQ(m->wheels.size(), 2u);
  EXPECT_EQ(m->wheels[1], car->Find("Body/W2"));
  // W1 keeps the position from the wheel template, and W2 replaces it with its own. Both also
  // override the name, which is what the paths "Body/W1" and "Body/W2" rely on.
  EXPECT_FLOAT_EQ(car->Find("Body/W1")->transform().localPosition().y, 0.5f);
  EXPECT_FLOAT_EQ(car->Find("Body/W2")->transform().localPosition().y, -0.5f);
  EXPECT_FALSE(car->Find("Body")->activeSelf());
  EXPECT_NEAR(car->transform().eulerAngles().z, 90.0f, 1e-4f);
}

TEST_F(TemplateTest, ListsTheTemplatesOfAFolder) {
  // Written in reverse, so the expected list shows that the result is sorted and not in order of
  // creation.
  Write("b", R"({"name": "B"})");
  Write("a", R"({"name": "A"})");
  EXPECT_EQ(Resources::ListTemplates("prefabs"), (std::vector<std::string>{"prefabs/a", "prefabs/b"}));
  EXPECT_TRUE(Resources::ListTemplates("prefabs/none").empty());
}

TEST_F(TemplateTest, ExpandsRecipes) {
  // The expander returns an ordinary template tree, which is then built like one read from disk. A
  // count of 3 gives the children k0, k1 and k2.
  Resources::RegisterExpander("double", [](const nlohmann::json& r, const std::string&) {
    nlohmann::json out = {{"name", r["name"]}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < r["count"].get<int>(); ++i) out["children"].push_back({{"name", "k" + std::to_string(i)}});
    return out;
  });
  Write("rec", R"({"recipe": "double", "name": "R", "count": 3})");
  GameObject* g = Resources::Instantiate("prefabs/rec");
  ASSERT_NE(g, nullptr) << Resources::LastError();
  EXPECT_EQ(g->children().size(), 3u);
}

struct BadCase {
  std::string text;
  const char* expect;  // part of the message
};

TEST_F(TemplateTest, BrokenTemplatesNameTheFileAndTheProblem) {
  const BadCase cases[] = {
      {R"({"name": "X", )", "parse error"},
      {R"({"components": []})", "has no \"name\""},
      {R"({"name": "X", "components": [{"type": "NoSuchThing"}]})", "unknown component type 'NoSuchThing'"},
      {R"({"name": "X", "components": [{"type": "TestMover", "speed": "fast"}]})", "field 'speed': expected a number"},
      {R"({"name": "X", "components": [{"type": "TestMover", "target": {"ref": "Nope"}}]})", "reference 'Nope': no object"},
      {R"({"name": "X", "components": [{"type": "TestMover", "peer": {"ref": "Y"}}], "children": [{"name": "Y"}]})", "no component of the expected type"},
      {R"({"name": "X", "position": [1]})", "\"position\" must be [x, y, z]"},
      {R"({"name": "X", "components": [{"type": "SpriteRenderer", "color": "#12g456"}]})", "field 'color': expected #rrggbb[aa]"},
      {R"({"name": "X", "children": [{"template": "prefabs/missing"}]})", "template 'prefabs/missing' not found"},
      {R"({"recipe": "unknown-kind"})", "no expander for recipe kind"},
      // Building recurses per level: a hostile depth is refused before the stack runs out.
      {[] {
         // As many levels are closed as were opened, so the text is well-formed JSON and has to be
         // refused for its depth, not as a parse error.
         std::string t;
         for (int i = 0; i < 100000; ++i) t += R"({"name": "n", "children": [)";
         t += R"({"name": "leaf"})";
         for (int i = 0; i < 100000; ++i) t += "]}";
         return t;
       }(),
       "children nest more than 128 levels deep"},
  };
  for (const auto& c : cases) {
    Write("bad", c.text);
    // Only the start of the text is printed, because the nested case runs to millions of
    // characters.
    EXPECT_EQ(Resources::Instantiate("prefabs/bad"), nullptr) << c.text.substr(0, 80);
    EXPECT_NE(Resources::LastError().find("bad.json"), std::string::npos) << Resources::LastError();
    EXPECT_NE(Resources::LastError().find(c.expect), std::string::npos) << Resources::LastError();
  }
  EXPECT_EQ(Resources::Instantiate("prefabs/absent"), nullptr);
  EXPECT_NE(Resources::LastError().find("prefabs/absent"), std::string::npos);
  // A build that fails halfway must not leave objects in the scene, whichever step it failed at.
  EXPECT_TRUE(Scene::Current().roots().empty());
}

TEST_F(TemplateTest, TextResourcesAndPathsStayInsideTheRoots) {
  fs::create_directories(dir / "binaryData");
  std::ofstream(dir / "binaryData" / "levels.txt") << "a,b\n";
  // The resource is asked for without its extension, and levels.txt is found.
  auto t = Resources::LoadText("binaryData/levels");
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(*t, "a,b\n");
  EXPECT_FALSE(Resources::LoadText("../etc/passwd").has_value());
}

}  // namespace
