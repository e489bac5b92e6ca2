// The input script reader (--input): any text is read as a sorted list of events or refused
// with the file and line, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<eng::InputEvent> events;
  std::string error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!eng::InputScript::Parse(text, "fuzz.txt", events, error)) {
    if (error.rfind("fuzz.txt:", 0) != 0) std::abort();
    return 0;
  }
  for (size_t i = 0; i < events.size(); ++i) {
    const eng::InputEvent& e = events[i];
    if (e.frame < 0 || e.line < 1 || (i > 0 && events[i - 1].frame > e.frame)) std::abort();
  }
  return 0;
}
