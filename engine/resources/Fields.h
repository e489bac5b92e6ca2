#pragma once
// Typed reading of one component's fields from a template. Each Get leaves the target
// untouched when the key is absent, so a component's defaults stand. A present key of the
// wrong type is a template error naming the file, the object path and the field.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng {

/// A broken template: what is wrong, with the file it came from.
class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Collects references while a template is instantiated and resolves them at the end.
class TemplateContext {
 public:
  explicit TemplateContext(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }
  void SetRoot(GameObject* root) { root_ = root; }
  GameObject* root() const { return root_; }
  void Defer(std::function<void()> resolve) { pending_.push_back(std::move(resolve)); }
  void ResolveAll();

 private:
  std::string file_;
  GameObject* root_ = nullptr;
  std::vector<std::function<void()>> pending_;
};

class Fields {
 public:
  Fields(const nlohmann::json& json, TemplateContext& ctx, std::string objectPath)
      : json_(json), ctx_(ctx), path_(std::move(objectPath)) {}

  bool Has(std::string_view key) const { return json_.contains(key); }
  const nlohmann::json& json() const { return json_; }
  const std::string& file() const { return ctx_.file(); }

  void Get(std::string_view key, float& out) const;
  void Get(std::string_view key, double& out) const;
  void Get(std::string_view key, int& out) const;
  void Get(std::string_view key, bool& out) const;
  void Get(std::string_view key, std::string& out) const;
  void Get(std::string_view key, Vec2& out) const;
  void Get(std::string_view key, Vec3& out) const;
  void Get(std::string_view key, Color& out) const;
  void Get(std::string_view key, std::vector<float>& out) const;
  void Get(std::string_view key, std::vector<int>& out) const;
  void Get(std::string_view key, std::vector<std::string>& out) const;
  void Get(std::string_view key, std::vector<Vec2>& out) const;
  void Get(std::string_view key, std::vector<Color>& out) const;

  /// Enumerations are stored as their integer value.
  template <class E>
    requires std::is_enum_v<E>
  void Get(std::string_view key, E& out) const {
    if (!Has(key)) return;
    int v = static_cast<int>(out);
    Get(key, v);
    out = static_cast<E>(v);
  }

  /// `{ "ref": "A/B" }` -> the object at that path below the template root, or the
  /// component of type T on it. `null` leaves the pointer null.
  template <class T>
  void Ref(std::string_view key, T*& out) const {
    if (!Has(key)) return;
    const nlohmann::json& v = json_.at(std::string(key));
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    std::string p = RefPath(key, v);
    ctx_.Defer([this_path = path_, key = std::string(key), p, &out, &ctx = ctx_] {
      out = Resolve<T>(ctx, this_path, key, p);
    });
  }

  template <class T>
  void RefList(std::string_view key, std::vector<T*>& out) const {
    if (!Has(key)) return;
    const nlohmann::json& v = json_.at(std::string(key));
    if (!v.is_array()) Fail(key, "expected a list of references");
    out.assign(v.size(), nullptr);
    for (size_t i = 0; i < v.size(); ++i) {
      std::string p = RefPath(key, v[i]);
      ctx_.Defer([this_path = path_, key = std::string(key), p, &out, i, &ctx = ctx_] {
        out[i] = Resolve<T>(ctx, this_path, key, p);
      });
    }
  }

  [[noreturn]] void Fail(std::string_view key, std::string_view problem) const;

  /// This object's path below the template root ("" for the root).
  const std::string& objectPath() const { return path_; }
  /// Runs `fn` with the template's root once the whole tree is built, as references are
  /// resolved; it may throw TemplateError (use FailAt for the message).
  void AfterBuild(std::function<void(GameObject* root)> fn) const {
    ctx_.Defer([&ctx = ctx_, fn = std::move(fn)] { fn(ctx.root()); });
  }

 private:
  const nlohmann::json& At(std::string_view key) const { return json_.at(std::string(key)); }
  std::string RefPath(std::string_view key, const nlohmann::json& v) const;

  template <class T>
  static T* Resolve(TemplateContext& ctx, const std::string& objPath, const std::string& key,
                    const std::string& p) {
    GameObject* target = ctx.root() ? ctx.root()->Find(p) : nullptr;
    if (!target) Unresolved(ctx, objPath, key, p, "no object at that path");
    if constexpr (std::is_same_v<T, GameObject>) {
      return target;
    } else if constexpr (std::is_same_v<T, Transform>) {
      return &target->transform();
    } else {
      T* c = target->GetComponent<T>();
      if (!c) Unresolved(ctx, objPath, key, p, "the object has no component of the expected type");
      return c;
    }
  }
  [[noreturn]] static void Unresolved(TemplateContext& ctx, const std::string& objPath,
                                      const std::string& key, const std::string& p,
                                      const char* why);

  const nlohmann::json& json_;
  TemplateContext& ctx_;
  std::string path_;
};

}  // namespace eng
