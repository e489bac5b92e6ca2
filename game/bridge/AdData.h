#pragma once
// The remote settings, as the plugin hands them over (command 113). Not stored: every start
// begins with the initial values until an answer arrives.

#include <cstdint>
#include <optional>
#include <string>

struct AdData {
  /// The automatic rate prompt is allowed.
  bool isReview = false;
  /// The rate prompt may come up once a result screen has counted this many finished races.
  int32_t reviewTim = 3;
  /// Time scope passed when a leaderboard is shown.
  int32_t rankScope = 0;

  /// Settings from the plugin's JSON: keys present set their fields, missing keys (or keys
  /// with a value of the wrong type) keep the initial values. nullopt, with `error` set, when
  /// the text is not a JSON object.
  static std::optional<AdData> FromJson(const std::string& text, std::string* error = nullptr);
};
