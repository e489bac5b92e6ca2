#include "tools/fuzz/FuzzSupport.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fuzz {

namespace {

std::string MakeScratch() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "zorvan-fuzz-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) std::abort();
  return tmpl;
}

void RemoveScratch() {
  std::error_code ec;
  std::filesystem::remove_all(ScratchDir(), ec);
}

}  // namespace

const std::string& ScratchDir() {
  static const std::string dir = MakeScratch();
  // Registered once the path exists, so the removal runs before the path's own destructor
  // (exit handlers and static destructors run in reverse order of registration).
  static const bool removedAtExit = std::atexit(RemoveScratch) == 0;
  (void)removedAtExit;
  return dir;
}

void WriteScratch(const std::string& relative, std::string_view bytes) {
  std::filesystem::path file = std::filesystem::path(ScratchDir()) / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
