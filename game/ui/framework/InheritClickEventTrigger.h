#pragma once
// Relays pointer-down, pointer-up and click on any interface element to actions the layout
// configures: handler names of the enclosing panel (`onPointDown`, `onPointUp`, `onClick`
// in the template) and, for code, std::function targets. Selection does nothing.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
class EventSystem;
}

class InheritClickEventTrigger final : public eng::Component, public eng::PointerHandler {
 public:
  struct EventList {
    std::vector<std::string> handlers;  // names of the enclosing panel's handlers
    std::vector<std::function<void()>> targets;
  };
  EventList onPointDown, onPointUp, onClick;
  /// The event system current when the component woke; borrowed.
  eng::EventSystem* curEvent = nullptr;

  void OnPointerDown(const eng::PointerEvent& e) override;
  void OnPointerUp(const eng::PointerEvent& e) override;
  void OnPointerClick(const eng::PointerEvent& e) override;
  bool AcceptsPointer() const override;

  void Awake() override;
  void Read(const eng::Fields& f) override;

 private:
  void Fire(EventList& list);
};
