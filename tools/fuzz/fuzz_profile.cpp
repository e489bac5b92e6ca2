// The profile's stored form: any JSON reads as a profile whose numbers lie in range, and
// that profile's stored form reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/platform/JsonRecord.h"
#include "game/persistence/GameUser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto json = eng::JsonRecord::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!json) return 0;
  GameUser u = GameUser::FromJson(*json);
  if (u.keepStars < 0 || u.keepStars > GameUser::MAX_STARS || u.curLevel < 0 || u.bestRecord < -1)
    std::abort();
  const auto stored = u.ToJson();
  const auto again = GameUser::FromJson(nlohmann::json::parse(stored.dump())).ToJson();
  if (stored != again) std::abort();
  return 0;
}
