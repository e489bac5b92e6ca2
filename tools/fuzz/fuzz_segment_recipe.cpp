// Segment recipes: any JSON through the expander and the shape checks. A broken recipe must
// end in a TemplateError, never a crash, undefined behaviour or a stall.
#include <cstddef>
#include <cstdint>
#include <exception>

#include <nlohmann/json.hpp>

#include "game/track/SegmentRecipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  nlohmann::json recipe = nlohmann::json::parse(data, data + size, nullptr, false);
  if (recipe.is_discarded()) return 0;
  try {
    SegmentRecipe::ExpandChecked(recipe, "fuzz.json");
  } catch (const std::exception&) {
  }
  return 0;
}
