#pragma once
// Reading helpers shared by the interface components' template readers (private to engine/ui).

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/resources/Fields.h"

namespace eng::uifields {

/// A field written as one of `names`; the value is the name's position. Absent: unchanged.
template <class E>
void Choice(const Fields& f, std::string_view key, std::initializer_list<const char*> names, E& out) {
  if (!f.Has(key)) return;
  const auto& v = f.json().at(std::string(key));
  if (v.is_string()) {
    int i = 0;
    for (const char* n : names) {
      if (v.get<std::string>() == n) {
        out = static_cast<E>(i);
        return;
      }
      ++i;
    }
  }
  std::string list;
  for (const char* n : names) list += (list.empty() ? "\"" : ", \"") + std::string(n) + "\"";
  f.Fail(key, "must be one of " + list);
}

}  // namespace eng::uifields
