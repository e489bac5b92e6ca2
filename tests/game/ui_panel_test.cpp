// Panel transitions and the back key: the busy guard, the exit routine's game-time and
// real-time waits, overlays returning to their opener, label localization, the back-key
// chain, and handlers by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/framework/BasePanel.h"
#include "game/ui/framework/KeyBoardListener.h"
#include "game/ui/framework/Localization.h"
#include "game/ui/framework/UIManager.h"
#include "tests/support/SceneReset.h"
#include "tests/support/UiParts.h"

using namespace eng;

namespace {

// Drives panels through activation, exit and return, frame by frame, with a fixed step that turns
// frame counts into seconds. A panel's isEnd flag is the shared busy state: a transition sets it,
// and while it is set further transitions are dropped. NextPanel hands over to another panel and
// updates the UIManager's curMainPanel, while NextFunction runs a callback instead; both wait for
// the exit animation when the panel has an Animator and act inside the call when it has none.
constexpr float STEP = 1.0f / 60.0f;

// Counts each callback, so a test can tell a call that came once from one that came twice or not
// at all.
class TestPanel final : public BasePanel {
 public:
  TestPanel() {
    Handle("OnGo", [this] {
      // This handler drops clicks on a busy panel by itself; OnItem has no such line and records
      // each call.
      if (isEnd) return;
      ++clicks;
    });
    Handle("OnItem", [this](Button& b) { items.push_back(b.index); });
  }
  void OnBackPanel() override {
    BasePanel::OnBackPanel();
    ++backs;
  }
  void OnAfterAnimIn() override { ++afterIn; }
  void OnEnable() override {
    BasePanel::OnEnable();
    ++shown;
  }
  int backs = 0, afterIn = 0, clicks = 0, shown = 0;
  std::vector<int> items;
};

// Entry 0.5 s (its end calls OnAfterAnimIn), exit 0.25 s.
void AddSwitchAnimation(GameObject* g) {
  auto* a = g->AddComponent<Animator>();
  AnimatorState in{"in", BasePanel::PANEL_IN, {}};
  in.clip.length = 0.5f;
  // The event sits at the very end of the entry clip and reaches the panel's method by its name.
  in.clip.events.push_back({0.5f, "OnAfterAnimIn"});
  AnimatorState out{"out", BasePanel::PANEL_OUT, {}};
  out.clip.length = 0.25f;
  a->states = {in, out};
}

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    // One frame is a sixtieth of a second, so 60 frames make one second in the waits below.
    Time::SetFixedStep(STEP);
    // A UI root that holds references only: its start-up never runs here.
    GameObject* rootObj = Scene::Current().CreateObject("UIRoot");
    rootObj->SetActive(false);
    ui = rootObj->AddComponent<UIManager>();
    // Set by hand because the inactive root never runs its own start-up. TearDown clears it, since
    // the object behind it goes away with the scene.
    UIManager::selfInstance = ui;
    canvas = Scene::Current().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    kbl = Scene::Current().CreateObject("KeyBoardListener")->AddComponent<KeyBoardListener>();
    // The language table belongs to a singleton that outlives the test, so a copy is kept and put
    // back in TearDown.
    saved_ = Localization::getInstance().langData;
    Localization::getInstance().curIndex = 0;
    // The key is the name of the label's object. The text holds a backslash and an n, which
    // localizing turns into a line break; all twelve entries are alike.
    Localization::getInstance().langData["txtHello"] = std::vector<std::string>(12, "Hello\\nthere");
  }
  void TearDown() override {
    Localization::getInstance().langData = saved_;
    UIManager::selfInstance = nullptr;
    ResetEngineState();
  }

  // Builds the panel switched off and turns it on last, so that activation already finds the label
  // and the Animator. The text "designed" shows whether localizing took place.
  TestPanel* Panel(const char* name, bool animated, bool active) {
    GameObject* g = Scene::Current().CreateObject(name, canvas);
    g->SetActive(false);
    UiStretch(g);
    if (animated) AddSwitchAnimation(g);
    auto* p = g->AddComponent<TestPanel>();
    GameObject* label = Scene::Current().CreateObject("txtHello", g);
    label->AddComponent<RectTransform>();
    label->AddComponent<Label>()->SetText("designed");
    if (active) g->SetActive(true);
    return p;
  }
  static Label* LabelOf(TestPanel* p) { return p->gameObject()->Find("txtHello")->GetComponent<Label>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) StepEngineFrame(STEP);
  }

  UIManager* ui = nullptr;
  GameObject* canvas = nullptr;
  KeyBoardListener* kbl = nullptr;
  std::map<std::string, std::vector<std::string>, std::less<>> saved_;
};

