#include "engine/resources/Resources.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Printable.h"
#include "engine/resources/AssetRoots.h"
#include "engine/resources/ExpandedRecipes.h"
#include "engine/resources/Fields.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

struct ExpanderEntry {
  Resources::Expander expand;
  std::string fingerprint;
};

struct State {
  std::vector<std::string> roots = AssetRoots::Find(AssetRoots::ProgramDir());
  std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> templates;
  std::map<std::string, ExpanderEntry, std::less<>> expanders;
  std::string lastError;
  // Files found by Locate, by path and extensions: every sprite names its picture, and the
  // same few pictures are looked up for each of hundreds of objects. Only finds are kept; a
  // file that turns up later is found by the next look-up.
  std::map<std::string, std::string, std::less<>> located;
  ExpandedRecipes expanded;
  bool expandedLooked = false;  // the stored trees are looked for at the first template load
  bool staleNoted = false;      // a file made by another build is said once
  int takenExpanded = 0, expandedOnLoad = 0;
};

State& S() {
  static State s;
  return s;
}

void SetError(std::string raw) {
  // Parser messages quote the file's bytes.
  std::string msg = Printable(raw);
  std::fprintf(stderr, "%s\n", msg.c_str());
  S().lastError = std::move(msg);
}

/// An object's path as messages show it; the template's root object is ".".
std::string Shown(const std::string& path) { return path.empty() ? "." : path; }

// Templates and tables are small; a FIFO, a device or a runaway file at an asset's path is
// refused rather than waited on or read into memory.
std::optional<std::string> ReadFile(const std::string& file) {
  std::string error;
  std::optional<std::string> text = Files::ReadText(file, &error);
  if (!text) SetError(error);
  return text;
}

