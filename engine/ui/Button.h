#pragma once
// A button: press, release and click (a click only when the press and the release are on
// this same button and no drag came between). It names its handler (`handler`, e.g.
// "OnStartGame"); the panel it belongs to connects that name to its method, and --input's
// "click HANDLER [INDEX]" finds buttons by it. Where one handler repeats in a list, `index`
// tells the buttons apart (the list sets it: the level number, the car's position...).
//
// Looks: while pressed the element shrinks to `pressedScale` and its graphics take
// `pressedTint`; while not interactable they take `disabledTint` (grey). A button whose
// component is disabled takes no pointer at all.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class RectTransform;
class Button;

/// Whoever answers a button's click by its handler name: the panel the button belongs to.
/// A click goes to the first host on the button's object or its parents.
class ButtonHost {
 public:
  virtual ~ButtonHost() = default;
  /// False when this host has no handler of the button's name (the next host up is asked).
  virtual bool OnButtonClick(Button& button) = 0;
};

class Button final : public Component, public PointerHandler {
 public:
  std::string handler;
  int index = -1;
  bool interactable = true;
  float pressedScale = 0.92f;
  Color pressedTint{0.85f, 0.85f, 0.85f, 1.0f};
  Color disabledTint{0.5f, 0.5f, 0.5f, 1.0f};

  /// Called on a click instead of the hosts, when set. Borrowed targets must outlive the button.
  std::function<void(Button&)> onClick;

  bool pressed() const { return pressed_; }
  /// The tint the button's graphics take now (white when idle).
  Color currentTint() const;
  RectTransform* rectTransform() const;

  /// Delivers a click: `onClick`, or else the first ButtonHost up the tree. Tests use it
  /// directly; fingers and --input reach it through the pointer path.
  void Click();
  /// The host that would take this button's click, or nullptr.
  ButtonHost* Host() const;

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  bool AcceptsPointer() const override;

  void OnDisable() override;
  void Read(const Fields& f) override;

 private:
  void SetPressed(bool p);
  bool pressed_ = false;
};

}  // namespace eng
