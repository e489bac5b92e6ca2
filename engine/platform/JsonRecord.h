#pragma once
// Reading and writing plain records (profiles, settings, small logs) as JSON, without
// exceptions. Parse returns nullopt with a message for broken text; the Read helpers fill a
// field only when the key is present with a value of the right type and range, so a record's
// own defaults stand for anything missing or malformed. Dump never throws on bad UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class JsonRecord final {
 public:
  using Json = nlohmann::json;

  /// Texts nested deeper than this (arrays and objects) are refused by Parse.
  static constexpr int MAX_DEPTH = 64;

  /// The parsed value, or nullopt with `error` set to the parser's description (or to the
  /// nesting limit).
  static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
  /// Compact text (indent < 0) or indented text; invalid UTF-8 is replaced, never thrown.
  static std::string Dump(const Json& value, int indent = -1);

  // Each returns true when it set `out`. An integer outside the target's range, a fraction
  // for an integer, or a value of another type leaves `out` untouched and returns false.
  static bool Read(const Json& object, std::string_view key, bool& out);
  static bool Read(const Json& object, std::string_view key, int32_t& out);
  static bool Read(const Json& object, std::string_view key, int64_t& out);
  static bool Read(const Json& object, std::string_view key, float& out);
  static bool Read(const Json& object, std::string_view key, double& out);
  static bool Read(const Json& object, std::string_view key, std::string& out);
  /// A list of texts; non-text entries are skipped.
  static bool Read(const Json& object, std::string_view key, std::vector<std::string>& out);

  /// A list of records: `readOne(const Json& element, T& record)` fills each element's record
  /// (starting from `T{}` or from `make(index)`); elements that are not objects are skipped.
  template <class T, class ReadOne>
  static bool ReadList(const Json& object, std::string_view key, std::vector<T>& out, ReadOne readOne) {
    const Json* list = Find(object, key);
    if (!list || !list->is_array()) return false;
    std::vector<T> result;
    result.reserve(list->size());
    for (const Json& element : *list) {
      if (!element.is_object()) continue;
      T record{};
      readOne(element, record);
      result.push_back(std::move(record));
    }
    out = std::move(result);
    return true;
  }

  /// The member `key` of an object, or nullptr (also when `object` is not an object).
  static const Json* Find(const Json& object, std::string_view key);
};

}  // namespace eng
