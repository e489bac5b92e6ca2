/*
 * Holds name and factory pairs in order of first registration; lookups scan them in turn, and
 * Create runs the factory it finds.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"

namespace eng {

ComponentRegistry& ComponentRegistry::Instance() {
  // Built on the first call, so static initialisers in other files can register in whatever order
  // they run.
  static ComponentRegistry registry;
  return registry;
}

bool ComponentRegistry::Register(std::string name, Factory factory) {
  for (auto& [n, f] : factories_) {
    if (n == name) {
      // A repeated name replaces the factory in place, so names stay unique.
      f = std::move(factory);
      return true;
    }
  }
  factories_.emplace_back(std::move(name), std::move(factory));
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  for (const auto& [n, f] : factories_)
    if (n == name) return f();
  return nullptr;
}

bool ComponentRegistry::Has(std::string_view name) const {
  for (const auto& [n, f] : factories_)
    if (n == name) return true;
  return false;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [n, f] : factories_) out.push_back(n);
  return out;
}

}  // namespace eng