Vec3 ReadVec3(const nlohmann::json& j, const char* key, Vec3 def, const std::string& file,
              const std::string& path) {
  if (!j.contains(key)) return def;
  const auto& v = j[key];
  if (!v.is_array() || v.size() < 2 || v.size() > 3 || !v[0].is_number() || !v[1].is_number() ||
      (v.size() == 3 && !v[2].is_number()))
    throw TemplateError(file + ": object '" + Shown(path) + "': \"" + key + "\" must be [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : def.z};
}

void Note(const std::string& what) { std::fprintf(stderr, "%s\n", Printable(what).c_str()); }

// The tree the build expanded from exactly this recipe text with this build's expander, if
// there is one. Anything else (no stored trees, a recipe edited since, another build's file, a
// damaged file) leaves the recipe to be expanded as it loads.
// The registered fingerprint of the expander that made the stored tree at `path`, when that
// tree is one this build's expander would make; empty otherwise.
std::string_view UsableFingerprint(std::string_view path) {
  State& s = S();
  if (!s.expandedLooked) {
    s.expandedLooked = true;
    if (auto f = Resources::Locate(ExpandedRecipes::RESOURCE_PATH, {""})) {
      std::string error;
      if (!s.expanded.Open(*f, &error)) Note(error + "; recipes are expanded as they load");
    }
  }
  std::string_view kind = s.expanded.KindOf(path);
  if (kind.empty()) return {};
  auto ex = s.expanders.find(kind);
  if (ex == s.expanders.end() || ex->second.fingerprint.empty()) return {};
  if (s.expanded.Fingerprint(kind) != ex->second.fingerprint) {
    if (!s.staleNoted)
      Note(s.expanded.File() + ": made by another build of the '" + std::string(kind) +
           "' expander; recipes are expanded as they load");
    s.staleNoted = true;
    return {};
  }
  return ex->second.fingerprint;
}

bool Vouched(std::string_view path, const std::string& text) {
  std::string_view fp = UsableFingerprint(path);
  return !fp.empty() && S().expanded.Holds(path, text, S().expanded.KindOf(path), fp);
}

std::optional<nlohmann::json> TakeExpanded(std::string_view path, const std::string& text) {
  std::string_view fp = UsableFingerprint(path);
  if (fp.empty()) return std::nullopt;
  std::string error;
  std::optional<nlohmann::json> tree = S().expanded.Take(path, text, S().expanded.KindOf(path), fp, &error);
  if (!error.empty()) Note(error + "; the recipe is expanded instead");
  return tree;
}

// How deep a tree may be: `depth` counts templates included inside each other, `level` the
// objects from the outermost root down (children and included roots alike). Building recurses
// once per level, so a hostile template nested a hundred thousand deep must stop here, not
// overflow the stack; the game's deepest tree is under a dozen levels.
constexpr int MAX_INCLUDE_DEPTH = 32;
constexpr int MAX_TREE_LEVELS = 128;

std::unique_ptr<GameObject> Build(const nlohmann::json& node, TemplateContext& ctx,
                                  const std::string& path, int depth, int level);

void ApplyPlacement(GameObject& g, const nlohmann::json& node, const std::string& file,
                    const std::string& path) {
  Transform& t = g.transform();
  t.SetLocalPosition(ReadVec3(node, "position", t.localPosition(), file, path));
  t.SetLocalEulerAngles(ReadVec3(node, "rotation", t.localEulerAngles(), file, path));
  t.SetLocalScale(ReadVec3(node, "scale", t.localScale(), file, path));
  if (node.contains("active")) {
    if (!node["active"].is_boolean())
      throw TemplateError(file + ": object '" + Shown(path) + "': \"active\" must be true or false");
    g.SetActive(node["active"].get<bool>());
  }
}

std::unique_ptr<GameObject> BuildNested(const nlohmann::json& node, TemplateContext& ctx,
                                        const std::string& path, int depth, int level) {
  const auto& ref = node["template"];
  if (!ref.is_string())
    throw TemplateError(ctx.file() + ": object '" + Shown(path) + "': \"template\" must be a resource path");
  const nlohmann::json* inner = Resources::LoadTemplate(ref.get<std::string>());
  if (!inner) throw TemplateError(ctx.file() + ": object '" + Shown(path) + "': " + Resources::LastError());
  // The nested template resolves its own references against its own root.
  TemplateContext innerCtx(ref.get<std::string>());
  auto g = Build(*inner, innerCtx, "", depth + 1, level);
  innerCtx.SetRoot(g.get());
  innerCtx.ResolveAll();
  if (node.contains("name") && node["name"].is_string()) g->SetName(node["name"].get<std::string>());
  ApplyPlacement(*g, node, ctx.file(), path);
  return g;
}

std::unique_ptr<GameObject> Build(const nlohmann::json& node, TemplateContext& ctx,
                                  const std::string& path, int depth, int level) {
  const std::string& file = ctx.file();
  if (depth > MAX_INCLUDE_DEPTH)
    throw TemplateError(file + ": templates nest too deep (a template includes itself?)");
  if (level > MAX_TREE_LEVELS)
    throw TemplateError(file + ": object '" + Shown(path) + "': children nest more than " +
                        std::to_string(MAX_TREE_LEVELS) + " levels deep");
  if (!node.is_object()) throw TemplateError(file + ": object '" + Shown(path) + "' must be a JSON object");
  if (node.contains("template")) return BuildNested(node, ctx, path, depth, level);
  if (!node.contains("name") || !node["name"].is_string())
    throw TemplateError(file + ": object '" + Shown(path) + "' has no \"name\"");

  auto g = Scene::CreateDetached(node["name"].get<std::string>());
  ApplyPlacement(*g, node, file, path);

  if (node.contains("components")) {
    const auto& comps = node["components"];
    if (!comps.is_array()) throw TemplateError(file + ": object '" + Shown(path) + "': \"components\" must be a list");
    for (const auto& cj : comps) {
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        throw TemplateError(file + ": object '" + Shown(path) + "': a component has no \"type\"");
      std::string type = cj["type"].get<std::string>();
      auto c = ComponentRegistry::Instance().Create(type);
      if (!c) throw TemplateError(file + ": object '" + Shown(path) + "': unknown component type '" + type + "'");
      Fields fields(cj, ctx, path);
      c->Read(fields);
      g->Adopt(std::move(c));
    }
  }
  if (node.contains("children")) {
    const auto& kids = node["children"];
    if (!kids.is_array()) throw TemplateError(file + ": object '" + Shown(path) + "': \"children\" must be a list");
    for (const auto& kj : kids) {
      // An included template without a name of its own is named after the template.
      std::string childName = "?";
      for (const char* key : {"name", "template"})
        if (childName == "?" && kj.is_object() && kj.contains(key) && kj[key].is_string())
          childName = kj[key].get<std::string>();
      std::string childPath = path.empty() ? childName : path + "/" + childName;
      // Detached: nothing wakes until the whole tree is attached to the scene.
      g->AddChild(Build(kj, ctx, childPath, depth, level + 1));
    }
  }
  return g;
}

}  // namespace

void Resources::SetRoots(std::vector<std::string> roots) {
  S().roots = std::move(roots);
  ClearCache();
}

const std::vector<std::string>& Resources::Roots() { return S().roots; }

