#include "game/ui/framework/BasePanel.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/utils/utils.h"
#include "game/ui/framework/Localization.h"
#include "game/ui/framework/UIManager.h"

std::function<void(const std::string&)> BasePanel::onLoadScene;

namespace {

std::string ClassName(const std::type_info& t) {
  int status = 0;
  char* name = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : t.name();
  std::free(name);
  return out;
}

// Texts in the table write a line break as a backslash and an "n".
void BreakLines(std::string& s) {
  size_t at = 0;
  while ((at = s.find("\\n", at)) != std::string::npos) s.replace(at, 2, "\n"), ++at;
}

}  // namespace

void BasePanel::Read(const eng::Fields& f) { f.Ref("switchAnim", switchAnim); }

const std::string& BasePanel::panelName() const {
  if (panelName_.empty()) panelName_ = ClassName(typeid(*this));
  return panelName_;
}

void BasePanel::Awake() {
  if (!switchAnim) switchAnim = GetComponent<eng::Animator>();
}

void BasePanel::OnEnable() {
  isEnd = false;
  PlaySwitchAnim(PANEL_IN);
  LocalizationLabel();
  if (UIManager::selfInstance) UIManager::selfInstance->NotePanelShown(*this);
  // Without an entry animation nothing would ever call it; the panel's own activation
  // finishes first, as it would before an animation's end.
  if (!switchAnim) StartRoutine("OnAfterAnimIn", AfterAnimInNextFrame());
}

void BasePanel::OnDisable() { isEnd = false; }

void BasePanel::Start() {
  // Tall screens keep the panel's top below the notch.
  if (auto* rt = GetComponent<eng::RectTransform>()) {
    eng::Vec2 max = rt->offsetMax();
    rt->SetOffsetMax({max.x, -utils::OffsetIphoneX()});
  }
}

eng::Routine BasePanel::AfterAnimInNextFrame() {
  co_await eng::NextFrame();
  OnAfterAnimIn();
}

void BasePanel::OnBackPanel() { isEnd = false; }
void BasePanel::OnAfterAnimIn() {}
void BasePanel::PlayAudio(std::string_view) {}

void BasePanel::PlaySwitchAnim(int32_t value) {
  if (switchAnim) switchAnim->SetInteger(eng::Animator::ANIM_STATE, value);
}

bool BasePanel::ActiveBelowPanel(const eng::GameObject* g) const {
  // Activation reaches the panel's own hooks before its children are marked active, so
  // "active" here is every object's own flag up to the panel.
  for (; g && g != gameObject(); g = g->parent())
    if (!g->activeSelf()) return false;
  return g == gameObject();
}

void BasePanel::LocalizationLabel() {
  labels_.clear();
  gameObject()->GetComponentsInChildren<eng::Label>(labels_, true);
  for (eng::Label* label : labels_) {
    if (!label->enabled() || !ActiveBelowPanel(label->gameObject())) continue;
    std::string text = Localization::getLocalString(label->gameObject()->name(), label->text());
    BreakLines(text);
    label->SetText(text);
  }
}

void BasePanel::LocalizeBelow(eng::GameObject* root) {
  if (!root) return;
  std::vector<eng::Label*> labels;
  root->GetComponentsInChildren<eng::Label>(labels, true);
  for (eng::Label* label : labels) {
    std::string text = Localization::getLocalString(label->gameObject()->name(), label->text());
    BreakLines(text);
    label->SetText(text);
  }
}

void BasePanel::NextPanel(eng::GameObject* next) {
  // A panel that has already left (an instant switch earlier in this frame cleared its
  // guard as it hid) cannot leave again.
  if (isEnd || !gameObject()->activeInHierarchy()) return;
  isEnd = true;
  nextGO = next;
  if (UIManager::selfInstance) UIManager::selfInstance->prePanel = this;
  if (switchAnim) StartRoutine("OnNextPanel", ExitRoutine(Exit::Panel));
  else CompleteNextPanel();
}

void BasePanel::NextFunction(Function fn) {
  if (isEnd) return;
  isEnd = true;
  nextFunction = std::move(fn);
  if (switchAnim) StartRoutine("OnNextFunction", ExitRoutine(Exit::Function));
  else if (nextFunction) nextFunction();
}

