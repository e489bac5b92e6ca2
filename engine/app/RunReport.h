#pragma once
// The JSON summary written when a run ends (--report). Anyone may add keys; keys are a
// contract with tests and tools and are never renamed.

#include <nlohmann/json.hpp>

namespace eng {

class RunReport final {
 public:
  static nlohmann::json& Data() {
    static nlohmann::json data = nlohmann::json::object();
    return data;
  }
  template <class T>
  static void Set(const char* key, T&& value) {
    Data()[key] = std::forward<T>(value);
  }
};

}  // namespace eng
