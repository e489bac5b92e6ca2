/*
 * Builds the interface root and keeps it running. Awake runs the process start-up, finds or
 * creates the canvas, event system and key listener, and publishes the instance; LoadPanels must
 * come after it, because the panels are instantiated under that canvas. Loading checks each
 * registered template before binding the panel to its reference, and stops at the first broken
 * one. Update reseeds the random generator, while NotePanelShown collects the names that Report
 * writes out with the current panel and star counts.
 */
#include "game/ui/framework/UIManager.h"

#include <algorithm>

#include "engine/app/RunReport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Random.h"
#include "engine/resources/Fields.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiDump.h"
#include "game/bridge/PellixAdsInstance.h"
#include "game/bridge/PellixNativeInstance.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/race/InitScript.h"
#include "game/ui/framework/BasePanel.h"
#include "game/ui/framework/KeyBoardListener.h"
#include "game/ui/framework/PanelRegistry.h"
#include "game/ui/race/TopPanel.h"

UIManager* UIManager::selfInstance = nullptr;
float UIManager::gameNowWidth = 720.0f;

ZORVAN_COMPONENT(UIManager);

const std::vector<std::string>& UIManager::PANEL_ORDER() {
  // Back to front: the background, the race HUD, the full screens, the top bar over them,
  // then the overlays (the pause panel under the two it opens over itself), and the
  // loading screen over everything.
  static const std::vector<std::string> order = {
      "BackgroundPanel", "GamePanel",   "MenuPanel",      "LevelPanel",     "SkinsPanel",
      "HistoryPanel",    "LevelPassPanel", "EndlessPassPanel", "TopPanel",     "DailyPanel",
      "PausePanel",      "SettingPanel",   "HowToPlayPanel", "RatePanel",      "LoadingPanel"};
  return order;
}

// -1 is the request for a fresh seed, so it cannot itself be used as a seed; any other value goes
// to the generator as given.
void UIManager::UpdateRandomState(int32_t seed) {
  // With --seed the fresh seed comes from the seeded stream, so runs stay repeatable.
  if (seed == -1) seed = GameDrift::FreshSeed();
  eng::Random::InitState(seed);
}

void UIManager::FitCanvas(float screenWidth, float screenHeight) {
  if (screenWidth <= 0.0f || screenHeight <= 0.0f) return;
  float a = screenWidth / screenHeight;
  // Wider than the design: the canvas grows in width and keeps its height, so the
  // interface keeps its size in pixels of height. Taller screens keep the configured one.
  if (a > gameAspect) {
    // Scales the design width by how much wider the screen is. With a gameAspect of 0.5, a 1500 by
    // 2000 screen has a = 0.75, so the width becomes 0.75 * (720 / 0.5) = 1080.
    gameNowWidth = a * (static_cast<float>(gameLimitWidth) / gameAspect);
    referenceResolution.x = gameNowWidth;
  }
  canSize = referenceResolution;
}

void UIManager::Read(const eng::Fields& f) {
  f.Get("gameAspect", gameAspect);
  f.Get("referenceResolution", referenceResolution);
  f.Ref("canvas", canvas);
}

void UIManager::Awake() {
  InitScript::InitAll();
  eng::Scene& scene = eng::Scene::Current();
  nativeReceiver = PellixNativeInstance::instance();
  adsReceiver = PellixAdsInstance::instance();
  // The interface's own scene objects: the canvas the panels hang on, the event system and
  // the back-key listener.
  if (!canvas) canvas = scene.FindObject("Canvas", true);
  if (!canvas) canvas = scene.CreateObject("Canvas", gameObject());
  if (!canvas->GetComponent<eng::Canvas>()) canvas->AddComponent<eng::Canvas>();
  if (eng::GameObject* g = scene.FindObject("EventSystem", true); g && g->GetComponent<eng::EventSystem>())
    eventSystem = g->GetComponent<eng::EventSystem>();
  else
    eventSystem = scene.CreateObject("EventSystem", gameObject())->AddComponent<eng::EventSystem>();
  if (eng::GameObject* g = scene.FindObject("KeyBoardListener", true); g && g->GetComponent<KeyBoardListener>())
    kbl = g->GetComponent<KeyBoardListener>();
  else
    kbl = scene.CreateObject("KeyBoardListener", gameObject())->AddComponent<KeyBoardListener>();
  canSize = referenceResolution;
  FitCanvas(static_cast<float>(eng::Input::screenWidth()), static_cast<float>(eng::Input::screenHeight()));
  // The hook captures nothing, so it does not depend on this instance's lifetime; an object
  // outside any panel gets an empty name.
  eng::UiDump::panelOf() = [](eng::GameObject& g) {
    BasePanel* p = g.GetComponentInParent<BasePanel>();
    return p ? p->panelName() : std::string();
  };
  // Set last, so code that sees a non-null instance finds the canvas, event system and listener in
  // place.
  selfInstance = this;
}