TEST_F(PanelTest, OnlyTheFirstOfTwoTransitionsInAFrameTakesEffect) {
  for (bool animated : {false, true}) {
    SCOPED_TRACE(animated ? "with a switch animation" : "without one");
    TestPanel* a = Panel("A", animated, true);
    TestPanel* b = Panel("B", false, false);
    TestPanel* c = Panel("C", false, false);
    // The first call makes the panel busy, which is why the second, in the same frame, has no
    // effect even when the exit still has to play.
    a->NextPanel(b->gameObject());
    a->NextPanel(c->gameObject());
    // One second, well past the 0.16 s plus 0.25 s that an animated exit takes.
    Frames(60);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_FALSE(c->gameObject()->activeSelf()) << "the second call is dropped, not queued";
    EXPECT_EQ(ui->curMainPanel, b);
    EXPECT_EQ(ui->prePanel, a);
    EXPECT_FALSE(b->isEnd);
    // Clears the scene so that the second pass builds its own A, B and C.
    for (TestPanel* p : {a, b, c}) Scene::Current().Destroy(p->gameObject());
    Frames(1);
  }
}

TEST_F(PanelTest, ActivationLocalizesLabelsAndAnOverlayReturnsToItsOpenerWithoutIt) {
  TestPanel* opener = Panel("Menu", false, true);
  EXPECT_EQ(LabelOf(opener)->text(), "Hello\nthere") << "table text with its line break";
  EXPECT_EQ(opener->shown, 1);
  // A marker: were the labels localized again on return, this text would be overwritten.
  LabelOf(opener)->SetText("changed by the panel");

  // The opener blocks itself and opens the overlay over it.
  TestPanel* overlay = Panel("Settings", false, false);
  opener->isEnd = true;
  ui->prePanel = opener;
  overlay->gameObject()->SetActive(true);
  // The target is the manager's prePanel, so this is a return: the opener gets OnBackPanel and
  // loses its busy flag, but is not activated again. The overlay has no Animator, so no frame is
  // needed.
  overlay->NextPanel(ui->prePanel->gameObject());

  EXPECT_FALSE(overlay->gameObject()->activeSelf());
  EXPECT_EQ(opener->backs, 1);
  EXPECT_FALSE(opener->isEnd);
  EXPECT_EQ(opener->shown, 1) << "no second activation";
  EXPECT_EQ(LabelOf(opener)->text(), "changed by the panel") << "labels not localized again";
  EXPECT_EQ(ui->curMainPanel, opener);
}

