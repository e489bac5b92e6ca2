// The time, path and screen members of `utils`; its geometry members live beside the road.

#include "engine/platform/Clock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "game/road/utils.h"

int32_t utils::CurrentSeconds() {
  // The profile and the daily reward keep 32-bit stamps; they wrap in 2038 like every such
  // stamp the game has ever stored.
  return static_cast<int32_t>(eng::Clock::UtcEpochSecondsWhole());
}

std::string utils::GetWritablePath(const std::string& abPath) {
  if (eng::Platform::IsMobile()) return eng::Paths::DataDir();
  // On the desktop the install folder may be read-only, so our writable data directory
  // stands in for the application's own folder.
  return eng::Paths::DataDir() + (abPath.empty() ? std::string("/CacheData") : abPath);
}

bool utils::IsIphoneX() { return IsIphoneX(eng::Screen::width(), eng::Screen::height()); }

float utils::OffsetIphoneX() { return IsIphoneX() ? 20.0f : 0.0f; }