bool UIManager::LoadPanels(std::string& error) {
  std::vector<const PanelRegistry::Entry*> entries;
  // These point into the registry's own vector, so no panel may be added to it while they are in
  // use: growth would move the entries.
  for (const auto& e : PanelRegistry::Entries()) entries.push_back(&e);
  const auto& order = PANEL_ORDER();
  // MenuPanel ranks 2 and LoadingPanel 14, while a class missing from the list ranks 15; the
  // stable sort then leaves such classes in registration order.
  auto rank = [&](const PanelRegistry::Entry* e) {
    auto it = std::find(order.begin(), order.end(), e->className);
    return it == order.end() ? order.size() : static_cast<size_t>(it - order.begin());
  };
  std::stable_sort(entries.begin(), entries.end(), [&](auto* a, auto* b) { return rank(a) < rank(b); });

  for (const PanelRegistry::Entry* e : entries) {
    const std::string path = PANEL_FOLDER + e->className;
    const nlohmann::json* tmpl = eng::Resources::LoadTemplate(path);
    if (!tmpl) {
      error = eng::Resources::LastError() + " (the template of the panel " + e->className + ")";
      return false;
    }
    auto located = eng::Resources::Locate(path, {".json"});
    const std::string file = located ? *located : path;
    // The root object carries the panel's own component, so the reference is typed.
    bool typed = false;
    if (tmpl->is_object() && tmpl->contains("components") && (*tmpl)["components"].is_array())
      for (const auto& c : (*tmpl)["components"])
        if (c.is_object() && c.value("type", std::string()) == e->className) typed = true;
    // bind later does an unchecked static_cast to the class, so a root without that component has
    // to be rejected here.
    if (!typed) {
      error = file + ": the root object has no " + e->className + " component";
      return false;
    }
    eng::GameObject* g = eng::Resources::InstantiateJson(*tmpl, file, canvas);
    if (!g) {
      error = eng::Resources::LastError();
      return false;
    }
    BasePanel* panel = g->GetComponent<BasePanel>();
    if (eng::Button* b = panel->UnknownHandler()) {
      error = file + ": button '" + b->gameObject()->name() + "': handler '" + b->handler + "' is not a handler of " +
              e->className;
      return false;
    }
    // A panel without its own switchAnim falls back to an Animator on the root; with neither,
    // there is no transition to check.
    if (eng::Animator* anim = panel->switchAnim ? panel->switchAnim : g->GetComponent<eng::Animator>()) {
      bool entryCalls = false, hasEntry = false;
      for (const auto& s : anim->states)
        if (s.when == BasePanel::PANEL_IN) {
          hasEntry = true;
          for (const auto& ev : s.clip.events) entryCalls = entryCalls || ev.function == "OnAfterAnimIn";
        }
      if (!hasEntry || !entryCalls) {
        error = file + ": the switch animation needs an entry state (\"when\": 0) whose last event is OnAfterAnimIn";
        return false;
      }
    }
    // Reached only after all checks, so a failing panel is never bound or listed; the panels
    // handled before it stay bound.
    e->bind(*this, panel);
    panels_.push_back(panel);
  }
  return true;
}

// A disabled button stays on screen, tinted half grey. Enabling writes plain white, so images and
// labels below it do not get any other tint back.
void UIManager::ButtonVisible(eng::Button* btn, bool visible) {
  if (!btn) return;
  btn->SetEnabled(visible);
  const eng::Color c = visible ? eng::Color::White() : eng::Color{0.5f, 0.5f, 0.5f, 1.0f};
  for (eng::Image* i : btn->gameObject()->GetComponentsInChildren<eng::Image>(true)) i->color = c;
  for (eng::Label* l : btn->gameObject()->GetComponentsInChildren<eng::Label>(true)) l->color = c;
}

void UIManager::NotePanelShown(const BasePanel& panel) {
  const std::string& name = panel.panelName();
  if (name.empty()) return;
  if (std::find(panelsSeen_.begin(), panelsSeen_.end(), name) == panelsSeen_.end()) panelsSeen_.push_back(name);
}

void UIManager::Report() const {
  if (curMainPanel) eng::RunReport::Set("panel", curMainPanel->panelName());
  else eng::RunReport::Set("panel", nullptr);
  eng::RunReport::Set("panels_seen", panelsSeen_);
  const int32_t stars = GameUser::Instance().keepStars;
  eng::RunReport::Set("stars", stars);
  // Without a top bar the stored count stands in for the shown one.
  eng::RunReport::Set("stars_shown", topPanel ? topPanel->nowStar : stars);
}

void UIManager::Update() {
  canSize = eng::Canvas::Size();
  // Reseeded about once a second of game time, never while the game is frozen.
  resetRandomTim += eng::Time::deltaTime();
  if (resetRandomTim >= 1.0f) {
    // Starting again from zero drops the overshoot: at 1.02 seconds the extra 0.02 is not carried
    // over.
    resetRandomTim = 0.0f;
    UpdateRandomState(-1);
  }
}

void UIManager::OnDestroy() {
  // A newer instance may already have registered itself; its pointer must survive this one's
  // destruction.
  if (selfInstance == this) selfInstance = nullptr;
}
