// The WAV reader: any bytes decode to a clip or are refused with a reason.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto clip = eng::AudioClip::FromWav("fuzz", std::span<const uint8_t>(data, size), error);
  if (!clip && error.empty()) __builtin_trap();
  return 0;
}
