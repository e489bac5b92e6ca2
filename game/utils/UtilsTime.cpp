// The time, path and screen members of `utils`; its geometry is in utils.cpp.

#include <cstdio>

#include "engine/platform/Clock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"
#include "game/utils/utils.h"

int32_t utils::CurrentSeconds() {
  // The profile and the daily reward keep 32-bit stamps; they wrap in 2038 like every such
  // stamp the game has ever stored.
  return static_cast<int32_t>(eng::Clock::UtcEpochSecondsWhole());
}

std::string utils::GetWritablePath(const std::string& abPath) {
  if (eng::Platform::IsMobile()) return eng::Paths::DataDir();
  // On the desktop the install folder may be read-only, so our writable data directory
  // stands in for the application's own folder. The sub-path always stays inside it: a
  // missing separator is supplied, and a path that would climb out is refused.
  std::string sub = abPath.empty() ? std::string("/CacheData") : abPath;
  if (!eng::Paths::StaysInside(sub)) {
    std::fprintf(stderr, "utils: the writable path \"%s\" would lead out of %s; using /CacheData\n",
                 sub.substr(0, sub.find('\0')).c_str(), eng::Paths::DataDir().c_str());
    sub = "/CacheData";
  }
  if (sub.front() != '/') sub.insert(sub.begin(), '/');
  return eng::Paths::DataDir() + sub;
}

bool utils::IsIphoneX() { return IsIphoneX(eng::Screen::width(), eng::Screen::height()); }

float utils::OffsetIphoneX() { return IsIphoneX() ? 20.0f : 0.0f; }
