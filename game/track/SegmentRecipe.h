#pragma once
// Expands a compact segment recipe ("recipe": "segment") into the full template tree that
// SegmentWidget, LoadWidget, TowingWidget and PropsWidget read. Authors write road pieces in
// driving order (straights and arcs), pickups and start markers; the expansion places every
// piece end to end and adds the triggers, edges, posts, labels and the exit point.
// Registered with the resource loader at start-up; tools/segbuild uses it directly.

#include <string>

#include <nlohmann/json.hpp>

class SegmentRecipe final {
 public:
  /// The template tree of a recipe. Throws eng::TemplateError naming `file` on a broken recipe.
  static nlohmann::json Expand(const nlohmann::json& recipe, const std::string& file);
  /// Expand, then the checks of SegmentShape; the first problem found is thrown as an
  /// eng::TemplateError naming `file`. This is what the resource loader runs.
  static nlohmann::json ExpandChecked(const nlohmann::json& recipe, const std::string& file);
  /// Registers ExpandChecked as the "segment" recipe expander (done once, by static
  /// initialisation).
  static bool Register();
  /// What tells this build's expansion from another's (a digest of the expander's sources;
  /// empty when the build gave none, and then nothing expanded ahead of time is used).
  static const char* Fingerprint();
  static constexpr const char* KIND = "segment";

  // Defaults of a recipe.
  static constexpr float DEFAULT_WIDTH = 3.5f;
  static constexpr float DEFAULT_RADIUS = 4.5f;
  static constexpr float DEFAULT_OFFSET_MV = 1.25f;
  static constexpr int MIN_START_MARKERS = 6;
  // Bounds a recipe is held to: the longest straight (the game's own are under 20), the most
  // start markers and the highest body index.
  static constexpr float MAX_STRAIGHT = 100.0f;
  static constexpr int MAX_START_MARKERS = 64;
  static constexpr int MAX_BODY_INDEX = 1000;
};
