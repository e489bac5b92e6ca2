// The store of recipes expanded at build time: any bytes at its place are refused with a
// message naming the file, or read; a tree taken from it is an object, and a stored tree that
// cannot be read is said. The seeds hold "prefabs/rec", made from the text "x" by the "rows"
// expander with the fingerprint "fp".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/resources/ExpandedRecipes.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratch(eng::ExpandedRecipes::RESOURCE_PATH, std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string file = fuzz::ScratchDir() + "/" + eng::ExpandedRecipes::RESOURCE_PATH;
  eng::ExpandedRecipes store;
  std::string error;
  if (!store.Open(file, &error)) {
    if (error.rfind(file, 0) != 0) __builtin_trap();
    return 0;
  }
  const bool held = store.Holds("prefabs/rec", "x", "rows", "fp");
  std::optional<nlohmann::json> tree = store.Take("prefabs/rec", "x", "rows", "fp", &error);
  if (tree && !tree->is_object()) __builtin_trap();
  if (!tree && held && error.rfind(file, 0) != 0) __builtin_trap();
  return 0;
}
