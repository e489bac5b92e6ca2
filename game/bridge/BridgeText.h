#pragma once
// Texts that cross the plugin boundary: the callback form "type,message" and the gateways'
// log lines.

#include <cstdint>
#include <string>
#include <string_view>

/// Splits a callback text "type,message" at its first comma. False when there is no comma or
/// the part before it is not a decimal 32-bit integer.
bool ParseBridgeCallback(const std::string& text, int32_t& type, std::string& message);

/// The log line of one command: `prefix` + the plugin's answer, on one line. Control
/// characters in the answer are written as escapes (\n, \r, \t, \xHH), so an answer cannot
/// break the line or pass for a log line of its own.
std::string BridgeLogLine(std::string_view prefix, std::string_view answer);
/// The same line, made in `line` (its room is kept between calls).
void MakeBridgeLogLine(std::string& line, std::string_view prefix, std::string_view answer);
