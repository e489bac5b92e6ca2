/*
 * Turns arbitrary bytes into text that stays on one line and carries no control characters. Plain
 * ASCII and the sequences Utf8Length accepts pass unchanged; other bytes become escapes. A
 * backslash passes as it is, so the result cannot be reliably turned back into the input.
 */
#include "engine/platform/Printable.h"

#include <cstdio>

namespace eng {
namespace {

// Length of the valid UTF-8 sequence starting at text[i] (a printable one), or 0.
size_t Utf8Length(std::string_view text, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = b(i);
  size_t n = 0;
  unsigned min = 0;
  unsigned cp = 0;
  // min is the smallest code point that needs n bytes: E0 80 AF decodes to 0x2F, below 0x800, and
  // is refused as overlong.
  if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F, min = 0x80;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F, min = 0x800;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07, min = 0x10000;
  else return 0;
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  // C1 control characters are as dangerous as the C0 ones.
  if (cp >= 0x80 && cp <= 0x9F) return 0;
  return n;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c >= 0x80) {
      if (size_t n = Utf8Length(text, i)) {
        out.append(text.substr(i, n));
        i += n;
        continue;
      }
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", c);
        out += buf;
      }
    }
    // Steps over one byte only, so a sequence cut short, E2 82 before "A", gives "\xe2\x82A" and
    // keeps the letter.
    ++i;
  }
  return out;
}

}  // namespace eng