TEST_F(PanelTest, AtTimeScaleZeroTheExitWaitsRealTimeAndCompletes) {
  // Game time stands still, so a wait in game time would never end and the panel would hang on its
  // way out.
  Time::SetTimeScale(0.0f);
  TestPanel* a = Panel("Pause", true, true);
  TestPanel* b = Panel("Game", false, false);
  a->NextPanel(b->gameObject());
  // 0.16 s, then the length current before the exit (the entry's 0.5 s) plus 0.03 s.
  Frames(38);  // 0.63 s
  // The wait adds up to 0.16 + 0.5 + 0.03 = 0.69 s, between the two checks: 38 frames are 0.63 s,
  // 46 are 0.77 s.
  EXPECT_TRUE(a->gameObject()->activeSelf());
  Frames(8);  // 0.77 s
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST_F(PanelTest, AtTimeScaleOneTheExitWaitsForTheExitAnimationsLength) {
  TestPanel* a = Panel("Menu", true, true);
  TestPanel* b = Panel("Game", false, false);
  // 40 frames are 0.67 s, past the entry's 0.5 s, so the exit starts from a finished entry.
  Frames(40);  // the entry has played
  a->NextPanel(b->gameObject());
  EXPECT_TRUE(a->isEnd);
  // 0.16 s, then the exit state's 0.25 s, read after the frame that set "AnimState".
  Frames(22);  // 0.37 s
  // The exit is due at 0.16 + 0.25 = 0.41 s. Waiting for the entry's 0.5 s instead would take 0.66
  // s and fail the check at 0.5 s.
  EXPECT_TRUE(a->gameObject()->activeSelf());
  Frames(8);  // 0.5 s
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST_F(PanelTest, NextFunctionWithoutAnimationCallsAtOnceAndLeavesThePanelBusy) {
  TestPanel* a = Panel("Result", false, true);
  int calls = 0;
  BasePanel::Function chain;
  // Each callback adds its own power of ten, so the sum tells which ones ran and how often: 11 is
  // the first two, once each.
  chain.Add([&] { calls += 1; });
  chain.Add([&] { calls += 10; });
  a->NextFunction(chain);
  EXPECT_EQ(calls, 11) << "both targets, inside the call";
  EXPECT_TRUE(a->gameObject()->activeSelf());
  // The panel stays on screen and busy after the callback, so a further NextFunction is dropped.
  EXPECT_TRUE(a->isEnd);
  a->NextFunction([&] { calls += 100; });
  EXPECT_EQ(calls, 11) << "busy: dropped";

  // With an animation the callback waits for the exit.
  TestPanel* b = Panel("Animated", true, true);
  Frames(40);
  b->NextFunction([&] { calls += 1000; });
  EXPECT_EQ(calls, 11);
  // 0.67 s, enough for the 0.41 s exit. The sum then grows from 11 to 1011, with the dropped 100
  // still absent.
  Frames(40);
  EXPECT_EQ(calls, 1011);
  EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST_F(PanelTest, AfterAnimInArrivesWithAndWithoutASwitchAnimation) {
  TestPanel* plain = Panel("Plain", false, true);
  TestPanel* animated = Panel("Animated", true, true);
  EXPECT_EQ(plain->afterIn, 0) << "after the panel's own activation, not inside it";
  // Without an Animator the call comes with the next frame; with one it waits for the clip's event
  // at 0.5 s, which the 40 frames below pass.
  Frames(1);
  EXPECT_EQ(plain->afterIn, 1);
  EXPECT_EQ(animated->afterIn, 0);
  Frames(40);
  EXPECT_EQ(animated->afterIn, 1);
  EXPECT_EQ(plain->afterIn, 1);
}

TEST_F(PanelTest, BackKeyCallsTheActiveHandlersInOrderAndSurvivesChangesDuringTheWalk) {
  // The release and its frame are part of a press: without them the key would stay down and the
  // next press would not be a new one.
  auto press = [&] {
    Input::InjectKey(Key::Escape, true);
    Frames(1);
    Input::InjectKey(Key::Escape, false);
    Frames(1);
  };
  press();  // no handler: nothing happens
  std::vector<std::string> calls;
  // The variables serve only as owners: their addresses are the keys under which handlers are
  // added and removed.
  int a = 0, b = 0, c = 0;
  kbl->onBackKeyEvent.Add(&a, [&] { calls.push_back("a"); });
  kbl->onBackKeyEvent.Add(&b, [&] {
    calls.push_back("b");
    // A panel closing on the back key removes a later handler and opens another.
    kbl->onBackKeyEvent.Remove(&c);
    kbl->onBackKeyEvent.Add(&a + 1, [&] { calls.push_back("new"); });
  });
  kbl->onBackKeyEvent.Add(&c, [&] { calls.push_back("c"); });
  press();
  // The walk respects a removal at once, so "c" is not called, but leaves an addition for later,
  // so "new" is missing here.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  calls.clear();
  // Taken out so that the next press does not add yet another handler.
  kbl->onBackKeyEvent.Remove(&b);
  press();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "new"})) << "added during the walk: heard from the next press";

  // The platform's own back button is the same key.
  calls.clear();
  Input::InjectKey(Key::AppBack, true);
  Frames(1);
  // The two handlers left are "a" and "new"; each hears the other key once.
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PanelTest, ButtonsReachTheirPanelsHandlerByNameUnderTheBusyGuard) {
  TestPanel* p = Panel("Levels", false, true);
  // Places a button under the panel with only a handler name and an index; nothing connects it to
  // the panel's functions directly.
  auto button = [&](const char* name, const char* handler, int index) {
    GameObject* g = Scene::Current().CreateObject(name, p->gameObject());
    g->AddComponent<RectTransform>();
    g->AddComponent<Image>();
    auto* b = g->AddComponent<Button>();
    b->handler = handler;
    b->index = index;
    return b;
  };
  Button* go = button("go", "OnGo", -1);
  Button* row = button("row7", "OnItem", 7);
  // Click calls the handler straight away, with no pointer event and no frame in between.
  go->Click();
  row->Click();
  EXPECT_EQ(p->clicks, 1);
  EXPECT_EQ(p->items, (std::vector<int>{7}));
  p->isEnd = true;
  go->Click();
  EXPECT_EQ(p->clicks, 1) << "busy";
  // Null means that each button's handler name is known to the panel. Otherwise the button itself
  // comes back, which lets a misspelled name be traced to its object.
  EXPECT_EQ(p->UnknownHandler(), nullptr);
  Button* typo = button("typo", "OnGoo", -1);
  EXPECT_EQ(p->UnknownHandler(), typo);

  // What is checked here is the button's enabled state and its tint, halved while it is off;
  // switching it on again restores both.
  UIManager::ButtonVisible(go, false);
  EXPECT_FALSE(go->enabled());
  EXPECT_FLOAT_EQ(go->GetComponent<Image>()->color.r, 0.5f);
  UIManager::ButtonVisible(go, true);
  EXPECT_TRUE(go->enabled());
  EXPECT_FLOAT_EQ(go->GetComponent<Image>()->color.r, 1.0f);
}

}  // namespace
