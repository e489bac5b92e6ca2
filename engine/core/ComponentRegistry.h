#pragma once
// Component types by name, so templates can create them:
//   ZORVAN_COMPONENT(AE86Widget)   // in AE86Widget.cpp
// Registration happens at static-initialisation time; the game library is linked whole.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Component;

class ComponentRegistry final {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static ComponentRegistry& Instance();

  bool Register(std::string name, Factory factory);
  /// nullptr when the type is unknown.
  std::unique_ptr<Component> Create(std::string_view name) const;
  bool Has(std::string_view name) const;
  std::vector<std::string> Names() const;

 private:
  std::vector<std::pair<std::string, Factory>> factories_;
};

}  // namespace eng

#define ZORVAN_COMPONENT_CAT2(a, b) a##b
#define ZORVAN_COMPONENT_CAT(a, b) ZORVAN_COMPONENT_CAT2(a, b)
#define ZORVAN_COMPONENT_AS(Type, Name)                                                     \
  [[maybe_unused]] static const bool ZORVAN_COMPONENT_CAT(zorvanRegistered_, __LINE__) =    \
      ::eng::ComponentRegistry::Instance().Register(                                       \
          Name, [] { return std::unique_ptr<::eng::Component>(new Type()); })
#define ZORVAN_COMPONENT(Type) ZORVAN_COMPONENT_AS(Type, #Type)
