// desktop_host.json: any file content answers the share link and remote settings, or is
// reported and read as absent.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/Paths.h"
#include "game/bridge/DesktopHost.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Paths::SetDataDir(fuzz::ScratchDir() + "/data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratch(std::string("data/") + DesktopHost::SETTINGS_FILE,
                     std::string_view(reinterpret_cast<const char*>(data), size));
  DesktopHost host;  // a fresh host reads the file anew
  host._invokeNative(118, "");
  host._invokeAds(113, "zorvan_data");
  return 0;
}
