/*
 * Reads typed values out of a component's JSON and reports bad ones with file, object and field.
 * Each Get returns early on an absent key, checks the type, then converts into the caller's
 * variable. References can't be looked up until the whole tree exists, so they are queued in the
 * TemplateContext and run by ResolveAll, after the root has been set. Errors leave as
 * TemplateError through Fail or Unresolved.
 */
#include "engine/resources/Fields.h"

namespace eng {

// Resolvers queued by Ref and RefList write through references to their targets, so the objects
// being built must still be alive here. If one throws, the rest don't run.
void TemplateContext::ResolveAll() {
  // Resolvers may not add more; run them in the order they were read.
  for (auto& r : pending_) r();
  pending_.clear();
}

// Never returns, and the Get methods rely on that: the code after a failed check assumes the type
// is right. The root's empty path is shown as ".".
void Fields::Fail(std::string_view key, std::string_view problem) const {
  throw TemplateError(ctx_.file() + ": object '" + (path_.empty() ? "." : path_) + "', field '" +
                      std::string(key) + "': " + std::string(problem));
}

// Static and given copies of the path and key, because a deferred resolver can run after the
// Fields that queued it is gone.
void Fields::Unresolved(TemplateContext& ctx, const std::string& objPath, const std::string& key,
                        const std::string& p, const char* why) {
  throw TemplateError(ctx.file() + ": object '" + (objPath.empty() ? "." : objPath) + "', field '" +
                      key + "': reference '" + p + "': " + why);
}

std::string Fields::RefPath(std::string_view key, const nlohmann::json& v) const {
  if (v.is_object() && v.contains("ref") && v["ref"].is_string()) return v["ref"].get<std::string>();
  Fail(key, "expected a reference { \"ref\": \"path\" }");
}

namespace {
bool IsNumber(const nlohmann::json& v) { return v.is_number(); }
}  // namespace

void Fields::Get(std::string_view key, float& out) const {
  if (!Has(key)) return;
  const auto& v = At(key);
  if (!IsNumber(v)) Fail(key, "expected a number");
  out = v.get<float>();
}

void Fields::Get(std::string_view key, double& out) const {
  if (!Has(key)) return;
  const auto& v = At(key);
  if (!IsNumber(v)) Fail(key, "expected a number");
  out = v.get<double>();
}

void Fields::Get(std::string_view key, int& out) const {
  if (!Has(key)) return;
  const auto& v = At(key);
  // A whole number written as a float is accepted: 3.0 gives 3, while 3.5 fails.
  if (v.is_number_integer()) out = v.get<int>();
  else if (v.is_number_float() && v.get<double>() == static_cast<int>(v.get<double>())) out = static_cast<int>(v.get<double>());
  else Fail(key, "expected an integer");
}

void Fields::Get(std::string_view key, bool& out) const {
  if (!Has(key)) return;
  const auto& v = At(key);
  if (v.is_boolean()) out = v.get<bool>();
  else if (v.is_number_integer()) out = v.get<int>() != 0;
  else Fail(key, "expected true or false");
}

void Fields::Get(std::string_view key, std::string& out) const {
  if (!Has(key)) return;
  const auto& v = At(key);
  if (!v.is_string()) Fail(key, "expected a text");
  out = v.get<std::string>();
}

void Fields::Get(std::string_view key, Vec2& out) const {
  if (!Has(key)) return;
  const auto& v = At(key);
  if (!v.is_array() || v.size() != 2 || !IsNumber(v[0]) || !IsNumber(v[1]))
    Fail(key, "expected [x, y]");
  out = {v[0].get<float>(), v[1].get<float>()};
}

void Fields::Get(std::string_view key, Vec3& out) const {
  if (!Has(key)) return;
  const auto& v = At(key);
  if (!v.is_array() || (v.size() != 2 && v.size() != 3)) Fail(key, "expected [x, y, z]");
  for (const auto& e : v)
    if (!IsNumber(e)) Fail(key, "expected [x, y, z]");
  // A missing z becomes 0, not the target's earlier z: [1, 2] gives {1, 2, 0}.
  out = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
}

void Fields::Get(std::string_view key, Color& out) const {
  if (!Has(key)) return;
  const auto& v = At(key);
  if (v.is_string()) {
    // "#rrggbb" or "#rrggbbaa"
    std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
      Fail(key, "expected #rrggbb[aa]");
    // Takes the two digits at i; the check above guarantees they are hex, so stoi can't throw.
    // "#ff8000" reads pairs at 1, 3 and 5, giving 1.0, 128/255 (about 0.5) and 0, with alpha 1.
    auto hex = [&](size_t i) {
      return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
    };
    out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    return;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Fail(key, "expected [r, g, b, a]");
  for (const auto& e : v)
    if (!IsNumber(e)) Fail(key, "expected [r, g, b, a]");
  // Array components are taken as they are, without the division by 255 that hex pairs get.
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
         v.size() == 4 ? v[3].get<float>() : 1.0f};
}

void Fields::Get(std::string_view key, std::vector<float>& out) const {
  if (!Has(key)) return;
  const auto& v = At(key);
  if (!v.is_array()) Fail(key, "expected a list of numbers");
  // A present list replaces the defaults instead of adding to them, so [] leaves the target empty.
  out.clear();
  for (const auto& e : v) {
    if (!IsNumber(e)) Fail(key, "expected a list of numbers");
    out.push_back(e.get<float>());
  }
}

void Fields::Get(std::string_view key, std::vector<int>& out) const {
  if (!Has(key)) return;
  const auto& v = At(key);
  if (!v.is_array()) Fail(key, "expected a list of integers");
  out.clear();
  for (const auto& e : v) {
    // Stricter than the single int above: 3.0 in a list is refused.
    if (!e.is_number_integer()) Fail(key, "expected a list of integers");
    out.push_back(e.get<int>());
  }
}

void Fields::Get(std::string_view key, std::vector<std::string>& out) const {
  if (!Has(key)) return;
  const auto& v = At(key);
  if (!v.is_array()) Fail(key, "expected a list of texts");
  out.clear();
  for (const auto& e : v) {
    if (!e.is_string()) Fail(key, "expected a list of texts");
    out.push_back(e.get<std::string>());
  }
}

void Fields::Get(std::string_view key, std::vector<Vec2>& out) const {
  if (!Has(key)) return;
  const auto& v = At(key);
  if (!v.is_array()) Fail(key, "expected a list of [x, y] points");
  out.clear();
  for (const auto& e : v) {
    // Unlike the single Vec2, a point may have more than two elements; those after y are ignored.
    if (!e.is_array() || e.size() < 2 || !IsNumber(e[0]) || !IsNumber(e[1]))
      Fail(key, "expected a list of [x, y] points");
    out.push_back({e[0].get<float>(), e[1].get<float>()});
  }
}

void Fields::Get(std::string_view key, std::vector<Color>& out) const {
  if (!Has(key)) return;
  const auto& v = At(key);
  if (!v.is_array()) Fail(key, "expected a list of colours");
  out.clear();
  for (size_t i = 0; i < v.size(); ++i) {
    // Wraps the element in an object with one field so the single-colour Get can read it; a list
    // may therefore mix hex texts and arrays.
    nlohmann::json one = {{"c", v[i]}};
    Color c;
    Fields(one, ctx_, path_).Get("c", c);
    out.push_back(c);
  }
}

}  // namespace eng
