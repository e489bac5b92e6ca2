#pragma once
// Loads what the game ships: text resources, templates (JSON object trees) and the paths
// of sounds and pictures. Paths are resource paths without extension ("binaryData/levels",
// "prefabs/cars/AE86"), looked up under each resource root in turn.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class GameObject;

class Resources final {
 public:
  /// Roots searched in order (the source assets, then files the build generates).
  static void SetRoots(std::vector<std::string> roots);
  static const std::vector<std::string>& Roots();

  /// Full file path of a resource, trying the given extensions ("" = as written). A find is
  /// kept until ClearCache or SetRoots.
  static std::optional<std::string> Locate(std::string_view path,
                                           std::initializer_list<std::string_view> exts);
  /// A text resource: tries .txt, .csv, .tsv, .json and the bare name.
  static std::optional<std::string> LoadText(std::string_view path);

  /// Resource paths of the templates directly in a folder ("prefabs/segments/s1_"), sorted.
  static std::vector<std::string> ListTemplates(std::string_view folder);

  /// The parsed (and, for recipes, expanded) template; nullptr on error (see LastError).
  static const nlohmann::json* LoadTemplate(std::string_view path);
  /// True when the template at `path` loads. Its tree is loaded now, unless a tree expanded
  /// ahead of time from exactly its text vouches for it: then it is left to load when first
  /// used. False on error (see LastError).
  static bool PrepareTemplate(std::string_view path);
  /// A live copy of a template under `parent` (a scene root when nullptr); nullptr on error.
  /// With `active` false its root joins the scene inactive: nothing in it wakes until it is
  /// made active.
  static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr, bool active = true);
  /// Builds a live tree from template JSON already in memory; `file` names it in errors.
  static GameObject* InstantiateJson(const nlohmann::json& tmpl, std::string_view file,
                                     GameObject* parent = nullptr, bool active = true);

  /// Recipes: a template whose top level has "recipe": kind is expanded by the game.
  /// The expander throws TemplateError (or std::exception) on a broken recipe. `fingerprint`
  /// identifies what the expander makes (a digest of its code): a tree expanded ahead of time
  /// (ExpandedRecipes) is taken instead of expanding only when it was made by an expander with
  /// the same fingerprint from the same recipe text. Without one, recipes are always expanded.
  using Expander = std::function<nlohmann::json(const nlohmann::json& recipe, const std::string& file)>;
  static void RegisterExpander(std::string kind, Expander expander, std::string fingerprint = "");
  /// The fingerprint registered with the expander of `kind` (empty when none).
  static std::string ExpanderFingerprint(std::string_view kind);
  /// How many templates were taken from the trees expanded ahead of time, and how many recipes
  /// were expanded as they loaded, since the cache was last cleared.
  static int TakenExpanded();
  static int ExpandedOnLoad();

  /// The last error message (empty when the last call succeeded).
  static const std::string& LastError();
  /// Lets go of the loaded tree of one template (a big one whose copies are made rarely); its
  /// next use loads it again, from the trees expanded ahead of time when they vouch for it.
  static void ReleaseTemplate(std::string_view path);
  /// Forgets cached templates and the trees expanded ahead of time (tests, tools that rewrite
  /// files); the next load looks for the stored trees again.
  static void ClearCache();
};

}  // namespace eng
