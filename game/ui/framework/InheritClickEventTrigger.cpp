/*
 * Each pointer callback hands its own EventList to Fire, which runs the named handlers of the
 * enclosing BasePanel first and the function targets after them. Read fills only the names; the
 * targets come from code.
 */
#include "game/ui/framework/InheritClickEventTrigger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/ui/EventSystem.h"
#include "game/ui/framework/BasePanel.h"

ZORVAN_COMPONENT(InheritClickEventTrigger);

void InheritClickEventTrigger::Awake() { curEvent = eng::EventSystem::current(); }

void InheritClickEventTrigger::Fire(EventList& list) {
  if (!list.handlers.empty()) {
    // Named actions belong to the panel this element sits in.
    BasePanel* panel = gameObject()->GetComponentInParent<BasePanel>();
    // Without an enclosing panel the names are skipped, but the targets below still run.
    // CallHandler's result is dropped, so an unknown name does not stop the ones after it.
    if (panel)
      for (const std::string& name : list.handlers) panel->CallHandler(name);
  }
  for (const auto& fn : list.targets)
    if (fn) fn();
}

void InheritClickEventTrigger::OnPointerDown(const eng::PointerEvent&) { Fire(onPointDown); }
void InheritClickEventTrigger::OnPointerUp(const eng::PointerEvent&) { Fire(onPointUp); }
void InheritClickEventTrigger::OnPointerClick(const eng::PointerEvent&) { Fire(onClick); }

bool InheritClickEventTrigger::AcceptsPointer() const { return isActiveAndEnabled(); }

void InheritClickEventTrigger::Read(const eng::Fields& f) {
  f.Get("onPointDown", onPointDown.handlers);
  f.Get("onPointUp", onPointUp.handlers);
  f.Get("onClick", onClick.handlers);
}
