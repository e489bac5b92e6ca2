// The --input script's grammar, and scripts played into a small interface through the same
// path a finger takes: a click by handler name (scrolled into view first), a tap at a
// point, the back key, and a click whose button is not there. The monkey's events: the
// same for the same seed, every hold and absence ended, and played through that path.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/InputMonkey.h"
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

// Covers the two sources of scripted input and the way both reach a panel. InputScript::Parse
// turns text into InputEvents sorted by frame, and InputMonkey makes such events from a seed; an
// InputScriptPlayer in the scene plays either one while StepEngineFrame runs the frames. The panel
// here only records what its handlers and the back key deliver, so the checks look at the far end
// of the path. Error and event counts are static and outlive a test, so they are reset before use.
constexpr float STEP = UI_TEST_STEP;

TEST(InputScriptGrammar, ReadsEveryActionAndNamesTheLineOfAFault) {
  std::vector<InputEvent> ev;
  std::string err;
  // The frames are out of order on purpose: the tap of frame 1 is written after the click of frame
  // 3 and must come out first.
  ASSERT_TRUE(InputScript::Parse("# a comment\n"
                                 "3 click OnItemClick 12   # level 12\n"
                                 "1 tap 360 640\n"
                                 "\n"
                                 "4 down 10.5 20\n5 move 11 21\n6 up\n"
                                 "7 key back\n8 focus lost\n9 focus gained\n10 click OnClose\n",
                                 "s.txt", ev, err))
      << err;
  // Nine actions; the comment line and the empty line make no events.
  ASSERT_EQ(ev.size(), 9u);
  EXPECT_EQ(ev[0].kind, InputEvent::Kind::Tap) << "sorted by frame";
  EXPECT_EQ(ev[1].kind, InputEvent::Kind::Click);
  EXPECT_EQ(ev[1].handler, "OnItemClick");
  EXPECT_EQ(ev[1].index, 12);
  EXPECT_EQ(ev[1].line, 2);
  EXPECT_FLOAT_EQ(ev[2].pos.x, 10.5f);
  // A click written without an index carries -1.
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

// Counts what arrives: presses of the single button, the index of each list row pressed, and back
// keys.
class ScriptPanel final : public BasePanel {
 public:
  ScriptPanel() {
    Handle("OnGo", [this] { ++go; });
    Handle("OnItemClick", [this](Button& b) { items.push_back(b.index); });
  }
  void OnEnable() override {
    BasePanel::OnEnable();
    // The listener is looked up at activation, so it must be in the scene before the panel is
    // switched on; without one the panel works but counts no back keys.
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
    // Off while it is being built, so that its activation at the end of SetUp finds the button,
    // the rows and the listener in place.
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
    // The content spans the view's width and hangs from its top edge; at 2000 units against a view
    // of 300 it has to scroll.
    crt->anchorMin = {0, 1}, crt->anchorMax = {1, 1}, crt->pivot = {0.5f, 1}, crt->sizeDelta = {0, 2000};
    scroll->content = crt;
    // Offsets run from 950 for row 0 to -950 for row 19. Steps of 100 with buttons 90 high leave
    // gaps of 10, and the twenty rows fill the 2000 units.
    for (int i = 0; i < 20; ++i) UiButton(content, "item", "OnItemClick", i, {0, 950.0f - 100.0f * i}, {280, 90});
    p->SetActive(true);
  }
  void TearDown() override {
    ResetEngineState();
    InputScript::ResetErrors();
  }
  // Parses the script, hands it to a new player and steps the engine. The frame count must reach
  // past the last event's frame, or that event is not played. A parse fault ends only this helper,
  // not the calling test.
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
  // Rectangles measure y upwards and scripts measure it downwards, so the centre is taken from the
  // canvas height. A centre 200 below the top edge gives y 200.
  const float x = r.x + r.w / 2, y = Canvas::Size().y - (r.y + r.h / 2);
  Play("2 click OnGo\n"
       "5 tap " + std::to_string(x) + " " + std::to_string(y) + "\n" +
       "8 tap 5 5\n"  // the empty corner: no button
       "10 key back\n",
       14);
  // One press by handler name and one by position. The tap in the empty corner adds no press and,
  // unlike a click without a button, no error.
  EXPECT_EQ(panel->go, 2);
  EXPECT_EQ(panel->backs, 1);
  EXPECT_EQ(InputScript::errorCount(), 0);
}

TEST_F(ScriptTest, AClickScrollsItsRowIntoViewAndAMissingButtonIsCounted) {
  // Row 17 starts below the view and row 0 has left it by then, so the list must scroll down and
  // back up again.
  Play("2 click OnItemClick 17\n"
       "4 click OnItemClick 0\n"
       "6 click OnStartGame\n"
       "8 click OnItemClick 40\n",
       12);
  EXPECT_EQ(panel->items, (std::vector<int>{17, 0}));
  // No button has the handler OnStartGame, and the rows end at index 19. The second miss is
  // counted too, so the first does not stop the script.
  EXPECT_EQ(InputScript::errorCount(), 2);
  EXPECT_EQ(panel->go, 0);
}

TEST(InputMonkeyEvents, TheSameSeedMakesTheSameEventsAndEveryHoldAndAbsenceEnds) {
  constexpr int FRAMES = 30000;
  // One Next call stands for one frame and appends to the same list, so the monkey's own count
  // must equal the list's size.
  auto run = [](uint32_t seed) {
    InputMonkey m(seed);
    std::vector<InputEvent> all;
    for (int f = 0; f < FRAMES; ++f) m.Next(all);
    EXPECT_EQ(m.events(), static_cast<long>(all.size()));
    return all;
  };
  const std::vector<InputEvent> a = run(7), b = run(7), c = run(8);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].kind, b[i].kind) << i;
    ASSERT_EQ(a[i].pos.x, b[i].pos.x) << i;
    ASSERT_EQ(a[i].pos.y, b[i].pos.y) << i;
  }
  bool differs = a.size() != c.size();
  // Stops at the first difference. It runs only when the sizes are equal, which keeps c[i] in
  // range.
  for (size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].kind != c[i].kind || a[i].pos.x != c[i].pos.x;
  EXPECT_TRUE(differs) << "another seed, other events";

  // A finger is down from its down to its up and only then; the focus comes back before
  // anything else happens; every point lies on the canvas.
  using K = InputEvent::Kind;
  bool down = false, away = false;
  // One slot for each of the eight kinds named in this test, indexed by the enum's value, so the
  // array must grow with the enum.
  int kinds[8] = {};
  const Vec2 size = Canvas::Size();
  for (const InputEvent& e : a) {
    ++kinds[static_cast<int>(e.kind)];
    ASSERT_FALSE(away && e.kind != K::FocusGained) << "input while the game is away";
    switch (e.kind) {
      case K::Down: ASSERT_FALSE(down); down = true; break;
      case K::Move: ASSERT_TRUE(down); break;
      case K::Up: ASSERT_TRUE(down); down = false; break;
      case K::FocusLost: ASSERT_FALSE(down); away = true; break;
      case K::FocusGained: ASSERT_TRUE(away); away = false; break;
      default: ASSERT_FALSE(down) << "a tap or key while a finger is held"; break;
    }
    // Checked for every event, so key and focus events must carry a position within the canvas as
    // well.
    ASSERT_TRUE(e.pos.x >= 0 && e.pos.x <= size.x && e.pos.y >= 0 && e.pos.y <= size.y);
  }
  for (K k : {K::Down, K::Move, K::Up, K::Tap, K::KeyBack, K::FocusLost, K::FocusGained})
    EXPECT_GT(kinds[static_cast<int>(k)], 0) << "kind " << static_cast<int>(k);
  EXPECT_EQ(kinds[static_cast<int>(K::Click)], 0) << "the monkey taps buttons by their place";
}

TEST_F(ScriptTest, TheMonkeyPressesTheButtonsOnScreenThroughTheScriptPath) {
  InputMonkey::ResetCount();
  auto* player = Scene::Current().CreateObject("InputScript")->AddComponent<InputScriptPlayer>();
  player->file = "--monkey";
  player->SetMonkey(std::make_unique<InputMonkey>(3));
  // The script itself is empty: all input comes from the monkey, which the player now owns. The
  // fixed seed makes the run repeatable.
  player->Load({});
  for (int i = 0; i < 3000; ++i) StepEngineFrame(STEP);
  EXPECT_GT(panel->go, 0);
  EXPECT_GT(panel->backs, 0);
  EXPECT_FALSE(panel->items.empty());
  // This is the static total since ResetCount, while events() above belongs to one monkey.
  EXPECT_GT(InputMonkey::eventCount(), 100);
  EXPECT_EQ(InputScript::errorCount(), 0);
}

}  // namespace
