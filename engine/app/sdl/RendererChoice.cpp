/*
 * Decides between a GPU and a software renderer from two inputs: the driver setting, which wins
 * whenever it is not empty, and whether a GPU device exists. The device check only matches names
 * in device folders and opens no device.
 */
#include "engine/app/sdl/RendererChoice.h"

#include <cctype>
#include <string_view>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <dirent.h>
#define ZORVAN_SEES_DEVICES 1
#endif

namespace eng {

namespace {

#ifdef ZORVAN_SEES_DEVICES
// Whether `name` is `prefix` followed by a device number ("renderD128", "nvidia0").
bool Numbered(std::string_view name, std::string_view prefix) {
  // The size test comes first so that name[prefix.size()] exists. Only one character after the
  // prefix is looked at: "card0" passes, while "card" and "nvidiactl" do not.
  return name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix &&
         std::isdigit(static_cast<unsigned char>(name[prefix.size()]));
}

// Whether the folder `dir` holds an entry for which `isDevice` says yes.
template <class IsDevice>
bool Holds(const std::string& dir, IsDevice isDevice) {
  DIR* d = ::opendir(dir.c_str());
  // A folder that cannot be opened counts as holding no match, so HasGpuDevice goes on from "dri"
  // to devRoot itself.
  if (!d) return false;
  bool found = false;
  while (const dirent* e = ::readdir(d))
    if (isDevice(std::string_view(e->d_name))) {
      found = true;
      break;
    }
  ::closedir(d);
  return found;
}
#endif

}  // namespace

bool HasGpuDevice(const std::string& devRoot) {
#ifdef ZORVAN_SEES_DEVICES
  return Holds(devRoot + "/dri",
               [](std::string_view n) { return Numbered(n, "card") || Numbered(n, "renderD"); }) ||
         Holds(devRoot, [](std::string_view n) { return Numbered(n, "nvidia") || n == "dxg"; });
#else
  (void)devRoot;
  return true;
#endif
}

bool NamesSoftwareRenderer(const char* renderDriverSetting) {
  if (!renderDriverSetting) return false;
  std::string_view d(renderDriverSetting);
  constexpr std::string_view software = "software";
  if (d.size() != software.size()) return false;
  for (size_t i = 0; i < d.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(d[i])) != software[i]) return false;
  return true;
}

WindowRenderer ChooseWindowRenderer(const char* renderDriverSetting, bool hasGpuDevice) {
  // Any other name, such as "opengl", yields Gpu even when hasGpuDevice is false.
  if (renderDriverSetting && *renderDriverSetting)
    return NamesSoftwareRenderer(renderDriverSetting) ? WindowRenderer::Software : WindowRenderer::Gpu;
  return hasGpuDevice ? WindowRenderer::Gpu : WindowRenderer::Software;
}

}  // namespace eng
