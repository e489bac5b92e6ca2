#pragma once
// Recipes expanded ahead of time. Expanding a recipe template (the track segments) is most of
// what a cold start costs, so the build expands every shipped recipe once and stores the trees
// in one file under the generated assets. Each stored tree carries the digest of the recipe
// text it was made from and the file carries the fingerprint of every expander that made its
// trees: the resource loader takes a stored tree only when both still match, and expands the
// recipe itself otherwise.
//
// The file: the line "zorvan expanded recipes 1\n", the index's length (4 bytes, little
// endian), the index (CBOR: {"expanders": {kind: fingerprint}, "entries": [{"path", "kind",
// "source" (MD5 of the recipe text, hex), "at", "size"}]}), then the trees (CBOR), each at its
// "at" offset from the end of the index.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

class ExpandedRecipes final {
 public:
  /// Where the file sits among the resources (Resources::Locate, no extension).
  static constexpr const char* RESOURCE_PATH = "expanded_recipes.bin";
  static constexpr std::string_view MAGIC = "zorvan expanded recipes 1\n";

  struct Tree {
    std::string path;       // resource path of the recipe ("prefabs/segments/bodyStart/seg_start")
    std::string kind;       // its "recipe" kind
    std::string sourceMd5;  // MD5 (hex) of the recipe file's text
    nlohmann::json tree;    // what the expander made of it
  };
  /// Writes the trees and the fingerprints of their expanders to `file`; false with `error`
  /// (naming the file) when it cannot be written.
  static bool Write(const std::string& file, const std::map<std::string, std::string>& fingerprints,
                    const std::vector<Tree>& trees, std::string* error);

  /// Reads the file's index. On a damaged or foreign file, false with `error` naming the file
  /// and what is wrong; nothing of it is used then.
  bool Open(const std::string& file, std::string* error);
  bool IsOpen() const { return !file_.empty(); }
  const std::string& File() const { return file_; }

  /// Whether the file holds a tree made from exactly `sourceText` at `path` by the expander of
  /// `kind` whose fingerprint is `fingerprint`.
  bool Holds(std::string_view path, std::string_view sourceText, std::string_view kind,
             std::string_view fingerprint) const;
  /// The stored tree for the recipe at `path` when it was made from exactly `sourceText` by the
  /// expander whose fingerprint is `fingerprint`; nullopt when there is none, when either
  /// differs, or when the stored tree is damaged (then `error` says so, naming the file).
  /// A tree can be taken again (the loader lets go of segment trees once their copy is made).
  std::optional<nlohmann::json> Take(std::string_view path, std::string_view sourceText,
                                     std::string_view kind, std::string_view fingerprint,
                                     std::string* error);
  /// The recipe kind stored for `path`, or empty (the loader asks before it hashes a text).
  std::string_view KindOf(std::string_view path) const;
  /// The fingerprint of the expander that made the file's trees of `kind`, or empty.
  std::string_view Fingerprint(std::string_view kind) const;

 private:
  struct Entry {
    std::string kind, sourceMd5;
    size_t at = 0, size = 0;
  };
  std::string file_;
  std::string bytes_;    // the whole file
  size_t treesAt_ = 0;   // where the trees begin in bytes_
  std::map<std::string, std::string, std::less<>> fingerprints_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace eng
