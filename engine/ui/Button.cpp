/*
 * Turns pointer calls into a pressed look and a click. SetPressed keeps the flag behind
 * currentTint and the element's press scale in step, and Click hands the button to its callback or
 * to the hosts above it.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ZORVAN_COMPONENT(Button);

Color Button::currentTint() const {
  if (!interactable) return disabledTint;
  if (pressed_) return pressedTint;
  return Color::White();
}

RectTransform* Button::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

// Returns the nearest host without asking whether it handles this button; Click goes on upwards
// past hosts that answer false.
ButtonHost* Button::Host() const {
  for (GameObject* g = gameObject(); g; g = g->parent())
    for (const auto& c : g->components())
      if (auto* h = dynamic_cast<ButtonHost*>(c.get())) return h;
  return nullptr;
}

void Button::Click() {
  if (onClick) {
    onClick(*this);
    return;
  }
  for (GameObject* g = gameObject(); g; g = g->parent())
    for (const auto& c : g->components())
      if (auto* h = dynamic_cast<ButtonHost*>(c.get()); h && h->OnButtonClick(*this)) return;
}

void Button::SetPressed(bool p) {
  pressed_ = p;
  if (RectTransform* rt = rectTransform()) rt->pressScale = p ? pressedScale : 1.0f;
}

void Button::OnPointerDown(const PointerEvent&) { SetPressed(true); }
void Button::OnPointerUp(const PointerEvent&) { SetPressed(false); }
void Button::OnPointerClick(const PointerEvent&) {
  // Checked again here because the button may have been switched off since the press. Click itself
  // makes no such check.
  if (AcceptsPointer()) Click();
}

bool Button::AcceptsPointer() const { return isActiveAndEnabled() && interactable; }

// Clears the press, so the button does not come back still shrunk and tinted.
void Button::OnDisable() { SetPressed(false); }

void Button::Read(const Fields& f) {
  f.Get("handler", handler);
  f.Get("index", index);
  f.Get("interactable", interactable);
  f.Get("pressedScale", pressedScale);
  f.Get("pressedTint", pressedTint);
  f.Get("disabledTint", disabledTint);
}

}  // namespace eng
