#pragma once
// How a panel class joins the UI root. In the panel's .cpp:
//   ZORVAN_PANEL(MenuPanel, meunPanel);        // one of UIManager's panel references
//   ZORVAN_PANEL_UNREFERENCED(LoadingPanel);  // a panel no reference names
// This registers the component type (so its template can name it) and tells the UI root to
// instantiate "prefabs/ui/<ClassName>" under the canvas at start-up and to set the reference.
// A panel whose class is not in the program leaves its reference null.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"

class BasePanel;
class UIManager;

class PanelRegistry final {
 public:
  struct Entry {
    std::string className;
    /// Sets the UI root's reference to the instantiated panel (nothing for unreferenced ones).
    std::function<void(UIManager&, BasePanel*)> bind;
  };
  static std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
  }
  static bool Add(std::string className, std::function<void(UIManager&, BasePanel*)> bind) {
    Entries().push_back({std::move(className), std::move(bind)});
    return true;
  }
};

#define ZORVAN_PANEL(Type, field)                                                        \
  ZORVAN_COMPONENT(Type);                                                               \
  [[maybe_unused]] static const bool ZORVAN_COMPONENT_CAT(zorvanPanel_, __LINE__) =      \
      PanelRegistry::Add(#Type, [](UIManager& m, BasePanel* p) { m.field = static_cast<Type*>(p); })
#define ZORVAN_PANEL_UNREFERENCED(Type)                                                  \
  ZORVAN_COMPONENT(Type);                                                               \
  [[maybe_unused]] static const bool ZORVAN_COMPONENT_CAT(zorvanPanel_, __LINE__) =      \
      PanelRegistry::Add(#Type, [](UIManager&, BasePanel*) {})
