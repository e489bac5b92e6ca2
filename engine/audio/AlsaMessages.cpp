#include "engine/audio/AlsaMessages.h"

#include <dlfcn.h>

namespace eng {

namespace {

// ALSA's handler type: void (*)(const char* file, int line, const char* function, int err,
// const char* fmt, ...). Declared here because SDL loads ALSA at run time and so do we.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetHandler = int (*)(AlsaErrorHandler);

void Quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void AlsaMessages::SetQuiet(bool quiet) {
#ifdef __EMSCRIPTEN__
  // The browser plays through Web Audio; there is no ALSA to quieten (and no dlopen).
  (void)quiet;
  return;
#endif
  // Kept open for the process: SDL's own dlopen of the library then finds the same copy,
  // with the handler set.
  static void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) return;
  auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"));
  if (set) set(quiet ? &Quiet : nullptr);
}

}  // namespace eng
