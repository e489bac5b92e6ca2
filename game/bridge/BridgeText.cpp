/*
 * Takes callback texts apart and builds log lines. Parsing sets its outputs only on success, and
 * "113,a,b" gives type 113 and message "a,b", since later commas belong to the message.
 */
#include "game/bridge/BridgeText.h"

#include <charconv>
#include <cstdio>

bool ParseBridgeCallback(const std::string& text, int32_t& type, std::string& message) {
  size_t comma = text.find(',');
  if (comma == std::string::npos || comma == 0) return false;
  const char* first = text.data();
  const char* last = first + comma;
  if (*first == '+') ++first;  // from_chars takes '-' but not '+'
  int32_t value = 0;
  auto [end, ec] = std::from_chars(first, last, value);
  // from_chars stops at the first character it cannot use, so "12x" fails on end, a number too
  // large for 32 bits on ec, and a lone "+" has no digits left.
  if (ec != std::errc() || end != last || first == last) return false;
  type = value;
  message = text.substr(comma + 1);
  return true;
}

std::string BridgeLogLine(std::string_view prefix, std::string_view answer) {
  std::string line;
  MakeBridgeLogLine(line, prefix, answer);
  return line;
}

void MakeBridgeLogLine(std::string& line, std::string_view prefix, std::string_view answer) {
  line.assign(prefix);
  line.reserve(prefix.size() + answer.size() + 1);
  for (char c : answer) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would be taken for control
    // characters without this cast.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7f) {
      line += c;
      continue;
    }
    switch (c) {
      case '\n': line += "\\n"; break;
      case '\r': line += "\\r"; break;
      case '\t': line += "\\t"; break;
      default: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", u);
        line += buf;
      }
    }
  }
  line += '\n';
}
