/*
 * Decodes the bytes of a RIFF/WAVE file into 16-bit interleaved samples. FromWav first walks the
 * chunks, noting the format fields and where the sample data lies, and checks and converts only
 * after the walk, so the two chunks may come in either order. The helpers at the top read
 * little-endian numbers and scale float samples.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Built byte by byte, so neither the machine's byte order nor the pointer's alignment matters.
// Widening before the shift keeps the top byte out of an int's sign bit.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_FLOAT = 3;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Clamped before scaling, since a larger result would not fit 16 bits: 0.5 gives 16384, and both
// 1.0 and 3.0 give 32767.
int16_t FromFloat(float f) {
  if (!(f == f)) return 0;  // NaN
  f = std::clamp(f, -1.0f, 1.0f);
  return static_cast<int16_t>(std::lround(f * 32767.0f));
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), frequency_(frequency), channels_(channels),
      samples_(std::make_shared<const std::vector<int16_t>>(std::move(samples))) {}

float AudioClip::length() const {
  return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames()) / frequency_) : 0.0f;
}

std::unique_ptr<AudioClip> AudioClip::FromWav(std::string name, std::span<const uint8_t> bytes,
                                              std::string& error) {
  const uint8_t* d = bytes.data();
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return nullptr;
  }
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= n) {
    uint32_t size = U32(d + pos + 4);
    const uint8_t* body = d + pos + 8;
    // The size field is only the file's claim; this is what really follows the header.
    size_t avail = n - (pos + 8);
    if (std::memcmp(d + pos, "fmt ", 4) == 0) {
      if (size < 16 || avail < 16) {
        error = "fmt chunk too short";
        return nullptr;
      }
      format = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      bits = U16(body + 14);
      // The extensible tag only says that the real format stands further on, at byte 24, hence the
      // 26 bytes needed.
      if (format == FORMAT_EXTENSIBLE) {
        if (size < 26 || avail < 26) {
          error = "extensible fmt chunk too short";
          return nullptr;
        }
        format = U16(body + 24);  // first two bytes of the sub-format GUID
      }
    } else if (std::memcmp(d + pos, "data", 4) == 0) {
      data = body;
      // A truncated file keeps what is there rather than failing outright.
      dataSize = std::min<size_t>(size, avail);
    }
    // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14. Unknown chunks
    // are skipped by the same step.
    pos += 8 + static_cast<size_t>(size) + (size & 1u);
  }
  // Also keeps the division by frameBytes below from dividing by zero.
  if (channels == 0 || rate == 0) {
    error = "missing or empty fmt chunk";
    return nullptr;
  }
  if (!data) {
    error = "no data chunk";
    return nullptr;
  }
  const bool pcm = format == FORMAT_PCM && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == FORMAT_FLOAT && bits == 32;
  if (!pcm && !flt) {
    error = "unsupported sample format " + std::to_string(format) + " with " +
            std::to_string(bits) + " bits (PCM or 32-bit float expected)";
    return nullptr;
  }
  const size_t bytesPerSample = bits / 8u;
  const size_t frameBytes = bytesPerSample * channels;
  // Whole frames only: 10 bytes of 16-bit stereo make 10 / 4 = 2 frames, so 4 samples, and the
  // last 2 bytes are dropped.
  const size_t count = (dataSize / frameBytes) * channels;
  if (count == 0) {
    // A clip without a single frame would play as nothing and end at once.
    error = "the data chunk holds no samples";
    return nullptr;
  }
  std::vector<int16_t> samples(count);
  if (pcm && bits == 16 && std::endian::native == std::endian::little) {
    // The clips the game ships: already the clip's own layout.
    std::memcpy(samples.data(), data, count * sizeof(int16_t));
    return std::make_unique<AudioClip>(std::move(name), static_cast<int>(rate), channels,
                                       std::move(samples));
  }
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = data + i * bytesPerSample;
    int16_t v = 0;
    if (flt) {
      float f;
      uint32_t u = U32(s);
      std::memcpy(&f, &u, sizeof f);
      v = FromFloat(f);
    } else if (bits == 8) {
      // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768 and 255 becomes
      // 32512.
      v = static_cast<int16_t>((static_cast<int>(s[0]) - 128) * 256);
    } else if (bits == 16) {
      v = static_cast<int16_t>(U16(s));
    } else if (bits == 24) {
      // Keeps the upper two of three bytes; the cast brings back the sign.
      v = static_cast<int16_t>(s[1] | (s[2] << 8));
    } else {
      v = static_cast<int16_t>(U16(s + 2));
    }
    samples[i] = v;
  }
  return std::make_unique<AudioClip>(std::move(name), static_cast<int>(rate), channels,
                                     std::move(samples));
}

}  // namespace eng
