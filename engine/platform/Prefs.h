#pragma once
// The preference store: a persistent map of text keys to text values, kept as one JSON object
// in <data dir>/prefs.json. Every change is written out at once, atomically (see
// Files::WriteTextAtomic), so a crash or a kill never leaves a half-written store: after a
// restart the store holds either the state before the change or the state after it.
// SetStrings groups several keys into one write, for values that must change together.
//
// A file that cannot be read or is not a JSON object of texts is reported once on stderr
// (naming the file and the problem) and read as empty. Before the next write it is moved
// aside to prefs.json.corrupt-<n> (the first free n), so the player's old data is kept; so is
// a readable file one of whose values a caller refused (KeepAside).
//
// Main thread only.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class Prefs final {
 public:
  static constexpr const char* FILE_NAME = "prefs.json";

  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static bool HasKey(std::string_view key);
  /// Each returns false when the store could not be written (the message is on stderr and in
  /// LastError()); the change stays in memory and is written with the next successful save.
  static bool SetString(std::string_view key, std::string_view value);
  static bool SetStrings(const std::vector<std::pair<std::string, std::string>>& entries);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();
  /// Writes the whole store out now.
  static bool Save();

  /// The file behind the store (in the current data directory).
  static std::string FilePath();
  /// The last load or write problem, empty when there was none.
  static const std::string& LastError();
  /// Keeps the file on disk as it is now, as a damaged file is kept: it is moved aside to
  /// prefs.json.corrupt-<n> before the next write. The `refused` keys (values the caller found
  /// edited or broken) are left out of the new file unless they are set again before then, so
  /// a refusal does not repeat on every start. `why` is reported once with the aside name.
  static void KeepAside(const std::vector<std::string>& refused, const std::string& why);

  /// Forgets the in-memory state; the next use reads the file again. The store also reloads
  /// by itself when the data directory changes.
  static void Reload();
};

}  // namespace eng
