/*
 * Parses JSON text, writes values back out and reads typed fields by key. Parse measures the
 * nesting before the library sees the text, and turns the library's exceptions into nullopt. The
 * Read overloads look the key up through Find and assign `out` only on success, so a caller can
 * preload it with a default that survives a missing key or a wrong type.
 */
#include "engine/platform/JsonRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

template <class I>
bool ReadInteger(const nlohmann::json* v, I& out) {
  if (!v) return false;
  // Must come before the signed test, which is also true for unsigned values: a number above the
  // int64 range would otherwise be read as signed and wrap.
  if (v->is_number_unsigned()) {
    uint64_t u = v->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
    out = static_cast<I>(u);
    return true;
  }
  if (v->is_number_integer()) {
    int64_t i = v->get<int64_t>();
    if (i < std::numeric_limits<I>::min() || i > std::numeric_limits<I>::max()) return false;
    out = static_cast<I>(i);
    return true;
  }
  if (v->is_number_float()) {
    // "3.0" is a whole number written by another writer; "3.5" is not an integer.
    double d = v->get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) return false;
    // The upper bound is written as -min, a power of two that a double holds exactly. The int64
    // maximum would round up to 2^63 as a double, and a `>` test against it would let 2^63 through
    // to a cast that cannot hold it.
    if (d < static_cast<double>(std::numeric_limits<I>::min()) ||
        d >= -static_cast<double>(std::numeric_limits<I>::min()))
      return false;
    out = static_cast<I>(d);
    return true;
  }
  return false;
}

// The deepest nesting of arrays and objects, found without parsing: brackets inside strings
// do not count. Stops counting once past `limit`.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // One past the limit is enough for the caller to refuse, so the rest of a long text is not
      // scanned.
      if (deepest > limit) break;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Bracket kinds are not matched here, and a stray closer is ignored so that depth never goes
      // negative; the parser rejects such text later.
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::optional<JsonRecord::Json> JsonRecord::Parse(std::string_view text, std::string* error) {
  // Writing a value out recurses once per level, so a hostile text nested a million deep
  // would overflow the stack later; no record of ours comes near this limit.
  if (NestingDepth(text, MAX_DEPTH) > MAX_DEPTH) {
    if (error) *error = "nested more than " + std::to_string(MAX_DEPTH) + " levels deep";
    return std::nullopt;
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string JsonRecord::Dump(const Json& value, int indent) {
  // Invalid UTF-8 in a string is written as the replacement character, where the library's default
  // would throw.
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

const JsonRecord::Json* JsonRecord::Find(const Json& object, std::string_view key) {
  // A value that is not an object reads like one without the key.
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

bool JsonRecord::Read(const Json& object, std::string_view key, bool& out) {
  const Json* v = Find(object, key);
  if (!v || !v->is_boolean()) return false;
  out = v->get<bool>();
  return true;
}

bool JsonRecord::Read(const Json& object, std::string_view key, int32_t& out) {
  return ReadInteger(Find(object, key), out);
}

bool JsonRecord::Read(const Json& object, std::string_view key, int64_t& out) {
  return ReadInteger(Find(object, key), out);
}

bool JsonRecord::Read(const Json& object, std::string_view key, double& out) {
  const Json* v = Find(object, key);
  // Integers pass too, so 3 is read as 3.0.
  if (!v || !v->is_number()) return false;
  out = v->get<double>();
  return true;
}

bool JsonRecord::Read(const Json& object, std::string_view key, float& out) {
  double d = 0;
  if (!Read(object, key, d)) return false;
  out = static_cast<float>(d);
  return true;
}

bool JsonRecord::Read(const Json& object, std::string_view key, std::string& out) {
  const Json* v = Find(object, key);
  if (!v || !v->is_string()) return false;
  out = v->get<std::string>();
  return true;
}

bool JsonRecord::Read(const Json& object, std::string_view key, std::vector<std::string>& out) {
  const Json* v = Find(object, key);
  if (!v || !v->is_array()) return false;
  // Elements that are not strings are skipped: ["a", 1, "b"] gives a and b. The result replaces
  // what `out` held and is not appended to it.
  std::vector<std::string> result;
  for (const Json& e : *v)
    if (e.is_string()) result.push_back(e.get<std::string>());
  out = std::move(result);
  return true;
}

}  // namespace eng
