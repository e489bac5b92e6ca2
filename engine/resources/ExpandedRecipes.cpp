/*
 * Packs expanded recipe trees into one file and hands them back one at a time. Write lays out the
 * magic line, the index length, the index and the trees. Open keeps the whole file in memory but
 * decodes just the index, checking that the trees' ranges fit. Take decodes a single tree, and
 * only after Holds has matched its kind, the expander's fingerprint and the recipe text. Until
 * Open succeeds the maps are empty, so look-ups find nothing.
 */
#include "engine/resources/ExpandedRecipes.h"

#include <cstdint>

#include "engine/platform/Files.h"
#include "engine/platform/Identity.h"

namespace eng {

namespace {

using nlohmann::json;

constexpr size_t LENGTH_BYTES = 4;
// The shipped file is a few megabytes; anything far larger is not one of ours.
constexpr size_t READ_LIMIT = 256u << 20;

// Lowest byte first, whatever the machine's own order: 300 (0x12C) is stored as 2C 01 00 00.
void PutLength(std::string& out, uint32_t n) {
  for (size_t i = 0; i < LENGTH_BYTES; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

// Reads LENGTH_BYTES bytes without checking the size, so the caller must make sure they are there;
// Open does so together with the magic line.
uint32_t GetLength(std::string_view in) {
  uint32_t n = 0;
  for (size_t i = 0; i < LENGTH_BYTES; ++i)
    n |= static_cast<uint32_t>(static_cast<unsigned char>(in[i])) << (8 * i);
  return n;
}

// Reads one CBOR value; damaged bytes give a discarded value. The reader throws for some
// damage even when asked not to (an array or object claiming more elements than memory
// could hold), so that is caught here and counts as damage too.
json ReadCbor(const uint8_t* first, const uint8_t* last) {
  try {
    // The true asks for strict reading, so bytes left over after the value count as damage; the
    // false asks for a discarded value instead of an exception.
    return json::from_cbor(first, last, true, false);
  } catch (const json::exception&) {
    return json(json::value_t::discarded);
  }
}

bool IsText(const json& j, const char* key) { return j.contains(key) && j[key].is_string(); }
// Unsigned only, so a negative offset or size is refused before it could turn into a huge size_t.
bool IsCount(const json& j, const char* key) { return j.contains(key) && j[key].is_number_unsigned(); }

}  // namespace

bool ExpandedRecipes::Write(const std::string& file, const std::map<std::string, std::string>& fingerprints,
                            const std::vector<Tree>& trees, std::string* error) {
  std::string blobs;
  json entries = json::array();
  for (const Tree& t : trees) {
    std::vector<uint8_t> cbor = json::to_cbor(t.tree);
    // "at" is the length of the blobs before this tree is appended, so the append must come after:
    // trees of 10 and 25 bytes get offsets 0 and 10. Offsets don't count the index, whose own size
    // isn't known yet.
    entries.push_back(json{{"path", t.path},
                           {"kind", t.kind},
                           {"source", t.sourceMd5},
                           {"at", blobs.size()},
                           {"size", cbor.size()}});
    blobs.append(cbor.begin(), cbor.end());
  }
  json index{{"expanders", fingerprints}, {"entries", std::move(entries)}};
  std::vector<uint8_t> head = json::to_cbor(index);
  std::string out(MAGIC);
  PutLength(out, static_cast<uint32_t>(head.size()));
  out.append(head.begin(), head.end());
  out += blobs;
  return Files::WriteTextAtomic(file, out, error);
}

bool ExpandedRecipes::Open(const std::string& file, std::string* error) {
  *this = ExpandedRecipes{};
  // The maps fill while the index is still being checked, so a refusal has to empty them again.
  auto fail = [&](const std::string& what) {
    *this = ExpandedRecipes{};
    if (error) *error = file + ": " + what;
    return false;
  };
  std::string readError;
  std::optional<std::string> bytes = Files::ReadText(file, &readError, READ_LIMIT);
  if (!bytes) {
    if (error) *error = readError;  // names the file already
    return false;
  }
  if (bytes->size() < MAGIC.size() + LENGTH_BYTES || std::string_view(*bytes).substr(0, MAGIC.size()) != MAGIC)
    return fail("not a file of expanded recipes (its first line is wrong)");
  const size_t indexAt = MAGIC.size() + LENGTH_BYTES;
  const size_t indexSize = GetLength(std::string_view(*bytes).substr(MAGIC.size()));
  // Compared by subtraction, which can't wrap: the check above ensures the file is at least
  // indexAt bytes long.
  if (indexSize > bytes->size() - indexAt) return fail("cut short inside its index");
  const auto* first = reinterpret_cast<const uint8_t*>(bytes->data()) + indexAt;
  json index = ReadCbor(first, first + indexSize);
  if (index.is_discarded() || !index.is_object() || !index.contains("expanders") ||
      !index["expanders"].is_object() || !index.contains("entries") || !index["entries"].is_array())
    return fail("its index is damaged");
  for (const auto& [kind, fp] : index["expanders"].items()) {
    if (!fp.is_string()) return fail("its index is damaged (expander '" + kind + "')");
    fingerprints_[kind] = fp.get<std::string>();
  }
  treesAt_ = indexAt + indexSize;
  const size_t treeBytes = bytes->size() - treesAt_;
  for (const json& e : index["entries"]) {
    if (!e.is_object() || !IsText(e, "path") || !IsText(e, "kind") || !IsText(e, "source") ||
        !IsCount(e, "at") || !IsCount(e, "size"))
      return fail("its index is damaged (an entry lacks its path, kind, source, at or size)");
    const std::string path = e["path"].get<std::string>();
    Entry entry{.kind = e["kind"].get<std::string>(),
                .sourceMd5 = e["source"].get<std::string>(),
                .at = e["at"].get<size_t>(),
                .size = e["size"].get<size_t>()};
    // at + size could overflow, so the size is compared with the room left: with 100 tree bytes,
    // at 90 and size 20 fails because 20 > 10.
    if (entry.at > treeBytes || entry.size > treeBytes - entry.at)
      return fail("the tree of '" + path + "' lies beyond the end of the file (cut short?)");
    // Relies on the fingerprints having been read before the entries.
    if (!fingerprints_.count(entry.kind))
      return fail("the tree of '" + path + "' names an expander '" + entry.kind + "' the file does not list");
    if (!entries_.emplace(path, std::move(entry)).second) return fail("'" + path + "' is stored twice");
  }
  // Set last, since a non-empty file_ is what IsOpen reports.
  file_ = file;
  bytes_ = std::move(*bytes);
  return true;
}

// The view points into entries_, so it must not be used after the object is reopened or assigned
// over.
std::string_view ExpandedRecipes::KindOf(std::string_view path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? std::string_view{} : std::string_view(it->second.kind);
}

std::string_view ExpandedRecipes::Fingerprint(std::string_view kind) const {
  auto it = fingerprints_.find(kind);
  return it == fingerprints_.end() ? std::string_view{} : std::string_view(it->second);
}

// The cheap comparisons come first and the digest of the whole text last. An empty fingerprint
// matches nothing, even if the file stores an empty one.
bool ExpandedRecipes::Holds(std::string_view path, std::string_view sourceText, std::string_view kind,
                            std::string_view fingerprint) const {
  auto it = entries_.find(path);
  if (it == entries_.end() || it->second.kind != kind) return false;
  auto fp = fingerprints_.find(kind);
  if (fp == fingerprints_.end() || fingerprint.empty() || fp->second != fingerprint) return false;
  return it->second.sourceMd5 == Identity::Md5Hex(sourceText);
}

std::optional<json> ExpandedRecipes::Take(std::string_view path, std::string_view sourceText,
                                          std::string_view kind, std::string_view fingerprint,
                                          std::string* error) {
  // No match leaves error untouched, which lets the caller tell a missing or outdated tree from a
  // damaged one.
  if (!Holds(path, sourceText, kind, fingerprint)) return std::nullopt;
  const Entry& e = entries_.find(path)->second;
  // Open has already checked that at and size stay inside bytes_, and Holds that the entry exists.
  const auto* first = reinterpret_cast<const uint8_t*>(bytes_.data()) + treesAt_ + e.at;
  json tree = ReadCbor(first, first + e.size);
  if (tree.is_discarded() || !tree.is_object()) {
    if (error) *error = file_ + ": the stored tree of '" + std::string(path) + "' is damaged";
    return std::nullopt;
  }
  return tree;
}

}  // namespace eng
