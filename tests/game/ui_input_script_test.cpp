// The --input script's grammar, and scripts played into a small interface through the same
// path a finger takes: a click by handler name (scrolled into view first), a tap at a
// point, the back key, and a click whose button is not there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/InputScript.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/framework/BasePanel.h"
#include "game/ui/framework/KeyBoardListener.h"
#include "tests/support/SceneReset.h"
#include "tests/support/UiParts.h"

using namespace eng;

namespace {

constexpr float STEP = UI_TEST_STEP;

TEST(InputScriptGrammar, ReadsEveryActionAndNamesTheLineOfAFault) {
  std::vector<InputEvent> ev;
  std::string err;
  ASSERT_TRUE(InputScript::Parse("# a comment\n"
                                 "3 click OnItemClick 12   # level 12\n"
                                 "1 tap 360 640\n"
                                 "\n"
                                 "4 down 10.5 20\n5 move 11 21\n6 up\n"
                                 "7 key back\n8 focus lost\n9 focus gained\n10 click OnClose\n",
                                 "s.txt", ev, err))
      << err;
  ASSERT_EQ(ev.size(), 9u);
  EXPECT_EQ(ev[0].kind, InputEvent::Kind::Tap) << "sorted by frame";
  EXPECT_EQ(ev[1].kind, InputEvent::Kind::Click);
  EXPECT_EQ(ev[1].handler, "OnItemClick");
  EXPECT_EQ(ev[1].index, 12);
  EXPECT_EQ(ev[1].line, 2);
  EXPECT_FLOAT_EQ(ev[2].pos.x, 10.5f);
  EXPECT_EQ(ev[8].index, -1);

  const struct {
    const char* line;
    const char* says;
  } bad[] = {
      {"x tap 1 2", "not a frame number"},
      {"-1 up", "not a frame number"},
      {"5", "an action must follow"},
      {"5 tap 1", "needs X Y"},
      {"5 tap 1 y", "needs X Y"},
      {"5 up now", "no arguments"},
      {"5 click", "HANDLER"},
      {"5 click OnClose -2", "INDEX"},
      {"5 key escape", "back"},
      {"5 focus away", "lost or gained"},
      {"5 jump", "unknown action"},
  };
  for (const auto& b : bad) {
    std::string text = std::string("1 up\n") + b.line + "\n";
    EXPECT_FALSE(InputScript::Parse(text, "s.txt", ev, err)) << b.line;
    EXPECT_NE(err.find("s.txt:2: "), std::string::npos) << err;
    EXPECT_NE(err.find(b.says), std::string::npos) << b.line << " -> " << err;
  }
}

class ScriptPanel final : public BasePanel {
 public:
  ScriptPanel() {
    Handle("OnGo", [this] { ++go; });
    Handle("OnItemClick", [this](Button& b) { items.push_back(b.index); });
  }
  void OnEnable() override {
    BasePanel::OnEnable();
    if (auto* kbl = Scene::Current().FindObjectOfType<KeyBoardListener>())
      kbl->onBackKeyEvent.Add(this, [this] { ++backs; });
  }
  int go = 0, backs = 0;
  std::vector<int> items;
};

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    UseUiTestScreen();
    InputScript::ResetErrors();
    Scene& s = Scene::Current();
    s.CreateObject("KeyBoardListener")->AddComponent<KeyBoardListener>();
    s.CreateObject("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* p = s.CreateObject("Panel", canvas);
    p->SetActive(false);
    UiStretch(p);
    panel = p->AddComponent<ScriptPanel>();
    go = UiButton(p, "btnGo", "OnGo", -1, {0, 400}, {200, 100});
    // A list of twenty rows, three in view.
    GameObject* view = s.CreateObject("list", p);
    auto* vrt = view->AddComponent<RectTransform>();
    vrt->sizeDelta = {300, 300};
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollView>();
    GameObject* content = s.CreateObject("content", view);
    auto* crt = content->AddComponent<RectTransform>();
    crt->anchorMin = {0, 1}, crt->anchorMax = {1, 1}, crt->pivot = {0.5f, 1}, crt->sizeDelta = {0, 2000};
    scroll->content = crt;
    for (int i = 0; i < 20; ++i) UiButton(content, "item", "OnItemClick", i, {0, 950.0f - 100.0f * i}, {280, 90});
    p->SetActive(true);
  }
  void TearDown() override {
    ResetEngineState();
    InputScript::ResetErrors();
  }
  void Play(const std::string& script, int frames) {
    std::vector<InputEvent> ev;
    std::string err;
    ASSERT_TRUE(InputScript::Parse(script, "test.input", ev, err)) << err;
    auto* player = Scene::Current().CreateObject("InputScript")->AddComponent<InputScriptPlayer>();
    player->file = "test.input";
    player->Load(std::move(ev));
    for (int i = 0; i < frames; ++i) StepEngineFrame(STEP);
  }
  ScriptPanel* panel = nullptr;
  Button* go = nullptr;
};

TEST_F(ScriptTest, ClickTapAndBackKeyReachThePanel) {
  // The button's centre in script units (y down from the top of the canvas).
  UiRect r = go->rectTransform()->canvasRect();
  const float x = r.x + r.w / 2, y = Canvas::Size().y - (r.y + r.h / 2);
  Play("2 click OnGo\n"
       "5 tap " + std::to_string(x) + " " + std::to_string(y) + "\n" +
       "8 tap 5 5\n"  // the empty corner: no button
       "10 key back\n",
       14);
  EXPECT_EQ(panel->go, 2);
  EXPECT_EQ(panel->backs, 1);
  EXPECT_EQ(InputScript::errorCount(), 0);
}

TEST_F(ScriptTest, AClickScrollsItsRowIntoViewAndAMissingButtonIsCounted) {
  Play("2 click OnItemClick 17\n"
       "4 click OnItemClick 0\n"
       "6 click OnStartGame\n"
       "8 click OnItemClick 40\n",
       12);
  EXPECT_EQ(panel->items, (std::vector<int>{17, 0}));
  EXPECT_EQ(InputScript::errorCount(), 2);
  EXPECT_EQ(panel->go, 0);
}

}  // namespace
