/*
 * Makes random ids and MD5 digests, both held as 16 bytes and written as lower-case hex, high half
 * of each byte first.
 */
#include "engine/platform/Identity.h"

#include <md5.h>

#include <random>

namespace eng {

std::string Identity::NewId128() {
  std::random_device entropy;
  std::array<uint8_t, 16> b{};
  // Each 32-bit draw fills four bytes, lowest byte first.
  for (size_t i = 0; i < b.size(); i += 4) {
    uint32_t r = entropy();
    for (size_t k = 0; k < 4; ++k) b[i + k] = static_cast<uint8_t>(r >> (8 * k));
  }
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4: random
  // Only the top two bits are replaced, so 0xFF becomes 0xBF and this digit is 8, 9, a or b.
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static const char* HEX = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < b.size(); ++i) {
    // Dashes before these bytes give groups of 8-4-4-4-12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += HEX[b[i] >> 4];
    out += HEX[b[i] & 0x0F];
  }
  return out;
}

std::array<uint8_t, 16> Identity::Md5(std::string_view bytes) {
  MD5_CTX ctx;
  MD5Init(&ctx);
  MD5Update(&ctx, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::array<uint8_t, 16> digest{};
  MD5Final(digest.data(), &ctx);
  return digest;
}

std::string Identity::Md5Hex(std::string_view bytes) {
  static const char* HEX = "0123456789abcdef";
  std::string out;
  out.reserve(32);
  for (uint8_t b : Md5(bytes)) {
    out += HEX[b >> 4];
    out += HEX[b & 0x0F];
  }
  return out;
}

}  // namespace eng
