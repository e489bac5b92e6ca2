/*
 * Holds up to eight colour keys and eight alpha keys and blends each list on its own at a given t.
 * SetKeys, the single-key setters and Read all end in Sort, because Evaluate walks the keys in
 * ascending time. Each list also keeps at least one key, since Evaluate reads the first and last
 * without checking.
 */
#include "engine/render/Gradient.h"

#include <algorithm>
#include <string>

#include "engine/resources/Fields.h"

namespace eng {

Gradient::Gradient() {
  colors_[0] = {Color::White(), 0.0f};
  alphas_[0] = {1.0f, 0.0f};
}

Gradient::Gradient(std::initializer_list<GradientColorKey> colors,
                   std::initializer_list<GradientAlphaKey> alphas) {
  SetKeys(colors, alphas);
}

void Gradient::SetKeys(std::initializer_list<GradientColorKey> colors,
                       std::initializer_list<GradientAlphaKey> alphas) {
  colorCount_ = 0;
  // The cut to MAX_KEYS comes before sorting, so the first eight keys as given survive, not the
  // eight earliest in time.
  for (const auto& k : colors)
    if (colorCount_ < MAX_KEYS) colors_[colorCount_++] = k;
  if (colorCount_ == 0) colors_[colorCount_++] = {Color::White(), 0.0f};
  alphaCount_ = 0;
  for (const auto& k : alphas)
    if (alphaCount_ < MAX_KEYS) alphas_[alphaCount_++] = k;
  if (alphaCount_ == 0) alphas_[alphaCount_++] = {1.0f, 0.0f};
  Sort();
}

// The index counts in sorted order. A new time can move the key, so the same index may name
// another key after this call.
void Gradient::SetColorKey(int i, GradientColorKey key) {
  if (i < 0 || i >= colorCount_) return;
  colors_[i] = key;
  Sort();
}

void Gradient::SetAlphaKey(int i, GradientAlphaKey key) {
  if (i < 0 || i >= alphaCount_) return;
  alphas_[i] = key;
  Sort();
}

void Gradient::Sort() {
  // Insertion sort keeps keys of equal time in the order given.
  auto sortKeys = [](auto& keys, int n) {
    for (int i = 1; i < n; ++i)
      for (int j = i; j > 0 && keys[j].time < keys[j - 1].time; --j) std::swap(keys[j], keys[j - 1]);
  };
  sortKeys(colors_, colorCount_);
  sortKeys(alphas_, alphaCount_);
}

Color Gradient::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  Color c = colors_[0].color;
  if (t > colors_[0].time) {
    c = colors_[colorCount_ - 1].color;
    for (int i = 1; i < colorCount_; ++i) {
      if (t <= colors_[i].time) {
        const auto& a = colors_[i - 1];
        const auto& b = colors_[i];
        float span = b.time - a.time;
        // A span too small to divide by takes the later key outright.
        c = Color::Lerp(a.color, b.color, span > 1e-6f ? (t - a.time) / span : 1.0f);
        break;
      }
    }
  }
  float alpha = alphas_[0].alpha;
  if (t > alphas_[0].time) {
    alpha = alphas_[alphaCount_ - 1].alpha;
    for (int i = 1; i < alphaCount_; ++i) {
      if (t <= alphas_[i].time) {
        const auto& a = alphas_[i - 1];
        const auto& b = alphas_[i];
        float span = b.time - a.time;
        alpha = Mathf::LerpUnclamped(a.alpha, b.alpha, span > 1e-6f ? (t - a.time) / span : 1.0f);
        break;
      }
    }
  }
  // Alpha comes from the alpha keys alone; the one carried by a colour key is discarded here.
  return {c.r, c.g, c.b, alpha};
}

namespace {

// Accepts "#rrggbb", "#rrggbbaa" or an array of three or four numbers; alpha is 1 when not given.
// "#ff8000" becomes 1, 128 / 255 = 0.502 and 0. Array numbers are taken as they are, without
// dividing by 255. After a failure `out` may already hold some channels, so callers must not use
// it.
bool ParseColor(const nlohmann::json& v, Color& out) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    auto hex = [&](size_t i, float& dst) {
      char* end = nullptr;
      std::string part = s.substr(i, 2);
      long n = std::strtol(part.c_str(), &end, 16);
      if (!end || *end != '\0') return false;
      dst = static_cast<float>(n) / 255.0f;
      return true;
    };
    float a = 1.0f;
    bool ok = hex(1, out.r) && hex(3, out.g) && hex(5, out.b) && (s.size() == 7 || hex(7, a));
    out.a = a;
    return ok;
  }
  if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
  for (const auto& e : v)
    if (!e.is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
  return true;
}

}  // namespace

// An absent key leaves `out` untouched. Otherwise the keys gather in `result`, which replaces
// `out` only at the end; a list left out of the object keeps the default white or opaque key.
void Gradient::Read(const Fields& fields, const char* key, Gradient& out) {
  if (!fields.Has(key)) return;
  const auto& g = fields.json().at(key);
  if (!g.is_object()) fields.Fail(key, "expected {\"colorKeys\": [[t, colour], ...], \"alphaKeys\": [[t, alpha], ...]}");
  Gradient result;
  if (g.contains("colorKeys")) {
    const auto& keys = g["colorKeys"];
    if (!keys.is_array() || keys.empty() || keys.size() > MAX_KEYS)
      fields.Fail(key, "colorKeys must be a list of 1 to 8 [t, colour] pairs");
    result.colorCount_ = 0;
    // The loop has no bound of its own: it relies on the size check above, and on Fail not
    // returning.
    for (const auto& k : keys) {
      Color c;
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !ParseColor(k[1], c))
        fields.Fail(key, "each colour key must be [t, [r, g, b]] or [t, \"#rrggbb\"]");
      // The file puts the time first and the struct puts it last, so [0.5, "#ff0000"] is stored as
      // {red, 0.5}.
      result.colors_[result.colorCount_++] = {c, k[0].get<float>()};
    }
  }
  if (g.contains("alphaKeys")) {
    const auto& keys = g["alphaKeys"];
    if (!keys.is_array() || keys.empty() || keys.size() > MAX_KEYS)
      fields.Fail(key, "alphaKeys must be a list of 1 to 8 [t, alpha] pairs");
    result.alphaCount_ = 0;
    for (const auto& k : keys) {
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
        fields.Fail(key, "each alpha key must be [t, alpha]");
      result.alphas_[result.alphaCount_++] = {k[1].get<float>(), k[0].get<float>()};
    }
  }
  result.Sort();
  out = result;
}

}  // namespace eng