std::optional<std::string> Resources::Locate(std::string_view path,
                                             std::initializer_list<std::string_view> exts) {
  // Resource paths are ours, but never let one climb out of the roots.
  if (path.find("..") != std::string_view::npos) return std::nullopt;
  State& s = S();
  std::string key(path);
  for (std::string_view ext : exts) {
    key += '\0';
    key += ext;
  }
  if (auto it = s.located.find(key); it != s.located.end()) return it->second;
  for (const auto& root : s.roots) {
    for (std::string_view ext : exts) {
      std::string f = root + "/" + std::string(path) + std::string(ext);
      std::error_code ec;
      if (fs::is_regular_file(f, ec)) {
        s.located.emplace(std::move(key), f);
        return f;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto f = Locate(path, {".txt", ".csv", ".tsv", ".json", ""});
  if (!f) {
    SetError("resource '" + std::string(path) + "' not found");
    return std::nullopt;
  }
  auto text = ReadFile(*f);
  if (text) S().lastError.clear();
  return text;
}

std::vector<std::string> Resources::ListTemplates(std::string_view folder) {
  std::vector<std::string> out;
  std::string f(folder);
  while (!f.empty() && f.back() == '/') f.pop_back();
  for (const auto& root : S().roots) {
    std::error_code ec;
    fs::path dir = fs::path(root) / f;
    if (!fs::is_directory(dir, ec)) continue;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
      if (e.is_regular_file() && e.path().extension() == ".json")
        out.push_back(f + "/" + e.path().stem().string());
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

const nlohmann::json* Resources::LoadTemplate(std::string_view path) {
  State& s = S();
  if (auto it = s.templates.find(path); it != s.templates.end()) return it->second.get();
  auto file = Locate(path, {".json"});
  if (!file) {
    SetError("template '" + std::string(path) + "' not found");
    return nullptr;
  }
  auto text = ReadFile(*file);
  if (!text) return nullptr;
  if (std::optional<nlohmann::json> stored = TakeExpanded(path, *text)) {
    ++s.takenExpanded;
    s.lastError.clear();
    auto owned = std::make_unique<nlohmann::json>(std::move(*stored));
    const nlohmann::json* raw = owned.get();
    s.templates.emplace(std::string(path), std::move(owned));
    return raw;
  }
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    // Parse again with exceptions on, only to get the position of the fault.
    std::string why = "malformed JSON";
    try {
      nlohmann::json probe = nlohmann::json::parse(*text);
      (void)probe;
    } catch (const std::exception& e) {
      why = e.what();
    }
    SetError(*file + ": " + why);
    return nullptr;
  }
  if (j.is_object() && j.contains("recipe")) {
    std::string kind = j["recipe"].is_string() ? j["recipe"].get<std::string>() : "";
    auto ex = s.expanders.find(kind);
    if (ex == s.expanders.end()) {
      SetError(*file + ": no expander for recipe kind '" + kind + "'");
      return nullptr;
    }
    ++s.expandedOnLoad;
    try {
      j = ex->second.expand(j, *file);
    } catch (const std::exception& e) {
      SetError(std::string(e.what()).rfind(*file, 0) == 0 ? std::string(e.what())
                                                          : *file + ": " + e.what());
      return nullptr;
    }
  }
  s.lastError.clear();
  auto owned = std::make_unique<nlohmann::json>(std::move(j));
  const nlohmann::json* raw = owned.get();
  s.templates.emplace(std::string(path), std::move(owned));
  return raw;
}

bool Resources::PrepareTemplate(std::string_view path) {
  State& s = S();
  if (s.templates.count(path)) return true;
  if (auto file = Locate(path, {".json"})) {
    std::string error;
    std::optional<std::string> text = Files::ReadText(*file, &error);
    if (text && Vouched(path, *text)) {
      s.lastError.clear();
      return true;
    }
  }
  return LoadTemplate(path) != nullptr;
}

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent, bool active) {
  const nlohmann::json* t = LoadTemplate(path);
  if (!t) return nullptr;
  auto file = Locate(path, {".json"});
  return InstantiateJson(*t, file ? *file : std::string(path), parent, active);
}

GameObject* Resources::InstantiateJson(const nlohmann::json& tmpl, std::string_view file,
                                       GameObject* parent, bool active) {
  TemplateContext ctx{std::string(file)};
  std::unique_ptr<GameObject> tree;
  try {
    tree = Build(tmpl, ctx, "", 0, 0);
    ctx.SetRoot(tree.get());
    ctx.ResolveAll();
  } catch (const std::exception& e) {
    SetError(e.what());
    return nullptr;
  }
  S().lastError.clear();
  if (!active) tree->SetActive(false);
  return Scene::Current().Attach(std::move(tree), parent);
}

void Resources::RegisterExpander(std::string kind, Expander expander, std::string fingerprint) {
  S().expanders[std::move(kind)] = ExpanderEntry{std::move(expander), std::move(fingerprint)};
  ClearCache();
}

std::string Resources::ExpanderFingerprint(std::string_view kind) {
  auto it = S().expanders.find(kind);
  return it == S().expanders.end() ? std::string() : it->second.fingerprint;
}

int Resources::TakenExpanded() { return S().takenExpanded; }
int Resources::ExpandedOnLoad() { return S().expandedOnLoad; }

const std::string& Resources::LastError() { return S().lastError; }

void Resources::ReleaseTemplate(std::string_view path) {
  State& s = S();
  if (auto it = s.templates.find(path); it != s.templates.end()) s.templates.erase(it);
}

void Resources::ClearCache() {
  State& s = S();
  s.templates.clear();
  s.located.clear();
  s.expanded = ExpandedRecipes{};
  s.expandedLooked = false;
  s.staleNoted = false;
  s.takenExpanded = s.expandedOnLoad = 0;
}

}  // namespace eng
