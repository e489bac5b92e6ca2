#pragma once
// Base of every screen. A panel is a template under assets/prefabs/ui/ (see
// engine/ui/UI_FORMAT.md) whose root object carries the panel's component; it is shown by
// activating its object and left through one of the three transitions, which play the exit
// animation ("AnimState" = PANEL_OUT on `switchAnim`) before they complete. `isEnd` is the
// busy guard: every button handler returns at once while it is true.
//
// A subclass names its button handlers once, in its constructor:
//   MenuPanel() { Handle("OnStartGame", [this] { OnStartGame(); }); }
// and buttons in its template whose "handler" is that name call it. A handler that takes
// the button (list rows) uses the Button& overload and reads `button.index`.
// Activation (OnEnable) and deactivation (OnDisable) run the base steps; a subclass that
// overrides them calls BasePanel::OnEnable() / OnDisable() first.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class Label;
}  // namespace eng

class BasePanel : public eng::Component, public eng::AnimationEventReceiver, public eng::ButtonHost {
 public:
  /// A continuation with no argument; it may hold several targets, called in adding order.
  class Function {
   public:
    Function() = default;
    /// Any callable with no argument; implicit so a lambda can be passed where a Function is taken.
    template <class F>
      requires(std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, Function>)
    Function(F&& fn) {  // NOLINT(google-explicit-constructor)
      Add(std::function<void()>(std::forward<F>(fn)));
    }
    void Add(std::function<void()> fn) {
      if (fn) targets_.push_back(std::move(fn));
    }
    void Clear() { targets_.clear(); }
    explicit operator bool() const { return !targets_.empty(); }
    void operator()() const {
      for (const auto& fn : targets_) fn();
    }

   private:
    std::vector<std::function<void()>> targets_;
  };

  static constexpr int32_t PANEL_IN = 0;
  static constexpr int32_t PANEL_OUT = 1;
  /// The pause between a button press and the start of the exit animation, seconds.
  static constexpr float outBtnWaitTime = 0.16f;
  /// The time a real-time exit waits on top of the animation's length.
  static constexpr float REAL_TIME_MARGIN = 0.03f;

  bool isEnd = false;
  /// Borrowed; the panel's own animator (from the template), or nullptr: switches instantly.
  eng::Animator* switchAnim = nullptr;
  eng::GameObject* nextGO = nullptr;
  std::string nextScene;
  Function nextFunction;

  /// The class name ("MenuPanel"), for the report and --dump-ui; known before the panel
  /// has ever been shown.
  const std::string& panelName() const;

  virtual void OnBackPanel();
  virtual void OnAfterAnimIn();
  virtual void PlayAudio(std::string_view musicEvent);

  void PlaySwitchAnim(int32_t value);
  /// Translates every active label at or below the panel, keyed by its object's name.
  void LocalizationLabel();
  /// Translates every label at or below `root`, shown or not: for pieces a panel makes after
  /// its own translation ran (list rows), whose optional parts are switched on later.
  static void LocalizeBelow(eng::GameObject* root);
  void NextPanel(eng::GameObject* nextGO);
  void NextFunction(Function nextFunction);
  void NextScene(std::string nextScene);

  // Button handlers by name (see above). Animation events call the plain ones by name too.
  void Handle(std::string name, std::function<void()> fn);
  void Handle(std::string name, std::function<void(eng::Button&)> fn);
  bool HasHandler(std::string_view name) const;
  /// Runs a plain handler by name (animation events, layout-configured actions); false when none.
  bool CallHandler(std::string_view name);
  /// A click on a button of this panel: runs the handler of its name.
  bool OnButtonClick(eng::Button& button) override;
  /// The first button below the panel whose handler it does not have (start-up's check of
  /// a template), or nullptr. Buttons below a nested panel belong to that one.
  eng::Button* UnknownHandler() const;

  /// Called when a scene change completes (the loading screen sets it); by default nothing.
  static std::function<void(const std::string& scene)> onLoadScene;

  void Read(const eng::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnAnimationEvent(std::string_view name) override;

  /// Shows or hides a part of the panel's layout; a part the template left out is skipped.
  static void ShowPart(eng::GameObject* part, bool on);
  /// The part is there and shown itself.
  static bool PartShown(const eng::GameObject* part);

 private:
  struct Entry {
    std::string name;
    std::function<void()> plain;
    std::function<void(eng::Button&)> withButton;
  };
  enum class Exit { Panel, Function, Scene };
  eng::Routine ExitRoutine(Exit kind);
  eng::Routine AfterAnimInNextFrame();
  const Entry* FindHandler(std::string_view name) const;
  bool ActiveBelowPanel(const eng::GameObject* g) const;
  void CompleteNextPanel();
  void CompleteNextFunction();
  void CompleteNextScene();
  std::vector<Entry> handlers_;
  mutable std::string panelName_;
  std::vector<eng::Label*> labels_;  // kept for LocalizationLabel
};