void BasePanel::NextScene(std::string scene) {
  if (isEnd) return;
  isEnd = true;
  nextScene = std::move(scene);
  if (switchAnim) StartRoutine("OnNextScene", ExitRoutine(Exit::Scene));
  else CompleteNextScene();
}

eng::Routine BasePanel::ExitRoutine(Exit kind) {
  // Paused or slowed: the waits run on real time, so the transition still completes.
  if (eng::Time::timeScale() != 1.0f) co_await eng::WaitRealSeconds(outBtnWaitTime);
  else co_await eng::WaitSeconds(outBtnWaitTime);
  PlaySwitchAnim(PANEL_OUT);
  if (eng::Time::timeScale() == 1.0f) {
    // The animator applies the new state during this frame; its length is known after it.
    co_await eng::EndOfFrame();
    co_await eng::WaitSeconds(switchAnim ? switchAnim->GetCurrentStateLength() : 0.0f);
  } else {
    float length = switchAnim ? switchAnim->GetCurrentStateLength() : 0.0f;
    co_await eng::WaitRealSeconds(length + REAL_TIME_MARGIN);
  }
  switch (kind) {
    case Exit::Panel: CompleteNextPanel(); break;
    case Exit::Function: CompleteNextFunction(); break;
    case Exit::Scene: CompleteNextScene(); break;
  }
}

void BasePanel::CompleteNextPanel() {
  gameObject()->SetActive(false);
  eng::GameObject* next = nextGO;
  BasePanel* target = next ? next->GetComponentInChildren<BasePanel>(true) : nullptr;
  if (next) {
    if (next->activeInHierarchy()) {
      if (target) target->OnBackPanel();
    } else {
      next->SetActive(true);
    }
  }
  if (UIManager::selfInstance) UIManager::selfInstance->curMainPanel = target;
}

void BasePanel::CompleteNextFunction() {
  // Taken out first: the continuation may start another transition on this panel.
  Function fn = std::move(nextFunction);
  nextFunction.Clear();
  if (fn) fn();
}

void BasePanel::CompleteNextScene() {
  if (onLoadScene) onLoadScene(nextScene);
}

void BasePanel::Handle(std::string name, std::function<void()> fn) {
  handlers_.push_back({std::move(name), std::move(fn), nullptr});
}

void BasePanel::Handle(std::string name, std::function<void(eng::Button&)> fn) {
  handlers_.push_back({std::move(name), nullptr, std::move(fn)});
}

const BasePanel::Entry* BasePanel::FindHandler(std::string_view name) const {
  for (const Entry& e : handlers_)
    if (e.name == name) return &e;
  return nullptr;
}

bool BasePanel::HasHandler(std::string_view name) const { return FindHandler(name) != nullptr; }

bool BasePanel::OnButtonClick(eng::Button& button) {
  const Entry* e = FindHandler(button.handler);
  if (!e) return false;
  if (e->withButton) e->withButton(button);
  else if (e->plain) e->plain();
  return true;
}

void BasePanel::OnAnimationEvent(std::string_view name) {
  if (name == "OnAfterAnimIn") {
    OnAfterAnimIn();
    return;
  }
  CallHandler(name);
}

bool BasePanel::CallHandler(std::string_view name) {
  const Entry* e = FindHandler(name);
  if (!e || !e->plain) return false;
  e->plain();
  return true;
}

eng::Button* BasePanel::UnknownHandler() const {
  std::vector<eng::Button*> buttons;
  gameObject()->GetComponentsInChildren<eng::Button>(buttons, true);
  for (eng::Button* b : buttons) {
    if (b->onClick) continue;
    // The nearest panel above the button answers for it.
    BasePanel* owner = nullptr;
    for (eng::GameObject* g = b->gameObject(); g && !owner; g = g->parent()) owner = g->GetComponent<BasePanel>();
    if (owner == this && !HasHandler(b->handler)) return b;
  }
  return nullptr;
}

void BasePanel::ShowPart(eng::GameObject* part, bool on) {
  if (part) part->SetActive(on);
}

bool BasePanel::PartShown(const eng::GameObject* part) { return part && part->activeSelf(); }
