#pragma once
// Random identifiers and digests: a fresh 128-bit id for the device or a session, and MD5
// (from libmd) for the stored-value hashes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

class Identity final {
 public:
  /// A random (version 4) 128-bit id from the system's entropy source, as lower-case text
  /// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
  static std::string NewId128();
  /// The MD5 digest of the bytes of `bytes` (a UTF-8 text is hashed over its UTF-8 bytes).
  static std::array<uint8_t, 16> Md5(std::string_view bytes);
  /// The digest as 32 lower-case hexadecimal digits, two per byte in digest order.
  static std::string Md5Hex(std::string_view bytes);
};

}  // namespace eng
