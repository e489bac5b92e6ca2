// The preference store and the protected settings over any prefs.json: every read is
// refused or accepted without a crash, and a write after it keeps a refused file aside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/persistence/Storage.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::Paths::SetDataDir(fuzz::ScratchDir() + "/data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = fuzz::ScratchDir() + "/data";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  fuzz::WriteScratch("data/prefs.json", std::string_view(reinterpret_cast<const char*>(data), size));
  eng::Prefs::Reload();
  Storage::Init();
  for (const char* type : {Storage::TypeInfos, Storage::TypeSound, Storage::TypeLocalization})
    Storage::ReadConfig(type, "default");
  Storage::WriteConfig(Storage::TypeSound, "false");
  // Whatever the file held, the store reads back what was just written.
  eng::Prefs::Reload();
  if (Storage::ReadConfig(Storage::TypeSound, "true") != "false") std::abort();
  return 0;
}
